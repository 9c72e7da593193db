/*
 * Plays one move of a table session through the client, from the restored scene to the server's
 * answer. A scripted server answers the init request with a scene packet, the client takes its
 * hand and the current chair from it, and a played selection goes out as a game packet that the
 * server stores. The answer is then delivered by hand through the same link, which changes hand
 * and turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "baohuang/models/GameClientEx.h"
#include "native/Runtime.h"
#include "native/table/RoomSessionTable.h"
#include "support/PacketBuilder.h"

namespace {

using native::ClientPacket;

// A table server that restores a playing table on init and keeps what the
// client sends.
class ScriptedTable : public native::TableServer {
public:
    void frameInit(native::RoomSessionTable& t, bool, const ClientPacket& p) override {
        inits.push_back(p);
        testsupport::Body b = testsupport::sceneHead();
        b.bx5({}).u16(0).u16(1).u16(0).info(0, 0, 0, 0).u16(65535);
        b.cards({0x41, 0x21, 0x21, 0x5E}).u16x5({30, 4, 30, 30, 30});
        for (int c = 0; c < 5; ++c) b.cards({});
        b.u8x5({}).u8x5({}).b(false).b(false).u16(2).u16(20).bx5({}).bx5({});
        // The scene is delivered from inside frameInit, so the client is already restored when
        // sendInit returns and the test need not wait.
        t.deliverScenePacket(104, b.packet(0));
    }
    void gamePacket(native::RoomSessionTable&, const ClientPacket& p) override { sent.push_back(p); }

    std::vector<ClientPacket> inits, sent;
};

TEST(GameClientSession, InitRestoresTheTableAndPlaysGoToTheServer) {
    native::Runtime rt;
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 12;
    auto session = std::make_shared<native::RoomSession>(rt, room);
    auto link = native::RoomSessionTable::of(session);
    auto server = std::make_shared<ScriptedTable>();
    link->setServer(server);
    auto table = std::make_shared<native::GameTable>(3);
    link->setTable(table);
    table->SetChair(1, link->myself());

    baohuang::GameClient client(session);
    bool initComplete = false;
    // Registered before sendInit, because the event fires while that call runs and a later handler
    // would miss it.
    client.RegisterScriptHandler(native::GameFrame::FRAME_INIT_COMPLETE,
                                 [&](const native::EventArgs&) { initComplete = true; });
    client.sendInit();
    ASSERT_EQ(server->inits.size(), 1u);
    EXPECT_TRUE(initComplete);
    EXPECT_EQ(client.GetHandCards(1), (baohuang::CardList{0x41, 0x21, 0x21, 0x5E}));
    EXPECT_EQ(client.GetCurChairId(), 1);

    client.SendOutCard({0x5E, 0x21, 0x21});
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].GetSubOpcode(), 3);
    // The last three bytes match the zero-based places of the played cards in the hand {0x41,
    // 0x21, 0x21, 0x5E}: 0x5E at 3, the two equal codes at 1 and 2.
    EXPECT_EQ(server->sent[0].body(), (std::vector<uint8_t>{3, 0, 3, 1, 2}));
    EXPECT_TRUE(rt.callLog().contains("GameFrame.SendGamePacket(sub 3: 03 00 03 01 02)"));

    // The server's answer comes back through the session's table part.
    link->deliverGamePacket(testsupport::outCard(2, 1, {0x5E, 0x21, 0x21}, false, {2, 14, 1, 16}));
    EXPECT_EQ(client.GetHandCards(1), (baohuang::CardList{0x41}));
    EXPECT_EQ(client.GetCurChairId(), 2);
}

}  // namespace

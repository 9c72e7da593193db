/*
 * Drives a GameFrame against a fake server, without a network. Requests go from the frame through
 * the session's RoomSessionTable to the server, and scene packets and events come back the same
 * way to the handlers registered on the frame. Table, own user and box results live in the link,
 * so they outlast a single frame. Purge cuts a frame off in both directions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "native/Runtime.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

using native::ClientPacket;
using native::GameFrame;
using native::RoomSessionTable;

// Answers the init with a scene packet and remembers every game packet.
class FakeTableServer : public native::TableServer {
public:
    // The scene is delivered inside the call, so the whole exchange is over when SendFrameInit
    // returns and the tests need no waiting.
    void frameInit(RoomSessionTable& t, bool lookon, const ClientPacket& p) override {
        inits.push_back(p);
        t.deliverScenePacket(104, ClientPacket(0, 0, 0, {9}));
    }
    void gamePacket(RoomSessionTable&, const ClientPacket& p) override { packets.push_back(p); }
    void safeStandUp(RoomSessionTable& t) override { t.deliverEvent(GameFrame::EVENT_SAFE_STAND_UP); }

    std::vector<ClientPacket> inits, packets;
};

class TableFrame : public ::testing::Test {
protected:
    // The session is built on rt and the link on the session, so they are made in this order; the
    // server goes in last, before any frame sends.
    void SetUp() override {
        auto room = std::make_shared<native::RoomInfo>();
        room->id = 77;
        session = std::make_shared<native::RoomSession>(rt, room);
        link = RoomSessionTable::of(session);
        link->setServer(server);
    }

    native::Runtime rt;
    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<RoomSessionTable> link;
    std::shared_ptr<FakeTableServer> server = std::make_shared<FakeTableServer>();
};

// Asking again for the same session gives the same link, which lets a frame find the table state
// from its session alone. A null session gives null.
TEST_F(TableFrame, OneTablePartPerSession) {
    EXPECT_EQ(RoomSessionTable::of(session), link);
    EXPECT_EQ(RoomSessionTable::of(nullptr), nullptr);
    EXPECT_EQ(link->session(), session);
}

TEST_F(TableFrame, RequestsReachTheServerAndTheCallLog) {
    GameFrame frame(session);
    std::vector<int> seen;
    frame.RegisterScriptHandler(GameFrame::EVENT_GAME_SCENE_OPCODE, [&](const native::EventArgs& a) {
        seen.push_back(native::eventArg<std::shared_ptr<ClientPacket>>(a, 0)->body().at(0));
        EXPECT_EQ(frame.GetGameScene(), 104);  // set before the packet is handed on
    });
    frame.RegisterScriptHandler(GameFrame::FRAME_INIT_COMPLETE, [&](const native::EventArgs&) { seen.push_back(-1); });

    ClientPacket init(0, 0, 1000);
    native::ByteArchive(init, native::ByteArchive::ENCODE_GB2312).WriteUInt8(1);
    frame.SendFrameInit(false, init);
    ASSERT_EQ(server->inits.size(), 1u);
    // The order counts: first the scene packet's byte 9, then -1 for the finished init. A handler
    // for the end of the init can rely on the scene having arrived.
    EXPECT_EQ(seen, (std::vector<int>{9, -1}));

    frame.SendGamePacket(ClientPacket(0, 0, 3, {3, 0, 3, 1, 2}));
    ASSERT_EQ(server->packets.size(), 1u);
    EXPECT_EQ(server->packets[0].body(), (std::vector<uint8_t>{3, 0, 3, 1, 2}));
    // The log shows the sub command in decimal and the body as two-digit hex bytes.
    EXPECT_TRUE(rt.callLog().contains("GameFrame.SendFrameInit(false, sub 1000: 01)"));
    EXPECT_TRUE(rt.callLog().contains("GameFrame.SendGamePacket(sub 3: 03 00 03 01 02)"));
}

TEST_F(TableFrame, TableAndSelfComeFromTheSession) {
    GameFrame frame(session);
    EXPECT_EQ(frame.GetTable(), nullptr);
    auto table = std::make_shared<native::GameTable>(5);
    // The table is set on the link and not on the frame, and the frame sees it at once although it
    // was created earlier.
    link->setTable(table);
    table->SetChair(4, link->myself());
    EXPECT_EQ(frame.GetTable(), table);
    EXPECT_EQ(frame.GetMyself()->GetChairId(), 4);
    // A second frame of a later visit sees the same seat.
    frame.Purge();
    GameFrame next(session);
    EXPECT_EQ(next.GetMyself()->GetChairId(), 4);
    // The newer frame has taken the purged one's place at the link.
    EXPECT_EQ(link->frame(), &next);

    EXPECT_EQ(next.GetCurrentRound(), 0);
    // The arguments come back as the current round 3, the owner 9001 and the totals by chair,
    // where index 1 holds -10.
    link->setBoxInfo(3, 9001, {10, -10, 0, 0, 0});
    EXPECT_EQ(next.GetCurrentRound(), 3);
    EXPECT_EQ(next.GetOwnerUserId(), 9001);
    EXPECT_EQ(next.GetTotalResult().at(1), -10);
    table->SetMinRound(8);
    EXPECT_EQ(next.GetTable()->GetMinRound(), 8);
}

TEST_F(TableFrame, MyTableUserTakesTheSessionsIdentity) {
    GameFrame frame(session);
    auto me = frame.GetMyself();
    EXPECT_EQ(me->GetId(), 0);
    auto user = std::make_shared<native::SessionUser>();
    user->id = 123456;
    session->setMyself(user);
    // The user object stays the same and only its id changes from 0 to 123456, so pointers taken
    // before the sign-in remain valid.
    EXPECT_EQ(frame.GetMyself(), me);
    EXPECT_EQ(me->GetId(), 123456);
}

TEST_F(TableFrame, PurgeStopsEventsAndRequests) {
    // Held by pointer so that the test can destroy the frame midway and look at the link without
    // one.
    auto frame = std::make_unique<GameFrame>(session);
    int stood = 0;
    frame->RegisterScriptHandler(GameFrame::EVENT_SAFE_STAND_UP, [&](const native::EventArgs&) { ++stood; });
    frame->SendSafeStandUp();
    EXPECT_EQ(stood, 1);
    frame->Purge();
    // The fake server would answer a stand-up with the event, so a count still at 1 shows that the
    // purge holds.
    frame->SendSafeStandUp();
    frame->SendGamePacket(ClientPacket(0, 0, 4));
    EXPECT_EQ(stood, 1);
    EXPECT_TRUE(server->packets.empty());
    frame.reset();
    link->deliverGamePacket(ClientPacket(0, 0, 201));  // nobody listens: nothing happens
    // The destroyed frame must not leave its pointer behind in the link.
    EXPECT_EQ(link->frame(), nullptr);
}

}  // namespace

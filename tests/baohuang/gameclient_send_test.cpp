/*
 * Checks which requests a game client sends, and that it holds back those the table doesn't allow.
 * Each test describes a table with TableState, turns it into a scene packet, restores the client
 * from that and then calls a send method. The fixture's client keeps its requests in a list, so a
 * refused send shows as an empty list. The remaining tests cover what the send methods and views
 * lean on: card positions, the rules for a play, chair-to-view numbering, getters with bad chairs,
 * and the share link.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "baohuang/models/GameClientEx.h"
#include "baohuang/models/core/GameShare.h"
#include "engine/base/Log.h"
#include "support/ClientFixture.h"
#include "support/PacketBuilder.h"

namespace {

using baohuang::CardList;
using baohuang::GameClient;
using testsupport::Body;

// No chair: used for an unseated player and for a trick that nobody is winning yet.
constexpr int N = 65535;

// The table as a scene packet restores it.
struct TableState {
    int scene = 104;
    int me = 2;
    int cur = 2;
    int curKing = 2;
    int king = 0;
    int guard = 1;
    int turnWin = N;
    std::array<int, 4> info{};
    CardList hand = {0x41, 0x21, 0x21, 0x5E};
    std::array<int, 5> ranks{};
    bool myTuoGuan = false;
    bool open = false;
    bool revolt = false;
};

native::ClientPacket scenePacket(const TableState& s) {
    Body b = testsupport::sceneHead();
    std::array<bool, 5> tuo{};
    // An unseated player has 65535 as chair, which would index far beyond the five flags.
    if (s.me != N) tuo[s.me] = s.myTuoGuan;
    // These calls follow the order in which the client reads a playing scene; moving one shifts
    // all fields after it.
    b.bx5(tuo).u16(s.curKing).u16(s.cur).u16(s.king).info(s.info[0], s.info[1], s.info[2], s.info[3]).u16(s.turnWin);
    b.cards(s.hand).u16x5({20, 20, static_cast<int>(s.hand.size()), 20, 20});
    for (int c = 0; c < 5; ++c) b.cards({});
    b.u8x5(s.ranks).u8x5({}).b(s.open).b(s.revolt).u16(s.guard).u16(9).bx5({}).bx5({});
    return b.packet(0);
}

struct Sent {
    int sub;
    std::vector<uint8_t> body;
};

struct SendCase {
    const char* name;
    std::function<void(TableState&)> setup;
    std::function<void(GameClient&)> send;
    // No value means that the call must send nothing at all.
    std::optional<Sent> expected;
};

class GameClientSend : public testsupport::ClientFixture {
protected:
    void apply(const TableState& s) {
        seatMe(s.me);
        scene(s.scene, scenePacket(s));
        // Forgets whatever was requested while the table was set up, so that the list holds only
        // what the tested call adds.
        client->ClearRequests();
    }
};

// With this hand protecting is accepted and a revolt refused. The default hand is the counterpart:
// it may not protect but can answer the revolt question.
const CardList kGuardHand = {0x41, 0x6E, 0x33};

TEST_F(GameClientSend, EachSendGoesOutOnlyWhenTheTableAllowsIt) {
    auto none = std::nullopt;
    auto noop = [](TableState&) {};
    // Bodies are compared byte for byte. SendBao, SendFan and SendDu share sub opcode 6 and a
    // single flag byte, so the bytes don't tell them apart; what differs is the role and the hand
    // for which each one is let through.
    const SendCase cases[] = {
        {"short msg", noop, [](GameClient& c) { c.SendShortMsg(7); }, Sent{1, {7}}},
        {"tuo guan on", noop, [](GameClient& c) { c.SendTuoGuan(true); }, Sent{2, {1}}},
        {"tuo guan already on", [](TableState& s) { s.myTuoGuan = true; }, [](GameClient& c) { c.SendTuoGuan(true); },
         none},
        {"tuo guan off", [](TableState& s) { s.myTuoGuan = true; }, [](GameClient& c) { c.SendTuoGuan(false); },
         Sent{2, {0}}},
        {"tuo guan outside play", [](TableState& s) { s.scene = 103; }, [](GameClient& c) { c.SendTuoGuan(true); },
         none},
        {"tuo guan unseated", [](TableState& s) { s.me = N; }, [](GameClient& c) { c.SendTuoGuan(true); }, none},

        {"out card positions", noop,
         [](GameClient& c) {
             // The packet carries positions in the hand, not cards. In 0x41, 0x21, 0x21, 0x5E the
             // selection sits at 3, 1 and 2, and those follow the leading count of three, 3, 0.
             c.SendOutCard({0x5E, 0x21, 0x21});
         },
         Sent{3, {3, 0, 3, 1, 2}}},
        {"out card following",
         [](TableState& s) {
             s.turnWin = 4, s.info = {2, 13, 1, 16};
         },
         [](GameClient& c) {
             c.SendOutCard({0x5E, 0x21, 0x21});
         },
         Sent{3, {3, 0, 3, 1, 2}}},
        // A selection in the server's order is the same play; its positions
        // go in the order of the selection.
        {"out card in dealt order",
         [](TableState& s) {
             s.turnWin = 4, s.info = {2, 12, 1, 16}, s.hand = {0x3D, 0x5F, 0x2D, 0x41};
         },
         [](GameClient& c) {
             c.SendOutCard({0x2D, 0x5F, 0x3D});
         },
         Sent{3, {3, 0, 2, 1, 0}}},
        {"out card refused by the rules",
         [](TableState& s) {
             // The same three cards went out against {2, 13, 1, 16}; here the play to beat is the
             // only change, so the refusal comes from the rules.
             s.turnWin = 4, s.info = {3, 14, 0, 0};
         },
         [](GameClient& c) {
             c.SendOutCard({0x5E, 0x21, 0x21});
         },
         none},
        {"out card no play",
         [](TableState& s) {
             s.hand = {0x41, 0x33};
         },
         [](GameClient& c) {
             c.SendOutCard({0x41, 0x33});
         },
         none},
        {"out card not in hand", noop,
         [](GameClient& c) {
             // 0x31 isn't in the hand. The play is dropped as a whole and not sent with the three
             // cards that were found.
             c.SendOutCard({0x5E, 0x21, 0x21, 0x31});
         },
         none},
        {"out card out of turn", [](TableState& s) { s.cur = 3; }, [](GameClient& c) { c.SendOutCard({0x41}); }, none},
        {"out card outside play", [](TableState& s) { s.scene = 103; }, [](GameClient& c) { c.SendOutCard({0x41}); },
         none},

        {"pass",
         [](TableState& s) {
             s.turnWin = 1, s.info = {1, 3, 0, 0};
         },
         [](GameClient& c) { c.SendPass(); }, Sent{4, {}}},
        {"pass on a free lead", noop, [](GameClient& c) { c.SendPass(); }, none},
        {"pass out of turn", [](TableState& s) { s.turnWin = 1, s.cur = 0; }, [](GameClient& c) { c.SendPass(); },
         none},
        {"pass outside play", [](TableState& s) { s.turnWin = 1, s.scene = 102; }, [](GameClient& c) { c.SendPass(); },
         none},
        {"pass after finishing",
         [](TableState& s) {
             s.turnWin = 1, s.ranks = {0, 0, 1, 0, 0};
         },
         [](GameClient& c) { c.SendPass(); }, none},

        {"ascend", [](TableState& s) { s.scene = 101; }, [](GameClient& c) { c.SendDengJi(true); }, Sent{5, {1}}},
        {"abdicate", [](TableState& s) { s.scene = 101; }, [](GameClient& c) { c.SendDengJi(false); }, Sent{5, {0}}},
        {"ascend not candidate", [](TableState& s) { s.scene = 101, s.curKing = 3; },
         [](GameClient& c) { c.SendDengJi(true); }, none},
        {"ascend after the phase", [](TableState& s) { s.scene = 102; }, [](GameClient& c) { c.SendDengJi(true); },
         none},

        {"protect openly", [](TableState& s) { s.scene = 102, s.hand = kGuardHand; },
         [](GameClient& c) { c.SendBao(true); }, Sent{6, {1}}},
        {"protect without the guard card", [](TableState& s) { s.scene = 102; }, [](GameClient& c) { c.SendBao(true); },
         none},
        {"protect by the emperor", [](TableState& s) { s.scene = 102, s.hand = kGuardHand, s.king = 2; },
         [](GameClient& c) { c.SendBao(true); }, none},
        {"protect outside the phase", [](TableState& s) { s.scene = 103, s.hand = kGuardHand; },
         [](GameClient& c) { c.SendBao(true); }, none},
        {"no revolt", [](TableState& s) { s.scene = 102; }, [](GameClient& c) { c.SendFan(false); }, Sent{6, {0}}},
        {"revolt holding the guard card", [](TableState& s) { s.scene = 102, s.hand = kGuardHand; },
         [](GameClient& c) { c.SendFan(true); }, none},
        {"revolt by the emperor", [](TableState& s) { s.scene = 102, s.king = 2; },
         [](GameClient& c) { c.SendFan(true); }, none},
        {"alone secretly", [](TableState& s) { s.scene = 102, s.hand = kGuardHand, s.king = 2; },
         [](GameClient& c) { c.SendDu(false); }, Sent{6, {0}}},
        {"alone without the guard card", [](TableState& s) { s.scene = 102, s.king = 2; },
         [](GameClient& c) { c.SendDu(true); }, none},
        {"alone by the guard", [](TableState& s) { s.scene = 102, s.hand = kGuardHand; },
         [](GameClient& c) { c.SendDu(true); }, none},
    };
    for (const SendCase& c : cases) {
        // Each case starts from fresh defaults, and the scene packet overwrites what the previous
        // case left in the shared client.
        TableState s;
        c.setup(s);
        apply(s);
        c.send(*client);
        const auto& sent = client->GetRequests();
        if (!c.expected) {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        // Stops the test if the number is wrong, since the lines below read the first entry.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].name, "SendGamePacket") << c.name;
        EXPECT_EQ(sent[0].packet.GetSubOpcode(), c.expected->sub) << c.name;
        EXPECT_EQ(sent[0].packet.body(), c.expected->body) << c.name;
    }
}

TEST_F(GameClientSend, KickDependsOnProtectAndRevolt) {
    // King chair 0, guard chair 1; every seat in turn is me.
    struct Case {
        bool open, revolt;
        // One entry per chair. After an open protection everyone but the king at 0 and the guard
        // at 1 may kick; after a revolt it is just those two. When both happened, or neither,
        // nobody may.
        std::array<bool, 5> allowed;
    } cases[] = {
        {true, false, {false, false, true, true, true}},
        {false, true, {true, true, false, false, false}},
        {true, true, {false, false, false, false, false}},
        {false, false, {false, false, false, false, false}},
    };
    for (const Case& k : cases) {
        for (int me = 0; me < 5; ++me) {
            TableState s;
            s.scene = 103, s.me = me, s.open = k.open, s.revolt = k.revolt;
            apply(s);
            client->SendKick(true);
            const auto& sent = client->GetRequests();
            ASSERT_EQ(sent.size(), k.allowed[me] ? 1u : 0u) << k.open << k.revolt << me;
            if (k.allowed[me]) {
                EXPECT_EQ(sent[0].packet.GetSubOpcode(), 7);
                EXPECT_EQ(sent[0].packet.body(), (std::vector<uint8_t>{1}));
            }
        }
    }
    TableState s;
    // Chair 3 could kick with this open protection in scene 103, so the refusal here is due to the
    // scene alone.
    s.scene = 102, s.open = true, s.me = 3;
    apply(s);
    client->SendKick(true);
    EXPECT_TRUE(client->GetRequests().empty());
}

TEST_F(GameClientSend, InitGoesAsFrameInitAndReadyAsGetReady) {
    client->sendInit();
    client->sendReady();
    const auto& sent = client->GetRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "SendFrameInit");
    EXPECT_EQ(sent[0].packet.GetSubOpcode(), 1000);
    EXPECT_EQ(sent[0].packet.body(), (std::vector<uint8_t>{1}));
    // Beside the packet the request records a plain argument, kept as std::any; the cast throws if
    // its type is ever changed from bool.
    EXPECT_FALSE(std::any_cast<bool>(sent[0].args.at(0)));
    EXPECT_EQ(sent[1].name, "SendGetReady");
}

TEST_F(GameClientSend, PositionsGiveEqualCardsDistinctSlots) {
    TableState s;
    s.hand = {0x21, 0x33, 0x21, 0x21};
    apply(s);
    // A position is used up once taken, so three equal cards in 0x21, 0x33, 0x21, 0x21 give 0, 2
    // and 3 and not 0 three times.
    EXPECT_EQ(client->outCardPositions({0x21, 0x21, 0x21}), (std::vector<uint8_t>{0, 2, 3}));
    // 0x44 isn't held and is left out, so the result can be shorter than the selection.
    EXPECT_EQ(client->outCardPositions({0x21, 0x44, 0x33}), (std::vector<uint8_t>{0, 1}));
}

TEST_F(GameClientSend, CanOutCardsJudgesAgainstTheTable) {
    TableState s;
    s.hand = {0x36, 0x26};
    apply(s);
    EXPECT_TRUE(client->CanOutCards({0x36, 0x26}));  // a hand of sixes only may lead sixes
    s.hand = {0x36, 0x26, 0x41};
    apply(s);
    EXPECT_FALSE(client->CanOutCards({0x36, 0x26}));
    // There is now a play to beat: 0x41 does so and 0x36 doesn't. An empty selection is never a
    // play.
    s.turnWin = 1, s.info = {1, 10, 0, 0};
    apply(s);
    EXPECT_TRUE(client->CanOutCards({0x41}));
    EXPECT_FALSE(client->CanOutCards({0x36}));
    EXPECT_FALSE(client->CanOutCards({}));
}

TEST_F(GameClientSend, ChairToViewCountsFromMySeat) {
    struct Case {
        int me, chair, view;
    } cases[] = {{2, 2, 0}, {2, 3, 1}, {2, 0, 3}, {0, 4, 4}, {4, 0, 1}, {2, 65535, -1}, {2, 5, -1}, {2, -1, -1}};
    for (const Case& c : cases) {
        seatMe(c.me);
        EXPECT_EQ(client->chairToView(c.chair), c.view) << c.me << "," << c.chair;
    }
    seatMe(3);
    // Both directions must undo each other, or views would show one player's data at another's
    // place.
    for (int v = 0; v < 5; ++v) EXPECT_EQ(client->chairToView(client->viewToChair(v)), v);
    EXPECT_EQ(client->viewToChair(1), 4);
    // The second argument replaces my own chair as the starting point. Counted from chair 0 the
    // answer is 1, while from my seat 3 it would be 3.
    EXPECT_EQ(client->chairToView(1, 0), 1);
    // Not counted from my seat: chairToView(4) would give 1 here.
    EXPECT_EQ(client->RChairId2VChairId(4), 4);
}

TEST_F(GameClientSend, UnseatedHasNoViews) {
    seatMe(N);
    engine::LogCapture log;
    // Chair 1 is valid in itself, but without a seat there is nothing to count from.
    EXPECT_EQ(client->chairToView(1), -1);
    EXPECT_TRUE(log.contains("GameClient:chairToView invalid chairId"));
    EXPECT_EQ(client->viewToChair(0), -1);
}

TEST_F(GameClientSend, FlagsAndNeutralGetters) {
    EXPECT_FALSE(client->getIsChangeTable());
    client->setIsChangeTable(true);
    EXPECT_TRUE(client->getIsChangeTable());
    EXPECT_FALSE(client->isInFrameResume());
    // One below the range, one above it, and the value for no chair. Getters answer these with
    // empty or zero values, so a caller doesn't have to check the chair first.
    for (int chair : {-1, 5, 65535}) {
        EXPECT_TRUE(client->GetHandCards(chair).empty());
        EXPECT_EQ(client->GetHandCardsCount(chair), 0);
        EXPECT_TRUE(client->GetOutCards(chair).empty());
        EXPECT_EQ(client->GetUserOutStatus(chair), 0);
        EXPECT_FALSE(client->GetTuoGuan(chair));
        EXPECT_EQ(client->GetUserRank(chair), 0);
        EXPECT_EQ(client->GetTotalScore(chair), 0);
        EXPECT_FALSE(client->CheckSelfIsGuard(chair));
    }
}

TEST_F(GameClientSend, ShareLinkOnlyAtABoxTableWithTheGamesOwnId) {
    // The context alone yields no link; the client also has to know from a scene packet that it
    // sits at a box table.
    client->setShareContext({"https://m.example.test/", 41001, 778899});
    EXPECT_FALSE(client->getShareLink().has_value());
    scene(0, testsupport::sceneHead().packet(0));  // box table
    ASSERT_TRUE(client->getShareLink().has_value());
    // The appid and boxid come from the context set above. The gameid of 528 isn't part of it and
    // is supplied by the client.
    EXPECT_EQ(*client->getShareLink(),
              "https://m.example.test/wx/wx_fx.html?gameid=528&appid=41001&boxid=778899&command=entergamebox");
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native/Runtime.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

using Frame = native::GameFrame;
using native::EventArgs;
using native::TableUser;

// One client seat as the table frame sees it: what it was told, in order.
struct Seat {
    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<native::RoomSessionTable> link;
    std::unique_ptr<Frame> frame;
    std::vector<std::string> heard;
    std::shared_ptr<TableUser> requester, refuser;
    std::string requestText;

    Seat(native::Runtime& rt, int roomId) {
        auto room = std::make_shared<native::RoomInfo>();
        room->id = roomId;
        session = std::make_shared<native::RoomSession>(rt, room);
        link = native::RoomSessionTable::of(session);
        frame = std::make_unique<Frame>(session);
        frame->RegisterScriptHandler(Frame::EVENT_STAND_UP_REQ, [this](const EventArgs& a) {
            requester = native::eventArg<std::shared_ptr<TableUser>>(a, 0);
            requestText = native::eventArg<std::string>(a, 1);
            heard.push_back("request");
        });
        frame->RegisterScriptHandler(Frame::EVENT_STAND_UP_ANS, [this](const EventArgs& a) {
            const auto answer = native::eventArg<int64_t>(a, 0);
            if (answer == 1) refuser = native::eventArg<std::shared_ptr<TableUser>>(a, 1);
            heard.push_back("answer " + std::to_string(answer));
        });
        frame->RegisterScriptHandler(Frame::EVENT_GAME_DISMISS, [this](const EventArgs& a) {
            heard.push_back("dismiss " + std::to_string(native::eventArg<int64_t>(a, 0)));
        });
        frame->RegisterScriptHandler(Frame::EVENT_KICKED_BY_SYSTEM, [this](const EventArgs& a) {
            heard.push_back("kick " + std::to_string(native::eventArg<int64_t>(a, 0)));
        });
        frame->RegisterScriptHandler(Frame::EVENT_USER_LEFT, [this](const EventArgs& a) {
            if (native::eventArg<std::shared_ptr<TableUser>>(a, 0) == link->myself()) heard.push_back("left");
        });
    }
};

// A private room's table with two client seats (chairs 0 and 1) and three
// bots; each client's clock runs out in play and the table plays for it.
class BoxDismissTest : public ::testing::Test {
protected:
    void makeTable(int boxCode) {
        sim::TableOptions o;
        o.roomId = 22520;
        o.boxCode = boxCode;
        o.boxOwner = 10001;
        o.botThinkSeconds = 1;
        o.roundPauseSeconds = 0;
        o.seed = 11;
        // Short enough that a game dealt before the request is still under way.
        o.voteSeconds = 20;
        server = std::make_shared<sim::SimTableServer>(o);
        server->setDismissObserver([this](sim::SimTableServer&) { ++dismissals; });
        for (int c = 0; c < 2; ++c) {
            seats.push_back(std::make_unique<Seat>(rt, 22520));
            ASSERT_EQ(server->seatClient(seats.back()->link, c), c);
        }
    }
    // Both clients get ready; the table runs until that many games were played.
    void playUntil(int games) {
        for (auto& s : seats) s->frame->SendGetReady();
        for (int n = 0; n < 200000 && server->roundsPlayed() < games; ++n) ASSERT_TRUE(server->runNext());
        ASSERT_EQ(server->roundsPlayed(), games);
    }
    // The box flag of the scene packet that answers the seat's init (after
    // base score, ready time, fee and play time).
    bool sceneSaysBox(int chair) {
        std::optional<bool> box;
        Frame& f = *seats[static_cast<size_t>(chair)]->frame;
        f.RegisterScriptHandler(Frame::EVENT_GAME_SCENE_OPCODE, [&box](const EventArgs& a) {
            const auto& body = native::eventArg<std::shared_ptr<native::ClientPacket>>(a, 0)->body();
            if (body.size() > 12) box = body[12] != 0;
        });
        f.SendFrameInit(false, native::ClientPacket(0, 0, 1000, std::vector<uint8_t>{1}));
        wait(0);
        f.UnregisterScriptHandler(Frame::EVENT_GAME_SCENE_OPCODE);
        EXPECT_TRUE(box.has_value());
        return box.value_or(false);
    }
    // Runs what falls due within that many seconds of the table's clock.
    void wait(double seconds) { server->update(seconds); }
    std::vector<std::string> heard(int chair) const { return seats[static_cast<size_t>(chair)]->heard; }
    void forget() {
        for (auto& s : seats) s->heard.clear();
    }

    native::Runtime rt;
    std::shared_ptr<sim::SimTableServer> server;
    std::vector<std::unique_ptr<Seat>> seats;
    int dismissals = 0;
};

using Heard = std::vector<std::string>;

TEST_F(BoxDismissTest, TheSeatsReadTheBoxsRoundAndOwnerAndARequestBeforeTheFirstGameIsIgnored) {
    makeTable(808081);
    EXPECT_TRUE(sceneSaysBox(0));
    Frame& mine = *seats[0]->frame;
    EXPECT_EQ(mine.GetCurrentRound(), 0);
    EXPECT_EQ(mine.GetOwnerUserId(), 10001);
    mine.SendStandUpReq("玩家alice申请解散包厢");
    wait(5);
    EXPECT_FALSE(server->voting());
    EXPECT_EQ(heard(1), Heard{});
    playUntil(1);
    EXPECT_EQ(mine.GetCurrentRound(), 1);
    EXPECT_EQ(seats[1]->frame->GetCurrentRound(), 1);
    ASSERT_EQ(mine.GetTotalResult().size(), 5u);
    int64_t sum = 0;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(mine.GetTotalResult()[static_cast<size_t>(c)], server->totals()[static_cast<size_t>(c)]);
        sum += mine.GetTotalResult()[static_cast<size_t>(c)];
    }
    EXPECT_EQ(sum, 0);
    EXPECT_FALSE(server->dismissed());
}

// The bots agree at once; the other client refuses, which every seat hears
// with the one who refused, and the table plays on. An answer that fits no
// request is ignored.
TEST_F(BoxDismissTest, OneRefusalEndsTheVoteAndTheBoxPlaysOn) {
    makeTable(808081);
    playUntil(1);
    forget();
    seats[1]->frame->SendStandUpAns(0, true);
    seats[0]->frame->SendStandUpReq("玩家alice申请解散包厢");
    wait(0);
    ASSERT_TRUE(server->voting());
    EXPECT_EQ(heard(0), Heard{});
    EXPECT_EQ(heard(1), Heard{"request"});
    ASSERT_TRUE(seats[1]->requester);
    EXPECT_EQ(seats[1]->requester->GetChairId(), 0);
    EXPECT_EQ(seats[1]->requestText, "玩家alice申请解散包厢");
    // A second request while one is open, and an answer naming the wrong requester.
    seats[1]->frame->SendStandUpReq("again");
    seats[1]->frame->SendStandUpAns(3, false);
    wait(1.5);
    const Heard botsAgreed{"request", "answer 0", "answer 0", "answer 0"};
    EXPECT_EQ(heard(1), botsAgreed);
    EXPECT_TRUE(server->voting());
    seats[1]->frame->SendStandUpAns(0, false);
    wait(0);
    EXPECT_FALSE(server->voting());
    EXPECT_EQ(heard(0), (Heard{"answer 0", "answer 0", "answer 0", "answer 1"}));
    ASSERT_TRUE(seats[0]->refuser);
    EXPECT_EQ(seats[0]->refuser->GetChairId(), 1);
    // The vote's own clock finds nothing left to count.
    wait(server->options().voteSeconds + 1);
    EXPECT_FALSE(server->dismissed());
    EXPECT_EQ(dismissals, 0);
    playUntil(2);
}

// Silence counts as agreement: when the vote's time is up the box is
// dismissed. The game under way is void (nothing of it is settled), every
// seat hears the dismissal, and each client is taken off the table with the
// pre-dismissal kick; no game is dealt any more.
TEST_F(BoxDismissTest, WhenEverySeatAgreedTheBoxIsDismissedAndItsClientsTakenOff) {
    makeTable(808081);
    playUntil(1);
    const auto totals = server->totals();
    for (auto& s : seats) s->frame->SendGetReady();
    for (int n = 0; n < 1000 && server->round().scene() == sim::scene::FREE; ++n) ASSERT_TRUE(server->runNext());
    ASSERT_NE(server->round().scene(), sim::scene::FREE);
    EXPECT_EQ(seats[0]->frame->GetCurrentRound(), 2);
    forget();
    seats[0]->frame->SendStandUpReq("玩家alice申请解散包厢");
    wait(1.5);
    EXPECT_FALSE(server->dismissed());
    ASSERT_NE(server->round().scene(), sim::scene::FREE);
    wait(server->options().voteSeconds);
    EXPECT_TRUE(server->dismissed());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(heard(0), (Heard{"answer 0", "answer 0", "answer 0", "answer 0", "dismiss 15", "kick 15", "left"}));
    EXPECT_EQ(heard(1), (Heard{"request", "answer 0", "answer 0", "answer 0", "answer 0", "dismiss 15", "kick 15", "left"}));
    EXPECT_EQ(server->clientCount(), 0);
    EXPECT_EQ(server->round().scene(), sim::scene::FREE);
    for (auto& s : seats) {
        EXPECT_EQ(s->link->table(), nullptr);
        EXPECT_EQ(s->link->myself()->GetChairId(), native::GameTable::INVALID_CHAIR_ID);
        EXPECT_EQ(s->frame->GetCurrentRound(), 0);
    }
    // Nothing more is dealt or settled, however long the table runs.
    for (int n = 0; n < 10000 && server->runNext(); ++n) {
    }
    EXPECT_EQ(server->roundsPlayed(), 1);
    EXPECT_EQ(server->totals(), totals);
    EXPECT_TRUE(server->finished());
}

TEST_F(BoxDismissTest, AtAnOpenTableARequestIsIgnored) {
    makeTable(0);
    EXPECT_FALSE(sceneSaysBox(0));
    playUntil(1);
    EXPECT_EQ(seats[0]->frame->GetCurrentRound(), 0);
    forget();
    seats[0]->frame->SendStandUpReq("玩家alice申请解散包厢");
    wait(server->options().voteSeconds + 1);
    EXPECT_FALSE(server->voting());
    EXPECT_FALSE(server->dismissed());
    EXPECT_EQ(heard(1), Heard{});
    EXPECT_EQ(server->clientCount(), 2);
}

}  // namespace

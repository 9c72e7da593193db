#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/webapi/WebCall.h"
#include "plaza_fixture.h"

using namespace sim_test;

// Private rooms: a box made by one user is found by its code by another, who
// joins it and is told so; a code that names no open box, rules out of range
// and a game without a box room are refused; the box ends after its last round.
TEST_F(SimPlazaTest, BoxesAreMadeAndJoinedByCodeAndEndAfterTheirLastRound) {
    std::vector<std::string> errors;
    auto listenErrors = [&] {
        rt->roomController().RegisterScriptHandler(native::RoomController::EVENT_ENTER_GAMEBOX_ERROR,
                                                   [&](const EventArgs& a) { errors.push_back(eventArg<std::string>(a, 0)); });
    };
    loginAs("alice", "alice123");
    listenErrors();
    rt->plazaController().tryCreateGameBox(225, 1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, 0, false);
    run();
    ASSERT_TRUE(last.count(PS::EVENT_USER_JOIN_BOX));
    const auto code = static_cast<int>(eventArg<int64_t>(last.at(PS::EVENT_USER_JOIN_BOX), 0));
    EXPECT_EQ(eventArg<int64_t>(last.at(PS::EVENT_USER_JOIN_BOX), 1), 22520);
    EXPECT_EQ(eventArg<int64_t>(last.at(PS::EVENT_USER_JOIN_BOX), 2), 225);
    EXPECT_EQ(rt->plazaController().getBoxId(), code);
    EXPECT_TRUE(rt->myself().FindGameBoxInfo(code));
    EXPECT_TRUE(got(PS::EVENT_UPDATE_GAMEBOXINFO));
    auto box = plaza->findBox(code);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->options, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1");
    EXPECT_EQ(box->baseScore, 2);
    EXPECT_EQ(box->members, std::vector<int64_t>{10001});
    // Neither a game without a box room nor rules out of range make a box.
    rt->plazaController().tryCreateGameBox(301, 1, 1, "", 0, 0, 0, false);
    rt->plazaController().tryCreateGameBox(225, 0, 1, "", 0, 0, 0, false);
    rt->plazaController().tryEnterGameBox(424242);
    run();
    EXPECT_EQ(errors, (std::vector<std::string>{"该游戏暂不支持创建房间", "创建房间失败", "房间不存在"}));

    // After a restart another user joins by the code.
    start();
    loginAs("dave", "dave123");
    listenErrors();
    rt->plazaController().tryEnterGameBox(code);
    run();
    EXPECT_EQ(eventArg<int64_t>(last.at(PS::EVENT_USER_JOIN_BOX), 0), code);
    EXPECT_EQ(plaza->findBox(code)->members, (std::vector<int64_t>{10001, 10004}));
    EXPECT_EQ(plaza->openBoxOf(10004, 22520)->boxCode, code);
    EXPECT_FALSE(plaza->openBoxOf(10004, 52820));
    // Joining again seats him again without a second place.
    rt->plazaController().tryEnterGameBox(code);
    run();
    EXPECT_EQ(plaza->findBox(code)->members.size(), 2u);
    // One round of a box is a deal for each seat: after five games it is gone.
    for (int i = 0; i < 4; ++i) plaza->boxRoundPlayed(code);
    EXPECT_TRUE(plaza->findBox(code));
    plaza->boxRoundPlayed(code);
    run();
    EXPECT_FALSE(plaza->findBox(code));
    EXPECT_FALSE(rt->myself().FindGameBoxInfo(code));
    EXPECT_FALSE(eventArg<bool>(last.at(PS::EVENT_UPDATE_GAMEBOXINFO), 1));
    rt->plazaController().tryEnterGameBox(code);
    run();
    EXPECT_EQ(errors.back(), "房间不存在");
}

namespace sim_box_logs {

using json = nlohmann::json;

TEST_F(SimPlazaTest, EachBoxGameGoesIntoTheRoundLogsAndItsReplayIsServed) {
    loginAs("alice", "alice123");
    rt->plazaController().tryCreateGameBox(225, 1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, 0, false);
    run();
    const auto code = static_cast<int>(eventArg<int64_t>(last.at(PS::EVENT_USER_JOIN_BOX), 0));
    using Seat = sim::SimPlaza::BoxSeat;
    plaza->recordBoxRound(code, {Seat{10001, false, "Alice", 4}, Seat{-2, true, "bot2", -4}});
    plaza->recordBoxRound(code, {Seat{10001, false, "Alice", -1}, Seat{10004, false, "Dave", 1}});
    plaza->recordBoxRound(424242, {Seat{10001, false, "Alice", 9}});  // no such box: nothing
    json logs;
    {
        auto l = plaza->world().lock();
        logs = plaza->world().web().value("roundLogs", json::array());
    }
    ASSERT_EQ(logs.size(), 1u);
    const json& r = logs[0];
    EXPECT_EQ(r["BoxCode"], code);
    EXPECT_EQ(r["GameId"], 225);
    EXPECT_EQ(r["PlayerIds"], json::array({10001, 10004}));
    EXPECT_EQ(r["Players"][0]["ScoreDiff"], 3);
    EXPECT_EQ(r["Players"][1]["Nickname"], "Dave");
    ASSERT_EQ(r["GameRounds"].size(), 2u);
    EXPECT_EQ(r["GameRounds"][1]["CurrentRound"], 2);
    const std::string save = r["GameRounds"][1]["GameSaveId"];
    EXPECT_EQ(save, std::to_string(code) + "-2");
    EXPECT_GT(r.value("TimeStamp", int64_t{0}), 0);

    const json web{{"roundLogs", logs}};
    const auto file = sim::webapi::serveReplay(web, "GET", "/replay/225/" + save + ".wrp");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(json::parse(file->body)["Round"]["CurrentRound"], 2);
    for (const std::string& path : std::vector<std::string>{"/replay/226/" + save + ".wrp", "/replay/225/nope.wrp", "/replay/225/" + save,
                                   "/replay/225" + save + ".wrp", "/other/225/" + save + ".wrp"})
        EXPECT_FALSE(sim::webapi::serveReplay(web, "GET", path)) << path;
    EXPECT_FALSE(sim::webapi::serveReplay(web, "POST", "/replay/225/" + save + ".wrp"));
}

}  // namespace sim_box_logs

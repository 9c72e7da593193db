#include <filesystem>
#include <fstream>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rooms/GameBoxListLayer.h"
#include "native/AppDelegateBase.h"
#include "native/MessageBoxLayer.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using nlohmann::json;
namespace R = GameBoxListRules;

TEST(GameBoxListRulesTest, ReplayPathsTakeOnlyAPositiveGameAndAPlainSaveId) {
    const struct {
        int64_t game;
        std::string save;
        std::optional<std::string> path;
    } cases[] = {
        {225, "808081-1", "/w/GameReplay/225/808081-1.wrp"},
        {225, "A_b-9", "/w/GameReplay/225/A_b-9.wrp"},
        {225, std::string(64, 'x'), "/w/GameReplay/225/" + std::string(64, 'x') + ".wrp"},
        {225, std::string(65, 'x'), std::nullopt},
        {225, "", std::nullopt},
        {225, "../../etc/passwd", std::nullopt},
        {225, "a/b", std::nullopt},
        {225, "a.b", std::nullopt},
        {225, "a b", std::nullopt},
        {0, "808081-1", std::nullopt},
        {-3, "808081-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(R::replayPath("/w/", c.game, c.save), c.path) << c.game << " " << c.save;
    EXPECT_EQ(R::replayPath("/w", 225, "s"), "/w/GameReplay/225/s.wrp");
}

TEST(GameBoxListRulesTest, AReplayAnswerMatchesOnlyItsExactPath) {
    const std::string mine = "/w/GameReplay/225/s1.wrp";
    EXPECT_TRUE(R::replayAnswerMatches(mine, "/w/", 225, "s1"));
    for (const std::string other : {"/x/GameReplay/225/s1.wrp", "/w/GameReplay/225/s1.wrp.part",
                                    "/other/w/GameReplay/225/s1.wrp", "/w/GameReplay/2250/s1.wrp",
                                    "/w/GameReplay/225/s10.wrp", ""})
        EXPECT_FALSE(R::replayAnswerMatches(other, "/w/", 225, "s1")) << other;
    EXPECT_FALSE(R::replayAnswerMatches(mine, "/w/", 225, "../s1"));
}

TEST(GameBoxListRulesTest, PagingGrowsByFiveAndJumpsToTheLastRowShownBefore) {
    EXPECT_EQ(R::grownShowCount(5, 5, 7), 7);
    EXPECT_EQ(R::grownShowCount(5, 5, 12), 10);
    EXPECT_EQ(R::grownShowCount(7, 5, 7), std::nullopt);
    EXPECT_EQ(R::grownShowCount(5, 5, 5), std::nullopt);
    EXPECT_EQ(R::jumpRowAfterAdding(5), 4);
    EXPECT_EQ(R::jumpRowAfterAdding(0), 0);
    // w = floor(920 / 10) = 92
    EXPECT_FLOAT_EQ(R::playerColumnX(920, 5, 0, false), 92);
    EXPECT_FLOAT_EQ(R::playerColumnX(920, 5, 2, false), 460);
    EXPECT_FLOAT_EQ(R::playerColumnX(920, 5, 1, true), 2.7f * 92);
    EXPECT_FLOAT_EQ(R::playerColumnX(920, 0, 0, true), 0);
}

class GameBoxListTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto game = std::make_shared<native::GameInfo>();
        game->id = 225;
        game->name = "五人保皇";
        rt().objectMgr().setGameTree(std::make_shared<native::GameTreeNode>(), {{225, game}}, {});
        rt().configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
    }
    void TearDown() override {
        dialog.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<native::BoxInfo> box(int code, int flag = native::GameDefine::BOX_TABLE_STATE_WAITING,
                                         int users = 1) {
        auto b = std::make_shared<native::BoxInfo>();
        b->boxCode = code;
        b->gameId = 225;
        b->settleContent = "积分";
        b->tableFlag = flag;
        b->userCount = users;
        return b;
    }
    void open(int page) {
        dialog = GameBoxListLayer::createWithData(page);
        _scene->addChild(dialog);
        advance(1.0);
    }
    template <typename T = engine::ui::Text>
    std::shared_ptr<T> at(const engine::Node* row, const std::string& name) {
        return GameClientLibUtil::seekChildByName<T>(const_cast<engine::Node*>(row), name);
    }
    // The rows as "<number> <code>" in list order.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const auto& r : dialog->boxList()->getItems())
            out.push_back(at(r.get(), "num_text")->getString() + " " + at(r.get(), "box_id_text")->getString());
        return out;
    }
    std::string countText() {
        return GameClientLibUtil::seekChildByName<engine::ui::Text>(dialog.get(), "created_count_text")->getString();
    }
    void boxEvent(const std::shared_ptr<native::BoxInfo>& b, bool isUpdate) {
        theHallEventMgr().send(HallEventType::EVENT_UPDATE_GAMEBOXINFO, b, isUpdate);
    }
    static json record(int code, std::vector<int> scores) {
        json players = json::array(), round = json::array();
        for (size_t i = 0; i < scores.size(); ++i) players.push_back({{"Nickname", "p" + std::to_string(i)}, {"ScoreDiff", scores[i]}});
        return {{"BoxCode", code}, {"BeginTime", 1700000000}, {"GameId", 225}, {"Players", players},
                {"GameRounds", json::array()}};
    }
    // What the hall core keeps of one answer: its records taken from its end.
    static void answer(int64_t stamp, const std::vector<int>& codes) {
        auto& d = theHallDataMgr();
        if (!d.gameBoxRecordList.is_array()) d.gameBoxRecordList = json::array();
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) d.gameBoxRecordList.push_back(record(*it, {1}));
        d.lastRoundLog = stamp;
    }
    std::vector<std::string> overview() {
        std::vector<std::string> out;
        for (const auto& r : dialog->overviewList()->getItems()) out.push_back(r->getName());
        return out;
    }

    std::shared_ptr<GameBoxListLayer> dialog;
};

TEST_F(GameBoxListTest, BoxEventsInsertRenumberUpdateAndRemoveRows) {
    rt().myself().setBox(box(100002));
    rt().myself().setBox(box(100003));
    open(0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1. 100002", "2. 100003"}));
    EXPECT_EQ(countText(), "2");
    EXPECT_TRUE(rt().callLog().contains("SendUpdateBoxList"));

    // A new box goes on top as 1.; the rows below are numbered again with alternating pictures.
    auto fresh = box(100009);
    rt().myself().setBox(fresh);
    boxEvent(fresh, true);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1. 100009", "2. 100002", "3. 100003"}));
    EXPECT_EQ(countText(), "3");

    // An update of a listed box changes its row in place, never a second row.
    auto playing = box(100002, native::GameDefine::BOX_TABLE_STATE_PLAYING, 5);
    playing->updateMask = true;
    boxEvent(playing, true);
    ASSERT_EQ(rows().size(), 3u);
    auto row = dialog->boxList()->getItem(1);
    EXPECT_FALSE(at(row.get(), "state_text_wait")->isVisible());
    EXPECT_TRUE(at(row.get(), "state_text_start")->isVisible());
    auto waiting = box(100002, native::GameDefine::BOX_TABLE_STATE_WAITING, 3);
    waiting->updateMask = true;
    boxEvent(waiting, true);
    EXPECT_EQ(at(row.get(), "state_text_wait")->getString(), "等待中(3/5)");
    // Without the update mask the row stays as it is.
    boxEvent(box(100002, native::GameDefine::BOX_TABLE_STATE_WAITING, 4), true);
    EXPECT_EQ(at(row.get(), "state_text_wait")->getString(), "等待中(3/5)");

    // A box that is gone takes its row; the others move up.
    boxEvent(fresh, false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1. 100002", "2. 100003"}));
    boxEvent(box(555555), false);  // not listed: nothing
    EXPECT_EQ(rows().size(), 2u);
    boxEvent(box(100002), false);
    boxEvent(box(100003), false);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(countText(), "0");
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(dialog.get(), "tip_img")->isVisible());
    EXPECT_FALSE(GameClientLibUtil::seekChildByName(dialog.get(), "list_panel")->isVisible());
}

TEST_F(GameBoxListTest, TheShareHideSwitchHidesTheRowsShareButtonsToo) {
    rt().myself().setBox(box(100002));
    for (const bool hidden : {false, true}) {
        rt().configMgr().setSwitchOptions(hidden ? HallConstants::SWITCH_OPT_GAME_BOX_SHARE_HIDE : 0);
        open(0);
        auto row = dialog->boxList()->getItem(0);
        EXPECT_EQ(at<engine::ui::Button>(row.get(), "share_btn")->isVisible(), !hidden);
        EXPECT_EQ(GameClientLibUtil::seekChildByName(dialog.get(), "img_share")->isVisible(), !hidden);
        dialog->removeFromParent();
    }
}

TEST_F(GameBoxListTest, SevenRecordsInTwoAnswersPageFiveThenTwo) {
    answer(10, {1, 2, 3, 4});
    open(1);
    EXPECT_EQ(dialog->recordGameList(), (std::vector<int64_t>{225}));
    EXPECT_EQ(overview(), (std::vector<std::string>{"record_item_1", "record_item_2", "record_item_3", "record_item_4"}));

    // The second answer's records come first, each answer in its own order.
    answer(20, {5, 6, 7});
    theHallEventMgr().send(HallEventType::EVENT_BOX_RECORD_LIST, true);
    EXPECT_EQ(overview(), (std::vector<std::string>{"record_item_5", "record_item_6", "record_item_7", "record_item_1",
                                                    "record_item_2"}));
    dialog->onOverviewScrolledToBottom();
    EXPECT_EQ(dialog->recordItemCount(), 7);
    EXPECT_EQ(overview().back(), "record_item_4");
    dialog->onOverviewScrolledToBottom();
    EXPECT_EQ(dialog->recordItemCount(), 7);

    // The same stamp again (a failed answer, or the tab chosen again) keeps the rows.
    theHallEventMgr().send(HallEventType::EVENT_BOX_RECORD_LIST, false);
    dialog->onPageBtnClick(0);
    dialog->onPageBtnClick(1);
    EXPECT_EQ(dialog->recordItemCount(), 7);
    const auto boxId = at(dialog->overviewList()->getItem(0).get(), "boxid_text")->getString();
    EXPECT_EQ(boxId, "房间号：5");
}

TEST_F(GameBoxListTest, PlayerColumnsAndRoundsWithReplayButtons) {
    json rec = record(808081, {30, -10, -20});
    rec["GameRounds"] = json::array({
        {{"CurrentRound", 1}, {"BeginTime", 1700000000}, {"GameSaveId", "808081-1"},
         {"GameRoundsPlayers", json::array({{{"ScoreDiff", 30}}, {{"ScoreDiff", -10}}, {{"ScoreDiff", -20}}})}},
        // A shorter player list: the last column shows no score.
        {{"CurrentRound", 2}, {"BeginTime", 1700000100}, {"GameSaveId", ""},
         {"GameRoundsPlayers", json::array({{{"ScoreDiff", 5}}, {{"ScoreDiff", -5}}})}},
        {{"CurrentRound", 3}, {"BeginTime", 1700000200}, {"GameSaveId", "../x"}, {"GameRoundsPlayers", json::array()}},
    });
    json none = record(808082, {});
    theHallDataMgr().gameBoxRecordList = json::array({none, rec});
    theHallDataMgr().lastRoundLog = 1;
    open(1);
    ASSERT_EQ(dialog->overviewList()->getItemCount(), 2u);
    auto first = dialog->overviewList()->getItem(0);
    EXPECT_EQ(at(first.get(), "user_points_text_0")->getString(), "30");
    EXPECT_EQ(at(first.get(), "user_name_text_2")->getString(), "p2");
    // A record without players draws no columns.
    EXPECT_FALSE(at(dialog->overviewList()->getItem(1).get(), "user_name_text_0"));

    dialog->onRecordItemClick(rec);
    ASSERT_TRUE(dialog->roundListShown());
    ASSERT_EQ(dialog->roundList()->getItemCount(), 3u);
    auto round = [&](int i) { return dialog->roundList()->getItem(i); };
    EXPECT_EQ(at(round(1).get(), "user_points_text_1")->getString(), "-5");
    EXPECT_EQ(at(round(1).get(), "user_points_text_2")->getString(), "");
    EXPECT_TRUE(at<engine::ui::Button>(round(0).get(), "replay_btn")->isEnabled());
    EXPECT_FALSE(at<engine::ui::Button>(round(1).get(), "replay_btn")->isEnabled());
    EXPECT_FALSE(at<engine::ui::Button>(round(2).get(), "replay_btn")->isEnabled());

    // Not on the device: a download, whose answer must name the press exactly.
    dialog->onGameReplayBtnClick(225, "808081-1");
    EXPECT_EQ(rt().callLog().find("theAppDelegateBase", "loadGameReplay").size(), 1u);
    // The fixture's device has no replay address: the download fails at once,
    // which takes the waiting node away and says so.
    EXPECT_FALSE(dialog->waitingShown());
    EXPECT_TRUE(native::MessageBoxLayer::current());
    const auto expected = R::replayPath(rt().writablePath(), 225, "808081-1");
    ASSERT_TRUE(expected);
    theHallEventMgr().send(HallEventType::EVENT_GAME_REPLAY_DOWNLOADED,
                           std::string("/elsewhere/GameReplay/225/808081-1.wrp"));
    EXPECT_FALSE(dialog->waitingShown());
    EXPECT_TRUE(rt().callLog().find("theGameAppRuntime", "StartReplay").empty());
    theHallEventMgr().send(HallEventType::EVENT_GAME_REPLAY_DOWNLOADED, std::string(*expected));
    EXPECT_EQ(rt().callLog().find("theGameAppRuntime", "StartReplay").size(), 1u);

    // On the device already: it starts at once, with no download.
    std::filesystem::create_directories(std::filesystem::path(*expected).parent_path());
    std::ofstream(*expected) << "round";
    dialog->onGameReplayBtnClick(225, "808081-1");
    EXPECT_EQ(rt().callLog().find("theAppDelegateBase", "loadGameReplay").size(), 1u);
    EXPECT_EQ(rt().callLog().find("theGameAppRuntime", "StartReplay").size(), 2u);

    // Back: first the overview, then the dialog closes.
    dialog->onBackBtnClick();
    EXPECT_FALSE(dialog->roundListShown());
    EXPECT_TRUE(dialog->overviewList()->isVisible());
}

}  // namespace
}  // namespace hall::test

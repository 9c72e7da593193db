/*
 * Taps nodes of a small game tree through the hall's HallBtnClicked and checks which road each one
 * takes: entries in the runtime's call log, a layer made by name, or a room list held in the hall.
 * The fixture puts the tree, the room and the category record in place before it creates the hall,
 * and each test then drives that hall with a hand-made button. The download tests follow the entry
 * for game 528 in _updateGames: a tap stores the button there, status reports move or hide its
 * loading bar, and a finished or failed download removes the entry.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/rooms/RoomScene.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/Records.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace GD = native::GameDefine;

// A hall over a small tree: game 528 with room 52801, a station, a match
// category and a box category.
class HallTableRoadTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto root = std::make_shared<native::GameTreeNode>();
        game = node(528, GD::GTI_GAME, 528);
        // The node id 5281 and the room id 52801 differ on purpose of the check: the room tap must
        // pass the node id, so TryEnterRoom(5281) is expected and not 52801.
        room = node(5281, GD::GTI_ROOM, 52801);
        game->addChild(room);
        station = node(50, GD::GTI_STATION, 0);
        match = node(60, GD::GTI_CATEGORY, 6);
        box = node(70, GD::GTI_CATEGORY, 7, GD::GT_NODE_OPT_SHOW_GAMEBOX);
        for (auto& n : {game, station, match, box}) root->addChild(n);
        auto info = std::make_shared<native::RoomInfo>();
        info->id = 52801;
        info->gameId = 528;
        info->scoreType = native::ScoreType::WEALTH;
        auto gameInfo = std::make_shared<native::GameInfo>();
        gameInfo->id = 528;
        gameInfo->node = game;
        rt().objectMgr().setGameTree(root, {{528, gameInfo}}, {{52801, info}});
        // Category 6 is the data of the match node, and this record gives it the match type.
        // Category 7 gets no record here; the box node carries its kind in its option instead.
        auto matchCat = std::make_shared<native::CategoryInfo>();
        matchCat->id = 6;
        matchCat->type = GD::CATEGORY_TYPE_MATCH;
        rt().scriptMgr().setCategories({{6, matchCat}});
        hall = HallScene::create();
        director()->replaceScene(hall);
        advance(0.5);
        button = engine::ui::Button::create();
        // The progress is looked up by these two child names. The frame starts hidden, so finding
        // it visible later proves that a status report showed it.
        auto frame = engine::ui::Widget::create();
        frame->setName("loadingbar_bg");
        frame->setVisible(false);
        auto bar = engine::ui::LoadingBar::create();
        bar->setName("loadingbar");
        frame->addChild(bar);
        button->addChild(frame);
    }
    // Leaving opt out gives a node with no option at all, which is not the same as an option of
    // zero.
    static std::shared_ptr<native::GameTreeNode> node(int id, int type, int data, std::optional<uint32_t> opt = {}) {
        auto n = std::make_shared<native::GameTreeNode>();
        n->id = id;
        n->type = type;
        n->data = data;
        n->option = opt;
        return n;
    }
    // Makes a new record for game 528 on each call. The tests pass status 1 with a percent for a
    // running download, 2 for a failed one and 3 for one that has reached 100.
    std::shared_ptr<native::GameAppInfo> app(int status, int percent = 0) {
        auto a = std::make_shared<native::GameAppInfo>();
        a->gameId = 528;
        a->builtIn = false;
        a->updateStatus = status;
        a->updatePercent = percent;
        return a;
    }

    std::shared_ptr<HallScene> hall;
    std::shared_ptr<native::GameTreeNode> game, room, station, match, box;
    std::shared_ptr<engine::ui::Button> button;
};

TEST_F(HallTableRoadTest, EachNodeTypeTakesItsOwnRoad) {
    // The match tap is judged by the name in madeNames, so the layer is faked under that name
    // before the first tap.
    fakeLayer("hall.uibehave_3.ui.MatchScene");
    rt().callLog().clear();
    hall->HallBtnClicked(button, station);
    EXPECT_FALSE(rt().callLog().contains("setSelectGameId")) << "a station does nothing";

    hall->HallBtnClicked(button, room);
    EXPECT_TRUE(rt().callLog().contains("setSelectGameId(528)"));
    EXPECT_TRUE(rt().callLog().contains("TryEnterRoom(5281)"));

    hall->HallBtnClicked(button, match);
    EXPECT_EQ(madeNames(), (std::vector<std::string>{"hall.uibehave_3.ui.MatchScene"}));

    rt().configMgr().setUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE, UIBehaveType::UI_BEHAVE_DEFAULT);
    // Ties category 7, the data of the box node, to game 528. The fast start must therefore name
    // 528 and not the category's number.
    rt().configMgr().setAppFacts(7, 528, "vesk", 0, false, true);
    // The station and room taps have run by now; clearing the log leaves only what the box tap
    // adds.
    rt().callLog().clear();
    hall->HallBtnClicked(button, box);
    EXPECT_TRUE(rt().callLog().contains("FastStartGame(528)")) << "the box category fast-starts the app's own game";
}

TEST_F(HallTableRoadTest, AGameTapOpensOneRoomListAndRemembersIt) {
    // Emptied first, so the pair found below can only have been written after this point.
    theHallDataMgr().lastRoom = nlohmann::json();
    hall->HallBtnClicked(button, game);
    ASSERT_TRUE(hall->_roomScene);
    EXPECT_TRUE(std::dynamic_pointer_cast<RoomScene>(hall->_roomScene));
    EXPECT_EQ(theHallDataMgr().lastRoom, nlohmann::json::array({528, 528}));
    auto first = hall->_roomScene;
    hall->HallBtnClicked(button, game);
    // Compares pointers, so closing the list and building an equal one would fail as well.
    EXPECT_EQ(hall->_roomScene, first) << "no second room list over the one shown";
}

TEST_F(HallTableRoadTest, TheFirstButtonTappedWhileThePackageDownloadsShowsTheProgress) {
    // The app is added with status 1 before the tap, so the hall meets a package that is still
    // downloading and remembers the button.
    rt().plazaController().addGameApp(app(1));
    hall->HallBtnClicked(button, game);
    auto other = engine::ui::Button::create();
    hall->HallBtnClicked(other, game);
    // The count is asserted first because operator[] on a missing key would insert an empty entry
    // and hide that nothing was stored.
    ASSERT_EQ(hall->_updateGames.count(528), 1u);
    EXPECT_EQ(hall->_updateGames[528], button);

    // The report names only the game, so the hall has to find the button through _updateGames. The
    // tap on the other button must not have replaced it, or this bar would stay hidden.
    hall->onGameAppUpdateStatusChanged(app(1, 40));
    auto frame = button->getChildByName("loadingbar_bg");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<engine::ui::LoadingBar>(frame->getChildByName("loadingbar"))->getPercent(),
                    40);
    hall->onGameAppUpdateStatusChanged(app(3, 100));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(hall->_updateGames.count(528), 0u);
}

TEST_F(HallTableRoadTest, AFailedDownloadOnlyHidesTheProgressAndTheNextTapTriesAgain) {
    rt().plazaController().addGameApp(app(1));
    hall->HallBtnClicked(button, game);
    hall->onGameAppUpdateStatusChanged(app(1, 10));
    // Status 2 hides the frame and drops the entry just as status 3 does. Without the drop, the
    // first button would keep its place and the next tap could not be remembered.
    hall->onGameAppUpdateStatusChanged(app(2));
    EXPECT_FALSE(button->getChildByName("loadingbar_bg")->isVisible());
    EXPECT_EQ(hall->_updateGames.count(528), 0u);
    auto other = engine::ui::Button::create();
    hall->HallBtnClicked(other, game);
    EXPECT_EQ(hall->_updateGames[528], other) << "the next tap is remembered again";
}

}  // namespace
}  // namespace hall::test

/*
 * Runs a GameScene inside the play-layer fixture and checks how it stacks its layers, what it
 * sends on entering, how it handles kicks and app urls, and how it leaves. Layers of other modules
 * are replaced by doubles registered under their module names, which has to happen before enter()
 * creates the scene. The tests then set the user's state, post game events or advance the clock,
 * and read the outcome from the runtime's call log, the client's requests, the current message box
 * and the exit count. Tests with several independent cases call TearDown() and SetUp() between
 * them, so that no count or box carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/ViewManager.h"
#include "baohuang/conf/GameString.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameScene.h"
#include "baohuang/views/TableLayerContracts.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/HallContext.h"
#include "native/MessageBoxLayer.h"
#include "support/PlayLayerFixture.h"

namespace {

using baohuang::GameScene;
using testsupport::PlayLayerFixture;

using NodeFactory = std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>;

// The result popup as the table scene asks it whether it is in use.
class ResultDouble : public engine::Node, public baohuang::ResultLayerContract {
public:
    // Read afresh at each call, so a test can change inUse while the scene already holds the
    // popup.
    bool isUsage() const override { return inUse; }
    bool inUse = false;
};

// Records which of the two ways of opening the dialog was used; an empty string means neither was
// called.
class RechargeDouble : public engine::Node, public hall::RechargeLayerContract {
public:
    void showWithDiamond() override { shown = "diamond"; }
    void showWithWealth() override { shown = "wealth"; }
    std::string shown;
};

// The scene is not created in SetUp(): a test first sets the user's state and registers its
// layers, then calls enter(). Until then tableScene is empty.
class TableSceneTest : public PlayLayerFixture {
protected:
    void SetUp() override {
        PlayLayerFixture::SetUp();
        // Whatever the base fixture sent while setting up is dropped, so the counts below start at
        // zero.
        rt->callLog().clear();
        client->ClearRequests();
    }
    // The scene leaves the tree while its modules are still registered, and the base fixture goes
    // last. The check covers tests that never entered and those that have already let go of the
    // scene.
    void TearDown() override {
        if (tableScene) tableScene->removeFromParent();
        tableScene.reset();
        modules.clear();
        PlayLayerFixture::TearDown();
    }
    // Stands in for the layers of other modules.
    void registerLayer(const std::string& name, NodeFactory f = {}) {
        // Without a factory the layer becomes a plain node carrying its own name. The name is
        // captured by value because the factory outlives this call.
        if (!f) f = [name](const engine::ModuleArgs&) {
            auto n = engine::Node::create();
            n->setName(name);
            return n;
        };
        // The registration lasts as long as the object does, so it is kept in the fixture until
        // TearDown() clears the list.
        modules.push_back(std::make_unique<engine::ScopedModule>("baohuang.views." + name, f));
    }
    void enter() {
        tableScene = GameScene::create();
        ASSERT_TRUE(tableScene);
        scene->addChild(tableScene);
        step(0);
    }
    // Counts in the runtime's call log, where SendSitdown shows up. SendFrameInit and
    // SendSafeStandUp are counted by requests() from the client's own list.
    size_t calls(const std::string& method) const {
        size_t n = 0;
        for (const auto& c : rt->callLog().calls()) n += c.method == method;
        return n;
    }
    size_t requests(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : client->GetRequests()) n += r.name == name;
        return n;
    }
    // Empty when no message box is open, which is how the tests check that nothing was shown.
    std::shared_ptr<native::MessageBoxLayer> box() const { return native::MessageBoxLayer::current(); }

    std::vector<std::unique_ptr<engine::ScopedModule>> modules;
    std::shared_ptr<GameScene> tableScene;
};

TEST_F(TableSceneTest, TheLayersStackInTheirDepthsAndAMissingOneIsSkippedWithALogLine) {
    // Keeps this one layer unregistered for the length of the test, so the scene has to cope with
    // a gap in its stack.
    engine::ScopedModuleAbsence noItems("baohuang.views.ItemAnimLayer");
    for (const auto& slot : GameScene::layerStack()) {
        const std::string name = slot.className;
        // GameInfoLayer stays the real one because its hand and rows are checked at the end.
        if (name == "GameInfoLayer" || name == "ItemAnimLayer") continue;
        if (name == "PlayerInfoLayer") {
            registerLayer(name, [](const engine::ModuleArgs&) {
                auto seats = engine::Node::create();
                auto panel = engine::Node::create();
                panel->setName(baohuang::kHandPanelName);
                for (int v = 0; v < 5; ++v) {
                    auto p = engine::Node::create();
                    p->setName("Panel_outcard" + std::to_string(v));
                    p->setPosition({100.0f * v, 50});
                    panel->addChild(p);
                }
                seats->addChild(panel);
                return seats;
            });
        } else {
            registerLayer(name);
        }
    }
    engine::LogCapture log;
    enter();
    std::map<std::string, int> built;
    for (const auto& slot : GameScene::layerStack()) {
        // A slot without a layer gives an empty pointer and is left out. Comparing the whole map
        // afterwards therefore catches a missing layer, an extra one and a wrong depth alike.
        if (auto l = tableScene->layer(slot.field)) {
            EXPECT_EQ(l->getParent(), tableScene.get()) << slot.field;
            built[slot.field] = l->getLocalZOrder();
        }
    }
    const std::map<std::string, int> want{
        {"BgLayer", -1},       {"ShowEndCardLayer", 0}, {"GameRewardLayer", 1},     {"GameInfoLayer", 3},
        {"PlayerInfoLayer", 2}, {"GameSetLayer", 4},     {"GameChatLayer", 5},       {"InfoLayer", 6},
        {"SettingLayer", 9},   {"GameResultLayerNew", 10}};
    EXPECT_EQ(built, want);
    EXPECT_FALSE(tableScene->layer("ItemAnimLayer"));
    EXPECT_TRUE(log.contains("baohuang.views.ItemAnimLayer is not registered"));

    // The hand and the rows go into the seat layer's panel, at its points.
    auto info = std::dynamic_pointer_cast<baohuang::GameInfoLayer>(tableScene->layer("GameInfoLayer"));
    ASSERT_TRUE(info);
    info->onDisCard();
    auto panel = tableScene->layer("PlayerInfoLayer")->seekByName(baohuang::kHandPanelName);
    EXPECT_EQ(info->handCardView()->getParent(), panel.get());
    EXPECT_EQ(info->outCardView(3)->getParent(), panel.get());
    EXPECT_EQ(info->outCardView(3)->getPosition(), engine::Vec2(300, 50));
}

// A free user has no seat yet and must ask for one; a user who sits or plays asks for the table's
// state instead. Both counts are checked in each case, so sending both requests would fail too.
TEST_F(TableSceneTest, EnteringSendsEitherTheSitDownOrTheInit) {
    struct Case {
        native::TableUser::UserState state;
        size_t sitDowns, inits;
    };
    for (const Case& c : {Case{native::TableUser::US_FREE, 1, 0}, Case{native::TableUser::US_SIT, 0, 1},
                          Case{native::TableUser::US_PLAY, 0, 1}}) {
        SCOPED_TRACE(c.state);
        TearDown();
        SetUp();
        // Has to be set before enter(), since the choice is made while the scene is entering.
        client->GetMyself()->SetUserState(c.state);
        enter();
        EXPECT_EQ(calls("SendSitdown"), c.sitDowns);
        EXPECT_EQ(requests("SendFrameInit"), c.inits);
        EXPECT_EQ(baohuang::ViewManager::getInstance()->getView(baohuang::ViewKey::GAME_SCENE), tableScene);
    }
}

TEST_F(TableSceneTest, TheTablePlaysItsMusicWhileShownAndEndsTheGameWhenItCloses) {
    auto& audio = engine::AudioEngine::getInstance();
    hall::theAudioMgr().setBGMSwitch(true);
    enter();
    EXPECT_EQ(audio.currentMusic(), GameScene::kMusic);
    EXPECT_TRUE(audio.isBackgroundMusicLooped());
    // Taking the scene out of the tree is all it needs: the music stops, the view manager forgets
    // the scene and the game exits once.
    tableScene->removeFromParent();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(baohuang::ViewManager::getInstance()->getView(baohuang::ViewKey::GAME_SCENE));
    EXPECT_EQ(exits(), 1);

    TearDown();
    SetUp();
    hall::theAudioMgr().setBGMSwitch(false);
    // Stopped by hand first, so any music playing after enter() could only have been started by
    // the scene.
    audio.stopBackgroundMusic();
    enter();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(TableSceneTest, AReInitSendsTheInitAtATableAndASitDownWithout) {
    enter();
    // Forgets what entering itself sent; only the answers to the two re-init events are counted.
    rt->callLog().clear();
    client->ClearRequests();
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_REINIT);
    EXPECT_EQ(requests("SendFrameInit"), 1u);
    EXPECT_EQ(calls("SendSitdown"), 0u);
    // Only the client's table changes between the two events, so it is the table that decides
    // which request goes out.
    client->SetTable(nullptr);
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_REINIT);
    EXPECT_EQ(calls("SendSitdown"), 1u);
}

TEST_F(TableSceneTest, ASitDownWithoutAnswerGoesBackToTheHallAfterTenSeconds) {
    client->GetMyself()->SetUserState(native::TableUser::US_FREE);
    enter();
    // 9.9 seconds and then 0.2 more make 10.1, which closes in on the ten-second limit from both
    // sides.
    advance(9.9);
    EXPECT_FALSE(box());
    advance(0.2);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->getText(), GameScene::kSitDownFailed);
    box()->onOkBtnClick();
    EXPECT_EQ(exits(), 1);

    // An answer in time stops the wait.
    TearDown();
    SetUp();
    client->GetMyself()->SetUserState(native::TableUser::US_FREE);
    enter();
    advance(5);
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_USER_SITDOWN, baohuang::SitDownPayload{0});
    // Fifteen seconds after entering, well past the limit, there is still no box, so the answer at
    // five seconds ended the wait for good.
    advance(10);
    EXPECT_FALSE(box());
}

// Kicks by code: the text, the buttons and where each answer leads.
TEST_F(TableSceneTest, KicksShowTheirTextAndLeaveOnceOrOpenTheRechargeDialog) {
    struct Case {
        int code;
        std::string text;
        int type;
        int answer;
        int exits;
        bool recharge;
    };
    // Code 1 stands here twice, once for each button: OK opens the recharge dialog and stays at
    // the table, Cancel leaves. The other codes offer only OK, which leaves.
    const std::vector<Case> cases{
        {1, std::string(*baohuang::GameString::get("STRING_FRAME_TABLE_LESSTHANROOMMINSCORE")),
         native::MSGBOX_TYPE_OK_CANCEL, native::MSGBOX_RESULT_OK, 0, true},
        {1, std::string(*baohuang::GameString::get("STRING_FRAME_TABLE_LESSTHANROOMMINSCORE")),
         native::MSGBOX_TYPE_OK_CANCEL, native::MSGBOX_RESULT_CANCEL, 1, false},
        {4, "有用户离开,本桌解散.", native::MSGBOX_TYPE_OK, native::MSGBOX_RESULT_OK, 1, false},
        {16, std::string(*baohuang::GameString::get("STRING_FRAME_KICKED_OUT_BY_SYSTEM")), native::MSGBOX_TYPE_OK,
         native::MSGBOX_RESULT_OK, 1, false},
        {255, std::string(*baohuang::GameString::get(baohuang::GameDefine::kickTextKey(255))), native::MSGBOX_TYPE_OK,
         native::MSGBOX_RESULT_OK, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        // Filled by the factory when the scene asks for the dialog, so an empty pointer means it
        // was never opened.
        std::shared_ptr<RechargeDouble> recharge;
        modules.push_back(std::make_unique<engine::ScopedModule>(
            "hall.uibehave_3.ui.RechargeLayer", NodeFactory([&recharge](const engine::ModuleArgs&) {
                recharge = std::make_shared<RechargeDouble>();
                return recharge;
            })));
        enter();
        // The core only keeps the kick; the event posted next makes the scene look at it. Once the
        // box is up, the core's flag must be down again.
        core->handleKickedBySystem({int64_t{c.code}});
        baohuang::postEvent(baohuang::GameEvents::E_EVENT_KICKED_BY_SYS);
        ASSERT_TRUE(box());
        EXPECT_EQ(box()->getText(), c.text);
        EXPECT_EQ(box()->getType(), c.type);
        EXPECT_FALSE(core->isKickedBySystem());
        if (c.answer == native::MSGBOX_RESULT_OK) {
            box()->onOkBtnClick();
        } else {
            box()->onCancelBtnClick();
        }
        step(0);
        if (c.recharge) {
            ASSERT_TRUE(recharge);
            EXPECT_EQ(recharge->getParent(), tableScene.get()) << "in front of every table layer";
        }
        // The scene's own close later asks the core again: still one exit.
        tableScene->removeFromParent();
        // In the recharge case the button did not exit, so the one exit comes from removing the
        // scene. In the other cases the button already exited, and the removal must not add a
        // second.
        EXPECT_EQ(exits(), c.recharge ? 1 : c.exits);
        EXPECT_EQ(rt->gameAppRuntime().exitRepeats(), 0);
        if (c.recharge) {
            EXPECT_EQ(recharge->shown, "wealth");
            EXPECT_EQ(recharge->getLocalZOrder(), GameScene::kRechargeZOrder);
        }
        // The scene is already out of the tree; letting go of it here keeps TearDown() from
        // removing it again.
        tableScene.reset();
    }
}

// While the popup is in use, the kick stays flagged in the core and no box appears. The event for
// the closed result makes the scene look again, and the kick is then shown with its usual text.
TEST_F(TableSceneTest, AKickWaitsWhileTheResultPopupIsInUse) {
    std::shared_ptr<ResultDouble> result;
    registerLayer("GameResultLayerNew", [&result](const engine::ModuleArgs&) {
        result = std::make_shared<ResultDouble>();
        return result;
    });
    enter();
    // Set after enter(), because the double exists only once the scene has built its layers.
    result->inUse = true;
    core->handleKickedBySystem({int64_t{4}});
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_KICKED_BY_SYS);
    EXPECT_FALSE(box());
    EXPECT_TRUE(core->isKickedBySystem());
    result->inUse = false;
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_ON_RET_CLOSED);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->getText(), "有用户离开,本桌解散.");
}

TEST_F(TableSceneTest, TheCustomerServiceTextNamesTheContactOfTheSetting) {
    writeRes("config/config.ini", "[Public]\nCustomerService=400-800-1234\n");
    const std::string text = GameScene::kickText(baohuang::GameDefine::KICKED_OUT_TABLE_NO_PLAY_WEALTH_RIGHT);
    EXPECT_NE(text.find("400-800-1234"), std::string::npos) << text;
    EXPECT_EQ(text.find("$CustomerService$"), std::string::npos) << text;
    // With the setting gone the placeholder must still disappear from the text. The second call
    // also shows that the file is read again and not remembered from the first.
    writeRes("config/config.ini", "[Public]\n");
    EXPECT_EQ(GameScene::kickText(baohuang::GameDefine::KICKED_OUT_TABLE_NO_PLAY_WEALTH_RIGHT).find("$CustomerService$"),
              std::string::npos);
}

TEST_F(TableSceneTest, AppUrlsAtTheTable) {
    struct Case {
        const char* url;
        native::TableUser::UserState state;
        bool refused;
        size_t standUps;
        size_t shares;
    };
    // Only a user in play is refused with a box. Otherwise a game, room or box url with its
    // parameter asks once for a stand-up, while an unlisted command, a missing parameter, another
    // scheme or an empty url does nothing.
    const std::vector<Case> cases{
        {"vedadiri://goto_game?gameid=225", native::TableUser::US_PLAY, true, 0, 0},
        {"vedadiri://goto_game?gameid=225", native::TableUser::US_SIT, false, 1, 0},
        {"vedadiri://goto_room?roomid=1", native::TableUser::US_SIT, false, 1, 0},
        {"vedadiri://entergamebox?boxid=1", native::TableUser::US_READY, false, 1, 0},
        {"vedadiri://goto_bootroom?x=1", native::TableUser::US_SIT, false, 0, 0},
        {"vedadiri://goto_game", native::TableUser::US_SIT, false, 0, 0},
        {"http://goto_game?gameid=1", native::TableUser::US_SIT, false, 0, 0},
        {"", native::TableUser::US_SIT, false, 0, 0},
    };
    // One scene serves all the cases, so the requests are cleared and the state is set anew in
    // each round.
    enter();
    ASSERT_TRUE(hall::theVeskClientLogic().hasGameProcessAppUrlCallFunc());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        client->ClearRequests();
        client->GetMyself()->SetUserState(c.state);
        hall::theVeskClientLogic().processAppUrl(c.url);
        EXPECT_EQ(box() != nullptr, c.refused);
        // Closed before the next round, or the old box would be taken for a refusal of the next
        // url.
        if (box()) box()->onOkBtnClick();
        EXPECT_EQ(requests("SendSafeStandUp"), c.standUps);
    }
    // The scene hooked its url handler into the client logic when it entered; after its removal
    // the hook must be gone, so that no url is passed to a closed table.
    tableScene->removeFromParent();
    EXPECT_FALSE(hall::theVeskClientLogic().hasGameProcessAppUrlCallFunc());
}

// These helpers need neither a scene nor a fixture. Moments has a share code of its own, while the
// other two platforms tested share one.
TEST(TableSceneRules, ShareCodesAndQuestIds) {
    EXPECT_EQ(GameScene::sharePlatformCode("wechatmoments"), "2");
    EXPECT_EQ(GameScene::sharePlatformCode("wechat"), "1");
    EXPECT_EQ(GameScene::sharePlatformCode("qq"), "1");
    struct Q {
        const char* text;
        std::optional<int> id;
    };
    // The whole text has to be a positive number: "7x" and "1.5" fail on what follows the first
    // digit, zero and negatives are turned down, and 99999999999 does not fit an int, whose limit
    // is 2147483647.
    for (const Q& q : {Q{"7", 7}, Q{"0", std::nullopt}, Q{"-3", std::nullopt}, Q{"7x", std::nullopt},
                       Q{"1.5", std::nullopt}, Q{"", std::nullopt}, Q{"99999999999", std::nullopt}}) {
        EXPECT_EQ(baohuang::positiveWholeNumber(q.text), q.id) << q.text;
    }
}

}  // namespace

/*
 * Works the table's menu, sound dialog and background the way a player would and checks what they
 * send, post, show and store. Taps go to named widgets, and the results are read back from the
 * client's requests, the posted event names, the open message boxes and the stored volumes. Which
 * exit question appears depends on the table, the round, the owner and the player's state, and
 * that state is looked at again when OK is pressed. The two fixture classes mount their layer
 * after the base SetUp and drop it before the base TearDown.
 */
#include <gtest/gtest.h>

#include "hall/uibehave_3/ui/rewards/TaskLayer.h"

#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameBgLayer.h"
#include "baohuang/views/GameSetLayer.h"
#include "baohuang/views/SettingLayer.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventListener.h"
#include "engine/text/Clock.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "native/Myself.h"
#include "native/Runtime.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;

class MenuLayersTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        me = client->GetMyself();
        me->SetNickName("me");
        menu = mount(GameSetLayer::create());
        // A failed ASSERT in SetUp keeps the test body from running, so root() is not called on a
        // menu without a root node.
        ASSERT_TRUE(menu->rootNode());
    }
    void TearDown() override {
        menu.reset();
        TableLayerFixture::TearDown();
    }
    engine::Node* root() { return menu->rootNode().get(); }
    // The message boxes on the scene that are still open, oldest first.
    std::vector<std::shared_ptr<native::MessageBoxLayer>> boxes() {
        std::vector<std::shared_ptr<native::MessageBoxLayer>> out;
        for (const auto& c : scene->getChildren())
            if (auto b = std::dynamic_pointer_cast<native::MessageBoxLayer>(c); b && b->isOpen()) out.push_back(b);
        return out;
    }
    // Gives the newest open box, or null when none is open, so it also serves to check that
    // nothing was asked.
    std::shared_ptr<native::MessageBoxLayer> lastBox() {
        auto all = boxes();
        return all.empty() ? nullptr : all.back();
    }
    // The count runs over the whole test, so a later check repeats the old total when nothing new
    // should have been posted.
    int posts(const std::string& name) {
        const auto all = names();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    // btn_exit is reached through the drop-down menu, so that is opened first. Exiting closes the
    // menu again, which lets a test call this several times.
    void exitByButton() {
        tap(root(), "btn_down");
        tap(root(), "btn_exit");
    }
    std::shared_ptr<GameSetLayer> menu;
    std::shared_ptr<native::TableUser> me;
};

TEST_F(MenuLayersTest, TheMenuOpensAndClosesWithItsButtonsAndTheCatcher) {
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_FALSE(widget(root(), "btn_up")->isEnabled());
    ASSERT_TRUE(tap(root(), "btn_down"));
    EXPECT_TRUE(menu->isMenuOpen());
    EXPECT_TRUE(widget(root(), "btn_up")->isVisible());
    EXPECT_FALSE(widget(root(), "btn_down")->isVisible());
    EXPECT_FALSE(widget(root(), "btn_down")->isEnabled());
    tapAt({100, 100});  // the catcher, outside the menu
    EXPECT_FALSE(menu->isMenuOpen());
    // The one sound comes from btn_down; closing through the catcher is silent. The two button
    // taps below bring the total to 3.
    EXPECT_EQ(effectsPlayed(GameSetLayer::kButtonSound), 1);
    tap(root(), "btn_down");
    tap(root(), "btn_up");
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_EQ(effectsPlayed(GameSetLayer::kButtonSound), 3);
}

TEST_F(MenuLayersTest, AutoPlayIsRefusedOnlyAtABoxTable) {
    initTable(false);
    tap(root(), "btn_down");
    tap(root(), "btn_auto");
    EXPECT_EQ(posts("event_game_auto"), 1);
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_TRUE(boxes().empty());

    initTable(true);
    tap(root(), "btn_down");
    tap(root(), "btn_auto");
    EXPECT_EQ(posts("event_game_auto"), 1);
    ASSERT_TRUE(lastBox());
    EXPECT_EQ(lastBox()->getText(), "包厢房不能托管！");
    EXPECT_FALSE(lastBox()->hasCancelButton());
}

TEST_F(MenuLayersTest, EachExitConfirmationDoesItsOwnThingOnOkOnly) {
    struct Case {
        bool box;
        int round;
        bool owner;
        bool inPlay;
        bool seated;
        const char* text;
        const char* request;  // what OK sends, "" nothing
        bool leaves;
    } cases[] = {
        {true, 1, false, true, true, "是否申请解散房间？", "SendStandUpReq", false},
        {true, 0, true, false, true, "返回大厅您的包厢会保留10分钟哦！", "SendSafeStandUp", false},
        {true, 0, false, false, true, "是否返回游戏大厅?", "SendSafeStandUp", false},
        {false, 0, false, true, true, "游戏正在进行中，不能退出！", "", false},
        {false, 0, false, false, true, "是否退出当前房间？", "SendSafeStandUp", false},
        {false, 0, false, false, false, "是否退出当前房间？", "", true},
    };
    // A box table in round 1 asks for a dismissal, while in round 0 the wording depends on who
    // owns the box. An ordinary table refuses as long as the player is in play.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        initTable(c.box);
        client->SetBoxInfo(c.round, c.owner ? me->GetId() : me->GetId() + 1, {});
        me->SetUserState(c.inPlay ? native::TableUser::US_PLAY : native::TableUser::US_SIT);
        // With no table set there is no seat to give up, so OK leaves directly and sends no
        // request.
        client->SetTable(c.seated ? table : nullptr);
        client->ClearRequests();

        exitByButton();  // Cancel first: nothing happens
        ASSERT_TRUE(lastBox());
        EXPECT_EQ(lastBox()->getText(), c.text);
        EXPECT_FALSE(menu->isMenuOpen());
        // A box without a Cancel button goes straight to the OK check. After Cancel the question
        // has to be asked again, since OK needs an open box.
        if (lastBox()->hasCancelButton()) {
            lastBox()->onCancelBtnClick();
            EXPECT_TRUE(client->GetRequests().empty());
            exitByButton();
        }
        lastBox()->onOkBtnClick();
        if (*c.request) {
            ASSERT_EQ(sent(c.request).size(), 1u);
        } else {
            EXPECT_TRUE(client->GetRequests().empty());
        }
        // The one row that leaves comes last, so the 0 expected before it holds even if exits()
        // keeps counting across rows.
        EXPECT_EQ(exits(), c.leaves ? 1 : 0);
        EXPECT_TRUE(boxes().empty());
    }
    // The last row took the table away from the client, so it is put back before TearDown.
    client->SetTable(table);
}

TEST_F(MenuLayersTest, TheDismissalRequestNamesMeAndOpensTheVote) {
    initTable(true);
    client->SetBoxInfo(2, 0, {});
    exitByButton();
    lastBox()->onOkBtnClick();
    const auto req = sent("SendStandUpReq");
    ASSERT_EQ(req.size(), 1u);
    // any_cast throws unless the argument is stored as exactly std::string, so this checks its
    // type as well. The "me" inside the text is the nickname given in SetUp.
    EXPECT_EQ(std::any_cast<std::string>(req[0].args[0]), "玩家me申请解散包厢");
    EXPECT_EQ(posts("event_show_dismiss_box"), 1);
}

TEST_F(MenuLayersTest, AfterEveryoneAgreedTheNextExitTakesThePlainRowsOnce) {
    initTable(true);
    client->SetBoxInfo(2, 0, {});
    postEvent(GameEvents::E_FLAG_BOX_DISMISS);
    EXPECT_TRUE(menu->dismissFlag());
    exitByButton();
    EXPECT_EQ(lastBox()->getText(), "是否退出当前房间？");
    // The flag is used up when the question is asked, not when it is answered. The OK below still
    // sends the plain stand-up request, and the next exit is back to asking for a dismissal.
    EXPECT_FALSE(menu->dismissFlag());
    lastBox()->onOkBtnClick();  // still the table it asked about
    EXPECT_EQ(sent("SendSafeStandUp").size(), 1u);
    exitByButton();
    EXPECT_EQ(lastBox()->getText(), "是否申请解散房间？");
}

TEST_F(MenuLayersTest, OkActsOnTheTableAsItIsWhenPressed) {
    initTable(false);
    me->SetUserState(native::TableUser::US_SIT);
    exitByButton();
    ASSERT_EQ(lastBox()->getText(), "是否退出当前房间？");
    me->SetUserState(native::TableUser::US_PLAY);  // a round began meanwhile
    // The question was asked while the player was just sitting, but OK checks the state again: no
    // stand-up request goes out and the refusal takes the question's place.
    lastBox()->onOkBtnClick();
    EXPECT_TRUE(sent("SendSafeStandUp").empty());
    ASSERT_TRUE(lastBox());
    EXPECT_EQ(lastBox()->getText(), "游戏正在进行中，不能退出！");
}

TEST_F(MenuLayersTest, TheBackKeyIsTheExitButton) {
    initTable(false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchKeyboard(engine::EventKeyboard::KeyCode::KEY_BACK,
                                                                            false);
    ASSERT_TRUE(lastBox());
    EXPECT_EQ(lastBox()->getText(), "是否退出当前房间？");
    EXPECT_EQ(effectsPlayed(GameSetLayer::kButtonSound), 1);
}

// Back closes what is open on top first: the drop-down menu, then the sound
// dialog; only with both shut does it ask to leave.
TEST_F(MenuLayersTest, BackClosesTheTopMostOpenPartBeforeAskingToLeave) {
    initTable(false);
    auto dialog = mount(SettingLayer::create());
    auto back = [] { engine::Director::getInstance()->getEventDispatcher()->dispatchBackKey(); };
    tap(root(), "btn_down");
    ASSERT_TRUE(menu->isMenuOpen());
    back();
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_FALSE(lastBox());
    tap(root(), "btn_down");
    tap(root(), "btn_set");
    ASSERT_TRUE(dialog->isVisible());
    back();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(lastBox());
    back();
    ASSERT_TRUE(lastBox());
    EXPECT_EQ(lastBox()->getText(), "是否退出当前房间？");
}

TEST_F(MenuLayersTest, SettingsShowTheSoundDialog) {
    auto dialog = mount(SettingLayer::create());
    EXPECT_FALSE(dialog->isVisible());
    // The dialog is found through this view key; the test itself does not hand it to the menu.
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::Game_SETTING), dialog);
    tap(root(), "btn_down");
    tap(root(), "btn_set");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(menu->isMenuOpen());
    tap(dialog->rootNode().get(), "btn_close");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MenuLayersTest, TasksOpenTheHallsTaskCentreOverTheMenu) {
    tap(root(), "btn_down");
    tap(root(), "btn_task");
    std::shared_ptr<hall::TaskLayer> centre;
    for (const auto& c : menu->getChildren())
        if (auto t = std::dynamic_pointer_cast<hall::TaskLayer>(c)) centre = t;
    // The cast above would also accept a subclass, which is why the type name is compared as well.
    ASSERT_TRUE(centre);
    // The hall's own dialog, not the table's subclass.
    EXPECT_STREQ(centre->getTypeName(), "TaskLayer");
    EXPECT_FALSE(menu->isMenuOpen());
    advance(1.0);
    EXPECT_EQ(centre->layoutErrorCount(), 0);
    engine::Director::getInstance()->getEventDispatcher()->dispatchBackKey();
    advance(1.0);
    // centre keeps the layer alive after it has been taken off the menu, so its parent can still
    // be asked for.
    EXPECT_FALSE(centre->getParent());
}

class SoundDialogTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        // These are set before the dialog is created so that it opens on them. Music and effects
        // get different volumes and opposite switches, so mixing up the two would be noticed.
        engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.5f);
        engine::AudioEngine::getInstance().setEffectsVolume(0.9f);
        hall::theAudioMgr().setBGMSwitch(true);
        hall::theAudioMgr().setEffectSwitch(false);
        dialog = mount(SettingLayer::create());
        dialog->setVisible(true);
    }
    void TearDown() override {
        dialog.reset();
        TableLayerFixture::TearDown();
    }
    std::shared_ptr<engine::ui::Slider> slider(const char* n) {
        return widget<engine::ui::Slider>(dialog->rootNode().get(), n);
    }
    std::shared_ptr<engine::ui::CheckBox> check(const char* n) {
        return widget<engine::ui::CheckBox>(dialog->rootNode().get(), n);
    }
    // Taps the slider at a share of its width, half way up: on a slider 200 wide, 0.25 hits x = 50
    // and should give 25 percent. tapAt takes world coordinates, hence the conversion.
    void slideTo(const char* n, float fraction) {
        auto s = slider(n);
        const auto size = s->getContentSize();
        tapAt(s->convertToWorldSpace({size.width * fraction, size.height / 2}));
    }
    // The default of -1 keeps a volume that was not stored apart from a stored 0.
    int storedVolume(const char* key) { return services().getIntegerForKey(key, -1); }
    std::shared_ptr<SettingLayer> dialog;
};

TEST_F(SoundDialogTest, ItOpensOnTheCurrentVolumesAndSwitches) {
    EXPECT_EQ(slider("slider_music")->getPercent(), 50);
    // This is 90 although the effect switch is off: the slider follows the volume, and the check
    // box follows the switch.
    EXPECT_EQ(slider("slider_effect")->getPercent(), 90);
    EXPECT_TRUE(check("check_music")->isSelected());
    EXPECT_FALSE(check("check_effect")->isSelected());
}

TEST_F(SoundDialogTest, SlidersSetTheVolumeAndTheSwitch) {
    // Reaching 0 also turns the switch off, and moving away from 0 turns it on again, so slider
    // and check box stay in step.
    slideTo("slider_music", 0);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::BGM_VOLUME), 0);
    EXPECT_FALSE(hall::theAudioMgr().getBGMSwitch());
    EXPECT_FALSE(check("check_music")->isSelected());
    slideTo("slider_music", 0.5f);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::BGM_VOLUME), 50);
    EXPECT_TRUE(hall::theAudioMgr().getBGMSwitch());
    EXPECT_TRUE(check("check_music")->isSelected());
    EXPECT_EQ(engine::AudioEngine::getInstance().currentMusic(), "");  // moving it up starts nothing

    slideTo("slider_effect", 0.25f);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::EFFECT_VOLUME), 25);
    EXPECT_TRUE(hall::theAudioMgr().getEffectSwitch());
    EXPECT_TRUE(check("check_effect")->isSelected());
}

TEST_F(SoundDialogTest, SwitchesSetBothToAllOrNothing) {
    tap(dialog->rootNode().get(), "check_music");  // off
    EXPECT_EQ(slider("slider_music")->getPercent(), 0);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::BGM_VOLUME), 0);
    EXPECT_FALSE(hall::theAudioMgr().getBGMSwitch());
    tap(dialog->rootNode().get(), "check_music");  // on: the music starts again from its beginning
    // Switching on goes to full volume, not back to the 50 from before.
    EXPECT_EQ(slider("slider_music")->getPercent(), 100);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::BGM_VOLUME), 100);
    EXPECT_TRUE(hall::theAudioMgr().getBGMSwitch());
    EXPECT_EQ(engine::AudioEngine::getInstance().currentMusic(), SettingLayer::kMusic);
    EXPECT_TRUE(engine::AudioEngine::getInstance().isBackgroundMusicLooped());

    tap(dialog->rootNode().get(), "check_effect");  // on
    EXPECT_EQ(slider("slider_effect")->getPercent(), 100);
    EXPECT_EQ(storedVolume(hall::AudioMgr::Switch::EFFECT_VOLUME), 100);
    EXPECT_TRUE(hall::theAudioMgr().getEffectSwitch());
    tap(dialog->rootNode().get(), "check_effect");  // off
    EXPECT_EQ(slider("slider_effect")->getPercent(), 0);
    EXPECT_FALSE(hall::theAudioMgr().getEffectSwitch());
    EXPECT_EQ(effectsPlayed(SettingLayer::kButtonSound), 4);
}

using BackgroundTest = testsupport::TableLayerFixture;

TEST_F(BackgroundTest, TheWornUnexpiredThemeIsLaidOverTheTable) {
    auto& myself = native::theMyself();
    const int64_t now = 1'700'000'000;
    // Item 2501 runs out 500 seconds after now. Item 2102 has a default-constructed expiry, which
    // has to count as not expired even at now + 1000.
    myself.setItems({{2501, native::UserItem{2501, 1, native::NativeTime::fromSeconds(now + 500)}},
                     {2102, native::UserItem{2102, 1, {}}}});
    myself.setEquipped({{23001, 2501}});
    auto bg = mount(GameBgLayer::create());
    // The theme number is not simply the item id: 2501 gives theme 2101, while 2102 gives theme
    // 2102.
    EXPECT_EQ(bg->theme(), "baohuang/ui/theme/theme_2101.csb");
    ASSERT_TRUE(bg->rootNode()->seekByName("layout_theme")->getChildByTag(GameBgLayer::TAG_THEME));

    // The room's clock says the item ran out, whatever the device says.
    session->setServerTime(native::NativeTime::fromSeconds(now + 1000));
    // now + 1000 is past the limit of now + 500, so the item is still worn but gives no theme.
    // Each case mounts a new layer, and no check expects an existing one to change its theme.
    auto later = mount(GameBgLayer::create());
    EXPECT_EQ(later->theme(), std::nullopt);

    myself.setEquipped({{23001, 2102}});
    auto other = mount(GameBgLayer::create());
    EXPECT_EQ(other->theme(), "baohuang/ui/theme/theme_2102.csb");
}

}  // namespace

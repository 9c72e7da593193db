/*
 * Drives the box table's views (dissolve vote, banner, total result and round result) with posted
 * game events, taps and advanced time, and reads back what they show, send and post. The fixture
 * seats the user on chair 2 and bob on chair 3 of a box table, and small helpers turn widgets and
 * recorded requests into plain values to compare. Delays are passed with advance, often checked
 * just before and just after they end. Tests for play outside a box call initTable(false) before
 * they post events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameBoxExitLayer.h"
#include "baohuang/views/GameBoxLayer.h"
#include "baohuang/views/GameBoxResultLayer.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/GameResultLayer.h"
#include "baohuang/views/GameTip.h"
#include "engine/ui/Text.h"
#include "hall/common/AppShare.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"
#include "native/sdk/StandInPlugins.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;

class BoxLayersTest : public testsupport::TableLayerFixture {
protected:
    // The requests are cleared last, so that anything sent during set-up stays out of the counts
    // in the tests.
    void SetUp() override {
        TableLayerFixture::SetUp();
        me = client->GetMyself();
        me->SetNickName("me");
        bob = seat(3, 501);
        bob->SetNickName("bob");
        initTable(true);
        client->ClearRequests();
    }
    // Reduces the recorded vote answers to (chair, agreed) pairs in their recorded order. any_cast
    // needs the exact stored type, so an argument recorded as anything but int and bool throws and
    // fails the test.
    std::vector<std::pair<int, bool>> answers() {
        std::vector<std::pair<int, bool>> out;
        for (const auto& r : sent("SendStandUpAns"))
            out.emplace_back(std::any_cast<int>(r.args[0]), std::any_cast<bool>(r.args[1]));
        return out;
    }
    // The vote is opened in bob's name, so the answers are expected to carry his chair, 3.
    void request() { postEvent(GameEvents::E_STAND_UP_REQ, StandUpReqPayload{bob, "玩家bob申请解散包厢"}); }
    // 0 is an agreement and 1 a refusal.
    void answered(int a) { postEvent(GameEvents::E_STAND_UP_ANS, StandUpAnsPayload{a, nullptr}); }
    // A missing widget reads as "?", which fails the comparison with a readable value instead of
    // using a null pointer.
    std::string text(engine::Node* root, const std::string& name) {
        auto t = widget<engine::ui::Text>(root, name);
        return t ? t->getString() : "?";
    }
    // Tells three cases apart: no such label, a hidden label, and a shown one with its text. It
    // asks the label's own flag, so a label inside a hidden layer still gives its text, which the
    // total result tests rely on.
    std::string atlas(engine::Node* root, const std::string& name) {
        auto t = widget<engine::ui::TextAtlas>(root, name);
        return !t ? "?" : t->isVisible() ? t->getString() : "(hidden)";
    }
    int posts(const std::string& name) {
        const auto all = names();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    std::shared_ptr<native::TableUser> me, bob;
};

TEST_F(BoxLayersTest, SilenceForTheWholeVoteAgreesOnce) {
    auto vote = mount(GameBoxExitLayer::create());
    EXPECT_FALSE(vote->isDialogShown());
    request();
    ASSERT_TRUE(vote->isDialogShown());
    EXPECT_TRUE(widget(vote->rootNode().get(), "btn_agree")->isVisible());
    EXPECT_EQ(vote->requester(), 3);
    // The limit lies between 299 and 301 seconds: nothing is sent before it, and after it the
    // silent player agrees to chair 3's request.
    advance(299);
    EXPECT_TRUE(answers().empty());
    advance(2);
    EXPECT_EQ(answers(), (std::vector<std::pair<int, bool>>{{3, true}}));
    advance(10);
    EXPECT_EQ(answers().size(), 1u);
}

TEST_F(BoxLayersTest, AnAnswerIsSentAtOnceAndTheDialogWaitsForTheOutcome) {
    auto vote = mount(GameBoxExitLayer::create());
    request();
    tap(vote->rootNode().get(), "btn_reject");
    EXPECT_EQ(answers(), (std::vector<std::pair<int, bool>>{{3, false}}));
    // With the agree button gone a tap can't turn the refusal round; the dialog itself stays until
    // the outcome comes.
    EXPECT_FALSE(widget(vote->rootNode().get(), "btn_agree")->isVisible());
    EXPECT_TRUE(vote->isDialogShown());
    answered(1);  // refused: hides 1.5 s later
    // 1.25 s is short of the 1.5 s delay; the next 0.5 s makes 1.75 s and passes it.
    advance(1.25);
    EXPECT_TRUE(vote->isDialogShown());
    advance(0.5);
    EXPECT_FALSE(vote->isDialogShown());
    EXPECT_FALSE(vote->clock()->isVisible());

    // Dropping the refusal leaves just the second vote's answer to compare. The same layer must
    // serve a new vote.
    client->ClearRequests();
    request();
    tap(vote->rootNode().get(), "btn_agree");
    EXPECT_EQ(answers(), (std::vector<std::pair<int, bool>>{{3, true}}));
    answered(0);
    postEvent(GameEvents::E_REQ_SHOWDISMISS);  // everyone agreed: hides 1.5 s later
    advance(1.75);
    EXPECT_FALSE(vote->isDialogShown());
}

TEST_F(BoxLayersTest, TheRequesterSeesTheClockWithoutButtonsAndSendsNothing) {
    auto vote = mount(GameBoxExitLayer::create());
    postEvent(GameEvents::E_SHOW_DISMISS_BOX);
    ASSERT_TRUE(vote->isDialogShown());
    EXPECT_FALSE(widget(vote->rootNode().get(), "btn_agree")->isVisible());
    EXPECT_FALSE(widget(vote->rootNode().get(), "btn_reject")->isVisible());
    EXPECT_TRUE(vote->clock()->isCounting());
    vote->onAgreeBtnClick();  // no request remembered: not my own chair either
    // 301 s is past the vote's limit, so this also rules out the automatic agreement for the
    // requester.
    advance(301);
    EXPECT_TRUE(client->GetRequests().empty());
}

TEST_F(BoxLayersTest, TheBannerShowsTheBoxAndItsRounds) {
    native::thePlazaController().setBoxId(std::nullopt);
    auto banner = mount(GameBoxLayer::create());
    auto* root = banner->rootNode().get();
    EXPECT_FALSE(banner->isVisible());
    postEvent(GameEvents::E_GAME_INIT);  // no box number yet: the sample texts stay
    EXPECT_EQ(text(root, "text_boxnum"), "123456");
    EXPECT_EQ(text(root, "text_roundnum"), "2/10");

    native::thePlazaController().setBoxId(778899);
    table->SetMinRound(8);
    client->SetBoxInfo(0, 0, {});
    postEvent(GameEvents::E_GAME_INIT);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(text(root, "text_boxnum"), "778899");
    // A current round of 0 is shown as 1, with the table's minimum of 8 as the total.
    EXPECT_EQ(text(root, "text_roundnum"), "1/8");
    // Round 9 is beyond the minimum of 8, so the total grows with it and reads 9/9, not 9/8.
    client->SetBoxInfo(9, 0, {});
    postEvent(GameEvents::E_GAME_START);
    EXPECT_EQ(text(root, "text_roundnum"), "9/9");
}

TEST_F(BoxLayersTest, TheBannerTellsHowTheVoteEnded) {
    auto banner = mount(GameBoxLayer::create());
    auto tipText = [&] { return text(banner->tip()->rootNode().get(), "text_tips"); };
    answered(1);
    EXPECT_TRUE(banner->tip()->isVisible());
    EXPECT_EQ(tipText(), "有玩家不同意解散包厢");
    advance(1.75);
    EXPECT_FALSE(banner->tip()->isVisible());
    postEvent(GameEvents::E_REQ_SHOWDISMISS);  // after a refusal: no tip, no flag
    EXPECT_EQ(posts("event_flag_box_dismiss"), 0);
    // The latest answer decides: after this agreement the same dismiss event shows the tip and
    // posts the flag once.
    answered(0);
    postEvent(GameEvents::E_REQ_SHOWDISMISS);
    EXPECT_EQ(tipText(), "4人都同意解散包厢");
    EXPECT_EQ(posts("event_flag_box_dismiss"), 1);
}

// The banner's tip is its own: the play layer's tip keeps its key while a
// banner comes and goes, whichever entered first.
TEST_F(BoxLayersTest, TheBannersTipNeverTakesThePlayLayersTipKey) {
    for (const bool bannerFirst : {false, true}) {
        SCOPED_TRACE(bannerFirst ? "banner first" : "play tip first");
        std::shared_ptr<GameBoxLayer> banner;
        if (bannerFirst) banner = mount(GameBoxLayer::create());
        auto playTip = mount(GameTipsNode::create());
        if (!bannerFirst) banner = mount(GameBoxLayer::create());
        auto views = ViewManager::getInstance();
        EXPECT_EQ(views->getView(ViewKey::GAME_TIPS), playTip);
        EXPECT_EQ(views->getView(ViewKey::GAME_BOX_TIPS), banner->tip());
        // Leaving must clear the banner's own key and not the other; a shared key would be emptied
        // here although the play tip is still mounted.
        banner->removeFromParent();
        EXPECT_EQ(views->getView(ViewKey::GAME_TIPS), playTip);
        EXPECT_EQ(views->getView(ViewKey::GAME_BOX_TIPS), nullptr);
        // Both keys are empty again after this, so the second pass starts like the first.
        playTip->removeFromParent();
        EXPECT_EQ(views->getView(ViewKey::GAME_TIPS), nullptr);
    }
}

TEST_F(BoxLayersTest, TheTotalResultFillsEachChairsRow) {
    auto total = mount(GameBoxResultLayer::create());
    auto* root = total->rootNode().get();
    EXPECT_FALSE(total->isVisible());
    EXPECT_EQ(atlas(root, "text_score_plus_1"), ":0");
    // The scores are listed by chair, and row n belongs to chair n - 1: chair 0 has 5 in row 1,
    // chair 3 has -12 in row 4. A zero goes on the plus label.
    client->SetBoxInfo(3, 0, {5, 0, 0, -12, 0});
    // The round's result fills the rows while the layer stays hidden; a separate event brings it
    // up.
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{});
    EXPECT_FALSE(total->isVisible());
    EXPECT_EQ(text(root, "text_name_3"), "me");  // chair 2
    EXPECT_EQ(text(root, "text_name_4"), "bob");  // chair 3
    EXPECT_EQ(atlas(root, "text_score_plus_1"), ":5");
    EXPECT_EQ(atlas(root, "text_score_min_1"), "(hidden)");
    EXPECT_EQ(atlas(root, "text_score_plus_2"), ":0");
    EXPECT_EQ(atlas(root, "text_score_min_4"), ";-12");
    EXPECT_EQ(atlas(root, "text_score_plus_4"), "(hidden)");

    auto round = mount(GameResultLayer::create());
    // Shown by hand, so that the hiding below is a real change.
    round->setVisible(true);
    postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
    EXPECT_TRUE(total->isVisible());
    EXPECT_FALSE(round->isVisible());
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_BOXRESULT), total);
}

TEST_F(BoxLayersTest, OutsideABoxTheTotalResultDoesNothing) {
    initTable(false);
    auto total = mount(GameBoxResultLayer::create());
    client->SetBoxInfo(3, 0, {5, 0, 0, -12, 0});
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{});
    postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
    EXPECT_FALSE(total->isVisible());
    EXPECT_EQ(atlas(total->rootNode().get(), "text_score_plus_1"), ":0");
    // Called directly, since the layer is hidden. Outside a box not even the picture may be
    // written.
    total->onShareBtnClick();
    EXPECT_FALSE(std::filesystem::exists(GameBoxResultLayer::shareFilePath()));
}

TEST_F(BoxLayersTest, TheShareWritesOneFixedPictureAndShowsTheOutcome) {
    auto plugin = std::make_shared<native::sdk::StandInSharePlugin>();
    rt->sdkAgent().setSharePlugin(plugin);
    auto total = mount(GameBoxResultLayer::create());
    const auto path = GameBoxResultLayer::shareFilePath();
    // Equal parents mean the picture lies directly in the writable folder. parent_path drops a
    // trailing slash, so a folder path ending in one still compares equal.
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::path(engine::FileUtils::getInstance().getWritablePath()).parent_path());
    const int codes[] = {0, 1, 2, 3};
    const char* texts[] = {"分享成功!", "分享失败！", "分享取消！", "分享失败！"};
    for (int i = 0; i < 4; ++i) {
        // Set before the click, as the plugin is asked during the advance below. Codes 1 and 3
        // lead to the same failure text.
        plugin->answers().setAnswer({codes[i], "", native::sdk::PluginAnswer::When::Now});
        total->onShareBtnClick();
        ASSERT_TRUE(std::filesystem::exists(path));
        std::ifstream in(path, std::ios::binary);
        char magic[2] = {};
        in.read(magic, 2);
        // char may be signed, where 0xFF would read as -1, hence the casts.
        EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF);  // a JPEG
        EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0xD8);
        // The picture is already on disk, but the plugin is called within the next 0.75 s: in the
        // third pass the count goes from 2 to 3.
        EXPECT_EQ(plugin->shares().size(), static_cast<size_t>(i));  // only after the flash
        advance(0.75);
        ASSERT_EQ(plugin->shares().size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(plugin->shares().back().at("imagePath"), path);
        EXPECT_EQ(plugin->shares().back().at("type"), "2");
        EXPECT_EQ(plugin->shares().back().at("title"), "Vesk惯蛋");
        ASSERT_TRUE(box());
        EXPECT_EQ(box()->getText(), texts[i]);
        // Closes the message so that the next pass reads its own box.
        box()->onOkBtnClick();
    }
    // Four shares have to leave one jpg, because they write to the same path.
    size_t jpgs = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (e.path().extension() == ".jpg") ++jpgs;
    EXPECT_EQ(jpgs, 1u);
}

TEST_F(BoxLayersTest, TheTotalResultsExitStandsUpAndLeaves) {
    auto total = mount(GameBoxResultLayer::create());
    tap(total->rootNode().get(), "btn_exit_total");  // hidden: takes no touch
    EXPECT_EQ(exits(), 0);
    // Called directly to get past the hidden layer; it must give up the seat and leave, once each.
    total->onExitBtnClick();
    EXPECT_EQ(sent("SendSafeStandUp").size(), 1u);
    EXPECT_EQ(exits(), 1);
}

class LegacyResultTest : public BoxLayersTest {
protected:
    // The base set-up comes first because the layer is mounted on the box table it creates.
    void SetUp() override {
        BoxLayersTest::SetUp();
        result = mount(GameResultLayer::create());
    }
    std::string row(int i) { return text(result->rootNode().get(), "text_name" + std::to_string(i)); }
    std::shared_ptr<GameResultLayer> result;
};

TEST_F(LegacyResultTest, ARoundScoreOfZeroIsALossOnTheMinusLabel) {
    initTable(false);
    // The scores are by chair. With five seats and me on chair 2 the view is (chair - 2 + 5) % 5,
    // so chair 0 with its 3 lands on view 3 and chair 1 on view 4.
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{0, {3, -1, 0, 1, 0}});
    EXPECT_FALSE(result->isVisible());
    advance(1.0);
    EXPECT_TRUE(result->isVisible());
    auto* root = result->rootNode().get();
    EXPECT_TRUE(widget(root, "Panel_lose")->isVisible());
    EXPECT_FALSE(widget(root, "Panel_win")->isVisible());
    EXPECT_EQ(effectsPlayed("sound/lose.mp3"), 1);
    EXPECT_EQ(atlas(root, "gold_min_0"), ";0");  // my chair 2 is view 0
    EXPECT_EQ(atlas(root, "gold_plus_0"), "(hidden)");
    EXPECT_EQ(atlas(root, "gold_plus_1"), ":1");  // chair 3
    EXPECT_EQ(atlas(root, "gold_plus_3"), ":3");  // chair 0
    EXPECT_EQ(atlas(root, "gold_min_4"), "?");    // a five-seat view without labels
    EXPECT_EQ(sent("SendGamePacket").size(), 0u);  // auto-play off is sent only while playing
    tapAt({50, 50});                              // outside a box table a touch changes nothing
    EXPECT_TRUE(result->isVisible());
}

TEST_F(LegacyResultTest, AtAnEndedBoxTheResultLeadsToTheTotalOnce) {
    // Posted ahead of the round result: it marks the box as ended, so that a touch or the clock
    // then asks for the total.
    postEvent(GameEvents::E_BOX_RESULT);
    EXPECT_TRUE(widget(result->rootNode().get(), "text_continue")->isVisible());
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{0, {3, -1, 5, 1, 0}});
    advance(1.0);
    EXPECT_TRUE(result->clock()->isCounting());
    EXPECT_EQ(effectsPlayed("sound/victory.mp3"), 1);
    tapAt({50, 50});
    EXPECT_EQ(posts("event_touch_show_result"), 1);
    EXPECT_FALSE(result->clock()->isVisible());
    // Longer than the clock would have run, so neither it nor another touch may ask again.
    advance(11);
    tapAt({50, 50});
    EXPECT_EQ(posts("event_touch_show_result"), 1);

    // The clock asks for it when nobody touches.
    postEvent(GameEvents::E_BOX_RESULT);
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{0, {3, -1, 5, 1, 0}});
    advance(1.0);
    // The second before this brought the layer up and started the clock; 10.5 s let it run out,
    // which posts the second request without a touch.
    advance(10.5);
    EXPECT_EQ(posts("event_touch_show_result"), 2);
    EXPECT_FALSE(result->totalWaiting());
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/models/ViewManager.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/GameResultLayerNew.h"
#include "baohuang/views/GameScene.h"
#include "baohuang/views/ShowEndCardLayer.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/SeatTableFixture.h"
#include "hall/common/ScreenKit.h"

namespace {

using namespace baohuang;
using testsupport::Body;
using testsupport::SceneState;

native::ClientPacket gameEnd(const std::array<int32_t, 5>& scores,
                             const std::array<std::vector<uint8_t>, 5>& remaining = {}) {
    Body b;
    b.u8(0);
    for (const auto& r : remaining) b.cards(r);
    return b.i32x5(scores).i32x5(scores).packet(206);
}

// Me on chair 2; the emperor on chair 0, his guard on chair 3.
class RoundResultTest : public testsupport::SeatTableFixture {
protected:
    void SetUp() override {
        SeatTableFixture::SetUp();
        result = GameResultLayerNew::create();
        endCards = ShowEndCardLayer::create();
        scene->addChild(endCards, 0);
        scene->addChild(result, 10);
        step(0);
        SceneState s;
        s.king = 0, s.guard = 3;
        init(104, s);
    }
    void TearDown() override {
        result.reset();
        endCards.reset();
        SeatTableFixture::TearDown();
    }

    std::shared_ptr<engine::Node> w(const std::string& name) const { return result->rootNode()->seekByName(name); }
    std::string text(const std::string& name) const {
        auto n = w(name);
        if (!n->isVisible()) return "";
        if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
        return std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)->getString();
    }
    std::string image(const std::string& name) const {
        auto n = std::dynamic_pointer_cast<engine::ui::ImageView>(w(name));
        return n->isVisible() ? n->getTextureFile() : "";
    }
    std::vector<std::string> banners() const {
        std::vector<std::string> out;
        for (const char* b : {"pannel_win", "pannel_lose", "pannel_ping"})
            if (w(b)->isVisible()) out.push_back(b);
        return out;
    }
    int closedPosts() const {
        int n = 0;
        for (const auto& p : posted) n += p.name == GameEvents::E_EVENT_ON_RET_CLOSED;
        return n;
    }
    void ranks(const std::array<int, 5>& r) { feed(Body().u8x5(r).packet(207)); }

    std::shared_ptr<GameResultLayerNew> result;
    std::shared_ptr<ShowEndCardLayer> endCards;
};

const std::string R = "baohuang/images/newresult/";
const std::string J = "baohuang/images/juese/";

TEST_F(RoundResultTest, RowsFollowTheRanksWithSignedScores) {
    table->GetChair(1)->SetNickName("averyveryverylongname");
    ranks({2, 5, 1, 3, 0});
    feed(gameEnd({30, -10, 0, -10, -10}));
    EXPECT_TRUE(result->isUsage());
    EXPECT_FALSE(result->isVisible());
    advance(1.0);
    EXPECT_TRUE(result->isVisible());

    // Chair 4 has no rank and comes first; then chairs 2, 0, 3, 1.
    const struct {
        const char* name;
        const char* score;  // in the plus label, else the minus label
        bool plus;
        std::string portrait, rank;
    } rows[] = {
        {"player4", ";-10", false, J + "tou_pingmin.png", ""},
        {"me", ":0", true, J + "tou_pingmin.png", R + "touyou.png"},
        {"player0", ":30", true, J + "tou_huangdi.png", R + "eryou.png"},
        {"player3", ";-10", false, J + "tou_shiwei.png", R + "sanyou.png"},
        {"averyvery..", ";-10", false, J + "tou_pingmin.png", R + "moyou.png"},
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const std::string n = std::to_string(r);
        EXPECT_EQ(text("text_name_" + n), rows[r].name);
        EXPECT_EQ(text(rows[r].plus ? "text_s_plus_" + n : "gold_min_" + n), rows[r].score);
        EXPECT_EQ(text(rows[r].plus ? "gold_min_" + n : "text_s_plus_" + n), "");
        EXPECT_EQ(image("img_head_" + n), rows[r].portrait);
        EXPECT_EQ(image("img_rank_" + n), rows[r].rank);
        EXPECT_EQ(image("img_li_bg_" + n), r == 1 ? R + "new/ping_dk.png" : "");
    }
    // My draw: the draw banner and no sound.
    EXPECT_EQ(banners(), std::vector<std::string>{"pannel_ping"});
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RoundResultTest, MyOutcomeChoosesBannerHighlightAndSound) {
    const struct {
        int32_t mine;
        const char* banner;
        const char* highlight;
        std::vector<std::string> sounds;
    } cases[] = {
        {25, "pannel_win", "win_dk.png", {"sound/victory.mp3"}},
        {-5, "pannel_lose", "lose_dk.png", {"sound/lose.mp3"}},
    };
    ranks({1, 2, 3, 4, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mine);
        engine::AudioEngine::destroyInstance();
        feed(gameEnd({0, 0, c.mine, 0, 0}));
        EXPECT_EQ(banners(), std::vector<std::string>{c.banner});
        EXPECT_EQ(image("img_li_bg_2"), R + "new/" + c.highlight);
        EXPECT_EQ(image("img_li_bg_0"), "");
        EXPECT_EQ(sounds(), c.sounds);
    }
}

TEST_F(RoundResultTest, AnEmptyChairKeepsItsRowButShowsItsScore) {
    ranks({1, 2, 3, 4, 5});
    feed(gameEnd({1, 2, 3, 4, 5}));
    table->ClearChair(4);
    ranks({1, 2, 3, 4, 5});
    feed(gameEnd({1, 2, 3, 4, -7}));
    EXPECT_EQ(text("text_name_4"), "player4");
    EXPECT_EQ(text("gold_min_4"), ";-7");

    // A result without five scores fills nothing.
    engine::LogCapture log;
    postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{0, {9, 9}});
    EXPECT_EQ(text("gold_min_4"), ";-7");
    EXPECT_TRUE(log.contains("GameResultLayerNew: a result of 2 scores is not shown"));
}

TEST_F(RoundResultTest, HiddenByAnyRoadThePopupIsNoLongerInUse) {
    feed(gameEnd({1, 2, 3, 4, 5}));
    advance(1.0);
    ASSERT_TRUE(result->isUsage());
    // The play layer hides it on ready through the registry.
    ViewManager::getInstance()->getView(ViewKey::GAME_RESULT)->setVisible(false);
    EXPECT_FALSE(result->isUsage());
    EXPECT_EQ(closedPosts(), 1);

    // The close button: one closing, after the sound.
    feed(gameEnd({1, 2, 3, 4, 5}));
    advance(1.25);  // shown and grown to full size
    engine::AudioEngine::destroyInstance();
    tap(w("btn_close"));
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(result->isUsage());
    EXPECT_EQ(closedPosts(), 2);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/button.mp3"});

    // Hidden before it came up: it stays away.
    feed(gameEnd({1, 2, 3, 4, 5}));
    result->setVisible(false);
    advance(1.5);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(result->isUsage());

    // The next round clears the flag of a popup left open, and leaves it open.
    feed(gameEnd({1, 2, 3, 4, 5}));
    advance(1.0);
    feed(testsupport::gameStart(5, 2, {0x21}, {33, 33, 33, 33, 33}));
    EXPECT_FALSE(result->isUsage());
    EXPECT_TRUE(result->isVisible());
}

TEST_F(RoundResultTest, ABoxDismissedByAllHidesTheNextResultAndHandsOverTheTotal) {
    postEvent(GameEvents::E_FLAG_BOX_DISMISS);
    int totals = 0;
    for (const auto& p : posted) totals += p.name == GameEvents::E_TOUCH_SHOW_BOX_RESULT;
    EXPECT_EQ(totals, 1);
    feed(gameEnd({1, 2, 3, 4, 5}));
    advance(1.0);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(result->isUsage());

    // At a box table a pending total goes before the closing.
    SceneState box;
    box.box = true, box.king = 0;
    init(104, box);
    postEvent(GameEvents::E_BOX_RESULT);
    feed(gameEnd({1, 2, 3, 4, 5}));
    feed(testsupport::gameStart(5, 2, {0x21}, {33, 33, 33, 33, 33}));  // clears the dismissal
    feed(gameEnd({1, 2, 3, 4, 5}));
    advance(1.25);
    ASSERT_TRUE(result->isVisible());
    posted.clear();
    tap(w("btn_close"));
    std::vector<std::string> order;
    for (const auto& p : posted) order.push_back(p.name);
    EXPECT_EQ(order,
              (std::vector<std::string>{GameEvents::E_TOUCH_SHOW_BOX_RESULT, GameEvents::E_EVENT_ON_RET_CLOSED}));
}

TEST_F(RoundResultTest, EverySeatsRemainingCardsUntilTheNextRound) {
    ASSERT_TRUE(endCards->row(0));
    for (int v = 0; v < 5; ++v) EXPECT_FALSE(endCards->row(v)->isVisible());
    feed(gameEnd({1, 2, 3, 4, 5}, {std::vector<uint8_t>{0x21}, {}, {}, {0x31, 0x32, 0x33}, {0x34, 0x35}}));
    // By view: me (chair 2) at the bottom with nothing left.
    const int counts[] = {0, 3, 2, 1, 0};
    for (int v = 0; v < 5; ++v) {
        EXPECT_TRUE(endCards->row(v)->isVisible());
        EXPECT_EQ(endCards->row(v)->getCardsCount(), counts[v]) << v;
    }
    postEvent(GameEvents::E_HIDE_END_CARD);
    for (int v = 0; v < 5; ++v) EXPECT_FALSE(endCards->row(v)->isVisible());
    feed(gameEnd({1, 2, 3, 4, 5}, {std::vector<uint8_t>{0x21}, {}, {}, {}, {}}));
    feed(testsupport::gameStart(5, 2, {0x21}, {33, 33, 33, 33, 33}));
    for (int v = 0; v < 5; ++v) EXPECT_FALSE(endCards->row(v)->isVisible());
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_ENDCARD), endCards);
}

// The table scene holds a system kick back while the popup is in use and
// shows it when the popup goes, by whichever road.
TEST_F(RoundResultTest, ASystemKickWaitsOnlyWhileThePopupIsInUse) {
    client->GetMyself()->SetUserState(native::TableUser::US_SIT);
    auto table = GameScene::create();
    ASSERT_TRUE(table);
    // The scene's own popup registers itself on entering, after the fixture's.
    scene->addChild(table);
    step(0);
    auto shown = ViewManager::getInstance()->getView(ViewKey::GAME_RESULT);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameResultLayerNew>(shown));
    const std::string kicked = "GameScene--->kicked---->strMsg---->";
    auto kick = [&] {
        core->handleKickedBySystem({int64_t{GameDefine::KICKED_OUT_TABLE_PLAYER_LEFT}});
        postEvent(GameEvents::E_EVENT_KICKED_BY_SYS);
    };

    {
        SCOPED_TRACE("a kick during the popup, which the player's ready hides");
        engine::LogCapture log;
        feed(gameEnd({1, 2, 3, 4, 5}));
        advance(1.25);
        kick();
        EXPECT_FALSE(log.contains(kicked));
        shown->setVisible(false);
        EXPECT_TRUE(log.contains(kicked));
    }
    {
        SCOPED_TRACE("a kick after the popup was hidden on ready");
        engine::LogCapture log;
        feed(gameEnd({1, 2, 3, 4, 5}));
        advance(1.25);
        shown->setVisible(false);
        kick();
        EXPECT_TRUE(log.contains(kicked));
    }
    table->removeFromParent();
}

TEST_F(RoundResultTest, BothAreModulesWhoseLayoutsHaveEveryWidget) {
    engine::LogCapture log;
    hall::clearLayoutErrors();
    for (const char* name : {"baohuang.views.GameResultLayerNew", "baohuang.views.ShowEndCardLayer"}) {
        EXPECT_TRUE(engine::ModuleRegistry::instance().create<engine::Node>(name)) << name;
    }
    EXPECT_TRUE(hall::layoutErrors().empty());
    EXPECT_FALSE(log.contains("faild"));
}

}  // namespace

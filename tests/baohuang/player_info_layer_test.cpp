#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "baohuang/conf/GameString.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/PlayerInfoLayer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "native/Myself.h"
#include "native/Records.h"
#include "support/SeatTableFixture.h"
#include "hall/common/ScreenKit.h"

namespace {

using namespace baohuang;
using testsupport::Body;
using testsupport::kGuardCard;
using testsupport::kNone;
using testsupport::SceneState;

const char* kWaitAscend = "等待其他玩家登基中...";
const char* kWaitChoose = "等待其他玩家选择中...";
const char* kPanels[] = {"node_huangdi", "node_du", "node_shiwei", "node_pingmin", "node_ti"};

// Me on chair 2: chair 3 is view 1, 4 view 2, 0 view 3, 1 view 4.
class PlayerInfoLayerTest : public testsupport::SeatTableFixture {
protected:
    void SetUp() override {
        SeatTableFixture::SetUp();
        layer = PlayerInfoLayer::create();
        scene->addChild(layer, 2);
        step(0);
        init(0);  // the step times
        client->ClearRequests();
    }
    void TearDown() override {
        layer.reset();
        SeatTableFixture::TearDown();
    }

    std::shared_ptr<engine::Node> w(const std::string& name) const { return layer->rootNode()->seekByName(name); }
    template <typename T>
    std::shared_ptr<T> as(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(w(name));
    }
    // A widget of a seat whose name all seats share.
    std::shared_ptr<engine::ui::ImageView> faceChild(int view, const std::string& name) const {
        return std::dynamic_pointer_cast<engine::ui::ImageView>(w("headBg" + std::to_string(view))->seekByName(name));
    }
    bool visible(const std::string& name) const { return w(name)->isVisible(); }
    std::string text(const std::string& name) const { return as<engine::ui::Text>(name)->getString(); }
    std::string portrait(int view) const {
        auto p = faceChild(view, "img_juese_" + std::to_string(view));
        return p->isVisible() ? p->getTextureFile() : "";
    }
    std::string caption(int view) const {
        auto p = faceChild(view, "img_juese_zi");
        return p->isVisible() ? p->getTextureFile() : "";
    }
    std::string badge(int view) const {
        auto p = faceChild(view, "img_state");
        return p->isVisible() ? p->getTextureFile() : "";
    }
    std::vector<std::string> visiblePanels() const {
        std::vector<std::string> out;
        for (const char* p : kPanels)
            if (visible(p)) out.push_back(p);
        return out;
    }
    std::string tip() const { return visible("text_tip") ? text("text_tip") : ""; }
    GameClockNode& roleClock() const { return *layer->roleClock(); }
    bool clockAt(int view) const {
        const auto want = w("ready_" + std::to_string(view))->getPosition();
        const auto at = roleClock().getPosition();
        return roleClock().isVisible() && at.x == want.x && at.y == want.y;
    }
    std::string flashImage() const {
        auto node = w("node_big_juese");
        auto img = as<engine::ui::ImageView>("img_big_juese");
        return node->isVisible() && img->isVisible() ? img->getTextureFile() : "";
    }
    // The ascend step of a round with chair 0 as the candidate and me
    // holding that hand, up to the emperor on `king`.
    void toProtectStep(int king, std::vector<uint8_t> hand, std::vector<uint8_t> extra = {0x22, 0x23, 0x24}) {
        start(king, std::move(hand));
        advance(4.25);
        feed(testsupport::ascend(king, extra));
    }

    std::shared_ptr<PlayerInfoLayer> layer;
};

const std::string J = "baohuang/images/juese/";

TEST_F(PlayerInfoLayerTest, SeatsShowNamesAmountsAndTheirMarks) {
    auto& u0 = *table->GetChair(0);
    u0.SetNickName("abcdefghij");
    u0.SetWealth(123456);
    u0.SetUserState(native::TableUser::US_OFFLINE);
    table->GetChair(3)->SetUserState(native::TableUser::US_READY);
    table->ClearChair(4);
    postEvent(GameEvents::E_EVENT_USER_INFO_CHANGE, UserPayload(table->GetChair(0)));

    EXPECT_TRUE(visible("Panel_0"));
    EXPECT_EQ(text("name_0"), "me");
    EXPECT_TRUE(visible("Panel_3"));
    EXPECT_EQ(text("name_3"), "abcdef..");
    EXPECT_EQ(text("score_3"), "12.35万");
    EXPECT_TRUE(visible("offline_3"));
    EXPECT_FALSE(visible("offline_4"));
    EXPECT_TRUE(visible("ready_1"));
    EXPECT_FALSE(visible("ready_3"));
    EXPECT_FALSE(visible("Panel_2"));
    EXPECT_EQ(text("score_4"), "2000");
    EXPECT_TRUE(visible("gold_1"));
    EXPECT_FALSE(visible("jifen_1"));

    // At a box table the amount is the score, with the score mark.
    table->GetChair(3)->SetScore(-42);
    SceneState box;
    box.box = true;
    init(0, box);
    EXPECT_EQ(text("score_1"), "-42");
    EXPECT_TRUE(visible("jifen_1"));
    EXPECT_FALSE(visible("gold_1"));
}

TEST_F(PlayerInfoLayerTest, ARefreshWithoutATableOrWithAnEmptyTableLeavesNothing) {
    client->SetTable(nullptr);
    postEvent(GameEvents::E_EVENT_UPDATE_WEALTH, UserUpdatePayload{client->GetMyself()});
    postEvent(GameEvents::E_EVENT_USER_INFO_CHANGE, UserPayload(client->GetMyself()));
    EXPECT_FALSE(visible("Panel_0"));

    client->SetTable(table);
    for (int c = 0; c < 5; ++c) table->ClearChair(c);
    postEvent(GameEvents::E_GAME_USER_LEFT, ChairPayload{2});
    EXPECT_EQ(exits(), 0);
    for (int v = 0; v < 5; ++v) EXPECT_FALSE(visible("Panel_" + std::to_string(v)));
}

TEST_F(PlayerInfoLayerTest, TheRemainingCardBadgeShowsFromTenCards) {
    // chair 3 (view 1) 11, chair 4 (view 2) 10, chair 0 (view 3) 0.
    start(2, {0x21}, {0, 33, 1, 11, 10});
    EXPECT_FALSE(visible("img_remain_1"));
    EXPECT_TRUE(visible("img_remain_2"));
    EXPECT_EQ(text("text_number2"), "10");
    EXPECT_FALSE(visible("img_remain_3"));
    EXPECT_FALSE(visible("img_remain_4"));

    init(104, [] {
        SceneState s;
        s.king = 2, s.cur = 3, s.counts = {0, 33, 1, 10, 1};
        return s;
    }());
    // After an initialisation the numbers are set; the badges wait for a play.
    EXPECT_EQ(text("text_number1"), "10");
    EXPECT_FALSE(visible("img_remain_1"));
    feed(testsupport::outCard(4, 3, {0x33}, false, {1, 3, 0, 0}));
    EXPECT_TRUE(visible("img_remain_1"));
    EXPECT_EQ(text("text_number1"), "9");
    feed(testsupport::outCard(0, 4, {0x34}, false, {1, 4, 0, 0}));
    EXPECT_FALSE(visible("img_remain_2"));
    // Every play writes every other seat's count, not only the player's.
    feed(testsupport::outCard(2, 1, {0x35}, false, {1, 5, 0, 0}));
    const std::vector<std::string> numbers{text("text_number1"), text("text_number2"), text("text_number3"),
                                           text("text_number4")};
    EXPECT_EQ(numbers, (std::vector<std::string>{"9", "0", "0", "32"}));
    EXPECT_FALSE(visible("img_remain_4"));  // 32 cards: no badge

    feed(Body().u8(0).cards({}).cards({}).cards({}).cards({}).cards({}).i32x5({}).i32x5({}).packet(206));
    for (int v = 1; v < 5; ++v) EXPECT_FALSE(visible("img_remain_" + std::to_string(v)));
}

TEST_F(PlayerInfoLayerTest, TheAutoPlayCoverSendsOffAndGoesWithTheLastCard) {
    SceneState s;
    s.king = 0, s.cur = 2, s.hand = {0x21}, s.counts = {20, 20, 1, 20, 20};
    s.tuoGuan[2] = true;
    init(104, s);
    ASSERT_TRUE(visible("img_delegate_bg"));
    EXPECT_TRUE(visible("delegate_0"));
    // The cover says what it is and that a tap ends it.
    EXPECT_EQ(text("text_delegate"), GameString::STRING_TUOGUAN);
    EXPECT_EQ(text("text_delegate_tap"), GameString::STRING_TUOGUAN_TAP);
    EXPECT_TRUE(visible("text_delegate") && visible("text_delegate_tap"));
    client->ClearRequests();
    tap(w("img_delegate_bg"));
    EXPECT_EQ(sent(), (decltype(sent()){{2, {0}}}));
    EXPECT_TRUE(visible("img_delegate_bg"));  // until the server clears the flag

    client->ClearRequests();
    feed(testsupport::outCard(3, 2, {0x21}, false, {1, 14, 0, 0}));
    EXPECT_FALSE(visible("img_delegate_bg"));
    EXPECT_EQ(sent(), (decltype(sent()){{2, {0}}}));

    // The server's answer clears the flag.
    feed(Body().u16(2).b(false).packet(203));
    EXPECT_FALSE(visible("img_delegate_bg"));
    EXPECT_FALSE(visible("delegate_0"));
}

TEST_F(PlayerInfoLayerTest, TheAscendStepComesAfterTheDealToTheCandidateOnly) {
    for (int candidate : {2, 0}) {
        SCOPED_TRACE(candidate);
        start(candidate);
        advance(4.0);
        EXPECT_TRUE(visiblePanels().empty());
        EXPECT_FALSE(roleClock().isVisible());
        advance(0.25);
        const int view = client->chairToView(candidate);
        EXPECT_TRUE(clockAt(view));
        EXPECT_EQ(roleClock().surplusSec(), 11);
        if (candidate == 2) {
            EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_huangdi"});
            EXPECT_EQ(tip(), "");
        } else {
            EXPECT_TRUE(visiblePanels().empty());
            EXPECT_EQ(tip(), kWaitAscend);
        }
    }
}

TEST_F(PlayerInfoLayerTest, AChoiceIsSentOnceAndTheClockSendsNothing) {
    start(2);
    advance(4.25);
    tap(w("btn_dengji"));
    tap(w("btn_dengji"));
    tap(w("btn_rangwei"));
    EXPECT_EQ(sent(), (decltype(sent()){{5, {1}}}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/button.mp3"});
    EXPECT_TRUE(visible("node_huangdi"));

    // Nobody answers: the clock runs out, hides, and sends nothing.
    client->ClearRequests();
    advance(12);
    EXPECT_FALSE(roleClock().isVisible());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(visible("node_huangdi"));

    // A new panel takes one answer again.
    start(2);
    advance(4.25);
    tap(w("btn_rangwei"));
    EXPECT_EQ(sent(), (decltype(sent()){{5, {0}}}));
}

TEST_F(PlayerInfoLayerTest, AnInitDuringTheDealDropsTheDelayedAscendStep) {
    start(2);
    advance(2.0);
    SceneState s;
    s.curKing = 4, s.leftTime = 9;
    init(101, s);
    ASSERT_TRUE(clockAt(2));
    advance(2.5);  // past the round start's 4.2 s
    EXPECT_TRUE(clockAt(2));
    EXPECT_EQ(roleClock().surplusSec(), 7);
    EXPECT_TRUE(visiblePanels().empty());
}

TEST_F(PlayerInfoLayerTest, AYieldMovesThePanelAndRestartsTheFullClock) {
    start(2);
    advance(4.25);
    advance(3);
    ASSERT_EQ(roleClock().surplusSec(), 8);
    feed(testsupport::abdicate(3, 2, 0x21));
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_EQ(tip(), kWaitAscend);
    EXPECT_TRUE(clockAt(1));
    EXPECT_EQ(roleClock().surplusSec(), 11);

    // Back to me after a round of yields: the panel and no text.
    feed(testsupport::abdicate(2, 3, 0x22));
    EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_huangdi"});
    EXPECT_EQ(tip(), "");
    EXPECT_TRUE(clockAt(0));
}

TEST_F(PlayerInfoLayerTest, TheProtectAndRevoltStepByRole) {
    const struct {
        const char* name;
        int king;
        std::vector<uint8_t> hand, extra;
        const char* panel;  // nullptr: none, and no clock
        const char* tip;
    } cases[] = {
        {"emperor holding 110", 2, {0x21}, {kGuardCard}, "node_du", ""},
        {"emperor without it", 2, {0x21}, {0x22}, nullptr, kWaitChoose},
        {"holder of 110", 0, {0x21, kGuardCard}, {0x22}, "node_shiwei", ""},
        {"any other seat", 0, {0x21}, {0x22}, "node_pingmin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toProtectStep(c.king, c.hand, c.extra);
        const int kingView = client->chairToView(c.king);
        for (int v = 0; v < 5; ++v) {
            if (v == kingView) {
                EXPECT_EQ(portrait(v), J + "tou_huangdi.png");
                EXPECT_EQ(caption(v), J + "juese_huangdi.png");
            } else {
                EXPECT_EQ(portrait(v), J + "tou_pingmin.png");
                EXPECT_EQ(caption(v), "");
            }
        }
        EXPECT_EQ(flashImage(), J + "big_huangdi.png");
        EXPECT_EQ(visiblePanels(), c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{});
        EXPECT_EQ(tip(), c.tip);
        EXPECT_FALSE(roleClock().isVisible());
        advance(1.0);
        EXPECT_EQ(roleClock().isVisible(), c.panel != nullptr);
        if (c.panel) {
            EXPECT_TRUE(clockAt(0));
            EXPECT_EQ(roleClock().surplusSec(), 11);
        }
        feed(Body().packet(211));  // the choices close
    }
}

TEST_F(PlayerInfoLayerTest, EachChoiceButtonSendsItsOneCall) {
    const struct {
        const char* button;
        int king;
        std::vector<uint8_t> hand, extra;
        int sub;
        uint8_t value;
    } cases[] = {
        {"btn_mingdu", 2, {0x21}, {kGuardCard}, 6, 1},  {"btn_andu", 2, {0x21}, {kGuardCard}, 6, 0},
        {"btn_mingbao", 0, {kGuardCard}, {0x22}, 6, 1}, {"btn_anbao", 0, {kGuardCard}, {0x22}, 6, 0},
        {"btn_fan", 0, {0x21}, {0x22}, 6, 1},           {"btn_bufan", 0, {0x21}, {0x22}, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        toProtectStep(c.king, c.hand, c.extra);
        client->ClearRequests();
        tap(w(c.button));
        tap(w(c.button));
        EXPECT_EQ(sent(), (decltype(sent()){{c.sub, {c.value}}}));
        feed(Body().packet(211));
    }
    for (const auto& [button, value] : {std::pair{"btn_ti", 1}, std::pair{"btn_buti", 0}}) {
        SCOPED_TRACE(button);
        toProtectStep(0, {0x21});
        feed(Body().b(true).b(false).packet(209));
        client->ClearRequests();
        tap(w(button));
        tap(w(button));
        EXPECT_EQ(sent(), (decltype(sent()){{7, {static_cast<uint8_t>(value)}}}));
    }
}

TEST_F(PlayerInfoLayerTest, ARevoltShowsItsBadgeAndTheChoicesCloseTogether) {
    toProtectStep(0, {0x21});
    feed(Body().u16(2).packet(214));
    EXPECT_EQ(badge(0), J + "state_fan.png");
    EXPECT_EQ(tip(), kWaitChoose);
    EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_pingmin"});
    feed(Body().u16(4).packet(214));
    EXPECT_EQ(badge(2), J + "state_fan.png");

    // The choices close before the clock came up: it never comes.
    feed(Body().packet(211));
    EXPECT_TRUE(visiblePanels().empty());
    advance(1.5);
    EXPECT_FALSE(roleClock().isVisible());
}

TEST_F(PlayerInfoLayerTest, TheKickStepByTheResultAndTheSide) {
    const struct {
        const char* name;
        bool open, revolt;
        bool meKing;
        bool kickPanel;
        const char* tip;
        bool clock;
        const char* flash;
    } cases[] = {
        {"open protect, commoner", true, false, false, true, "", true, "big_shiwei.png"},
        {"open protect, emperor", true, false, true, false, kWaitChoose, false, "big_shiwei.png"},
        {"revolt, emperor", false, true, true, true, "", true, "big_pingmin.png"},
        {"revolt, commoner", false, true, false, false, kWaitChoose, false, "big_pingmin.png"},
        {"both, commoner", true, true, false, false, "", true, "big_pingmin.png"},
        {"both, emperor", true, true, true, false, "", true, "big_pingmin.png"},
        {"neither, commoner", false, false, false, false, "", false, "big_huangdi.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toProtectStep(c.meKing ? 2 : 0, {0x21});
        advance(1.0);
        ASSERT_TRUE(roleClock().isVisible() || c.meKing);
        feed(Body().b(c.open).b(c.revolt).packet(209));
        EXPECT_FALSE(roleClock().isVisible());
        EXPECT_EQ(visiblePanels(), c.kickPanel ? std::vector<std::string>{"node_ti"} : std::vector<std::string>{});
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(flashImage(), J + c.flash);
        advance(1.0);
        EXPECT_EQ(roleClock().isVisible(), c.clock);
        if (c.clock) {
            EXPECT_TRUE(clockAt(0));
            EXPECT_EQ(roleClock().surplusSec(), 12);
        }
        feed(Body().u16(2).b(false).packet(210));  // my kick answer closes my panel
    }
}

TEST_F(PlayerInfoLayerTest, AKickClosesMyPanelAndMarksTheSeat) {
    toProtectStep(0, {0x21});
    feed(Body().b(true).b(false).packet(209));
    feed(Body().u16(4).b(true).packet(210));
    EXPECT_EQ(badge(2), J + "state_ti.png");
    EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_ti"});
    // My own answer before the clock came up.
    feed(Body().u16(2).b(false).packet(210));
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_EQ(tip(), kWaitChoose);
    EXPECT_EQ(badge(0), "");
    advance(1.5);
    EXPECT_FALSE(roleClock().isVisible());

    feed(Body().packet(212));  // play begins
    EXPECT_EQ(tip(), "");
    EXPECT_FALSE(roleClock().isVisible());
}

TEST_F(PlayerInfoLayerTest, TheGuardMadeKnownChangesTheMarksAndFlashesOnlyInPlay) {
    toProtectStep(0, {0x21});
    feed(Body().b(false).b(false).packet(209));
    advance(1.0);  // the emperor's flash is over
    feed(Body().u16(3).packet(213));
    EXPECT_EQ(portrait(1), J + "tou_shiwei.png");
    EXPECT_EQ(caption(1), J + "juese_shiwei.png");
    EXPECT_EQ(caption(4), J + "juese_pingmin.png");
    EXPECT_EQ(portrait(3), J + "tou_huangdi.png");
    EXPECT_EQ(w("node_big_juese")->getOpacity(), 0);

    feed(Body().packet(212));
    feed(Body().u16(3).packet(213));
    EXPECT_EQ(flashImage(), J + "big_shiwei.png");

    // The emperor as his own guard: the play-alone badge.
    toProtectStep(0, {0x21});
    feed(Body().packet(212));
    feed(Body().u16(0).packet(213));
    EXPECT_EQ(badge(3), J + "state_du.png");
    EXPECT_EQ(caption(1), J + "juese_pingmin.png");
}

TEST_F(PlayerInfoLayerTest, TheRebuildAfterAnInitRestoresEachStep) {
    {
        SCOPED_TRACE("101: the seconds left, the text unchanged");
        SceneState s;
        s.curKing = 2;
        init(101, s);
        EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_huangdi"});
        EXPECT_TRUE(clockAt(0));
        EXPECT_EQ(roleClock().surplusSec(), 7);
        EXPECT_EQ(tip(), "");
        s.curKing = 4;
        init(101, s);
        EXPECT_TRUE(clockAt(2));
    }
    {
        SCOPED_TRACE("102: the flash, my panel, the full time less one");
        SceneState s;
        s.king = 0;
        init(102, s);
        EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_pingmin"});
        EXPECT_EQ(flashImage(), J + "big_huangdi.png");
        EXPECT_EQ(portrait(3), J + "tou_huangdi.png");
        EXPECT_FALSE(roleClock().isVisible());
        advance(1.0);
        EXPECT_EQ(roleClock().surplusSec(), 11);
    }
    {
        SCOPED_TRACE("103 after an open protect: the commoners kick");
        SceneState s;
        s.king = 0, s.guard = 1, s.open = true;
        init(103, s);
        EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_ti"});
        EXPECT_EQ(flashImage(), J + "big_shiwei.png");
        advance(1.0);
        EXPECT_EQ(roleClock().surplusSec(), 12);
        s.revolt = true, s.open = false, s.king = 2;
        init(103, s);
        EXPECT_EQ(visiblePanels(), std::vector<std::string>{"node_ti"});
    }
    {
        SCOPED_TRACE("104: marks, no panel, text or flash");
        SceneState s;
        s.king = 0, s.guard = 3;
        init(104, s);
        EXPECT_TRUE(visiblePanels().empty());
        EXPECT_EQ(tip(), "");
        EXPECT_EQ(flashImage(), "");
        EXPECT_FALSE(roleClock().isVisible());
        EXPECT_EQ(portrait(3), J + "tou_huangdi.png");
        EXPECT_EQ(portrait(1), J + "tou_shiwei.png");
        EXPECT_EQ(caption(2), J + "juese_pingmin.png");
        // A later flash shows again.
        feed(Body().u16(3).packet(213));
        EXPECT_EQ(flashImage(), J + "big_shiwei.png");
    }
}

TEST_F(PlayerInfoLayerTest, TheRoundMarksGoWhenTheResultIsClosed) {
    SceneState s;
    s.king = 0, s.guard = 3, s.ranks = {1, 0, 2, 0, 0};
    s.revoltFlags[1] = true, s.kickFlags[4] = true;
    init(104, s);
    EXPECT_EQ(badge(4), J + "state_fan.png");
    EXPECT_EQ(badge(2), J + "state_ti.png");
    EXPECT_TRUE(visible("touyou_3"));
    EXPECT_EQ(as<engine::Sprite>("touyou_0")->getTextureFile(), "baohuang/images/newresult/eryou.png");
    postEvent(GameEvents::E_EVENT_ON_RET_CLOSED);
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(portrait(v), "");
        EXPECT_EQ(badge(v), "");
        EXPECT_FALSE(visible("touyou_" + std::to_string(v)));
    }
}

TEST_F(PlayerInfoLayerTest, HeadsOpenThePlayerCardAndLeavingClosesIt) {
    tap(w("head_1"));
    postEvent(GameEvents::E_GAME_USER_LEFT, ChairPayload{4});
    std::vector<std::pair<std::string, int>> got;
    for (const auto& p : posted) {
        if (p.name == GameEvents::E_SHOW_USERINFO || p.name == GameEvents::E_HIDE_USERINFO) {
            got.emplace_back(p.name, p.as<ViewIndexPayload>().view);
        }
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{GameEvents::E_SHOW_USERINFO, 1},
                                                             {GameEvents::E_HIDE_USERINFO, 2}}));
}

// The tools every seat wears (packet 216): chair -> {slot, tool, expiry}.
native::ClientPacket toolsWorn(const std::map<int, std::array<uint32_t, 3>>& worn) {
    Body b;
    for (int c = 0; c < 5; ++c) {
        auto it = worn.find(c);
        if (it == worn.end()) {
            b.u16(0);
        } else {
            b.u16(1).u32(it->second[0]).u32(it->second[1]).u32(it->second[2]);
        }
    }
    return b.packet(216);
}

TEST_F(PlayerInfoLayerTest, HeadFramesFollowWhatEachSeatWears) {
    auto frames = [&](int view) { return w("head_avatar" + std::to_string(view))->getChildrenCount(); };
    // Chair 3 (view 1) wears the spring frame for good, chair 4 (view 2) one
    // that ran out.
    feed(toolsWorn({{3, {23002, 2201, 0}}, {4, {23002, 2202, 1'600'000'000}}}));
    rt->myself().setItems({{2202, native::UserItem{2202, 1, native::NativeTime{0}}}});
    rt->myself().setEquipped({{23002, 2202}});
    postEvent(GameEvents::E_ALL_USE_TOOLS);
    EXPECT_EQ(frames(1), 1u);
    EXPECT_EQ(frames(2), 0u);
    EXPECT_EQ(frames(0), 1u);
    postEvent(GameEvents::E_ALL_USE_TOOLS);
    EXPECT_EQ(frames(1), 1u);  // rebuilt, not added twice
    EXPECT_EQ(frames(0), 1u);

    // The seat takes its frame off; I wear none now, and mine stays.
    feed(toolsWorn({}));
    rt->myself().setEquipped({});
    postEvent(GameEvents::E_ALL_USE_TOOLS);
    EXPECT_EQ(frames(1), 0u);
    EXPECT_EQ(frames(0), 1u);
}

TEST_F(PlayerInfoLayerTest, ItIsAModuleThatHandsOverTheHandPanel) {
    engine::LogCapture log;
    hall::clearLayoutErrors();
    auto made = engine::ModuleRegistry::instance().create<engine::Node>("baohuang.views.PlayerInfoLayer");
    ASSERT_TRUE(std::dynamic_pointer_cast<PlayerInfoLayer>(made));
    EXPECT_TRUE(hall::layoutErrors().empty());
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::PLAYER_STATE), layer);
    auto panel = layer->getHandCardPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getName(), "Panel_HandCard");
    for (int n = 0; n < 5; ++n) EXPECT_TRUE(panel->seekByName("Panel_outcard" + std::to_string(n)));
}

}  // namespace

/*
 * Mounts the player card and the item animation layer together on a test table and drives both
 * through posted game events and taps. The same throw event reaches both layers: the card
 * refreshes its charm and item count, while the animation layer starts a flight and counts quick
 * repeats. Results are read back from named widgets, from requests recorded by the client and from
 * the effects played. Time passes only through advance(), so the animation checks sit at fixed
 * moments.
 */
#include <gtest/gtest.h>

#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameTip.h"
#include "baohuang/views/ItemAnimLayer.h"
#include "baohuang/views/UserInfoLayer.h"
#include "baohuang/views/item/ItemAniBase.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "native/Myself.h"
#include "native/Runtime.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;

class ItemLayersTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        card = mount(UserInfoLayer::create());
        anim = mount(ItemAnimLayer::create());
        ASSERT_TRUE(card->rootNode());
        ASSERT_TRUE(anim->rootNode());
        // Views count on from my own seat: with me on chair 2, chair 3 is view 1 and chair 1 is
        // view 4. show() takes a view, thrown() takes chairs.
        bob = seat(3, 501);  // view 1 for me on chair 2
        bob->SetNickName("bob");
        bob->SetWealth(123456);
        bob->SetRounds(30, 10, 0, 0);
        bob->SetCharm(40);
        me = client->GetMyself();
        me->SetTicket(9);
        native::theMyself().setItems({{1013, native::UserItem{1013, 2, {}}}});
    }
    void TearDown() override {
        card.reset();
        anim.reset();
        TableLayerFixture::TearDown();
    }
    std::string text(const std::string& name) {
        return widget<engine::ui::Text>(card->rootNode().get(), name)->getString();
    }
    bool shown(const std::string& name) { return widget(card->rootNode().get(), name)->isVisible(); }
    std::shared_ptr<engine::ui::ListView> items() {
        return widget<engine::ui::ListView>(card->rootNode().get(), "interactive_items");
    }
    std::string prop(int i) {
        return std::dynamic_pointer_cast<engine::ui::TextAtlas>(items()->getItem(i)->seekByName("label_prop"))->getString();
    }
    bool wealthSign(int i) { return items()->getItem(i)->seekByName("img_wealth")->isVisible(); }
    void show(int view) { postEvent(GameEvents::E_SHOW_USERINFO, ViewIndexPayload{view}); }
    void thrown(int from, int to, int item) {
        postEvent(GameEvents::E_EVENT_INTERACTIVE_ITEM2, InteractiveItem2Payload{0, InteractiveItemUse{from, to, item}});
    }
    // Returns an empty string while the label is hidden, so a first throw and an expired count
    // read the same.
    std::string comboLabel(int view) {
        auto label = std::dynamic_pointer_cast<engine::ui::TextAtlas>(
            anim->rootNode()->seekByName("Panel" + std::to_string(view))->seekByName("label_num"));
        return label->isVisible() ? label->getString() : "";
    }
    // These are plain pointers to children the layer owns, so they must not be used once an item
    // has finished and been removed.
    std::vector<ItemAniBase*> flying() {
        std::vector<ItemAniBase*> out;
        for (const auto& c : anim->rootNode()->seekByName("ani_layout")->getChildren())
            if (auto a = dynamic_cast<ItemAniBase*>(c.get())) out.push_back(a);
        return out;
    }

    std::shared_ptr<UserInfoLayer> card;
    std::shared_ptr<ItemAnimLayer> anim;
    std::shared_ptr<native::TableUser> bob, me;
};

TEST_F(ItemLayersTest, AnotherPlayersCardShowsTheFiguresAndTheItems) {
    EXPECT_FALSE(card->isVisible());
    show(1);
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_USERINFO), card);
    EXPECT_EQ(card->currentUserId(), 501);
    EXPECT_EQ(text("text_name"), "bob");
    // 万 is 10000: 123456 becomes 12.3456 and is rounded to two places. The ratio below is 30 wins
    // out of 30 + 10 rounds.
    EXPECT_EQ(text("text_gold"), "12.35万");
    EXPECT_EQ(text("text_win"), "30");
    EXPECT_EQ(text("text_lose"), "10");
    EXPECT_EQ(text("text_winratio"), "75%");
    EXPECT_EQ(text("text_charm"), "40");
    EXPECT_FALSE(shown("text_tick"));
    EXPECT_FALSE(shown("text_fleeRate"));
    EXPECT_TRUE(shown("interactive_items"));
    EXPECT_FALSE(shown("useself_items"));
    EXPECT_EQ(card->rootNode()->seekByName("layout_bg_1")->getPosition(),
              card->rootNode()->seekByName("node_infopos1")->getPosition());
    ASSERT_EQ(items()->getItemCount(), 6u);
    EXPECT_EQ(prop(2), "2");  // two of 1013 owned
    EXPECT_FALSE(wealthSign(2));
    EXPECT_EQ(prop(0), "100");  // 1011 costs its price
    EXPECT_TRUE(wealthSign(0));
}

TEST_F(ItemLayersTest, MyOwnCardShowsTicketsAndNoItems) {
    show(0);
    ASSERT_TRUE(card->isVisible());
    EXPECT_TRUE(shown("text_tick"));
    EXPECT_EQ(text("text_tick"), "9");
    EXPECT_FALSE(shown("interactive_items"));
    EXPECT_FALSE(shown("title_interactive"));
    EXPECT_TRUE(shown("useself_items"));
    EXPECT_TRUE(shown("title_useself"));

    show(65535);  // changes nothing
    EXPECT_TRUE(card->isVisible());
    // A view without a player hides the open card, whereas 65535 left it alone.
    show(4);  // chair 1 is empty
    EXPECT_FALSE(card->isVisible());
}

TEST_F(ItemLayersTest, PickingAnItemThrowsItOwnedOrPaid) {
    show(1);
    // Item 2 is owned, so its request carries false as the third argument; item 0 must be paid for
    // and carries true. std::any_cast needs the exact stored type, so the user id is read as
    // int64_t.
    tapAt(items()->getItem(2)->getWorldCenter());
    tapAt(items()->getItem(0)->getWorldCenter());
    const auto throws = sent("SendUseInteractiveItem");
    ASSERT_EQ(throws.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(throws[0].args[0]), 1013);
    EXPECT_EQ(std::any_cast<int64_t>(throws[0].args[1]), 501);
    EXPECT_FALSE(std::any_cast<bool>(throws[0].args[2]));
    EXPECT_EQ(std::any_cast<int>(throws[1].args[0]), 1011);
    EXPECT_TRUE(std::any_cast<bool>(throws[1].args[2]));
    EXPECT_TRUE(card->isVisible());
}

TEST_F(ItemLayersTest, ASuccessfulThrowUpdatesTheCharmAndMyCount) {
    // My count starts at 2 and reads 1 after the next throw, which shows that this one, sent with
    // no card open, took nothing off. The charm is changed before each later throw so that a
    // refreshed text can be told from a stale one.
    thrown(2, 3, 1013);  // before any card: nothing to update
    show(1);
    bob->SetCharm(42);
    thrown(2, 3, 1013);
    EXPECT_EQ(text("text_charm"), "42");
    EXPECT_EQ(prop(2), "1");
    bob->SetCharm(43);
    thrown(0, 3, 1013);  // someone else's throw leaves my count
    EXPECT_EQ(text("text_charm"), "43");
    EXPECT_EQ(prop(2), "1");
    bob->SetCharm(50);
    thrown(3, 0, 1013);  // at another seat
    // Bob's charm is 50 by now, but the throw hit another chair, so the text keeps 43.
    EXPECT_EQ(text("text_charm"), "43");
}

TEST_F(ItemLayersTest, AModelTipShowsOverTheTablesMiddleInTheRunningScene) {
    postEvent(kShowTipEvent, ShowTipPayload{GameCore::kItemUseFailed});
    std::shared_ptr<GameTip> tip;
    // The tip hangs on the scene itself rather than on the animation layer, so it is searched for
    // among the scene's children.
    for (const auto& child : scene->getChildren())
        if (auto t = std::dynamic_pointer_cast<GameTip>(child)) tip = t;
    ASSERT_TRUE(tip);
    const auto win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(tip->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + ItemAnimLayer::kTipRise));
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(tip->seekByName("label_tip"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), GameCore::kItemUseFailed);
}

TEST_F(ItemLayersTest, AFailedThrowShowsItsTextAndResultOneIsNeverEmpty) {
    struct Case {
        int result;
        const char* text;
    } cases[] = {{1, GameCore::kItemUseFailed}, {2, "您的金蛋不足，补充点再试试吧"}, {3, "道具不存在"}, {9, nullptr}};
    for (const auto& c : cases) {
        postEvent(GameEvents::E_EVENT_INTERACTIVE_ITEM2, InteractiveItem2Payload{c.result, std::nullopt});
        auto b = box();
        if (!c.text) {
            // Result 9 has no text and opens no box. This holds only because each earlier box was
            // closed with its OK button at the end of its round.
            EXPECT_FALSE(b && b->isOpen()) << c.result;
            continue;
        }
        ASSERT_TRUE(b && b->isOpen()) << c.result;
        EXPECT_EQ(b->getText(), c.text);
        EXPECT_FALSE(b->hasCancelButton());
        b->onOkBtnClick();
    }
    EXPECT_TRUE(flying().empty());
}

TEST_F(ItemLayersTest, TheCardHidesByTouchCloseDepartureAndResult) {
    // Each way of hiding gets a freshly shown card. The point (5, 5) lies outside the card, and a
    // hide event counts only when it names the view on display.
    const std::function<void()> hides[] = {
        [&] { tap(card->rootNode().get(), "btn_close"); },
        [&] { tapAt({5, 5}); },
        [&] { postEvent(GameEvents::E_HIDE_USERINFO, ViewIndexPayload{1}); },
        [&] { postEvent(GameEvents::E_GAME_RESULT, GameResultPayload{}); },
    };
    for (const auto& hide : hides) {
        show(1);
        ASSERT_TRUE(card->isVisible());
        postEvent(GameEvents::E_HIDE_USERINFO, ViewIndexPayload{2});  // another seat's departure
        ASSERT_TRUE(card->isVisible());
        hide();
        EXPECT_FALSE(card->isVisible());
    }
    // Four hides but one sound: it belongs to the close button alone.
    EXPECT_EQ(effectsPlayed(UserInfoLayer::kButtonSound), 1);
}

// The count belongs to the target seat, whoever throws and whatever the item. Gaps of 2 seconds
// keep it going, 6 seconds reset it to 0, and the label appears from the second throw on.
TEST_F(ItemLayersTest, QuickThrowsAtOneTargetAreCountedUntilFiveQuietSeconds) {
    thrown(2, 3, 1011);
    EXPECT_EQ(comboLabel(1), "");
    advance(2);
    thrown(0, 3, 1014);  // any thrower, any item
    EXPECT_EQ(comboLabel(1), ";2");
    advance(2);
    thrown(2, 3, 1011);
    EXPECT_EQ(comboLabel(1), ";3");
    EXPECT_EQ(anim->comboCount(1), 3);
    advance(6);
    EXPECT_EQ(anim->comboCount(1), 0);
    thrown(2, 3, 1011);
    EXPECT_EQ(anim->comboCount(1), 1);
    EXPECT_EQ(comboLabel(1), "");
}

// The flight takes the first second, from my seat to view 1. By 1.25 s the hit is visible and its
// sound has played once, and by 2.25 s the item has left the layer.
TEST_F(ItemLayersTest, AThrownItemFliesToTheTargetHitsAndGoes) {
    thrown(2, 3, 999);  // not in the catalogue
    EXPECT_TRUE(flying().empty());
    thrown(2, 3, 1012);
    auto all = flying();
    ASSERT_EQ(all.size(), 1u);
    auto* item = all[0];
    EXPECT_TRUE(item->flyingImage()->isVisible());
    EXPECT_EQ(item->flyingImage()->getPosition(), anim->seatPoint(0));
    advance(1.0);
    EXPECT_FALSE(item->flyingImage()->isVisible());
    EXPECT_EQ(item->hitNode()->getPosition(), anim->seatPoint(1));
    advance(0.25);
    EXPECT_TRUE(item->hitNode()->isVisible());
    EXPECT_EQ(effectsPlayed("sound/item_1012.mp3"), 1);
    advance(1.0);
    EXPECT_TRUE(flying().empty());
}

}  // namespace

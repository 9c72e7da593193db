// The chat, the player card and the thrown items against the simulated card
// table with its bots.
#include <gtest/gtest.h>

#include <string>

#include "baohuang/views/GameChatLayer.h"
#include "baohuang/views/ItemAnimLayer.h"
#include "baohuang/views/UserInfoLayer.h"
#include "baohuang/views/item/ItemAniBase.h"
#include "engine/2d/Sprite.h"
#include "engine/base/MainQueue.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/RoomSessionTable.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;

// Every test starts with the client already seated at a running table and the three layers
// mounted. Nothing passes between client and table by itself: a request made by a tap is only
// answered once run() has turned the server and the main queue.
class TableLayersAtSimTable : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        sim::TableOptions o;
        o.seed = 528;
        o.roundPauseSeconds = 1000;  // the bots wait: the table stays free
        server = std::make_shared<sim::SimTableServer>(o);
        link = native::RoomSessionTable::of(session);
        // The tests count on chair 2. A view is the chair's distance from it, so chair 3 is view 1
        // and chair 4 is view 2.
        ASSERT_EQ(server->seatClient(link, 2), 2);
        client->sendInit();
        run();
        chat = mount(GameChatLayer::create());
        card = mount(UserInfoLayer::create());
        anim = mount(ItemAnimLayer::create());
        client->ClearRequests();
    }
    // The layers go first, while the table and the session are still there. The seat is given up
    // before the server is released, and the base fixture, which supplied the session, comes last.
    void TearDown() override {
        chat.reset();
        card.reset();
        anim.reset();
        server->vacate(link);
        server.reset();
        TableLayerFixture::TearDown();
    }
    // Four turns of 0.05 make 0.2 seconds of table time, far below the round pause of 1000.
    // Draining after each update lets work queued in one turn be seen by the next.
    void run() {
        for (int i = 0; i < 4; ++i) {
            server->update(0.05);
            engine::MainQueue::instance().drain();
        }
    }
    bool bubble(int view) { return widget(chat->rootNode().get(), "chat_pao" + std::to_string(view))->isVisible(); }
    std::string bubbleText(int view) {
        return widget<engine::ui::Text>(chat->rootNode().get(), "text_chat" + std::to_string(view))->getString();
    }
    // Counts only direct children that are sprites and visible, so other kinds of widget in the
    // layout do not add to the number.
    int emoticonsShown() {
        int n = 0;
        for (const auto& c : widget(chat->rootNode().get(), "layout_emoj")->getChildren())
            if (std::dynamic_pointer_cast<engine::Sprite>(c) && c->isVisible()) ++n;
        return n;
    }
    std::shared_ptr<sim::SimTableServer> server;
    std::shared_ptr<native::RoomSessionTable> link;
    std::shared_ptr<GameChatLayer> chat;
    std::shared_ptr<UserInfoLayer> card;
    std::shared_ptr<ItemAnimLayer> anim;
};

TEST_F(TableLayersAtSimTable, MyPhraseAndEmoticonComeBackAtMySeat) {
    chat->showChatLayer();
    ASSERT_TRUE(tap(chat->rootNode().get(), "text_list5"));
    EXPECT_FALSE(bubble(0));  // only what the table hands back is shown
    run();
    EXPECT_TRUE(bubble(0));
    EXPECT_EQ(bubbleText(0), "动作快点~~");

    chat->showChatLayer();
    tap(chat->rootNode().get(), "btn_emoj");
    ASSERT_TRUE(tap(chat->rootNode().get(), "emoj_7"));
    run();
    EXPECT_EQ(emoticonsShown(), 2);  // the emoticon and its backing at view 0
}

TEST_F(TableLayersAtSimTable, ABotsLineShowsAtTheBotsSeat) {
    // The table's bots do not talk; a line from one arrives as the table
    // would hand it on.
    auto line = std::make_shared<native::GameFrame::UserChat>();
    line->msg = "淡定！别慌";
    line->sendUser = server->table()->GetChair(4);  // view 2 for me on chair 2
    ASSERT_TRUE(line->sendUser);
    // Handed straight to the link, without run(): the bubble has to be there as soon as the call
    // returns.
    link->deliverEvent(native::GameFrame::EVENT_USER_CHAT, {line});
    EXPECT_TRUE(bubble(2));
    EXPECT_EQ(bubbleText(2), "淡定！别慌");
    EXPECT_FALSE(bubble(0));
}

TEST_F(TableLayersAtSimTable, AnItemThrownAtABotFliesToItsSeatAndChangesItsCharm) {
    const auto bot = server->table()->GetChair(3);
    ASSERT_TRUE(bot);
    // Read before the throw, so the checks below measure the change and not an assumed starting
    // charm.
    const int64_t charm = bot->GetCharm();
    // A known sum makes the price visible: 1000 before and 800 after means the flowers cost 200.
    client->GetMyself()->SetWealth(1000);
    postEvent(GameEvents::E_SHOW_USERINFO, ViewIndexPayload{1});
    ASSERT_TRUE(card->isVisible());
    auto items = widget<engine::ui::ListView>(card->rootNode().get(), "interactive_items");
    // Items count from zero, so this is the third entry of the list.
    tapAt(items->getItem(2)->getWorldCenter());  // flowers, paid for: none owned
    run();
    EXPECT_EQ(bot->GetCharm(), charm + 2);
    EXPECT_EQ(widget<engine::ui::Text>(card->rootNode().get(), "text_charm")->getString(), std::to_string(charm + 2));
    EXPECT_EQ(client->GetMyself()->GetWealth(), 800);
    const auto& flying = anim->rootNode()->seekByName("ani_layout")->getChildren();
    ASSERT_EQ(flying.size(), 1u);
    // By the end of this second the item must have reached the seat point of view 1.
    advance(1.0);
    auto* item = dynamic_cast<ItemAniBase*>(flying.front().get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->hitNode()->getPosition(), anim->seatPoint(1));
}

}  // namespace

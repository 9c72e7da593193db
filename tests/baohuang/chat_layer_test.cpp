#include <gtest/gtest.h>

#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameChatLayer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;

class ChatLayerTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        chat = mount(GameChatLayer::create());
        ASSERT_TRUE(chat->rootNode());
    }
    void TearDown() override {
        chat.reset();
        TableLayerFixture::TearDown();
    }
    engine::Node* root() { return chat->rootNode().get(); }
    std::vector<std::string> chatsSent() {
        std::vector<std::string> out;
        for (const auto& r : sent("SendUserChat")) out.push_back(std::any_cast<std::string>(r.args[1]));
        return out;
    }
    void type(const std::string& text) { chat->editBox()->typeText(text); }
    std::vector<std::string> history() {
        std::vector<std::string> out;
        auto list = widget<engine::ui::ListView>(root(), "ListView_record");
        for (const auto& row : list->getItems()) {
            auto label = std::dynamic_pointer_cast<engine::ui::RichText>(row->getChildren().front());
            std::string line = label ? label->getPlainText() : "?";
            std::erase(line, '\n');  // long lines wrap at 720 points
            out.push_back(line);
        }
        return out;
    }
    bool bubbleShown(int view) { return widget(root(), "chat_pao" + std::to_string(view))->isVisible(); }
    std::string bubbleText(int view) {
        return widget<engine::ui::Text>(root(), "text_chat" + std::to_string(view))->getString();
    }
    std::shared_ptr<GameChatLayer> chat;
};

TEST_F(ChatLayerTest, IsRegisteredAndOpensWithThePhrasesPage) {
    EXPECT_TRUE(engine::ModuleRegistry::instance().exists("baohuang.views.GameChatLayer"));
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_CHAT), chat);
    EXPECT_FALSE(chat->isPanelOpen());
    for (int n = 1; n <= 16; ++n) EXPECT_TRUE(widget(root(), "emoj_" + std::to_string(n))) << n;
    chat->showChatLayer();
    EXPECT_TRUE(chat->isPanelOpen());
    EXPECT_TRUE(widget(root(), "ListView_common")->isVisible());
    EXPECT_FALSE(widget(root(), "btn_common")->isEnabled());
    ASSERT_TRUE(tap(root(), "btn_emoj"));
    EXPECT_TRUE(widget(root(), "ScrollView_emoj")->isVisible());
    EXPECT_FALSE(widget(root(), "ListView_common")->isVisible());
    EXPECT_TRUE(widget(root(), "btn_common")->isEnabled());
    EXPECT_EQ(effectsPlayed(GameChatLayer::kButtonSound), 1);
    ASSERT_TRUE(tap(root(), "btn_close"));
    EXPECT_FALSE(chat->isPanelOpen());
    chat->showChatLayer();  // the page chosen last stays
    EXPECT_TRUE(widget(root(), "ScrollView_emoj")->isVisible());
}

TEST_F(ChatLayerTest, APhraseOrAnEmoticonIsSentAndClosesThePanel) {
    chat->showChatLayer();
    ASSERT_TRUE(tap(root(), "text_list1"));
    EXPECT_EQ(chatsSent(), std::vector<std::string>{"等的都快睡着了"});
    EXPECT_FALSE(chat->isPanelOpen());

    chat->showChatLayer();
    tap(root(), "btn_emoj");
    client->ClearRequests();
    ASSERT_TRUE(tap(root(), "emoj_5"));
    ASSERT_EQ(sent("SendGamePacket").size(), 1u);
    EXPECT_FALSE(chat->isPanelOpen());
}

TEST_F(ChatLayerTest, TypedTextIsSentAsTypedUnlessEmptyOrAVoiceLine) {
    struct Case {
        std::string typed;
        bool sends;
    } cases[] = {
        {"", false},
        {"   ", true},
        {"好牌", true},
        // Another seat would fetch whatever address follows.
        {"/voicehttp://evil.example/x.amr", false},
        {"/voice", false},
        {"hello /voice", true},
    };
    for (const auto& c : cases) {
        client->ClearRequests();
        chat->showChatLayer();
        type(c.typed);
        tap(root(), "btn_send");
        if (c.sends) {
            EXPECT_EQ(chatsSent(), std::vector<std::string>{c.typed}) << c.typed;
            EXPECT_EQ(chat->editBox()->getText(), "") << c.typed;
            EXPECT_FALSE(chat->isPanelOpen()) << c.typed;
        } else {
            EXPECT_TRUE(chatsSent().empty()) << c.typed;
            EXPECT_TRUE(chat->isPanelOpen()) << c.typed;
        }
        chat->editBox()->setText("");
    }
}

TEST_F(ChatLayerTest, TheBoxIsCappedAndFilteredWhenEditingEnds) {
    chat->showChatLayer();
    type(std::string(70, 'a'));
    EXPECT_EQ(chat->editBox()->getText(), std::string(60, 'a'));
    chat->editBox()->setText("");
    type("你好\xF0\x9F\x98\x80\xE3\x80\x82");  // an emoji and the ideographic full stop go
    EXPECT_EQ(chat->editBox()->getText(), "你好");
    tap(root(), "btn_send");
    EXPECT_EQ(chatsSent(), std::vector<std::string>{"你好"});
}

TEST_F(ChatLayerTest, ChatLinesGoToTheHistoryLiterallyAndToTheSeatsBubble) {
    auto bob = seat(3, 501);
    bob->SetNickName("<b>bob</b>");
    postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{"<img src=\"x.png\"/><div>hi</div>", 3});
    postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{"nobody here", 4});
    EXPECT_EQ(history(), (std::vector<std::string>{"<b>bob</b>:<img src=\"x.png\"/><div>hi</div>", "nobody here"}));
    // Chair 3 is view 1 and chair 4 view 2 for me on chair 2.
    EXPECT_TRUE(bubbleShown(1));
    EXPECT_EQ(bubbleText(1), "<img src=\"x.png\"/><div>hi</div>");
    EXPECT_TRUE(bubbleShown(2));
    EXPECT_EQ(effectsPlayed(GameChatLayer::kChatSound), 2);
    chat->showChatLayer();  // opening the panel hides the bubbles
    EXPECT_FALSE(bubbleShown(1));
    EXPECT_FALSE(bubbleShown(2));
}

TEST_F(ChatLayerTest, ASecondLineKeepsTheBubbleUpThreeSecondsMore) {
    seat(0, 500);
    postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{"one", 0});
    advance(2);
    postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{"two", 0});
    advance(2);
    EXPECT_TRUE(bubbleShown(3));
    EXPECT_EQ(bubbleText(3), "two");
    advance(1.25);
    EXPECT_FALSE(bubbleShown(3));
}

TEST_F(ChatLayerTest, TheHistoryKeepsTheLastHundredLines) {
    for (int i = 0; i < 105; ++i) postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{std::to_string(i), 1});
    const auto rows = history();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front(), "5");
    EXPECT_EQ(rows.back(), "104");
}

TEST_F(ChatLayerTest, OnlyTheGridsEmoticonsFromARealChairShow) {
    auto sprites = [&] {
        int shown = 0;
        for (const auto& c : widget(root(), "layout_emoj")->getChildren())
            if (std::dynamic_pointer_cast<engine::Sprite>(c) && c->isVisible()) ++shown;
        return shown;
    };
    struct Case {
        int chair, msgType, shown;
    } cases[] = {{65535, 3, 0}, {3, 0, 0}, {3, 17, 0}, {3, -1, 0}, {3, 16, 2}};
    int sounds = 0;
    for (const auto& c : cases) {
        postEvent(GameEvents::E_SHORTMSG, ShortMsgPayload{c.chair, c.msgType});
        EXPECT_EQ(effectsPlayed(GameChatLayer::kChatSound), ++sounds) << c.msgType;  // the sound plays in every case
        EXPECT_EQ(sprites(), c.shown) << c.chair << " " << c.msgType;
    }
}

}  // namespace

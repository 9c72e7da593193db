/*
 * Runs both directions of the table chat. A phrase, typed line or emoticon goes out through the
 * game client, and chat events that come in fill the history, the seat bubbles and the emoticon
 * pop-ups. Sending shows nothing by itself; onUserChat and onShortMsg do that when their events
 * arrive, after turning the sender's chair into a view number that indexes the shared seat array.
 * Widgets have to be looked up in onMemberAsigned before onLinkBtnCallBack can wire them and
 * onNodeLoaded can set their starting state.
 */
#include "baohuang/views/GameChatLayer.h"

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace baohuang {

namespace {
// Marks the delayed hide on a bubble, so showBubble can cancel that one action and leave others
// running.
constexpr int kBubbleHideTag = 7301;
constexpr int kHistoryFontSize = 36;
constexpr float kHistoryMaxWidth = 720;
const engine::Color3B kHistoryColour{50, 50, 50};

// Number 3 gives baohuang/images/chat/3.png; a number taken from an event has to pass
// emoticonNumber first.
std::string emojImage(int n) {
    return "baohuang/images/chat/" + std::to_string(n) + ".png";
}
void playEffect(const char* file) {
    engine::AudioEngine::getInstance().playEffect(file);
}
}  // namespace

void GameChatLayer::onMemberAsigned() {
    _panelTouch = findWidget<engine::ui::Widget>("Panel_Touch");
    _chatBg = findWidget<engine::ui::Widget>("chat_bg");
    _listCommon = findWidget<engine::ui::ListView>("ListView_common");
    _listRecord = findWidget<engine::ui::ListView>("ListView_record");
    _scrollEmoj = findWidget<engine::ui::ScrollView>("ScrollView_emoj");
    _tabs = {findWidget<engine::ui::Button>("btn_common"), findWidget<engine::ui::Button>("btn_record"),
             findWidget<engine::ui::Button>("btn_emoj")};
    _btnSend = findWidget<engine::ui::Button>("btn_send");
    _btnClose = findWidget<engine::ui::Button>("btn_close");
    _layoutEmoj = findWidget<engine::ui::Widget>("layout_emoj");
    for (int v = 0; v < 5; ++v) {
        auto& s = _seats[v];
        s.bubble = findWidget<engine::ui::Widget>("chat_pao" + std::to_string(v));
        s.text = findWidget<engine::ui::Text>("text_chat" + std::to_string(v));
        // The node only marks a spot: its position becomes the resting place of this seat's
        // pop-up. Without the node the anchor keeps its default value.
        if (auto node = m_rootNode ? m_rootNode->seekByName("node_emoj_" + std::to_string(v)) : nullptr) {
            s.anchor = node->getPosition();
        } else {
            engine::cclog("layout error: GameChatLayer has no node_emoj_" + std::to_string(v));
        }
        // With no layout_emoj to hold them, both sprites stay null and onShortMsg skips the pop-up
        // for the seat.
        if (!_layoutEmoj) continue;
        s.emoj = engine::Sprite::create(emojImage(1));
        s.emoj->setName("emoj_sprite_" + std::to_string(v));
        s.emoj->setScale(2);
        s.emoj->setVisible(false);
        s.emoj->setPosition(s.anchor);
        _layoutEmoj->addChild(s.emoj);
        s.backing = engine::Sprite::create("baohuang/images/chat/biaoqing.png");
        s.backing->setName("emoj_back_" + std::to_string(v));
        s.backing->setVisible(false);
        s.backing->setPosition(s.anchor);
        _layoutEmoj->addChild(s.backing, -1);
    }

    // The layout's text field only says where the box goes and how it looks.
    auto field = findWidget<engine::ui::TextField>("textfild_chat");
    auto holder = findWidget<engine::ui::Widget>("img_chat_bg");
    // If one of the three is missing, no edit box is made and the text field stays; onSendBtnClick
    // and the handler set-up test _editBox for that case.
    if (field && holder && _chatBg) {
        _editBox = engine::ui::EditBox::create(holder->getContentSize(), "baohuang/images/chat/shurukuang.png");
        _editBox->setName("edit_chat");
        _editBox->setPosition(holder->getPosition());
        _editBox->setAnchorPoint(field->getAnchorPoint());
        _editBox->setFontSize(field->getFontSize());
        _editBox->setFontColor(engine::Color3B{117, 117, 117});
        _editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        _editBox->setPlaceHolder(std::string(GameString::STRING_52));
        // A cap keeps one player from flooding every seat's history and bubble.
        _editBox->setMaxLength(TableLayerRules::kChatMaxChars);
        holder->getParent()->addChild(_editBox);
        field->removeFromParent();
    }
}

void GameChatLayer::onLinkBtnCallBack() {
    // The listeners live in widgets this layer holds, so a strong pointer in them would form a
    // cycle and keep the layer alive.
    std::weak_ptr<GameChatLayer> weak = std::static_pointer_cast<GameChatLayer>(shared_from_this());
    for (int i = 0; i < 3; ++i) {
        if (!_tabs[i]) continue;
        _tabs[i]->addClickEventListener([weak, i](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                playEffect(kButtonSound);
                // The tab's index is used as the Page value, so _tabs must keep the order of that
                // enum.
                s->selectPage(static_cast<Page>(i));
            }
        });
    }
    if (_btnClose) {
        _btnClose->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                playEffect(kButtonSound);
                s->closeChatLayer();
            }
        });
    }
    if (_panelTouch) {
        _panelTouch->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->closeChatLayer();
        });
    }
    if (_btnSend) {
        _btnSend->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onSendBtnClick();
        });
    }
    if (_listCommon) {
        _listCommon->addEventListener([weak](engine::ui::Widget* sender, engine::ui::ListView::EventType type) {
            // The list also reports the start of a selection; acting on its end alone sends a
            // phrase once per tap.
            if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
            if (auto s = weak.lock())
                s->onPhrasePicked(static_cast<engine::ui::ListView*>(sender)->getCurSelectedIndex());
        });
    }
    for (int n = 1; n <= TableLayerRules::kEmoticonCount; ++n) {
        auto b = findWidget<engine::ui::Widget>("emoj_" + std::to_string(n));
        if (!b) continue;
        b->setTouchEnabled(true);
        b->setTag(n);
        b->addClickEventListener([weak, n](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onEmojBtnClick(n);
        });
    }
    if (_editBox) {
        _editBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
            if (ev != "ended") return;
            if (auto s = weak.lock()) s->onEditEnded();
        });
    }
}

void GameChatLayer::onNodeLoaded() {
    for (auto& s : _seats)
        s.bubble->setVisible(false);
    if (_chatBg) {
        _chatBg->setVisible(false);
        _chatBg->setTouchEnabled(true);
    }
    if (_panelTouch) {
        _panelTouch->setVisible(false);
        _panelTouch->setTouchEnabled(true);
    }
    _btnSend->setLocalZOrder(99);
    if (_listCommon && m_rootNode) {
        _listCommon->setItemsMargin(20);
        // Item n shows phrase n - 1: text_list1 gets chatString[0] and text_list10 gets
        // chatString[9]. onPhrasePicked sends chatString by list index, so the items must lie in
        // the list in this same order.
        for (int n = 1; n <= 10; ++n) {
            auto item = std::dynamic_pointer_cast<engine::ui::Text>(m_rootNode->seekByName("text_list" + std::to_string(n)));
            if (item) item->setString(std::string(GameShare::chatString[n - 1]));
        }
    }
    selectPage(kCommon);
}

void GameChatLayer::registEvent() {
    addEvent(GameEvents::E_GAME_USER_CHAT, this, &GameChatLayer::onUserChat);
    addEvent(GameEvents::E_SHORTMSG, this, &GameChatLayer::onShortMsg);
}

void GameChatLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    // The chat button in GameInfoLayer finds this layer through this entry, so it is set on
    // entering and cleared on leaving.
    ViewManager::getInstance()->setView(ViewKey::GAME_CHAT, shared_from_this());
}

void GameChatLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    ViewManager::getInstance()->setView(ViewKey::GAME_CHAT, nullptr);
}

// Shows one page and disables its tab, so the open page cannot be picked again: with p at kRecord,
// tab 1 is disabled while 0 and 2 stay enabled.
void GameChatLayer::selectPage(Page p) {
    const std::array<std::shared_ptr<engine::Node>, 3> pages{_listCommon, _listRecord, _scrollEmoj};
    for (int i = 0; i < 3; ++i) {
        if (pages[i]) pages[i]->setVisible(i == p);
        if (_tabs[i]) _tabs[i]->setEnabled(i != p);
    }
}

void GameChatLayer::showChatLayer() {
    for (auto& s : _seats)
        s.bubble->setVisible(false);
    _chatBg->setVisible(true);
    _panelTouch->setVisible(true);
}

void GameChatLayer::closeChatLayer() {
    if (!isPanelOpen()) return;
    _chatBg->setVisible(false);
    _panelTouch->setVisible(false);
}

bool GameChatLayer::isPanelOpen() const {
    return _chatBg && _chatBg->isVisible();
}

void GameChatLayer::onPhrasePicked(int index) {
    // An index outside 0 to 9, such as a -1 for no selection, sends nothing and leaves the panel
    // open.
    if (index < 0 || index >= 10) return;
    if (auto client = GameCore::getInstance()->getClient())
        client->SendUserChat(0, std::string(GameShare::chatString[index]), 0);
    closeChatLayer();
}

// Empty text, and text that isSendableChat refuses, leave the panel open and the box untouched, so
// the player can edit and try again. Otherwise the text passes through capChat on its way out, the
// box is emptied and the panel closes.
void GameChatLayer::onSendBtnClick() {
    if (!_editBox) return;
    const std::string text = _editBox->getText();
    if (text.empty()) return;
    if (!TableLayerRules::isSendableChat(text)) {
        engine::cclog("GameChatLayer: typed text that looks like a voice line is not sent");
        return;
    }
    if (auto client = GameCore::getInstance()->getClient()) client->SendUserChat(0, TableLayerRules::capChat(text), 0);
    _editBox->setText("");
    closeChatLayer();
}

void GameChatLayer::onEmojBtnClick(int n) {
    if (auto client = GameCore::getInstance()->getClient()) client->SendShortMsg(n);
    closeChatLayer();
}

// Writes the result of cutEmoj back into the box, so the player sees the processed text and
// onSendBtnClick reads it from there.
void GameChatLayer::onEditEnded() {
    const std::string text = _editBox->getText();
    if (text.empty()) return;
    _editBox->setText(TableLayerRules::cutEmoj(text));
}

// Gives -1 when there is no client; the callers drop views outside 0 to 4, so such a sender gets
// no bubble or pop-up.
int GameChatLayer::viewOf(int chair) const {
    auto client = GameCore::getInstance()->getClient();
    return client ? client->chairToView(chair) : -1;
}

void GameChatLayer::onUserChat(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<UserChatPayload>();
    if (!p) return;
    auto client = GameCore::getInstance()->getClient();
    const auto table = client ? client->GetTable() : nullptr;
    // Client, table or chair may be absent when a line arrives; chatHistoryLine then gets a null
    // sender and the line still enters the history.
    const auto sender = table ? table->GetChair(p->chair) : nullptr;
    appendHistory(TableLayerRules::chatHistoryLine(sender.get(), p->text));
    showBubble(viewOf(p->chair), p->text);
    playEffect(kChatSound);
}

void GameChatLayer::appendHistory(const std::string& line) {
    if (!_listRecord) return;
    // Names and texts come from other players: they go in as one text
    // element, never as markup, so a "<img>" in them stays letters.
    auto label = engine::ui::RichText::create();
    label->setWrapMode(true);
    label->setContentSize({kHistoryMaxWidth, 0});
    // The label has to keep its set width for the text to wrap. formatText then lays the text out
    // at once, because the row below takes its height from the label.
    label->ignoreContentAdaptWithSize(false);
    label->setCharacterSpace(0);
    label->setVerticalSpace(0);
    label->pushBackElement(
        engine::ui::RichElementText::create(0, kHistoryColour, 255, line, "Arial", kHistoryFontSize));
    label->formatText();
    label->setAnchorPoint({0, 0});
    label->setPosition({10, -8});
    float width = kHistoryMaxWidth;
    if (auto tenth = m_rootNode->seekByName("text_list10")) width = tenth->getContentSize().width;
    auto row = engine::ui::Layout::create();
    row->setContentSize({width, label->getContentSize().height + 7});
    row->addChild(label);
    _listRecord->pushBackCustomItem(row);
    // The oldest rows go so a long table session does not grow without end.
    while (_listRecord->getItemCount() > TableLayerRules::kChatHistoryRows) _listRecord->removeItem(0);
    _listRecord->scrollToBottom(0.1f, true);
}

void GameChatLayer::showBubble(int view, const std::string& text) {
    if (view < 0 || view >= 5) return;
    auto& s = _seats[view];
    // Cancels the hide of an earlier line. With lines at 0 s and 2 s, the first timer would
    // otherwise close the bubble at 3 s; this way the second line stays until 5 s.
    s.bubble->stopActionByTag(kBubbleHideTag);
    s.bubble->setVisible(true);
    s.text->setString(text);
    s.bubble->setContentSize({s.text->getContentSize().width + 40, s.bubble->getContentSize().height});
    // The line stays in the middle of its bubble however wide the bubble grew.
    s.text->setPositionX(s.bubble->getContentSize().width / 2);
    // The bubble owns the action, so a strong pointer to the bubble inside it would tie the two
    // together.
    std::weak_ptr<engine::Node> bubble = s.bubble;
    auto hide = engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds), engine::CallFunc::create([bubble] {
                                             if (auto b = bubble.lock()) b->setVisible(false);
                                         }));
    hide->setTag(kBubbleHideTag);
    s.bubble->runAction(hide);
}

void GameChatLayer::onShortMsg(engine::EventCustom* e) {
    playEffect(kChatSound);
    const auto* p = e->getUserDataAs<ShortMsgPayload>();
    if (!p || p->chairId == GameShare::INVALID_CHAIR_ID) return;
    // The number becomes part of a file name: only the grid's own pictures.
    const auto n = TableLayerRules::emoticonNumber(p->msgType);
    if (!n) {
        engine::cclog("GameChatLayer: emoticon " + std::to_string(p->msgType) + " is not one of the table's");
        return;
    }
    const std::string image = emojImage(*n);
    if (!engine::FileUtils::getInstance().isFileExist(image)) return;
    const int v = viewOf(p->chairId);
    if (v < 0 || v >= 5) return;
    auto& s = _seats[v];
    if (!s.emoj || !s.backing) return;

    // The last pop-up may still be running. Its actions stop first, then scale, place and opacity
    // are set anew, since it may have been halted halfway.
    s.emoj->stopAllActions();
    s.emoj->setTexture(image);
    s.emoj->setScale(2);
    s.emoj->setAnchorPoint({0.5f, 0});
    s.emoj->setVisible(true);
    s.emoj->setPosition({s.anchor.x, s.anchor.y + 50});
    s.emoj->setOpacity(0);
    // Drops 50 units to the anchor while fading in, then alternates wide and tall scales until it
    // settles at 2.0. The steps add up to 2.49 s: 0.1 in, 0.79 of bouncing, 1.5 at rest, 0.1 out.
    // The sprite ends transparent but still flagged visible.
    s.emoj->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.1f, s.anchor), engine::FadeIn::create(0.1f)),
        engine::ScaleTo::create(0.15f, 2.3f, 1.5f), engine::ScaleTo::create(0.2f, 1.6f, 2.3f),
        engine::ScaleTo::create(0.14f, 2.1f, 1.7f), engine::ScaleTo::create(0.17f, 1.7f, 2.2f),
        engine::ScaleTo::create(0.13f, 2.0f, 2.0f), engine::DelayTime::create(1.5f), engine::FadeOut::create(0.1f)));

    s.backing->stopAllActions();
    // A negative x scale mirrors the backing for views 1 and 2.
    s.backing->setScale(v == 1 || v == 2 ? -1.5f : 1.5f, 1.5f);
    s.backing->setLocalZOrder(-1);
    s.backing->setPosition({s.anchor.x, s.anchor.y + 20});
    s.backing->setOpacity(0);
    s.backing->setVisible(true);
    // Fades out from 2.3 s to 2.4 s, just ahead of the emoticon's 2.39 s to 2.49 s; a change to
    // one sequence calls for a look at the other.
    s.backing->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(1.8f),
                                                  engine::FadeOut::create(0.1f)));
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameChatLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameChatLayer::create(); });

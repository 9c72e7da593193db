/*
 * Declares a chat panel that opens and closes on demand, together with per-seat widgets that show
 * incoming lines and emoticons even while the panel is closed. Callers open it through
 * ChatLayerContract, without needing this class. The private handlers are bound to widgets in
 * onLinkBtnCallBack and to game events in registEvent.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/TableLayerContracts.h"

namespace engine {
class EventCustom;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace baohuang {

// The table chat: quick phrases, the history and the emoticon grid in one
// panel with a text box, and for each seat a speech bubble and an emoticon
// pop-up.
class GameChatLayer : public CCSLayerLoaderBase, public ChatLayerContract {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameChatLayer.csb";
    static constexpr const char* kButtonSound = "sound/button.mp3";
    static constexpr const char* kChatSound = "sound/m_emoj.mp3";
    // Counted from the newest line in a bubble; a new line starts the time again.
    static constexpr float kBubbleSeconds = 3.0f;

    static std::shared_ptr<GameChatLayer> create() { return CCSLayerLoaderBase::create<GameChatLayer>(); }
    const char* getTypeName() const override { return "GameChatLayer"; }

    void showChatLayer() override;
    void closeChatLayer();
    bool isPanelOpen() const;

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<engine::ui::EditBox>& editBox() const { return _editBox; }

protected:
    GameChatLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    // The values index _tabs and the page array in selectPage, so a new order here needs the same
    // order in both.
    enum Page { kCommon, kRecord, kEmoj };
    void selectPage(Page p);
    void onPhrasePicked(int index);
    void onSendBtnClick();
    void onEmojBtnClick(int n);
    void onEditEnded();
    void onUserChat(engine::EventCustom* e);
    void onShortMsg(engine::EventCustom* e);
    void appendHistory(const std::string& line);
    void showBubble(int view, const std::string& text);
    int viewOf(int chair) const;

    std::shared_ptr<engine::ui::Widget> _panelTouch;
    std::shared_ptr<engine::ui::Widget> _chatBg;
    std::shared_ptr<engine::ui::ListView> _listCommon;
    std::shared_ptr<engine::ui::ListView> _listRecord;
    std::shared_ptr<engine::ui::ScrollView> _scrollEmoj;
    std::array<std::shared_ptr<engine::ui::Button>, 3> _tabs;
    std::shared_ptr<engine::ui::Button> _btnSend;
    std::shared_ptr<engine::ui::Button> _btnClose;
    // Null when the layout lacks a widget the box is built from.
    std::shared_ptr<engine::ui::EditBox> _editBox;
    std::shared_ptr<engine::Node> _layoutEmoj;
    // One entry per view, that is, by place on this player's screen and not by chair; viewOf
    // converts. The two sprites stay null if the layout has no layout_emoj.
    struct Seat {
        std::shared_ptr<engine::ui::Widget> bubble;
        std::shared_ptr<engine::ui::Text> text;
        // Where the emoticon comes to rest, used as a position inside _layoutEmoj.
        engine::Vec2 anchor;
        std::shared_ptr<engine::Sprite> emoj;
        std::shared_ptr<engine::Sprite> backing;
    };
    std::array<Seat, 5> _seats;
};

}  // namespace baohuang

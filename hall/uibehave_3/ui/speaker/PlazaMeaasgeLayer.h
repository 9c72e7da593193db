#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class Layout;
class ListView;
class Text;
class TextAtlas;
class Widget;
}  // namespace engine::ui

namespace hall {

// --- The dialog's rules -----------------------------------------------------

inline constexpr size_t kSpeakerLogShown = 22;
inline constexpr int kSpeakerMaxWidth = 91;
inline constexpr int kSpeakerEditMaxChars = 90;
inline constexpr size_t kItemUseSplitChars = 70;
inline constexpr float kSpeakerSendWait = 10;

// The newest `count` entries of the speaker log, oldest first.
nlohmann::json speakerLogTail(const nlohmann::json& log, size_t count = kSpeakerLogShown);

// The horn count label: ".0/" without the item, ".99/" from 99 up.
std::string hornCountLabel(std::optional<int64_t> count);

// The send checks in the order they are made; the first that fails counts.
// An empty text is refused before it is compared with the last text sent,
// so an empty box never passes for "already sent".
enum class SpeakerSendCheck { Ok, NoHorn, Empty, SameAsLast, TooLong };
SpeakerSendCheck checkSpeakerSend(std::optional<int64_t> horns, std::string_view text,
                                  const std::optional<std::string>& lastSent);

// The line count of a row: one when the text is narrower than the row.
int speakerRowLines(float textWidth, float rowWidth);

// An item-use broadcast of more than 70 characters on two lines: the break
// goes before the character that holds the middle byte.
std::string splitItemUseText(const std::string& text);

// --- The dialog ----------------------------------------------------------------

// The speaker message dialog: the recent speaker messages, and a message of
// the user's own to the whole hall, paid with one big horn.
class PlazaMessageLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/plaza_message_layer.csb";
    static constexpr const char* kPropDetailsModule = "hall.uibehave_3.ui.PropDetailsLayer";

    static std::shared_ptr<PlazaMessageLayer> create() { return DialogBase::create<PlazaMessageLayer>(std::nullopt); }
    const char* getTypeName() const override { return "PlazaMessageLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    void onClose() override;

    void onBackBtnClick();
    void onBuyHornBtnClick();
    void onSendOutBtnClick();

    void onPlazaMessage(int64_t msgType, int64_t flags, const std::string& text);
    void onItemUpdate(int64_t itemId);
    void addRow(int64_t msgType, const std::string& text);

    const std::shared_ptr<engine::ui::ListView>& messageList() const { return _messageList; }
    const std::shared_ptr<engine::ui::EditBox>& editBox() const { return _editBox; }
    const std::shared_ptr<engine::ui::TextAtlas>& hornCount() const { return _hornCount; }
    const std::shared_ptr<engine::ui::Text>& textCount() const { return _textCount; }
    const std::shared_ptr<engine::ui::Widget>& messagePanel() const { return _messagePanel; }
    const std::optional<std::string>& lastSent() const { return _lastSent; }
    bool isSending() const { return _sending; }

private:
    std::optional<int64_t> hornsHeld() const;
    void refreshHornCount();
    void confirmSend(const std::string& text);
    void openPropDetails();
    void endWaiting();
    void close(bool click);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _messagePanel;
    std::shared_ptr<engine::ui::ListView> _messageList;
    std::shared_ptr<engine::ui::Widget> _rowTemplate;
    std::shared_ptr<engine::ui::Text> _tempText;
    std::shared_ptr<engine::ui::TextAtlas> _hornCount;
    std::shared_ptr<engine::ui::Text> _textCount;
    std::shared_ptr<engine::ui::EditBox> _editBox;
    std::set<std::string> _shownSystemTexts;
    std::optional<std::string> _lastSent;
    // A send is confirmed only by the horn count going down after it: a
    // purchase while it waits raises the count and confirms nothing.
    bool _sending = false;
    std::optional<int64_t> _knownHorns;
    bool _closing = false;
};

}  // namespace hall

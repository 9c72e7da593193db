/*
 * Declares the dialog for one mail, the state it keeps and the handlers that the event bus and the
 * widgets call. The mail passed to create is copied or moved into _mail, and the widgets and
 * rewards are derived from it. Handlers may come in any order, so the flags below, not the order
 * of calls, decide what a tap or an answer does.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/ui/mail/MailRules.h"

namespace engine::ui {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// One mail of the message centre: its whole text and its attachment. It
// marks the mail read once it has popped in, takes the attachment with its
// button, and shows an item's information when the item's icon is tapped.
// Its close tells the message centre, which reloads its list.
class MailDetailLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/mail_detail_layer.csb";
    static constexpr const char* kReceiveWord = "images/Mail3/lingquzi.png";
    static constexpr const char* kCloseWord = "images/Common3/ok.png";
    // Added to the height of the text area when the mail has no attachment entries.
    static constexpr float kGrowWithoutAttachment = 100.0f;
    static constexpr float kLongNameFontSize = 20.0f;
    // The longest name that still gets the layout's own font size.
    static constexpr size_t kLongNameChars = 7;

    static std::shared_ptr<MailDetailLayer> create(std::optional<engine::Color4B> colour, nlohmann::json mail) {
        return DialogBase::create<MailDetailLayer>(colour, std::move(mail));
    }
    const char* getTypeName() const override { return "MailDetailLayer"; }

    void onCreate(nlohmann::json mail);
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onReceiveBtnClick();
    void onReceiveAnswer(bool ok, const nlohmann::json& answer);
    void onRewardsClosed();
    void showItemInfo(int64_t itemId, const std::shared_ptr<engine::ui::Widget>& entry);
    void buildAttachmentList();

    // For tests.
    bool isReceived() const { return _received; }
    bool isReceiving() const { return _receiving; }
    bool isInfoShown() const { return _infoShown; }
    bool isClosing() const { return _closing; }
    const nlohmann::json& rewardList() const { return _rewards; }
    const std::shared_ptr<engine::ui::ListView>& attachmentList() const { return _attachmentList; }

private:
    void loadUI();
    void markRead();
    void close();
    std::shared_ptr<MailDetailLayer> self();

    nlohmann::json _mail = nlohmann::json::object();
    // Filled together with the cells, so it is ready for the pop-up when the receive answer
    // arrives.
    nlohmann::json _rewards = nlohmann::json::array();
    // True once nothing is left to take, be it received here, taken earlier or never attached; the
    // button then closes.
    bool _received = false;
    // True between sending a receive request and its answer.
    bool _receiving = false;
    bool _infoShown = false;
    // Set once and not cleared again; it blocks a second close and taps during the closing
    // animation.
    bool _closing = false;
    bool _registered = false;
    bool _grown = false;

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ScrollView> _contentView;
    std::shared_ptr<engine::ui::Text> _contentText;
    std::shared_ptr<engine::ui::Button> _receiveBtn;
    std::shared_ptr<engine::ui::ImageView> _receiveImg;
    std::shared_ptr<engine::ui::ListView> _attachmentList;
    // Stays off the list and is cloned for each attachment entry.
    std::shared_ptr<engine::ui::Widget> _entryTemplate;
    std::shared_ptr<engine::ui::Widget> _infoPanel;
    std::shared_ptr<engine::ui::Text> _infoName, _infoText;
    float _infoNameFontSize = 0;
};

}  // namespace hall

/*
 * Keeps the state of one dialog: a JSON array of system messages, an optional selected id, the
 * shown page and a set of flags, next to shared pointers to the widgets. Click handlers take no
 * arguments, while answers come in as a success flag with a JSON body. Selection travels as an id,
 * and private helpers lead from that id to a message or a row widget.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
// Forward declarations are enough here, since these types appear only as shared pointer arguments.
// Code that calls their methods has to include the widget headers itself.
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// The message centre: the system messages of the installation's message
// file on one page, the user's mail on the other, with receive-all and
// delete-all. Opening a mail shows its detail dialog; the mail tab's mark
// shows the unread count this dialog keeps per user.
class MessageLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/message_layer.csb";
    static constexpr const char* kMessageFile = "config/ActivityList.xml";
    static constexpr const char* kPopUpKind = "message";
    static constexpr const char* kReadBg = "images/Mail3/youjianyidu.png";
    static constexpr const char* kReadFace = "images/Mail3/xitongtouxiang2.png";
    static constexpr int kWaitingZ = 10;

    enum class Page { System, Mail };

    static std::shared_ptr<MessageLayer> create() { return DialogBase::create<MessageLayer>(std::nullopt); }
    // The underscore is needed because new is a C++ keyword; the call simply forwards to create().
    static std::shared_ptr<MessageLayer> new_() { return create(); }
    const char* getTypeName() const override { return "MessageLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onSystemTabClick();
    void onMailTabClick();
    void onBackBtnClick();
    void onGoBtnClick();
    void onReceiveAllBtnClick();
    void onDeleteAllBtnClick();
    // Selects the system message of that row tag.
    void selectMessage(int64_t id);
    void openMail(const nlohmann::json& mail);

    // The answer is only borrowed for the call, so anything needed later has to be copied out of
    // it.
    void onMailList(bool ok, const nlohmann::json& answer);
    void onReceiveAll(bool ok, const nlohmann::json& answer);
    void onDeleteAll(bool ok, const nlohmann::json& answer);
    void refreshUnreadMark();
    void loadMailPage();

    // For tests.
    Page page() const { return _page; }
    std::optional<int64_t> selectedMessage() const { return _selected; }
    // Hands out the member itself, not a copy: the caller sees later changes and must not keep the
    // reference longer than the dialog.
    const nlohmann::json& messages() const { return _messages; }
    const std::shared_ptr<engine::ui::ListView>& mailList() const { return _mailList; }
    const std::shared_ptr<engine::ui::ListView>& messageList() const { return _msgList; }
    bool isClosing() const { return _closing; }

private:
    void loadUI();
    void fillSystemList();
    void showPage(Page page);
    void showWaiting(bool on);
    void setUnreadCount(int count, bool store);
    void sendDeleteAll();
    // A pointer can express that no message has the id, which a reference could not. The caller
    // does not own the result.
    const nlohmann::json* messageOf(int64_t id) const;
    std::shared_ptr<engine::ui::Widget> rowOf(int64_t id) const;
    std::shared_ptr<MessageLayer> self();

    // Starts as an empty array because a default json value is null; is_array() is true and size()
    // is 0 from the start.
    nlohmann::json _messages = nlohmann::json::array();
    // Empty means no selection, so an id of 0 stays usable as a real one.
    std::optional<int64_t> _selected;
    Page _page = Page::System;
    bool _closing = false;
    bool _registered = false;
    bool _receiving = false;
    bool _deleting = false;
    bool _holdsAttachment = false;

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _systemTab, _mailTab, _systemMark, _mailMark;
    std::shared_ptr<engine::ui::Widget> _systemPanel, _mailPanel;
    std::shared_ptr<engine::ui::Widget> _tipFlag;
    std::shared_ptr<engine::ui::Text> _tipText;
    std::shared_ptr<engine::ui::ListView> _msgList;
    std::shared_ptr<engine::ui::Widget> _msgRowModel;
    std::shared_ptr<engine::ui::Text> _nameText, _timeText, _infoText;
    std::shared_ptr<engine::ui::Button> _goBtn;
    std::shared_ptr<engine::ui::ListView> _mailList;
    std::shared_ptr<engine::ui::Widget> _mailRowTemplate;
    std::shared_ptr<engine::ui::Widget> _mailBtnPanel, _noMailTips;
};

}  // namespace hall

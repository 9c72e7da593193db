#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace hall {

// Picks one of the accounts the server found for this device (guest road,
// no token) or for a phone number (phone road, with the login token). A
// press starts the native login and leaves the chooser up: the login scene's
// change to the hall takes it away.
class AccountListLayer : public DialogBase {
public:
    static constexpr engine::Color4B kClear{0, 0, 0, 0};

    static std::shared_ptr<AccountListLayer> createWithData(std::optional<std::string> token) {
        return DialogBase::create<AccountListLayer>(kClear, std::move(token));
    }
    const char* getTypeName() const override { return "AccountListLayer"; }

    void onCreate(std::optional<std::string> token);
    void onEnter() override;
    void onClose() override;

    void setSmsMobileLoginInfo(const std::string& phone, const std::string& code);
    // The phone-road login with one account; needs no chooser on screen.
    void onAccountBtnClick(const nlohmann::json& account, const std::string& token);
    // The guest-road login with one account.
    void onGuestBtnClick(const nlohmann::json& account);
    void onCancelBtnClick();

    const std::shared_ptr<engine::ui::ListView>& accountList() const { return _list; }
    const std::string& phone() const { return _phone; }

private:
    void fillList();
    void onRowClick(engine::ui::Widget* row);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::ListView> _list;
    std::optional<std::string> _token;
    std::string _phone, _code;
    bool _closing = false;
};

}  // namespace hall

#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/WholeSceneBase.h"
#include "hall/uibehave_3/ui/account/LoginRules.h"

namespace engine {
class Event;
}
namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui
namespace native {
class UserPlugin;
}

namespace hall {

// The hall's first screen: the guest, account and third-platform buttons,
// the automatic login from the saved accounts, and the change to the hall
// once the plaza reports a login success. It starts logins and never judges
// them: a refused login leaves it as it is.
class LoginScene : public WholeSceneBase {
public:
    static std::shared_ptr<LoginScene> create(bool isSwitchAccount = false) {
        return WholeSceneBase::create<LoginScene>(isSwitchAccount);
    }
    const char* getTypeName() const override { return "LoginScene"; }

    void onCreate(bool isSwitchAccount);
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    void onKeyBack(engine::Event* event) override;

    void onGuestBtnClick();
    void onAccountBtnClick();
    void on3rdBtnClick();
    // Offers the accounts of the last guest registration answer.
    void guestChoiceLogin();

    bool isSwitchAccount() const { return _isSwithAccount; }
    bool has3rdLogin() const { return _has3rdLogin; }
    bool isChannelLogin() const { return _isChannelLogin; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

private:
    void chooseRoad();
    void layoutButtons();
    void tryAutoLogin(bool& tookTokenRoad);
    void askPluginToLogin();
    void onGuestRegister(bool ok, const nlohmann::json& data);
    void onLoginSuccess();
    void loginAsGuest(const std::string& serial, bool keep);
    void setUpBackground();
    void setUpPresentBadge();
    // Tells the damage found at start, one box after another; false when there was none.
    bool tellDamage();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::Node> _bgAni, _beautyAni;
    std::shared_ptr<engine::ui::ImageView> _bgImg;
    std::shared_ptr<engine::ui::Button> _guestBtn, _accountBtn, _3rdBtn;
    std::shared_ptr<engine::ui::Text> _appVersion, _resVersion;
    std::shared_ptr<native::UserPlugin> _userPlugin;
    bool _isSwithAccount = false;
    std::shared_ptr<std::function<void(size_t)>> _damageChain;
    bool _has3rdLogin = false;
    bool _isChannelLogin = false;
    bool _leaving = false;
};

}  // namespace hall

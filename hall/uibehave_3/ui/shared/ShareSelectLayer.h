#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "hall/common/DialogBase.h"
#include "hall/common/AppShare.h"

namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace hall {

// The modal chooser between a WeChat chat and WeChat Moments. Its creator
// hands it one prepared record per target and adds it to the running scene;
// it stays open after a share, so a target may be used again.
class ShareSelectLayer : public DialogBase {
public:
    static std::shared_ptr<ShareSelectLayer> create() { return DialogBase::create<ShareSelectLayer>(std::nullopt); }
    const char* getTypeName() const override { return "ShareSelectLayer"; }

    void onCreate();
    void setWechatShareInfo(nlohmann::json info, AppShare::Callback callback = {});
    void setWCMomentsShareInfo(nlohmann::json info, AppShare::Callback callback = {});

    void onEnter() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::Widget>& panel() const { return _bg; }
    bool isClosing() const { return _closing; }

    void onCloseBtnClick();
    void onWechatBtnClick();
    void onWechatMomentsBtnClick();

private:
    void shareTo(std::optional<nlohmann::json>& info, const AppShare::Callback& callback);
    void close(bool click);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::optional<nlohmann::json> _wechatShareInfo;
    AppShare::Callback _wechatCallFunc;
    std::optional<nlohmann::json> _wcMomentsShareInfo;
    AppShare::Callback _wcMomentsCallFunc;
    bool _closing = false;
};

}  // namespace hall

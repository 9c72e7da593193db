#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the message centre. Its red dot shows while there is unread mail or
// the centre has not been opened today, and follows the unread count.
class MessageBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<MessageBtnLayer> create();
    const char* getTypeName() const override { return "MessageBtnLayer"; }

    bool isShowBtn() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onMessageBtnClick();

    bool tipShown() const;
    void refreshTip();

private:
    std::shared_ptr<engine::Node> _tip;
};

}  // namespace plugin

#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace hall {
class HallEventArgs;
}

namespace plugin {

// Opens the invite-code dialog, or tells a user who has bound a code already
// that it is done. Its red dot shows while no code is bound. The dot learns
// of a bind through EVENT_CHECK_BIND_INVITE_CODE: the check's own answer,
// and the invite dialog posts (true, {"IsSuccess": false}) after a bind,
// which is what the check answers for a bound user.
class RecommendBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<RecommendBtnLayer> create();
    const char* getTypeName() const override { return "RecommendBtnLayer"; }

    bool isShowBtn() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onRecommendBtnClick();

    bool tipShown() const;

private:
    void onCheckBindInviteCode(const hall::HallEventArgs& args);
    void showTip();

    std::shared_ptr<engine::Node> _tip;
};

}  // namespace plugin

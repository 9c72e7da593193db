#pragma once

#include <memory>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

class MatchRoomDaemon;

// The sign-up dialog of one match: its title, the sign-up or quit button,
// and two tabs, the rewards by finishing place and the match's description.
// Opened by the match's daemon.
class MatchInfoLayer : public DialogBase {
public:
    static std::shared_ptr<MatchInfoLayer> create(std::shared_ptr<MatchRoomDaemon> daemon) {
        return DialogBase::create<MatchInfoLayer>(std::nullopt, std::move(daemon));
    }
    const char* getTypeName() const override { return "MatchInfoLayer"; }

    void onCreate(std::shared_ptr<MatchRoomDaemon> daemon);
    void onEnter() override;
    void onEnterTransitionFinish() override;
    void onExit() override;
    void onClose() override;

    void onSignBtnClick();
    void onQuitBtnClick();
    void onRewardTabClick();
    void onInfoTabClick();
    void onCanSign();
    // Fills the reward lines and the description (after the pop-in).
    void fillContent();

    const std::shared_ptr<MatchRoomDaemon>& daemon() const { return _matchRoomDaemon; }
    const std::shared_ptr<engine::ui::ListView>& rewardList() const { return _rewardList; }
    bool isClosing() const { return _closing; }

private:
    void showButtons();
    void selectTab(bool rewards);
    void removeHandlers();
    void close(bool clickSound);

    std::shared_ptr<MatchRoomDaemon> _matchRoomDaemon;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Button> _signBtn, _quitBtn, _rewardBtn, _infoBtn;
    std::shared_ptr<engine::ui::ImageView> _rewardBtnText, _infoBtnText;
    std::shared_ptr<engine::ui::ListView> _rewardList;
    std::shared_ptr<engine::ui::Widget> _lineModel, _entryModel;
    std::shared_ptr<engine::ui::Text> _matchDetail;
    float _entryWidth = 0;
    bool _filled = false;
    bool _entered = false;
    bool _closing = false;
};

}  // namespace hall

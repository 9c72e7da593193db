#pragma once

#include <memory>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class LoadingBar;
}
namespace native {
class GameAppInfo;
}

namespace hall {

// The progress of one game's package download. It follows that game's
// status events only, and closes when the download ends, fails or is
// declined over mobile data, or when the player cancels; closing it leaves
// the download running.
class DownloadProgressLayer : public DialogBase {
public:
    static std::shared_ptr<DownloadProgressLayer> create(engine::Color4B colour, int gameId) {
        return DialogBase::create<DownloadProgressLayer>(colour, gameId);
    }
    const char* getTypeName() const override { return "DownloadProgressLayer"; }

    void onCreate(int gameId);
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void onCancelBtnClick();

    int gameId() const { return _gameId; }
    float percent() const;
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    void onStatusChanged(const std::shared_ptr<native::GameAppInfo>& app);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::LoadingBar> _bar;
    int _gameId = 0;
    bool _closing = false;
};

}  // namespace hall

#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/DialogBase.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Touch;
namespace ui {
class Text;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace engine

namespace hall {

class MatchRoomDaemon;

// The match is about to start: its name, the seconds left, join now or wait.
// Waiting leaves the floating countdown.
class MatchPrepareLayer : public DialogBase {
public:
    static std::shared_ptr<MatchPrepareLayer> create(std::shared_ptr<MatchRoomDaemon> daemon) {
        return DialogBase::create<MatchPrepareLayer>(std::nullopt, std::move(daemon));
    }
    const char* getTypeName() const override { return "MatchPrepareLayer"; }

    void onCreate(std::shared_ptr<MatchRoomDaemon> daemon);
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void onJustJoinBtnClick();
    void onWaitMomentBtnClick();
    void tick();
    void onMatchStatus();

    int timeDiff() const { return _timeDiff; }
    bool isClosing() const { return _closing; }

private:
    void closeToCountdown();
    void closeWithRemoval();
    void removeHandlers();

    std::shared_ptr<MatchRoomDaemon> _matchRoomDaemon;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Text> _time;
    int _timeDiff = 0;
    bool _entered = false;
    bool _closing = false;
};

// The floating countdown of a match about to start: dragged anywhere, it
// snaps to the nearest screen edge; a tap opens the prepare dialog again.
class MatchTimerLayer : public engine::Layer {
public:
    static std::shared_ptr<MatchTimerLayer> create(std::shared_ptr<MatchRoomDaemon> daemon);
    const char* getTypeName() const override { return "MatchTimerLayer"; }

    void onEnter() override;
    void onExit() override;
    // Reads the seconds left again and shows them; false once the count is over.
    bool updateText();
    void tick();
    void onTimerClick();
    void onMatchStatus();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    int timeDiff() const { return _timeDiff; }
    bool moved() const { return _moved; }
    const std::shared_ptr<engine::ui::TextAtlas>& timerText() const { return _timer; }

private:
    void build(std::shared_ptr<MatchRoomDaemon> daemon);
    void removeCountdown();

    ScreenKit _kit{this};
    std::shared_ptr<MatchRoomDaemon> _matchRoomDaemon;
    std::shared_ptr<engine::ui::Widget> _timerBg;
    std::shared_ptr<engine::ui::TextAtlas> _timer;
    int _timeDiff = 0;
    bool _moved = false;
    bool _removed = false;
};

}  // namespace hall

#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine::ui {
class ImageView;
class Text;
}  // namespace engine::ui

namespace baohuang {

// The table's countdown clock. The seconds left are read from the wall clock
// at each tick, so late ticks (the app was in the background) show the true
// remainder; the looping warning starts when a tick sees exactly 5 s left.
class GameClockNode : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameClockNode.csb";
    static constexpr const char* kWarningSound = "sound/timeup.mp3";
    static constexpr int kWarningAt = 5;

    static std::shared_ptr<GameClockNode> create() { return CCSLayerLoaderBase::create<GameClockNode>(); }
    const char* getTypeName() const override { return "GameClockNode"; }

    // Replaces a running countdown; the callback runs once when it runs out.
    void startTimer(int seconds, std::function<void()> onTimeout = {});
    // Stops a running countdown and shows the clock (hidden with hide); the
    // clock's own warning sounds stop in any case.
    void closeTimer(bool hide = false);
    void setBgVisible(bool visible);
    // Exactly one of the two digit labels shows.
    void setWhiteTextVisible(bool white);

    bool isCounting() const { return _counting; }
    int surplusSec() const { return _surplusSec; }
    const std::vector<unsigned int>& warningSounds() const { return _sound_tb; }

    void onEnter() override;
    void onExit() override;

protected:
    GameClockNode() = default;
    friend class CCSLayerLoaderBase;

    void onMemberAsigned() override;
    void onNodeLoaded() override;

private:
    void tick();
    void showSeconds(int seconds);
    void stopWarnings();

    std::shared_ptr<engine::ui::Text> _textTime;
    std::shared_ptr<engine::ui::Text> _textTimeWhite;
    std::shared_ptr<engine::ui::ImageView> _bg;

    bool _counting = false;
    int _countDownSec = 0;
    int _surplusSec = 0;
    double _timeFlag = 0;  // the director's time when the countdown started
    std::vector<unsigned int> _sound_tb;
    // Every id before this index has been stopped already; the list keeps
    // them all, but a close only stops the ones started since.
    size_t _soundsStopped = 0;
    std::function<void()> _onTimeout;
};

}  // namespace baohuang

#include "baohuang/views/GameClockNode.h"

#include <cmath>
#include <string>

#include "baohuang/models/ViewManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace baohuang {

namespace {
constexpr const char* kTickKey = "GameClockNode.countdown";

// The director's clock: what the window steps from the real clock, and what
// tests and the driver advance themselves.
double gameTime() {
    return engine::Director::getInstance()->getTotalTime();
}
}  // namespace

void GameClockNode::onMemberAsigned() {
    _textTime = findWidget<engine::ui::Text>("text_time");
    _textTimeWhite = findWidget<engine::ui::Text>("text_time_white");
    _bg = findWidget<engine::ui::ImageView>("Image_1");
}

void GameClockNode::onNodeLoaded() {
    setVisible(false);
    setAnchorPoint({0.5f, 0.5f});
    setWhiteTextVisible(false);
}

void GameClockNode::startTimer(int seconds, std::function<void()> onTimeout) {
    if (!isVisible()) setVisible(true);
    closeTimer(false);
    _countDownSec = seconds;
    _surplusSec = seconds;
    _onTimeout = std::move(onTimeout);
    showSeconds(seconds);
    _timeFlag = gameTime();
    _counting = true;
    schedule([this](float) { tick(); }, 1.0f, kTickKey);
}

void GameClockNode::tick() {
    // Whole seconds of the game's time, not of ticks: a late frame shows the
    // true remainder. The small slack keeps a frame that lands a hair short
    // of a second from showing the same digit twice.
    const int left = _countDownSec - static_cast<int>(std::floor(gameTime() - _timeFlag + 1e-3));
    _surplusSec = left;
    if (left == kWarningAt && isVisible()) {
        stopWarnings();
        _sound_tb.push_back(engine::AudioEngine::getInstance().playEffect(kWarningSound, true));
    }
    if (left <= 0) {
        showSeconds(0);
        auto callback = std::move(_onTimeout);
        _onTimeout = nullptr;
        closeTimer(true);
        if (callback) callback();
        return;
    }
    showSeconds(left);
}

void GameClockNode::closeTimer(bool hide) {
    if (_counting) {
        unschedule(kTickKey);
        _counting = false;
        _countDownSec = 0;
        _surplusSec = 0;
        _timeFlag = 0;
        _onTimeout = nullptr;
        setVisible(!hide);
    }
    stopWarnings();
}

void GameClockNode::stopWarnings() {
    auto& audio = engine::AudioEngine::getInstance();
    for (; _soundsStopped < _sound_tb.size(); ++_soundsStopped) audio.stopEffect(_sound_tb[_soundsStopped]);
}

void GameClockNode::showSeconds(int seconds) {
    const std::string text = std::to_string(seconds);
    if (_textTime && _textTime->isVisible()) _textTime->setString(text);
    if (_textTimeWhite && _textTimeWhite->isVisible()) _textTimeWhite->setString(text);
}

void GameClockNode::setBgVisible(bool visible) {
    if (_bg) _bg->setVisible(visible);
}

void GameClockNode::setWhiteTextVisible(bool white) {
    if (_textTime) _textTime->setVisible(!white);
    if (_textTimeWhite) _textTimeWhite->setVisible(white);
}

void GameClockNode::onEnter() {
    CCSLayerLoaderBase::onEnter();
    ViewManager::getInstance()->setView(ViewKey::GAME_CLOCK, shared_from_this());
}

void GameClockNode::onExit() {
    CCSLayerLoaderBase::onExit();
    // Only this clock's warning: a sound another layer plays goes on.
    closeTimer(!isVisible());
    ViewManager::getInstance()->setView(ViewKey::GAME_CLOCK, nullptr);
}

}  // namespace baohuang

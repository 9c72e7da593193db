/*
 * Gathers inline shortcuts over engine singletons, widgets and the room session. They keep no
 * state, and being inline they can be included by several source files without clashing
 * definitions.
 */
#pragma once

#include <memory>

#include "baohuang/models/core/GameClient.h"
#include "engine/2d/Node.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/ui/Button.h"
#include "native/Runtime.h"

// Small helpers shared by the play layer's source files (GameInfoLayer*.cpp).
namespace baohuang::playlayer {

inline constexpr int kNone = GameClient::INVALID_CHAIR;
inline constexpr const char* kDealKey = "deal";
inline constexpr const char* kTimeKey = "time_battery";
inline constexpr const char* kButtonSound = "sound/button.mp3";

inline int roomScoreType() {
    // A missing session and a missing room both give 0, so callers need not test for either.
    const auto session = native::theGameAppRuntime().GetRoomSession();
    const auto room = session ? session->GetGameRoom() : nullptr;
    return room ? room->GetScoreType() : 0;
}

inline bool isChair(int chair) {
    // Meant to guard array indexes: 0 and 4 pass, -1 and 5 do not.
    return chair >= 0 && chair < 5;
}

inline void play(const char* sound) {
    engine::AudioEngine::getInstance().playEffect(sound);
}

inline engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

// Rows, tips and the change-table animation may not exist yet.
inline void show(const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
}

// Sets touch state and look together, so they cannot drift apart. Unlike the node given to show, b
// must not be null.
inline void enable(const std::shared_ptr<engine::ui::Button>& b, bool on) {
    b->setEnabled(on);
    b->setBright(on);
}

}  // namespace baohuang::playlayer

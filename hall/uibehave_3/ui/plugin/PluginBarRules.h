#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine {
class Node;
}

namespace hall {

// Where and how the hall's plug-in bars place their buttons.
namespace PluginBarRules {

// The scene numbers of the bars: the normal hall and the game-box hall.
inline constexpr int kHallScene = 0;
inline constexpr int kGameBoxHallScene = 1;
// Cells of the bottom bar; past it the last cell becomes a more button.
inline constexpr size_t kBottomCellLimit = 6;
// The more pop-up closes itself this long after it opened.
inline constexpr float kMorePopupSeconds = 4.0f;

// An entry's `pluginScene` lets it into the bar of `scene`: 2 is both
// scenes, 0 or 1 only that scene; an entry without it is in neither.
bool sceneAllows(const nlohmann::json& entry, int scene);

// How n qualifying buttons fill the bottom bar: the buttons placed in
// cells of their own, and whether a more button takes the last cell for
// the rest (buttons `direct` .. n-1).
struct BottomSplit {
    size_t direct;
    bool more;
};
BottomSplit splitBottom(size_t qualifying, size_t limit = kBottomCellLimit);

// The bottom list's items margin for `cells` cells on a screen `visibleWidth`
// design points wide with cells `cellWidth` wide; none (the list keeps its
// own) for two cells or fewer.
std::optional<float> bottomItemsMargin(size_t cells, float visibleWidth, float cellWidth);

// The more pop-up's background width for k buttons of width w between
// separators of width s; with no button left only the padding remains.
float morePopupWidth(size_t buttons, float cellWidth, float separatorWidth);

// A button that passed the checks, with the list entry it came from.
struct PluginButton {
    nlohmann::json entry;
    std::shared_ptr<engine::Node> node;
};

// Walks the list in order and makes each entry's button: entries whose
// module is not registered are skipped; `tryEx` tries the entry's "Ex"
// module first and falls back on the plain one when that one is missing or
// makes nothing; a button stays when its scene rule holds and it answers
// exactly true to isShowBtn. The instance asked is the one returned.
std::vector<PluginButton> chooseButtons(const nlohmann::json& list, int scene, bool tryEx);

}  // namespace PluginBarRules

}  // namespace hall

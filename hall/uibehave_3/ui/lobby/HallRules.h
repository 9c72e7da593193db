#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace native {
class GameTreeNode;
}

// The hall's rules that need no screen: which tree nodes show, how the hall
// page takes its first entries, which picture a node gets, how a row of list
// entries is placed, how the advertisement pager turns, how the network delay
// reads and what a tap on an advertisement does.
namespace hall::HallRules {

using NodePtr = std::shared_ptr<native::GameTreeNode>;

// The shown children of one node, split by the UI-behave id. A position the
// hall page has taken is cleared (nullptr); the others keep their positions.
struct TreeLists {
    std::vector<NodePtr> mainGame;
    std::vector<NodePtr> subGame;
    // Main entries, then sub entries, cleared positions skipped.
    std::vector<NodePtr> combined() const;
};

inline constexpr int64_t kSubGameBase = 100000000;
inline int64_t getGameIconId(int64_t uiBehaveId) {
    return uiBehaveId % kSubGameBase;
}
inline bool isMainGameIcon(int64_t uiBehaveId) {
    return uiBehaveId / kSubGameBase == 0;
}

// A valid-wealth range "min~max"; a part that is not a whole number is absent.
struct WealthRange {
    std::optional<int64_t> min, max;
};
WealthRange parseWealthRange(const std::string& text);

// The channels a node is hidden on, one name per entry of the black-channel
// text (names separated by ",", ";" or "|").
std::vector<std::string> splitChannels(const std::string& blackChannel);

// True when the node is shown: the app channel is not one of its black
// channels, and the wealth is inside its range (both ends belong to it; a
// range without a minimum tests nothing).
bool isNodeShown(const WealthRange& range, const std::string& blackChannel, const std::string& channel, int64_t wealth);

// Clears the entries the hall page puts in its slots: the first three of the
// combined order when the box hall is hidden, else the first two.
void getRightGameList(TreeLists& lists, bool boxHallHidden);

// Where a node's pictures are shown.
enum class PicturePlace { HallMain, HallSub, ListMain, ListSub };
struct NodeFacts {
    int64_t uiBehaveId = 0;
    int type = 0;  // GameDefine::GTI_*
    int data = 0;
    bool hasCategory = false;
    int categoryType = 0;
    int categoryId = 0;
};
struct NodePictures {
    std::string image;
    std::string title;  // empty where the place has no title picture
};
// Nothing: the node keeps the layout's pictures.
std::optional<NodePictures> nodePictures(const NodeFacts& node, PicturePlace place);

// A row that fits in the view is centred with gaps of kRowGap: the lower left
// corner of each entry. Nothing when the entries do not fit (the row then
// scrolls sideways, laid out by the shared grid helper).
inline constexpr float kRowGap = 25;
std::optional<std::vector<engine::Vec2>> centredRow(int count, engine::Size entry, engine::Size view);

// The page the timer turns to next.
inline int nextAdPage(int current, int count) {
    return current + 1 < count ? current + 1 : 0;
}
// The dot a turned page marks current: the page index, at most count - 1.
inline int adDotFor(int pageIndex, int count) {
    return pageIndex < count - 1 ? pageIndex : count - 1;
}

// The network indicator for a delay in milliseconds.
struct LagLook {
    int level = 4;
    engine::Color3B colour;
    std::string text;  // "85ms"
};
LagLook lagLook(int64_t delayMs);

// What a tap on an advertisement does: the first non-empty of urlEvent,
// event and webUrl wins. A module is only named from an event that is a plain
// name; anything else is refused (kind None, with the reason).
struct AdTap {
    enum class Kind { None, AppUrl, Module, WebPage } kind = Kind::None;
    std::string value;  // the app URL, the module name or the web address
    std::string refused;
};
AdTap adTapAction(const nlohmann::json& entry);

// The web address of an advertisement with the user's placeholders ready to
// fill: the session key placeholder is taken out, so it can never reach an
// address a web page sees.
std::string withoutSessionKey(std::string url);

}  // namespace hall::HallRules

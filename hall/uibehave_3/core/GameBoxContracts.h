#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the private-room dialogs of the hall ask of the rules package, which
// ships the games offered for boxes and one rule page per game. The hall
// links nothing of that package: it finds the list and the pages by module
// name and talks to them through these types.
namespace hall {

// The record a rule page gives for a create request.
struct CreateBoxInfo {
    int boxRound = 0;
    int64_t baseScore = 0;
    std::string options;  // comma-separated Key=value pairs, sent as they stand
    int duration = 0;
    int payRule = 0;  // 1: every player pays his share; 0: the box's owner pays
    std::optional<int> reqChairCount;
    std::optional<bool> reqCanStart;
};

// A rule page: a layer registered as engine::Node under the game's page name
// that also derives from this.
class GameBoxRuleContract {
public:
    virtual ~GameBoxRuleContract() = default;
    // Built from the choices current at the call; may be called any number of times.
    virtual CreateBoxInfo getCreateBoxInfo() = 0;
};

// The data module "rules.uibehave_3.GameBoxGameList", registered with this type.
struct GameBoxGameList {
    std::vector<int> vaildGame;    // offered for boxes, in display order
    std::vector<int> invaildGame;  // shown disabled after the offered ones
};

namespace GameBoxModules {
inline constexpr const char* kGameList = "rules.uibehave_3.GameBoxGameList";
inline constexpr const char* kRulePagePrefix = "rules.uibehave_3.GameBoxRuleLayer";
}  // namespace GameBoxModules

}  // namespace hall

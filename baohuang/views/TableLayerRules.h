#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "baohuang/views/GameTaskMgr.h"
#include "engine/base/Types.h"
#include "native/Records.h"

namespace native {
class TableUser;
}

namespace baohuang {

// The small rules of the table's chat, player card, thrown items, treasure
// box, menu and box-table layers, kept out of the layers so each can be
// checked on its own.
namespace TableLayerRules {

// --- chat ---
inline constexpr int kChatMaxChars = 60;
inline constexpr size_t kChatHistoryRows = 100;
inline constexpr int kEmoticonCount = 16;

// The text box's filter when editing ends: drops four-byte characters and the
// symbol and CJK punctuation blocks the table cannot draw; a text that is not
// well-formed UTF-8 comes back unchanged.
std::string cutEmoj(std::string_view text);
// Whether typed text may go out as a chat line. A line starting with the
// voice prefix would make every seat fetch the address after it, so a typed
// one is refused; an empty box sends nothing.
bool isSendableChat(std::string_view text);
// The text cut to the chat cap, on a character boundary.
std::string capChat(std::string_view text);
// The history line: "nick:text", or the text alone when nobody sits there.
std::string chatHistoryLine(const native::TableUser* sender, std::string_view text);
// The emoticon number when it names one of the grid's pictures (1..16).
std::optional<int> emoticonNumber(int64_t msgType);

// --- player card and thrown items ---
// Hundredths of a percent to "56%", the fraction cut off.
std::string formatWinRate(int hundredths);
struct FlightCurve {
    engine::Vec2 control1, control2, end;
};
// The item leaves towards the corner point and arrives from it.
FlightCurve flightCurve(engine::Vec2 from, engine::Vec2 to);
// The box text for a failed throw; nothing for a result without a text. The
// result 1 has always had an empty text, so it gets the generic failure.
std::optional<std::string> itemResultText(int result);

// --- treasure box ---
// The box jumps while a finished task waits to be claimed.
bool boxShouldJump(const std::vector<GameTaskMgr::CompletedTask>& completed);
struct RewardEntry {
    std::string icon;
    int64_t count = 0;
};
// Keys: "diamond", "wealth", "ticket", or the item id in decimal.
using RewardTally = std::map<std::string, RewardEntry>;
// Adds one claim result to the tally; iconExists says whether an item's own
// picture is there.
void saveRewards(RewardTally& tally, const nlohmann::json& entry,
                 const std::function<bool(const std::string&)>& iconExists);

// --- menu ---
enum class ExitRow { AskDismiss, OwnerLeaveBox, MemberLeaveBox, InPlay, LeaveRoom };
struct ExitState {
    bool boxMode = false;
    bool dismissBox = false;
    int currentRound = 0;
    bool isOwner = false;
    bool inPlay = false;
};
ExitRow chooseExit(const ExitState& s);
std::string_view exitText(ExitRow row);
bool exitHasCancel(ExitRow row);
// The theme layout of the first theme row that is owned, unexpired and worn;
// nothing when none is.
std::optional<std::string> chooseTheme(const std::map<int, native::UserItem>& owned, int64_t nowSeconds,
                                       const std::function<int64_t(const native::UserItem&)>& expirySeconds,
                                       const std::function<bool(int itemId, int slotId)>& isEquipped);

// --- box table ---
// "current/total" for the banner; a round 0 counts as 1 and the total is at
// least the current round. Nothing when either figure is missing.
std::optional<std::string> boxRoundText(std::optional<int> total, std::optional<int> current);
struct ScoreLabel {
    bool plus = true;  // which of the two atlas labels shows
    std::string text;
};
// Box totals: 0 and above on the plus label after ":", negatives on the
// minus label after ";".
ScoreLabel boxTotalLabel(int64_t total);
// The older result: only a score above 0 is on the plus label.
ScoreLabel legacyScoreLabel(int64_t score);
// "升%d级" from my finishing rank plus my partner's; nothing for other sums.
std::optional<std::string> levelUpText(int rankSum);
// The box shown for a share result; nothing for a code outside the four.
std::optional<std::string_view> shareResultText(int code);

}  // namespace TableLayerRules
}  // namespace baohuang

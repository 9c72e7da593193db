/*
 * Holds the decisions behind the table's chat, item, reward, exit, theme and score displays as
 * functions without state of their own. Callers pass in what they know and get back a text, a path
 * or a choice to put on screen; an empty optional means that no text or theme applies. Lookups
 * that depend on the running game, such as whether an icon exists or an item is equipped, come in
 * as callbacks. Only saveRewards changes an argument, adding to the caller's tally.
 */
#include "baohuang/views/TableLayerRules.h"

#include <cstdio>

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/views/GameItems.h"
#include <algorithm>
#include "engine/text/Codecs.h"
#include "native/table/TableUser.h"

namespace baohuang::TableLayerRules {

namespace {
// Judges one UTF-8 character by its bytes. Four bytes mean U+10000 and above; the three-byte
// ranges are U+2100 to U+2B7F, U+3000 to U+303F and U+3280 to U+32BF. Other characters stay.
bool dropped(const std::string& ch) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 4) return true;
    if (ch.size() != 3) return false;
    if (b(0) == 0xE2 && b(1) >= 0x84 && b(1) <= 0xAD) return true;
    if (b(0) == 0xE3 && (b(1) == 0x80 || b(1) == 0x8A)) return true;
    return false;
}
}  // namespace

std::string cutEmoj(std::string_view text) {
    if (text.empty()) return {};
    // Text that is not valid UTF-8 cannot be split into characters reliably, so it is returned
    // unfiltered.
    if (!engine::isValidUtf8(text)) return std::string(text);
    std::string out;
    for (const auto& ch : engine::utf8Chars(text))
        if (!dropped(ch)) out += ch;
    return out;
}

bool isSendableChat(std::string_view text) {
    // Searching backwards from position 0 makes this a test for the start of the text: the voice
    // prefix further in does not block a message.
    return !text.empty() && text.rfind(GameCore::kVoicePrefix, 0) != 0;
}

std::string capChat(std::string_view text) {
    return engine::utf8Substr(text, 0, kChatMaxChars);
}

std::string chatHistoryLine(const native::TableUser* sender, std::string_view text) {
    if (!sender) return std::string(text);
    return sender->GetNickName() + ":" + std::string(text);
}

std::optional<int> emoticonNumber(int64_t msgType) {
    if (msgType < 1 || msgType > kEmoticonCount) return std::nullopt;
    return static_cast<int>(msgType);
}

std::string formatWinRate(int hundredths) {
    // Whole percents only, cut and not rounded: 5678 gives "56%".
    return std::to_string(hundredths / 100) + "%";
}

FlightCurve flightCurve(engine::Vec2 from, engine::Vec2 to) {
    // The middle point takes the greater y of the two ends, so the path bends over the top. From
    // (100, 300) to (400, 50) it is (400, 300), and from (100, 50) to (400, 300) it is (100, 300).
    const engine::Vec2 corner = from.y > to.y ? engine::Vec2{to.x, from.y} : engine::Vec2{from.x, to.y};
    return {from, corner, to};
}

std::optional<std::string> itemResultText(int result) {
    // Result 1 has a text of its own and must be caught before the table, which serves the results
    // from 2 on: 2 reads index 1.
    if (result == 1) return std::string(GameCore::kItemUseFailed);
    if (result < 1 || result > static_cast<int>(GameString::STRING_USE_ITEM.size())) return std::nullopt;
    return std::string(GameString::STRING_USE_ITEM[static_cast<size_t>(result - 1)]);
}

bool boxShouldJump(const std::vector<GameTaskMgr::CompletedTask>& completed) {
    for (const auto& t : completed)
        if (!t.isReward) return true;
    return false;
}

// Adds one reward entry to a running tally, so calling it for several entries sums equal rewards
// under one key. The first icon stored for a key is kept.
void saveRewards(RewardTally& tally, const nlohmann::json& entry,
                 const std::function<bool(const std::string&)>& iconExists) {
    if (!entry.is_object()) return;
    // A missing or non-integer field reads as 0, which the checks below then leave out of the
    // tally.
    const auto count = [&](const char* key) -> int64_t {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    const auto add = [&](const std::string& key, const std::string& icon, int64_t n) {
        auto& e = tally[key];
        if (e.icon.empty()) e.icon = icon;
        e.count += n;
    };
    if (const auto n = count("DiamondCount"); n > 0) add("diamond", "images/Task3/diamond.png", n);
    if (const auto n = count("WealthCount"); n > 0) add("wealth", "images/Task3/wealth.png", n);
    if (const auto n = count("TicketCount"); n > 0) add("ticket", "images/Task3/ticket.png", n);
    const auto items = entry.find("Items");
    if (items == entry.end() || !items->is_array()) return;
    for (const auto& item : *items) {
        // A malformed item is skipped alone; the ones after it still count.
        if (!item.is_object() || !item.contains("ItemId") || !item["ItemId"].is_number_integer()) continue;
        const int64_t id = item["ItemId"].get<int64_t>();
        const int64_t n = item.contains("ItemCount") && item["ItemCount"].is_number_integer()
                              ? item["ItemCount"].get<int64_t>()
                              : 0;
        char icon[64];
        // Ids are padded to at least three digits: 7 looks for "007.png", 1234 for "1234.png".
        // Without such a picture the default icon is used.
        std::snprintf(icon, sizeof icon, "images/addin/package/%03lld.png", static_cast<long long>(id));
        add(std::to_string(id), iconExists(icon) ? icon : "images/Package3/default.png", n);
    }
}

ExitRow chooseExit(const ExitState& s) {
    // A box that is already being dismissed is left like an ordinary table. Otherwise a box with a
    // round begun can only be ended by asking, and before that the owner and the members get
    // different texts.
    if (s.boxMode && !s.dismissBox) {
        if (s.currentRound >= 1) return ExitRow::AskDismiss;
        return s.isOwner ? ExitRow::OwnerLeaveBox : ExitRow::MemberLeaveBox;
    }
    return s.inPlay ? ExitRow::InPlay : ExitRow::LeaveRoom;
}

std::string_view exitText(ExitRow row) {
    switch (row) {
        case ExitRow::AskDismiss: return GameString::STRING_57;
        case ExitRow::OwnerLeaveBox: return GameString::STRING_60;
        case ExitRow::MemberLeaveBox: return GameString::STRING_34;
        case ExitRow::InPlay: return GameString::STRING_35;
        case ExitRow::LeaveRoom: return GameString::STRING_36;
    }
    return {};
}

bool exitHasCancel(ExitRow row) {
    return row != ExitRow::InPlay;
}

std::optional<std::string> chooseTheme(const std::map<int, native::UserItem>& owned, int64_t nowSeconds,
                                       const std::function<int64_t(const native::UserItem&)>& expirySeconds,
                                       const std::function<bool(int itemId, int slotId)>& isEquipped) {
    // The order of the theme list decides when several themes qualify: the first one owned,
    // unexpired and equipped wins.
    for (const auto& row : GameItems::_theme_ids()) {
        const auto it = owned.find(row.eid);
        if (it == owned.end()) continue;
        const int64_t expiry = expirySeconds(it->second);
        // Expiry 0 means no time limit; a theme whose expiry equals the present second is already
        // over.
        if (expiry != 0 && expiry <= nowSeconds) continue;
        if (!isEquipped(row.eid, row.sid)) continue;
        return "baohuang/ui/theme/theme_" + std::to_string(row.rid) + ".csb";
    }
    return std::nullopt;
}

std::optional<std::string> boxRoundText(std::optional<int> total, std::optional<int> current) {
    if (!total || !current) return std::nullopt;
    // Round 0 is shown as the first, and the total never falls below the current round: 0 of 8
    // gives "1/8", 5 of 4 gives "5/5".
    const int cur = *current == 0 ? 1 : *current;
    const int tot = std::max(*total, cur);
    return std::to_string(cur) + "/" + std::to_string(tot);
}

ScoreLabel boxTotalLabel(int64_t total) {
    if (total >= 0) return {true, ":" + std::to_string(total)};
    return {false, ";" + std::to_string(total)};
}

ScoreLabel legacyScoreLabel(int64_t score) {
    // Unlike boxTotalLabel, zero falls on the minus side here: 0 gives ";0", not ":0".
    if (score > 0) return {true, ":" + std::to_string(score)};
    return {false, ";" + std::to_string(score)};
}

// The levels grow with the distance from a sum of 5: 5 gives one, 4 and 6 two, 3 and 7 three. A
// sum of 6 yields "升2级", and sums outside 3 to 7 yield no text.
std::optional<std::string> levelUpText(int rankSum) {
    int levels = 0;
    if (rankSum == 3 || rankSum == 7) levels = 3;
    else if (rankSum == 4 || rankSum == 6) levels = 2;
    else if (rankSum == 5) levels = 1;
    else return std::nullopt;
    char buf[32];
    std::snprintf(buf, sizeof buf, "升%d级", levels);
    return buf;
}

std::optional<std::string_view> shareResultText(int code) {
    switch (code) {
        case 0: return GameString::STRING_40;
        case 1: return GameString::STRING_41;
        case 2: return GameString::STRING_42;
        // Code 3 shares the text of code 1; codes outside 0 to 3 give no message.
        case 3: return GameString::STRING_41;
        default: return std::nullopt;
    }
}

}  // namespace baohuang::TableLayerRules

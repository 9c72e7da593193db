/*
 * Reads a lottery file into a list of prizes and answers the wheel's arithmetic from plain values,
 * without touching any node and without state kept between calls. The order set by sortedPrizes is
 * the order that the indices of wonPrize and noPrizeCell refer to, so both must get that same
 * list. The angle of the chosen prize goes from prizeAngle into stopAt, whose last turn easeOut
 * spreads over time. The remaining functions settle the day and the cap of daily draws and the
 * size of the winners' list.
 */
#include "hall/uibehave_3/ui/rewards/LotteryRules.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Clock.h"

namespace hall::LotteryRules {

using nlohmann::json;

namespace {

// Strings such as "3" and fractions such as 3.0 count as missing here, so the caller's fallback
// applies to them.
std::optional<int64_t> wholeNumber(const json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

std::string textOf(const json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first eight digits of a date text ("2026-12-31", "20261231").
std::optional<std::string> digitsOfDay(const json& value) {
    // Collecting stops at the eighth digit, so a time after the date is ignored. "2026-1-5" has
    // six digits and gives nothing, which sends lotteryDay on to its next source.
    if (!value.is_string()) return std::nullopt;
    std::string digits;
    for (char c : value.get<std::string>()) {
        if (c >= '0' && c <= '9') digits.push_back(c);
        if (digits.size() == 8) return digits;
    }
    return std::nullopt;
}

// The % operator keeps the sign of v: -100 % 360 is -100, which becomes 260 here.
int positiveMod(int64_t v, int m) {
    const int64_t r = v % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

}  // namespace

std::vector<Prize> sortedPrizes(const json& lotteryFile) {
    std::vector<Prize> prizes;
    if (!lotteryFile.is_object()) return prizes;
    auto items = lotteryFile.find("LotteryItems");
    if (items == lotteryFile.end() || !items->is_array()) return prizes;
    bool bySortId = false;
    bool first = true;
    for (const json& e : *items) {
        if (!e.is_object()) continue;
        const auto itemId = wholeNumber(e, "ItemId");
        const auto lotteryItemId = wholeNumber(e, "LotteryItemId");
        if (!itemId || !lotteryItemId) continue;
        Prize p;
        p.sortId = wholeNumber(e, "SortId");
        p.itemId = *itemId;
        p.lotteryItemId = *lotteryItemId;
        p.imagePath = textOf(e, "ImagePath");
        p.itemName = textOf(e, "ItemName");
        p.itemCount = wholeNumber(e, "ItemCount").value_or(0);
        // A missing ItemType reads as "no prize", so noPrizeCell may pick such a cell.
        p.itemType = wholeNumber(e, "ItemType").value_or(kNoPrizeType);
        // The first entry that is kept decides the key for the whole wheel; skipped entries before
        // it have no say.
        if (first) bySortId = p.sortId.has_value();
        first = false;
        prizes.push_back(std::move(p));
    }
    // An entry without the key goes last, so one slip in the file does not
    // turn the whole wheel.
    auto key = [bySortId](const Prize& p) -> std::optional<int64_t> {
        return bySortId ? p.sortId : std::optional<int64_t>(p.itemId);
    };
    std::stable_sort(prizes.begin(), prizes.end(), [&](const Prize& a, const Prize& b) {
        const auto ka = key(a), kb = key(b);
        // Two entries without a key compare as equal, which keeps the ordering valid for the sort
        // and leaves them in file order.
        if (!ka || !kb) return ka.has_value() && !kb.has_value();
        return *ka < *kb;
    });
    return prizes;
}

int slotAngle(size_t prizeCount) {
    // Seven prizes give 51 degrees each; the 3 degrees left over stay after the last cell.
    return prizeCount == 0 ? 0 : static_cast<int>(360 / prizeCount);
}

int prizeAngle(const Prize& prize, size_t prizeCount) {
    const int64_t place = prize.sortId.value_or(prize.itemId);
    const int64_t slot = slotAngle(prizeCount);
    // With 8 prizes, place 3 gives 45 x 2 = 90, and place 0 gives -45, which wraps to 315.
    // Reducing place - 1 first changes no angle and keeps the product small for huge ids.
    return positiveMod(slot * ((place - 1) % 360), 360);
}

Stop stopAt(double rotation, int angle) {
    Stop s;
    // Rounding the rotation up and s down can each only shorten the turn, so the wheel does not
    // run past the target. Rotation 10.5 and angle 90 give r = 11, d = 259, s = 326, a last turn
    // of 978 and a rest of 268.5, against 270 for an exact stop.
    const auto r = static_cast<int64_t>(std::ceil(rotation));
    s.d = positiveMod(720 - r - angle, 360);
    s.s = (720 + s.d) / 3;
    s.lastTurn = 3.0 * s.s;
    s.rest = std::fmod(rotation + 3 * 360.0 + s.lastTurn, 360.0);
    if (s.rest < 0) s.rest += 360.0;
    return s;
}

double easeOut(double t) {
    // The curve alone ends at about 0.999, which would leave a turn of 978 degrees almost one
    // degree short.
    if (t >= 1) return 1;
    if (t <= 0) return 0;
    return 1 - std::pow(2.0, -10 * t);
}

std::optional<size_t> wonPrize(const std::vector<Prize>& prizes, int64_t answeredItemId,
                               std::optional<int64_t> notHitItem) {
    std::optional<int64_t> id = answeredItemId;
    // An answer of 0 without a NotHitItem ends in nothing, rather than matching a prize whose id
    // happens to be 0.
    if (answeredItemId == 0) id = notHitItem;
    if (!id) return std::nullopt;
    for (size_t i = 0; i < prizes.size(); ++i)
        if (prizes[i].lotteryItemId == *id) return i;
    return std::nullopt;
}

std::optional<size_t> noPrizeCell(const std::vector<Prize>& prizes, std::optional<int64_t> notHitItem) {
    if (notHitItem) {
        for (size_t i = 0; i < prizes.size(); ++i)
            if (prizes[i].lotteryItemId == *notHitItem) return i;
    }
    // Also reached when NotHitItem is known but no cell of the wheel carries it.
    for (size_t i = 0; i < prizes.size(); ++i)
        if (prizes[i].itemType == kNoPrizeType) return i;
    return std::nullopt;
}

std::string lotteryDay(std::optional<int64_t> serverTime, const json& signInInfo, std::time_t now) {
    if (serverTime) return engine::Clock::formatLocal("%Y%m%d", static_cast<std::time_t>(*serverTime));
    if (signInInfo.is_object()) {
        if (auto d = digitsOfDay(signInInfo.value("Today", json()))) return *d;
    }
    return engine::Clock::formatLocal("%Y%m%d", now);
}

int todayCount(const std::string& storedDay, int storedCount, const std::string& day) {
    // A negative stored count is read as 0, so it cannot grant extra draws.
    return storedDay == day ? std::max(storedCount, 0) : 0;
}

DailyCheck dailyCheck(int count, int maxCount, int64_t chances) {
    // The cap is tested first, so a player with neither draws nor chances left is told of the cap.
    // A maxCount of 0 refuses every draw.
    if (count >= maxCount) return DailyCheck::DayCapReached;
    if (chances < 1) return DailyCheck::NoChance;
    return DailyCheck::Draw;
}

WinRows winRows(size_t records, float rowHeight, float itemMargin, float listHeight) {
    WinRows w;
    // Without this return, zero records would give a copy height of minus one margin.
    if (records == 0) return w;
    const auto n = static_cast<float>(records);
    // 30 records of height 40 with margin 5 make a copy of 1345 and a period of 1350; in a list
    // 300 high they scroll, as 60 rows. A copy exactly as high as the list stays still.
    w.copyHeight = n * rowHeight + (n - 1) * itemMargin;
    w.period = w.copyHeight + itemMargin;
    w.scrolls = w.copyHeight > listHeight;
    w.rows = w.scrolls ? 2 * records : records;
    return w;
}

}  // namespace hall::LotteryRules

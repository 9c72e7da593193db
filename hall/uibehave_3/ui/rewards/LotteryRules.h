#pragma once

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// The lottery wheel's rules, apart from the dialog: the prizes of a lottery
// file in wheel order, where the wheel stops, the day's cap on daily draws
// and the rows of the winners' list.
namespace LotteryRules {

// ItemType of a prize: 0 no prize (no pop-up), 2 a physical prize.
inline constexpr int64_t kNoPrizeType = 0;
inline constexpr int64_t kPhysicalPrizeType = 2;

struct Prize {
    std::optional<int64_t> sortId;
    int64_t itemId = 0;
    int64_t lotteryItemId = 0;
    std::string imagePath;
    std::string itemName;
    int64_t itemCount = 0;
    int64_t itemType = 0;
};

// The LotteryItems of a lottery file in wheel order: by SortId when the first
// entry has one, else by ItemId (stable). Entries that are not objects, or
// whose ids are not whole numbers, are left out.
std::vector<Prize> sortedPrizes(const nlohmann::json& lotteryFile);

// The degrees of one wheel cell: floor(360 / count); 0 for a wheel without
// prizes, which has no cell to stop on.
int slotAngle(size_t prizeCount);
// Where the prize's cell sits, clockwise from the pointer: slot x (place - 1),
// the place being SortId, else ItemId. Within 0..359.
int prizeAngle(const Prize& prize, size_t prizeCount);

// The stop: from the wheel's rotation r (clockwise degrees) and the prize's
// angle a, d = (720 - ceil(r) - a) mod 360 and s = floor((720 + d) / 3); the
// wheel then makes three fast turns and a last turn of 3 x s degrees, and
// rests at `rest` = (r + 3 x 360 + 3 x s) mod 360, which is 360 - a or up to
// 3 degrees short of it.
struct Stop {
    int d = 0;
    int s = 0;
    double lastTurn = 0;
    double rest = 0;
};
Stop stopAt(double rotation, int prizeAngle);

// The share of the last turn done after the fraction t of its time (an
// exponential ease-out): 1 - 2^(-10 t), and exactly 1 from t = 1 on.
double easeOut(double t);

// The index in `prizes` of the prize a draw answered: ItemId, or NotHitItem
// when ItemId is 0. Nothing when no prize of the wheel has that id.
std::optional<size_t> wonPrize(const std::vector<Prize>& prizes, int64_t answeredItemId,
                               std::optional<int64_t> notHitItem);
// The cell that stands for "no prize": the one of NotHitItem, else the first
// of ItemType 0. Nothing when the wheel has none.
std::optional<size_t> noPrizeCell(const std::vector<Prize>& prizes, std::optional<int64_t> notHitItem);

// The lottery day ("%Y%m%d", device time zone): of the server time when
// known, else of the sign-in information's Today, else of `now`.
std::string lotteryDay(std::optional<int64_t> serverTime, const nlohmann::json& signInInfo, std::time_t now);
// The day's count of draws as the next draw sees it: the stored count on the
// stored day, 0 on any other day.
int todayCount(const std::string& storedDay, int storedCount, const std::string& lotteryDay);

// What a daily draw meets before it is sent.
enum class DailyCheck { Draw, DayCapReached, NoChance };
DailyCheck dailyCheck(int todayCount, int maxCount, int64_t chances);

// The rows of the winners' list: the records once when one copy fits in the
// list, twice when it is taller (so the scroll can wrap round); with the
// height of one copy and the distance from a row to its twin in the second
// copy (the copy and one margin), by which the scroll wraps round.
struct WinRows {
    size_t rows = 0;
    float copyHeight = 0;
    float period = 0;
    bool scrolls = false;
};
WinRows winRows(size_t records, float rowHeight, float itemMargin, float listHeight);

}  // namespace LotteryRules
}  // namespace hall

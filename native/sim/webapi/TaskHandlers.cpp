// Tasks, the daily sign-in, lotteries and the dated activity.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

#include "native/Defines.h"
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

// The world's tasks with the caller's progress over them.
json tasksOf(WebCall& c) {
    // Each task is a copy, so laying progress over it leaves the world's task as it was. The
    // result is a snapshot: later changes to the user's progress do not show in it.
    json out = json::array();
    json& progress = objectAt(c.web(), "Tasks");
    for (json t : c.world.value("tasks", json::array())) {
        const std::string id = std::to_string(num(t, "QuestId"));
        // The update replaces whole top-level keys: a stored "Status", "Events" or "Rewarded" wins
        // over the world's value, and keys the progress lacks stay as the world has them.
        if (progress.contains(id)) t.update(progress[id]);
        out.push_back(t);
    }
    return out;
}

// Sums a task's package by kind: two items of type 0 with Param1 100 and 50 give a WealthCount of
// 150. Type 2 is the exception, where Param1 is the item id and Param2 the count, and each entry
// is listed separately. Unknown types add nothing.
json rewardOf(const json& task) {
    json r = {
        {"DiamondCount", 0}, {"WealthCount", 0}, {"TicketCount", 0}, {"ActiveScore", 0}, {"Items", json::array()}};
    auto add = [&r](const char* key, int64_t n) { r[key] = num(r, key) + n; };
    for (const json& p : task.value("Package", json::object()).value("PackageItem", json::array())) {
        switch (num(p, "PackageType", -1)) {
            case 0:
                add("WealthCount", num(p, "Param1"));
                break;
            case 2:
                r["Items"].push_back({{"ItemId", num(p, "Param1")}, {"ItemCount", num(p, "Param2")}});
                break;
            case 4:
                add("TicketCount", num(p, "Param1"));
                break;
            case 11:
                add("DiamondCount", num(p, "Param1"));
                break;
            case 13:
                add("ActiveScore", num(p, "Param1"));
                break;
            default:
                break;
        }
    }
    return r;
}

// Expects a task from tasksOf: "Rewarded" is written to the user's progress, so a bare task of the
// world would not show that its reward was taken.
bool claimable(const json& t) {
    return num(t, "Status") > 1 && !t.value("Rewarded", false);
}

// Gives the task's reward and marks it taken; nothing when the sum would overflow.
std::optional<json> collect(WebCall& c, const json& t) {
    const json r = rewardOf(t);
    // The reward comes before the mark, so a reward that does not fit leaves the task open to be
    // claimed later.
    if (!giveReward(*c.user, r)) return std::nullopt;
    objectAt(c.web(), "Tasks")[std::to_string(num(t, "QuestId"))]["Rewarded"] = true;
    return r;
}

// With a Type, lists the tasks of that type; without one, all but type 7. The answer is the bare
// array, not wrapped by ok.
json taskList(WebCall& c) {
    json out = json::array();
    for (const json& t : tasksOf(c)) {
        const int64_t type = num(t, "QuestType");
        if (c.has("Type") ? type == c.integer("Type") : type != 7) out.push_back(t);
    }
    return out;
}

json taskReward(WebCall& c) {
    const int64_t id = c.pathValue("TaskId");
    for (const json& t : tasksOf(c)) {
        if (num(t, "QuestId") != id) continue;
        // The refusal tells apart the two ways claimable can fail: the reward is gone, or the
        // status is not yet above 1.
        if (!claimable(t)) return refusal(t.value("Rewarded", false) ? "Reward already taken" : "Task not finished");
        const auto r = collect(c, t);
        return r ? ok(*r) : refusal("The reward does not fit");
    }
    return refusal("No such task");
}

// Without a Type this goes through tasks of all types, type 7 included, unlike taskList. The
// answer is an array with one ok answer for each reward given.
json taskCollectAll(WebCall& c) {
    json out = json::array();
    for (const json& t : tasksOf(c)) {
        if (c.has("Type") && num(t, "QuestType") != c.integer("Type")) continue;
        if (!claimable(t)) continue;
        // A reward that does not fit is passed over without stopping the rest, and its task stays
        // claimable.
        if (const auto r = collect(c, t)) out.push_back(ok(*r));
    }
    return out.empty() ? refusal("Nothing to collect") : out;
}

// Returns a reference in both cases, so callers can read from it without a test; the empty object
// is static because the reference outlives this call.
const json& signInWorld(WebCall& c) {
    static const json empty = json::object();
    auto it = c.world.find("signIn");
    return it != c.world.end() && it->is_object() ? *it : empty;
}

// The class in the request path must be the world's one; a world that names none has class 1.
bool signInClassOk(WebCall& c) {
    return c.pathValue("ClassId") == num(signInWorld(c), "ClassId", 1);
}

// When the user signed in: Unix seconds; a state kept before the answers
// carried seconds holds "YYYY-MM-DD" texts, read as noon of that day.
std::optional<std::time_t> signInMoment(const json& v) {
    if (v.is_number_integer()) return static_cast<std::time_t>(v.get<int64_t>());
    if (!v.is_string()) return std::nullopt;
    std::tm tm{};
    if (std::sscanf(v.get<std::string>().c_str(), "%4d-%2d-%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday) != 3)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so "2017-08-05" becomes 117, 7, 5. A
    // negative tm_isdst lets mktime work out whether summer time applies on that day.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

// The calendar day before the day of `now`, as a date text (a day is not
// always 24 hours long).
std::string dayBefore(std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    // mktime normalizes an out-of-range day: the 1st of March becomes day 0 of March, which is the
    // last day of February. Noon keeps a clock change from shifting the result to another date.
    tm.tm_mday -= 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return dateText(std::mktime(&tm));
}

struct SignInState {
    std::optional<std::time_t> last;
    bool today = false;      // the last sign-in was today
    bool yesterday = false;  // ... or the day before: the streak still runs
};

// Looks at the last date alone, so "Dates" must stay in time order; signInDo keeps it so by
// appending. With no date, or one that can't be read, both flags stay false and the next sign-in
// starts a new streak.
SignInState signInState(WebCall& c, const json& dates) {
    SignInState st;
    if (dates.is_array() && !dates.empty()) st.last = signInMoment(dates.back());
    if (st.last) {
        st.today = dateText(*st.last) == c.today();
        st.yesterday = dateText(*st.last) == dayBefore(c.now);
    }
    return st;
}

json signInInfo(WebCall& c) {
    if (!signInClassOk(c)) return refusal("No such sign-in");
    // Works on a copy: asking for the information changes nothing in the user's state.
    json s = c.web().value("SignIn", json::object());
    json dates = json::array();
    // Both stored forms leave here as seconds; entries that can't be read are left out of the
    // answer.
    for (const json& d : s.value("Dates", json::array()))
        if (const auto t = signInMoment(d)) dates.push_back(static_cast<int64_t>(*t));
    const SignInState st = signInState(c, s.value("Dates", json::array()));
    // A streak whose last day is before yesterday is over.
    const int64_t cont = st.today || st.yesterday ? num(s, "Cont") : 0;
    return ok({{"Today", static_cast<int64_t>(c.now)},
               {"SignInDates", dates},
               {"ContSignInTimes", cont},
               {"TotalSignInTimes", num(s, "Total")},
               {"MaxContSignInTimes", num(s, "MaxCont")},
               {"Rewards", signInWorld(c).value("Rewards", json::array())}});
}

json signInDo(WebCall& c) {
    if (!signInClassOk(c)) return refusal("No such sign-in");
    json& s = objectAt(c.web(), "SignIn");
    json& dates = arrayAt(s, "Dates");
    const SignInState st = signInState(c, dates);
    if (st.today) return refusal("Already signed in today");
    // A stored streak of 4 becomes 5 if the last sign-in was yesterday; after a longer gap, or the
    // first time, it is 1. The stored number is not reset when a day is missed, so the dates have
    // to be checked before it is used.
    const int64_t cont = st.yesterday ? num(s, "Cont") + 1 : 1;
    // The rewards by streak day; from the last day on, its reward repeats.
    const json rewards = signInWorld(c).value("Rewards", json::array());
    json given = json::array();
    if (!rewards.empty()) {
        // With 7 rewards, streak day 3 takes index 2, and day 9 is capped to 7 and takes index 6.
        const auto day = static_cast<size_t>(std::min<int64_t>(cont, static_cast<int64_t>(rewards.size())));
        // Credit comes before the date is recorded: after a refusal the user has not signed in and
        // can try again the same day.
        if (!giveReward(*c.user, rewards[day - 1])) return refusal("The reward does not fit");
        // Names the rewards from the first streak day up to this one, while the credit above was
        // for this day's alone.
        for (size_t i = 0; i < day; ++i)
            given.push_back({{"Name", rewards[i].is_object() ? rewards[i].value("Name", "") : std::string()}});
    }
    dates.push_back(static_cast<int64_t>(c.now));
    s["Cont"] = cont;
    s["Total"] = num(s, "Total") + 1;
    s["MaxCont"] = std::max(cont, num(s, "MaxCont"));
    return ok({{"ContSignInTimes", cont}, {"HasGivenReward", given}});
}

// Returns a copy, or a null value when no lottery has the id; callers test is_null before reading
// it.
json findLottery(WebCall& c, int64_t id) {
    for (const json& l : c.world.value("lotteries", json::array())) {
        if (num(l, "Id") == id) return l;
    }
    return json();
}

// The caller's draws left today in lottery id.
json& opportunities(WebCall& c, int64_t id) {
    // The reference returned points into the user's stored state, so when draw lowers the number
    // it is kept. Adding keys to a JSON object does not move its other members, which keeps "day"
    // valid while "Date" is written.
    json& l = objectAt(c.web(), "Lottery");
    json& day = objectAt(l, "Day");
    const std::string key = std::to_string(id);
    // The first call on a new date drops the counts of all lotteries, so unused chances do not
    // carry over.
    if (l.value("Date", "") != c.today()) {
        l["Date"] = c.today();
        day = json::object();
    }
    // A lottery's count is filled in when first asked for that day, from its DailyCount or 1 if it
    // has none. After that the stored number counts, even if the world's DailyCount changes during
    // the day.
    if (!day.contains(key)) day[key] = num(findLottery(c, id), "DailyCount", 1);
    return day[key];
}

json drawResults(WebCall& c) {
    if (findLottery(c, c.integer("LotteryId")).is_null()) return refusal("No such lottery");
    // Uid and Key come together or not at all. Without them the results are open to a caller who
    // is not signed in; with them the key must match that user's session.
    if (c.has("Uid") != c.has("Key")) return refusal("Missing parameter " + std::string(c.has("Uid") ? "Key" : "Uid"));
    if (c.has("Uid")) {
        WorldUser* u = c.store.find(c.integer("Uid"));
        if (!u || !c.store.sessionKeyMatches(*u, c.text("Key"))) return refusal("Please log in again");
    }
    const int64_t size = c.integer("PageSize"), index = c.integer("PageIndex");
    if (size < 1 || size > 100) return refusal("Wrong page size");
    json all = json::array();
    for (const json& r : c.world.value("drawResults", json::array())) {
        if (num(r, "LotteryId") == c.integer("LotteryId")) all.push_back(r);
    }
    return ok({{"Records", page(all, index, size)}});
}

// The item the roll lands on, or nothing.
const json* rollItem(WebCall& c, const json& items) {
    // The pointer returned points into "items", so the caller must keep that array alive while
    // using the result.
    int64_t total = 0;
    // Each weight is held between 0 and 1000000, so a negative one counts as 0. The loop below
    // must clamp in the same way, or the roll would no longer match the total.
    for (const json& it : items) total += std::clamp<int64_t>(num(it, "Weight"), 0, 1000000);
    if (total <= 0) return nullptr;
    // Each roll uses the seed and moves it on by one, so the same starting seed gives the same
    // series of draws.
    std::mt19937 rng(c.drawSeed++);
    int64_t roll = static_cast<int64_t>(rng() % static_cast<uint64_t>(total));
    for (const json& it : items) {
        // Walks the weights until the roll falls below 0. With weights 10, 30, 60 and a roll of
        // 35: 35 - 10 = 25, then 25 - 30 = -5, so the second item wins. An item of weight 0 can't
        // win, as it leaves the roll unchanged.
        roll -= std::clamp<int64_t>(num(it, "Weight"), 0, 1000000);
        if (roll < 0) return &it;
    }
    return nullptr;
}

// A lottery with a wealth price is paid for each draw and not counted in
// daily chances; any other lottery spends one of the day's chances.
bool paidInWealth(const json& lottery) {
    // Both conditions are needed: a lottery of fee type 1 with a value of 0 is drawn on daily
    // chances.
    return num(lottery, "FeeType") == 1 && num(lottery, "FeeValue") > 0;
}

// A physical prize won: it waits among the user's prizes for an address.
void recordDrawnPrize(WebCall& c, int64_t templateId) {
    // An unknown template still yields a prize, with an empty name and detail.
    json tpl = json::object();
    for (const json& t : c.world.value("prizeTemplates", json::array()))
        if (num(t, "PrizeTemplateId") == templateId) tpl = t;
    // The world's counter is shared with the prizes exchanged for award tickets, so ids do not
    // clash between the two sources.
    const int64_t prizeId = num(c.world, "nextPrizeId", 1);
    c.world["nextPrizeId"] = prizeId + 1;
    arrayAt(c.web(), "Prizes")
        .push_back({{"PrizeId", prizeId},
                    {"PrizeTemplateId", templateId},
                    {"PrizeName", tpl.value("PrizeName", "")},
                    {"PrizeNum", 1},
                    {"PrizeDetail", tpl.value("PrizeDetail", "")},
                    {"PrizeType", num(tpl, "PrizeType")}});
}

json draw(WebCall& c) {
    const json l = findLottery(c, c.integer("LotteryId"));
    if (l.is_null()) return refusal("No such lottery");
    // Stays empty for a draw paid in wealth, and the answer then carries no "Opportunities".
    std::optional<int64_t> left;
    if (paidInWealth(l)) {
        const int64_t fee = num(l, "FeeValue");
        if (c.user->rec.wealth < fee) return refusal("Not enough wealth");
        if (const auto r = c.store.apply(c.userId, Change::ofWealth(-fee)); !r) return refusal(r.reason);
    } else {
        json& chances = opportunities(c, c.integer("LotteryId"));
        if (chances.get<int64_t>() <= 0) return refusal("No draws left today");
        // The chance is spent before the roll, so a draw that wins nothing uses it up too.
        chances = chances.get<int64_t>() - 1;
        left = chances.get<int64_t>();
    }
    const json items = l.value("Items", json::array());
    const json* it = rollItem(c, items);
    // Item id 0 stands for no win, whether the roll found no item or landed on one with that id:
    // nothing is credited and no winner is listed. A non-zero id also means that "it" is not null
    // below.
    const int64_t itemId = it ? num(*it, "ItemId") : 0;
    if (itemId != 0) {
        // An item with "Prize" names a template and is kept for a later claim; any other item has
        // its reward credited at once.
        if (it->contains("Prize")) {
            recordDrawnPrize(c, num(*it, "Prize"));
        } else if (!giveReward(*c.user, it->value("Reward", json::object()))) {
            return refusal("The reward does not fit");
        }
        // The newest winner heads the list.
        json& winners = arrayAt(c.world, "drawResults");
        winners.insert(winners.begin(), json{{"LotteryId", num(l, "Id")},
                                             {"Nickname", c.user->rec.nickname},
                                             {"ItemName", it->value("ItemName", "")}});
    }
    json answer = {{"ItemId", itemId}};
    if (left) answer["Opportunities"] = *left;
    return ok(answer);
}

json lotteryFee(WebCall& c) {
    const json l = findLottery(c, c.integer("LotteryId"));
    if (l.is_null()) return refusal("No such lottery");
    return ok({{"FeeValue", num(l, "FeeValue")}, {"FeeType", num(l, "FeeType")}});
}

json loginInfo(WebCall& c) {
    json list = json::array();
    // Asking for the counts goes through opportunities, so this call also starts the new day in
    // the user's state.
    for (const json& l : c.world.value("lotteries", json::array()))
        list.push_back({{"Id", num(l, "Id")}, {"Count", opportunities(c, num(l, "Id"))}});
    return ok({{"Lottery", list}});
}

json activity(WebCall& c) {
    json& a = objectAt(c.web(), "Activity201708");
    // One exchange per user: the flag is stored with the user, and a repeat is refused before the
    // stored type could be changed.
    if (a.value("Exchanged", false)) return refusal("Already exchanged");
    a["Exchanged"] = true;
    a["Type"] = c.integer("Type");
    return ok();
}

json activityCheck(WebCall& c) {
    return ok({{"Exchanged", c.web().value("Activity201708", json::object()).value("Exchanged", false)}});
}

}  // namespace

// Moves the user's tasks on by one finished round and returns those that moved, with their new
// status and count. It writes to the same "Tasks" progress that tasksOf lays over the world's
// tasks, so the next task list shows the result.
std::vector<QuestProgress> countRound(const json& world, WorldUser& u, bool won) {
    std::vector<QuestProgress> moved;
    if (!world.is_object()) return moved;
    for (const json& task : world.value("tasks", json::array())) {
        // The first event alone decides whether and how a task counts; tasks without one are
        // skipped.
        const json events = task.is_object() ? task.value("Events", json::array()) : json::array();
        if (events.empty() || !events.front().is_object()) continue;
        const std::string kind = events.front().value("Kind", "");
        // A won round counts for both kinds, a lost one for "RoundPlayed" alone.
        if (kind != "RoundPlayed" && !(kind == "RoundWon" && won)) continue;
        if (!u.web.is_object()) u.web = json::object();
        json& progress = objectAt(u.web, "Tasks")[std::to_string(num(task, "QuestId"))];
        if (!progress.is_object()) progress = json::object();
        // The user's own status comes first, then the world's, then the accepted one. A task
        // already past accepted is skipped, so it does not move or get reported again.
        if (num(progress, "Status", num(task, "Status", native::QuestDefine::QUEST_STATUS_ACCEPT)) >
            native::QuestDefine::QUEST_STATUS_ACCEPT)
            continue;
        // The user gets an own copy of the events on the first counted round, so the count is kept
        // per user and the world's task stays unchanged.
        if (!progress.contains("Events") || !progress["Events"].is_array() || progress["Events"].empty() ||
            !progress["Events"][0].is_object())
            progress["Events"] = events;
        json& first = progress["Events"][0];
        // A target below 1 is raised to 1, and the count is capped at the target. With a target of
        // 3, a count of 2 becomes 3 and the task is completed.
        const int64_t target = std::max<int64_t>(1, num(first, "EventCount", 1));
        const int64_t count = std::min(target, num(first, "CurrentCount") + 1);
        first["CurrentCount"] = count;
        const int64_t status = count >= target ? int64_t{native::QuestDefine::QUEST_STATUS_COMPLETED}
                                               : int64_t{native::QuestDefine::QUEST_STATUS_ACCEPT};
        progress["Status"] = status;
        moved.push_back({num(task, "QuestId"), status, count});
    }
    return moved;
}

// Ties each call to its handler; countRound is not among them, as it takes the world and the user
// directly instead of a web call.
void addTaskHandlers(WebHandlers& h) {
    at(h, WebApi::TaskList) = taskList;
    at(h, WebApi::TaskReward) = taskReward;
    at(h, WebApi::TaskCollectAll) = taskCollectAll;
    at(h, WebApi::SignInInfo) = signInInfo;
    at(h, WebApi::SignInDo) = signInDo;
    at(h, WebApi::DrawResults) = drawResults;
    at(h, WebApi::Draw) = draw;
    at(h, WebApi::LotteryFee) = lotteryFee;
    at(h, WebApi::LoginInfo) = loginInfo;
    at(h, WebApi::Activity) = activity;
    at(h, WebApi::ActivityCheck) = activityCheck;
}

}  // namespace sim::webapi

// A match room's rules read from the rooms file: its stages, entry fee and
// prizes.

#include <stdexcept>
#include <string>

#include "native/sim/room/SimMatch.h"

namespace sim {

using json = nlohmann::json;

namespace {

std::string placeText(const MatchPrize& p) {
    return p.firstPlace == p.lastPlace ? std::to_string(p.firstPlace)
                                       : std::to_string(p.firstPlace) + "-" + std::to_string(p.lastPlace);
}

// A missing key counts as 0, and a value of the wrong type makes the JSON library throw. With
// negatives refused, a prize can only give; a change that takes something is built in
// MatchConfig::fee.
int64_t count(const json& j, const char* key) {
    const int64_t v = j.value(key, int64_t{0});
    if (v < 0) throw std::invalid_argument(std::string("match: ") + key + " below 0");
    return v;
}

Change changeOf(const json& j) {
    Change c;
    c.wealth = count(j, "wealth");
    c.diamond = count(j, "diamond");
    c.awardTicket = count(j, "ticket");
    if (auto it = j.find("items"); it != j.end()) {
        if (!it->is_object()) throw std::invalid_argument("match: items must be an object");
        for (auto item = it->begin(); item != it->end(); ++item) {
            // JSON object keys are text, so the item id is read out of the key: {"items": {"12":
            // 3}} becomes c.items[12] = 3.
            const int id = std::stoi(item.key());
            const int64_t n = item->get<int64_t>();
            if (id <= 0 || n <= 0) throw std::invalid_argument("match: a prize item needs an id and a count");
            c.items[id] = n;
        }
    }
    return c;
}

}  // namespace

// ---- the rules

std::vector<int64_t> match::signedRooms(const WorldUser& u) {
    std::vector<int64_t> out;
    // A user whose saved records are not an object simply has no sign-ups, so the answer is an
    // empty list and not an error.
    if (!u.web.is_object()) return out;
    const auto it = u.web.find(kSignUpsKey);
    if (it == u.web.end() || !it->is_object()) return out;
    for (auto r = it->begin(); r != it->end(); ++r) {
        char* end = nullptr;
        // The whole key must be a positive number. "12" gives 12; "12a" stops at the a and is
        // skipped; an empty key reads as 0 and falls to the id > 0 test.
        const long long id = std::strtoll(r.key().c_str(), &end, 10);
        if (end && *end == '\0' && id > 0) out.push_back(id);
    }
    return out;
}

// Each field starts at its struct default and keeps it when the key is missing, so an empty record
// {} is a valid free match in normal mode without prizes. The range checks run on the merged
// values, defaults included.
MatchConfig MatchConfig::parse(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("match: the record must be an object");
    MatchConfig c;
    c.mode = j.value("mode", c.mode);
    c.signMode = j.value("signMode", c.signMode);
    c.signValue = j.value("signValue", c.signValue);
    c.feeType = j.value("feeType", c.feeType);
    c.feeValue = j.value("feeValue", c.feeValue);
    c.feeCount = j.value("feeCount", c.feeCount);
    c.prepareSeconds = j.value("prepareSeconds", c.prepareSeconds);
    c.acceptSignSeconds = j.value("acceptSignSeconds", c.acceptSignSeconds);
    c.matchingSeconds = j.value("matchingSeconds", c.matchingSeconds);
    c.endingSeconds = j.value("endingSeconds", c.endingSeconds);
    c.minSignStageEndingMins = j.value("minSignStageEndingMins", c.minSignStageEndingMins);
    c.rounds = j.value("rounds", c.rounds);
    c.maxMatchers = j.value("maxMatchers", c.maxMatchers);
    c.roomOption = j.value("roomOption", c.roomOption);
    if (c.mode != match::MODE_NORMAL && c.mode != match::MODE_LOOP)
        throw std::invalid_argument("match: the mode must be 1 (normal) or 2 (loop)");
    if (c.feeType < 0 || c.feeType > match::FEE_DIAMOND || c.feeValue < 0 || c.feeCount < 1)
        throw std::invalid_argument("match: a bad fee");
    // For an item fee feeValue is the item's id and feeCount the amount. The id must fit an int
    // because fee() casts it to one for the key of the change's items.
    if (c.feeType == match::FEE_ITEM && (c.feeValue <= 0 || c.feeValue > std::numeric_limits<int>::max()))
        throw std::invalid_argument("match: an item fee needs an item id");
    // Written as !(s >= 0) so that a NaN is refused too; s < 0 would be false for it and let it
    // through.
    for (double s : {c.prepareSeconds, c.acceptSignSeconds, c.matchingSeconds, c.endingSeconds})
        if (!(s >= 0) || s > 86400 * 7) throw std::invalid_argument("match: a stage length outside 0 s to a week");
    // Only these two stages need a length above 0; prepare and ending may last 0 seconds.
    if (c.acceptSignSeconds <= 0 || c.matchingSeconds <= 0)
        throw std::invalid_argument("match: sign-up and play need some time");
    if (c.rounds < 1 || c.maxMatchers < 0 || c.minSignStageEndingMins < 0)
        throw std::invalid_argument("match: bad rounds, matchers or entry window");
    for (const json& p : j.value("prizes", json::array())) {
        MatchPrize prize;
        // "places": [2, 4] covers places 2 to 4, while "place": 2 is the short form for 2 to 2.
        // With neither key, at() throws and the record is refused.
        if (p.contains("places")) {
            prize.firstPlace = p.at("places").at(0).get<int>();
            prize.lastPlace = p.at("places").at(1).get<int>();
        } else {
            prize.firstPlace = prize.lastPlace = p.at("place").get<int>();
        }
        if (prize.firstPlace < 1 || prize.lastPlace < prize.firstPlace || prize.lastPlace > 5)
            throw std::invalid_argument("match: prize places must lie within 1 to 5");
        // The amounts stand in the prize record itself, next to its places, so the same object is
        // passed on.
        prize.change = changeOf(p);
        c.prizes.push_back(prize);
    }
    return c;
}

// Amounts of 0 are left out, and lines are joined without a trailing line break. Places 2 to 3
// with 500 wealth and one of item 12 give "2-3 <wealth>500 <12>1".
std::string MatchConfig::rewardText() const {
    std::string out;
    for (const MatchPrize& p : prizes) {
        std::string line = placeText(p);
        if (p.change.wealth) line += " <wealth>" + std::to_string(p.change.wealth);
        if (p.change.awardTicket) line += " <ticket>" + std::to_string(p.change.awardTicket);
        if (p.change.diamond) line += " <diamond>" + std::to_string(p.change.diamond);
        for (const auto& [id, n] : p.change.items) line += " <" + std::to_string(id) + ">" + std::to_string(n);
        if (!out.empty()) out += "\n";
        out += line;
    }
    return out;
}

// Fee types other than wealth, diamond and item leave the change empty, even with a feeValue above
// 0. Type 2 with value 12 and count 3 gives items[12] = -3.
Change MatchConfig::fee() const {
    Change c;
    if (feeValue <= 0) return c;
    if (feeType == match::FEE_WEALTH) c.wealth = -feeValue;
    if (feeType == match::FEE_DIAMOND) c.diamond = -feeValue;
    if (feeType == match::FEE_ITEM) c.items[static_cast<int>(feeValue)] = -int64_t{feeCount};
    return c;
}

}  // namespace sim

#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hall {
class HallServices;
}

// The offers' decisions that need no screen: the reward lists of the
// first-recharge and discount offers, the relief wording, the pictures and
// texts of a month card, and how a row of cells is laid out.
namespace hall::OfferRules {

// The first-recharge offer's reward list, from its `reward` entries in order.
nlohmann::json firstRechargeRewards(const nlohmann::json& offer, const HallServices& services);
// The discount offer's reward list: its wealth (else its diamonds) as one
// entry of amount 1 named by the amount, then its items.
nlohmann::json preferentialRewards(const nlohmann::json& offer, const HallServices& services);

// A pay result's message as the first-recharge offer reads it: a message
// record (a JSON object) gives its `Message`, an empty one gives "".
std::optional<std::string> payMessageText(const std::optional<std::string>& message);

// The relief wording with every "$relief$" and "$count$" replaced by the
// grant's `Wealth` and the `TotalCount` of the relief state.
std::string reliefText(std::string wording, const nlohmann::json& info);
// Whether the discount offer, closed unbought in the hall, leads to the
// relief fund: the state is known and grants are left.
bool reliefLeft(const nlohmann::json& info);

// A month card's title and content pictures, by its name.
struct CardPictures {
    std::string title;
    std::string content;
};
CardPictures cardPictures(const std::string& name);
// The icon of a month-card package item.
std::string packageItemIcon(const HallServices& services, int64_t type, int64_t param);
// The items of a record's `GivePackage`; empty when either is absent.
nlohmann::json packageItems(const nlohmann::json& record);
// "+name x count" for each item, appended to `text`.
std::string withItems(std::string text, const nlohmann::json& items);
// A card's wealth in ten-thousands, rounded up, with the unit word.
std::string wealthInWan(const nlohmann::json& wealth);
// The toast of a month-card pay result (the plug-in's message is not shown).
std::string monthCardPayToast(int code);

// Where a row of `count` cells of `cellWidth` goes in a view of `viewWidth`:
// centred with `gap` between them when they fit, else nothing (the caller
// lets the view scroll sideways).
std::optional<std::vector<float>> centredRow(float viewWidth, float cellWidth, size_t count, float gap = 50);

}  // namespace hall::OfferRules

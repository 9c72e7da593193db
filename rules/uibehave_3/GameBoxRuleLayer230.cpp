/*
 * Keeps five rule choices in the key-value store and in one static BoxCache, and builds the room
 * record from the cache. A new page binds its boxes, then runs each stored value through
 * checkState(), where taps arrive too; it updates cache, boxes and store together.
 * createBoxInfo230() maps the 1-based cache indexes to rule values. Group numbers index
 * ruleGroups230(), _groups and cacheSlot() alike, so the enum and the table must keep the same
 * order.
 */
#include "rules/uibehave_3/GameBoxRuleLayer230.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"

namespace rules {

namespace {
// Positions in these tables match the box order of the group, so the first fee box gives PayRule 1
// and the second 0.
constexpr int kRounds[3] = {4, 8, 12};
constexpr int kMainCard[3] = {0, 1, 3};
constexpr int kPayRule[2] = {1, 0};

// PAY has no case of its own and lands in the default, as would any number beyond it.
int* cacheSlot(BoxCache& c, size_t group) {
    switch (group) {
        case MAIN_CARD: return &c.cachMainCard;
        case MODEL: return &c.cachModel;
        case ROUND: return &c.cachRound;
        case SHULFF_CARD: return &c.cachPlay;
        default: return &c.cachFee;
    }
}

std::string stored(const RuleGroup230& g) {
    return engine::UserDefault::getInstance().getStringForKey(g.key, g.fallback);
}
}  // namespace

const std::array<RuleGroup230, 5>& ruleGroups230() {
    static const std::array<RuleGroup230, 5> groups{{
        {"MAIN_CARD", {"main_checkBox_0", "main_checkBox_1", "main_checkBox_2"}, "main_checkBox_0"},
        {"MODEL", {"model_checkBox_1", "model_checkBox_2"}, "model_checkBox_1"},
        {"ROUND", {"round_checkBox_1", "round_checkBox_2", "round_checkBox_3"}, "round_checkBox_3"},
        {"SHULFF_CARD", {"1", "2"}, "1"},
        {"PAY", {"fee_checkBox_1", "fee_checkBox_2"}, "fee_checkBox_1"},
    }};
    return groups;
}

// Tries the value first, then the default's position, and 1 last. In ROUND, "round_checkBox_2"
// gives 2 and an unknown name gives 3, the place of round_checkBox_3. A group beyond the table
// makes at() throw std::out_of_range.
int choiceIndex230(size_t group, const std::string& value) {
    const RuleGroup230& g = ruleGroups230().at(group);
    for (size_t i = 0; i < g.names.size(); ++i)
        if (g.names[i] == value) return static_cast<int>(i) + 1;
    for (size_t i = 0; i < g.names.size(); ++i)
        if (g.names[i] == g.fallback) return static_cast<int>(i) + 1;
    return 1;
}

hall::CreateBoxInfo createBoxInfo230(const BoxCache& c) {
    // An index outside 1 to size takes the first entry: for kRounds, 3 gives 12, while 0 or 4
    // gives 4.
    auto at = [](const int* values, int index, int size) { return values[index >= 1 && index <= size ? index - 1 : 0]; };
    hall::CreateBoxInfo info;
    info.boxRound = at(kRounds, c.cachRound, 3);
    info.baseScore = 1;
    info.duration = 0;
    info.payRule = at(kPayRule, c.cachFee, 2);
    // With every group at its default this reads
    // "chaoDiMode=0,mainCardMode=0,playShulffCard=0,PayRule=1"; mode and shuffle are the index
    // minus one.
    info.options = "chaoDiMode=" + std::to_string(c.cachModel - 1) +
                   ",mainCardMode=" + std::to_string(at(kMainCard, c.cachMainCard, 3)) +
                   ",playShulffCard=" + std::to_string(c.cachPlay - 1) + ",PayRule=" + std::to_string(info.payRule);
    return info;
}

BoxCache& GameBoxRuleLayerTemp::boxCache() {
    static BoxCache cache;
    return cache;
}

std::shared_ptr<GameBoxRuleLayerTemp> GameBoxRuleLayerTemp::create() {
    auto page = std::make_shared<GameBoxRuleLayerTemp>();
    page->init();
    page->build();
    return page;
}

void GameBoxRuleLayerTemp::build() {
    // A fault while building stays here: the page keeps what it built.
    try {
        bind();
        const auto& groups = ruleGroups230();
        for (size_t g = 0; g < groups.size(); ++g) checkState(g, stored(groups[g]));
        updatePay();
    } catch (const std::exception& e) {
        engine::cclog(std::string("GameBoxRuleLayerTemp: building the page failed: ") + e.what());
    }
}

void GameBoxRuleLayerTemp::bind() {
    _rootNode = _kit.loadLayout(kLayout);
    addChild(_rootNode);
    _kit.require<engine::Node>("setting_bg");
    const auto& groups = ruleGroups230();
    for (size_t g = 0; g < groups.size(); ++g) {
        // The shuffle's names "1" and "2" are stored values, not layout names, so its single box
        // is bound separately below.
        if (g == SHULFF_CARD) continue;
        std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes;
        for (const auto& name : groups[g].names) boxes.push_back(_kit.require<engine::ui::CheckBox>(name));
        _groups[g].bind(std::move(boxes), [this, g](size_t i) {
            checkState(g, ruleGroups230()[g].names[i]);
            if (g == ROUND || g == PAY) updatePay();
        });
    }
    _checkPlay = _kit.require<engine::ui::CheckBox>("play_checkBox");
    _checkPlay->addEventListener([this](engine::ui::Widget*, engine::ui::CheckBox::EventType type) {
        checkState(SHULFF_CARD, type == engine::ui::CheckBox::EventType::SELECTED ? "2" : "1");
    });
    _payFee = _kit.require<engine::ui::Text>("gem_label");
}

void GameBoxRuleLayerTemp::checkState(size_t group, const std::string& value) {
    const RuleGroup230& g = ruleGroups230().at(group);
    const int index = choiceIndex230(group, value);
    *cacheSlot(boxCache(), group) = index;
    std::string applied;
    if (group == SHULFF_CARD) {
        _checkPlay->setSelected(index == 2);
        applied = g.names[static_cast<size_t>(index - 1)];
    } else {
        _groups[group].select(static_cast<size_t>(index - 1));
        applied = g.names[static_cast<size_t>(index - 1)];
    }
    auto& store = engine::UserDefault::getInstance();
    // stored() yields the fallback for a missing key, so an untouched default is not written. An
    // unknown stored value has become the default by now, differs here and is overwritten.
    if (applied != stored(g)) {
        store.setStringForKey(g.key, applied);
        store.flush();
    }
}

void GameBoxRuleLayerTemp::updatePay() {
    // bind() looks the label up last, so if it stopped early, a tap on an already bound round or
    // payment box can get here without one.
    if (!_payFee) return;
    if (boxCache().cachIsFee) {
        _payFee->setString("限时免费");
        _payFee->setTextColor(engine::Color4B(71, 191, 60, 255));
    }
}

hall::CreateBoxInfo GameBoxRuleLayerTemp::getCreateBoxInfo() {
    auto info = createBoxInfo230(boxCache());
    engine::cclogf("GameBoxRuleLayerTemp: boxRound=%d baseScore=%lld payRule=%d options=%s", info.boxRound,
                   static_cast<long long>(info.baseScore), info.payRule, info.options.c_str());
    return info;
}

VESK_REGISTER_MODULE("rules.uibehave_3.GameBoxRuleLayer230", engine::Node,
                     [](const engine::ModuleArgs&) { return GameBoxRuleLayerTemp::create(); });

}  // namespace rules

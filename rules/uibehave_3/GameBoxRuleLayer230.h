#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "rules/uibehave_3/RuleChoices.h"

namespace engine::ui {
class Text;
}

namespace rules {

// One choice group of page 230 and the key its choice is kept under,
// device-wide, in the key-value store.
struct RuleGroup230 {
    const char* key;
    std::vector<std::string> names;  // layout names of the group's boxes, in order
    std::string fallback;            // the default choice
};

// The groups in the order the page applies them: main card, mode, rounds,
// shuffle (one check box, "1" off, "2" on), payment.
const std::array<RuleGroup230, 5>& ruleGroups230();
enum Group230 : size_t { MAIN_CARD, MODEL, ROUND, SHULFF_CARD, PAY };

// The 1-based index of a stored value in its group; a value that names no
// choice counts as the group's default.
int choiceIndex230(size_t group, const std::string& value);

// The choices of every page of game 230, 1-based per group.
struct BoxCache {
    int cachMainCard = 1, cachModel = 1, cachRound = 1, cachPlay = 1, cachFee = 1;
    bool cachIsFee = true;  // the page is free; the flag stays set
};

// What the plaza gets for the cached choices.
hall::CreateBoxInfo createBoxInfo230(const BoxCache& cache);

// The rule page of game 230 (module "rules.uibehave_3.GameBoxRuleLayer230").
// Its choices outlive every dialog: each change is kept in the key-value
// store at once and every new page reads them back.
class GameBoxRuleLayerTemp : public engine::Layer, public hall::GameBoxRuleContract {
public:
    static constexpr const char* kLayout = "rules/uibehave_3/game_box_rule_230.csb";

    static std::shared_ptr<GameBoxRuleLayerTemp> create();
    const char* getTypeName() const override { return "GameBoxRuleLayerTemp"; }

    hall::CreateBoxInfo getCreateBoxInfo() override;
    static BoxCache& boxCache();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

private:
    void build();
    void bind();
    // Applies a choice (a layout name, or "1"/"2" for the shuffle) to its
    // group and keeps it when it differs from what the store gives.
    void checkState(size_t group, const std::string& value);
    void updatePay();

    hall::ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    std::array<RadioGroup, 5> _groups;  // the shuffle slot stays empty
    std::shared_ptr<engine::ui::CheckBox> _checkPlay;
    std::shared_ptr<engine::ui::Text> _payFee;
};

}  // namespace rules

#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "rules/uibehave_3/RuleChoices.h"

namespace rules {

// The rule page of game 225: base score and QuanGuan, each one of three.
// Its choices live with the page: every new page starts at the defaults.
class GameBoxRuleLayer225 : public engine::Layer, public hall::GameBoxRuleContract {
public:
    static constexpr const char* kLayout = "rules/uibehave_3/game_box_rule_225.csb";
    static constexpr int64_t kBaseScores[3] = {1, 2, 5};
    static constexpr int kQuanGuan[3] = {100, 200, 2};

    static std::shared_ptr<GameBoxRuleLayer225> create();
    const char* getTypeName() const override { return "GameBoxRuleLayer225"; }

    hall::CreateBoxInfo getCreateBoxInfo() override;
    // The options text the plaza gets for these choices.
    static std::string optionsFor(int64_t baseScore, int quanGuan);

    int64_t selectedBase() const { return _selectedBase; }
    int selectedSpringOption() const { return _selectedSpringOption; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

private:
    void build();

    hall::ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    RadioGroup _base, _spring;
    int64_t _selectedBase = kBaseScores[0];
    int _selectedSpringOption = kQuanGuan[0];
};

}  // namespace rules

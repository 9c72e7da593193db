/*
 * Builds the rule page for game 225 and turns its two choices into the record for creating a room.
 * build() loads the layout, binds each radio group to a callback that stores the chosen value,
 * then selects the first box of both. getCreateBoxInfo() reads only the stored values, whose
 * initial values are the same first entries.
 */
#include "rules/uibehave_3/GameBoxRuleLayer225.h"

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"

namespace rules {

namespace {
constexpr engine::Color3B kFreeGreen{71, 191, 60};

std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes(hall::ScreenKit& kit, const char* prefix) {
    std::vector<std::shared_ptr<engine::ui::CheckBox>> out;
    // Names count from 0, so "base_checkBox_" gives base_checkBox_0 to base_checkBox_2, in the
    // order of the value arrays that the callbacks index.
    for (int i = 0; i < 3; ++i) out.push_back(kit.require<engine::ui::CheckBox>(prefix + std::to_string(i)));
    return out;
}
}  // namespace

std::shared_ptr<GameBoxRuleLayer225> GameBoxRuleLayer225::create() {
    auto page = std::make_shared<GameBoxRuleLayer225>();
    page->init();
    page->build();
    return page;
}

void GameBoxRuleLayer225::build() {
    _rootNode = _kit.loadLayout(kLayout);
    addChild(_rootNode);
    _kit.require<engine::Node>("setting_bg");
    _base.bind(boxes(_kit, "base_checkBox_"), [this](size_t i) { _selectedBase = kBaseScores[i]; });
    _spring.bind(boxes(_kit, "spring_checkBox_"), [this](size_t i) { _selectedSpringOption = kQuanGuan[i]; });
    _base.select(0);
    _spring.select(0);
    auto price = _kit.require<engine::ui::Text>("roomcard_label");
    price->setString("限时免费");
    price->setTextColor(engine::Color4B(kFreeGreen.r, kFreeGreen.g, kFreeGreen.b, 255));
    if (auto tip = price->getChildByName("tip")) tip->setVisible(false);
}

std::string GameBoxRuleLayer225::optionsFor(int64_t baseScore, int quanGuan) {
    // The defaults 1 and 100 give "JiShu=1,QuanGuan=100,Cost=0,BoxRound=1". Cost and BoxRound are
    // fixed text, and BoxRound matches the info.boxRound set below.
    return "JiShu=" + std::to_string(baseScore) + ",QuanGuan=" + std::to_string(quanGuan) + ",Cost=0,BoxRound=1";
}

hall::CreateBoxInfo GameBoxRuleLayer225::getCreateBoxInfo() {
    hall::CreateBoxInfo info;
    info.boxRound = 1;
    info.baseScore = _selectedBase;
    info.options = optionsFor(_selectedBase, _selectedSpringOption);
    info.duration = 0;
    info.payRule = 0;
    return info;
}

VESK_REGISTER_MODULE("rules.uibehave_3.GameBoxRuleLayer225", engine::Node,
                     [](const engine::ModuleArgs&) { return GameBoxRuleLayer225::create(); });

}  // namespace rules

#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the rule page of the hall's games in a web view: the page the
// settings dialog opens too.
class GameHelpBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<GameHelpBtnLayer> create();
    const char* getTypeName() const override { return "GameHelpBtnLayer"; }

    bool isShowBtn() override { return true; }
    void onGameHelpBtnClick();
};

}  // namespace plugin

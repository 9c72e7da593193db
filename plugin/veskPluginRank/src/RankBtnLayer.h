/*
 * Declares a button layer whose build() is private, so that outside callers get a built one
 * through the static create().
 */
#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the rank lists.
class RankBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<RankBtnLayer> create();
    const char* getTypeName() const override { return "RankBtnLayer"; }

    bool isShowBtn() override;
    void onRankBtnClick();

private:
    void build();
};

}  // namespace plugin

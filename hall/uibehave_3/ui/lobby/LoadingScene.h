#pragma once

#include <memory>

#include "hall/common/WholeSceneBase.h"

namespace hall {

// An empty scene kept under its module name; no screen shows it.
class LoadingScene : public WholeSceneBase {
public:
    static std::shared_ptr<LoadingScene> create() { return WholeSceneBase::create<LoadingScene>(); }
    const char* getTypeName() const override { return "LoadingScene"; }
};

}  // namespace hall

#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine::ui {
class ListView;
}

namespace hall {

// The bar of the hall's upper panel: every "top" plug-in button that
// qualifies for the scene, in list order, each in a cell of its own. It is
// filled once, when made.
class PluginTopLayer : public engine::Layer {
public:
    static std::shared_ptr<PluginTopLayer> create(int scene);
    const char* getTypeName() const override { return "PluginTopLayer"; }

    int scene() const { return _scene; }
    const std::shared_ptr<engine::ui::ListView>& list() const { return _list; }

private:
    void build(int scene);

    ScreenKit _kit{this};
    int _scene = 0;
    std::shared_ptr<engine::ui::ListView> _list;
};

}  // namespace hall

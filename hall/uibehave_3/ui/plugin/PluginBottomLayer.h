#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine::ui {
class ListView;
}

namespace hall {

// The bar of the hall's lower panel: at most six cells of "bottom" plug-in
// buttons; with more qualifying, the sixth cell is a more button holding the
// rest. It is filled once, when made.
class PluginBottomLayer : public engine::Layer {
public:
    static std::shared_ptr<PluginBottomLayer> create(int scene);
    const char* getTypeName() const override { return "PluginBottomLayer"; }

    int scene() const { return _scene; }
    const std::shared_ptr<engine::ui::ListView>& list() const { return _list; }

private:
    void build(int scene);

    ScreenKit _kit{this};
    int _scene = 0;
    std::shared_ptr<engine::ui::ListView> _list;
};

}  // namespace hall

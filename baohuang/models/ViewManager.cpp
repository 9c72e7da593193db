/*
 * Keeps weak pointers to the table's views by key in a registered module; setView stores or
 * erases, getView hands out a shared pointer or null.
 */
#include "baohuang/models/ViewManager.h"

#include "baohuang/Loader.h"
#include "engine/2d/Node.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

std::shared_ptr<ViewManager> ViewManager::getInstance() {
    return vesk().require<ViewManager>("baohuang.models.ViewManager");
}

void ViewManager::setView(const std::string& key, const std::shared_ptr<engine::Node>& view) {
    if (view) {
        _views[key] = view;
    } else {
        _views.erase(key);
    }
}

std::shared_ptr<engine::Node> ViewManager::getView(const std::string& key) const {
    auto it = _views.find(key);
    // lock() gives null for a view already destroyed, though its entry still counts in size().
    return it == _views.end() ? nullptr : it->second.lock();
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.models.ViewManager", baohuang::ViewManager,
                     [](const engine::ModuleArgs&) { return std::make_shared<baohuang::ViewManager>(); });

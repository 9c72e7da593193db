#include "baohuang/Loader.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// Both live until the process ends and are never destroyed: the last visit's
// modules hold native objects that must not be torn down after the runtime.
Loader& Loader::instance() {
    static Loader* loader = new Loader();
    return *loader;
}

std::shared_ptr<void> Loader::require(std::string_view name, std::type_index type) {
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    auto& registry = engine::ModuleRegistry::instance();
    if (!engine::ModuleRegistry::isValidName(name) || !registry.exists(name)) {
        throw std::runtime_error("module '" + std::string(name) + "' not found");
    }
    auto value = registry.createRaw(name, type, {});
    if (!value) throw std::runtime_error("module '" + std::string(name) + "' failed to load");
    _cache.emplace(std::string(name), value);
    return value;
}

std::shared_ptr<void> Loader::loaded(std::string_view name) const {
    auto it = _cache.find(name);
    return it == _cache.end() ? nullptr : it->second;
}

void Loader::release() {
    // Swap first: a module's destructor may reach the loader.
    std::map<std::string, std::shared_ptr<void>, std::less<>> old;
    old.swap(_cache);
}

std::vector<std::string> Loader::loadedNames() const {
    std::vector<std::string> out;
    for (const auto& [name, value] : _cache) out.push_back(name);
    return out;
}

Vesk& vesk() {
    static Vesk* v = new Vesk();
    return *v;
}

}  // namespace baohuang

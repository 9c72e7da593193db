#include "engine/base/ModuleRegistry.h"

#include "engine/base/Log.h"

#include <exception>

namespace engine {

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry r;
    return r;
}

bool ModuleRegistry::isValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.';
        if (!ok) return false;
    }
    return true;
}

bool ModuleRegistry::add(const std::string& name, std::type_index type, Factory factory) {
    if (!isValidName(name) || !factory) {
        cclog("ModuleRegistry: refused module name " + name);
        return false;
    }
    _entries.insert_or_assign(name, Entry{type, std::move(factory)});
    return true;
}

bool ModuleRegistry::remove(const std::string& name) { return _entries.erase(name) > 0; }

bool ModuleRegistry::exists(std::string_view name) const {
    return isValidName(name) && _entries.find(name) != _entries.end();
}

std::vector<std::string> ModuleRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& [k, v] : _entries) out.push_back(k);
    return out;
}

std::shared_ptr<void> ModuleRegistry::createRaw(std::string_view name, std::type_index type,
                                                const ModuleArgs& args) const {
    if (!isValidName(name)) {
        cclog("ModuleRegistry: invalid module name");
        return nullptr;
    }
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        cclog("ModuleRegistry: module not found " + std::string(name));
        return nullptr;
    }
    if (it->second.type != type) {
        cclog("ModuleRegistry: module " + std::string(name) + " has another type");
        return nullptr;
    }
    try {
        return it->second.factory(args);
    } catch (const std::exception& e) {
        cclog("ModuleRegistry: creating " + std::string(name) + " failed: " + e.what());
        return nullptr;
    }
}

}  // namespace engine

/*
 * Keeps a map from module names to factories, each stored with the base type it was registered
 * under. Creation checks the name, the entry and the type in turn, then runs the factory; refusals
 * and standard exceptions become a log line and a null pointer.
 */
#include "engine/base/ModuleRegistry.h"

#include "engine/base/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

namespace engine {

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(readable);
    return out;
}

// Produces text such as "argument 0 is double, read as int"; the index counts from zero.
ModuleArgError::ModuleArgError(size_t index, const std::type_info& given, const std::type_info& read)
    : std::invalid_argument("argument " + std::to_string(index) + " is " + typeName(given) + ", read as " +
                            typeName(read)),
      _index(index) {}

ModuleRegistry& ModuleRegistry::instance() {
    // Static registrars in other translation units may run first, so the registry is built on
    // first use.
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
    // A second registration under the same name replaces both type and factory; ScopedModule
    // relies on this to put its double in place.
    _entries.insert_or_assign(name, Entry{type, std::move(factory)});
    return true;
}

std::optional<std::pair<std::type_index, ModuleRegistry::Factory>> ModuleRegistry::registration(
    std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = _entries.find(name);
    if (it == _entries.end()) return std::nullopt;
    return std::make_pair(it->second.type, it->second.factory);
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

std::optional<std::type_index> ModuleRegistry::typeOf(std::string_view name) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) return std::nullopt;
    return it->second.type;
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
    // The result travels as a void pointer that create<T> casts back unchecked, so the types must
    // match exactly. A module registered under a base class is refused when asked for as its
    // derived class.
    if (it->second.type != type) {
        cclog("ModuleRegistry: module " + std::string(name) + " has another type");
        return nullptr;
    }
    try {
        return it->second.factory(args);
    } catch (const ModuleArgError& e) {
        // ModuleArgError is also a std::exception, so its handler must come first to be reached.
        cclog("ModuleRegistry: module " + std::string(name) + " not made: " + e.what());
        return nullptr;
    } catch (const std::exception& e) {
        cclog("ModuleRegistry: creating " + std::string(name) + " failed: " + e.what());
        return nullptr;
    }
}

}  // namespace engine

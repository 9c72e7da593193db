#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Arguments handed to a module factory, in call order.
using ModuleArgs = std::vector<std::any>;

// Every loadable module of the client, by dotted name ("hall.uibehave_3.ui.LoginScene").
// "Load the module named X" is a lookup here; nothing is ever loaded from a
// path. A factory is registered with the base type it produces, and create<T>
// only answers for that exact type.
class ModuleRegistry {
public:
    using Factory = std::function<std::shared_ptr<void>(const ModuleArgs&)>;

    static ModuleRegistry& instance();

    // [A-Za-z0-9_.]+ ; names built from data are checked with this first.
    static bool isValidName(std::string_view name);

    // Registers (or replaces) a module. Answers false for an invalid name.
    bool add(const std::string& name, std::type_index type, Factory factory);
    bool remove(const std::string& name);
    bool exists(std::string_view name) const;
    std::vector<std::string> names() const;
    // The base type a module was registered with, if it is registered.
    std::optional<std::type_index> typeOf(std::string_view name) const;
    // The registration itself, to be put back after a stand-in.
    std::optional<std::pair<std::type_index, Factory>> registration(std::string_view name) const;

    template <typename T>
    bool add(const std::string& name, std::function<std::shared_ptr<T>(const ModuleArgs&)> f) {
        return add(name, std::type_index(typeid(T)),
                   [f = std::move(f)](const ModuleArgs& a) -> std::shared_ptr<void> { return f(a); });
    }

    // nullptr (and a log line) when the name is invalid, unknown, registered
    // with another type, or the factory fails.
    template <typename T, typename... Args>
    std::shared_ptr<T> create(std::string_view name, Args&&... args) const {
        ModuleArgs packed{std::any(std::forward<Args>(args))...};
        return std::static_pointer_cast<T>(createRaw(name, std::type_index(typeid(T)), packed));
    }

    std::shared_ptr<void> createRaw(std::string_view name, std::type_index type, const ModuleArgs& args) const;

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

// The readable name of a type, for log lines.
std::string typeName(const std::type_info& type);

// An argument of a module call that has another type than the factory reads.
// createRaw logs it with the module's name and makes nothing.
class ModuleArgError : public std::invalid_argument {
public:
    ModuleArgError(size_t index, const std::type_info& given, const std::type_info& read);
    size_t index() const { return _index; }

private:
    size_t _index;
};

// Reads argument i of a factory call, or the fallback when the caller passed
// fewer arguments. An argument of another type throws ModuleArgError: a
// caller passing int64_t where the screen reads int would otherwise get a
// screen built on the fallback without a word.
template <typename T>
T moduleArg(const ModuleArgs& args, size_t i, T fallback = T{}) {
    if (i >= args.size()) return fallback;
    if (const T* v = std::any_cast<T>(&args[i])) return *v;
    throw ModuleArgError(i, args[i].type(), typeid(T));
}

// Registers a module for the lifetime of a scope (tests register doubles).
// A module the double stood in for is registered again afterwards, so the
// next test still finds the real one.
class ScopedModule {
public:
    template <typename T>
    ScopedModule(std::string name, std::function<std::shared_ptr<T>(const ModuleArgs&)> f)
        : _name(std::move(name)), _previous(ModuleRegistry::instance().registration(_name)) {
        ModuleRegistry::instance().add<T>(_name, std::move(f));
    }
    ~ScopedModule() {
        if (_previous) {
            ModuleRegistry::instance().add(_name, _previous->first, std::move(_previous->second));
        } else {
            ModuleRegistry::instance().remove(_name);
        }
    }
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;

private:
    std::string _name;
    std::optional<std::pair<std::type_index, ModuleRegistry::Factory>> _previous;
};

// Takes a module out of the registry for the lifetime of a scope (tests of
// code that must cope with a missing module) and puts it back afterwards.
class ScopedModuleAbsence {
public:
    explicit ScopedModuleAbsence(std::string name)
        : _name(std::move(name)), _previous(ModuleRegistry::instance().registration(_name)) {
        ModuleRegistry::instance().remove(_name);
    }
    ~ScopedModuleAbsence() {
        if (_previous) ModuleRegistry::instance().add(_name, _previous->first, std::move(_previous->second));
    }
    ScopedModuleAbsence(const ScopedModuleAbsence&) = delete;
    ScopedModuleAbsence& operator=(const ScopedModuleAbsence&) = delete;

private:
    std::string _name;
    std::optional<std::pair<std::type_index, ModuleRegistry::Factory>> _previous;
};

namespace detail {
struct ModuleRegistrar {
    ModuleRegistrar(const char* name, std::type_index type, ModuleRegistry::Factory f) {
        ModuleRegistry::instance().add(name, type, std::move(f));
    }
};
}  // namespace detail

}  // namespace engine

#define VESK_MODULE_CONCAT2(a, b) a##b
#define VESK_MODULE_CONCAT(a, b) VESK_MODULE_CONCAT2(a, b)

// VESK_REGISTER_MODULE("hall.uibehave_3.ui.LoginScene", hall::SceneBase,
//                      [](const engine::ModuleArgs& a) { return LoginScene::create(...); });
#define VESK_REGISTER_MODULE(NAME, BASE, ...)                                                           \
    static const ::engine::detail::ModuleRegistrar VESK_MODULE_CONCAT(vesk_module_registrar_, __LINE__)( \
        NAME, std::type_index(typeid(BASE)),                                                            \
        [](const ::engine::ModuleArgs& vesk_args) -> std::shared_ptr<void> {                            \
            return std::static_pointer_cast<BASE>((__VA_ARGS__)(vesk_args));                            \
        })

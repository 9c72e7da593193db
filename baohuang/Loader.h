#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace baohuang {

// The package's module loader. Every module of the card game is reached
// through it: the first require of a table visit makes the module afresh from
// the module registry, later requires of the visit get the same instance, and
// release forgets them all, so each visit starts with fresh module state. The
// loader itself lives for the whole application run.
class Loader {
public:
    static Loader& instance();

    // The visit's instance of the module, made on first use. Throws
    // std::runtime_error when the name is not a module of that type or the
    // module fails while it is made; nothing is cached then, so a later call
    // tries again.
    std::shared_ptr<void> require(std::string_view name, std::type_index type);
    template <typename T>
    std::shared_ptr<T> require(std::string_view name) {
        return std::static_pointer_cast<T>(require(name, std::type_index(typeid(T))));
    }
    // The visit's instance when it has been made, else nullptr.
    std::shared_ptr<void> loaded(std::string_view name) const;
    template <typename T>
    std::shared_ptr<T> loaded(std::string_view name) const {
        return std::static_pointer_cast<T>(loaded(name));
    }
    void release();
    std::vector<std::string> loadedNames() const;

private:
    std::map<std::string, std::shared_ptr<void>, std::less<>> _cache;
};

class GameApp;

// The package's global table.
struct Vesk {
    std::string gameName = "baohuang";
    std::shared_ptr<GameApp> gameInstance;

    template <typename T>
    std::shared_ptr<T> require(std::string_view name) {
        return Loader::instance().require<T>(name);
    }
    void release() { Loader::instance().release(); }
    // gameName followed by the rest: "baohuang" + ".views.GameScene".
    std::string name(std::string_view rest) const { return gameName + std::string(rest); }
};

// Made by the first start of the application run and kept afterwards.
Vesk& vesk();

}  // namespace baohuang

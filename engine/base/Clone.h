#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class CloneContext;

// A record that clone copies deeply through a shared pointer. The copy is
// made by the record's own class (cloneShell copy-constructs it), so the
// copy keeps the source's class and behaviour; cloneRefs then replaces each
// shared part the record holds with ctx.clone(part), which is how shared
// parts and cycles keep their shape.
class Cloneable {
public:
    virtual ~Cloneable() = default;

protected:
    friend class CloneContext;
    virtual std::shared_ptr<Cloneable> cloneShell() const = 0;
    virtual void cloneRefs(CloneContext& ctx) {}
};

// Implements cloneShell for a final record class T.
template <typename T>
class CloneableRecord : public Cloneable {
protected:
    std::shared_ptr<Cloneable> cloneShell() const override { return std::make_shared<T>(static_cast<const T&>(*this)); }
};

// One deep copy in progress: every shared record met is copied once.
class CloneContext {
public:
    template <typename T>
    T clone(const T& value);

    template <typename T>
    std::shared_ptr<T> clone(const std::shared_ptr<T>& p) {
        if constexpr (std::is_base_of_v<Cloneable, T>) {
            if (!p) return p;
            const void* key = static_cast<const Cloneable*>(p.get());
            if (auto it = _copies.find(key); it != _copies.end()) return std::dynamic_pointer_cast<T>(it->second);
            std::shared_ptr<Cloneable> copy = static_cast<const Cloneable&>(*p).cloneShell();
            _copies.emplace(key, copy);
            copy->cloneRefs(*this);
            return std::dynamic_pointer_cast<T>(copy);
        } else {
            // Engine objects and other handles are shared, not copied.
            return p;
        }
    }

    // A weak link follows its target into the copy when the target has been
    // copied in this call already (the usual back link to a parent); else it
    // keeps pointing at the original.
    template <typename T>
    std::weak_ptr<T> clone(const std::weak_ptr<T>& w) {
        if constexpr (std::is_base_of_v<Cloneable, T>) {
            if (auto p = w.lock()) {
                if (auto it = _copies.find(static_cast<const Cloneable*>(p.get())); it != _copies.end())
                    return std::dynamic_pointer_cast<T>(it->second);
            }
        }
        return w;
    }

    template <typename T, typename A>
    std::vector<T, A> clone(const std::vector<T, A>& v) {
        std::vector<T, A> out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(clone(e));
        return out;
    }

    template <typename K, typename V, typename C, typename A>
    std::map<K, V, C, A> clone(const std::map<K, V, C, A>& m) {
        std::map<K, V, C, A> out;
        for (const auto& [k, e] : m) out.emplace(clone(k), clone(e));
        return out;
    }

    template <typename K, typename V, typename H, typename E, typename A>
    std::unordered_map<K, V, H, E, A> clone(const std::unordered_map<K, V, H, E, A>& m) {
        std::unordered_map<K, V, H, E, A> out;
        for (const auto& [k, e] : m) out.emplace(clone(k), clone(e));
        return out;
    }

    template <typename T>
    std::optional<T> clone(const std::optional<T>& o) {
        if (!o) return std::nullopt;
        return clone(*o);
    }

    template <typename A, typename B>
    std::pair<A, B> clone(const std::pair<A, B>& p) {
        return {clone(p.first), clone(p.second)};
    }

private:
    std::unordered_map<const void*, std::shared_ptr<Cloneable>> _copies;
};

// Values (numbers, strings, JSON documents, plain structs of values) are
// already deep when copied, and a JSON document can neither share a part
// nor hold a cycle; they are copied as they are.
template <typename T>
T CloneContext::clone(const T& value) {
    return value;
}

// The application's deep copy: records reached through shared pointers are
// copied once per call, so shared parts and cycles keep their shape;
// containers are copied element by element; engine objects are shared.
template <typename T>
T clone(const T& value) {
    CloneContext ctx;
    return ctx.clone(value);
}

}  // namespace engine

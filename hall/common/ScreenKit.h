#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Widget.h"
#include "hall/common/LayoutError.h"

namespace hall {

// Every layout error while the hall context lives, in order (none without a
// context: the error is only logged then). The screen-module test reads it to
// see that each registered screen found everything it needs.
const std::vector<LayoutError>& layoutErrors();
void clearLayoutErrors();

// Plays the click sound when a hall is running.
void playClickSound();

// What every screen does with its layout: load it, find each widget once by
// name, and wire each control to one handler. A screen keeps one kit; the
// bases hold one and forward to it.
//
// A missing layout or widget is logged once with the layout's name and
// counted; the screen then gets a detached stand-in of the type it asked for,
// so its code needs no null guard and the screen still opens (without that
// control) instead of crashing in front of a player.
class ScreenKit {
public:
    explicit ScreenKit(engine::Node* owner) : _owner(owner) {}

    // The layout root, read from res/ as every layout is. On failure an empty
    // node stands in and the error is counted.
    std::shared_ptr<engine::Node> loadLayout(const std::string& file);
    // The start of a full-window screen: the layout loaded, sized to the
    // window, laid out and added to the screen. Answers its root.
    std::shared_ptr<engine::Node> loadFullWindowLayout(const std::string& file);
    // Sizes a root to the window, lays it out and adds it to the screen.
    void addFullWindow(const std::shared_ptr<engine::Node>& root);
    // Finds later widgets below a root the screen built or loaded itself.
    void useLayout(std::shared_ptr<engine::Node> root, std::string layoutName);

    template <typename W>
    std::shared_ptr<W> require(const std::string& name) {
        auto found = find(name);
        if (auto typed = std::dynamic_pointer_cast<W>(found)) return typed;
        if (found) {
            const engine::Node& node = *found;
            report(name, "is a " + engine::typeName(typeid(node)) + ", not a " + engine::typeName(typeid(W)));
        } else {
            report(name, "is missing");
        }
        std::shared_ptr<W> standIn;
        if constexpr (requires { W::create(); }) {
            standIn = W::create();
        } else {
            standIn = std::make_shared<W>();
        }
        standIn->setName(name);
        return standIn;
    }

    // The control's clicks play the click sound once and call the handler on
    // the screen, which is held weakly: a click that lands after the screen
    // is gone does nothing.
    template <typename T>
    void wire(const std::shared_ptr<engine::ui::Widget>& control, void (T::*handler)()) {
        if (!control) return;
        std::weak_ptr<T> weak = std::dynamic_pointer_cast<T>(_owner->shared_from_this());
        control->addClickEventListener([weak, handler](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playClickSound();
            ((*self).*handler)();
        });
    }

    const std::string& layoutName() const { return _layout; }
    int errorCount() const { return _errors; }
    const std::shared_ptr<engine::Node>& root() const { return _root; }

private:
    std::shared_ptr<engine::Node> find(const std::string& name) const;
    void report(const std::string& widget, const std::string& problem);

    engine::Node* _owner;
    std::shared_ptr<engine::Node> _root;
    std::string _layout;
    // A layout that did not load is one error, not one per widget.
    bool _layoutFailed = false;
    std::set<std::string> _reported;
    int _errors = 0;
};

}  // namespace hall

#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <exception>

#include "engine/2d/Node.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::weak_ptr<Node> weak;
    bool shared = false;
    bool paused = false;
    // Removed from the index; dropped once no frame walks the list.
    bool dead = false;
    // Null slots are actions removed during a frame.
    std::vector<std::shared_ptr<Action>> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
    // Releasing an action can destroy a node that unregisters itself here:
    // the lists are empty by then.
    auto elements = std::move(_elements);
    auto retired = std::move(_retired);
    _index.clear();
    _fresh.clear();
    elements.clear();
    retired.clear();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        auto made = std::make_unique<Element>();
        made->target = target;
        made->weak = target->weak_from_this();
        made->shared = !made->weak.expired();
        made->paused = paused;
        element = made.get();
        _elements.push_back(std::move(made));
        _index.emplace(target, element);
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) return;
    element->actions.push_back(action);
    if (_updating) _fresh.insert(action.get());
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& e, size_t index) {
    auto action = std::move(e.actions[index]);
    if (_updating) {
        // The frame may be inside this very action: keep slots and the action.
        _changed = true;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    if (_updating) _retired.push_back(std::move(action));
}

void ActionManager::removeAction(const std::shared_ptr<Action>& action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto pos = std::find(element->actions.begin(), element->actions.end(), action);
    if (pos != element->actions.end()) removeAt(*element, static_cast<size_t>(pos - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return;
    for (size_t i = 0; i < element->actions.size();) {
        const bool match = element->actions[i] && element->actions[i]->getTag() == tag;
        if (match) removeAt(*element, i);
        // Outside a frame the list closed up over the removed one.
        if (!match || _updating) ++i;
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = _index.find(target);
    if (it == _index.end()) return;
    Element* element = it->second;
    _index.erase(it);
    element->dead = true;
    auto actions = std::move(element->actions);
    element->actions.clear();
    // The empty element goes at the next close-up: a scene of many nodes
    // dying at once must not shift the list for each of them.
    _changed = true;
    for (auto& a : actions)
        if (a) a->stop();
    if (_updating)
        for (auto& a : actions)
            if (a) _retired.push_back(std::move(a));
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets;
    targets.reserve(_elements.size());
    for (const auto& e : _elements)
        if (!e->dead) targets.push_back(e->target);
    for (const Node* t : targets) removeAllActionsFromTarget(t);
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const auto& a : element->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const auto& a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [t, e] : _index)
        n += static_cast<size_t>(
            std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return a != nullptr; }));
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    const bool wasUpdating = _updating;
    _updating = true;
    // Targets that arrive during the frame hold only fresh actions: they
    // start next frame.
    const size_t count = _elements.size();
    for (size_t ei = 0; ei < count && ei < _elements.size(); ++ei) {
        // Elements are boxed, so this stays valid while callbacks add targets.
        Element& e = *_elements[ei];
        if (e.dead || e.paused) continue;
        std::shared_ptr<Node> keepAlive;
        if (e.shared) {
            keepAlive = e.weak.lock();
            if (!keepAlive) {
                removeAllActionsFromTarget(e.target);
                continue;
            }
        }
        for (size_t i = 0; i < e.actions.size(); ++i) {
            const Action* action = e.actions[i].get();
            if (!action) continue;  // stopped by an earlier callback
            if (!_fresh.empty() && _fresh.count(action)) continue;
            stepOne(e, i, dt);
            if (e.dead || e.paused) break;
        }
        if (!e.dead && std::all_of(e.actions.begin(), e.actions.end(), [](const auto& a) { return !a; })) {
            _index.erase(e.target);
            e.dead = true;
            _changed = true;
        }
    }
    _updating = wasUpdating;
    if (!_updating) {
        _fresh.clear();
        compact();
    }
}

void ActionManager::stepOne(Element& e, size_t index, float dt) {
    Action* action = e.actions[index].get();
    bool failed = false;
    try {
        action->step(dt);
    } catch (const std::exception& ex) {
        failed = true;
        cclogf("ActionManager: an action on node \"%s\" failed and is stopped: %s",
               e.dead ? "" : e.target->getName().c_str(), ex.what());
    } catch (...) {
        failed = true;
        cclogf("ActionManager: an action on node \"%s\" failed and is stopped",
               e.dead ? "" : e.target->getName().c_str());
    }
    if (e.dead) return;
    // The slot is empty when the action's own callback removed it.
    if (e.actions[index].get() == action && (failed || action->isDone())) removeAt(e, index);
}

void ActionManager::compact() {
    if (!_changed) return;
    _changed = false;
    for (auto& e : _elements)
        if (!e->dead) e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    // Releasing a removed action can destroy a node whose destructor comes
    // back here: the lists are consistent before anything is released.
    std::vector<std::unique_ptr<Element>> deadElements;
    auto alive = std::stable_partition(_elements.begin(), _elements.end(), [](const auto& e) { return !e->dead; });
    deadElements.assign(std::make_move_iterator(alive), std::make_move_iterator(_elements.end()));
    _elements.erase(alive, _elements.end());
    auto retired = std::move(_retired);
    _retired.clear();
    deadElements.clear();
    retired.clear();
}

}  // namespace engine

#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/actions/Action.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::weak_ptr<Node> weak;
    bool shared = false;
    bool paused = false;
    std::vector<std::shared_ptr<Action>> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& slot = _targets[target];
    if (!slot) {
        slot = std::make_shared<Element>();
        slot->target = target;
        slot->weak = target->weak_from_this();
        slot->shared = !slot->weak.expired();
        slot->paused = paused;
        _order.push_back(target);
    }
    auto element = slot;
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) return;
    element->actions.push_back(action);
    if (_updating) _fresh.insert(action.get());
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& e, size_t index) {
    auto action = e.actions[index];
    e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::removeAction(const std::shared_ptr<Action>& action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    auto element = it->second;
    auto pos = std::find(element->actions.begin(), element->actions.end(), action);
    if (pos != element->actions.end()) removeAt(*element, static_cast<size_t>(pos - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || tag == Action::INVALID_TAG) return;
    auto element = it->second;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || tag == Action::INVALID_TAG) return;
    auto element = it->second;
    for (size_t i = 0; i < element->actions.size();) {
        if (element->actions[i]->getTag() == tag)
            removeAt(*element, i);
        else
            ++i;
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    auto element = it->second;
    _targets.erase(it);
    _order.erase(std::remove(_order.begin(), _order.end(), target), _order.end());
    auto actions = std::move(element->actions);
    element->actions.clear();
    for (auto& a : actions) a->stop();
}

void ActionManager::removeAllActions() {
    auto order = _order;
    for (const Node* t : order) removeAllActionsFromTarget(t);
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end() || tag == Action::INVALID_TAG) return nullptr;
    for (const auto& a : it->second->actions)
        if (a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? 0 : it->second->actions.size();
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [t, e] : _targets) n += e->actions.size();
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second->paused = false;
}

void ActionManager::update(float dt) {
    const bool wasUpdating = _updating;
    _updating = true;
    updateTargets(dt);
    _updating = wasUpdating;
    if (!_updating) _fresh.clear();
}

void ActionManager::updateTargets(float dt) {
    const auto order = _order;
    for (const Node* key : order) {
        auto it = _targets.find(key);
        if (it == _targets.end()) continue;
        auto element = it->second;
        if (element->paused) continue;
        std::shared_ptr<Node> keepAlive;
        if (element->shared) {
            keepAlive = element->weak.lock();
            if (!keepAlive) {
                removeAllActionsFromTarget(key);
                continue;
            }
        }
        const auto actions = element->actions;
        for (const auto& action : actions) {
            auto pos = std::find(element->actions.begin(), element->actions.end(), action);
            if (pos == element->actions.end()) continue;  // stopped by an earlier callback
            if (_fresh.count(action.get())) continue;
            action->step(dt);
            if (action->isDone()) {
                pos = std::find(element->actions.begin(), element->actions.end(), action);
                if (pos != element->actions.end())
                    removeAt(*element, static_cast<size_t>(pos - element->actions.begin()));
            }
            if (element->paused) break;
        }
        if (element->actions.empty()) {
            auto again = _targets.find(key);
            if (again != _targets.end() && again->second == element) {
                _targets.erase(again);
                _order.erase(std::remove(_order.begin(), _order.end(), key), _order.end());
            }
        }
    }
}

}  // namespace engine

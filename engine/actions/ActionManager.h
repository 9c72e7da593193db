#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every action of every node once per frame. A node is kept alive for
// the length of its own step, so an action that removes its node (RemoveSelf)
// finishes safely. The frame walks the lists in place: an action or target
// removed during it leaves an empty slot, and the action itself lives until
// the frame ends; the lists are closed up after the frame. An action that
// throws is logged and stopped, and the frame goes on.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(const std::shared_ptr<Action>& action, Node* target, bool paused);
    void removeAction(const std::shared_ptr<Action>& action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    std::shared_ptr<Action> getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeAt(Element& e, size_t index);
    void stepOne(Element& e, size_t index, float dt);
    void compact();

    // Targets in the order their first action arrived, for a stable frame order.
    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _index;
    // Actions started by a callback during update: they begin next frame,
    // whichever node they run on.
    std::unordered_set<const Action*> _fresh;
    // Actions removed during the frame, released when it ends.
    std::vector<std::shared_ptr<Action>> _retired;
    bool _updating = false;
    // Slots were emptied during the frame.
    bool _changed = false;
};

}  // namespace engine

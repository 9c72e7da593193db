/*
 * Searches and updates node trees by recursion from a given root. The three lookups share seek and
 * differ in the test they hand it, while doLayout and the cascade setter walk the tree themselves.
 * A null root yields null or does nothing.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/LayoutComponent.h"

namespace engine::ui {

namespace {
// Tests a node before its children and stops at the first hit, so an ancestor wins over its
// descendants.
template <typename Pred>
std::shared_ptr<Node> seek(Node* root, const Pred& pred) {
    if (!root) return nullptr;
    if (pred(*root)) return root->shared_from_this();
    for (const auto& c : root->getChildren())
        if (auto hit = seek(c.get(), pred)) return hit;
    return nullptr;
}
}  // namespace

std::shared_ptr<Widget> Helper::seekWidgetByName(Node* root, const std::string& name) {
    // The widget test is part of the predicate, so a plain node with the same name does not end
    // the search early.
    return std::dynamic_pointer_cast<Widget>(
        seek(root, [&](const Node& n) { return n.getName() == name && dynamic_cast<const Widget*>(&n); }));
}

std::shared_ptr<Widget> Helper::seekWidgetByTag(Node* root, int tag) {
    return std::dynamic_pointer_cast<Widget>(
        seek(root, [&](const Node& n) { return n.getTag() == tag && dynamic_cast<const Widget*>(&n); }));
}

std::shared_ptr<Node> Helper::seekNodeByName(Node* root, const std::string& name) {
    return seek(root, [&](const Node& n) { return n.getName() == name; });
}

void Helper::doLayout(Node* root) {
    if (!root) return;
    // Iterates over a copy, so a change to the child list during layout cannot invalidate the
    // loop.
    auto children = root->getChildren();
    for (auto& c : children) {
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->getLayoutComponent())
            w->getLayoutComponent()->refreshLayout(*w);
        doLayout(c.get());
    }
}

void Helper::setAllChildCascadeColorAndCascadeOpacityEnabled(Node* node) {
    if (!node) return;
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    for (const auto& c : node->getChildren()) setAllChildCascadeColorAndCascadeOpacityEnabled(c.get());
}

}  // namespace engine::ui

#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Helper {
public:
    // First widget of that name in the subtree, the root included, depth-first
    // in child order; widgets below plain nodes are found too.
    static std::shared_ptr<Widget> seekWidgetByName(Node* root, const std::string& name);
    static std::shared_ptr<Widget> seekWidgetByTag(Node* root, int tag);
    // Any node kind, same order.
    static std::shared_ptr<Node> seekNodeByName(Node* root, const std::string& name);
    // Applies the layout component of every node below root against its
    // parent's current size, parents before children.
    static void doLayout(Node* root);
    // Both cascades on for the node and every descendant.
    static void setAllChildCascadeColorAndCascadeOpacityEnabled(Node* node);
};

}  // namespace engine::ui

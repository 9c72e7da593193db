/*
 * Computes a node's size and position from its parent's content size and writes both back. Size is
 * settled first because the edge formulas use it. A node without a parent is left alone, and an
 * axis with no option set keeps its values.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>

#include "engine/2d/Node.h"

namespace engine::ui {

void LayoutComponent::refreshLayout(Node& owner) const {
    const Node* parent = owner.getParent();
    if (!parent) return;
    const Size ps = parent->getContentSize();
    Size size = owner.getContentSize();
    Vec2 pos = owner.getPosition();
    const Vec2 ap = owner.isIgnoreAnchorPointForPosition() ? Vec2::ZERO : owner.getAnchorPoint();

    // Stretch wins over percent. Parent width 200 with margins 10 and 20 gives 170, and oversized
    // margins give 0.
    if (_usingStretchWidth)
        size.width = std::max(0.0f, ps.width - _leftMargin - _rightMargin);
    else if (_usingPercentWidth)
        size.width = ps.width * _percentWidth;
    if (_usingStretchHeight)
        size.height = std::max(0.0f, ps.height - _topMargin - _bottomMargin);
    else if (_usingPercentHeight)
        size.height = ps.height * _percentHeight;

    // Stretching places from the left margin whatever the edge. For Right, parent 200, margin 20,
    // width 50 and anchor 0.5 give 155. For Center, a percent of 0.6 shifts 100 to 120.
    if (_usingStretchWidth || _horizontalEdge == HorizontalEdge::Left)
        pos.x = _leftMargin + ap.x * size.width;
    else if (_horizontalEdge == HorizontalEdge::Right)
        pos.x = ps.width - _rightMargin - (1 - ap.x) * size.width;
    else if (_horizontalEdge == HorizontalEdge::Center)
        pos.x = ps.width / 2 + (_usingPositionPercentX ? (_positionPercentX - 0.5f) * ps.width : 0);
    else if (_usingPositionPercentX)
        pos.x = ps.width * _positionPercentX;

    if (_usingStretchHeight || _verticalEdge == VerticalEdge::Bottom)
        pos.y = _bottomMargin + ap.y * size.height;
    else if (_verticalEdge == VerticalEdge::Top)
        pos.y = ps.height - _topMargin - (1 - ap.y) * size.height;
    else if (_verticalEdge == VerticalEdge::Center)
        pos.y = ps.height / 2 + (_usingPositionPercentY ? (_positionPercentY - 0.5f) * ps.height : 0);
    else if (_usingPositionPercentY)
        pos.y = ps.height * _positionPercentY;

    owner.setContentSize(size);
    owner.setPosition(pos);
}

}  // namespace engine::ui

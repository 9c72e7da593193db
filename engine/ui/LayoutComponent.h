/*
 * Stores placement rules for a node, separately for the horizontal and vertical axis. The setters
 * do no layout: changes show once refreshLayout is called with the node. Which values count
 * depends on the switches beside them, so a margin or percent can be set and have no effect.
 */
#pragma once

#include "engine/base/Types.h"

namespace engine {
// A forward declaration is enough, as the header uses Node just by reference.
class Node;
}

namespace engine::ui {

// Where a widget sits in its parent once the parent's size is known: edge
// alignment with margins, a position in percent of the parent, a size in
// percent of it, or stretched between the two margins.
class LayoutComponent {
public:
    // None leaves the position to the percent setting if that is on, or else unchanged.
    enum class HorizontalEdge { None, Left, Right, Center };
    enum class VerticalEdge { None, Bottom, Top, Center };

    void setHorizontalEdge(HorizontalEdge e) { _horizontalEdge = e; }
    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setVerticalEdge(VerticalEdge e) { _verticalEdge = e; }
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }

    // Used with the Left edge or with stretched width; Center ignores it unless the width is
    // stretched.
    void setLeftMargin(float m) { _leftMargin = m; }
    float getLeftMargin() const { return _leftMargin; }
    void setRightMargin(float m) { _rightMargin = m; }
    float getRightMargin() const { return _rightMargin; }
    void setTopMargin(float m) { _topMargin = m; }
    float getTopMargin() const { return _topMargin; }
    void setBottomMargin(float m) { _bottomMargin = m; }
    float getBottomMargin() const { return _bottomMargin; }

    void setPositionPercentXEnabled(bool on) { _usingPositionPercentX = on; }
    bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
    // A fraction of the parent's width, not 0 to 100: 0.25 in a parent 400 wide gives x 100. With
    // the Center edge it becomes an offset from the middle, where 0.5 means none.
    void setPositionPercentX(float p) { _positionPercentX = p; }
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentYEnabled(bool on) { _usingPositionPercentY = on; }
    bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
    void setPositionPercentY(float p) { _positionPercentY = p; }
    float getPositionPercentY() const { return _positionPercentY; }

    // Overrides both the percent width and the horizontal edge.
    void setStretchWidthEnabled(bool on) { _usingStretchWidth = on; }
    bool isStretchWidthEnabled() const { return _usingStretchWidth; }
    void setStretchHeightEnabled(bool on) { _usingStretchHeight = on; }
    bool isStretchHeightEnabled() const { return _usingStretchHeight; }

    void setPercentWidthEnabled(bool on) { _usingPercentWidth = on; }
    bool isPercentWidthEnabled() const { return _usingPercentWidth; }
    // Also a fraction: 0.5 is half the parent's width. It has no effect until
    // setPercentWidthEnabled is on.
    void setPercentWidth(float p) { _percentWidth = p; }
    float getPercentWidth() const { return _percentWidth; }
    void setPercentHeightEnabled(bool on) { _usingPercentHeight = on; }
    bool isPercentHeightEnabled() const { return _usingPercentHeight; }
    void setPercentHeight(float p) { _percentHeight = p; }
    float getPercentHeight() const { return _percentHeight; }

    // Places and sizes the node inside its parent's content size.
    void refreshLayout(Node& owner) const;

private:
    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    float _leftMargin = 0, _rightMargin = 0, _topMargin = 0, _bottomMargin = 0;
    // The switches are kept apart from the values, so turning one off and on again keeps its
    // number.
    bool _usingPositionPercentX = false, _usingPositionPercentY = false;
    float _positionPercentX = 0, _positionPercentY = 0;
    bool _usingStretchWidth = false, _usingStretchHeight = false;
    bool _usingPercentWidth = false, _usingPercentHeight = false;
    float _percentWidth = 0, _percentHeight = 0;
};

}  // namespace engine::ui

#pragma once
// What arranges nodes: grid and list layouts of a node's children, the content size
// fitter that grows a node to what its layout needs, and the canvas scaler that
// decides the canvas size from the screen.
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Node.h"
#include "platform/engine/Render.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children in a grid of equal cells, row by row (or column by
// column with startAxis Vertical) from the start corner.
class GridLayoutGroup : public Component, public ILayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows used for n children in a node of this size.
    std::pair<int, int> GridShape(int n, Vec2 size) const;
    void ArrangeChildren(Node& self, Vec2 size) override;
    Vec2 PreferredSize(const Node& self, Vec2 current) const override;
};

// Lines the active children up in a row (Horizontal) or a column (Vertical),
// each with its own size unless the group controls it.
class LinearLayoutGroup : public Component, public ILayoutGroup {
public:
    float spacing = 0;
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;  // set each child's width (row: share; column: fill)
    bool childControlHeight = false;
    void ArrangeChildren(Node& self, Vec2 size) override;
    Vec2 PreferredSize(const Node& self, Vec2 current) const override;

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}

private:
    bool horizontal_;
};
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Makes the node as large as its layout group needs (list and grid contents of
// scroll views), on either axis.
class ContentSizeFitter : public Component, public ISizeFitter {
public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
    void FitSize(Node& self, Vec2 parentSize) override;
};

// Decides the canvas size from the screen: scale = exp(lerp(log(w / refW),
// log(h / refH), match)), canvas = screen / scale. Put it on a scene's root node.
class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    static float ScaleFactor(Vec2 screen, Vec2 reference, float match);
    float scaleFactor() const { return scale_; }
    void Apply();
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float scale_ = 1;
};
}  // namespace engine

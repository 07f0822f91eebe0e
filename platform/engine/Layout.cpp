/*
 * Turns layout settings into node rectangles and screen dimensions into a canvas size. A fitter
 * asks the node's first enabled layout group for its preferred size and writes it to the node; the
 * group then places the children inside the size it is handed. Measuring and placing filter
 * children the same way, so both count the same nodes. Placing rewrites each child's anchors, size
 * and position, so a later measurement reads what the last placement left. The canvas scaler works
 * apart from this, passing the world a canvas size derived from its screen size.
 */
#include "platform/engine/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/World.h"

namespace engine {

namespace {
// Horizontal and vertical share of an alignment: left/upper 0, centre/middle 0.5, right/lower 1.
Vec2 AlignFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    const int column = i % 3, row = i / 3;  // the anchors run left to right, then top to bottom
    // Index 5 gives column 2, row 1, hence {1, 0.5}: right edge, middle height.
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}
// Inactive and destroyed children are skipped, so they leave no gap. The pointers are borrowed
// from the node and hold only while its children stay in place.
std::vector<Node*> LaidOutChildren(const Node& self) {
    std::vector<Node*> out;
    for (auto& c : self.children())
        if (c->activeSelf() && !c->destroyed()) out.push_back(c.get());
    return out;
}
// With coinciding anchors sizeDelta is the whole size. With stretched anchors it is only the
// difference from the anchored span, so the node's local size is used instead.
Vec2 OwnSize(const Node& n) {
    const auto& r = n.rect;
    if (r.anchorMin == r.anchorMax) return r.sizeDelta;
    return n.localSize();
}
// Puts a child's top-left corner at `topLeft` (parent-local) with the given size,
// keeping its pivot so scale animations still turn around the same point.
void PlaceChild(Node& c, Vec2 topLeft, Vec2 size) {
    c.rect.anchorMin = c.rect.anchorMax = {0, 0};
    c.rect.sizeDelta = size;
    // The position is that of the pivot: a 100x50 child at (10, 20) with a centred pivot gets (60,
    // 45).
    c.rect.anchoredPosition = topLeft + size * c.rect.pivot;
}
}  // namespace

// ---------------------------------------------------------------------------
// Layout groups

std::pair<int, int> GridLayoutGroup::GridShape(int n, Vec2 size) const {
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        // Division rounding up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = std::max(1, (n + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        float inner = size.x - padding.left - padding.right;
        // The last cell needs no gap after it, so one spacing is added to the room: 320 wide with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
        // The 0.001 keeps rounding from losing a column that fits exactly.
        cols = std::max(
            1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = std::max(1, (n + cols - 1) / cols);
    } else {
        float inner = size.y - padding.top - padding.bottom;
        rows = std::max(
            1, static_cast<int>(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
        cols = std::max(1, (n + rows - 1) / rows);
    }
    return {cols, rows};
}

void GridLayoutGroup::ArrangeChildren(Node& self, Vec2 size) {
    auto kids = LaidOutChildren(self);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    auto [cols, rows] = GridShape(n, size);
    // Cells actually used: a short last line does not widen the block.
    int perLine = startAxis == Axis::Horizontal ? cols : rows;
    // Two children in a four-column horizontal grid use 2 columns and 1 row, so alignment moves a
    // block two cells wide.
    int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : (n + perLine - 1) / perLine;
    int usedRows = startAxis == Axis::Horizontal ? (n + perLine - 1) / perLine : std::min(rows, n);
    Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
               usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    Vec2 al = AlignFractions(childAlignment);
    // A block larger than the room makes the difference negative: centred, it overflows both sides
    // equally.
    Vec2 start{padding.left + (inner.x - block.x) * al.x, padding.top + (inner.y - block.y) * al.y};
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrored within the used cells, so a short last row starts at the right edge of the
        // block.
        if (flipX) x = usedCols - 1 - x;
        if (flipY) y = usedRows - 1 - y;
        PlaceChild(*kids[i], start + Vec2{x * (cellSize.x + spacing.x), y * (cellSize.y + spacing.y)},
                   cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize(const Node& self, Vec2 current) const {
    int n = static_cast<int>(LaidOutChildren(self).size());
    auto [cols, rows] = GridShape(n, current);
    // GridShape never returns less than 1, so an empty grid is reduced to its padding here.
    if (n == 0) cols = rows = 0;
    Vec2 out{padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
             padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    // A flexible grid wraps to the width (or height) it is given.
    if (constraint == Constraint::Flexible) {
        if (startAxis == Axis::Horizontal)
            out.x = current.x;
        else
            out.y = current.y;
    }
    return out;
}

void LinearLayoutGroup::ArrangeChildren(Node& self, Vec2 size) {
    auto kids = LaidOutChildren(self);
    if (kids.empty()) return;
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    int n = static_cast<int>(kids.size());
    std::vector<Vec2> sizes;
    float total = spacing * (n - 1);
    for (auto* k : kids) {
        Vec2 s = OwnSize(*k);
        if (horizontal_) {
            // Equal shares of what the gaps leave: 320 wide, 3 children, spacing 10 gives 100
            // each. Zero is the floor when the gaps alone exceed the room.
            if (childControlWidth) s.x = std::max(0.f, (inner.x - spacing * (n - 1)) / n);
            if (childControlHeight) s.y = inner.y;
            total += s.x;
        } else {
            if (childControlWidth) s.x = inner.x;
            if (childControlHeight) s.y = std::max(0.f, (inner.y - spacing * (n - 1)) / n);
            total += s.y;
        }
        sizes.push_back(s);
    }
    Vec2 al = AlignFractions(childAlignment);
    float cursor =
        horizontal_ ? padding.left + (inner.x - total) * al.x : padding.top + (inner.y - total) * al.y;
    for (int i = 0; i < n; ++i) {
        Vec2 s = sizes[i];
        Vec2 tl;
        if (horizontal_) {
            tl = {cursor, padding.top + (inner.y - s.y) * al.y};
            cursor += s.x + spacing;
        } else {
            tl = {padding.left + (inner.x - s.x) * al.x, cursor};
            cursor += s.y + spacing;
        }
        PlaceChild(*kids[i], tl, s);
    }
}

// Sums the children's own sizes along the line and takes the largest across it. If the group
// stretches children across, the current size is returned there, since they follow the node and
// cannot determine it.
Vec2 LinearLayoutGroup::PreferredSize(const Node& self, Vec2 current) const {
    auto kids = LaidOutChildren(self);
    float along = 0, across = 0;
    for (auto* k : kids) {
        Vec2 s = OwnSize(*k);
        along += horizontal_ ? s.x : s.y;
        across = std::max(across, horizontal_ ? s.y : s.x);
    }
    if (!kids.empty()) along += spacing * (static_cast<float>(kids.size()) - 1);
    if (horizontal_) {
        return {padding.left + padding.right + along,
                childControlHeight ? current.y : padding.top + padding.bottom + across};
    }
    return {childControlWidth ? current.x : padding.left + padding.right + across,
            padding.top + padding.bottom + along};
}

void ContentSizeFitter::FitSize(Node& self, Vec2 parentSize) {
    if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained) return;
    const ILayoutGroup* group = nullptr;
    for (auto& c : self.components())
        if (c->Is(kLayoutGroupKind) && c->enabled()) {
            group = c->asLayoutGroup();
            break;
        }
    if (!group) return;
    auto& r = self.rect;
    // The part of the size that comes from the anchors must be taken off again: stretched over a
    // 400 wide parent, a preferred width of 500 is stored as sizeDelta.x = 100.
    Vec2 spread = (r.anchorMax - r.anchorMin) * parentSize;
    Vec2 pref = group->PreferredSize(self, spread + r.sizeDelta);
    if (horizontalFit == Fit::PreferredSize) r.sizeDelta.x = pref.x - spread.x;
    if (verticalFit == Fit::PreferredSize) r.sizeDelta.y = pref.y - spread.y;
}

// ---------------------------------------------------------------------------
// CanvasScaler

float CanvasScaler::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float m = Clamp01(match);
    // Blending logarithms makes doubling and halving cancel out: at match 0.5, twice the reference
    // width and half its height give scale 1, where a plain average would give 1.25.
    float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
    return std::exp(Lerp(lw, lh, m));
}

void CanvasScaler::Apply() {
    World* w = world();
    if (!w) return;
    if (w->screenSize.x <= 0 || w->screenSize.y <= 0) return;  // a minimised window keeps the last canvas
    scale_ = ScaleFactor(w->screenSize, referenceResolution, matchWidthOrHeight);
    // With match 0 the canvas keeps the reference width: a 1080x2400 screen against 720x1280 has
    // scale 1.5 and canvas 720x1600.
    w->SetCanvasSize(w->screenSize * (1 / scale_));
}

}  // namespace engine

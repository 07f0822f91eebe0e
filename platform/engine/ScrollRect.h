#pragma once
// Scroll views and the mask that clips a viewport.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Selectables.h"

namespace engine {

// A scroll view. `content` is moved inside `viewport` (the scroll view's own node
// unless set) by drags; when the content is larger than the viewport it stops at
// the edges (Clamped), springs back (Elastic) or not at all (Unrestricted). After a
// drag it glides on with inertia. The scroll view's own node clips what it shows
// when it is the viewport; a separate viewport node clips with a RectMask.
//
// Normalised positions: horizontal 0 = the content's left edge at the viewport's
// left, 1 = right edge at right; vertical 1 = the content's top at the viewport's
// top, 0 = its bottom at the bottom.
class ScrollRect : public Behaviour,
                   public IClipper,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Node* content = nullptr;
    Node* viewport = nullptr;
    Scrollbar* horizontalScrollbar = nullptr;  // kept in step with the position both ways
    Scrollbar* verticalScrollbar = nullptr;
    std::string contentPath, viewportPath, horizontalScrollbarPath, verticalScrollbarPath;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to come most of the way back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    bool unscaledTime = true;         // menus scroll while the game is paused
    UIEvent<Vec2> onValueChanged;     // normalised position
    UIEvent<PointerEventData&> onBeginDrag, onDrag, onEndDrag;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // Scrolls the least distance that shows the whole of `n` (a node inside the
    // content), as far as the content reaches. The focus calls it when it moves to a
    // row scrolled out of sight.
    void Reveal(const Node& n);

    bool clipping() const override;
    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

private:
    void LinkScrollbars();
    void SyncScrollbars();
    Node* view() const { return viewport ? viewport : node(); }
    // How far the content is outside its allowed range (0 when inside).
    Vec2 Overshoot(Vec2 contentPos) const;
    Vec2 ContentSize() const;
    Vec2 ViewSize() const;
    Vec2 ContentOffset() const;  // where the content's top-left corner sits in the viewport
    void SetContentOffset(Vec2 offset);
    Vec2 velocity_{};
    Vec2 dragStartOffset_{};
    Vec2 dragStartPointer_{};
    Vec2 lastOffset_{};
    bool dragging_ = false;
    bool hasLast_ = false;
    bool syncing_ = false;
};

// Clips the node's descendants to its rectangle.
class RectMask : public Component, public IClipper {};

}  // namespace engine

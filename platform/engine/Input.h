#pragma once
// Pointer and key input. Backends queue raw events in canvas coordinates; the world
// turns them into taps and drags on the topmost raycast target under the pointer
// (the node drawn last), handed to the nearest node upwards that handles them.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Node;

struct PointerEventData {
    Vec2 position;  // canvas pixels
    Vec2 pressPosition;
    Vec2 delta;  // since the last drag event
    Node* pressTarget = nullptr;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};

// A component that takes part in hit tests (images, texts with raycastTarget).
class IRaycastTarget {
public:
    virtual ~IRaycastTarget() = default;
    virtual bool raycastTarget() const = 0;
};

struct RawPointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vec2 position;
};

class Input {
public:
    // Queued by the backend (or a test), consumed at the start of the next frame.
    void QueuePointer(RawPointerEvent e) { queue_.push_back(e); }
    void PressBack() { backQueued_ = true; }
    // The window lost the keyboard focus (the player switched away). Queued like the
    // back key, so the game answers it inside a frame, where it may open popups.
    void LoseFocus() {
        focusLostQueued_ = true;
        hasFocus_ = false;
    }
    void GainFocus() { hasFocus_ = true; }
    // Whether the window has the keyboard focus (a world without a window has it).
    bool hasFocus() const { return hasFocus_; }

    // True in the frame in which the back key went down.
    bool GetBackKeyDown() const { return backDown_; }
    // True in the frame after the window lost the focus.
    bool GetFocusLost() const { return focusLost_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    float dragThreshold = 10.f;  // canvas pixels a press travels before it becomes a drag

    // Internal, used by the world.
    std::vector<RawPointerEvent> TakeQueue() {
        auto q = std::move(queue_);
        queue_.clear();
        return q;
    }
    void BeginFrame() {
        backDown_ = backQueued_;
        backQueued_ = false;
        focusLost_ = focusLostQueued_;
        focusLostQueued_ = false;
    }
    bool held_ = false;
    Vec2 position_{};
    PointerEventData current;
    Node* dragTarget = nullptr;

private:
    std::vector<RawPointerEvent> queue_;
    bool backQueued_ = false;
    bool backDown_ = false;
    bool focusLostQueued_ = false;
    bool focusLost_ = false;
    bool hasFocus_ = true;
};

}  // namespace engine

#pragma once
// Pointer and key input. Backends queue raw events in canvas coordinates; the world
// turns them into taps and drags on the topmost raycast target under the pointer
// (the node drawn last), handed to the nearest node upwards that handles them.
#include <array>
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

// Keys the game reads, whatever sent them: the backend maps the keyboard's keys and
// the gamepad's buttons onto these. Menus move their focus with the direction keys and
// activate with Enter, Space or the pad's A; a scene binds the rest (the shift's plates).
// clang-format off
enum class Key : unsigned char {
    None,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Tab, BackTab, Up, Down, Left, Right,
    PadA, PadB, PadX, PadY, PadStart, PadUp, PadDown, PadLeft, PadRight,
    Count
};
// clang-format on

// What the player last played with: hints of keys and the focus ring are shown only
// to a player who uses keys or a pad, and hidden again after a tap.
enum class InputDevice { Pointer, Keyboard, Gamepad };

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
    // The window got the focus back.
    void GainFocus() {
        focusGainedQueued_ = true;
        hasFocus_ = true;
    }
    // Whether the window has the keyboard focus (a world without a window has it).
    bool hasFocus() const { return hasFocus_; }
    // A key or pad button went down (repeats of a held key are not sent).
    void QueueKey(Key k, InputDevice from = InputDevice::Keyboard) { keyQueue_.push_back({k, from}); }

    // True in the frame in which the back key went down.
    bool GetBackKeyDown() const { return backDown_; }
    // True in the frame after the window lost the focus.
    bool GetFocusLost() const { return focusLost_; }
    bool GetFocusGained() const { return focusGained_; }
    // True in the frame in which the key went down and no one has taken it yet.
    bool GetKeyDown(Key k) const {
        return static_cast<size_t>(k) < down_.size() && down_[static_cast<size_t>(k)] &&
               !taken_[static_cast<size_t>(k)];
    }
    // Takes this frame's press of `k` so nothing after the caller acts on it too (the
    // shift's Space pauses; the menus' focus would otherwise press a button with it).
    bool TakeKeyDown(Key k) {
        if (!GetKeyDown(k)) return false;
        taken_[static_cast<size_t>(k)] = true;
        return true;
    }
    // Takes each of the keys; true when any of them went down (all are taken).
    template <class... K>
    bool TakeAnyKeyDown(K... keys) {
        bool any = false;
        ((any = TakeKeyDown(keys) || any), ...);
        return any;
    }
    InputDevice lastDevice() const { return lastDevice_; }
    void SetLastDevice(InputDevice d) { lastDevice_ = d; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    float dragThreshold = 10.f;  // canvas pixels a press travels before it becomes a drag

    // What the player queued for the next frame, taken before it reaches the game (a
    // replay, which the player watches but does not play): the keys, with the back key
    // as Key::Count, and nothing else (pointer events and the focus are dropped).
    std::vector<Key> TakeQueuedInput() {
        std::vector<Key> keys;
        for (auto& k : keyQueue_) keys.push_back(k.key);
        if (backQueued_) keys.push_back(Key::Count);
        keyQueue_.clear();
        queue_.clear();
        backQueued_ = focusLostQueued_ = focusGainedQueued_ = false;
        return keys;
    }

    // Internal, used by the world.
    std::vector<RawPointerEvent> TakeQueue() {
        auto q = std::move(queue_);
        queue_.clear();
        return q;
    }
    void BeginFrame() {
        down_.fill(false);
        taken_.fill(false);
        for (auto& k : keyQueue_) {
            down_[static_cast<size_t>(k.key)] = true;
            lastDevice_ = k.from;
        }
        keyQueue_.clear();
        focusGained_ = focusGainedQueued_;
        focusGainedQueued_ = false;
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
    struct QueuedKey {
        Key key;
        InputDevice from;
    };
    std::vector<QueuedKey> keyQueue_;
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<size_t>(Key::Count)> taken_{};
    InputDevice lastDevice_ = InputDevice::Pointer;
    bool focusGainedQueued_ = false;
    bool focusGained_ = false;
    bool backQueued_ = false;
    bool backDown_ = false;
    bool focusLostQueued_ = false;
    bool focusLost_ = false;
    bool hasFocus_ = true;
};

}  // namespace engine

#pragma once
// The widgets a finger presses: buttons, toggles (alone or in a group), sliders and
// scroll bars. Each ignores input while it is not interactable or a canvas group
// above it says no.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Event.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"

namespace engine {

// Finds `path` below `from`, then below each ancestor of `from`; null if none holds it.
Node* FindNear(Node* from, const std::string& path);
// No enabled canvas group on the node or above it turns input off.
bool CanvasGroupsAllow(const Node& n);

// Look of a selectable: sprite swap when the sprites are given, otherwise a tint.
struct SelectableLook {
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool tint = true;  // use the tints when no sprite is given for a state
};

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    SelectableLook look;
    Image* targetImage = nullptr;  // the Image on the same node unless set
    // Takes the keyboard focus when its window opens, before the buttons listed above
    // it (a question's answer that Enter should give).
    bool defaultFocus = false;
    UIEvent<> onClick;

    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }
    // What a tap does: the listeners run when the button is interactable and active.
    void Click();

    void Awake() override;
    void OnDisable() override;
    // Catches `interactable` set directly as a field.
    // A button in its normal look that nobody presses has nothing to do.
    void LateUpdate() override {
        if (interactable && !pressed_ && !captured_) return;
        RefreshLook();
    }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    // Applies the look for the current state (normal, pressed, disabled).
    void RefreshLook();

private:
    SpritePtr normalSprite_;
    Color normalColor_ = Color::White();
    bool captured_ = false;
    bool pressed_ = false;
};

class ToggleGroup;

class Toggle : public Behaviour, public IPointerClickHandler {
public:
    ~Toggle() override;
    bool interactable = true;
    Node* graphic = nullptr;  // shown while on (the check mark)
    ToggleGroup* group = nullptr;
    std::string graphicPath;  // resolved in Awake when set
    std::string groupPath;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear about a change unless notify is false.
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* g);
    void SetInteractable(bool on) { interactable = on; }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData&) override;
    // Internal: the initial state from a template, before Awake.
    void InitIsOn(bool on) { isOn_ = on; }

private:
    void ShowGraphic();
    bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff false a tap on the
// toggle that is on keeps it on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    ~ToggleGroup() override;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Called by a toggle that turned on: the others turn off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

class Slider : public Behaviour, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler {
public:
    // Canvas y runs downwards: TopToBottom grows down the screen.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Node* fillRect = nullptr;    // stretched from the start to the value (or its Image filled)
    Node* handleRect = nullptr;  // placed at the value
    std::string fillPath, handlePath;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); listeners hear about a change unless notify is false.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float n, bool notify = true);
    // The value a pointer at this canvas point stands for.
    float ValueAt(Vec2 canvasPoint) const;

    void Awake() override;
    void OnPointerDown(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    virtual void UpdateVisuals();
    // Internal: the initial value from a template, before Awake.
    void InitValue(float v) { value_ = v; }

private:
    float Clean(float v) const;
    float value_ = 0;
};

// A bar whose value (0..1) mirrors a scroll view's position; moving it (by a drag, a
// tap or code) scrolls the view. `size` is the share of the bar the handle covers.
class Scrollbar : public Slider {
public:
    Scrollbar() { maxValue = 1; }
    float size = 0.2f;
    // The handle spans `size` of the bar, placed by the value.
    void UpdateVisuals() override;
};

}  // namespace engine

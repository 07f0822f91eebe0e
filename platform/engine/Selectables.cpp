/*
 * Implements the pointer-driven controls: buttons, toggles with their groups, sliders and scroll
 * bars. Pointer handlers check that the control may react, then go through the same setters that
 * code uses; these settle the state, refresh the visuals and only then raise the control's event.
 * Toggles and their group hold raw pointers to each other, so both ends unlink on destruction.
 * Slider values pass through Clean before they are stored, and the visuals are derived from the
 * normalised value.
 */
#include "platform/engine/Selectables.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

Node* FindNear(Node* from, const std::string& path) {
    // Each node from `from` up to the root is asked in turn, so the match under the nearest
    // ancestor wins and a path need not start at the root.
    if (path.empty()) return nullptr;
    for (Node* n = from; n; n = n->parent())
        if (Node* f = n->Find(path)) return f;
    return nullptr;
}

bool CanvasGroupsAllow(const Node& n) {
    // One enabled, non-interactable group on the node or any ancestor is enough to block input;
    // disabled groups have no say. The kind check is what makes the static_cast valid.
    for (const Node* p = &n; p; p = p->parent())
        for (auto& c : p->components())
            if (c->Is(kCanvasGroupKind) && c->enabled() && !static_cast<CanvasGroup*>(c.get())->interactable)
                return false;
    return true;
}

// ---------------------------------------------------------------------------
// Button

void Button::Awake() {
    // An image assigned beforehand is kept; otherwise the button uses the one on its own node.
    if (!targetImage) targetImage = node()->GetComponent<Image>();
    RefreshLook();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    // Otherwise a button switched off in mid-press would look pressed when switched on again.
    if (!on) pressed_ = false;
    RefreshLook();
}

void Button::RefreshLook() {
    if (!targetImage) return;
    enum { Normal, Pressed, Disabled };
    int want = !interactable ? Disabled : (pressed_ ? Pressed : Normal);
    if (want == Normal) {
        // Restores only what was saved earlier. Without a saved look the image is left alone, so a
        // sprite set by game code survives.
        if (captured_) {
            targetImage->sprite = normalSprite_;
            targetImage->color = normalColor_;
            captured_ = false;
        }
        return;
    }
    // Leaving the normal look: remember it (game code may have changed the sprite since).
    if (!captured_) {
        // Saved once per departure: going from pressed to disabled must not store the pressed look
        // as the normal one.
        normalSprite_ = targetImage->sprite;
        normalColor_ = targetImage->color;
        captured_ = true;
    }
    // A dedicated sprite is shown in the normal colour. Without one, the normal sprite is tinted,
    // from the saved colour rather than the current one, so repeated refreshes do not darken it
    // further.
    const SpritePtr& s = want == Pressed ? look.pressedSprite : look.disabledSprite;
    if (s) {
        targetImage->sprite = s;
        targetImage->color = normalColor_;
    } else {
        targetImage->sprite = normalSprite_;
        targetImage->color = look.tint
                                 ? normalColor_ * (want == Pressed ? look.pressedTint : look.disabledTint)
                                 : normalColor_;
    }
}

void Button::OnDisable() {
    // The press is dropped here because the look would otherwise still be pressed when the button
    // is enabled again.
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    RefreshLook();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    // The conditions are checked here, so a click made by code obeys them as well as one from the
    // pointer.
    if (!interactable || !isActiveAndEnabled() || !CanvasGroupsAllow(*node())) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------------------
// Toggle and ToggleGroup

void Toggle::Awake() {
    if (!graphicPath.empty()) {
        graphic = FindNear(node(), graphicPath);
        if (!graphic)
            Log::Warning("toggle " + node()->Path() + ": no node \"" + graphicPath + "\" for its check mark");
    }
    // A group assigned by code takes precedence over the path.
    if (!groupPath.empty() && !group) {
        Node* g = FindNear(node(), groupPath);
        ToggleGroup* tg = g ? g->GetComponent<ToggleGroup>() : nullptr;
        if (!tg) Log::Warning("toggle " + node()->Path() + ": no toggle group at \"" + groupPath + "\"");
        SetGroup(tg);
    }
    ShowGraphic();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

Toggle::~Toggle() {
    // Covers a toggle destroyed without OnDestroy, which would leave a dangling pointer in the
    // group; after OnDestroy, group is already null.
    if (group) group->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group == g) return;
    if (group) group->Unregister(this);
    group = g;
    if (group) {
        group->Register(this);
        // A toggle that joins while on switches the others off without events, so the last one to
        // join in the on state wins.
        if (isOn_) group->NotifyToggleOn(this, false);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        // No event for an unchanged value, but the check mark is brought back in line with the
        // state.
        ShowGraphic();
        return;
    }
    if (group && !on && !group->allowSwitchOff) {
        // The group must keep one toggle on: the one that is on stays on.
        bool otherOn = false;
        for (auto* t : group->toggles())
            if (t != this && t->isOn()) otherOn = true;
        // Refused without an event: clicking the only lit toggle of such a group leaves it on.
        if (!otherOn) {
            ShowGraphic();
            return;
        }
    }
    isOn_ = on;
    ShowGraphic();
    // The others go off first, so their events come before this toggle's own; isOn_ is already set
    // when they run.
    if (group && on) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroupsAllow(*node())) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    // Registering twice has no effect, so one Unregister is enough to leave no entry behind.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // SetIsOn can run listeners that change toggles_, which would invalidate a loop over the
    // member itself.
    auto copy = toggles_;
    for (auto* t : copy)
        if (t != on && t->isOn()) {
            bool keep = allowSwitchOff;
            allowSwitchOff = true;  // one is on: the others may go off
            t->SetIsOn(false, notify);
            // Put back after each toggle, so the group's own setting is unchanged once the loop
            // ends.
            allowSwitchOff = keep;
        }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    // Searches in registration order and yields null when none is on.
    for (auto* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, SetIsOn would refuse to switch off the last toggle that is on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto* t : copy) t->SetIsOn(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
    // Clears the pointer directly; SetGroup would call Unregister and erase from toggles_ during
    // this loop.
    for (auto* t : toggles_) t->group = nullptr;
    toggles_.clear();
}

ToggleGroup::~ToggleGroup() {
    for (auto* t : toggles_) t->group = nullptr;
}

// ---------------------------------------------------------------------------
// Slider

float Slider::Clean(float v) const {
    // The limits may be given in reverse order. NaN and both infinities become the lower limit, so
    // they cannot reach the anchors.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v, bool notify) {
    // Compared after cleaning: with whole numbers, 7.4 on a slider already at 7 raises no event.
    float nv = Clean(v);
    if (nv == value_) {
        // Redrawn even when the value is the same, since the limits or a scroll bar's size may
        // have changed.
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. Reversed limits work: from 10 to 0, the value 7 gives
    // -3 / -10 = 0.3.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n, bool notify) {
    SetValue(Lerp(minValue, maxValue, Clamp01(n)), notify);
}

float Slider::ValueAt(Vec2 p) const {
    // The handle's anchors are relative to its parent, so that parent is the track to measure
    // against; the fill's parent and then the slider itself stand in.
    const Node* area = handleRect && handleRect->parent() ? handleRect->parent()
                       : fillRect && fillRect->parent()   ? fillRect->parent()
                                                          : node();
    Affine inv;
    Vec2 size = area->localSize();
    // With no usable track the current value is returned, so the pointer changes nothing.
    if (!area->localToCanvas().Invert(inv) || size.x <= 0 || size.y <= 0) return value_;
    Vec2 l = inv.Apply(p);
    float n = 0;
    // The fraction runs along the chosen direction, with y growing downwards. For RightToLeft, x =
    // 50 on a track of 200 gives 0.75, which is 7.5 in a range of 0 to 10.
    switch (direction) {
        case Direction::LeftToRight:
            n = l.x / size.x;
            break;
        case Direction::RightToLeft:
            n = 1 - l.x / size.x;
            break;
        case Direction::TopToBottom:
            n = l.y / size.y;
            break;
        case Direction::BottomToTop:
            n = 1 - l.y / size.y;
            break;
    }
    return Clean(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::Awake() {
    if (!fillPath.empty() && !fillRect) fillRect = FindNear(node(), fillPath);
    if (!handlePath.empty() && !handleRect) handleRect = FindNear(node(), handlePath);
    // Written directly rather than through SetValue, so correcting the initial value raises no
    // event.
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!interactable || !CanvasGroupsAllow(*node())) return;
    SetValue(ValueAt(e.position));
}

// Nothing to prepare: OnDrag takes the value from the absolute pointer position.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (!interactable || !CanvasGroupsAllow(*node())) return;
    SetValue(ValueAt(e.position));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool alongX = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    if (fillRect) {
        auto* img = fillRect->GetComponent<Image>();
        // A filled image shows the amount itself and keeps its rectangle; any other fill is
        // stretched by its anchors.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else {
            // For n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
            float a = reverse ? 1 - n : 0, b = reverse ? 1 : n;
            if (alongX) {
                fillRect->rect.anchorMin.x = a;
                fillRect->rect.anchorMax.x = b;
            } else {
                fillRect->rect.anchorMin.y = a;
                fillRect->rect.anchorMax.y = b;
            }
        }
    }
    if (handleRect) {
        float at = reverse ? 1 - n : n;
        if (alongX) {
            // Both anchors meet at one point, so the handle moves without being stretched along
            // this axis.
            handleRect->rect.anchorMin.x = handleRect->rect.anchorMax.x = at;
        } else {
            handleRect->rect.anchorMin.y = handleRect->rect.anchorMax.y = at;
        }
    }
}

void Scrollbar::UpdateVisuals() {
    float n = normalizedValue();
    float sz = Clamp01(size);
    bool alongX = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    // The handle travels only over the track it does not cover, so it stays within it: n = 0.5 and
    // size 0.25 span 0.375 to 0.625. Reversed, n = 0 starts at 0.75, and a size of 1 fills the
    // track for any value.
    float lo = reverse ? (1 - n) * (1 - sz) : n * (1 - sz);
    if (handleRect) {
        if (alongX) {
            handleRect->rect.anchorMin.x = lo;
            handleRect->rect.anchorMax.x = lo + sz;
        } else {
            handleRect->rect.anchorMin.y = lo;
            handleRect->rect.anchorMax.y = lo + sz;
        }
    }
}

}  // namespace engine

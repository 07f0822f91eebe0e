/*
 * Sorts components into kinds, turns enable switches into lifecycle calls and passes routines and
 * timers on to the world. Classification stores bits and interface pointers that later queries
 * read without a type test. The world is reached through the node, so without one the routine and
 * timer calls do nothing and give back an empty handle, false or 0.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

// Needs a fully built object: during a base constructor, typeid and dynamic_cast would see only
// the base class and the kinds would be incomplete.
void Component::Classify() {
    // The only type tests a component ever gets: once, here.
    type_ = &typeid(*this);
    uint32_t k = 0;
    if (dynamic_cast<Behaviour*>(this)) k |= kBehaviourKind;
    if (dynamic_cast<Graphic*>(this)) k |= kGraphicKind;
    if (dynamic_cast<CanvasGroup*>(this)) k |= kCanvasGroupKind;
    sizeFitter_ = dynamic_cast<ISizeFitter*>(this);
    layoutGroup_ = dynamic_cast<ILayoutGroup*>(this);
    clipper_ = dynamic_cast<IClipper*>(this);
    if (sizeFitter_) k |= kSizeFitterKind;
    if (layoutGroup_) k |= kLayoutGroupKind;
    if (clipper_) k |= kClipperKind;
    if (dynamic_cast<IPointerDownHandler*>(this)) k |= kPointerDownKind;
    if (dynamic_cast<IPointerUpHandler*>(this)) k |= kPointerUpKind;
    if (dynamic_cast<IPointerClickHandler*>(this)) k |= kPointerClickKind;
    if (dynamic_cast<IBeginDragHandler*>(this)) k |= kBeginDragKind;
    if (dynamic_cast<IDragHandler*>(this)) k |= kDragKind;
    if (dynamic_cast<IEndDragHandler*>(this)) k |= kEndDragKind;
    kinds_ = k;
}

World* Component::world() const { return node_ ? node_->world() : nullptr; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    OnEnabledChanged();
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

Behaviour::~Behaviour() {
    // The derived parts are already destroyed here, so a virtual call through this pointer reaches
    // Behaviour's own version.
    if (auto* w = world()) w->OnBehaviourGone(this);
}

void Behaviour::OnEnabledChanged() {
    // One switched on may now wait for its Start: the world looks again.
    if (World* w = world(); w && enabled()) w->OnBehaviourMayStart();
    // Before Awake, or under an inactive node, the switch is only remembered and neither hook runs
    // from here.
    if (!node() || !node()->activeInHierarchy() || !awoken) return;
    if (enabled() && !enabledCalled) {
        // Set before the hook, so that a SetEnabled(false) inside OnEnable finds the flag true and
        // runs the matching OnDisable at once.
        enabledCalled = true;
        OnEnable();
    } else if (!enabled() && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine r) {
    if (!world()) return {};
    return world()->StartRoutine(this, std::move(r));
}
void Behaviour::StopRoutine(RoutineHandle h) {
    if (world()) world()->StopRoutine(h);
}
void Behaviour::StopAllRoutines() {
    if (world()) world()->StopRoutinesOf(this);
}
bool Behaviour::IsRunning(RoutineHandle h) const { return world() && world()->IsRunning(h); }

uint64_t Behaviour::InvokeRepeating(std::function<void()> fn, float first, float interval) {
    return world() ? world()->AddTimer(this, std::move(fn), first, interval, true) : 0;
}
uint64_t Behaviour::Invoke(std::function<void()> fn, float delay) {
    return world() ? world()->AddTimer(this, std::move(fn), delay, 0, false) : 0;
}
void Behaviour::CancelInvoke(uint64_t id) {
    if (world()) world()->CancelTimer(id);
}
void Behaviour::CancelAllInvokes() {
    if (world()) world()->CancelTimersOf(this);
}

}  // namespace engine

#pragma once
// Components live on nodes. Behaviour adds the lifecycle the game code uses:
//
//   Awake     once, when the behaviour first is on an active node (normally at creation)
//   OnEnable  each time it becomes active (after Awake the first time)
//   Start     once, just before its first Update
//   Update    every frame while its node is active in the hierarchy
//   LateUpdate every frame after all Updates and the frame's routines
//   OnDisable each time it stops being active (deactivation, destruction)
//   OnDestroy once, at the end of the frame in which its node was destroyed
//
// Within a frame behaviours are updated in tree order: the scene root first, then
// the persistent root, depth-first, children in order.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

#include "platform/engine/Routine.h"

namespace engine {

class Node;
class World;
class ISizeFitter;
class ILayoutGroup;
class IClipper;

// What a component is, worked out once when it is attached to a node. The frame asks
// these bits instead of the type system: a tree of hundreds of nodes is walked every
// time something is laid out, and a type test per component per walk cost most of a frame.
enum ComponentKind : uint32_t {
    kBehaviourKind = 1u << 0,
    kGraphicKind = 1u << 1,
    kCanvasGroupKind = 1u << 2,
    kSizeFitterKind = 1u << 3,
    kLayoutGroupKind = 1u << 4,
    kClipperKind = 1u << 5,
    kPointerDownKind = 1u << 6,
    kPointerUpKind = 1u << 7,
    kPointerClickKind = 1u << 8,
    kBeginDragKind = 1u << 9,
    kDragKind = 1u << 10,
    kEndDragKind = 1u << 11,
};

class Component {
public:
    virtual ~Component() = default;
    Node* node() const { return node_; }
    World* world() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Kinds of ComponentKind this component is (0 before it is attached).
    bool Is(uint32_t kinds) const { return (kinds_ & kinds) != 0; }
    // The exact class it was made as.
    const std::type_info& type() const { return *type_; }
    ISizeFitter* asSizeFitter() const { return sizeFitter_; }
    ILayoutGroup* asLayoutGroup() const { return layoutGroup_; }
    IClipper* asClipper() const { return clipper_; }

    // Internal.
    void Bind(Node* n) {
        node_ = n;
        Classify();
    }
    virtual void OnEnabledChanged() {}

private:
    void Classify();

    Node* node_ = nullptr;
    const std::type_info* type_ = &typeid(Component);
    ISizeFitter* sizeFitter_ = nullptr;
    ILayoutGroup* layoutGroup_ = nullptr;
    IClipper* clipper_ = nullptr;
    uint32_t kinds_ = 0;
    bool enabled_ = true;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that does not override them is not called again: the world leaves it
    // out of its per-frame lists once the default has run.
    virtual void Update() { updates = false; }
    virtual void LateUpdate() { lateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle h) const;

    // A repeating call on game time: first after `first` seconds, then every `interval`
    // seconds; it stands still while the time scale is 0. Returns an id for CancelInvoke.
    uint64_t InvokeRepeating(std::function<void()> fn, float first, float interval);
    uint64_t Invoke(std::function<void()> fn, float delay);
    void CancelInvoke(uint64_t id);
    void CancelAllInvokes();

    // Lifecycle bookkeeping, driven by the world.
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;
    bool destroyedCalled = false;
    bool updates = true, lateUpdates = true;  // cleared by the empty defaults above
    void OnEnabledChanged() override;
};

}  // namespace engine

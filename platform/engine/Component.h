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
#include <functional>
#include <string>

#include "platform/engine/Routine.h"

namespace engine {

class Node;
class World;

class Component {
public:
    virtual ~Component() = default;
    Node* node() const { return node_; }
    World* world() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Internal.
    void Bind(Node* n) { node_ = n; }
    virtual void OnEnabledChanged() {}

private:
    Node* node_ = nullptr;
    bool enabled_ = true;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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
    void OnEnabledChanged() override;
};

}  // namespace engine

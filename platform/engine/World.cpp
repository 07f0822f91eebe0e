/*
 * Owns two node trees, the scene's and the persistent one, and drives their behaviours, routines,
 * timers, pointer input, layout and saves. Step is the heart: input, timers, Start and Update,
 * routines, LateUpdate, drawing, end-of-frame routines, destruction, a pending scene load and one
 * commit, in that order. While inFrame_ is up, destroy and load requests are only queued, so
 * nothing the frame is walking is freed under it. Behaviour lists and node placements are kept
 * between frames and made again when a dirty flag or a new layout round marks them old.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace engine {

namespace {
// Step, Commit and the destructor put their own world here while they run, so that callbacks
// reaching for Current() get the world that called them.
World* g_current = nullptr;

// The nearest component of type H (of kind K) on the node or above it.
template <class H, uint32_t K>
H* FindHandler(Node* n) {
    // Inactive nodes are passed over, but the climb goes on above them. The first enabled
    // component of kind K ends the search: if it carries the kind without implementing H, the
    // result is null and no higher node is tried.
    for (; n; n = n->parent()) {
        if (!n->activeInHierarchy()) continue;
        for (auto& c : n->components())
            if (c->Is(K) && c->enabled()) return dynamic_cast<H*>(c.get());
    }
    return nullptr;
}
template <uint32_t K>
Node* FindHandlerNode(Node* n) {
    // Gives the node instead of the component, so that press and release can be compared by node.
    // Unlike FindHandler it does not ask whether the node is active.
    for (; n; n = n->parent())
        for (auto& c : n->components())
            if (c->Is(K) && c->enabled()) return n;
    return nullptr;
}
}  // namespace

World& World::Current() {
    // Callers get a reference and cannot test for a missing world, so the process ends here. Code
    // that may run without one asks CurrentOrNull.
    if (!g_current) {
        Log::Error("no world is running");
        std::terminate();
    }
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::SetCurrent(World* w) { g_current = w; }

World::World(WorldServices s) : services_(std::move(s)) {
    if (!services_.clock) services_.clock = std::make_shared<SystemClock>();
    if (!services_.prefs) services_.prefs = std::make_shared<MemoryPrefsStore>();
    // Built on top of prefs, so the prefs default must already be in place.
    if (!services_.archive) services_.archive = std::make_shared<MemorySaveArchive>(services_.prefs);
    if (!services_.audio) services_.audio = std::make_shared<SilentAudio>();
    if (!services_.platform) services_.platform = std::make_shared<NullPlatform>();
    if (!services_.notifier) services_.notifier = std::make_shared<MemoryNotifier>();
    sceneRoot_ = std::make_unique<Node>("", this);
    persistentRoot_ = std::make_unique<Node>("", this);
    // Scenes without a builder of their own come from "Scenes/<name>" templates.
    Templates::InstallSceneLoader(*this);
    // The first world built becomes current by itself; a later one leaves that as it is until
    // SetCurrent or one of its own frames.
    if (!g_current) g_current = this;
}

World::~World() {
    World* prev = g_current;
    // OnDisable and OnDestroy below may call Current() and must find this world even when another
    // one was current.
    g_current = this;
    // Trees first (their OnDestroy may still use shared objects), then the shared objects.
    auto teardown = [&](std::unique_ptr<Node>& root) {
        // Two passes over one list: OnDisable reaches the whole tree before the first OnDestroy.
        // The flags change before each call, so a callback that comes back here cannot cause a
        // second one.
        std::vector<Behaviour*> all;
        for (auto& c : root->children()) CollectBehaviours(*c, all);
        for (auto* b : all)
            if (b->enabledCalled) {
                b->enabledCalled = false;
                b->OnDisable();
            }
        for (auto* b : all)
            if (b->awoken && !b->destroyedCalled) {
                b->destroyedCalled = true;
                b->OnDestroy();
            }
        root.reset();
    };
    teardown(sceneRoot_);
    teardown(persistentRoot_);
    // What the last frame or the trees' goodbyes changed reaches the disk before the
    // shared objects go.
    if (writesHeld_ || !commitParts_.empty()) Commit();
    routines_.clear();
    timers_.clear();
    slots.Clear();
    // If this world was the current one, no world is current afterwards; otherwise the earlier one
    // is put back.
    g_current = prev == this ? nullptr : prev;
}

void World::DontDestroyOnLoad(Node* n) {
    if (!n || n->parent() == persistentRoot_.get()) return;
    // Moves the whole branch under the scene root, not just the node: called on C in A/B/C, it
    // moves A with everything in it. A node that hangs in neither tree stays where it is.
    Node* top = n;
    while (top->parent() && top->parent() != sceneRoot_.get() && top->parent() != persistentRoot_.get())
        top = top->parent();
    if (top->parent() == sceneRoot_.get()) top->SetParent(persistentRoot_.get());
}

Node* World::Find(const std::string& path) {
    // The scene tree is asked first, so a scene node hides a persistent one with the same path.
    if (auto* n = sceneRoot_->Find(path)) return n;
    return persistentRoot_->Find(path);
}

// ---------------------------------------------------------------------------
// Lifecycle

void World::CollectBehaviours(Node& n, std::vector<Behaviour*>& out) {
    // A node's own behaviours come before those of its children, in component order. Awake,
    // OnEnable, OnDisable and OnDestroy are called in this order where this list is used.
    for (auto& c : n.components())
        if (c->Is(kBehaviourKind)) out.push_back(static_cast<Behaviour*>(c.get()));
    for (auto& ch : n.children()) CollectBehaviours(*ch, out);
}

void World::CollectKept(const Node& n, std::vector<Behaviour*>& out) {
    // A leaf keeps no list of its own (its components are it) but is marked as kept
    // all the same, so that a change in it is passed up to its ancestors.
    const bool leaf = n.children().empty();
    // A valid list already covers the whole subtree, so it is appended in one go without going
    // further down.
    if (n.behaviourListValid_ && !leaf) {
        out.insert(out.end(), n.behaviourList_.begin(), n.behaviourList_.end());
        return;
    }
    // The output is shared by the whole walk; this marks where the subtree begins in it. With 5
    // entries present and 3 added below, the node keeps entries 5 to 7 as its own list.
    const size_t from = out.size();
    for (auto& c : n.components())
        if (c->Is(kBehaviourKind)) out.push_back(static_cast<Behaviour*>(c.get()));
    if (leaf) {
        n.behaviourListValid_ = true;
        return;
    }
    for (auto& ch : n.children()) CollectKept(*ch, out);
    n.behaviourList_.assign(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    n.behaviourListValid_ = true;
}

const std::vector<Behaviour*>& World::Behaviours() {
    // Two levels of staleness: a changed tree makes the full list again and the lists drawn from
    // it, while updatersDirty_ alone only sorts the existing list anew. That is cheaper when just
    // a flag has changed.
    if (behavioursDirty_) {
        behavioursDirty_ = false;
        behaviours_.clear();
        // Only the parts of the trees that changed since the last time are walked.
        CollectKept(*sceneRoot_, behaviours_);
        CollectKept(*persistentRoot_, behaviours_);
        updatersDirty_ = true;
    }
    if (updatersDirty_) {
        updatersDirty_ = false;
        updaters_.clear();
        lateUpdaters_.clear();
        waitingStart_.clear();
        for (Behaviour* b : behaviours_) {
            if (b->updates) updaters_.push_back(b);
            if (b->lateUpdates) lateUpdaters_.push_back(b);
            // Behaviours on inactive nodes are left out; NotifyActiveChanged raises updatersDirty_
            // when they come on, which brings them in here.
            if (!b->started && b->enabled() && b->node()->activeInHierarchy()) waitingStart_.push_back(b);
        }
    }
    return behaviours_;
}

void World::ActivateBehaviour(Behaviour* b) {
    // Awake comes once in a behaviour's life, even if the component is disabled. The enabled and
    // active state is read after it, since Awake may switch either off, and OnEnable is then
    // skipped.
    if (!b->awoken) {
        b->awoken = true;
        b->Awake();
    }
    if (b->enabled() && !b->enabledCalled && b->node()->activeInHierarchy()) {
        b->enabledCalled = true;
        b->OnEnable();
    }
}

void World::OnComponentAttached(Node* n, Component* c) {
    // A behaviour added to an inactive node stays asleep until the node is switched on and
    // NotifyActiveChanged wakes it.
    if (!c->Is(kBehaviourKind) || !n->activeInHierarchy()) return;
    auto* b = static_cast<Behaviour*>(c);
    // A node still being filled off-world wakes when it joins (Node::Adopt).
    if (!n->parent() && n != sceneRoot_.get() && n != persistentRoot_.get()) return;
    ActivateBehaviour(b);
}

void World::NotifyActiveChanged(Node* n, bool nowActive) {
    // The list is complete before the first callback runs, so one that adds nodes does not disturb
    // the walk over the children.
    std::vector<Behaviour*> list;
    // Only the part of the subtree whose own flags are on changes state.
    std::function<void(Node&)> walk = [&](Node& x) {
        if (!x.activeSelf()) return;
        for (auto& c : x.components())
            if (c->Is(kBehaviourKind)) list.push_back(static_cast<Behaviour*>(c.get()));
        for (auto& ch : x.children()) walk(*ch);
    };
    // The node itself is walked even though its flag may have just turned off.
    for (auto& c : n->components())
        if (c->Is(kBehaviourKind)) list.push_back(static_cast<Behaviour*>(c.get()));
    for (auto& ch : n->children()) walk(*ch);
    if (nowActive) {
        updatersDirty_ = true;  // some may wait for their Start now
        for (auto* b : list) ActivateBehaviour(b);
    } else {
        for (auto* b : list) {
            // enabledCalled pairs each OnDisable with an earlier OnEnable. Routines of the
            // behaviour end for good here and do not pick up again on reactivation; its timers are
            // not touched.
            if (b->enabledCalled) {
                b->enabledCalled = false;
                b->OnDisable();
            }
            StopRoutinesOf(b);
        }
    }
}

void World::OnBehaviourGone(Behaviour* b) {
    slots.ForgetBehaviour(b);
    behavioursDirty_ = true;
    if (const Node* n = b->node()) n->ForgetBehaviourList();
    for (auto& s : routines_)
        if (s.owner == b) {
            // The behaviour is going away, so no slot may keep pointing at it.
            s.owner = nullptr;
            s.dead = true;
        }
    // The slot of a running routine stays: ResumeById is still on the stack and looks it up again
    // when the coroutine comes back.
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead && !s.running; });
    // Timers are only marked, because RunTimers may be in the middle of its indexed loop; it
    // removes the dead ones when it is through.
    for (auto& t : timers_)
        if (t.owner == b) t.dead = true;
}

void World::RequestDestroy(Node* n) {
    // The two roots live as long as the world, and a second request for the same node is ignored,
    // so a node is queued once.
    if (n == sceneRoot_.get() || n == persistentRoot_.get()) return;
    if (n->destroyed()) return;
    n->MarkDestroyRequested();
    pendingDestroy_.push_back(n);
    // Outside a frame the node is gone when this returns; inside one it stays in memory, marked as
    // destroyed, until the frame flushes the queue.
    if (!inFrame_) FlushDestroyed();
}

void World::FlushDestroyed() {
    // Goodbye callbacks may ask for more nodes to be destroyed, so this goes round until the queue
    // stays empty.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // A node with a pending ancestor is freed along with it and must not be handled on its own
        // afterwards. With a panel and its button both queued, only the panel reaches tops.
        std::set<Node*> pending(batch.begin(), batch.end());
        std::vector<Node*> tops;
        for (Node* n : batch) {
            bool under = false;
            for (Node* p = n->parent(); p; p = p->parent())
                if (pending.count(p)) {
                    under = true;
                    break;
                }
            if (!under) tops.push_back(n);
        }
        for (Node* n : tops) {
            std::vector<Behaviour*> all;
            CollectBehaviours(*n, all);
            for (auto* b : all)
                if (b->enabledCalled) {
                    b->enabledCalled = false;
                    b->OnDisable();
                }
            for (auto* b : all)
                if (b->awoken && !b->destroyedCalled) {
                    b->destroyedCalled = true;
                    b->OnDestroy();
                }
            // The hit list is from the last layout; a node freed after it must not be tested
            // by the next frame's taps.
            std::erase_if(hitList_, [n](const HitEntry& e) {
                for (Node* p = e.node; p; p = p->parent())
                    if (p == n) return true;
                return false;
            });
            focus.Forget(n);
            // The pointer state holds plain node pointers. Any that points into the branch about
            // to be freed is cleared, so later Move and Up events find null instead of freed
            // memory.
            if (input.dragTarget) {
                for (Node* p = input.dragTarget; p; p = p->parent())
                    if (p == n) {
                        input.dragTarget = nullptr;
                        break;
                    }
            }
            if (input.current.pressTarget) {
                for (Node* p = input.current.pressTarget; p; p = p->parent())
                    if (p == n) {
                        input.current.pressTarget = nullptr;
                        break;
                    }
            }
            if (Node* parent = n->parent()) {
                // Detach hands over ownership, and the reset frees the whole branch. This comes
                // last, after the callbacks and the clearing of references, which still need the
                // nodes.
                auto owned = parent->Detach(n);
                owned.reset();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Scenes

bool World::HasScene(const std::string& name) const {
    return scenes_.count(name) || resources.Exists("Scenes/" + name, {".json"});
}

void World::LoadScene(const std::string& name) {
    if (!inFrame_) {
        DoLoadScene(name);
        return;
    }
    // One name is kept: if a frame asks for "A" and then "B", only "B" is loaded.
    pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& name) {
    // Inside a frame the behaviours being updated would be freed under the frame's feet:
    // the load waits for the frame's end as LoadScene does.
    if (inFrame_) {
        pendingScene_ = name;
        return;
    }
    DoLoadScene(name);
}

void World::DoLoadScene(const std::string& name) {
    std::vector<Node*> old;
    for (auto& c : sceneRoot_->children()) old.push_back(c.get());
    bool wasInFrame = inFrame_;
    // Raised so that the requests below merely queue. All the old top nodes then go in one flush,
    // where otherwise each would be destroyed before the next was even marked. The persistent tree
    // is not touched.
    inFrame_ = true;
    for (Node* n : old) RequestDestroy(n);
    inFrame_ = wasInFrame;
    FlushDestroyed();
    hitList_.clear();
    services_.audio->ReleaseUnused();
    if (services_.renderer) services_.renderer->SceneChanged();
    sceneName_ = name;
    Log::Info("===> scene " + name);
    // A builder registered under the name wins over the default one. With neither, the error is
    // logged and no nodes are built, though sceneName_ already holds the new name.
    if (auto it = scenes_.find(name); it != scenes_.end()) {
        it->second(*this, *sceneRoot_);
    } else if (defaultSceneBuilder) {
        defaultSceneBuilder(*this, *sceneRoot_, name);
    } else {
        Log::Error("scene not found: " + name);
    }
}

// ---------------------------------------------------------------------------
// Frames

void World::StepSeconds(double s, float dt) {
    // Rounded, since the division can fall just short: 1 second at a float step of 1/60 gives
    // about 59.999997, which cutting off would turn into 59 frames instead of 60.
    long long frames = std::llround(s / dt);
    for (long long i = 0; i < frames; ++i) Step(dt);
}

void World::JoinCommit(ICommitPart* part) {
    if (!part) return;
    // Joining twice before a commit counts once. Commit empties the list, so a part joins anew
    // whenever it has something to store.
    for (auto* p : commitParts_)
        if (p == part) return;
    commitParts_.push_back(part);
}

void World::LeaveCommit(ICommitPart* part) {
    commitParts_.erase(std::remove(commitParts_.begin(), commitParts_.end(), part), commitParts_.end());
}

bool World::Commit() {
    World* prev = g_current;
    g_current = this;
    IPrefsStore& store = *services_.prefs;
    // Inside a frame the writes are already held by Step. Outside one they are held here, so that
    // what the parts write while preparing goes out in the same release.
    if (!writesHeld_) store.HoldWrites();
    writesHeld_ = false;
    // A part may join others while it prepares; each is asked once.
    std::vector<ICommitPart*> parts;
    // Walked by index because PrepareCommit may call JoinCommit and grow the vector. The list is
    // emptied only after the loop, so a part that joins again meanwhile is recognised and not
    // asked twice.
    for (size_t i = 0; i < commitParts_.size(); ++i) {
        ICommitPart* p = commitParts_[i];
        parts.push_back(p);
        p->PrepareCommit(*this);
    }
    commitParts_.clear();
    const bool stored = store.ReleaseWrites();
    // Called inside a frame, the rest of the frame is held again.
    if (inFrame_) {
        store.HoldWrites();
        writesHeld_ = true;
    }
    // The parts hear the outcome after the list was emptied, so one that joins from here is kept
    // for the next commit.
    for (auto* p : parts) p->CommitDone(*this, stored);
    g_current = prev ? prev : this;
    return stored;
}

void World::Step(float unscaledDt) {
    World* prev = g_current;
    g_current = this;
    inFrame_ = true;
    // The commit at the end of a frame releases the writes, so each new frame takes hold of them
    // again before anything can change.
    if (!writesHeld_) {
        services_.prefs->HoldWrites();
        writesHeld_ = true;
    }
    time.unscaledDeltaTime = unscaledDt;
    // Only the scaled clock is limited. After a stall of 2 seconds at timeScale 0.5, deltaTime is
    // 1/3 * 0.5, about 0.167, while unscaledDeltaTime stays 2.
    float clamped = std::min(unscaledDt, time.maximumDeltaTime);
    time.deltaTime = clamped * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaledDt;

    // Raised again by whatever still moves in this frame.
    animatingHint_ = false;
    input.BeginFrame();
    focus.BeginFrame();
    ProcessInput();
    if (frameInputs) frameInputs(*this, 1);
    RunTimers();

    // The behaviours as the tree stood when the frame began: ones added during the
    // frame wait for the next. Changes mark the list for making again, never touch it.
    Behaviours();
    // Asked of every behaviour three times a frame: kept to two flags of its node.
    auto live = [](const Behaviour* b) {
        const Node* n = b->node();
        return b->enabled() && n->activeInHierarchy() && !n->destroyed();
    };
    bool startedAny = false;
    // Starts come before the updates, so a behaviour started now also gets its first Update in
    // this frame. One that is not live keeps its place in the list and is tried again next frame.
    for (auto* b : waitingStart_)
        if (!b->started && live(b)) {
            b->started = true;
            b->Start();
            startedAny = true;
        }
    if (startedAny) std::erase_if(waitingStart_, [](const Behaviour* b) { return b->started; });
    for (auto* b : updaters_)
        if (b->started && live(b)) {
            b->Update();
            // A behaviour may drop its updates flag inside Update. The list being walked stays as
            // it is and is made again at the next call of Behaviours.
            if (!b->updates) updatersDirty_ = true;
        }

    RunRoutines(false);

    // Runs after both the updates and the routines, so LateUpdate sees where they left things, and
    // before the layout, so its changes are still drawn in this frame.
    for (auto* b : lateUpdaters_)
        if (b->started && live(b)) {
            b->LateUpdate();
            if (!b->lateUpdates) updatersDirty_ = true;
        }
    if (frameInputs) frameInputs(*this, 2);
    // Keys no behaviour took move the focus or press what has it.
    focus.Navigate(*this);

    if (services_.renderer) {
        Layout();
        services_.renderer->SetTextLanguage(textLanguage);
        services_.renderer->Draw(drawList_, canvasSize_);
    } else {
        // Nothing draws: the placements are worked out when something asks for one.
        layoutValid_ = drawListValid_ = false;
        // A new round makes the placedIn_ stamps of earlier rounds old, so PlaceForReading works a
        // placement out afresh.
        ++layoutRound_;
    }
    // What changes from here on is seen only in the next frame's picture.
    changedSinceDraw_ = false;

    RunRoutines(true);
    // inFrame_ is still up, so destroy requests made by the goodbye callbacks join the queue that
    // is being worked off.
    FlushDestroyed();
    inFrame_ = false;
    if (!pendingScene_.empty()) {
        // The load comes after inFrame_ has dropped and the routines and updates are done, so the
        // old scene can be freed at once.
        std::string s = std::move(pendingScene_);
        pendingScene_.clear();
        DoLoadScene(s);
    }
    // The frame's one commit: the tap, the timers and the scene load above, whole.
    Commit();
    services_.audio->Tick(unscaledDt);
    ++time.frameCount;
    g_current = prev ? prev : this;
}

// ---------------------------------------------------------------------------
// Input

void World::ProcessInput() {
    auto events = input.TakeQueue();
    auto& cur = input.current;
    for (auto& e : events) {
        switch (e.kind) {
            case RawPointerEvent::Down: {
                input.SetLastDevice(InputDevice::Pointer);
                input.held_ = true;
                input.position_ = e.position;
                // Each press starts from blank data, so nothing of the previous gesture, such as
                // its dragging flag, carries over.
                cur = PointerEventData{};
                cur.position = cur.pressPosition = e.position;
                Node* hit = HitTest(e.position);
                // Keeps the node that was hit, not the one that handles the press. Each later step
                // climbs from it to find its own kind of handler.
                cur.pressTarget = hit;
                if (auto* h = FindHandler<IPointerDownHandler, kPointerDownKind>(hit)) h->OnPointerDown(cur);
                break;
            }
            case RawPointerEvent::Move: {
                Vec2 delta = e.position - input.position_;
                input.position_ = e.position;
                if (!input.held_) break;
                cur.delta = delta;
                cur.position = e.position;
                // Measured from the press point, not from the last move. With a threshold of 10, a
                // press at (0,0) and moves to (6,0) and (6,8) give lengths 6 and 10: the second
                // starts the drag, and its delta is (0,8).
                if (!cur.dragging && (e.position - cur.pressPosition).Length() >= input.dragThreshold) {
                    cur.dragging = true;
                    // Chosen once when the drag starts, so the drag stays with this node even
                    // after the pointer has left it.
                    input.dragTarget = FindHandlerNode<kDragKind>(cur.pressTarget);
                    if (Node* t = FindHandlerNode<kBeginDragKind>(cur.pressTarget)) {
                        // Without a drag handler, the node that takes the drag's beginning becomes
                        // the target, so that OnEndDrag has somewhere to start from.
                        if (!input.dragTarget) input.dragTarget = t;
                        if (auto* h = FindHandler<IBeginDragHandler, kBeginDragKind>(t)) h->OnBeginDrag(cur);
                    }
                }
                if (cur.dragging && input.dragTarget)
                    if (auto* h = FindHandler<IDragHandler, kDragKind>(input.dragTarget)) h->OnDrag(cur);
                break;
            }
            case RawPointerEvent::Up: {
                input.position_ = e.position;
                cur.position = e.position;
                input.held_ = false;
                // Goes to the node that was pressed, wherever the pointer is now.
                if (auto* h = FindHandler<IPointerUpHandler, kPointerUpKind>(cur.pressTarget))
                    h->OnPointerUp(cur);
                // A gesture that passed the threshold does not click, even when no node took the
                // drag.
                if (cur.dragging) {
                    if (input.dragTarget)
                        if (auto* h = FindHandler<IEndDragHandler, kEndDragKind>(input.dragTarget))
                            h->OnEndDrag(cur);
                } else {
                    // A click lands where it was pressed: the same handler must be under the pointer.
                    Node* pressNode = FindHandlerNode<kPointerClickKind>(cur.pressTarget);
                    // Compares handlers, not hit nodes: pressing a button's label and releasing
                    // over its icon is still a click, since both lead up to the button.
                    Node* upNode = FindHandlerNode<kPointerClickKind>(HitTest(e.position));
                    if (pressNode && pressNode == upNode)
                        if (auto* h = FindHandler<IPointerClickHandler, kPointerClickKind>(pressNode))
                            h->OnPointerClick(cur);
                }
                input.dragTarget = nullptr;
                cur.pressTarget = nullptr;
                cur.dragging = false;
                break;
            }
        }
    }
}

Node* World::HitTest(Vec2 p) {
    EnsureLayout();
    // Walked backwards because nodes are listed in drawing order, so the topmost one answers
    // first. A point outside an entry's clip passes through to what lies beneath.
    for (auto it = hitList_.rbegin(); it != hitList_.rend(); ++it) {
        Node* n = it->node;
        if (!n || n->destroyed() || !n->activeInHierarchy()) continue;
        if (it->hasClip && !it->clip.Contains(p)) continue;
        if (n->ContainsCanvasPoint(p)) return n;
    }
    return nullptr;
}

Node* World::TapTarget(Node* n) {
    if (!n) return nullptr;
    // Lays out again without drawing, so the answer fits the tree as it is now. The result can be
    // another node that covers the centre of the one asked about.
    Layout(false);
    return HitTest(n->CanvasCenter());
}

// ---------------------------------------------------------------------------
// Routines and timers

RoutineHandle World::StartRoutine(Behaviour* owner, Routine r) {
    if (!r.Valid()) return {};
    uint64_t id = nextRoutine_++;
    // The slot must exist before the first resume, which looks it up by id. The routine runs to
    // its first wait before this returns, so the handle may already belong to a finished one.
    routines_.push_back(RoutineSlot{id, owner, std::move(r), time.frameCount});
    ResumeById(id);
    return RoutineHandle{id};
}

// The pointer holds only until routines_ changes; callers look the slot up again after running any
// coroutine.
World::RoutineSlot* World::FindRoutine(uint64_t id) {
    for (auto& s : routines_)
        if (s.id == id) return &s;
    return nullptr;
}

void World::ResumeById(uint64_t id) {
    RoutineSlot* s = FindRoutine(id);
    if (!s || s->dead) return;
    // Take the coroutine out while it runs: it may start or stop routines, which
    // moves the slots around.
    Routine r = std::move(s->routine);
    s->running = true;
    running_.push_back(id);
    r.Resume();
    running_.pop_back();
    // The vector may have moved during the resume, so the old pointer is no good any more.
    s = FindRoutine(id);
    if (!s) return;  // cannot happen: slots of running routines are only marked
    s->running = false;
    s->lastResume = time.frameCount;
    // Stopped while it ran, or finished: the coroutine is not put back and goes with the local r.
    // The dead slot is erased by a later sweep.
    if (s->dead || r.Done()) {
        s->dead = true;
    } else {
        s->routine = std::move(r);
    }
}

void World::RunRoutines(bool endOfFrame) {
    // Ids are copied because resuming can add, move or erase slots. Routines started during this
    // pass are not in the copy and wait for the next one.
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& s : routines_) ids.push_back(s.id);
    for (uint64_t id : ids) {
        RoutineSlot* s = FindRoutine(id);
        if (!s || s->dead || s->running) continue;
        // A routine with an owner ends once the owner's node is inactive; only the node is asked,
        // not the component's enabled flag. Routines without an owner run on regardless.
        if (s->owner && (!s->owner->node() || !s->owner->node()->activeInHierarchy())) {
            s->dead = true;
            continue;
        }
        auto& p = s->routine.Promise();
        bool fresh = s->lastResume == time.frameCount;  // waited this very frame: counts from the next
        bool go = false;
        if (endOfFrame) {
            // There is no fresh test here: a routine that began this wait during the frame's
            // updates goes on at the end of the same frame.
            go = p.wait == WaitKind::EndOfFrame;
        } else {
            switch (p.wait) {
                case WaitKind::Frame:
                    go = !fresh;
                    break;
                case WaitKind::Seconds:
                    // A 1 second wait begun in frame 10 loses its first deltaTime in frame 11.
                    // While the game clock is paused deltaTime is 0 and the wait stands still.
                    if (!fresh) p.remaining -= time.deltaTime;
                    go = p.remaining <= 0;
                    break;
                case WaitKind::SecondsRealtime:
                    if (!fresh) p.remaining -= time.unscaledDeltaTime;
                    go = p.remaining <= 0;
                    break;
                case WaitKind::Until:
                    // Does not ask for fresh, so a condition that already holds lets the routine
                    // go on in the very frame it began to wait. A missing condition counts as met.
                    go = !p.until || p.until();
                    break;
                case WaitKind::Routine:
                    // An awaited routine that was stopped or already erased counts as ended too,
                    // so the waiting one is not left hanging.
                    go = !IsRunning(RoutineHandle{p.waitRoutine});
                    break;
                case WaitKind::EndOfFrame:
                case WaitKind::None:
                    break;
            }
        }
        if (go) {
            // A routine that runs after the picture may change what the next one shows.
            if (endOfFrame) changedSinceDraw_ = true;
            ResumeById(id);
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead && !s.running; });
}

void World::StopRoutine(RoutineHandle h) {
    // A routine that stops itself runs on to its next wait; ResumeById then drops it instead of
    // putting it back.
    if (auto* s = FindRoutine(h.id)) s->dead = true;
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead && !s.running; });
}

void World::StopRoutinesOf(Behaviour* owner) {
    for (auto& s : routines_)
        if (s.owner == owner) s.dead = true;
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead && !s.running; });
}

bool World::IsRunning(RoutineHandle h) const {
    for (auto& s : routines_)
        if (s.id == h.id) return !s.dead;
    // An id without a slot is a routine that has ended and been swept out, or one that was not
    // started.
    return false;
}

uint64_t World::AddTimer(Behaviour* owner, std::function<void()> fn, float first, float interval,
                         bool repeat) {
    // The first call waits for the next RunTimers, even with a first delay of 0. Both delays count
    // game time.
    uint64_t id = nextTimer_++;
    timers_.push_back(TimerSlot{id, owner, std::move(fn), first, interval, repeat});
    return id;
}

void World::CancelTimer(uint64_t id) {
    for (auto& t : timers_)
        if (t.id == id) t.dead = true;
}

void World::CancelTimersOf(Behaviour* owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.dead = true;
}

void World::RunTimers() {
    // The count is fixed up front, so timers added by a callback begin counting next frame. Slots
    // are reached by index each time, since adding one may move the vector.
    size_t n = timers_.size();
    for (size_t i = 0; i < n && i < timers_.size(); ++i) {
        if (timers_[i].dead) continue;
        timers_[i].left -= time.deltaTime;
        int guard = 0;
        // Catches up on missed calls. With 0.05 left, an interval of 0.1 and a step of 0.33, left
        // goes to -0.28 and the timer fires three times, ending at 0.02. A paused clock fires
        // nothing, not even a timer already due.
        while (!timers_[i].dead && timers_[i].left <= 0 && time.deltaTime > 0) {
            auto fn = timers_[i].fn;  // the call may add timers
            if (timers_[i].repeat && timers_[i].interval > 0) {
                timers_[i].left += timers_[i].interval;
            } else if (!timers_[i].repeat) {
                // Marked before the call, so a timer that does not repeat fires once whatever its
                // callback does.
                timers_[i].dead = true;
            } else {
                timers_[i].left = 0;
            }
            fn();
            // A repeating timer without an interval fires once a frame; without this break the
            // loop would run on, as left stays at 0.
            if (timers_[i].repeat && timers_[i].interval <= 0) break;
            // Bounds the catching up when the interval is tiny. What is still owed stays in left
            // and carries on next frame.
            if (++guard > 1000) break;
        }
    }
    std::erase_if(timers_, [](const TimerSlot& t) { return t.dead; });
}

// ---------------------------------------------------------------------------
// Layout and drawing

void World::Layout(bool draw) {
    // Keeps PlaceForReading from starting its own placement when a callback reads a rectangle in
    // the middle of this walk.
    inLayout_ = true;
    if (draw) drawList_.clear();
    hitList_.clear();
    DrawContext ctx{&drawList_, Rect{0, 0, canvasSize_.x, canvasSize_.y}, false, 1, textScale};
    // The persistent tree comes second, so it is drawn over the scene and is hit before it.
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        root->SetLayout(Rect{0, 0, canvasSize_.x, canvasSize_.y}, canvasSize_, Affine{});
        for (auto& c : root->children()) LayoutNode(*c, canvasSize_, Affine{}, ctx, true, draw);
    }
    inLayout_ = false;
    layoutValid_ = true;
    if (draw) focus.Draw(*this, drawList_);
    drawListValid_ = draw;  // a draw list from before would not match the placements
}

void World::PlaceNode(Node& n, Vec2 parentSize, const Affine& parentToCanvas) {
    // Size fitters go first, before the rectangle is read to work out the size and position below.
    for (auto& c : n.components())
        if (c->Is(kSizeFitterKind) && c->enabled()) c->asSizeFitter()->FitSize(n, parentSize);
    const RectTransform& r = n.rect;
    // Anchors are fractions of the parent. In a parent of 800 by 600 with anchors (0,0) to (1,0),
    // sizeDelta (-20,50), pivot (0.5,0.5) and anchoredPosition (0,25), spread is (800,0), size
    // (780,50) and the pivot lands at (400,25).
    Vec2 spread = (r.anchorMax - r.anchorMin) * parentSize;
    Vec2 size = spread + r.sizeDelta;
    Vec2 pivotPos = r.anchorMin * parentSize + spread * r.pivot + r.anchoredPosition;
    // Read from right to left: the pivot is moved to the origin, then scale and rotation act
    // around it, then it goes to its place in the parent, and last into canvas space.
    Affine toCanvas = parentToCanvas * Affine::Translate(pivotPos) * Affine::Rotate(r.rotation) *
                      Affine::Scale(r.localScale) * Affine::Translate(size * r.pivot * -1.f);
    // Axis-aligned box of the transformed rectangle.
    Vec2 c0 = toCanvas.Apply({0, 0}), c1 = toCanvas.Apply({size.x, 0}), c2 = toCanvas.Apply({0, size.y}),
         c3 = toCanvas.Apply(size);
    // All four corners count, since after a rotation or a negative scale any of them can be the
    // outermost.
    float x0 = std::min({c0.x, c1.x, c2.x, c3.x}), x1 = std::max({c0.x, c1.x, c2.x, c3.x});
    float y0 = std::min({c0.y, c1.y, c2.y, c3.y}), y1 = std::max({c0.y, c1.y, c2.y, c3.y});
    n.SetLayout(Rect{x0, y0, x1 - x0, y1 - y0}, size, toCanvas);
    n.placedIn_ = layoutRound_;
}

void World::PlaceForReading(const Node& target) {
    // Nothing to do when the last full layout still holds, when one is under way, or when this
    // node was already placed in this round.
    if (layoutValid_ || inLayout_ || target.placedIn_ == layoutRound_) return;
    // The node and its ancestors only, from the top down, as the whole layout would
    // place them: each ancestor's layout groups arrange its children before a child is
    // placed. An ancestor placed earlier in this round is taken as it stands.
    readChain_.clear();
    const Node* top = &target;
    for (; top->parent(); top = top->parent()) readChain_.push_back(const_cast<Node*>(top));
    Node* root = const_cast<Node*>(top);
    if (root != sceneRoot_.get() && root != persistentRoot_.get()) return;  // not in this world's trees
    if (root->placedIn_ != layoutRound_) {
        root->SetLayout(Rect{0, 0, canvasSize_.x, canvasSize_.y}, canvasSize_, Affine{});
        root->placedIn_ = layoutRound_;
    }
    for (auto it = readChain_.rbegin(); it != readChain_.rend(); ++it) {
        Node& n = **it;
        // The whole layout skips what is switched off: its placement stays as it was.
        if (!n.activeSelf() || n.destroyed()) return;
        if (n.placedIn_ == layoutRound_) continue;
        const Node& parent = *n.parent();
        PlaceNode(n, parent.localSize_, parent.toCanvas_);
        // Must come before the next node down the chain is placed, because the group may move that
        // child. For the target itself it arranges the children, as the full layout would.
        for (auto& c : n.components())
            if (c->Is(kLayoutGroupKind) && c->enabled())
                if (ILayoutGroup* lg = c->asLayoutGroup()) lg->ArrangeChildren(n, n.localSize_);
    }
}

// The context and the raycast flag are passed by value, so alpha, clip and blocking set on a node
// reach its subtree but not its siblings.
void World::LayoutNode(Node& n, Vec2 parentSize, const Affine& parentToCanvas, DrawContext ctx, bool raycasts,
                       bool draw) {
    if (!n.activeSelf() || n.destroyed()) return;
    const auto& comps = n.components();
    PlaceNode(n, parentSize, parentToCanvas);
    const Vec2 size = n.localSize_;
    const Affine& toCanvas = n.toCanvas_;

    bool hitAdded = false;
    // Groups are read before the graphics, so a group also affects graphics on its own node.
    // Alphas multiply, 0.5 inside 0.5 giving 0.25, and raycasts once blocked cannot be turned on
    // again further down.
    for (auto& c : comps) {
        if (!c->Is(kCanvasGroupKind) || !c->enabled()) continue;
        auto* g = static_cast<CanvasGroup*>(c.get());
        ctx.alpha *= g->alpha;
        if (!g->blocksRaycasts) raycasts = false;
    }
    for (auto& c : comps) {
        if (!c->Is(kGraphicKind) || !c->enabled()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (draw) g->Populate(ctx);
        // One entry per node is enough however many graphics it has. It records the clip handed
        // down from above, as the node's own clipper has not been applied yet.
        if (raycasts && g->raycastTarget() && !hitAdded) {
            hitList_.push_back(HitEntry{&n, ctx.clip, ctx.hasClip});
            hitAdded = true;
        }
    }
    // Comes after the node's own graphics, so a clipper cuts its children and not itself. Nested
    // clips intersect, so a child can never show outside an outer one.
    for (auto& c : comps) {
        if (!c->Is(kClipperKind | kLayoutGroupKind) || !c->enabled()) continue;
        if (IClipper* cl = c->asClipper(); cl && cl->clipping()) {
            Rect box = n.layoutRect_;
            ctx.clip = ctx.hasClip ? ctx.clip.Intersect(box) : box;
            ctx.hasClip = true;
        }
        // The children must be arranged before the loop below places them.
        if (ILayoutGroup* lg = c->asLayoutGroup()) lg->ArrangeChildren(n, size);
    }
    // Populate must not change the tree; layout groups only move their children.
    for (size_t i = 0; i < n.children().size(); ++i)
        LayoutNode(*n.children()[i], size, toCanvas, ctx, raycasts, draw);
}

// ---------------------------------------------------------------------------
// When something is due

double World::SecondsUntilDue() {
    // Infinity tells the caller that no timer or timed wait will come due by itself.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    auto gameTime = [&](double left) {
        if (time.timeScale <= 0) return kNever;
        // Turns game seconds into real ones: 0.1 left at timeScale 0.5 is 0.2. The cap matches
        // Step, which moves the game clock by at most maximumDeltaTime a frame; one longer sleep
        // would lose the rest. Overdue times give 0.
        return std::clamp(left / time.timeScale, 0.0, static_cast<double>(time.maximumDeltaTime));
    };
    double due = kNever;
    for (const auto& t : timers_)
        if (!t.dead) due = std::min(due, gameTime(t.left));
    for (auto& s : routines_) {
        if (s.dead || !s.routine.Valid()) continue;
        const auto& p = s.routine.Promise();
        if (p.wait == WaitKind::Seconds) due = std::min(due, gameTime(p.remaining));
        // Not capped, because Step passes unscaled time on in full.
        if (p.wait == WaitKind::SecondsRealtime) due = std::min(due, std::max(0.0, p.remaining));
    }
    return due;
}

// True if a routine needs frames to go on, be it for the next one or to have its condition asked.
// Timed waits are left to SecondsUntilDue, and a wait on another routine depends on that routine's
// own wait.
bool World::WaitsEachFrame() {
    for (auto& s : routines_) {
        if (s.dead || !s.routine.Valid()) continue;
        switch (s.routine.Promise().wait) {
            case WaitKind::Frame:
            case WaitKind::Until:
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                return true;
            case WaitKind::Seconds:
            case WaitKind::SecondsRealtime:
            case WaitKind::Routine:
                break;
        }
    }
    return false;
}

}  // namespace engine

#pragma once
// The world: everything one running game owns. Tests make a fresh world each, so no
// state leaks between them. Game code reaches the current world through
// World::Current(); the shared objects of the game (save record, tables, managers,
// scene objects) live in its typed slots.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Focus.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldSlots.h"

namespace engine {

class Behaviour;
class World;
struct DrawContext;

// A lasting object that keeps its changes in memory until the world commits (the save
// record). It joins the next commit when it changes (World::JoinCommit) and is asked to
// hand its stored form to the store just before the commit's one transaction.
class ICommitPart {
public:
    virtual ~ICommitPart() = default;
    // Write your stored form through the store's setters now (they are held).
    virtual void PrepareCommit(World& w) = 0;
    // The transaction ended: `stored` says whether it reached the disk.
    virtual void CommitDone(World& w, bool stored) {
        (void)w;
        (void)stored;
    }
};

struct WorldServices {
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IPrefsStore> prefs;
    // The save record's archive; when not given, an in-memory twin over `prefs`. A
    // store on disk is given as both (it is one object).
    std::shared_ptr<ISaveArchive> archive;
    std::shared_ptr<IAudioDevice> audio;
    std::shared_ptr<IPlatform> platform;
    std::shared_ptr<IRenderer> renderer;  // may be null: nothing is drawn
    std::shared_ptr<INotifier> notifier;  // null: no notification service
};

class World {
public:
    explicit World(WorldServices services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to. Set by whoever runs the frames.
    static World& Current();
    static World* CurrentOrNull();
    static void SetCurrent(World* w);

    // --- services -------------------------------------------------------------
    Time time;
    Input input;
    // Keyboard and pad play in menus: the focus over what may be pressed (Focus.h).
    Focus focus;
    Random random;
    Resources resources;
    IClock& clock() { return *services_.clock; }
    IPrefsStore& prefs() { return *services_.prefs; }
    ISaveArchive& archive() { return *services_.archive; }
    IAudioDevice& audio() { return *services_.audio; }
    IPlatform& platform() { return *services_.platform; }
    INotifier& notifier() { return *services_.notifier; }
    IRenderer* renderer() { return services_.renderer.get(); }
    void SetRenderer(std::shared_ptr<IRenderer> r) { services_.renderer = std::move(r); }
    WorldServices& services() { return services_; }

    // --- shared objects ---------------------------------------------------------
    // Every manager, scene object and shared object of this world (see WorldSlots.h).
    WorldSlots slots;
    // Made on first access, destroyed with the world (in reverse order of creation).
    template <class T>
    T& Singleton() {
        return slots.Own<T>();
    }
    template <class T>
    T* FindSingleton() {
        return slots.Find<T>();
    }
    template <class T>
    void ResetSingleton() {
        slots.Drop<T>();
    }

    // --- the tree ----------------------------------------------------------------
    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    // A new node at the top of the current scene.
    Node* CreateNode(const std::string& name) { return sceneRoot_->AddChild(name); }
    // Moves a node (a top-level node of the scene) under the persistent root.
    void DontDestroyOnLoad(Node* n);
    // Finds by path from the scene root, then from the persistent root.
    Node* Find(const std::string& path);

    // --- scenes -----------------------------------------------------------------
    // A scene is a function that fills the fresh scene root; the default builder
    // loads the template "Scenes/<name>". Loading takes effect at the end of the frame.
    using SceneBuilder = std::function<void(World&, Node& root)>;
    void RegisterScene(const std::string& name, SceneBuilder b) { scenes_[name] = std::move(b); }
    void LoadScene(const std::string& name);
    // Loads at once (outside a frame), for start-up and tests; called inside a frame it
    // waits for the frame's end like LoadScene.
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool HasScene(const std::string& name) const;
    // Called after every scene load (templates, hooks of the game).
    std::function<void(World&, Node&, const std::string&)> defaultSceneBuilder;

    // --- frames -----------------------------------------------------------------
    // Runs one frame whose real duration was `unscaledDt` seconds.
    void Step(float unscaledDt);
    void StepFrames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    void StepSeconds(double s, float dt = 1.f / 60.f);
    // Whether a frame is being run now (false between two Steps).
    bool inFrame() const { return inFrame_; }
    // Lays out the current tree now, with its draw list unless `draw` is false (then
    // only placements and hit tests). A frame does it when a renderer is there to draw;
    // without one, the tree is laid out only when something needs a placement (a tap,
    // a node's rectangle, the draw list, a screenshot).
    void Layout(bool draw = true);
    // Lays out if a frame has run since the last layout (placements only).
    void EnsureLayout() {
        if (!layoutValid_ && !inLayout_) Layout(false);
    }
    // What reading one node's placement needs: that node and its ancestors placed, not
    // the whole tree (once a frame at most for each; the tree's layout, when it runs,
    // places everything again).
    void PlaceForReading(const Node& n);
    const DrawList& drawList() {
        if (!drawListValid_ && !inLayout_) Layout(true);
        return drawList_;
    }
    // Canvas size in design pixels (the canvas scaler decides it from the screen).
    Vec2 screenSize{720, 1280};
    // Every text is set this much larger than designed (the larger-text setting); one
    // that would then run past its box comes down as far as its designed size.
    float textScale = 1;
    Vec2 canvasSize() const { return canvasSize_; }
    // The language the texts are in, for the renderer's choice of face (IRenderer::SetTextLanguage).
    std::string textLanguage;
    void SetCanvasSize(Vec2 s) { canvasSize_ = s; }
    // Whether something moved in the last frame (a motion component raises it from its
    // update); a window that sees it clear may sleep until the next event or timer.
    bool IsAnimating() const { return animatingHint_; }
    void RaiseAnimating() { animatingHint_ = true; }
    // Whether the next frame shows something the last picture did not: a scene loaded,
    // a node came or went, or a routine ran after the picture was made (at the end of
    // the frame), or a behaviour waits for its Start. A window steps it at once instead
    // of sleeping, whatever the input.
    bool WantsFrame() const { return changedSinceDraw_ || behavioursDirty_; }
    // Called by a window that is minimised and steps no frames, a few times a second:
    // for what must happen exactly while nobody looks (the daily reminder).
    std::function<void(World&)> whileHidden;
    // The window's close button was pressed: false keeps the game running (it asks the
    // player first, as when progress is not on the disk). Unset: the window closes.
    std::function<bool(World&)> onCloseRequest;
    // When set, the window calls it with each frame's real seconds instead of Step (a
    // replay runs its own recorded frames, at its own speed).
    std::function<void(World&, float realSeconds)> stepper;
    // When set, called twice inside each frame: with 1 once the frame's input is handled
    // (before the timers and behaviours), with 2 once the behaviours ran (before the
    // focus acts on keys nobody took). A replay hands in the player's inputs of that
    // frame at the point they came in when it was played.
    std::function<void(World&, int phase)> frameInputs;

    // --- commits ------------------------------------------------------------------
    // One player action is one commit. Every frame holds the store's writes; whatever
    // the frame changed (preferences, and the parts that joined: the save record) is
    // written in one transaction at the frame's end, after a scene load it asked for,
    // or not at all. Commit() is that one place; outside a frame (start-up, the
    // driver's commands, quitting, tests) it commits what has changed since the last.
    void JoinCommit(ICommitPart* part);
    void LeaveCommit(ICommitPart* part);
    // False when the transaction did not reach the disk (the store keeps the values in
    // memory and writes them with a later commit); true when nothing needed writing.
    bool Commit();
    bool commitPending() const { return !commitParts_.empty(); }

    // Topmost raycast-target node under a canvas point, or null.
    Node* HitTest(Vec2 p);
    // Whether something would answer a tap at the node's centre, and which node.
    Node* TapTarget(Node* n);

    // --- routines and timers (used through Behaviour) ---------------------------
    RoutineHandle StartRoutine(Behaviour* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(Behaviour* owner);
    bool IsRunning(RoutineHandle h) const;
    uint64_t AddTimer(Behaviour* owner, std::function<void()> fn, float first, float interval, bool repeat);
    void CancelTimer(uint64_t id);
    void CancelTimersOf(Behaviour* owner);
    // For a window that sleeps while its picture stands still: the unscaled seconds
    // until a timer or a routine waiting on time is due (infinity when none is; game
    // time that stands still is never due). Game-time waits are capped at the longest
    // frame, since game time moves at most that much in one frame.
    double SecondsUntilDue();
    // Whether a routine waits frame by frame (or on a condition) rather than on time.
    bool WaitsEachFrame();

    // --- internal ---------------------------------------------------------------
    void RequestDestroy(Node* n);
    // A node or behaviour joined, left or moved: the list of behaviours to update is
    // made again before the next frame uses it.
    void OnTreeChanged() {
        behavioursDirty_ = true;
        changedSinceDraw_ = true;
    }
    void OnComponentAttached(Node* n, Component* c);
    // A behaviour was switched on (or its node was): it may be waiting for its Start.
    void OnBehaviourMayStart() { updatersDirty_ = true; }
    void OnBehaviourGone(Behaviour* b);
    void NotifyActiveChanged(Node* n, bool nowActive);

private:
    struct RoutineSlot {
        uint64_t id;
        Behaviour* owner;
        Routine routine;
        long long lastResume = -1;
        bool dead = false;
        bool running = false;
    };
    struct HitEntry {
        Node* node;
        Rect clip;
        bool hasClip;
    };
    struct TimerSlot {
        uint64_t id;
        Behaviour* owner;
        std::function<void()> fn;
        double left;
        float interval;
        bool repeat;
        bool dead = false;
    };

    void ProcessInput();
    void RunRoutines(bool endOfFrame);
    void ResumeById(uint64_t id);
    RoutineSlot* FindRoutine(uint64_t id);
    void LayoutNode(Node& n, Vec2 parentSize, const Affine& parentToCanvas, DrawContext ctx, bool raycasts,
                    bool draw);
    // The node's own placement from its parent's (its size fitters first).
    void PlaceNode(Node& n, Vec2 parentSize, const Affine& parentToCanvas);
    void RunTimers();
    void FlushDestroyed();
    void DoLoadScene(const std::string& name);
    static void CollectBehaviours(Node& n, std::vector<Behaviour*>& out);
    // As CollectBehaviours, taking the kept list of every subtree that did not change.
    static void CollectKept(const Node& n, std::vector<Behaviour*>& out);
    const std::vector<Behaviour*>& Behaviours();
    void ActivateBehaviour(Behaviour* b);

    WorldServices services_;
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<Node*> pendingDestroy_;
    std::vector<RoutineSlot> routines_;
    std::vector<uint64_t> running_;
    std::vector<HitEntry> hitList_;
    std::vector<TimerSlot> timers_;
    uint64_t nextRoutine_ = 1;
    uint64_t nextTimer_ = 1;
    DrawList drawList_;
    // Every behaviour of both trees in update order (inactive ones too: one that a
    // behaviour earlier in the frame switches on gets its update in that frame).
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = true;
    // Those of them that have an Update or a LateUpdate of their own, in the same order.
    std::vector<Behaviour*> updaters_, lateUpdaters_;
    // Not started yet and switched on (those switched off join when they are switched on).
    std::vector<Behaviour*> waitingStart_;
    bool updatersDirty_ = true;
    bool layoutValid_ = false;
    // Counts the frames whose placements are worked out on demand (no renderer): a
    // node placed in this round is not placed again until the next.
    uint64_t layoutRound_ = 1;
    std::vector<Node*> readChain_;
    bool drawListValid_ = false;
    bool inLayout_ = false;
    Vec2 canvasSize_{720, 1280};
    bool animatingHint_ = false;
    bool changedSinceDraw_ = true;
    bool inFrame_ = false;
    bool writesHeld_ = false;  // the frame's hold on the store is open
    std::vector<ICommitPart*> commitParts_;
};

}  // namespace engine

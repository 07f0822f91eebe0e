#pragma once
// One game without a window: a world with a hand-set clock, a fixed seed, silent
// audio and scripted input, stepped frame by frame at a fixed 1/60 s (or a coarser
// step chosen for long simulations). The driver
// (`zindorra --driver`) and the game-level tests both play through this class, so
// what a test checks is what a bot or a soak run sees.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace headless {

inline constexpr float kFrameTime = 1.f / 60.f;
// The coarsest step a simulation may take: the engine's cap on one frame's time
// (Time::maximumDeltaTime). A longer step would be cut to it and lose game time.
inline constexpr float kMaxSimStep = 1.f / 3.f;

struct GameOptions {
    std::string dataDir;       // the player's data folder ("" = nothing on disk)
    int64_t utc = 1798761600;  // start of the hand-set clock: 2027-01-01T00:00:00Z
    int localOffset = 0;       // seconds east of UTC
    uint64_t seed = 0x5eed;
    std::string locale;  // "" = from the environment
    // Game time of one frame. 1/60 s is the game as players run it; a coarser step
    // (up to kMaxSimStep) runs long simulations faster and is only for them.
    float frameTime = kFrameTime;
    // Services the caller owns; null ones get the headless twin (memory store, no drawing).
    std::shared_ptr<engine::IClock> clock;  // null = a ManualClock at `utc`
    std::shared_ptr<engine::IPrefsStore> prefs;
    std::shared_ptr<engine::ISaveArchive> archive;  // null = the in-memory twin over `prefs`
    std::shared_ptr<engine::IAudioDevice> audio;
    std::shared_ptr<engine::IRenderer> renderer;
    std::shared_ptr<engine::INotifier> notifier;  // null = no notification service
    std::vector<std::string> resourceRoots;       // searched in this order
    // Registers the game's scenes and components in the fresh world.
    std::function<void(engine::World&)> setup;
    // The scene Boot() loads; "" = "Intro" when the game has it, else "Title".
    std::string firstScene;
    // Run after every frame the game steps, taps and drags included (a soak run checks
    // its invariants here). Empty = nothing.
    std::function<void()> afterFrame;
};

// What a scripted tap found. `hit` is true when the topmost thing under the node's
// centre is the node itself or one of its children.
struct TapResult {
    bool found = false;   // a node is at the path
    bool active = false;  // and it is shown
    bool hit = false;
    std::string target;  // path of what the pointer landed on ("" = nothing)
    std::string Describe(const std::string& path) const;
};

class HeadlessGame {
public:
    explicit HeadlessGame(GameOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs the setup and loads the first scene (once).
    void Boot();
    bool booted() const { return booted_; }

    engine::World& world() { return *world_; }
    HeadlessPlatform& platform() { return *platform_; }
    engine::ManualClock* manualClock() { return manualClock_; }  // null when the clock is real
    const GameOptions& options() const { return options_; }
    bool quitRequested() const { return platform_->quitRequested(); }

    // --- time -----------------------------------------------------------------
    void StepFrames(int n);
    void StepSeconds(double seconds);
    long long frame() const { return world_->time.frameCount; }
    float frameTime() const { return frameTime_; }
    double time() const { return world_->time.unscaledTime; }

    // --- scripted input ---------------------------------------------------------
    // Nodes by path from the scene root, then the persistent root ("Canvas/start_Button").
    engine::Node* Find(const std::string& path);
    // Pointer down at the node's centre, one frame, pointer up, one frame: a player's
    // tap. An inactive or missing node is not tapped; a covered one is tapped where
    // it is, and whatever covers it gets the tap, as a player's finger would.
    TapResult Tap(const std::string& path);
    TapResult TapNode(engine::Node* node);
    void TapAt(engine::Vec2 canvasPoint);
    // Press at `from`, move to `to` over `steps` frames, release (one frame each).
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8);
    // The back key (Escape), then one frame so the game reads it.
    void Back();

private:
    void MakeCurrent();
    void Frame();  // one frame, then the afterFrame hook

    GameOptions options_;
    std::shared_ptr<HeadlessPlatform> platform_;
    engine::ManualClock* manualClock_ = nullptr;
    float frameTime_ = kFrameTime;
    std::unique_ptr<engine::World> world_;
    bool booted_ = false;
};

}  // namespace headless

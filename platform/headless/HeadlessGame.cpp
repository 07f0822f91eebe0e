#include "platform/headless/HeadlessGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/headless/Inspect.h"

namespace headless {

std::string TapResult::Describe(const std::string& path) const {
    if (!found) return "no node at \"" + path + "\"";
    if (!active) return "\"" + path + "\" is hidden";
    if (hit) return "tapped \"" + path + "\"";
    if (target.empty()) return "\"" + path + "\" takes no taps (nothing under its centre answers)";
    return "\"" + path + "\" is covered by \"" + target + "\"";
}

HeadlessGame::HeadlessGame(GameOptions options) : options_(std::move(options)) {
    // A step the engine would cut short (or one that never moves) plays a different
    // game: such a request gets the players' step and a log line.
    if (options_.frameTime > 0 && options_.frameTime <= kMaxSimStep) {
        frameTime_ = options_.frameTime;
    } else {
        engine::Log::Error("headless game: a frame time of " + std::to_string(options_.frameTime) +
                           " s is outside (0, " + std::to_string(kMaxSimStep) + "]; using 1/60 s");
    }
    platform_ = std::make_shared<HeadlessPlatform>(options_.locale);
    engine::WorldServices services;
    if (options_.clock) {
        services.clock = options_.clock;
        manualClock_ = dynamic_cast<engine::ManualClock*>(options_.clock.get());
    } else {
        auto clock = std::make_shared<engine::ManualClock>(options_.utc, options_.localOffset);
        manualClock_ = clock.get();
        services.clock = clock;
    }
    services.prefs = options_.prefs ? options_.prefs : std::make_shared<engine::MemoryPrefsStore>();
    services.archive = options_.archive;
    services.audio = options_.audio ? options_.audio : std::make_shared<engine::SilentAudio>();
    services.platform = platform_;
    services.renderer = options_.renderer;
    services.notifier = options_.notifier;

    world_ = std::make_unique<engine::World>(std::move(services));
    MakeCurrent();
    world_->random.Seed(options_.seed);
    for (const auto& root : options_.resourceRoots) {
        std::error_code ec;
        if (std::filesystem::is_directory(root, ec)) world_->resources.AddRoot(root);
    }
}

HeadlessGame::~HeadlessGame() {
    MakeCurrent();  // the world's teardown runs game code that asks for the current world
    world_.reset();
    // No world is current afterwards: another game made earlier may be gone by now,
    // and each game makes itself current whenever it runs.
}

void HeadlessGame::MakeCurrent() { engine::World::SetCurrent(world_.get()); }

void HeadlessGame::Boot() {
    if (booted_) return;
    booted_ = true;
    MakeCurrent();
    if (options_.setup) options_.setup(*world_);
    std::string first = options_.firstScene;
    if (first.empty()) first = world_->HasScene("Intro") ? "Intro" : "Title";
    world_->LoadSceneNow(first);
}

void HeadlessGame::Frame() {
    world_->Step(frameTime_);
    if (options_.afterFrame) options_.afterFrame();
}

void HeadlessGame::StepFrames(int n) {
    MakeCurrent();
    for (int i = 0; i < n; ++i) Frame();
}

void HeadlessGame::StepSeconds(double seconds) {
    MakeCurrent();
    if (seconds <= 0) return;
    // Whole frames, rounded to the nearest: 0.5 s is 30 frames, never 29 or 31.
    long long frames = std::llround(seconds / frameTime_);
    for (long long i = 0; i < frames; ++i) Frame();
}

engine::Node* HeadlessGame::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    // The same reading of a path as the driver's list writes it (Inspect.h).
    if (auto* n = Resolve(world_->sceneRoot(), path)) return n;
    return Resolve(world_->persistentRoot(), path);
}

TapResult HeadlessGame::Tap(const std::string& path) { return TapNode(Find(path)); }

TapResult HeadlessGame::TapNode(engine::Node* node) {
    TapResult r;
    if (!node) return r;
    r.found = true;
    r.active = node->activeInHierarchy();
    if (!r.active) return r;
    MakeCurrent();
    engine::Node* target = world_->TapTarget(node);
    for (engine::Node* p = target; p; p = p->parent())
        if (p == node) {
            r.hit = true;
            break;
        }
    r.target = target ? PathOf(*target) : "";
    TapAt(node->CanvasCenter());
    return r;
}

void HeadlessGame::TapAt(engine::Vec2 p) {
    MakeCurrent();
    world_->Layout(false);  // hit-test against what is on screen now, also right after a scene load
    world_->input.QueuePointer({engine::RawPointerEvent::Down, p});
    Frame();
    world_->input.QueuePointer({engine::RawPointerEvent::Up, p});
    Frame();
}

void HeadlessGame::Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    MakeCurrent();
    steps = std::max(1, steps);
    world_->Layout(false);
    world_->input.QueuePointer({engine::RawPointerEvent::Down, from});
    Frame();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        world_->input.QueuePointer({engine::RawPointerEvent::Move, engine::Lerp(from, to, t)});
        Frame();
    }
    world_->input.QueuePointer({engine::RawPointerEvent::Up, to});
    Frame();
}

void HeadlessGame::Back() {
    MakeCurrent();
    world_->input.PressBack();
    Frame();
}

}  // namespace headless

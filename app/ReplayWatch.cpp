#include "app/ReplayWatch.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"

namespace app {

ReplayWatch::ReplayWatch(ReplayFile file, ReplayWatchOptions options)
    : file_(std::move(file)), options_(std::move(options)), run_(file_) {
    engine::World* previous = engine::World::CurrentOrNull();
    engine::WorldServices s;
    s.clock = std::make_shared<engine::ManualClock>(file_.utc, file_.offset);
    s.prefs = std::make_shared<engine::MemoryPrefsStore>();
    s.audio = options_.audio;
    s.platform = options_.platform;
    world_ = std::make_unique<engine::World>(std::move(s));
    engine::World& w = *world_;
    engine::World::SetCurrent(&w);
    for (auto& root : options_.resourceRoots) w.resources.AddRoot(root);
    if (options_.registerGame) options_.registerGame(w);
    PrepareReplay(w, file_);
    w.prefs().SetInt("lang_Option", options_.language);
    Localization::Singleton().LoadLanguage();
    w.LoadSceneNow("InGame");
    // A label over the shift's pause button, which a replay does not take (not a popup:
    // a popup would hold the shift).
    if (engine::Node* canvas = w.sceneRoot().Find("Canvas"))
        if (engine::Node* bar = engine::Templates::Instantiate("Prefabs/UI/ReplayBar", canvas)) {
            if (engine::Node* text = bar->Find("pill/text")) label_ = text->GetComponent<engine::Text>();
            view::SetText(view::TextOf(bar, "pill/keys"), Localization::getString("ui_Replay_Keys"));
        }
    speed_ = options_.speed == 2 || options_.speed == 4 ? options_.speed : 1;
    Show();
    engine::World::SetCurrent(previous);
}

ReplayWatch::~ReplayWatch() {
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World* mine = world_.get();
    engine::World::SetCurrent(mine);
    mine->SetRenderer(nullptr);
    world_.reset();
    engine::World::SetCurrent(previous == mine ? nullptr : previous);
}

std::optional<ReplayEnd> ReplayWatch::end() const {
    if (!run_.over()) return std::nullopt;
    return world_->Singleton<ShiftRecorder>().lastEnd;
}

bool ReplayWatch::Show() {
    const int state = paused_ ? 0 : speed_;
    if (!label_ || state == shown_) return false;
    shown_ = state;
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(world_.get());
    view::SetText(label_, paused_ ? Localization::getString("ui_Replay_Paused")
                                  : Localization::getStringFormat("ui_Replay_Speed", speed_));
    engine::World::SetCurrent(previous);
    return true;
}

bool ReplayWatch::Frame(engine::World& host, float seconds) {
    if (done_) return false;
    using engine::Key;
    for (Key k : host.input.TakeQueuedInput()) {
        if (k == Key::Count) {
            left_ = !run_.over();
            done_ = true;
            return false;
        }
        if (k == Key::Space || k == Key::P || k == Key::PadStart) paused_ = !paused_;
        if (k == Key::Digit1) speed_ = 1;
        if (k == Key::Digit2) speed_ = 2;
        if (k == Key::Digit4) speed_ = 4;
        engine::Log::Info(std::string("replay: ") + (paused_ ? "paused" : "playing") + " at " +
                          std::to_string(speed_) + "x");
    }
    const bool relabelled = Show();
    engine::World& w = *world_;
    // Drawn on the window's renderer while it plays.
    if (w.services().renderer != host.services().renderer) w.SetRenderer(host.services().renderer);
    struct Back {
        engine::World& host;
        ~Back() { engine::World::SetCurrent(&host); }
    } back{host};
    if (paused_ && relabelled)
        if (engine::IRenderer* r = w.renderer()) {
            // Paused, nothing steps: the new label is drawn over the standing picture.
            engine::World::SetCurrent(&w);
            w.Layout(true);
            r->SetTextLanguage(w.textLanguage);
            r->Draw(w.drawList(), w.canvasSize());
        }
    if (run_.over()) {
        // The replay's results, as its shift ended, a moment before the window goes back.
        w.Step(seconds);
        resultsFor_ += seconds;
        if (options_.resultsSeconds >= 0 && resultsFor_ >= options_.resultsSeconds) done_ = true;
        host.RaiseAnimating();
        return !done_;
    }
    if (paused_) {
        // The picture stands still; the window looks for keys a few times a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return true;
    }
    due_ += static_cast<double>(seconds) * speed_;
    for (int stepped = 0; stepped < 16 * speed_ && !run_.over(); ++stepped) {
        const float len = file_.FrameLength(run_.frame());
        if (due_ < len) {
            // Nothing new to draw yet: wait for the frame's time rather than spin.
            if (stepped == 0)
                std::this_thread::sleep_for(std::chrono::duration<double>((len - due_) / speed_));
            break;
        }
        due_ -= len;
        run_.Step(w);
    }
    if (due_ > 1) due_ = 0;  // after a stall, go on from here rather than race
    host.RaiseAnimating();
    return true;
}

bool WatchInPlace(engine::World& host, const std::string& path, ReplayWatchOptions options,
                  std::string& error, std::function<void(const ReplayWatch&)> done) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text(ReplayFile::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(&host);
    auto read = ReplayFile::Read(text);
    if (!read.file) {
        engine::World::SetCurrent(previous);
        error = read.detail;
        return false;
    }
    auto watch = std::make_shared<ReplayWatch>(std::move(*read.file), std::move(options));
    engine::World::SetCurrent(&host);
    engine::Log::Info("===> watching the replay " + path +
                      ": Space pauses, 1 2 4 set the speed, Escape leaves");
    // The player's world takes no frame while the replay plays; its own way of taking
    // frames comes back when the watching is over.
    auto own = std::make_shared<std::function<void(engine::World&, float)>>(std::move(host.stepper));
    host.stepper = [watch, own, done](engine::World& w, float seconds) {
        if (watch->Frame(w, seconds)) return;
        auto keep = watch;  // this call's own closure is replaced below
        auto restore = own;
        auto then = done;
        w.stepper = std::move(*restore);
        engine::World::SetCurrent(&w);
        // Whatever the player pressed while watching is not for the screen under it.
        w.input.TakeQueuedInput();
        w.RaiseAnimating();
        if (then) then(*keep);
    };
    return true;
}

}  // namespace app

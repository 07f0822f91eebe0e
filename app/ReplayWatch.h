#pragma once
// Watching a replay in the window the player already has. The replay plays in a world
// of its own (its record, its clock and its seed from the file, its store in memory),
// drawn with the window's renderer while the player's world waits as it was: nothing
// of the player's is stepped, read or written meanwhile. The player's keys reach the
// viewer, not the shift: Space (or P, or the pad's start) pauses, 1 2 4 set the speed,
// Escape leaves; a label over the shift says so. When the replay's shift has ended and
// its results have been shown a moment, or when the player leaves, the window is the
// player's world's again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ShiftReplay.h"
#include "platform/engine/World.h"

namespace engine {
class Text;
}

namespace app {

struct ReplayWatchOptions {
    std::vector<std::string> resourceRoots;
    std::function<void(engine::World&)> registerGame;
    std::shared_ptr<engine::IPlatform> platform;  // the window's (a close request ends the game)
    std::shared_ptr<engine::IAudioDevice> audio;  // null: silent (the player's world keeps the device)
    int language = 0;                             // lang_Option of the texts
    int speed = 1;
    // Seconds the replay's results stay before the watching is over (a negative: until the player leaves).
    double resultsSeconds = 3;
};

class ReplayWatch {
public:
    ReplayWatch(ReplayFile file, ReplayWatchOptions options);
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // One window frame of `seconds`, with the keys the player queued on `host`'s input
    // and drawn on `host`'s renderer. False once the watching is over.
    bool Frame(engine::World& host, float seconds);

    engine::World& world() { return *world_; }
    const ReplayFile& file() const { return file_; }
    const ReplayRun& run() const { return run_; }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool left() const { return left_; }  // the player left before the end
    bool done() const { return done_; }
    // How the replay's shift ended (none while it plays, or when the player left first).
    std::optional<ReplayEnd> end() const;

private:
    // Says the speed or the pause; true when the label changed.
    bool Show();

    ReplayFile file_;
    ReplayWatchOptions options_;
    std::unique_ptr<engine::World> world_;
    ReplayRun run_;
    engine::Text* label_ = nullptr;
    bool paused_ = false;
    int speed_ = 1;
    int shown_ = -1;
    double due_ = 0;
    double resultsFor_ = 0;
    bool left_ = false;
    bool done_ = false;
};

// Reads the replay at `path` (in `host`, whose tables check its record) and plays it in
// `host`'s window in place of `host`'s own frames; when the watching is over, `host`'s
// stepper is what it was and `done` (when given) is called. False, with the reason,
// when the file cannot be read.
bool WatchInPlace(engine::World& host, const std::string& path, ReplayWatchOptions options,
                  std::string& error, std::function<void(const ReplayWatch&)> done = nullptr);

}  // namespace app

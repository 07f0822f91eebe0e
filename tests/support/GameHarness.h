#pragma once
// Plays the real game in-process without a window: a fresh world on a temporary
// data folder, a hand-set clock and a fixed seed. Taps, texts and the save record
// are reached by node path, and a tap that cannot land fails the test with a message
// that says why (missing, hidden or covered, and by what).
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"

struct ExternalLinks;

namespace zt {

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "zindorra-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct HarnessOptions {
    int64_t utc = 1798761600;  // 2027-01-01T00:00:00Z
    int localOffset = 0;
    uint64_t seed = 12345;
    std::string locale = "en_US";
    std::string firstScene;                       // "" = the game's own first scene
    bool boot = true;                             // load the first scene at once
    bool diskPrefs = true;                        // the player's real store in the temporary folder
    std::string dataDir;                          // "" = a fresh temporary folder; else this one (kept)
    std::vector<std::string> extraResourceRoots;  // searched before the game's own
    std::shared_ptr<engine::INotifier> notifier;  // null = no notification service
    // The panel of the maker's other games before the title from the second start on.
    // Off (as a player who turned it off) unless a test is about it, so that a test
    // starting the game again reaches the title as it always did.
    bool moreGames = false;
    // The outside addresses as another build would give them (null = this build's).
    std::shared_ptr<const ExternalLinks> links;
};

class GameHarness {
public:
    GameHarness();
    explicit GameHarness(HarnessOptions options);
    ~GameHarness();

    headless::HeadlessGame& game() { return *game_; }
    engine::World& world() { return game_->world(); }
    engine::ManualClock& clock() { return *game_->manualClock(); }
    // The silent sound device: which clips were started, oldest first (history()).
    engine::SilentAudio& audio() { return static_cast<engine::SilentAudio&>(world().audio()); }
    // Quit requests, opened addresses, the locale the game was given.
    headless::HeadlessPlatform& platform() { return game_->platform(); }
    const std::string& dataDir() const { return dataDir_; }
    void Boot() { game_->Boot(); }

    void StepFrames(int n) { game_->StepFrames(n); }
    void StepSeconds(double s) { game_->StepSeconds(s); }
    // Steps frames until `done` holds or `seconds` of game time pass; true if it held.
    template <class Pred>
    bool StepUntil(Pred done, double seconds = 10) {
        for (long long i = 0; i < static_cast<long long>(seconds * 60); ++i) {
            if (done()) return true;
            game_->StepFrames(1);
        }
        return done();
    }

    engine::Node* Find(const std::string& path) { return game_->Find(path); }
    // Taps like a player. On a missing, hidden or covered node the test fails with the
    // reason; the return value lets a caller stop (ASSERT_TRUE(h.Tap("…"))).
    bool Tap(const std::string& path);
    headless::TapResult TryTap(const std::string& path) { return game_->Tap(path); }
    void Back() { game_->Back(); }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) { game_->Drag(from, to, steps); }

    // The node's text (or its label's); the test fails when there is no text there.
    std::string Text(const std::string& path);

    // The save record in memory as JSON (field order).
    nlohmann::ordered_json SaveRecord();
    // The record as stored under "csi", decoded; null when nothing readable is stored.
    nlohmann::ordered_json StoredSaveRecord();
    // Preferences as the store keeps them.
    std::optional<int> PrefInt(const std::string& key) { return world().prefs().GetInt(key); }
    std::optional<float> PrefFloat(const std::string& key) { return world().prefs().GetFloat(key); }
    std::optional<std::string> PrefString(const std::string& key) { return world().prefs().GetString(key); }

    // Every line the game logged since the harness started.
    const std::vector<std::string>& log() const { return log_; }
    bool Logged(const std::string& part) const;

private:
    std::unique_ptr<TempDir> temp_;
    std::string dataDir_;
    std::vector<std::string> log_;
    int sink_ = -1;
    std::unique_ptr<headless::HeadlessGame> game_;
};

// Starts `game` wired like the program: the game's registration, resources of the build.
headless::GameOptions ProgramLikeOptions();

// ---------------------------------------------------------------------------
// The real program as a child process (crash, smoke and flag tests).

struct ProcessResult {
    int exitCode = -1;      // the program's exit code; -1 when it died by a signal
    int signal = 0;         // the signal that ended it, if one did
    bool timedOut = false;  // killed after the timeout
    std::string out, err;
};

struct ProcessOptions {
    std::string stdinText;  // written to its standard input, then closed
    double timeoutSeconds = 60;
    std::map<std::string, std::string> env;  // set in the child
    std::vector<std::string> unsetEnv;       // removed in the child
    std::string binary;                      // "" = the game (ZINDORRA_GAME_BINARY)
};

// From a start into the lobby as a player: the title, the terms, the start button.
// A first start asks the terms (`Terms::Asked`: their absence fails the test); a
// later start on a kept folder may not (`Terms::IfAsked`).
enum class Terms { Asked, IfAsked };
void WalkToLobby(GameHarness& h, Terms terms = Terms::Asked);
// In the lobby, what holds back its start got past as a player does it
// (game/PlayerWalk.h): the story read (skipped, then its last words tapped) and a
// waiting quest reward claimed. Fails the test when the start does not show then.
void ReadyToStart(GameHarness& h);

ProcessResult RunProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});
// The game binary with its own temporary home, so it never touches the player's folders.
ProcessResult RunGame(const std::vector<std::string>& args, const ProcessOptions& options = {});

}  // namespace zt

#pragma once
// Every shift as a replay: its seed, the record it started from (the upgrades, buff
// boxes, temple and pass totals that shape it all live there), the clock it started
// at, the length of each of its frames and the player's inputs with the frame they
// came before. Played again in a world of its own with the same frames and the same
// inputs, a shift ends with the same figures.
//
// The file is a small versioned JSON text with a SHA-256 check, like a save file:
//   {"format": "zindorra-replay", "version": 1, "written": ..., "game": ...,
//    "seed": 123, "utc": ..., "offset": 0, "hints": 31, "guestQuest": 1, "assist": 0,
//    "record": {...},
//    "frames": [[count, seconds], ...], "inputs": [[frame, kind, index, when], ...],
//    "end": {"money": ..., "served": ..., "guests": ..., "rubies": ..., "reason": ...},
//    "check": "..."}
// "assist" (the comfort setting that lengthens the clock and the guests' patience) may
// be missing, in files written before it: those shifts were played without it.
// "boxes" holds the buff boxes that ran at the shift's start (bit k: box k), so a box
// that runs out around the start is played back as it was (missing in version 1
// files: read from the record's end times against the start time). An input's "when"
// (missing in version 1 files: 0) says where in the frames it came: 0 between two
// frames (a test, the driver, the game closing), 1 inside the frame before the shift's
// own update (a tap in the window), 2 inside it after that (a key the focus pressed).
// "daily" (the UTC date of a daily special, whose setup is the day's, not the record's)
// is there only in a daily special's replay; its file is named daily-… rather than
// shift-….
// Reading refuses anything else with the reason. The recorder keeps the replays of a
// data folder in <data>/replays: the last 20, and the best (most money) of each day.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/World.h"

namespace app {

struct ReplayInput {
    enum Kind : int {
        Plate = 1,      // a tap on plate `index` (its place on the rack)
        Guest = 2,      // a tap on the guest at seat `index`
        Item = 3,       // item button `index` (0 scraper, 1 break time, 2 full steak)
        AutoOn = 4,     // auto switch `index` turned on
        AutoOff = 5,    // and off
        Pause = 6,      // the pause menu opened
        Resume = 7,     // and closed again
        StopSales = 8,  // the pause menu's stop
        Close = 9,      // the game closed during the shift (it is settled as closed early)
    };
    enum When : int { BetweenFrames = 0, BeforeTheShift = 1, AfterTheShift = 2 };
    int frame = 0;  // the shift's frames run before it (before the frame it came in)
    int kind = 0;
    int index = 0;
    int when = BetweenFrames;
    bool operator==(const ReplayInput&) const = default;
};

struct ReplayEnd {
    int money = 0;   // the shift's takings, bonuses added
    int served = 0;  // guests served
    int guests = 0;  // guests who came
    int rubies = 0;
    int reason = 0;  // how it ended (SalesEndPopup::EndReason)
    bool operator==(const ReplayEnd&) const = default;
};

struct ReplayFile {
    static constexpr const char* kFormatName = "zindorra-replay";
    static constexpr int kFormatVersion = 2;
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr const char* kExtension = ".zreplay";
    // Frames and inputs a file may hold: an hour of frames at 240 a second.
    static constexpr int64_t kMaxFrames = 240LL * 3600;

    uint64_t seed = 0;
    int64_t utc = 0;
    int offset = 0;       // the clock's seconds east of UTC
    int hints = 0;        // the shift hints the player had learnt
    int guestQuest = 1;   // the quest level the guest table was balanced for in that run
    bool assist = false;  // played with the assist setting (presentation/Settings.h)
    int boxes = -1;       // the buff boxes running at the start, bit k box k (-1: not recorded)
    std::string daily;    // the daily special's date ("2027-01-04"); "" for a normal shift
    nlohmann::ordered_json record;
    std::vector<std::pair<int, float>> frames;  // runs of equal frame lengths
    std::vector<ReplayInput> inputs;
    ReplayEnd end;
    std::string written, game;

    int64_t FrameCount() const;
    // The length of frame `i` (0 past the end).
    float FrameLength(int64_t i) const;

    std::string Write() const;
    enum class Refusal { None, NotAReplay, NewerFormat, Damaged };
    struct ReadResult;
    static ReadResult Read(const std::string& text);
};

struct ReplayFile::ReadResult {
    Refusal refusal = Refusal::None;
    std::string detail;
    std::optional<ReplayFile> file;
};

// What the shift answers a replay with; the shift's layer fills it in when it registers.
struct ReplayLink {
    // Does what the player did. False when nothing of the shift was there to take it.
    std::function<bool(const ReplayInput&)> apply;
    static ReplayLink& Singleton();
};

// The world's recorder. The shift calls it; the program gives it its folder.
class ShiftRecorder {
public:
    static ShiftRecorder& Singleton();
    static constexpr int kKeepLast = 20;

    std::string folder;  // where replays are written ("" = none is written)
    // Set while the world plays a replay: its seed is used, nothing is recorded.
    const ReplayFile* playing = nullptr;

    // A shift starts: answers the seed its chance draws from (`seed` when the shift has
    // one of its own; `daily` the daily special's date).
    uint64_t BeginShift(engine::World& world, std::optional<uint64_t> seed = {},
                        const std::string& daily = {});
    // One frame of the shift went by, `seconds` long before any pause or clamp.
    void Frame(float seconds);
    void Input(int kind, int index);
    // The buff boxes found running at the shift's start (bit k: box k); answers the ones
    // the shift runs with: these, or while a replay plays, the ones it recorded.
    int Boxes(int running);
    // The shift is settled: its file is written (and old ones thinned).
    void EndShift(const ReplayEnd& end);

    bool recording() const { return recording_; }
    int64_t frame() const { return frame_; }
    const ReplayFile& current() const { return current_; }
    // The file of the last shift written ("" when none), and the end of the last shift.
    const std::string& lastFile() const { return lastFile_; }
    std::optional<ReplayEnd> lastEnd;
    // Opens a replay for watching (the program sets it: the replay in this window, in a
    // world of its own; app/ReplayWatch.h). Unset, as in tests and headless runs, there
    // is nothing to watch it with.
    std::function<bool(const std::string& path)> watch;
    bool CanWatchLast() const { return watch && !lastFile_.empty() && !playing; }

private:
    ReplayFile current_;
    bool recording_ = false;
    int64_t frame_ = 0;
    long long frameStep_ = -1;  // the world's frame in which the shift's last frame was counted
    std::string lastFile_;
};

// Keeps the last `keepLast` replays of `folder` and the best of each day; removes the rest.
void ThinReplays(const std::string& folder, int keepLast = ShiftRecorder::kKeepLast);

// "shift-20270101-000000-0001234.zreplay": its start and its takings ("daily-…" for a
// daily special, which the thinning of shifts leaves alone).
std::string ReplayFileName(int64_t utc, int money, const char* prefix = "shift-");

}  // namespace app

namespace app {

// Plays a replay in a world of its own: made with the game registered and this file's
// record, clock and seed (PrepareReplay in its setup, before the shift scene loads).
// Each Step applies the inputs due and runs one frame of the recorded length; the
// shift's end figures come out as the recorder's lastEnd.
void PrepareReplay(engine::World& world, const ReplayFile& file);

class ReplayRun {
public:
    explicit ReplayRun(const ReplayFile& file) : file_(file) {}
    // One frame. False when the replay is over (its shift ended or its frames ran out).
    bool Step(engine::World& world);
    bool over() const { return over_; }
    int64_t frame() const { return frame_; }
    // Inputs that found nothing to take them (a replay that no longer matches the game).
    int missed() const { return missed_; }

private:
    const ReplayFile& file_;
    int64_t frame_ = 0;
    size_t next_ = 0;
    int missed_ = 0;
    bool over_ = false;
};

// "money 1,234, served 12 of 15 guests, rubies 3, ended by the clock"
std::string DescribeReplayEnd(const ReplayEnd& end);

}  // namespace app

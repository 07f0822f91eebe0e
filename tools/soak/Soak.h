#pragma once
// The soak bot: plays the real game headless, shift after shift, sending every action
// as a line of the driver protocol (the same lines `zindorra --driver` reads) and
// checking the game's invariants after every frame. A run is seeded: the same seed
// sends the same lines and plays the same game. When an invariant breaks, the lines
// sent so far are written to a file that replays the run up to the fault.
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

namespace soak {

struct Options {
    int shifts = 10;  // shifts to finish (a shift ends when it is settled)
    uint64_t seed = 1;
    std::string dataDir;      // "" = a fresh temporary folder, removed afterwards
    std::string report;       // "" = none; else a JSON file of the figures, rewritten as the run goes
    std::string failureFile;  // where the lines go on a failure ("" = soak-failure-<seed>.jsonl here)
    std::string replay;       // a file of driver lines to play instead of the bot (invariants still checked)
    std::string linesFile;    // "" = none; else every line sent is written here, also when all held
    double maxShiftSeconds = 3600;  // game time one shift may take before the run counts as stuck
    std::function<void(const std::string&)> progress;  // a line now and then (null = quiet)
    // Set (from a signal handler) to end the run early: it stops after the action in
    // hand, writes its report and cleans up as at the end.
    const volatile std::sig_atomic_t* stop = nullptr;
};

struct Result {
    bool ok = false;
    bool stopped = false;   // ended early by Options::stop
    std::string error;      // what broke: the invariant and the values seen
    std::string invariant;  // the invariant's short name ("" when ok)
    int shifts = 0;         // shifts settled
    long long frames = 0;
    double gameSeconds = 0;  // unscaled game time
    double wallSeconds = 0;
    long long checks = 0;    // invariant checks evaluated
    long long saves = 0;     // save records followed to the disk
    long long commands = 0;  // driver lines sent
    long long guests = 0, served = 0, timedOut = 0;
    // What the shifts went through, to see that the bot reaches the game's corners.
    long long specialGuests = 0;  // guests with a buff code (beggar, twins, thief, ruby, gift, ...)
    long long sentAway = 0;       // by the break time
    long long feverFrames = 0;
    long long shiftsWithBoxes = 0;  // shifts that started with a buff box running
    long long questRewards = 0;     // quest rewards claimed in the lobby
    double longestShift = 0;        // game seconds from the start sign to the settlement
    int failShift = 0;              // the shift being played when it broke (1-based)
    long long failFrame = 0;
    uint64_t seed = 0;
    std::string failureFile;  // the lines written on a failure
    std::string finalSave;    // the save record in memory at the end, as JSON
};

Result Run(const Options& options);

// The report file's text for a result (also written while the run goes on).
std::string ReportJson(const Result& r, bool finished);

}  // namespace soak

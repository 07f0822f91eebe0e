/*
 * Plays the real game headless for a number of shifts and reports whether a check failed. Input
 * comes either from a seeded bot or from a file of driver lines, and both paths collect the lines
 * they play so that a failing run can be replayed. Bot, checker and report share one Result: the
 * checker gets it by reference and is called after frames and on saves, while the loop stops once
 * the checker has failed. Setup has a fixed order: data folder, lock, log sink, checker, game,
 * boot, save watcher, driver, then bot.
 */
#include "tools/soak/Soak.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Program.h"
#include "game/RegisterGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessGame.h"
#include "tools/soak/Bot.h"
#include "tools/soak/Checker.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

// The clock a run starts at: the lines begin by setting it, so a replay through
// `zindorra --driver` (which starts at the real time) plays the same days.
constexpr const char* kStartUtc = "2027-01-01T00:00:00Z";

// Returns an empty string on failure, which the caller must test. mkdtemp overwrites the six X
// characters in place, so it needs a writable buffer with its own terminating zero, not the
// string's constant data.
std::string MakeTempDir() {
    std::string base = (fs::temp_directory_path() / "zindorra-soak-XXXXXX").string();
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return "";
    return buf.data();
}

// Truncates first, so each progress report replaces the one before it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::trunc);
    f << text;
}

}  // namespace

// Serves both running and final reports. While a run is going, r.ok has not been set yet, so "ok"
// then means no error so far. A stopped run is never "finished", even in its last report.
std::string ReportJson(const Result& r, bool finished) {
    Json j{{"finished", finished && !r.stopped},
           {"stopped", r.stopped},
           {"ok", r.ok || (!finished && r.error.empty())},
           {"seed", r.seed},
           {"shifts", r.shifts},
           {"frames", r.frames},
           {"gameSeconds", std::round(r.gameSeconds * 10) / 10},
           {"wallSeconds", std::round(r.wallSeconds * 10) / 10},
           {"checks", r.checks},
           {"savesFollowed", r.saves},
           {"commands", r.commands},
           {"guests", r.guests},
           {"served", r.served},
           {"timedOut", r.timedOut},
           {"specialGuests", r.specialGuests},
           {"sentAway", r.sentAway},
           {"feverFrames", r.feverFrames},
           {"shiftsWithBoxes", r.shiftsWithBoxes},
           {"questRewards", r.questRewards},
           {"longestShiftSeconds", std::round(r.longestShift)},
           {"failures", r.error.empty() ? 0 : 1}};
    if (!r.error.empty()) {
        j["invariant"] = r.invariant;
        j["error"] = r.error;
        j["failShift"] = r.failShift;
        j["failFrame"] = r.failFrame;
        j["failureFile"] = r.failureFile;
    }
    return j.dump(2) + "\n";
}

Result Run(const Options& o) {
    Result r;
    r.seed = o.seed;
    const auto wallStart = std::chrono::steady_clock::now();

    std::string dataDir = o.dataDir;
    bool ownDir = false;
    if (dataDir.empty()) {
        dataDir = MakeTempDir();
        ownDir = true;
        if (dataDir.empty()) {
            r.error = "setup: cannot make a temporary data folder";
            return r;
        }
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    app::DataFolderLock lock;
    std::string lockError;
    // The lock is declared at function level, so the folder stays held until Run returns, after
    // the game is gone.
    if (!lock.Acquire(dataDir, lockError)) {
        r.invariant = "setup";
        r.error = "setup: " + lockError;
        return r;
    }

    // The game's log stays out of the way; its last lines go with a failure.
    std::deque<std::string> logTail;
    engine::Log::SetStderr(false);
    int sink = engine::Log::AddSink([&logTail](engine::LogLevel, std::string_view line) {
        logTail.emplace_back(line);
        // Keeps the newest 25 lines: the 26th pushes out the oldest.
        if (logTail.size() > 25) logTail.pop_front();
    });

    // This scope destroys the game, driver and checker before the sink is removed, so lines logged
    // during their teardown still reach logTail.
    std::vector<std::string> lines;
    {
        Checker checker(r, (fs::path(dataDir) / store::kPrefsFileName).string());
        headless::HeadlessGame* gamePtr = nullptr;

        headless::GameOptions g;
        g.dataDir = dataDir;
        auto prefs = store::OpenPrefsStore(dataDir);
        // Preferences and archive share one store object, opened on the locked folder.
        g.prefs = prefs;
        g.archive = prefs;
        g.resourceRoots = app::ResourceRoots("");
        g.setup = [](engine::World& w) { game::RegisterGame(w); };
        g.locale = "en_US";
        g.clock = std::make_shared<engine::ManualClock>();
        // The hook is handed over before the game exists, so it goes through gamePtr and does
        // nothing while that is null. The pointer is set before Boot, so frames run there are
        // checked too.
        g.afterFrame = [&] {
            if (gamePtr) checker.AfterFrame(*gamePtr);
        };
        headless::HeadlessGame game(std::move(g));
        gamePtr = &game;
        game.Boot();
        auto& my = Info::My::Singleton();
        my.saveWatcher = [&checker](Info::My::SaveStage s, const std::string& text) {
            checker.OnSave(s, text);
        };

        headless::DriverHooks hooks;
        hooks.save = app::MakeSaveAccess();
        headless::Driver driver(game, std::move(hooks));
        Bot bot(game, driver, checker, r, o.seed, lines);
        bot.target = o.shifts;

        auto progressAt = std::chrono::steady_clock::now();
        auto figures = [&] {
            r.shifts = checker.shiftsSettled();
            r.frames = game.frame();
            r.gameSeconds = game.time();
            r.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        };
        // Unless forced, does nothing until 30 real seconds have passed since the last report, so
        // calling it on every loop turn is cheap.
        auto progress = [&](bool force) {
            auto now = std::chrono::steady_clock::now();
            if (!force && now - progressAt < std::chrono::seconds(30)) return;
            progressAt = now;
            figures();
            if (!o.report.empty()) WriteFile(o.report, ReportJson(r, false));
            if (o.progress)
                o.progress("soak: " + std::to_string(r.shifts) + "/" + std::to_string(o.shifts) +
                           " shifts, " + std::to_string(r.frames) + " frames, " +
                           std::to_string(static_cast<long long>(r.gameSeconds)) + " s of game time in " +
                           std::to_string(static_cast<long long>(r.wallSeconds)) + " s, " +
                           std::to_string(r.checks) + " checks");
        };

        if (!o.replay.empty()) {
            std::ifstream in(o.replay);
            if (!in) {
                checker.Fail("setup", "cannot read " + o.replay);
            }
            std::string line;
            while (!checker.failed() && !(o.stop && *o.stop) && std::getline(in, line)) {
                // Skips blank lines, including those holding only the carriage return of a CRLF
                // file.
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                // Recorded before it is handled, so a command that trips a check is in the failure
                // file.
                lines.push_back(line);
                ++r.commands;
                driver.Handle(line);
                // A quit simply ends a replay, whereas in a bot run it counts as a failure.
                if (driver.finished() || game.quitRequested()) break;
                progress(false);
            }
        } else {
            // The lines begin with the clock and the seed, so `zindorra --driver` replays them.
            bot.Send({{"cmd", "clock"}, {"utc", kStartUtc}, {"offset", 0}});
            bot.Send({{"cmd", "seed"}, {"value", o.seed}});
            while (!checker.failed() && !bot.done) {
                if (o.stop && *o.stop) {
                    r.stopped = true;
                    break;
                }
                bot.Act();
                if (game.quitRequested()) checker.Fail("quit", "the game quit while the bot played");
                // Measured in game time, not real time: with maxShiftSeconds at 900, the run fails
                // once more than 1500 s pass without a settled shift.
                if (game.time() - checker.lastSettleTime > o.maxShiftSeconds + 600)
                    checker.Fail("stuck", "no shift was settled for " +
                                              std::to_string(static_cast<long long>(game.time() -
                                                                                    checker.lastSettleTime)) +
                                              " s of game time (scene " + game.world().sceneName() + ")");
                progress(false);
            }
        }
        figures();
        r.finalSave = Info::Chef_Save_Item::Singleton().ToJsonValue().dump();
        // The watcher sits on a singleton and refers to the local checker, so it must be cleared
        // before the checker is destroyed.
        my.saveWatcher = nullptr;
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);

    // A run that was stopped early without an error still counts as ok.
    r.ok = r.error.empty();
    auto allLines = [&] {
        std::string text;
        for (auto& l : lines) text += l + "\n";
        return text;
    };
    if (!o.linesFile.empty()) WriteFile(o.linesFile, allLines());
    // A failure before any line was played, such as an unreadable replay file, has nothing to
    // replay and so gets no failure file or log tail.
    if (!r.ok && !lines.empty()) {
        r.failureFile =
            o.failureFile.empty() ? "soak-failure-" + std::to_string(o.seed) + ".jsonl" : o.failureFile;
        WriteFile(r.failureFile, allLines());
        if (!logTail.empty()) {
            r.error += "\nlast game log lines:";
            for (auto& l : logTail) r.error += "\n  " + l;
        }
    }
    // Written after the failure block, so the final report carries the failure file's path and the
    // log tail.
    if (!o.report.empty()) WriteFile(o.report, ReportJson(r, true));
    // Removes only a folder made here; one given by the caller is kept. Passing ec keeps a failed
    // removal from throwing away the result.
    if (ownDir) fs::remove_all(dataDir, ec);
    return r;
}

}  // namespace soak

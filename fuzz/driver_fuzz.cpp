// Fuzzes the headless driver's line handler: every input is one command line, as a
// bot or a person typing at `zindorra --driver` would send it. The lines go to one
// booted game that lives across inputs, so taps, drags and steps reach whatever
// scene and popups earlier lines opened: the handler must answer every line (ok or
// not) and the game must keep running, whatever state it is in.
// An input with several lines is handed over line by line, as the driver reads its
// input; saved crash inputs use that to replay the whole way to the fault, starting
// with {"cmd":"quit"} so they begin on a freshly booted game. Replaying one by hand
// wants ZINDORRA_FUZZ_REPLAY=1, which lifts the limits on frames and lines below.
//
// The game's tables are built by the normal build, not by the fuzz build; point
// ZINDORRA_FUZZ_RESOURCES at a normal build's resources folder to play with them
// (without it the game runs on the source resources alone, as with missing tables).
// Run it by hand with -detect_leaks=0 -max_len=8192, as ctest does (fuzz/CMakeLists.txt
// says why).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "BuildConfig.h"
#include "app/Program.h"
#include "game/RegisterGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"

namespace {

// Frames are what an input costs: a frame of the whole game under the fuzzer's
// instrumentation is worth many lines of parsing. An input may run kFrameBudget
// frames in all; the game lives across inputs, so time still moves on from one
// input to the next. A replay (ZINDORRA_FUZZ_REPLAY=1) gets the larger budget, so
// it plays the whole way to its fault. (The budget is not given by what an input
// looks like: the fuzzer soon learns any such sign and makes every input a replay.)
constexpr long long kFrameBudget = 4;
constexpr long long kReplayFrameBudget = 3000;
constexpr long long kMaxLineFrames = 150;
// Lines an input may send, for the same reason: the corpus would otherwise grow into
// long scripts that each take many milliseconds. A replay may send any number.
constexpr int kLineBudget = 8;

bool Replaying() {
    static const bool on = [] {
        const char* v = std::getenv("ZINDORRA_FUZZ_REPLAY");
        return v && *v && std::string(v) != "0";
    }();
    return on;
}

struct Session {
    std::unique_ptr<headless::HeadlessGame> game;
    std::unique_ptr<headless::Driver> driver;

    void Start() {
        driver.reset();
        game.reset();
        headless::GameOptions o;
        o.locale = "en_US";
        // Nothing on disk: preferences and the save record stay in memory, and no
        // line can make the fuzzer write files (there is no renderer for pictures).
        o.dataDir = "";
        if (const char* extra = std::getenv("ZINDORRA_FUZZ_RESOURCES"); extra && *extra)
            o.resourceRoots.push_back(extra);
        o.resourceRoots.push_back(build::kGeneratedResources);
        o.resourceRoots.push_back(build::kSourceResources);
        o.setup = [](engine::World& w) { game::RegisterGame(w); };
        game = std::make_unique<headless::HeadlessGame>(std::move(o));
        game->Boot();
        headless::DriverHooks hooks;
        hooks.save = app::MakeSaveAccess();
        driver = std::make_unique<headless::Driver>(*game, std::move(hooks));
    }
};

// The frames a line asks for (0 for lines that run none or one); lines that do not
// parse cost nothing here and are answered by the driver.
long long FramesOf(const std::string& line) {
    auto req = nlohmann::json::parse(line, nullptr, false);
    if (!req.is_object()) return 0;
    auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return 0;
    auto number = [&](const char* field, double scale) -> long long {
        auto it = req.find(field);
        if (it == req.end() || !it->is_number()) return 0;
        double v = it->get<double>() * scale;
        // NaN and huge values count as too many: the driver refuses them anyway.
        return v >= 0 && v <= 1e9 ? static_cast<long long>(v + 0.5) : kReplayFrameBudget + 1;
    };
    if (*cmd == "step") return std::max(number("frames", 1), number("seconds", 60));
    if (*cmd == "drag") return number("steps", 1) + 2;
    return 0;
}

}  // namespace

namespace {

// One line through the handler; false when the line was refused before it ran
// (it would run more frames than are left in `budget`).
bool HandleLine(Session& session, const std::string& line, long long& budget) {
    const long long frames = FramesOf(line);
    if (frames > kMaxLineFrames || frames > budget) return false;
    budget -= frames;
    engine::World::SetCurrent(&session.game->world());
    nlohmann::ordered_json answer = session.driver->Handle(line);
    // Written the way Run writes it: names and texts with bad UTF-8 are replaced.
    std::string out = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
    if (!answer["ok"].get<bool>() && !answer.contains("error")) std::abort();
    (void)out;
    // A game that quit (its exit popup, a "quit" line) starts over, so the next
    // lines still reach a running game.
    if (session.game->quitRequested() || session.driver->finished()) session.Start();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session = [] {
        engine::Log::SetStderr(false);
        Session s;
        s.Start();
        return s;
    }();
    std::string input(reinterpret_cast<const char*>(data), size);
    bool any = false;
    const bool replay = Replaying();
    long long budget = replay ? kReplayFrameBudget : kFrameBudget;
    int lines = 0;
    for (size_t start = 0; start <= input.size() && (replay || lines < kLineBudget);) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank, as Run skips it
        ++lines;
        any = HandleLine(session, line, budget) || any;
    }
    return any ? 0 : -1;  // nothing ran: not kept in the corpus
}

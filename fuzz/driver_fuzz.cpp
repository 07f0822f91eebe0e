// Fuzzes the headless driver's line handler: every input is one command line, as a
// bot or a person typing at `zindorra --driver` would send it. The lines go to one
// booted game that lives across inputs, so taps, drags and steps reach whatever
// scene and popups earlier lines opened: the handler must answer every line (ok or
// not) and the game must keep running, whatever state it is in.
// An input with several lines is handed over line by line, as the driver reads its
// input; saved crash inputs use that to replay the whole way to the fault, starting
// with {"cmd":"quit"} so they begin on a freshly booted game.
//
// The game's tables are built by the normal build, not by the fuzz build; point
// ZINDORRA_FUZZ_RESOURCES at a normal build's resources folder to play with them
// (without it the game runs on the source resources alone, as with missing tables).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "BuildConfig.h"
#include "app/Program.h"
#include "game/RegisterGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"

namespace {

// Longer steps only cost time: the frames they run are the same frames a short
// step runs, and a fuzzer that waits on them finds nothing.
constexpr long long kMaxFuzzFrames = 150;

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

// True for lines that would only spend time: long steps and long drags.
bool TooSlow(const std::string& line) {
    auto req = nlohmann::json::parse(line, nullptr, false);
    if (!req.is_object()) return false;
    auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return false;
    auto big = [&](const char* field, double limit) {
        auto it = req.find(field);
        return it != req.end() && it->is_number() && !(it->get<double>() <= limit);
    };
    if (*cmd == "step") return big("frames", kMaxFuzzFrames) || big("seconds", kMaxFuzzFrames / 60.0);
    if (*cmd == "drag") return big("steps", kMaxFuzzFrames);
    return false;
}

}  // namespace

namespace {

// One line through the handler; false when the line was refused before it ran.
bool HandleLine(Session& session, const std::string& line) {
    if (TooSlow(line)) return false;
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
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank, as Run skips it
        any = HandleLine(session, line) || any;
    }
    return any ? 0 : -1;  // nothing ran: not kept in the corpus
}

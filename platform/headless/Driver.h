#pragma once
// The line protocol of `zindorra --driver`: one JSON object a line in, one JSON line
// out for each, always with "ok" (and "error" when it is false). Bots, soak runs and
// the end-to-end tests play the game through it; docs/driver.md lists every command.
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/Render.h"
#include "platform/headless/HeadlessGame.h"

namespace headless {

// Reaches the save record, which lives above this layer. Either part may be empty
// while the game has no save record; the commands then answer that.
struct SaveAccess {
    // The record as JSON in its field order, or nullopt when there is none.
    std::function<std::optional<nlohmann::ordered_json>()> get;
    // Writes one field and stores the record. Returns "" or what went wrong.
    std::function<std::string(const std::string& field, const nlohmann::json& value)> set;
};

struct DriverHooks {
    SaveAccess save;
    // What the record's upgrade levels give a shift (the game's stat sheet), or nullopt
    // while there is no record.
    std::function<std::optional<nlohmann::ordered_json>()> stats;
    // Makes a renderer of a picture size the first time a screenshot is asked for, and
    // again after `window` changed the size (null = cannot draw).
    std::function<std::shared_ptr<engine::IRenderer>(int width, int height)> makeRenderer;
    // True once the session must end (a stop signal): no further line is answered.
    std::function<bool()> stopped;
};

class Driver {
public:
    Driver(HeadlessGame& game, DriverHooks hooks = {});

    // Answers one line. Never throws; a bad line gets ok:false.
    nlohmann::ordered_json Handle(const std::string& line);
    // Reads lines until "quit", the game quitting, or the end of the input. Blank
    // lines are skipped. Returns the program's exit code (0).
    int Run(std::istream& in, std::ostream& out);
    bool finished() const { return finished_; }

private:
    using Json = nlohmann::ordered_json;
    Json Dispatch(const std::string& cmd, const nlohmann::json& req);
    Json Step(const nlohmann::json& req);
    Json List();
    Json FindCmd(const nlohmann::json& req);
    Json TextCmd(const nlohmann::json& req);
    Json TapCmd(const nlohmann::json& req);
    Json DragCmd(const nlohmann::json& req);
    Json ClockCmd(const nlohmann::json& req);
    Json AdvanceCmd(const nlohmann::json& req);
    Json SeedCmd(const nlohmann::json& req);
    Json SaveGet(const nlohmann::json& req);
    Json SaveSet(const nlohmann::json& req);
    Json PrefsGet(const nlohmann::json& req);
    Json PrefsSet(const nlohmann::json& req);
    Json Screenshot(const nlohmann::json& req);
    Json WindowCmd(const nlohmann::json& req);
    Json ClockState();

    HeadlessGame& game_;
    DriverHooks hooks_;
    int shotWidth_ = 720, shotHeight_ = 1280;  // the pictures' size (`window`)
    bool shotSizeChanged_ = false;
    bool finished_ = false;
};

}  // namespace headless

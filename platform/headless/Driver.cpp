/*
 * Drives a headless game from a text stream: a line holding one JSON command comes in, and one
 * line of JSON goes out. Run reads and answers in strict turn, Handle guards and parses the line,
 * and Dispatch picks the handler by the "cmd" name. Handlers check the request's fields and answer
 * with an Ok or Fail object, so a bad request costs one error answer and the session goes on. Game
 * time moves only when a command runs frames. The save record, the stats and the renderer come
 * through hooks that may be unset. Two things outlive a command: finished_, which ends the loop,
 * and the window size, which WindowCmd leaves for Screenshot.
 */
#include "platform/headless/Driver.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/engine/Log.h"
#include "platform/headless/Inspect.h"

namespace headless {

namespace {
using Json = nlohmann::ordered_json;
using In = nlohmann::json;

// The longest single step: a day of game time. Longer soak runs send several.
constexpr double kMaxStepSeconds = 86400;
// Counts 60 frames to a second: 86400 * 60 = 5184000. It bounds "frames" only; "seconds" is held
// to kMaxStepSeconds and turned into frames by the game's own frame time.
constexpr long long kMaxStepFrames = static_cast<long long>(kMaxStepSeconds * 60);

// Json is the ordered kind, which keeps keys as they were inserted, so "ok" leads the answer and
// the handlers' later keys follow in the order they are set.
Json Ok() { return Json{{"ok", true}}; }
Json Fail(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }

// A whole number inside [lo, hi], also when written as 3.0; nullopt otherwise.
std::optional<long long> WholeNumber(const In& v, long long lo, long long hi) {
    // The parser stores whole numbers without a minus sign as unsigned and those with one as
    // signed, so the two kinds are read apart.
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<unsigned long long>();
            // Compared as unsigned, before the cast: 18446744073709551615 would otherwise turn
            // into -1 and pass for a small number.
            if (u > static_cast<unsigned long long>(hi)) return std::nullopt;
            return static_cast<long long>(u);
        }
        long long x = v.get<long long>();
        if (x < lo || x > hi) return std::nullopt;
        return x;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 equals its floor and passes, 3.5 does not. The range is tested while the value is
        // still a double, because casting something like 1e300 to an integer is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

// The pointer leads into `req` and lives no longer than it. Null means the key is absent; a key
// written with a JSON null gives a real pointer, so {"frames": null} counts as given and then
// fails its type check.
const In* Field(const In& req, const char* name) {
    auto it = req.find(name);
    return it == req.end() ? nullptr : &*it;
}

// A text field that must be there and not empty.
std::optional<std::string> NeedText(const In& req, const char* name, std::string& error) {
    const In* v = Field(req, name);
    // The order matters: get<std::string>() throws on a value of another type, so is_string() has
    // to come first. Absent, wrong kind and empty all share one message.
    if (!v || !v->is_string() || v->get<std::string>().empty()) {
        error = std::string("\"") + name + "\" must be a non-empty text";
        return std::nullopt;
    }
    return v->get<std::string>();
}

// Deeper values than this are refused before they are parsed: copying the "id" into
// the answer and writing the answer out recurse once per level, and a line of a
// million brackets would run the stack out. No command needs more than a few levels.
constexpr int kMaxNesting = 64;

// True when `line` opens more than kMaxNesting arrays and objects inside each other.
// Brackets inside texts do not count. Counted in one pass, without recursion.
bool TooDeep(const std::string& line) {
    // `depth` is the number of brackets open at this character, not the total seen: "[][][]" never
    // gets past 1.
    int depth = 0;
    bool inText = false, escaped = false;
    for (char c : line) {
        if (inText) {
            // The character after a backslash is skipped whatever it is, so the quote in "a\"["
            // does not end the text and the bracket behind it stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // Raised before the test, so the 64th open level passes and the 65th refuses the line
            // without reading the rest.
            if (++depth > kMaxNesting) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;  // stray closers must not buy room for later openers
        }
    }
    return false;
}

Json RectJson(const engine::Rect& r) { return Json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}; }
}  // namespace

Driver::Driver(HeadlessGame& game, DriverHooks hooks) : game_(game), hooks_(std::move(hooks)) {}

// The result is 0 however the loop ends; failed commands show in their answers, not in the exit
// code.
int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // An unset hook means nobody can stop the run from outside.
    auto stopped = [this] { return hooks_.stopped && hooks_.stopped(); };
    while (!finished_ && !stopped() && std::getline(in, line)) {
        // Asked again because getline may wait a long time for input; a line that arrives after
        // the stop is dropped without running or being answered.
        if (stopped()) break;
        // getline removes only the '\n'. With CRLF input an empty line would still hold '\r', fail
        // the blank test below and draw a parse error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines get no answer, so a client that counts answers must not count them.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        Json answer = Handle(line);
        // Invalid UTF-8 from a node name or a bad line is replaced, never a crash.
        out << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // A client that waits for this answer before it sends the next command would hang if the
        // answer stayed in the buffer.
        out.flush();
        // Looked at after the answer is out, so the command that made the game quit is still
        // answered.
        if (game_.quitRequested()) finished_ = true;
    }
    return 0;
}

Json Driver::Handle(const std::string& line) {
    if (TooDeep(line))
        return Fail("too deeply nested: a line may hold at most " + std::to_string(kMaxNesting) +
                    " levels of [ ] and { } inside each other");
    // The last argument turns exceptions off: a malformed line comes back as a discarded value,
    // which has to be tested before anything is read from it.
    In req = In::parse(line, nullptr, false);
    if (req.is_discarded()) return Fail("not a JSON object: the line does not parse");
    if (!req.is_object()) return Fail("not a JSON object: each line must be {\"cmd\": ...}");
    const In* cmd = Field(req, "cmd");
    if (!cmd || !cmd->is_string()) return Fail("missing \"cmd\": each line needs {\"cmd\": \"<command>\"}");
    Json answer = Dispatch(cmd->get<std::string>(), req);
    // Copied onto successes and failures alike, with whatever JSON kind the client chose. The
    // refusals above return before this point and carry no "id".
    if (const In* id = Field(req, "id")) answer["id"] = *id;  // lets a client match answers
    return answer;
}

// Names match exactly, case included. A new command needs its branch here and its name in the list
// of the closing error message, which is kept by hand.
Json Driver::Dispatch(const std::string& cmd, const In& req) {
    if (cmd == "step") return Step(req);
    if (cmd == "scene") {
        Json a = Ok();
        a["scene"] = game_.world().sceneName();
        return a;
    }
    if (cmd == "list") return List();
    if (cmd == "find") return FindCmd(req);
    if (cmd == "text") return TextCmd(req);
    if (cmd == "tap") return TapCmd(req);
    if (cmd == "drag") return DragCmd(req);
    if (cmd == "back") {
        game_.Back();
        Json a = Ok();
        a["frame"] = game_.frame();
        return a;
    }
    if (cmd == "clock") return ClockCmd(req);
    if (cmd == "advance") return AdvanceCmd(req);
    if (cmd == "seed") return SeedCmd(req);
    if (cmd == "save.get") return SaveGet(req);
    if (cmd == "save.set") return SaveSet(req);
    if (cmd == "stats") {
        std::optional<Json> stats;
        // A missing hook and a hook with no record to show both leave `stats` empty and get the
        // same error.
        if (hooks_.stats) stats = hooks_.stats();
        if (!stats) return Fail("no save record yet (it is read when the title starts)");
        Json a = Ok();
        a["stats"] = *stats;
        return a;
    }
    if (cmd == "prefs.get") return PrefsGet(req);
    if (cmd == "prefs.set") return PrefsSet(req);
    if (cmd == "screenshot") return Screenshot(req);
    if (cmd == "window") return WindowCmd(req);
    if (cmd == "quit") {
        // Only marks the end: Run writes this answer first and leaves the loop at its next test.
        finished_ = true;
        return Ok();
    }
    return Fail("unknown command \"" + cmd +
                "\" (known: step, scene, list, find, text, tap, drag, back, clock, advance, seed, "
                "save.get, save.set, stats, prefs.get, prefs.set, screenshot, window, quit)");
}

Json Driver::Step(const In& req) {
    const In* frames = Field(req, "frames");
    const In* seconds = Field(req, "seconds");
    if (frames && seconds) return Fail("give \"frames\" or \"seconds\", not both");
    // Without either field one frame runs. A count of 0 is accepted too and just reports where the
    // game stands.
    long long n = 1;
    if (frames) {
        auto v = WholeNumber(*frames, 0, kMaxStepFrames);
        if (!v) return Fail("\"frames\" must be a whole number from 0 to " + std::to_string(kMaxStepFrames));
        n = *v;
    } else if (seconds) {
        if (!seconds->is_number() || !std::isfinite(seconds->get<double>()) || seconds->get<double>() < 0 ||
            seconds->get<double>() > kMaxStepSeconds)
            return Fail("\"seconds\" must be a number from 0 to " +
                        std::to_string(static_cast<int>(kMaxStepSeconds)));
        // Rounded to the nearest whole frame: at a frame time of 1/60, 0.5 seconds gives 30
        // frames, while 0.001 gives 0.06 and so none.
        n = std::llround(seconds->get<double>() / game_.frameTime());
    }
    // The game may quit part way (an exit popup); the rest of the step is not run.
    for (long long i = 0; i < n && !game_.quitRequested(); ++i) game_.StepFrames(1);
    Json a = Ok();
    a["frame"] = game_.frame();
    a["time"] = game_.time();
    a["scene"] = game_.world().sceneName();
    // Present only when the game asked to quit; "frame" then tells how far the step got.
    if (game_.quitRequested()) a["quit"] = true;
    return a;
}

namespace {
// What a widget shows beyond its text: a toggle's state, a slider's or a fill's
// value, the picture an image shows.
void AddLooks(Json& e, const NodeInfo& info) {
    // A key is left out when the widget has no such state, so "on": false means a toggle that is
    // off, not a node without one.
    if (info.on) e["on"] = *info.on;
    // Three decimals: a float's tail of digits says nothing a bot can use.
    if (info.value) e["value"] = std::round(static_cast<double>(*info.value) * 1000) / 1000;
    if (info.sprite) e["sprite"] = *info.sprite;
}
}  // namespace

Json Driver::List() {
    std::vector<engine::Node*> nodes;
    // Scene nodes are listed before the persistent ones, because both calls append to the same
    // vector.
    CollectActive(game_.world().sceneRoot(), nodes);
    CollectActive(game_.world().persistentRoot(), nodes);
    Json list = Json::array();
    for (engine::Node* n : nodes) {
        NodeInfo info = Inspect(*n);
        Json e{{"path", PathOf(*n)}, {"name", n->name()}, {"kind", info.kind}};
        // Left out when there is no text, unlike FindCmd, which answers null.
        if (info.text) e["text"] = *info.text;
        e["interactable"] = info.interactable;
        AddLooks(e, info);
        list.push_back(std::move(e));
    }
    Json a = Ok();
    a["scene"] = game_.world().sceneName();
    a["nodes"] = std::move(list);
    return a;
}

Json Driver::FindCmd(const In& req) {
    std::string error;
    auto path = NeedText(req, "path", error);
    if (!path) return Fail(error);
    engine::Node* n = game_.Find(*path);
    if (!n) return Fail("no node at \"" + *path + "\"");
    game_.world().Layout(false);  // the rectangle of this frame, also for a node made since the last step
    NodeInfo info = Inspect(*n);
    Json a = Ok();
    // Built from the node that was found, not echoed from the request.
    a["path"] = PathOf(*n);
    a["kind"] = info.kind;
    a["active"] = n->activeInHierarchy();
    a["text"] = info.text ? Json(*info.text) : Json(nullptr);
    a["interactable"] = info.interactable;
    a["rect"] = RectJson(n->layoutRect());
    engine::Vec2 c = n->CanvasCenter();
    a["center"] = Json::array({c.x, c.y});
    a["children"] = n->childCount();
    AddLooks(a, info);
    return a;
}

Json Driver::TextCmd(const In& req) {
    std::string error;
    auto path = NeedText(req, "path", error);
    if (!path) return Fail(error);
    engine::Node* n = game_.Find(*path);
    if (!n) return Fail("no node at \"" + *path + "\"");
    // A node that exists but shows no text gets its own error, so a client can tell it from a
    // wrong path.
    auto text = ReadText(*n);
    if (!text) return Fail("\"" + *path + "\" shows no text");
    Json a = Ok();
    a["text"] = *text;
    return a;
}

Json Driver::TapCmd(const In& req) {
    // "at" wins when both "at" and "path" are given. In this form a point over nothing is still a
    // success, with "hit" false and an empty "target".
    if (const In* at = Field(req, "at")) {
        // The kind and size are tested before the elements are indexed; indexing past the end of a
        // const JSON array is not checked by the library.
        if (!at->is_array() || at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number())
            return Fail("\"at\" must be [x, y] in canvas pixels");
        engine::Vec2 p{(*at)[0].get<float>(), (*at)[1].get<float>()};
        game_.world().Layout(false);
        engine::Node* target = game_.world().HitTest(p);
        // The path is copied out before the tap, since the tap may remove the node or change the
        // scene and leave `target` dangling.
        std::string targetPath = target ? PathOf(*target) : "";
        game_.TapAt(p);
        Json a = Ok();
        a["hit"] = target != nullptr;
        a["target"] = targetPath;
        return a;
    }
    std::string error;
    auto path = NeedText(req, "path", error);
    if (!path) return Fail(error + " (or give \"at\": [x, y])");
    TapResult r = game_.Tap(*path);
    // Only a missing node is a failure. One that was found but did not take the tap answers ok
    // with "hit" false and a "reason".
    if (!r.found) return Fail(r.Describe(*path));
    Json a = Ok();
    a["hit"] = r.hit;
    a["target"] = r.target;
    if (!r.hit) a["reason"] = r.Describe(*path);
    return a;
}

Json Driver::DragCmd(const In& req) {
    // Turns one end of the drag into a canvas point, from a node's centre or from plain
    // coordinates. On false, `error` holds the message and `out` is not to be used.
    auto point = [&](const char* name, engine::Vec2& out, std::string& error) {
        const In* v = Field(req, name);
        if (v && v->is_string()) {
            engine::Node* n = game_.Find(v->get<std::string>());
            if (!n) {
                error = "no node at \"" + v->get<std::string>() + "\"";
                return false;
            }
            // Placements are brought up to date first, so the centre also holds for a node that
            // came or moved since the last layout.
            game_.world().Layout(false);
            out = n->CanvasCenter();
            return true;
        }
        if (v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
            return true;
        }
        error = std::string("\"") + name + "\" must be a node path or [x, y]";
        return false;
    };
    engine::Vec2 from, to;
    std::string error;
    // Stops at the first bad end, so "from" is the one reported when both are wrong. Both points
    // are fixed before the drag begins; a node that moves meanwhile does not shift them.
    if (!point("from", from, error) || !point("to", to, error)) return Fail(error);
    int steps = 8;
    if (const In* s = Field(req, "steps")) {
        auto v = WholeNumber(*s, 1, 600);
        if (!v) return Fail("\"steps\" must be a whole number from 1 to 600");
        steps = static_cast<int>(*v);
    }
    game_.Drag(from, to, steps);
    Json a = Ok();
    // The resolved points, so a client that gave node paths learns which coordinates were used.
    a["from"] = Json::array({from.x, from.y});
    a["to"] = Json::array({to.x, to.y});
    a["frame"] = game_.frame();
    return a;
}

Json Driver::ClockState() {
    auto& clock = game_.world().clock();
    int64_t utc = clock.UtcNowSeconds();
    Json a = Ok();
    a["utc"] = engine::FormatIsoUtc(utc);
    a["offset"] = clock.LocalOffsetSeconds();
    // Local time is made by shifting the seconds and formatting them as if they were UTC. The
    // first 19 characters, as in "2027-01-01T13:00:00" for 12:00 UTC with an offset of 3600, leave
    // off the UTC mark, which would be untrue here.
    a["local"] = engine::FormatIsoUtc(utc + clock.LocalOffsetSeconds()).substr(0, 19);
    return a;
}

Json Driver::ClockCmd(const In& req) {
    const In* utc = Field(req, "utc");
    const In* offset = Field(req, "offset");
    // Reading works on any clock; only setting needs the manual one.
    if (!utc && !offset) return ClockState();
    engine::ManualClock* clock = game_.manualClock();
    if (!clock) return Fail("this game runs on the system clock; it cannot be set");
    std::optional<int64_t> when;
    if (utc) {
        // A value that is not a text leaves `when` empty and falls into the same error as a text
        // that does not parse.
        if (utc->is_string()) when = engine::ParseIsoUtc(utc->get<std::string>());
        if (!when) return Fail("\"utc\" must be a time like \"2027-01-01T12:00:00Z\"");
        // The game's time texts hold four-digit years from 1970 on.
        constexpr int64_t kFirst = 0, kLast = 253402300799;  // 1970-01-01 .. 9999-12-31T23:59:59Z
        if (*when < kFirst || *when > kLast)
            return Fail("\"utc\" must be a time from 1970-01-01T00:00:00Z to 9999-12-31T23:59:59Z");
    }
    std::optional<long long> off;
    if (offset) {
        off = WholeNumber(*offset, -14 * 3600, 14 * 3600);
        if (!off) return Fail("\"offset\" must be whole seconds east of UTC, from -50400 to 50400");
    }
    // Applied only after both fields have passed, so a bad "offset" does not leave the time
    // already changed.
    if (when) clock->Set(*when);
    if (off) clock->SetOffset(static_cast<int>(*off));
    return ClockState();
}

Json Driver::AdvanceCmd(const In& req) {
    engine::ManualClock* clock = game_.manualClock();
    if (!clock) return Fail("this game runs on the system clock; it cannot be moved");
    const In* s = Field(req, "seconds");
    // Ten years either way: enough for any timer, far from overflowing a time.
    constexpr long long kLimit = 10LL * 366 * 86400;
    // An absent field becomes nullopt and shares the range error. Negative values pass and move
    // the clock back.
    auto v = s ? WholeNumber(*s, -kLimit, kLimit) : std::nullopt;
    if (!v)
        return Fail("\"seconds\" must be whole seconds from -" + std::to_string(kLimit) + " to " +
                    std::to_string(kLimit));
    // Moves the clock alone; no frame runs here, so game code meets the new time when a later
    // command steps it.
    clock->Advance(*v);
    return ClockState();
}

Json Driver::SeedCmd(const In& req) {
    const In* v = Field(req, "value");
    // The unsigned test comes first: a seed above the signed 64-bit range would look negative
    // through get<long long>() and be refused. Unlike WholeNumber, this turns down 3.0.
    if (!v || !v->is_number_integer() || (!v->is_number_unsigned() && v->get<long long>() < 0))
        return Fail("\"value\" must be a whole number of 0 or more");
    game_.world().random.Seed(v->get<unsigned long long>());
    return Ok();
}

Json Driver::SaveGet(const In& req) {
    std::optional<Json> record;
    if (hooks_.save.get) record = hooks_.save.get();
    if (!record) return Fail("no save record yet (it is read when the title starts)");
    Json a = Ok();
    if (const In* f = Field(req, "field")) {
        if (!f->is_string()) return Fail("\"field\" must be a text");
        auto it = record->find(f->get<std::string>());
        // An unknown field is an error, where PrefsGet answers an unknown key with nulls.
        if (it == record->end())
            return Fail("the save record has no field \"" + f->get<std::string>() + "\"");
        a["field"] = f->get<std::string>();
        a["value"] = *it;
        return a;
    }
    a["save"] = std::move(*record);
    return a;
}

Json Driver::SaveSet(const In& req) {
    if (!hooks_.save.set) return Fail("no save record yet");
    std::string error;
    auto field = NeedText(req, "field", error);
    if (!field) return Fail(error);
    const In* value = Field(req, "value");
    if (!value) return Fail("\"value\" is missing");
    // The value goes on with whatever JSON kind it has, an explicit null included; judging it is
    // up to the hook. An empty text back means it was accepted.
    std::string problem = hooks_.save.set(*field, *value);
    if (!problem.empty()) return Fail(problem);
    return Ok();
}

Json Driver::PrefsGet(const In& req) {
    std::string error;
    auto key = NeedText(req, "key", error);
    if (!key) return Fail(error);
    auto& prefs = game_.world().prefs();
    Json a = Ok();
    a["key"] = *key;
    // Values keep their kind in the store; the first kind that answers is the value's.
    if (auto i = prefs.GetInt(*key)) {
        a["type"] = "int";
        a["value"] = *i;
    } else if (auto f = prefs.GetFloat(*key)) {
        a["type"] = "float";
        a["value"] = *f;
    } else if (auto s = prefs.GetString(*key)) {
        a["type"] = "string";
        a["value"] = *s;
    } else {
        // A key the store does not hold is a normal answer with null type and value, so a client
        // can ask without handling a failure.
        a["type"] = nullptr;
        a["value"] = nullptr;
    }
    return a;
}

Json Driver::PrefsSet(const In& req) {
    std::string error;
    auto key = NeedText(req, "key", error);
    if (!key) return Fail(error);
    const In* value = Field(req, "value");
    if (!value) return Fail("\"value\" is missing");
    std::string type;
    // A given "type" decides; otherwise the way the number is written does: 3 is kept as an int,
    // 3.0 as a float. With "type": "int", 3.0 is stored as 3.
    if (const In* t = Field(req, "type")) {
        if (!t->is_string()) return Fail("\"type\" must be \"int\", \"float\" or \"string\"");
        type = t->get<std::string>();
    } else if (value->is_number_integer())
        type = "int";
    else if (value->is_number())
        type = "float";
    else if (value->is_string())
        type = "string";
    else
        return Fail("\"value\" must be a number or a text");

    auto& prefs = game_.world().prefs();
    bool stored = false;
    if (type == "int") {
        auto v = WholeNumber(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!v) return Fail("an int value must be a whole number that fits 32 bits");
        stored = prefs.SetInt(*key, static_cast<int>(*v));
    } else if (type == "float") {
        // A number past the float range would be kept as infinity and read back as nothing.
        if (!value->is_number() || !(std::fabs(value->get<double>()) <= std::numeric_limits<float>::max()))
            return Fail("a float value must be a number within the float range");
        // Narrowed to a float: 0.1 becomes the nearest one, which reads 0.10000000149011612 when
        // written out as a double.
        stored = prefs.SetFloat(*key, value->get<float>());
    } else if (type == "string") {
        // Nothing is converted: "type": "string" with the number 5 is refused.
        if (!value->is_string()) return Fail("a string value must be a text");
        stored = prefs.SetString(*key, value->get<std::string>());
    } else {
        // Reached only through a "type" the client wrote, as the kinds worked out above are always
        // one of the three.
        return Fail("\"type\" must be \"int\", \"float\" or \"string\"");
    }
    if (!stored) return Fail("the preference store did not keep \"" + *key + "\" (see the log)");
    Json a = Ok();
    a["key"] = *key;
    a["type"] = type;
    return a;
}

// The window the game lays itself out for, as a player's window of that size: the
// next frames follow it, and the pictures come out at that size.
Json Driver::WindowCmd(const In& req) {
    auto it = req.find("size");
    if (it == req.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer())
        return Fail("\"size\" must be [width, height] in whole pixels");
    // A number past the signed range wraps to a negative here and is caught by the lower limit
    // below.
    const long long w = (*it)[0].get<long long>(), h = (*it)[1].get<long long>();
    if (w < 160 || h < 160 || w > 4096 || h > 4096)
        return Fail("\"size\" must be 160 to 4096 pixels each way");
    shotWidth_ = static_cast<int>(w);
    shotHeight_ = static_cast<int>(h);
    // Makes the next Screenshot ask for a renderer of the new size even though the world may
    // already have one.
    shotSizeChanged_ = true;
    // Nothing is laid out here, so placements keep the old size until the next layout or frame.
    game_.world().screenSize = {static_cast<float>(w), static_cast<float>(h)};
    Json a = Ok();
    a["size"] = {w, h};
    return a;
}

Json Driver::Screenshot(const In& req) {
    std::string error;
    auto file = NeedText(req, "file", error);
    if (!file) return Fail(error);
    auto& world = game_.world();
    // A renderer is made only when a picture is first wanted, or after the window size changed; a
    // world that already came with one keeps it until then.
    if ((!world.renderer() || shotSizeChanged_) && hooks_.makeRenderer) {
        // When the hook yields nothing, the world keeps whatever renderer it had.
        if (auto r = hooks_.makeRenderer(shotWidth_, shotHeight_)) world.SetRenderer(std::move(r));
        shotSizeChanged_ = false;
    }
    // Read after the possible exchange above, since SetRenderer lets go of the former one.
    engine::IRenderer* renderer = world.renderer();
    if (!renderer) return Fail("this run cannot draw: no renderer is available");
    // The picture of the game as it stands, without running another frame.
    world.Layout();
    // Draws from the list that Layout() has just rebuilt, so what earlier commands changed is in
    // the picture.
    renderer->Draw(world.drawList(), world.canvasSize());
    if (!renderer->SaveScreenshot(*file)) return Fail("could not write \"" + *file + "\" (see the log)");
    Json a = Ok();
    a["file"] = *file;
    return a;
}

}  // namespace headless

// The driver's protocol against a small scene built here, so every answer can be
// checked exactly: taps that land, taps on covered or hidden nodes, bad lines.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/headless/Driver.h"
#include "support/GameHarness.h"

namespace {

using Json = nlohmann::ordered_json;

// A plain raycast target: something a finger lands on.
class Box : public engine::Graphic {
public:
    void Populate(engine::DrawContext&) override {}
};

// Counts the clicks that reach its node. The tests read the counter through the pointers in
// Fixture, so a tap on a child node that bubbles up here is counted as well.
class Clicks : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    int count = 0;
    // When set, a click also asks the platform to quit from inside the handler, so the request
    // arrives while the driver is still working on the tap.
    bool quits = false;
    void OnPointerClick(engine::PointerEventData&) override {
        ++count;
        if (quits) world()->platform().Quit();
    }
};

// Records a drag as seen by the node under it. The begin and end counters show whether the gesture
// was opened and closed exactly once.
class DragProbe : public engine::Behaviour,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    int begins = 0, ends = 0;
    engine::Vec2 moved{};
    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    // Sums the deltas, so the result is the whole travel however many steps the drag was split
    // into.
    void OnDrag(engine::PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

// Polls the back key in Update, so a press counts only if a frame runs while it is reported, and
// one reported over two frames would count twice.
class BackProbe : public engine::Behaviour {
public:
    int presses = 0;
    void Update() override {
        if (world()->input.GetBackKeyDown()) ++presses;
    }
};

// Adds a child whose rectangle is given in the parent's own coordinates. Label at {50, 25} inside
// OkButton at {100, 100} therefore starts at (150, 125) on the canvas.
engine::Node* Place(engine::Node* parent, const std::string& name, engine::Rect r) {
    engine::Node* n = parent->AddChild(name);
    // With both anchors and the pivot on one corner, the position is a plain offset and sizeDelta
    // is the full size, so nothing depends on how large the parent is.
    n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
    n->rect.anchoredPosition = {r.x, r.y};
    n->rect.sizeDelta = {r.w, r.h};
    return n;
}

// Borrowed pointers to the probes in the scene. They stay null until the scene builder has run, so
// read them only after Boot().
struct Fixture {
    Clicks* ok = nullptr;
    Clicks* covered = nullptr;
    Clicks* quit = nullptr;
    DragProbe* drag = nullptr;
    BackProbe* back = nullptr;
};

// Canvas:  OkButton (label inside) | Covered with Cover drawn over it | Hidden | Dragger | QuitButton
headless::GameOptions FixtureGame(Fixture& f) {
    // Both lambdas below hold `f` by reference and the inner one runs later, when the scene is
    // built. The Fixture passed in must outlive the game made from these options.
    headless::GameOptions g;
    g.firstScene = "Fixture";
    g.setup = [&f](engine::World& w) {
        w.RegisterScene("Fixture", [&f](engine::World&, engine::Node& root) {
            engine::Node* canvas = Place(&root, "Canvas", {0, 0, 720, 1280});
            f.back = canvas->AddComponent<BackProbe>();
            engine::Node* ok = Place(canvas, "OkButton", {100, 100, 200, 100});
            ok->AddComponent<Box>();
            f.ok = ok->AddComponent<Clicks>();
            // The label is centred in the button (50 + 100 + 50 = 200 wide), so a tap at the
            // button's centre lands on it. It has no click handler, and the click must travel up
            // to the parent's Clicks.
            Place(ok, "Label", {50, 25, 100, 50})->AddComponent<Box>();  // a label that takes the finger too

            // Covered spans y 400 to 500, while Cover spans 350 to 550 over the full width, so no
            // point of the button is left exposed.
            engine::Node* covered = Place(canvas, "Covered", {100, 400, 200, 100});
            covered->AddComponent<Box>();
            f.covered = covered->AddComponent<Clicks>();
            Place(canvas, "Cover", {0, 350, 720, 200})->AddComponent<Box>();

            // It gets a Box like the others, so a tap that misses it does so because the node is
            // inactive and not for want of a target.
            engine::Node* hidden = Place(canvas, "Hidden", {400, 100, 200, 100});
            hidden->AddComponent<Box>();
            hidden->SetActive(false);

            // Spans x 100 to 500 and y 700 to 900, which puts the centre, where a drag by path
            // starts, at (300, 800).
            engine::Node* dragger = Place(canvas, "Dragger", {100, 700, 400, 200});
            dragger->AddComponent<Box>();
            f.drag = dragger->AddComponent<DragProbe>();

            engine::Node* quit = Place(canvas, "QuitButton", {100, 1000, 200, 100});
            quit->AddComponent<Box>();
            f.quit = quit->AddComponent<Clicks>();
            f.quit->quits = true;
        });
    };
    return g;
}

// A booted game and a driver for each test. Member order matters: `f` is filled through a
// reference held by `game`, and `driver` is built on `game`, so they must be constructed in this
// order and destroyed in reverse.
class DriverProtocol : public ::testing::Test {
protected:
    DriverProtocol() : game(FixtureGame(f)), driver(game) { game.Boot(); }
    // Hands one line straight to the driver and returns the parsed answer, without the stream loop
    // of Run().
    Json Send(const std::string& line) { return driver.Handle(line); }
    Fixture f;
    headless::HeadlessGame game;
    headless::Driver driver;
};

TEST_F(DriverProtocol, TapLandsOnlyWhereAPlayerCouldTap) {
    struct Case {
        const char* path;
        bool hit;
        const char* target;
        const char* reason;  // part of the explanation when it misses
    };
    const Case cases[] = {
        {"Canvas/OkButton", true, "Canvas/OkButton/Label", nullptr},  // its own label counts as the button
        {"Canvas/Covered", false, "Canvas/Cover", "covered by \"Canvas/Cover\""},
        {"Canvas/Hidden", false, "", "is hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The path is pasted into the JSON unescaped, so paths in the table must not contain
        // quotes or backslashes.
        Json a = Send(std::string(R"({"cmd":"tap","path":")") + c.path + "\"}");
        // A miss is still a successful answer: `ok` is true and `hit` is false. `ok` turns false
        // when the path names no node, as checked further down.
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        EXPECT_EQ(a["hit"].get<bool>(), c.hit);
        EXPECT_EQ(a["target"].get<std::string>(), c.target);
        if (c.reason) {
            EXPECT_NE(a["reason"].get<std::string>().find(c.reason), std::string::npos) << a.dump();
        }
    }
    EXPECT_EQ(f.ok->count, 1);
    EXPECT_EQ(f.covered->count, 0) << "a covered button must not hear the tap";

    Json missing = Send(R"({"cmd":"tap","path":"Canvas/Nope"})");
    EXPECT_FALSE(missing["ok"].get<bool>());
    EXPECT_NE(missing["error"].get<std::string>().find("Canvas/Nope"), std::string::npos);

    // A tap by coordinates goes to whatever is on top there.
    Json at = Send(R"({"cmd":"tap","at":[200,150]})");
    // (200, 150) is the centre of both OkButton and its label, so this tap takes the same way as
    // the one by path and the count goes from 1 to 2.
    EXPECT_EQ(at["target"].get<std::string>(), "Canvas/OkButton/Label");
    EXPECT_EQ(f.ok->count, 2);
}

TEST_F(DriverProtocol, BadLinesAreAnsweredAndTheSessionGoesOn) {
    struct Case {
        const char* line;
        const char* error;  // part of the message
    };
    // All lines go to one session, so an error must not spoil the next. Several are well formed
    // but out of range: February 30, one second before 1970, 3000000000 above the 32-bit maximum
    // of 2147483647, 1e300 above what a float holds. The save commands fail because this driver
    // was built without hooks.
    const Case cases[] = {
        {"{oops", "does not parse"},
        {"[1, 2]", "not a JSON object"},
        {"{}", "missing \"cmd\""},
        {R"({"cmd": 5})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"step","frames":-1})", "\"frames\" must be"},
        {R"({"cmd":"step","frames":"ten"})", "\"frames\" must be"},
        {R"({"cmd":"step","frames":2.5})", "\"frames\" must be"},
        {R"({"cmd":"step","frames":1,"seconds":1})", "not both"},
        {R"({"cmd":"step","seconds":-0.5})", "\"seconds\" must be"},
        {R"({"cmd":"find"})", "\"path\" must be"},
        {R"({"cmd":"find","path":"Canvas/Nope"})", "no node at \"Canvas/Nope\""},
        {R"({"cmd":"text","path":"Canvas/OkButton"})", "shows no text"},
        {R"({"cmd":"drag","from":"Canvas/Dragger","to":[1]})", "\"to\" must be"},
        {R"({"cmd":"clock","utc":"yesterday"})", "\"utc\" must be"},
        {R"({"cmd":"clock","utc":"2027-02-30T00:00:00Z"})", "\"utc\" must be"},
        {R"({"cmd":"clock","utc":"1969-12-31T23:59:59Z"})", "\"utc\" must be"},
        {R"({"cmd":"clock","utc":"0000-01-01T00:00:00Z"})", "\"utc\" must be"},
        {R"({"cmd":"clock","utc":"10000-01-01T00:00:00Z"})", "\"utc\" must be"},
        {R"({"cmd":"advance","seconds":1.5})", "\"seconds\" must be"},
        {R"({"cmd":"advance"})", "\"seconds\" must be"},
        {R"({"cmd":"seed","value":-1})", "\"value\" must be"},
        {R"({"cmd":"prefs.get"})", "\"key\" must be"},
        {R"({"cmd":"prefs.set","key":"k","value":{"a":1}})", "number or a text"},
        {R"({"cmd":"prefs.set","key":"k","value":3000000000})", "fits 32 bits"},
        {R"({"cmd":"prefs.set","key":"k","value":"x","type":"int"})", "whole number"},
        {R"({"cmd":"prefs.set","key":"k","value":1e300})", "float range"},
        {R"({"cmd":"save.get"})", "no save record yet"},
        {R"({"cmd":"stats"})", "no save record yet"},
        {R"({"cmd":"save.set","field":"save_Money","value":1})", "no save record yet"},
        {R"({"cmd":"screenshot","file":"/tmp/x.png"})", "cannot draw"},
        {R"({"cmd":"window","size":[540]})", "[width, height]"},
        {R"({"cmd":"window","size":[540.5,960]})", "[width, height]"},
        {R"({"cmd":"window","size":[100000,960]})", "160 to 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Json a = Send(c.line);
        EXPECT_FALSE(a["ok"].get<bool>());
        // Must stop here when the key is absent: reading a text from a missing entry would throw
        // and hide which line failed.
        ASSERT_TRUE(a.contains("error"));
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a["error"];
    }
    // Holds only if all the step lines above were refused before running anything, including the
    // one with both a valid frame count and a valid duration.
    EXPECT_EQ(game.frame(), 0) << "a refused step must not run frames";
    EXPECT_FALSE(game.world().prefs().HasKey("k")) << "a refused write stores nothing";
    Json a = Send(R"({"cmd":"scene","id":7})");
    EXPECT_TRUE(a["ok"].get<bool>());
    EXPECT_EQ(a["scene"], "Fixture");
    EXPECT_EQ(a["id"], 7) << "the request's id comes back with the answer";
}

TEST_F(DriverProtocol, DeeplyNestedValuesAreRefusedWithoutRunningTheStackOut) {
    // The object itself is one level; the id adds `levels` arrays inside it.
    auto line = [](size_t levels, const std::string& inner = "1") {
        // Builds a request nested `levels` + 1 deep. With 63 arrays the depth is 64, which is
        // accepted; with 64 it is 65, which is refused.
        return R"({"cmd":"scene","id":)" + std::string(levels, '[') + inner + std::string(levels, ']') + "}";
    };
    struct Case {
        std::string line;
        bool ok;
    };
    // The last line closes more than it opened and then opens 70 more. A depth count allowed to
    // sink below zero would start those openers with credit and could stay under the limit of 64.
    const Case cases[] = {
        {line(63), true},
        {line(64), false},
        {line(1'000'000), false},
        // Brackets in a text are letters, not levels (an escaped quote does not end it).
        {line(2, "\"" + std::string(5000, '[') + "\\\"{\""), true},
        // Unbalanced closers do not hide later openers.
        {R"({"cmd":"scene","id":"x"}]]]]]]]])" + std::string(70, '['), false},
    };
    for (const auto& c : cases) {
        // Cut short because one of the lines holds two million brackets, which would flood a
        // failure report.
        SCOPED_TRACE(c.line.substr(0, 80));
        Json a = Send(c.line);
        EXPECT_EQ(a["ok"].get<bool>(), c.ok) << a.dump().substr(0, 200);
        if (!c.ok) {
            EXPECT_NE(a["error"].get<std::string>().find("too deeply nested"), std::string::npos)
                << a["error"];
        }
    }
    EXPECT_TRUE(Send(R"({"cmd":"scene"})")["ok"].get<bool>()) << "the session goes on";
}

TEST_F(DriverProtocol, StepsTimeClockAndSeed) {
    EXPECT_EQ(Send(R"({"cmd":"step","frames":3})")["frame"], 3);
    // Half a second is 30 frames at 60 per second, and the counter carries on from 3, giving 33. A
    // step without arguments then runs a single frame.
    EXPECT_EQ(Send(R"({"cmd":"step","seconds":0.5})")["frame"], 33);
    EXPECT_EQ(Send(R"({"cmd":"step"})")["frame"], 34);

    // The offset is in seconds: 32400 is nine hours, so noon UTC reads 21:00 local. The local text
    // has no trailing Z.
    Json c = Send(R"({"cmd":"clock","utc":"2027-03-01T12:00:00Z","offset":32400})");
    EXPECT_EQ(c["utc"], "2027-03-01T12:00:00Z");
    EXPECT_EQ(c["local"], "2027-03-01T21:00:00");
    EXPECT_EQ(Send(R"({"cmd":"advance","seconds":86400})")["utc"], "2027-03-02T12:00:00Z");
    // Negative seconds are allowed here and move the clock back, unlike for `step`, where they are
    // refused.
    EXPECT_EQ(Send(R"({"cmd":"advance","seconds":-3600})")["utc"], "2027-03-02T11:00:00Z");
    EXPECT_EQ(game.world().clock().UtcNowSeconds(), *engine::ParseIsoUtc("2027-03-02T11:00:00Z"));

    ASSERT_TRUE(Send(R"({"cmd":"seed","value":99})")["ok"].get<bool>());
    // A reference generator with the same seed. Five equal draws in a row show that the command
    // restarts the world's sequence from that seed.
    engine::Random expected(99);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.world().random.Range(0, 1000000), expected.Range(0, 1000000));
}

TEST_F(DriverProtocol, PreferencesKeepTheirKind) {
    ASSERT_TRUE(Send(R"({"cmd":"prefs.set","key":"lang","value":3})")["ok"].get<bool>());
    ASSERT_TRUE(Send(R"({"cmd":"prefs.set","key":"vol","value":0.25})")["ok"].get<bool>());
    ASSERT_TRUE(Send(R"({"cmd":"prefs.set","key":"vol2","value":1,"type":"float"})")["ok"].get<bool>());
    ASSERT_TRUE(Send(R"({"cmd":"prefs.set","key":"name","value":"Rex"})")["ok"].get<bool>());
    struct Case {
        const char* key;
        const char* type;
        Json value;
    };
    // Without a `type` the kind follows the JSON value: 3 is an int, 0.25 a float, "Rex" a string.
    // An explicit type turns the 1 of vol2 into a float. An unknown key is no error and answers
    // with null for both type and value.
    const Case cases[] = {{"lang", "int", 3},
                          {"vol", "float", 0.25},
                          {"vol2", "float", 1.0},
                          {"name", "string", "Rex"},
                          {"none", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Json a = Send(std::string(R"({"cmd":"prefs.get","key":")") + c.key + "\"}");
        ASSERT_TRUE(a["ok"].get<bool>());
        // The null pointer is turned into a JSON null by hand, since building a JSON text from a
        // null `char*` is undefined. This check also tells 1 from 1.0, which compare equal as JSON
        // numbers.
        EXPECT_EQ(a["type"], c.type ? Json(c.type) : Json(nullptr));
        EXPECT_EQ(a["value"], c.value);
    }
    EXPECT_EQ(game.world().prefs().GetFloat("vol2"), 1.0f);
}

TEST_F(DriverProtocol, ListFindDragAndBack) {
    Json list = Send(R"({"cmd":"list"})");
    std::vector<std::string> paths;
    for (auto& n : list["nodes"]) paths.push_back(n["path"]);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Canvas/OkButton/Label"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "Canvas/Hidden"), paths.end())
        << "hidden nodes are not listed";

    Json find = Send(R"({"cmd":"find","path":"Canvas/Covered"})");
    // Ordered JSON objects compare by key order too, so the answer must list x, y, w, h in this
    // order. The centre follows as 100 + 200 / 2 = 200 and 400 + 100 / 2 = 450.
    EXPECT_EQ(find["rect"], (Json{{"x", 100.0}, {"y", 400.0}, {"w", 200.0}, {"h", 100.0}}));
    EXPECT_EQ(find["center"], Json::array({200.0, 450.0}));
    // Unlike `list`, `find` still answers for a hidden node and reports it as inactive.
    EXPECT_FALSE(Send(R"({"cmd":"find","path":"Canvas/Hidden"})")["active"].get<bool>());

    ASSERT_TRUE(Send(R"({"cmd":"drag","from":"Canvas/Dragger","to":[500,800],"steps":4})")["ok"].get<bool>());
    EXPECT_EQ(f.drag->begins, 1);
    EXPECT_EQ(f.drag->ends, 1);
    // The total must be the full 500 - 300 = 200, so no travel may be lost between the first touch
    // and the start of the drag.
    EXPECT_FLOAT_EQ(f.drag->moved.x, 200);  // from the centre (300, 800)
    EXPECT_FLOAT_EQ(f.drag->moved.y, 0);

    Send(R"({"cmd":"back"})");
    // No step was sent, so the command itself has to run the frame in which Update sees the key.
    EXPECT_EQ(f.back->presses, 1);
}

TEST_F(DriverProtocol, RunStopsAtQuitAtTheGamesOwnQuitAndAtTheEnd) {
    {
        std::istringstream in(
            "{\"cmd\":\"step\",\"frames\":2}\n\n  \n{\"cmd\":\"quit\"}\n{\"cmd\":\"step\"}\n");
        std::ostringstream out;
        EXPECT_EQ(driver.Run(in, out), 0);
        std::istringstream lines(out.str());
        std::string line;
        std::vector<Json> answers;
        while (std::getline(lines, line)) answers.push_back(Json::parse(line));
        ASSERT_EQ(answers.size(), 2u) << "blank lines get no answer, nothing after quit is read";
        EXPECT_EQ(answers[0]["frame"], 2);
        EXPECT_EQ(answers[1]["ok"], true);
    }
    {
        // The game quits by itself (an exit button): the answer says so and the session ends.
        Fixture f2;
        // A second game, because this one is told to quit while `game` is still needed by the last
        // block.
        headless::HeadlessGame g2(FixtureGame(f2));
        g2.Boot();
        headless::Driver d2(g2);
        std::istringstream in(
            "{\"cmd\":\"tap\",\"path\":\"Canvas/QuitButton\"}\n{\"cmd\":\"step\",\"frames\":5}\n"
            "{\"cmd\":\"scene\"}\n");
        std::ostringstream out;
        EXPECT_EQ(d2.Run(in, out), 0);
        const std::string text = out.str();
        // One newline means one answer: the step and scene lines after the tap were never handled.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(f2.quit->count, 1);
    }
    {
        // End of input without quit ends cleanly too.
        std::istringstream in("{\"cmd\":\"scene\"}");
        std::ostringstream out;
        // A fresh driver on the same game: the quit command in the first block ended that driver's
        // session but left the game usable.
        headless::Driver d3(game);
        EXPECT_EQ(d3.Run(in, out), 0);
        // Parsing the whole output as one JSON value also proves there was a single answer, since
        // a second one would make the parse throw.
        EXPECT_EQ(Json::parse(out.str())["scene"], "Fixture");
    }
}

TEST_F(DriverProtocol, SaveCommandsGoThroughTheRecord) {
    // Stands in for the save record. The hooks hold it by reference, so it must outlive the driver
    // built below.
    Json record = Json{{"meat_Level", 0}, {"save_Money", 20000}};
    headless::DriverHooks hooks;
    hooks.save.get = [&] { return std::optional<Json>(record); };
    // An empty text means the write was done; any other text is the reason for refusing it, and
    // the driver then answers with `ok` false.
    hooks.save.set = [&](const std::string& field, const nlohmann::json& v) -> std::string {
        // Checked before the assignment, because indexing a JSON object with an unknown key would
        // quietly add that field.
        if (!record.contains(field)) return "the save record has no field \"" + field + "\"";
        record[field] = v;
        return "";
    };
    headless::Driver d(game, hooks);
    EXPECT_EQ(d.Handle(R"({"cmd":"save.get"})")["save"], record);
    EXPECT_TRUE(d.Handle(R"({"cmd":"save.set","field":"save_Money","value":5})")["ok"].get<bool>());
    EXPECT_EQ(d.Handle(R"({"cmd":"save.get","field":"save_Money"})")["value"], 5);
    // The read hook returns the whole record, so picking out one field and refusing an unknown
    // one, by name, is up to the driver.
    Json bad = d.Handle(R"({"cmd":"save.get","field":"gold"})");
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("gold"), std::string::npos);
    EXPECT_FALSE(d.Handle(R"({"cmd":"save.set","field":"gold","value":5})")["ok"].get<bool>());
}

}  // namespace

// Every shift is kept as a replay: a shift the test cook plays is written to the
// replay folder, and the file played in a fresh world ends with the same figures.
// Damaged and foreign files are refused with their reason; the folder keeps the last
// twenty and the best of each day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "BuildConfig.h"
#include "app/AD_Shop_System.h"
#include "app/InputManager.h"
#include "app/ReplayWatch.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "game/RegisterGame.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PauseMenuPopup.h"
#include "grill/SalesEndPopup.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/SaveFile.h"
#include "support/GameHarness.h"
#include "support/ShiftBot.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Reading checks a replay's record against the pass tables: in a world of the game.
app::ReplayFile::ReadResult Read(zt::GameHarness& reader, const std::string& text) {
    engine::World::SetCurrent(&reader.world());
    return app::ReplayFile::Read(text);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shift of a minute on the middle grill, the cook acting every quarter second; on
// the way the player pauses and goes on, sends the guests away once, and turns the
// first auto switch on and off. Written into `folder`; answers the file.
// With `again`, the results' "again" starts a second shift in the same scene at once
// and the file answered is the second shift's.
std::string RecordShift(const std::string& folder, uint64_t seed, int seconds = 60, long long quitAt = -1,
                        bool assist = false, bool again = false,
                        std::function<void(engine::World&)> more = nullptr) {
    headless::GameOptions g = zt::ProgramLikeOptions();
    g.seed = seed;
    g.locale = "en_US";
    g.firstScene = "InGame";
    auto registerGame = g.setup;
    g.setup = [registerGame, folder, seconds, assist, more](engine::World& w) {
        registerGame(w);
        w.prefs().SetInt(settings::kAssistKey, assist ? 1 : 0);
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = 2;
        save.play_Time = seconds;
        save.autoGrill_Level = 1;
        save.quest_Current_Level = 3;
        save.meat_SaveCount = 500;  // enough for a second shift
        w.Singleton<app::ShiftRecorder>().folder = folder;
        // As the title's start: the profile from the record, the guests balanced for its quest.
        Info::My::Singleton().Init();
        Data::CustomerData::SetQuestLevelSource(
            [] { return Info::Chef_Save_Item::Singleton().quest_Current_Level; });
        if (more) more(w);
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    engine::World::SetCurrent(&game.world());
    auto& recorder = app::ShiftRecorder::Singleton();
    if (again) {
        // The first shift: the cook alone, until its results; then "again".
        auto results = [] {
            auto* r = UIManager::Singleton().FindUI<SalesEndPopup>();
            return r && r->shown() ? r : nullptr;
        };
        for (long long f = 0; f < 60 * 300 && !results(); ++f) {
            InGame* shift = InGame::Singleton();
            if (shift && shift->state.isInitialize && !shift->state.isEndGame && UIManager::isZeroStack() &&
                f % 20 == 0)
                zt::ShiftBot::Act();
            game.StepFrames(1);
        }
        EXPECT_TRUE(results()) << "the first shift reached its results";
        if (!results()) return "";
        game.StepFrames(30);
        results()->OnClickRestart();
        recorder.lastEnd.reset();
    }
    for (long long f = 0; f < 60 * 300 && !recorder.lastEnd; ++f) {
        InGame* shift = InGame::Singleton();
        if (shift && shift->state.isInitialize && !shift->state.isEndGame && UIManager::isZeroStack()) {
            if (f == 600) shift->OnClickPauseMenu();
            if (f == 900) shift->OnClickUseItem(1);
            if (f == 1000) PlateSystem::Singleton()->SetAutoSwitch(0, true);
            if (f == 1300) PlateSystem::Singleton()->SetAutoSwitch(0, false);
            if (f % 15 == 0) zt::ShiftBot::Act();
        }
        if (f == quitAt) InputManager::Quitting(game.world());
        if (f == 660)
            if (auto* menu = UIManager::Singleton().FindUI<PauseMenuPopup>()) menu->OnClickClose();
        game.StepFrames(1);
    }
    EXPECT_TRUE(recorder.lastEnd) << "the shift ended";
    engine::World::SetCurrent(nullptr);
    return recorder.lastFile();
}

struct Played {
    std::optional<app::ReplayEnd> end;
    int missed = 0;
    Json record;
    int boxes = 0;  // the buff boxes the shift ran with
};

// The file in a fresh world: another seed, another clock; only the file decides.
Played PlayBack(const app::ReplayFile& file, int64_t late = 0) {
    headless::GameOptions g = zt::ProgramLikeOptions();
    g.seed = 777;
    g.utc = file.utc + late;
    g.localOffset = file.offset;
    g.locale = "en_US";
    g.firstScene = "InGame";
    auto registerGame = g.setup;
    g.setup = [registerGame, &file](engine::World& w) {
        registerGame(w);
        app::PrepareReplay(w, file);
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    app::ReplayRun run(file);
    while (run.Step(game.world())) {
    }
    engine::World::SetCurrent(&game.world());
    Played p{app::ShiftRecorder::Singleton().lastEnd, run.missed(),
             Info::Chef_Save_Item::Singleton().ToJsonValue()};
    for (size_t k = 0; k < 9; ++k)
        if (AD_Shop_System::Singleton().ad_Box_Buff_On[k]) p.boxes |= 1 << k;
    engine::World::SetCurrent(nullptr);
    return p;
}

TEST(Replay, AShiftPlayedAgainEndsTheSame) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.boot = false;
    zt::GameHarness reader(o);
    const std::string path = RecordShift(dir.path(), 42);
    ASSERT_FALSE(path.empty());
    const auto read = Read(reader, ReadFile(path));
    ASSERT_TRUE(read.file) << read.detail;
    const app::ReplayFile& file = *read.file;
    EXPECT_GT(file.end.served, 5) << "the cook served guests";
    EXPECT_GT(file.FrameCount(), 60 * 60) << "the whole minute";
    std::set<int> kinds;
    for (auto& in : file.inputs) kinds.insert(in.kind);
    for (int k :
         {app::ReplayInput::Plate, app::ReplayInput::Guest, app::ReplayInput::Item, app::ReplayInput::AutoOn,
          app::ReplayInput::AutoOff, app::ReplayInput::Pause, app::ReplayInput::Resume})
        EXPECT_TRUE(kinds.count(k)) << "input kind " << k << " recorded";
    EXPECT_LT(fs::file_size(path), 64u << 10) << "a small file";

    const Played again = PlayBack(file);
    ASSERT_TRUE(again.end) << "the replay reached the shift's end";
    EXPECT_EQ(*again.end, file.end);
    EXPECT_EQ(again.missed, 0);
    // Twice from the same file, the same again (nothing is left over in the process).
    EXPECT_EQ(PlayBack(file).end, again.end);
    // A shift settled because the game was closed in it ends there in its replay too.
    const auto closed = Read(reader, ReadFile(RecordShift(dir.File("closed"), 42, 60, 1200))).file;
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->end.reason, 3) << "closed early";
    EXPECT_EQ(PlayBack(*closed).end, closed->end);
    // A shift played with the assist setting (a longer clock, more patient guests) is
    // played back with it, whatever the world that plays it has set.
    const auto assisted = Read(reader, ReadFile(RecordShift(dir.File("assist"), 42, 60, -1, true))).file;
    ASSERT_TRUE(assisted);
    EXPECT_TRUE(assisted->assist);
    EXPECT_GT(assisted->FrameCount(), file.FrameCount()) << "the clock ran longer";
    EXPECT_EQ(PlayBack(*assisted).end, assisted->end);

    // And the inputs are what decide it: without them the shift ends otherwise.
    app::ReplayFile idle = file;
    idle.inputs.clear();
    const Played alone = PlayBack(idle);
    ASSERT_TRUE(alone.end);
    EXPECT_NE(alone.end->served, file.end.served);
}

// "Again" on the results starts the next shift in the scene the last one left behind;
// its replay, played in a fresh scene, still ends as it did.
TEST(Replay, AShiftStartedAgainFromTheResultsReplaysTheSame) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.boot = false;
    zt::GameHarness reader(o);
    const std::string path = RecordShift(dir.path(), 42, 60, -1, false, true);
    ASSERT_FALSE(path.empty());
    const auto file = Read(reader, ReadFile(path)).file;
    ASSERT_TRUE(file);
    EXPECT_GT(file->end.served, 5) << "the cook served guests in the second shift";
    const Played again = PlayBack(*file);
    ASSERT_TRUE(again.end);
    EXPECT_EQ(*again.end, file->end);
    EXPECT_EQ(again.missed, 0);
}

// Buff boxes that run out in the very second their shift starts: the shift runs with
// them, and so does its replay, though the replay's clock would find them over.
TEST(Replay, ABuffBoxRunningOutAtTheStartPlaysBackAsItRan) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.boot = false;
    zt::GameHarness reader(o);
    const std::string path = RecordShift(dir.path(), 42, 60, -1, false, false, [](engine::World& w) {
        for (int k = 0; k < 9; ++k) Info::My::Singleton().Set_AdBox_Buff_Time(k, w.clock().UtcNowSeconds());
    });
    const auto file = Read(reader, ReadFile(path)).file;
    ASSERT_TRUE(file);
    EXPECT_EQ(file->boxes, 511) << "the boxes ran";
    for (int64_t late : {0, 1, 3600}) {
        const Played p = PlayBack(*file, late);
        EXPECT_EQ(p.end, file->end) << late << " s late";
        EXPECT_EQ(p.boxes, 511) << late << " s late";
    }
    // Without what was kept (a first-version file) the clock decides: a second late, they are over.
    app::ReplayFile unkept = *file;
    unkept.boxes = -1;
    EXPECT_EQ(PlayBack(unkept).boxes, 511);
    EXPECT_EQ(PlayBack(unkept, 1).boxes, 0);
}

// The program plays the file headless and prints its end, and in the window (under
// Xvfb) ends the same; neither touches the data folder it was given.
TEST(Replay, TheProgramPlaysItHeadlessAndInTheWindow) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    const std::string path = RecordShift(dir.File("replays"), 5, 12);
    ASSERT_FALSE(path.empty());
    zt::HarnessOptions o;
    o.boot = false;
    zt::GameHarness reader(o);
    const auto file = Read(reader, ReadFile(path)).file;
    ASSERT_TRUE(file);
    const std::string expected = "replay: " + app::DescribeReplayEnd(file->end);

    fs::create_directories(dir.File("data"));
    std::ofstream(dir.File("data/keep.txt")) << "untouched";
    auto headless = zt::RunGame({"--replay", path, "--headless", "--data-dir", dir.File("data")});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_TRUE(headless.out.find(expected) != std::string::npos) << headless.out << headless.err;
    std::vector<std::string> inData;
    for (auto& e : fs::directory_iterator(dir.File("data"))) inData.push_back(e.path().filename().string());
    EXPECT_EQ(inData, std::vector<std::string>{"keep.txt"}) << "no store, no lock, no replay written";

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display for the window";
    zt::ProcessOptions po;
    po.timeoutSeconds = 60;
    auto window = zt::RunGame({"--replay", path, "--replay-speed", "4", "--frames", "100000"}, po);
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_TRUE(window.out.find(expected) != std::string::npos) << window.out << window.err;

    // A damaged file: a clear message, exit 1.
    std::ofstream(dir.File("bad.zreplay")) << "{\"format\":\"zindorra-replay\"";
    auto bad = zt::RunGame({"--replay", dir.File("bad.zreplay"), "--headless"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.find("is damaged") != std::string::npos) << bad.err;
}

TEST(Replay, DamagedForeignAndNewerFilesAreRefused) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.boot = false;
    zt::GameHarness reader(o);
    const std::string good = ReadFile(RecordShift(dir.path(), 7));
    ASSERT_TRUE(Read(reader, good).file);
    auto edited = [&](const std::function<void(Json&)>& edit, bool resign = true) {
        Json j = Json::parse(good);
        edit(j);
        if (resign) {
            j.erase("check");
            j["check"] = Info::SaveFile::CheckOf(j);
        }
        return j.dump();
    };
    using R = app::ReplayFile::Refusal;
    struct Case {
        const char* what;
        std::string text;
        R refusal;
    };
    const std::vector<Case> cases = {
        {"a picture", "\x89PNG....", R::NotAReplay},
        {"a save file", Json{{"format", "zindorra-save"}, {"version", 1}}.dump(), R::NotAReplay},
        {"cut short", good.substr(0, good.size() / 3), R::Damaged},
        {"newer", edited([](Json& j) { j["version"] = app::ReplayFile::kFormatVersion + 1; }),
         R::NewerFormat},
        {"an input of three fields", edited([](Json& j) { j["inputs"][0].erase(3); }), R::Damaged},
        {"an input at no place in its frame", edited([](Json& j) { j["inputs"][0][3] = 3; }), R::Damaged},
        {"a buff box past the ninth", edited([](Json& j) { j["boxes"] = 512; }), R::Damaged},
        {"changed without its check", edited([](Json& j) { j["seed"] = 1; }, false), R::Damaged},
        {"a negative frame", edited([](Json& j) { j["frames"][0][1] = -0.5; }), R::Damaged},
        {"an input before its frame order", edited([](Json& j) {
             j["inputs"].push_back({0, 1, 0});
         }),
         R::Damaged},
        {"an input of no kind", edited([](Json& j) { j["inputs"][0][1] = 99; }), R::Damaged},
        {"a record missing a field", edited([](Json& j) { j["record"].erase("grill_Level"); }), R::Damaged},
        {"no end", edited([](Json& j) { j.erase("end"); }), R::Damaged},
        {"an assist setting of 2", edited([](Json& j) { j["assist"] = 2; }), R::Damaged},
        {"a daily special's day that is no date", edited([](Json& j) { j["daily"] = "../../x"; }),
         R::Damaged},
    };
    for (const auto& c : cases) {
        const auto r = Read(reader, c.text);
        EXPECT_EQ(r.refusal, c.refusal) << c.what << ": " << r.detail;
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_FALSE(r.detail.empty()) << c.what;
    }
    // A file from before the assist setting was recorded: a shift played without it.
    const auto older = Read(reader, edited([](Json& j) { j.erase("assist"); }));
    ASSERT_TRUE(older.file) << older.detail;
    EXPECT_FALSE(older.file->assist);
    // A first-version file: inputs of three fields (all between frames), no buff boxes.
    const auto first = Read(reader, edited([](Json& j) {
                                j["version"] = 1;
                                j.erase("boxes");
                                for (auto& in : j["inputs"]) in.erase(3);
                            }));
    ASSERT_TRUE(first.file) << first.detail;
    EXPECT_EQ(first.file->boxes, -1);
    EXPECT_EQ(first.file->inputs.size(), Read(reader, good).file->inputs.size());
}

TEST(Replay, TheFolderKeepsTheLastTwentyAndEachDaysBest) {
    zt::TempDir dir;
    const int64_t day1 = 1798761600, day2 = day1 + 86400;
    // Day one: six shifts, the best (900) the oldest; day two: twenty shifts.
    for (int i = 0; i < 6; ++i)
        std::ofstream(dir.File(app::ReplayFileName(day1 + i * 600, i == 0 ? 900 : 100 + i))) << "x";
    for (int i = 0; i < 20; ++i) std::ofstream(dir.File(app::ReplayFileName(day2 + i * 600, 50 + i))) << "x";
    std::ofstream(dir.File("notes.txt")) << "not the recorder's";
    app::ThinReplays(dir.path());
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    EXPECT_EQ(left.size(), 22u);
    EXPECT_TRUE(left.count(app::ReplayFileName(day1, 900))) << "day one's best stays";
    EXPECT_FALSE(left.count(app::ReplayFileName(day1 + 600, 101)));
    EXPECT_TRUE(left.count(app::ReplayFileName(day2, 50))) << "one of the last twenty";
    EXPECT_TRUE(left.count("notes.txt"));
}

}  // namespace

namespace {

// The results screen offers the shift just played, and hands its file to the program's
// way of watching it; without one (a test, a headless run) the button is not there.
TEST(Replay, TheResultsScreenWatchesTheShiftJustPlayed) {
    zt::TempDir dir;
    zt::GameHarness h;
    zt::WalkToLobby(h);
    engine::World::SetCurrent(&h.world());
    auto& recorder = app::ShiftRecorder::Singleton();
    recorder.folder = dir.File("replays");
    std::vector<std::string> watched;
    recorder.watch = [&](const std::string& path) {
        watched.push_back(path);
        return true;
    };
    Info::Chef_Save_Item::Singleton().play_Time = 3;
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil(
        [] {
            auto* r = UIManager::Singleton().FindUI<SalesEndPopup>();
            return r && r->shown();
        },
        30));
    h.StepSeconds(1);
    ASSERT_FALSE(recorder.lastFile().empty());
    EXPECT_TRUE(fs::exists(recorder.lastFile()));
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/watch_Button"));
    EXPECT_EQ(watched, std::vector<std::string>{recorder.lastFile()});

    // Without a way to watch, no button.
    recorder.watch = nullptr;
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/restart_Button"));
    ASSERT_TRUE(h.StepUntil(
        [] {
            auto* r = UIManager::Singleton().FindUI<SalesEndPopup>();
            return r && r->shown();
        },
        30));
    EXPECT_FALSE(h.Find("SalesEndPopup/board/watch_Button")->activeSelf());
}

}  // namespace

namespace {

// "Watch replay" plays the shift in this window, in a world of its own: the player's
// world takes no frame meanwhile, its record and store stay as they were, and the
// results come back at the replay's end or when the player leaves with Escape.
TEST(Replay, WatchingFromTheResultsPlaysHereAndComesBackAsItWas) {
    engine::Log::SetStderr(false);
    zt::TempDir dir;
    zt::GameHarness h;
    zt::WalkToLobby(h);
    engine::World::SetCurrent(&h.world());
    auto& recorder = app::ShiftRecorder::Singleton();
    recorder.folder = dir.File("replays");
    struct Watched {
        bool left = false;
        std::optional<app::ReplayEnd> end;
        std::string keys;
    };
    std::vector<Watched> watched;
    recorder.watch = [&](const std::string& path) {
        app::ReplayWatchOptions wo;
        wo.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
        wo.registerGame = [](engine::World& w) { game::RegisterGame(w); };
        wo.resultsSeconds = 1;
        std::string error;
        const bool ok = app::WatchInPlace(h.world(), path, wo, error, [&](const app::ReplayWatch& w) {
            Watched seen{w.left(), w.end(), ""};
            auto& replay = const_cast<app::ReplayWatch&>(w).world();
            engine::World::SetCurrent(&replay);
            if (engine::Node* keys = replay.sceneRoot().Find("Canvas/ReplayBar/pill/keys"))
                if (auto* t = keys->GetComponent<engine::Text>()) seen.keys = t->text;
            engine::World::SetCurrent(&h.world());
            watched.push_back(seen);
        });
        EXPECT_TRUE(ok) << error;
        return ok;
    };
    Info::Chef_Save_Item::Singleton().play_Time = 3;
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    auto results = [] {
        auto* r = UIManager::Singleton().FindUI<SalesEndPopup>();
        return r && r->shown();
    };
    ASSERT_TRUE(h.StepUntil(results, 30));
    h.StepSeconds(1);
    const app::ReplayEnd recorded = *recorder.lastEnd;
    const Json record = h.SaveRecord(), stored = h.StoredSaveRecord();

    // To its end: the replay's figures are the shift's, then the results are back.
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/watch_Button"));
    ASSERT_TRUE(h.world().stepper);
    const long long frame = h.world().time.frameCount;
    for (int i = 0; i < 60 * 60 && watched.empty(); ++i) h.world().stepper(h.world(), 1 / 60.f);
    ASSERT_EQ(watched.size(), 1u) << "the watching ended";
    EXPECT_FALSE(watched[0].left);
    EXPECT_EQ(watched[0].end, recorded);
    EXPECT_EQ(watched[0].keys, Localization::getString("ui_Replay_Keys")) << "the controls are said";
    EXPECT_FALSE(h.world().stepper) << "the window steps the player's world again";
    EXPECT_EQ(h.world().time.frameCount, frame) << "the player's world took no frame meanwhile";
    EXPECT_EQ(h.SaveRecord(), record);
    EXPECT_EQ(h.StoredSaveRecord(), stored);

    // Left with Escape before the end: the results are still there, and the key was the viewer's.
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/watch_Button"));
    for (int i = 0; i < 60; ++i) h.world().stepper(h.world(), 1 / 60.f);
    h.world().input.PressBack();
    h.world().stepper(h.world(), 1 / 60.f);
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_TRUE(watched[1].left);
    EXPECT_FALSE(watched[1].end);
    h.StepFrames(5);
    EXPECT_TRUE(results()) << "back on the results";
    EXPECT_EQ(h.SaveRecord(), record);
}

}  // namespace

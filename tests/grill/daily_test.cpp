// The daily special: every copy of the game meets the same guests on the same UTC date,
// whatever its player's upgrades; it costs and pays nothing; its own history keeps each
// day's best for 30 days, keeps an assisted play apart, and survives a garbled store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/DailySpecial.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/SalesEndPopup.h"
#include "lobby/Lobby.h"
#include "platform/headless/HeadlessGame.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/ShiftHistory.h"
#include "support/GameHarness.h"
#include "support/ShiftBot.h"

namespace {

namespace fs = std::filesystem;
constexpr int64_t kJan1 = 1798761600;  // 2027-01-01T00:00:00Z
constexpr int64_t kDay = 86400;

zt::HarnessOptions InLobby(int64_t utc) {
    zt::HarnessOptions o;
    o.firstScene = "Lobby";
    o.utc = utc;
    return o;
}

// Taps the lobby's daily special button (the first steps learnt, so it shows).
void EnterDaily(zt::GameHarness& h) {
    engine::World::SetCurrent(&h.world());
    Info::My::Singleton().QuestStep(1);
    Lobby::Singleton()->OnReturnLobby();
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap("Canvas/daily_Button"));
    ASSERT_TRUE(h.StepUntil([] {
        InGame* g = InGame::Singleton();
        return g && g->state.isInitialize && UIManager::isZeroStack();
    }));
    ASSERT_TRUE(InGame::Singleton()->state.setup.Daily());
}

// The guests of the first 40 s of the daily special, in the order they came, with what
// each ordered. `otherChance` draws on the world's chance every half second, as gifts,
// auto switches and bonus meat do for one player and not another.
std::vector<std::array<int, 3>> GuestsOfTheDay(int64_t utc,
                                               const std::function<void(Info::Chef_Save_Item&)>& player,
                                               bool otherChance = false) {
    zt::GameHarness h(InLobby(utc));
    player(Info::Chef_Save_Item::Singleton());
    EnterDaily(h);
    std::vector<std::array<int, 3>> guests;
    CustomerSystem* counter = CustomerSystem::Singleton();
    for (int f = 0; f < 60 * 40; ++f) {
        const int before = counter->spawnCount;
        h.StepFrames(1);
        if (counter->spawnCount > before) {
            const Customer& c = *counter->SpawnList().back();
            guests.push_back({c.type, c.orderType, c.orderCount});
        }
        if (f % 15 == 0) zt::ShiftBot::Act();
        if (otherChance && f % 30 == 0) h.world().random.Range(0, 1000);
    }
    return guests;
}

TEST(Daily, TheSameDateMeetsTheSameGuestsWhateverThePlayerAnotherDateNot) {
    auto newcomer = [](Info::Chef_Save_Item&) {};
    auto veteran = [](Info::Chef_Save_Item& r) {
        r.quest_Current_Level = 120;
        r.kitchen_Level = 25;
        r.grill_Level = 5;
        r.heart_Level = 20;
        r.temple_Unit_Level.fill(5);
        r.scraper_Count = 40;
    };
    const auto a = GuestsOfTheDay(kJan1 + 3600, newcomer);
    ASSERT_GE(a.size(), 6u);
    // Another player, later that day, with a kitchen far up: the same guests in the same order.
    EXPECT_EQ(GuestsOfTheDay(kJan1 + 20 * 3600, veteran), a);
    // Draws of the world's chance elsewhere leave the day's guests alone.
    EXPECT_EQ(GuestsOfTheDay(kJan1 + 3600, newcomer, true), a);
    EXPECT_NE(GuestsOfTheDay(kJan1 + kDay + 3600, newcomer), a);
    EXPECT_NE(app::daily::SeedOf("2027-01-01"), app::daily::SeedOf("2027-01-02"));
}

TEST(Daily, CostsNothingAndPaysNothing) {
    zt::GameHarness h(InLobby(kJan1 + 3600));
    engine::World::SetCurrent(&h.world());
    auto& r = Info::Chef_Save_Item::Singleton();
    r.quest_Current_Level = 3;
    r.history_Count = 0;
    Info::My::Singleton().FirstPlay(0);
    auto json = [](const auto& v) { return nlohmann::json(v).dump(); };
    struct Untouched {
        const char* what;
        std::function<std::string()> read;
    };
    const std::vector<Untouched> table = {
        {"coins", [&] { return json(r.save_Money); }},
        {"rubies", [&] { return json(r.save_Ruby); }},
        {"raw meat", [&] { return json(r.meat_SaveCount); }},
        {"own items",
         [&] {
             return json(std::array{r.scraper_Count, r.breakTime_Count, r.fullSteak_Count});
         }},
        {"quest progress",
         [&] {
             return json(std::array{r.quest_Current_Level, r.quest_Current_Count});
         }},
        {"missions", [&] { return json(r.mission_Count); }},
        {"achievements", [&] { return json(r.save_achieve_Now_Count); }},
        {"pass points", [&] { return json(r.passDaily); }},
        {"shift history and bests",
         [&] {
             return json(std::array{r.history_Count, r.history_Takings[0]});
         }},
        {"first play step", [&] { return json(Info::My::Singleton().firstPlay); }},
        {"backup ring", [&] { return json(h.world().archive().Backups()); }},
        {"the whole stored record", [&] { return h.StoredSaveRecord().dump(); }},
    };
    r.MarkChanged();
    h.StepFrames(2);
    std::vector<std::string> before;
    for (auto& t : table) before.push_back(t.read());

    EnterDaily(h);
    InGame& shift = *InGame::Singleton();
    int served = 0;
    for (int f = 0; f < 60 * 200 && !shift.state.isEndGame; ++f) {
        if (f % 15 == 0) zt::ShiftBot::Act();
        if (f == 600) shift.OnClickUseItem(1);  // the break time the daily gives
        h.StepFrames(1);
        served = CustomerSystem::Singleton()->satisfiedCount;
    }
    ASSERT_TRUE(h.StepUntil([] { return UIManager::Singleton().FindUI<SalesEndPopup>() != nullptr; }, 8));
    h.StepFrames(2);
    ASSERT_GT(served, 3) << "the cook served hardly anybody: the test proves little";
    ASSERT_GT(shift.state.money, 0);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].read(), before[i]) << table[i].what;

    // What it does keep: its own score, the day's best.
    const auto history = app::daily::Load(h.world()).history;
    const auto* day = history.Find("2027-01-01");
    ASSERT_TRUE(day && day->best);
    EXPECT_EQ(day->best->money, shift.state.money);
    EXPECT_EQ(day->best->served, served);
    EXPECT_EQ(day->plays, 1);
    // The results: no "again" (a normal shift's start), the day's best, the way back.
    auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
    EXPECT_FALSE(h.Find("SalesEndPopup/board/restart_Button")->activeInHierarchy());
    EXPECT_NE(h.Text("SalesEndPopup/daily/best").find(Format::N0(shift.state.money)), std::string::npos);
    EXPECT_EQ(h.Text("SalesEndPopup/daily/note"), Localization::getString("daily_Result_NewBest"));
    ASSERT_TRUE(results);
    const int takings = shift.state.money;  // the shift goes with its scene
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/lobby_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 3));
    h.StepFrames(2);
    EXPECT_EQ(h.Text("Canvas/daily_Button/best"),
              Localization::getStringFormat("daily_Best", Format::N0(takings)));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].read(), before[i]) << table[i].what;
}

// A daily special played with the assist: its replay carries the day and the assist,
// and played in a fresh world (another seed, another record) it ends the same.
TEST(Daily, ItsReplayCarriesTheDayAndTheAssistAndPlaysBackTheSame) {
    zt::GameHarness h(InLobby(kJan1 + 7200));
    engine::World::SetCurrent(&h.world());
    const std::string folder = h.dataDir() + "/replays";
    fs::create_directories(folder);
    app::ShiftRecorder::Singleton().folder = folder;
    settings::SetAssist(true);
    EnterDaily(h);
    InGame& shift = *InGame::Singleton();
    EXPECT_TRUE(shift.state.assisted);
    for (int f = 0; f < 60 * 300 && !shift.state.isEndGame; ++f) {
        if (f % 15 == 0) zt::ShiftBot::Act();
        h.StepFrames(1);
    }
    ASSERT_TRUE(shift.state.isEndGame);
    const auto history = app::daily::Load(h.world()).history;
    const auto* day = history.Find("2027-01-01");
    ASSERT_TRUE(day && day->assisted);
    EXPECT_FALSE(day->best) << "a play with the assist is no day's best";
    ASSERT_FALSE(day->lastReplay.empty());
    std::ifstream in(folder + "/" + day->lastReplay);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto read = app::ReplayFile::Read(text);
    ASSERT_TRUE(read.file) << read.detail;
    const app::ReplayFile& file = *read.file;
    EXPECT_EQ(file.daily, "2027-01-01");
    EXPECT_TRUE(file.assist);
    EXPECT_EQ(file.end.money, day->assisted->money);

    headless::GameOptions g = zt::ProgramLikeOptions();
    g.seed = 777;
    g.utc = file.utc;
    g.locale = "en_US";
    g.firstScene = "InGame";
    auto registerGame = g.setup;
    g.setup = [registerGame, &file](engine::World& w) {
        registerGame(w);
        app::PrepareReplay(w, file);
        // A record far up: the daily's replay takes the day's setup, not the record's.
        w.Singleton<Info::Chef_Save_Item>().kitchen_Level = 20;
        w.Singleton<Info::Chef_Save_Item>().grill_Level = 5;
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    app::ReplayRun run(file);
    while (run.Step(game.world())) {
    }
    engine::World::SetCurrent(&game.world());
    EXPECT_EQ(run.missed(), 0);
    ASSERT_TRUE(app::ShiftRecorder::Singleton().lastEnd);
    EXPECT_EQ(*app::ShiftRecorder::Singleton().lastEnd, file.end);
    engine::World::SetCurrent(nullptr);
}

class DailyHistory : public ::testing::Test {
protected:
    zt::GameHarness h{InLobby(kJan1)};
    std::string folder = h.dataDir() + "/replays";
    void SetUp() override {
        engine::World::SetCurrent(&h.world());
        fs::create_directories(folder);
        app::ShiftRecorder::Singleton().folder = folder;
    }
    // A play of `day` whose replay file is made as the recorder would.
    app::daily::Result Play(const std::string& day, app::daily::Score s, bool assisted = false) {
        const std::string name = "daily-" + day + "-" + std::to_string(++plays_) + ".zreplay";
        std::ofstream(folder + "/" + name) << "x";
        return app::daily::RecordPlay(h.world(), day, s, assisted, folder + "/" + name);
    }
    std::set<std::string> Files() {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }
    int plays_ = 0;
};

TEST_F(DailyHistory, TheDaysBestAnAssistedPlayApartAndTheReplayKept) {
    using S = app::daily::Score;
    struct Case {
        S score;
        bool assisted;
        bool newBest;
        S best;
        std::optional<S> assistedBest;
    };
    const Case cases[] = {
        {{500, 10, 12}, false, true, {500, 10, 12}, {}},
        {{400, 12, 12}, false, false, {500, 10, 12}, {}},             // less takings: not the best
        {{500, 11, 13}, false, true, {500, 11, 13}, {}},              // equal takings, more served
        {{900, 20, 20}, true, false, {500, 11, 13}, S{900, 20, 20}},  // assisted: kept apart
        {{700, 15, 15}, true, false, {500, 11, 13}, S{900, 20, 20}},
        {{600, 12, 14}, false, true, {600, 12, 14}, S{900, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score.money);
        const auto r = Play("2027-01-01", c.score, c.assisted);
        EXPECT_EQ(r.newBest, c.newBest);
        ASSERT_TRUE(r.best);
        EXPECT_EQ(*r.best, c.best);
        EXPECT_EQ(r.assistedBest, c.assistedBest);
    }
    const auto history = app::daily::Load(h.world()).history;
    const auto* day = history.Find("2027-01-01");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->plays, 6);
    // The best's replay stays; so does the last play's until the next (here they are one).
    EXPECT_EQ(Files(), (std::set<std::string>{day->bestReplay}));
    Play("2027-01-01", {10, 1, 1});
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_TRUE(Files().count(day->bestReplay));
}

TEST_F(DailyHistory, ThirtyDaysKeptAsDaysRollOver) {
    for (int d = 0; d < 31; ++d) Play(app::daily::DayOf(kJan1 + d * kDay), {100 + d, 1, 1});
    auto h30 = app::daily::Load(h.world()).history;
    ASSERT_EQ(h30.days.size(), 30u);
    EXPECT_EQ(h30.days.front().day, "2027-01-02");  // the first day rolled off, its replay with it
    EXPECT_EQ(h30.days.back().day, "2027-01-31");
    EXPECT_EQ(Files().size(), 30u);
    // A long gap: only the days of the 30 up to the new one stay (22 to 31 January, and it).
    Play("2027-02-20", {5, 1, 1});
    h30 = app::daily::Load(h.world()).history;
    ASSERT_EQ(h30.days.size(), 11u);
    EXPECT_EQ(h30.days.front().day, "2027-01-22");
    EXPECT_EQ(Files().size(), 11u);
}

TEST_F(DailyHistory, AGarbledStoredHistoryLoadsAsEmptyWithAMessage) {
    const std::string garbled[] = {
        "not json",
        "[]",
        R"({"version":2,"days":[]})",
        R"({"version":1,"days":[{"day":"2027-13-01","plays":1}]})",
        R"({"version":1,"days":[{"day":"2027-01-02","plays":1},{"day":"2027-01-01","plays":1}]})",
        R"({"version":1,"days":[{"day":"2027-01-01","plays":-1}]})",
        R"({"version":1,"days":[{"day":"2027-01-01","plays":1,"best":[5,9,3]}]})",
        R"({"version":1,"days":[{"day":"2027-01-01","plays":1,"bestReplay":"../../csi"}]})",
    };
    for (const auto& text : garbled) {
        SCOPED_TRACE(text);
        h.world().prefs().SetString(app::daily::kHistoryKey, text);
        const auto loaded = app::daily::Load(h.world());
        EXPECT_TRUE(loaded.history.days.empty());
        EXPECT_FALSE(loaded.problem.empty());
        // A play after it starts the history again.
        const auto r = Play("2027-01-01", {50, 2, 3});
        EXPECT_TRUE(r.newBest);
        EXPECT_EQ(app::daily::Load(h.world()).history.days.size(), 1u);
    }
    EXPECT_TRUE(h.Logged("the daily special's history is unreadable"));
}

}  // namespace

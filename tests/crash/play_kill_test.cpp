// The real program, played through its driver (title, lobby, shifts with taps on
// plates and guests, pause, closing the shop, results, again or back to the lobby,
// with hand-made saves in between) and killed with SIGKILL at random moments, round
// after round on the same data folder. After every kill the next start must find a
// store that opens as it is and the save record the game last finished writing, or
// the one it had begun writing when it died.
//
// A second test kills the game around the clock check's restart, where a start once
// wrote a new game over the player's progress.
//
// ZINDORRA_PLAY_CRASH_ROUNDS and ZINDORRA_CLOCK_CRASH_ROUNDS set the number of kills;
// each run is shared out over a few test cases that ctest runs side by side (see
// docs/crash.md).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "crash/CrashRecord.h"
#include "data/Security.h"
#include "game/PlayerWalk.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

std::string Tap(const std::string& path) { return R"({"cmd":"tap","path":")" + path + R"("})"; }
std::string Frames(int n) { return R"({"cmd":"step","frames":)" + std::to_string(n) + "}"; }
std::string Set(const std::string& field, int value) {
    return R"({"cmd":"save.set","field":")" + field + R"(","value":)" + std::to_string(value) + "}";
}

// One session's commands: the way in from the intro (the terms only show on the first
// start; a tap on a node that is not there is answered and skipped), then shifts played
// with random taps. The game changes and stores its record as it goes; the hand-made
// saves keep the stock up and add saves of their own.
std::vector<std::string> Script(std::mt19937& rng) {
    std::vector<std::string> s = {Frames(300), Tap("Canvas/term/board/checkAll"), Frames(60),
                                  Tap("Canvas/start_Button"), Frames(60),
                                  // the story: skipped, its last words tapped
                                  Tap(game::walk::kStorySkip), Tap(game::walk::kStory)};
    const std::string guest = "Canvas/SafeArea/CustomerSystem/Customer";
    const std::string plate = "Canvas/SafeArea/PlateSystem/layouts/layout0/spot";
    for (int shift = 0; shift < 6; ++shift) {
        s.push_back(Set("meat_SaveCount", 1000 + static_cast<int>(rng() % 100)));
        s.push_back(Tap(game::walk::kQuestReward));  // a cleared quest's reward first
        s.push_back(Tap("Canvas/start_Button"));     // the lobby's: open the shop
        s.push_back(Frames(240));                    // the opening sign
        const int moves = 20 + static_cast<int>(rng() % 30);
        for (int m = 0; m < moves; ++m) {
            const int i = static_cast<int>(rng() % 4);
            switch (rng() % 6) {
                case 0:
                case 1:
                    s.push_back(Tap(plate + std::to_string(i) + "/Plate" + std::to_string(i)));
                    break;
                case 2:
                case 3:
                    s.push_back(Tap(guest + std::to_string(i) + "/guest"));
                    break;
                case 4:
                    s.push_back(Frames(5 + static_cast<int>(rng() % 40)));
                    break;
                default:
                    s.push_back(Set("save_Money", 20000 + static_cast<int>(rng() % 100000)));
                    break;
            }
        }
        s.push_back(Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
        s.push_back(Frames(30));
        if (rng() % 3 == 0) {  // back to the grill for a while before closing
            s.push_back(Tap("PauseMenuPopup/board/resume_Button"));
            s.push_back(Frames(60));
            s.push_back(Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
        }
        s.push_back(Tap("PauseMenuPopup/board/stopSales_Button"));
        s.push_back(Tap("PauseMenuPopup/board/confirm/yes_Button"));
        s.push_back(Frames(240));  // the closing sign, then the results
        s.push_back(
            Tap(rng() % 2 ? "SalesEndPopup/board/restart_Button" : "SalesEndPopup/board/lobby_Button"));
        s.push_back(Frames(60));
        s.push_back(Tap("SalesEndPopup/board/lobby_Button"));  // when the shift ran again, leave it
        s.push_back(Frames(30));
    }
    return s;
}

struct Trace {
    std::vector<std::pair<std::string, std::string>> saves;  // stage, digest, in order
    std::string lastScene;
};

Trace ReadTrace(const std::string& logFile) {
    Trace t;
    std::ifstream in(logFile);
    std::string line;
    while (std::getline(in, line)) {
        if (auto at = line.find("] save: "); at != std::string::npos) {
            std::string rest = line.substr(at + 8);
            const auto space = rest.find(' ');
            if (space != std::string::npos)
                t.saves.emplace_back(rest.substr(0, space), rest.substr(space + 1));
        } else if (auto sc = line.find("] ===> scene "); sc != std::string::npos) {
            t.lastScene = line.substr(sc + 13);
        }
    }
    return t;
}

int Rounds(const char* variable, int byDefault, int inSanitizerBuild) {
    const char* v = std::getenv(variable);
    const int n = v ? std::atoi(v) : 0;
#if defined(__SANITIZE_ADDRESS__)
    // Every round starts the whole game again, which the sanitizers make a dozen times slower.
    (void)byDefault;
    const int fallback = inSanitizerBuild;
#else
    (void)inSanitizerBuild;
    const int fallback = byDefault;
#endif
    return n > 0 ? n : fallback;
}

// A long run is shared out over shards that ctest runs in parallel: shard k of n plays
// its part of the rounds with its own seed and data folder.
int ShareOf(int total, int shard, int shards) { return total / shards + (shard < total % shards ? 1 : 0); }

zt::ProcessOptions HomeOf(const zt::TempDir& home) {
    zt::ProcessOptions po;
    po.env = {{"HOME", home.path()},
              {"XDG_DATA_HOME", home.path() + "/xdg"},
              {"XDG_STATE_HOME", home.path() + "/state"}};
    return po;
}

constexpr int kPlayShards = 4;
class CrashDuringPlay : public ::testing::TestWithParam<int> {};

TEST_P(CrashDuringPlay, KilledAtRandomMomentsTheStoreKeepsARecordTheGameCommitted) {
    engine::Log::SetStderr(false);
    zt::TempDir home("zindorra-crash-play");
    const std::string data = home.path() + "/data";
    const std::string logFile = data + "/zindorra.log";
    const zt::ProcessOptions po = HomeOf(home);

    const int shard = GetParam();
    std::mt19937 rng(20261223u + static_cast<unsigned>(shard));
    std::string stored;  // digest of the record on disk after the last round ("" before any)
    int midSave = 0;
    std::map<std::string, int> killedIn;
    const int rounds = ShareOf(Rounds("ZINDORRA_PLAY_CRASH_ROUNDS", 60, 15), shard, kPlayShards);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(logFile);
        const auto script = Script(rng);
        zt::ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", data}, po, error)) << error;
        std::string all;
        for (const auto& line : script) all += line + "\n";
        ASSERT_TRUE(child.Send(all));
        // Wait for a random number of answers, then a little more, and kill it there:
        // the game keeps working through the commands meanwhile.
        const size_t answers = rng() % script.size();
        for (size_t a = 0; a < answers; ++a) ASSERT_TRUE(child.ReadLine(30).has_value()) << child.err();
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(child.pid(), SIGKILL);
        const zt::ProcessResult r = child.Wait(30);
        ASSERT_EQ(r.signal, SIGKILL) << "the game ended by itself with " << r.exitCode << ": " << r.err;

        // What it committed, in order: the last record it finished writing, and any it
        // had started after that.
        const Trace trace = ReadTrace(logFile);
        std::set<std::string> allowed;
        std::string lastWritten = stored;
        size_t after = 0;
        for (size_t i = 0; i < trace.saves.size(); ++i) {
            ASSERT_NE(trace.saves[i].first, "refused") << "the disk refused a save";
            if (trace.saves[i].first == "written") {
                lastWritten = trace.saves[i].second;
                after = i + 1;
            }
        }
        allowed.insert(lastWritten);
        for (size_t i = after; i < trace.saves.size(); ++i) allowed.insert(trace.saves[i].second);
        if (!trace.saves.empty() && trace.saves.back().first == "writing") ++midSave;
        ++killedIn[trace.lastScene.empty() ? "start" : trace.lastScene];

        // The next start of the game.
        auto prefs = store::OpenPrefsStore(data);
        ASSERT_FALSE(prefs->health().damagedSetAside) << prefs->health().message;
        ASSERT_FALSE(prefs->health().memoryOnly) << prefs->health().message;
        const std::string text = prefs->GetString("csi").value_or("");
        if (lastWritten.empty() && text.empty()) continue;  // killed before the first save of all
        const std::string digest = Data::Security::GetMD5String(text);
        EXPECT_TRUE(allowed.count(digest)) << "the stored record is none the game committed; last written "
                                           << lastWritten << ", " << trace.saves.size() << " saves traced";
        Info::Chef_Save_Item decoded;
        const auto d = decoded.FromStoredText(text);
        ASSERT_TRUE(d.parsed && d.clean) << d.problem;
        EXPECT_EQ(crashtest::LoadAsTheGameWould(prefs), Info::Chef_Save_Item::LoadStatus::Ok);
        stored = digest;
        if (HasFailure()) break;
    }
    std::string where;
    for (const auto& [scene, n] : killedIn) where += " " + scene + " " + std::to_string(n);
    std::cout << "shard " << shard << ": " << rounds << " kills survived; " << midSave
              << " between the start and the end of a save; killed in:" << where << "\n";
    engine::Log::SetStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashDuringPlay, ::testing::Range(0, kPlayShards));

// ---------------------------------------------------------------------------
// Kills around the clock check. Every round sets the device clock before the record's
// first start, so the title's check fails: it stores the save marker as 0 and starts
// the title again, whose start-up then runs the first run over the record it keeps.
// The game is stepped one frame a command, so the test knows when the title has come
// up, and kills it right there (between the marker written and the restart) or a few
// frames and a moment later. The progress of the first session must be in every
// record that is stored afterwards, and in the one the last, unkilled start goes on with.

constexpr int kClockShards = 2;
class CrashInClockCheck : public ::testing::TestWithParam<int> {};

bool LogHas(const std::string& logFile, const std::string& part) {
    std::ifstream in(logFile);
    std::string line;
    while (std::getline(in, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The stored record as the next start finds it; fails the test when it is not clean.
Info::Chef_Save_Item StoredRecord(const std::string& data) {
    Info::Chef_Save_Item r;
    auto prefs = store::OpenPrefsStore(data);
    EXPECT_FALSE(prefs->health().damagedSetAside) << prefs->health().message;
    EXPECT_FALSE(prefs->health().memoryOnly) << prefs->health().message;
    const auto d = r.FromStoredText(prefs->GetString("csi").value_or(""));
    EXPECT_TRUE(d.parsed && d.clean) << d.problem;
    EXPECT_EQ(crashtest::LoadAsTheGameWould(prefs), Info::Chef_Save_Item::LoadStatus::Ok);
    return r;
}

// Runs one whole session to the title and a quit.
void PlayToTheTitle(const std::string& data, const zt::ProcessOptions& po,
                    const std::vector<std::string>& more) {
    std::string all = Frames(400) + "\n";
    for (const auto& line : more) all += line + "\n";
    all += R"({"cmd":"quit"})"
           "\n";
    zt::ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", data}, po, error)) << error;
    ASSERT_TRUE(child.Send(all));
    const zt::ProcessResult r = child.Wait(60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

TEST_P(CrashInClockCheck, KilledWhileTheClockCheckStartsOverTheProgressStays) {
    engine::Log::SetStderr(false);
    zt::TempDir home("zindorra-crash-clock");
    const std::string data = home.path() + "/data";
    const std::string logFile = data + "/zindorra.log";
    const zt::ProcessOptions po = HomeOf(home);
    const int shard = GetParam();
    std::mt19937 rng(1225u + static_cast<unsigned>(shard));

    ASSERT_NO_FATAL_FAILURE(PlayToTheTitle(data, po, {Set("save_Ruby", 4242), Set("meat_Level", 7)}));
    auto expectProgress = [&](const char* when) {
        const auto r = StoredRecord(data);
        EXPECT_EQ(r.save_Ruby, 4242) << when;
        EXPECT_EQ(r.meat_Level, 7) << when;
    };
    expectProgress("after the first session");
    // Every later start would show the maker's other games before the title; this
    // player has turned that panel off, so each start goes straight to the clock check.
    ASSERT_TRUE(store::OpenPrefsStore(data)->SetInt("moreGames_Option", 1));

    const int rounds = ShareOf(Rounds("ZINDORRA_CLOCK_CRASH_ROUNDS", 40, 10), shard, kClockShards);
    int kills = 0, markerLeftAtZero = 0;
    // Each round's clock is earlier than any first start before it.
    int64_t clock = 1577836800;  // 2020-01-01T00:00:00Z
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        clock -= 2 * 86400;
        fs::remove(logFile);
        zt::ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", data}, po, error)) << error;
        ASSERT_TRUE(child.Send(R"({"cmd":"clock","utc":")" + engine::FormatIsoUtc(clock) + "\"}\n"));
        ASSERT_TRUE(child.ReadLine(30).has_value()) << child.err();
        bool title = false;
        for (int f = 0; f < 1200 && !title; ++f) {
            ASSERT_TRUE(child.Send(Frames(1) + "\n"));
            ASSERT_TRUE(child.ReadLine(30).has_value()) << child.err();
            title = LogHas(logFile, "] ===> scene Title");
        }
        ASSERT_TRUE(title) << "the title never came up";
        // 0: in the frame of the check itself; else that many frames later and a moment.
        const int later = static_cast<int>(rng() % 4);
        if (later > 0) {
            std::string steps;
            for (int f = 0; f < later; ++f) steps += Frames(1) + "\n";
            ASSERT_TRUE(child.Send(steps));
            for (int f = 0; f + 1 < later; ++f) ASSERT_TRUE(child.ReadLine(30).has_value()) << child.err();
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
        ::kill(child.pid(), SIGKILL);
        const zt::ProcessResult r = child.Wait(30);
        ASSERT_EQ(r.signal, SIGKILL) << "the game ended by itself with " << r.exitCode << ": " << r.err;
        ++kills;
        if (store::OpenPrefsStore(data)->GetInt("isSav_CSI").value_or(0) == 0) ++markerLeftAtZero;
        expectProgress("after the kill");
    }
    // A start that is not killed goes on with the progress too.
    ASSERT_NO_FATAL_FAILURE(PlayToTheTitle(data, po, {}));
    expectProgress("after the last start");
    std::cout << "shard " << shard << ": " << kills << " kills around the clock check, " << markerLeftAtZero
              << " of them with the save marker left at 0\n";
    engine::Log::SetStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashInClockCheck, ::testing::Range(0, kClockShards));

}  // namespace

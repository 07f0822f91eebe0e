// A short soak: the bot plays shifts through the driver with every invariant checked
// after every frame. ZINDORRA_SOAK_SHIFTS and ZINDORRA_SOAK_SEED change the run (a
// sanitizer build plays fewer shifts); docs/soak.md has the long run.
#include "tools/soak/Soak.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameHarness.h"

namespace {

// A sanitizer build runs many times slower: it plays fewer shifts unless told otherwise.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultShifts = 5;
#else
constexpr int kDefaultShifts = 20;
#endif

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Soak, ShiftsPlayedThroughTheDriverKeepEveryInvariant) {
    soak::Options o;
    o.shifts = EnvInt("ZINDORRA_SOAK_SHIFTS", kDefaultShifts);
    o.seed = static_cast<uint64_t>(EnvInt("ZINDORRA_SOAK_SEED", 1));
    zt::TempDir out("zindorra-soak-test");
    o.failureFile = out.File("failure.jsonl");
    o.report = out.File("report.json");
    soak::Result r = soak::Run(o);
    ASSERT_TRUE(r.ok) << "seed " << r.seed << ", shift " << r.failShift << ", frame " << r.failFrame << ": "
                      << r.error << "\nlines sent:\n"
                      << Slurp(r.failureFile);
    EXPECT_EQ(r.shifts, o.shifts);
    EXPECT_GT(r.served, 0);
    // Twenty shifts clear quests: the story was read and their rewards claimed.
    if (o.shifts >= 20) {
        EXPECT_GT(r.questRewards, 0);
    }
    EXPECT_GT(r.saves, r.shifts);  // a save for every settlement at least, each read back from disk
    auto report = nlohmann::json::parse(Slurp(o.report));
    EXPECT_EQ(report["finished"], true);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["shifts"], o.shifts);
}

TEST(Soak, TheSameSeedPlaysTheSameGame) {
    soak::Options o;
    o.shifts = 3;
    o.seed = 99;
    soak::Result a = soak::Run(o), b = soak::Run(o);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.commands, b.commands);
    EXPECT_EQ(a.checks, b.checks);
    EXPECT_EQ(a.saves, b.saves);
    EXPECT_EQ(a.served, b.served);
}

// The lines the bot sent are a script for the program itself: `zindorra --driver` on a
// fresh folder plays the same game and ends with the same save record.
TEST(Soak, TheProgramReplaysTheLinesToTheSameRecord) {
    zt::TempDir out("zindorra-soak-test");
    soak::Options o;
    o.shifts = 4;
    o.seed = 31;
    o.linesFile = out.File("lines.jsonl");
    soak::Result r = soak::Run(o);
    ASSERT_TRUE(r.ok) << r.error;

    zt::ProcessOptions p;
    p.stdinText = Slurp(o.linesFile) + "{\"cmd\":\"save.get\"}\n";
    p.env["LANG"] = "en_US.UTF-8";
    p.unsetEnv = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    zt::ProcessResult run = zt::RunGame({"--driver", "--data-dir", out.File("data")}, p);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    auto answer = nlohmann::ordered_json::parse(last);
    EXPECT_EQ(run.out.find("\"ok\":false"), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_EQ(answer["save"].dump(), r.finalSave);
}

// Money given outside a settlement is caught, and the lines written on the failure
// bring the same failure back when they are replayed.
TEST(Soak, ABrokenInvariantStopsTheRunWithLinesThatReplayIt) {
    zt::TempDir out("zindorra-soak-test");
    const std::string script = out.File("script.jsonl");
    std::ofstream(script) << R"({"cmd":"clock","utc":"2027-01-01T00:00:00Z","offset":0}
{"cmd":"seed","value":5}
{"cmd":"step","seconds":5}
{"cmd":"tap","path":"Canvas/term/board/checkAll"}
{"cmd":"step","seconds":1}
{"cmd":"tap","path":"Canvas/start_Button"}
{"cmd":"step","seconds":2}
{"cmd":"scene"}
{"cmd":"save.set","field":"save_Money","value":123}
{"cmd":"step","frames":10}
)";
    soak::Options o;
    o.replay = script;
    o.failureFile = out.File("failure.jsonl");
    soak::Result r = soak::Run(o);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.invariant, "money") << r.error;
    EXPECT_NE(r.error.find("outside a settlement (scene Lobby)"), std::string::npos) << r.error;
    EXPECT_EQ(r.failShift, 1);

    // The failure file holds the lines up to the one whose frame broke it, and
    // replays to the same fault in the same frame.
    std::string lines = Slurp(o.failureFile);
    EXPECT_NE(lines.find("save_Money"), std::string::npos);
    soak::Options again;
    again.replay = o.failureFile;
    again.failureFile = out.File("again.jsonl");
    soak::Result r2 = soak::Run(again);
    EXPECT_EQ(r2.invariant, "money");
    EXPECT_EQ(r2.failFrame, r.failFrame);
}

}  // namespace

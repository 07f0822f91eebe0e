// Every lobby action a player takes, killed at each of its commits: just before the
// commit runs and just after it returned (a preload shim on SQLite's step,
// child/commit_kill_shim.c, sends SIGKILL). After the kill the store must hold the
// record as it was before the action or as it is after it, whole: never a reward paid
// with its row unmarked, nor a price taken for nothing.
//
// The game runs in a child: this test binary again, filtered to ActionKillChild.Run,
// which walks a new player into the lobby, sets the action's stage, commits it, and
// runs the action in one frame. It prints the records and the commit counts around
// the action; the parent replays the same child once per kill point.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mail.h"
#include "data/GlobalDefine.h"
#include "lobby/QuestSystem.h"
#include "lobby/Upgrades.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "temple/TempleActions.h"

namespace fs = std::filesystem;

namespace {

using Record = Info::Chef_Save_Item;

struct Action {
    const char* name;
    std::function<void(zt::GameHarness&, Record&)> stage;  // committed before the action
    std::function<void(zt::GameHarness&)> act;             // one frame's work (or one tap)
    bool tap = false;                                      // `act` taps (a frame of its own)
};

constexpr const char* kShop = "Canvas/PageView/content/page_0/ShopPage";

void ShowShop(zt::GameHarness& h) {
    ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_0"));
    h.StepSeconds(1.5);
}
void AllUnitsBuilt(Record& r) {
    r.temple_Open_Step = temple::kUnitCount;
    r.isTemple_Open = 0;
    for (auto& l : r.temple_Unit_Level) l = 1;
}

const std::vector<Action>& Actions() {
    static const std::vector<Action> a = {
        {"pass_claim_daily_left",
         [](zt::GameHarness& h, Record& r) {
             r.passDaily = {0, 0, 2000};
             ShowShop(h);
             ASSERT_TRUE(h.Tap(std::string(kShop) + "/tabs/pass_Tab"));
             h.StepFrames(2);
         },
         [](zt::GameHarness& h) {
             engine::Node* rows = h.Find(std::string(kShop) + "/pass_View/rows");
             ASSERT_TRUE(rows && !rows->children().empty());
             ASSERT_TRUE(h.Tap(rows->children()[0]->Path() + "/left"));
         },
         true},
        {"buff_box_items", [](zt::GameHarness& h, Record&) { ShowShop(h); },
         [](zt::GameHarness& h) { ASSERT_TRUE(h.Tap(std::string(kShop) + "/buff_View/grid/box_4")); }, true},
        {"mail_claim",
         [](zt::GameHarness& h, Record& r) {
             r.save_Mail_AD_Time[0] = Info::TimeToText(Info::UtcNow() - 86400);
             Info::My::Singleton().mail_Time[0] = Info::UtcNow() - 86400;
             (void)h;
         },
         [](zt::GameHarness& h) { mail::Claim(0, h.world().random); }},
        {"quest_reward", [](zt::GameHarness&, Record& r) { r.quest_Current_Count = 1000000; },
         [](zt::GameHarness&) {
             auto& q = lobby::QuestSystem::Singleton();
             q.Initialize();
             q.Check_Quest_Clear();
             q.Quest_GetReward();
         }},
        {"upgrade_grill",
         [](zt::GameHarness&, Record& r) {
             r.save_Money = 10000000;
             r.kitchen_Level = 20;
         },
         [](zt::GameHarness&) { upgrades::Buy(Data::ItemType::Grill); }},
        {"upgrade_mission_item",
         [](zt::GameHarness&, Record& r) {
             r.kitchen_Level = 20;
             r.save_Money = 10000000;
             r.save_Ruby = 100000;
             for (auto& m : r.mission_Count) m = 1000000;
         },
         [](zt::GameHarness&) { upgrades::Buy(Data::ItemType::AutoGrill); }},
        {"temple_construction_start",
         [](zt::GameHarness&, Record& r) {
             r.save_Money = 10000000;
             r.save_Ruby = 100000;
         },
         [](zt::GameHarness&) { temple::StartConstruction(); }},
        {"temple_construction_finish_now",
         [](zt::GameHarness&, Record& r) {
             r.save_Money = 10000000;
             r.save_Ruby = 100000;
             temple::StartConstruction();
         },
         [](zt::GameHarness&) { temple::FinishConstructionNow(); }},
        {"temple_construction_on_time",
         [](zt::GameHarness& h, Record& r) {
             r.save_Money = 10000000;
             temple::StartConstruction();
             h.clock().Advance(30 * 86400);
         },
         [](zt::GameHarness&) { temple::CompleteConstruction(); }},
        {"temple_level_up_start",
         [](zt::GameHarness&, Record& r) {
             AllUnitsBuilt(r);
             r.save_Money = 100000000;
             r.save_Ruby = 100000;
         },
         [](zt::GameHarness&) { temple::StartLevelUp(1); }},
        {"temple_level_up_finish_now",
         [](zt::GameHarness&, Record& r) {
             AllUnitsBuilt(r);
             r.save_Money = 100000000;
             r.save_Ruby = 100000;
             temple::StartLevelUp(1);
         },
         [](zt::GameHarness&) { temple::FinishLevelUpNow(1); }},
        {"temple_money_reward",
         [](zt::GameHarness& h, Record& r) {
             AllUnitsBuilt(r);
             Info::My::Singleton().Set_Temple_Reward_Time(0, Info::UtcNow());
             h.clock().Advance(3600);
         },
         [](zt::GameHarness&) { temple::CollectReward(0); }},
        {"temple_offering_with_items",
         [](zt::GameHarness&, Record& r) {
             AllUnitsBuilt(r);
             r.save_Ruby = 5000;
         },
         [](zt::GameHarness&) {
             temple::Offer o;
             o.tab = 1;
             o.ruby = 35;
             o.meat = 10;
             o.scraper = 2;
             temple::BookOffering(o, 4200);
         }},
    };
    return a;
}

long ShimCommits() {
    using Fn = long (*)();
    static Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "zindorra_shim_commits"));
    return fn ? fn() : -1;
}

// The stored record, decoded (null when none is readable), from a store opened on its
// own, as the next start would open it.
nlohmann::json StoredRecord(const std::string& dir, std::string* problem) {
    auto store = store::OpenPrefsStore(dir);
    const auto& health = store->health();
    if (health.damagedSetAside || health.memoryOnly)
        *problem = "store did not open cleanly: " + health.message;
    Record r;
    auto d = r.FromStoredText(store->GetString("csi").value_or(""));
    if (!d.parsed || !d.clean) return nullptr;
    return nlohmann::json::parse(r.ToJson());
}

}  // namespace

// The child: runs only when the parent starts it.
TEST(ActionKillChild, Run) {
    const char* dir = std::getenv("ZINDORRA_ACTION_DIR");
    const char* name = std::getenv("ZINDORRA_ACTION");
    if (!dir || !name) GTEST_SKIP() << "started by ActionKill only";
    const Action* action = nullptr;
    for (const auto& a : Actions())
        if (std::string(a.name) == name) action = &a;
    ASSERT_NE(action, nullptr) << name;

    zt::HarnessOptions o;
    o.dataDir = dir;
    zt::GameHarness h(o);
    zt::WalkToLobby(h);
    auto& record = Record::Singleton();
    action->stage(h, record);
    record.MarkChanged();
    ASSERT_TRUE(h.world().Commit());
    h.StepFrames(2);  // whatever the stage set in motion settles
    const auto before = record.ToJsonValue();
    const long commitsBefore = ShimCommits();
    if (action->tap) {
        action->act(h);
    } else {
        h.world().AddTimer(
            nullptr, [&] { action->act(h); }, 0, 0, false);
        h.StepFrames(1);
    }
    const auto after = record.ToJsonValue();
    const long commitsAfter = ShimCommits();
    nlohmann::json out = {{"before", before},
                          {"after", after},
                          {"commitsBefore", commitsBefore},
                          {"commitsAfter", commitsAfter}};
    std::printf("ACTION-RESULT %s\n", out.dump().c_str());
    std::fflush(stdout);
}

TEST(ActionKill, EveryActionIsOnDiskWholeOrNotAtAll) {
    const std::string shim = ZINDORRA_COMMIT_SHIM;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    auto runChild = [&](const std::string& action, const std::string& dir, long killAt, const char* when) {
        zt::ProcessOptions p;
        p.binary = self;
        p.timeoutSeconds = 120;
        p.env = {{"ZINDORRA_ACTION", action}, {"ZINDORRA_ACTION_DIR", dir}, {"LD_PRELOAD", shim}};
        // Under the sanitizers their runtime is not the first library any more.
        const char* asan = std::getenv("ASAN_OPTIONS");
        p.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
        if (killAt > 0) {
            p.env["ZINDORRA_KILL_COMMIT"] = std::to_string(killAt);
            p.env["ZINDORRA_KILL_WHEN"] = when;
        }
        return zt::RunProcess({"--gtest_filter=ActionKillChild.Run"}, p);
    };
    int points = 0;
    for (const auto& a : Actions()) {
        SCOPED_TRACE(a.name);
        zt::TempDir ref("zindorra-action");
        auto res = runChild(a.name, ref.path(), 0, "");
        const auto at = res.out.find("ACTION-RESULT ");
        ASSERT_NE(at, std::string::npos) << res.out << res.err;
        const auto line = res.out.substr(at + 14, res.out.find('\n', at) - at - 14);
        const auto j = nlohmann::json::parse(line);
        const long c0 = j["commitsBefore"], c1 = j["commitsAfter"];
        ASSERT_GE(c0, 0) << "the commit shim is not loaded";
        EXPECT_NE(j["before"], j["after"]) << "the action changed nothing";
        // One action, one commit.
        EXPECT_EQ(c1 - c0, 1);
        for (long k = c0 + 1; k <= c1; ++k)
            for (const char* when : {"before", "after"}) {
                SCOPED_TRACE(std::string(when) + " commit " + std::to_string(k));
                zt::TempDir dir("zindorra-action");
                auto killed = runChild(a.name, dir.path(), k, when);
                EXPECT_EQ(killed.signal, SIGKILL) << killed.err;
                std::string problem;
                const auto stored = StoredRecord(dir.path(), &problem);
                EXPECT_TRUE(problem.empty()) << problem;
                const bool whole = stored == j["before"] || stored == j["after"];
                EXPECT_TRUE(whole) << "stored: " << stored.dump() << "\nbefore: " << j["before"].dump()
                                   << "\nafter: " << j["after"].dump();
                ++points;
            }
    }
    std::printf("kill points: %d\n", points);
}

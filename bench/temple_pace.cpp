// Not a figure of speed: the temple's pace over weeks of play, simulated on the
// headless game. The temple side is the real thing (the temple table, its rules and
// the UTC clock of a headless world: constructions, level-ups and the three timed
// rewards); the shifts are the play model of docs/economy.md (one quest a shift, the
// money of the meat grade reached, rubies from quests and ruby guests), raised by the
// real temple bonuses. Prints a Markdown table: day → units built, levels, rewards.
//   bench_temple_pace [DAYS] [SHIFTS_A_DAY] [TEMPLE_SHARE_PERCENT]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchGame.h"
#include "app/TempleLink.h"
#include "data/GameplayTables.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "temple/TempleActions.h"
#include "temple/Temple_Buff_System.h"

namespace {

// The play model: money and rubies of the n-th shift (quest n).
double ShiftMoney(int n) {
    const int q = std::min(n, 534);
    const int grade = std::min(40, 40 * q / 470);
    const auto* meat = Data::NewMeatData::Singleton().GetData(grade);
    const double served = 8 + q / 20.0, pieces = served * (1.7 + q / 200.0);
    return pieces * (meat ? meat->meat_SellPrice : 0) * 1.15;
}
constexpr double kRubiesPerShift = 36;  // 19,000 quest rubies over 534 quests, and the ruby guests

}  // namespace

int main(int argc, char** argv) {
    const int days = argc > 1 ? std::atoi(argv[1]) : 42;
    const int shiftsADay = argc > 2 ? std::atoi(argv[2]) : 20;
    const int share = argc > 3 ? std::atoi(argv[3]) : 35;
    engine::Log::SetStderr(false);
    headless::HeadlessGame g(benchgame::Options());
    g.Boot();
    g.StepSeconds(1);
    engine::World::SetCurrent(&g.world());
    auto& clock = *g.manualClock();
    auto& save = Info::Chef_Save_Item::Singleton();
    // The temple's purse: the share of the takings the player gives the temple (the
    // rest buys meat and upgrades), all temple rewards, and rubies for the ruby units.
    // It starts with what a new player holds (20,000 money, 1,000 rubies).
    int shift = 0;
    long long fromRewards = 0;
    using namespace temple;
    auto tend = [&] {
        for (int k = 0; k < 3; ++k) {
            const int got = CollectReward(k);
            if (got > 0 && k == 0) fromRewards += got;
        }
        if (ConstructionReady()) CompleteConstruction();
        if (!ConstructionRunning() && !AllBuilt()) StartConstruction();
        if (AllBuilt()) {
            for (int u = 0; u < kUnitCount; ++u)
                if (LevelUpReady(u)) CollectLevelUp(u);
            // The cheapest level first, as many at once as the purse allows.
            for (int tries = 0; tries < kUnitCount; ++tries) {
                int best = -1;
                long long bestCost = 0;
                for (int u = 0; u < kUnitCount; ++u) {
                    if (LevelUpRunning(u)) continue;
                    const auto* row = Data::Temple_Data::Singleton().GetData(u);
                    const long long cost =
                        1LL * save.temple_Unit_Level[static_cast<size_t>(u)] * row->up_Cost;
                    const bool ruby = row->unit != 0;
                    if ((ruby ? save.save_Ruby : save.save_Money) < cost) continue;
                    // Compare in money: a ruby is worth about 100 money at the offering.
                    const long long worth = ruby ? cost * 100 : cost;
                    if (best < 0 || worth < bestCost) best = u, bestCost = worth;
                }
                if (best < 0 || StartLevelUp(best) != Outcome::Ok) break;
            }
        }
    };
    std::printf("| day | shifts | units built | levels | shift length | money from the temple so far |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
    for (int day = 1; day <= days; ++day) {
        // Two sittings a day, half the shifts each, twelve hours apart.
        for (int sitting = 0; sitting < 2; ++sitting) {
            tend();
            for (int s = 0; s < shiftsADay / 2; ++s) {
                ++shift;
                auto& link = TempleLink::Singleton();
                link.Initialize();
                const double money =
                    ShiftMoney(shift) * (100 + link.total_Coin_Bonus) / 100.0 * share / 100.0;
                const double rubies = kRubiesPerShift * (100 + link.total_Ruby_Bonus) / 100.0;
                save.save_Money = AddCount(save.save_Money, static_cast<long long>(money));
                save.save_Ruby = AddCount(save.save_Ruby, static_cast<long long>(rubies));
                clock.Advance(120);  // a shift with its lobby visit
                tend();
            }
            clock.Advance(12 * 3600 - shiftsADay / 2 * 120);
        }
        int levels = 0;
        for (int l : save.temple_Unit_Level) levels += l;
        TempleLink::Singleton().Initialize();
        const int built = NextUnit();
        if (day <= 7 || day % 7 == 0 || day == days)
            std::printf("| %d | %d | %d | %d | %d s | %lld |\n", day, shift, built, levels,
                        save.play_Time + TempleLink::Singleton().total_Time_Bonus, fromRewards);
    }
    return 0;
}

// Not a figure of the gate: the daily special as the test cook plays it, one line a day
// for DAYS days from 2027-01-01 (default 14), acting every quarter second as a steady
// player would, then the least, middle and most of each column:
//   bench_daily_table [DAYS]
// docs/economy.md's table of the daily special comes from this output.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/DailySpecial.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "tests/support/ShiftBot.h"

namespace {

struct Day {
    std::string date;
    int guests = 0, served = 0, money = 0, seconds = 0, meatLeft = 0;
    const char* end = "";
};

Day Play(int64_t utc) {
    headless::GameOptions o = benchgame::Options();
    o.firstScene = "Lobby";
    o.utc = utc;
    headless::HeadlessGame g(std::move(o));
    g.Boot();
    engine::World::SetCurrent(&g.world());
    Day d;
    d.date = app::daily::DayOf(utc);
    app::daily::Start(g.world(), [] { GameManager::ChangeScene("InGame"); });
    for (long long f = 0; f < 60LL * 600; ++f) {
        g.StepFrames(1);
        engine::World::SetCurrent(&g.world());
        InGame* s = InGame::Singleton();
        if (!s || !s->state.isInitialize) continue;
        if (s->state.isEndGame) break;
        if (f % 15 == 0 && UIManager::isZeroStack()) zt::ShiftBot::Act();
        d.seconds = static_cast<int>(s->state.now_Playtime);
    }
    InGame* s = InGame::Singleton();
    CustomerSystem* c = CustomerSystem::Singleton();
    if (s && c) {
        d.guests = c->spawnCount;
        d.served = c->satisfiedCount;
        d.money = s->state.money;
        d.meatLeft = s->RemainMeatCount();
        d.end = s->state.hearts.curHp <= 0 ? "hearts" : s->state.play_Time <= 0 ? "clock" : "?";
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderr(false);
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 14;
    const int64_t jan1 = 1798761600;  // 2027-01-01T00:00:00Z
    std::vector<Day> all;
    std::printf("date,guests,served,takings,seconds,meat_left,ended_by\n");
    for (int i = 0; i < days; ++i) {
        Day d = Play(jan1 + 3600 + static_cast<int64_t>(i) * 86400);
        std::printf("%s,%d,%d,%d,%d,%d,%s\n", d.date.c_str(), d.guests, d.served, d.money, d.seconds,
                    d.meatLeft, d.end);
        all.push_back(d);
    }
    auto column = [&](const char* name, int Day::*field) {
        std::vector<int> v;
        for (auto& d : all) v.push_back(d.*field);
        std::sort(v.begin(), v.end());
        std::printf("%s: least %d, middle %d, most %d\n", name, v.front(), v[v.size() / 2], v.back());
    };
    column("guests", &Day::guests);
    column("served", &Day::served);
    column("takings", &Day::money);
    column("seconds", &Day::seconds);
    column("meat left", &Day::meatLeft);
    return 0;
}

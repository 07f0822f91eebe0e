// A coarse step (--sim-step) is for long simulations: it must play the same game as
// the players' 1/60 s closely enough that a balance table or a soak run drawn from it
// holds. The same seeded shifts, played by the same cook acting every quarter second,
// at both steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"
#include "support/ShiftBot.h"

namespace {

struct Outcome {
    int money = 0, served = 0, angry = 0;
};

// One shift of four minutes on the middle grill, from its opening to its end, the cook
// acting every 0.25 game seconds whatever the step. The outcome is read when the shift
// ends (its clock ran out): money earned, guests served, guests who left angry.
Outcome PlayShift(uint64_t seed, float step) {
    headless::GameOptions g = zt::ProgramLikeOptions();
    g.seed = seed;
    g.locale = "en_US";
    g.frameTime = step;
    g.firstScene = "InGame";
    auto registerGame = g.setup;
    g.setup = [registerGame](engine::World& w) {
        registerGame(w);
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = 2;
        save.play_Time = 240;
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    engine::World::SetCurrent(&game.world());
    Outcome out;
    const int framesPerAct = std::max(1, static_cast<int>(std::lround(0.25 / step)));
    for (long long f = 0; game.time() < 600; ++f) {
        InGame* shift = InGame::Singleton();
        if (shift && shift->state.isEndGame) {
            out.money = shift->state.money;
            out.served = CustomerSystem::Singleton()->satisfiedCount;
            out.angry = CustomerSystem::Singleton()->timeOutCount;
            break;
        }
        if (f % framesPerAct == 0) {
            // The hearts would end the shift at a moment chance decides; kept up, the
            // shift runs its whole clock and both steps are compared over equal time.
            if (InGame* s = InGame::Singleton()) s->state.hearts.curHp = s->state.hearts.maxHp;
            zt::ShiftBot::Act();
        }
        game.StepFrames(1);
    }
    engine::World::SetCurrent(nullptr);
    return out;
}

TEST(SimStep, CoarseStepPlaysShiftsLikeTheTrueFrame) {
    engine::Log::SetStderr(false);
    // Guests come at moments chance decides, and a seat taken a quarter second later
    // draws the next guest differently: past the first few guests the same seed plays
    // a different shift at each step, as two seeds do. So what must agree is what the
    // shifts come to. Over 32 seeds, per shift on average: money and served guests
    // within 8 %, angry guests within 1.5; and no coarse shift outside the range of the
    // 1/60 s shifts, widened by 15 %. (Measured with each shift drawing from its own seed:
    // +1.4 % money, +0.0 % served, +0.0 angry guests; twelve seeds alone came to +9.5 %
    // money, too few to hold the bound.)
    const int kSeeds = 32;
    Outcome fineSum, coarseSum, lo{1 << 30, 1 << 30, 1 << 30}, hi;
    std::vector<Outcome> coarse;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        Outcome f = PlayShift(seed, headless::kFrameTime);
        Outcome c = PlayShift(seed, 0.25f);
        ASSERT_GT(f.served, 10) << "seed " << seed << ": the cook must really play the shift";
        fineSum.money += f.money, fineSum.served += f.served, fineSum.angry += f.angry;
        coarseSum.money += c.money, coarseSum.served += c.served, coarseSum.angry += c.angry;
        lo = {std::min(lo.money, f.money), std::min(lo.served, f.served), std::min(lo.angry, f.angry)};
        hi = {std::max(hi.money, f.money), std::max(hi.served, f.served), std::max(hi.angry, f.angry)};
        coarse.push_back(c);
    }
    auto mean = [&](int sum) { return static_cast<double>(sum) / kSeeds; };
    EXPECT_NEAR(mean(coarseSum.money), mean(fineSum.money), 0.08 * mean(fineSum.money));
    EXPECT_NEAR(mean(coarseSum.served), mean(fineSum.served), 0.08 * mean(fineSum.served));
    EXPECT_NEAR(mean(coarseSum.angry), mean(fineSum.angry), 1.5);
    for (size_t i = 0; i < coarse.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        const Outcome& c = coarse[i];
        EXPECT_GE(c.money, 0.85 * lo.money);
        EXPECT_LE(c.money, 1.15 * hi.money);
        EXPECT_GE(c.served, 0.85 * lo.served);
        EXPECT_LE(c.served, 1.15 * hi.served);
        EXPECT_LE(c.angry, 1.15 * hi.angry + 1);
    }
    engine::Log::SetStderr(true);
}

}  // namespace

// Two games alive in one process, their shifts played turn about frame by frame: each
// world's parts find only that world's objects, and each shift settles into its own
// save record. A shared object kept in a static would hand one world the other's
// shift (world A serving into world B's takings), which is what this catches.
#include <gtest/gtest.h>

#include "ShiftFixture.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/UIManager.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/OrderInfo.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/SalesEndPopup.h"
#include "grill/UIRewardPool.h"
#include "presentation/SoundContainer.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

using Define::MeatState;

// One player at one world's grill.
struct Player {
    explicit Player(uint64_t seed, float seconds) : h(Options(seed)), shiftSeconds(seconds) {}
    static zt::HarnessOptions Options(uint64_t seed) {
        auto o = shifttest::InShift();
        o.seed = seed;
        return o;
    }
    engine::World& w() { return h.world(); }
    InGame* game() { return w().slots.Find<InGame>(); }

    zt::GameHarness h;
    float shiftSeconds;
    bool clockSet = false, settled = false;
    int moneyBefore = 0, takings = 0, served = 0;
    int othersServedWhileMine = 0;

    // A few frames of play: lay meat, take off what is done, serve what is in store,
    // and leave the results for the lobby.
    void Play(Player& other) {
        engine::World::SetCurrent(&w());
        InGame* g = game();
        if (g && !clockSet && g->state.isInitialize) {
            clockSet = true;
            moneyBefore = w().slots.Find<Info::Chef_Save_Item>()->save_Money;
            g->state.play_Time = shiftSeconds;
        }
        if (g && !g->state.isEndGame) {
            PlateSystem* rack = w().slots.Find<PlateSystem>();
            for (int i = 0; i < PlateSystem::PlatesInUse(); ++i) {
                PlateItem* p = rack->plateItemList[i];
                if (p->state == MeatState::None || p->noticeShown()) h.TryTap(p->node()->Path());
            }
            CustomerSystem* guests = w().slots.Find<CustomerSystem>();
            for (Customer* c : guests->SpawnList()) {
                if (rack->trays[c->orderType] < c->orderCount) continue;
                // Every guest seated here belongs to this world's tree.
                EXPECT_EQ(c->node()->world(), &w());
                const int theirs = other.servedSoFar();
                h.Tap(c->orderInfo->node()->Path());
                h.StepFrames(1);
                ++served;
                if (other.servedSoFar() != theirs) ++othersServedWhileMine;
                break;
            }
            takings = g->state.money;
        }
        if (g && g->state.isEndGame) settled = true;
        if (auto* results = w().slots.Find<UIManager>()->FindUI<SalesEndPopup>(); results && results->shown())
            h.Tap(results->node()->Path() + "/board/lobby_Button");
        h.StepFrames(5);
    }
    int servedSoFar() {
        auto* guests = w().slots.Find<CustomerSystem>();
        return guests ? guests->satisfiedCount : 0;
    }
};

TEST(TwoWorlds, EachPlaysItsOwnShiftAndSeesOnlyItsOwnObjects) {
    Player a(1, 20), b(2, 30);
    a.h.StepFrames(1);
    b.h.StepFrames(1);
    ASSERT_NE(a.game(), nullptr);
    ASSERT_NE(b.game(), nullptr);

    // Every manager, scene object and shared object is a world's own.
    EXPECT_NE(a.game(), b.game());
    EXPECT_NE(a.w().slots.Find<PlateSystem>(), b.w().slots.Find<PlateSystem>());
    EXPECT_NE(a.w().slots.Find<CustomerSystem>(), b.w().slots.Find<CustomerSystem>());
    EXPECT_NE(a.w().slots.Find<UIRewardPool>(), b.w().slots.Find<UIRewardPool>());
    EXPECT_NE(a.w().slots.Find<GameManager>(), b.w().slots.Find<GameManager>());
    EXPECT_NE(a.w().slots.Find<InputManager>(), b.w().slots.Find<InputManager>());
    EXPECT_NE(a.w().slots.Find<Info::Chef_Save_Item>(), b.w().slots.Find<Info::Chef_Save_Item>());
    for (Player* p : {&a, &b}) {
        engine::World::SetCurrent(&p->w());
        EXPECT_EQ(InGame::Singleton(), p->game());
        EXPECT_EQ(PlateSystem::Singleton(), p->w().slots.Find<PlateSystem>());
        EXPECT_EQ(&GameManager::Singleton(), p->w().slots.Find<GameManager>());
        EXPECT_EQ(&SoundContainer::Singleton(), p->w().slots.Find<SoundContainer>());
        EXPECT_EQ(&UIRewardPool::Singleton(), p->w().slots.Find<UIRewardPool>());
        EXPECT_EQ(&Info::Chef_Save_Item::Singleton(), p->w().slots.Find<Info::Chef_Save_Item>());
        EXPECT_EQ(p->game()->state.plateSystem, p->w().slots.Find<PlateSystem>());
        EXPECT_EQ(p->game()->state.customerSystem, p->w().slots.Find<CustomerSystem>());
    }

    for (int tick = 0; tick < 60 * 60 && (a.w().sceneName() == "InGame" || b.w().sceneName() == "InGame");
         tick += 6) {
        if (a.w().sceneName() == "InGame") a.Play(b);
        if (b.w().sceneName() == "InGame") b.Play(a);
    }

    for (Player* p : {&a, &b}) {
        SCOPED_TRACE(p == &a ? "world A" : "world B");
        EXPECT_TRUE(p->settled);
        EXPECT_EQ(p->w().sceneName(), "Lobby");
        EXPECT_GT(p->served, 0);
        EXPECT_GT(p->takings, 0);
        // Serving in one world never moved the other's count.
        EXPECT_EQ(p->othersServedWhileMine, 0);
        // The takings went into this world's record, and only there.
        EXPECT_EQ(p->w().slots.Find<Info::Chef_Save_Item>()->save_Money, p->moneyBefore + p->takings);
        EXPECT_EQ(p->h.StoredSaveRecord()["save_Money"], p->moneyBefore + p->takings);
        // The shift's objects went with its scene; the managers stay, one each.
        EXPECT_EQ(p->game(), nullptr);
        EXPECT_EQ(p->w().slots.Find<PlateSystem>(), nullptr);
        EXPECT_EQ(p->w().slots.Find<CustomerSystem>(), nullptr);
        EXPECT_NE(p->w().slots.Find<GameManager>(), nullptr);
    }
    EXPECT_NE(a.takings, b.takings);
}

}  // namespace

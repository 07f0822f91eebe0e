// Guests: when they come, what they order, serving them with each guest code, the
// patience running out, and the seat that frees when the reward has landed.
#include <cmath>
#include <set>

#include "ShiftFixture.h"
#include "grill/OrderInfo.h"
#include "grill/UIRewardPool.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"

using shifttest::Shift;

namespace {

// What the bundle in the air shows for one of its parts ("+3", "-4").
std::string Flying(UIReward::Part part) {
    for (UIReward* r : UIRewardPool::Singleton().rewardList)
        if (r->isUse) return r->DigitsShown(part);
    return "";
}

// type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return
const char* const kPlain = "1,1,-1,3,20,3,3,3,0,0,0,14,8,0";

class Counter : public Shift {
protected:
    void SetUp() override {
        save().quest_Current_Level = 30;
        Upgrades({});
        Meat(3, 2.5, 2.5, 4, 5, 25);
    }
    void Begin(const std::vector<std::string>& rows) {
        Guests(rows);
        Restart();
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    // The first guest, brought at once.
    Customer& Arrive() {
        guests().spawnTime = 0;
        h.StepFrames(1);
        EXPECT_EQ(guests().CustomerCount(), 1);
        return *guests().spawnCustomerList.back();
    }
};

TEST_F(Counter, IntervalsByQuestLevelAndStep) {
    Begin({kPlain});
    struct Case {
        int quest, step;
        float played;
        float lo, hi;
        int stepAfter;
    };
    for (Case c : {Case{3, 6, 300, 4, 7, 0}, Case{8, 0, 10, 4, 7, 0}, Case{8, 1, 30, 2, 7, 1},
                   Case{8, 6, 100, 1, 2, 6}, Case{8, 7, 100, 1, 4, 4}, Case{8, 2, 181, 1, 3, 5},
                   Case{8, 6, 181, 1, 2, 6}}) {
        SCOPED_TRACE(::testing::Message() << "quest " << c.quest << " step " << c.step << " at " << c.played);
        game().state.setup.questLevel = c.quest;
        game().state.now_Playtime = c.played;
        guests().timeStep = c.step;
        guests().spawnTime = 0;
        guests().SetSpawnTime();
        EXPECT_EQ(guests().timeStep, c.stepAfter);
        EXPECT_FLOAT_EQ(guests().spawnMin, c.lo);
        EXPECT_FLOAT_EQ(guests().spawnMax, c.hi);
        EXPECT_GE(guests().spawnTime, c.lo);
        EXPECT_LE(guests().spawnTime, c.hi);
    }
    game().state.feverTimeFlag = true;
    guests().SetSpawnTime();
    EXPECT_FLOAT_EQ(guests().spawnTime, 1);
}

TEST_F(Counter, FirstGuestAfterThreeSecondsAndFullCounterStopsTheClock) {
    Begin({kPlain, "2,1,-1,3,20,3,3,3,0,0,0,14,8,0", "3,1,-1,3,20,3,3,3,0,0,0,14,8,0",
           "4,1,-1,3,20,3,3,3,0,0,0,14,8,0"});
    Seconds(2.9);
    EXPECT_EQ(guests().spawnCount, 0);
    Seconds(0.2);
    EXPECT_EQ(guests().spawnCount, 1);
    EXPECT_EQ(guests().timeStep, 0);
    ASSERT_TRUE(h.StepUntil([&] { return guests().CustomerCount() == 4; }, 40));
    // Four different types: a present type is not drawn again while others can come.
    std::set<int> types;
    for (auto* c : guests().SpawnList()) types.insert(c->type);
    EXPECT_EQ(types.size(), 4u);
    float spawnTime = guests().spawnTime, stepTime = guests().stepTime;
    Seconds(1);
    EXPECT_FLOAT_EQ(guests().spawnTime, spawnTime);
    EXPECT_FLOAT_EQ(guests().stepTime, stepTime);
}

TEST_F(Counter, TempleGateOnTheCandidates) {
    Begin({kPlain, "2,1,5,3,20,3,3,3,0,0,0,14,8,0", "3,1,12,3,20,3,3,3,0,0,0,14,8,0"});
    save().temple_Unit_Level[0] = 1;  // unit 0 built, unit 9 not: temple rows up to 8
    game().state.setup = app::ShiftSetup::FromRecord(h.world());
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        Customer& c = Arrive();
        seen.insert(c.type);
        guests().ReturnAllCustomer();
        std::fill(guests().spawnCooldTime.begin(), guests().spawnCooldTime.end(), 0.f);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(Counter, OrderSizeAndAngerByQuestLevel) {
    struct Case {
        int quest;
        std::set<int> sizes;
        float anger;
    };
    for (const Case& c : {Case{4, {2, 3}, 0.2f}, Case{25, {2, 3, 4, 5, 6}, 0.3f}}) {
        SCOPED_TRACE(c.quest);
        save().quest_Current_Level = c.quest;
        Begin({"1,1,-1,0,20,2,2,6,0,0,0,14,8,0"});
        std::set<int> sizes;
        for (int i = 0; i < 60; ++i) {
            Customer& g = Arrive();
            EXPECT_EQ(g.orderType, 1);  // the row orders medium
            EXPECT_FLOAT_EQ(g.angryTime, c.anger * g.allWaitTime);
            sizes.insert(g.orderCount);
            guests().ReturnAllCustomer();
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST_F(Counter, LateShiftFeverCutsPatienceAndTheBarShowsIt) {
    Begin({"1,1,-1,0,20,3,1,1,0,0,0,14,8,0"});
    game().state.now_Playtime = 130;
    game().state.feverTimeFlag = true;
    game().state.feverTime = 1;
    Customer& c = Arrive();
    EXPECT_NEAR(c.waitTime, 16, 0.05);
    EXPECT_FLOAT_EQ(c.allWaitTime, 20);
    EXPECT_NEAR(c.orderInfo->timeBar->fillAmount, 0.8, 0.01);
}

// A guest's mood is read from its face, and from the bubble's bar: chili, striped and
// marked once it is angry, so no one needs to tell the bar's colours apart. With reduced
// motion the guest stops bobbing; its face still turns angry.
TEST_F(Counter, AnAngryGuestIsMarkedBesidesColourAndReducedMotionStopsTheBobbing) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "defaults");
        settings::SetReducedMotion(reduced);
        Begin({kPlain});
        Customer& g = Arrive();
        engine::Node* body = h.Find(g.node()->Path() + "/body");
        ASSERT_NE(body, nullptr);
        auto heights = [&] {  // where the body stands over one round of its clip
            std::set<int> seen;
            for (int f = 0; f < 72; ++f) {
                h.StepFrames(1);
                seen.insert(static_cast<int>(std::lround(body->rect.anchoredPosition.y * 10)));
            }
            return seen.size();
        };
        auto face = [&] { return body->GetComponent<engine::Image>()->sprite->path; };
        EXPECT_EQ(heights() == 1, reduced);
        EXPECT_FALSE(g.orderInfo->angryMark->activeInHierarchy());
        const engine::SpritePtr calm = g.orderInfo->timeBar->sprite;
        EXPECT_EQ(face().find("_angry"), std::string::npos);
        for (int i = 0; i < 300 && g.curState != Define::CustomerAniState::Angry; ++i) Seconds(0.1);
        ASSERT_EQ(g.curState, Define::CustomerAniState::Angry);
        h.StepFrames(1);
        EXPECT_TRUE(g.orderInfo->angryMark->activeInHierarchy());
        EXPECT_NE(g.orderInfo->timeBar->sprite, calm) << "the striped bar";
        EXPECT_NE(face().find("_angry"), std::string::npos) << "the mood stays on the face";
        EXPECT_EQ(heights() == 1, reduced);
        // The next guest in the same bubble starts calm again.
        guests().ReturnAllCustomer();
        Customer& next = Arrive();
        EXPECT_FALSE(next.orderInfo->angryMark->activeInHierarchy());
    }
    settings::SetReducedMotion(false);
}

TEST_F(Counter, ServingByGuestCode) {
    struct Case {
        int buff, orderType, orderCount;
        std::array<int, 3> stores, left;
        int money;
    };
    // Price 25, no fever: 25 a piece; the beggar (1001) takes the whole store and pays nothing.
    for (Case c : {Case{0, 2, 3, {0, 0, 5}, {0, 0, 2}, 75}, Case{1300, 1, 2, {0, 0, 5}, {0, 0, 3}, 50},
                   Case{1300, 2, 2, {4, 0, 0}, {2, 0, 0}, 50}, Case{1201, 0, 4, {5, 0, 0}, {0, 0, 0}, 125},
                   Case{1001, 0, 1, {6, 0, 0}, {0, 0, 0}, 0}}) {
        SCOPED_TRACE(c.buff);
        std::string row = "1,1,-1,0,20," + std::to_string(c.orderType + 1) + "," +
                          std::to_string(c.orderCount) + "," + std::to_string(c.orderCount) + ",0,0," +
                          std::to_string(c.buff) + ",14,8,0";
        Begin({row});
        rack().trays = c.stores;
        Customer& g = Arrive();
        g.OnClickCustomer();
        EXPECT_EQ(rack().trays, c.left);
        EXPECT_EQ(game().state.money, c.money);
        EXPECT_EQ(guests().satisfiedCount, 1);
        EXPECT_EQ(game().state.EndPopup_HighGold, c.money);
    }
}

TEST_F(Counter, ShortStoreKeepsTheGuestWaitingAndFlashes) {
    Begin({kPlain});  // three well done
    rack().trays = {0, 0, 2};
    Customer& g = Arrive();
    ASSERT_TRUE(h.Tap(g.node()->Path()));  // the guest itself is tappable
    EXPECT_TRUE(g.isSpawn);
    EXPECT_EQ(h.Text("Canvas/message/text"), Localization::getString("InGame11"));
    EXPECT_TRUE(g.orderInfo->lackMeat->activeSelf());
    Seconds(0.2);
    EXPECT_GT(g.orderInfo->orderCount->color.r, 0.8f);  // red in the first step
    Seconds(0.9);
    EXPECT_FALSE(g.orderInfo->flashing());
    EXPECT_EQ(g.orderInfo->orderCount->color, engine::Color::Black());
    rack().SaveMeat(Define::MeatState::WellDone);
    ASSERT_TRUE(h.Tap(g.orderInfo->node()->Path()));  // and so is its bubble
    EXPECT_FALSE(g.isSpawn);
    EXPECT_EQ(rack().trays[2], 0);
}

TEST_F(Counter, HeartsGainedAndTheTyrannosaurusGivesNone) {
    struct Case {
        int type;
        bool box5;
        float gain;
        std::string icon;
    };
    for (const Case& c : {Case{1, false, 2.5f, "+3"}, Case{1, true, 3.f, "+3"}, Case{8, false, 0.f, ""},
                          Case{8, true, 0.f, ""}}) {
        SCOPED_TRACE(c.type);
        Begin({std::to_string(c.type) + ",1,-1,0,20,1,1,1,0,0,0,2.5,8,0"});
        game().state.setup.buffs.on[5] = c.box5;
        game().state.setup.buffs.value[5] = c.box5 ? 20 : 0;
        rack().trays = {1, 0, 0};
        hearts().maxHp = 100;
        hearts().curHp = 50;
        Customer& g = Arrive();
        g.OnClickCustomer();
        EXPECT_FLOAT_EQ(hearts().curHp, 50 + c.gain);
        EXPECT_EQ(Flying(UIReward::Repute), c.icon);
        Seconds(1);  // landed: the next case reads its own reward
    }
}

TEST_F(Counter, BonusMeatCodes) {
    struct Case {
        int code, orderCount;
        std::set<int> bonus;
    };
    for (const Case& c :
         {Case{0, 2, {0}}, Case{100, 2, {2}}, Case{200, 3, {3}}, Case{300, 2, {2, 3, 4}}, Case{7, 2, {7}}}) {
        SCOPED_TRACE(c.code);
        std::set<int> seen;
        for (int i = 0; i < (c.code == 300 ? 40 : 1); ++i) {
            Begin({"1,1,-1,0,20,1,2,4,0,0,0,14,8," + std::to_string(c.code)});
            rack().trays = {9, 0, 0};
            Customer& g = Arrive();
            g.orderCount = c.orderCount;
            int before = game().RemainMeatCount();
            g.OnClickCustomer();
            seen.insert(game().RemainMeatCount() - before);
            EXPECT_EQ(guests().total_BonusMeat, game().RemainMeatCount() - before);
        }
        EXPECT_EQ(seen, c.bonus);
    }
}

TEST_F(Counter, TimeOutCostsHeartsAndSecondsAndTheSeatFreesWhenTheRewardLands) {
    Begin({"1,1,-1,0,2,1,1,1,5,0,0,14,4,0"});
    hearts().maxHp = hearts().curHp = 100;
    Customer& g = Arrive();
    float clock = game().state.play_Time;
    int seat = g.index;
    ASSERT_TRUE(h.StepUntil([&] { return !g.isSpawn; }, 3));
    EXPECT_FLOAT_EQ(hearts().curHp, 100 - 4);  // the heart timer's first tick is 3 s after the start
    EXPECT_NEAR(game().state.play_Time, clock - 5 - 2, 0.1);
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), Localization::getStringFormat("GuestMessage8", 5));
    EXPECT_EQ(Flying(UIReward::Repute), "-4");
    EXPECT_EQ(Flying(UIReward::Time), "-5");
    EXPECT_EQ(guests().CustomerCount(), 0);
    EXPECT_TRUE(guests().spawn & (1 << seat));
    Seconds(0.8);
    EXPECT_FALSE(guests().spawn & (1 << seat));
}

// The counter cleared (break time) while a leaving guest's reward is still in the air,
// and a new guest sitting in that seat: the late landing must not free the new guest's
// seat, or two guests would share it.
TEST_F(Counter, RewardLandingAfterTheCounterWasClearedLeavesTheNewGuestsSeat) {
    Begin({"1,1,-1,0,2,1,1,1,0,0,0,14,4,0"});
    Customer& g = Arrive();
    int seat = g.index;
    ASSERT_TRUE(h.StepUntil([&] { return !g.isSpawn; }, 3));  // timed out: its icon flies
    ASSERT_TRUE(guests().spawn & (1 << seat));
    guests().ReturnAllCustomer();
    // The next guest comes at once, and that seat is the only one free.
    guests().spawn = 0xF & ~(1 << seat);
    guests().spawnTime = 0;
    h.StepFrames(1);
    ASSERT_EQ(guests().CustomerCount(), 1);
    ASSERT_EQ(guests().spawnCustomerList.back()->index, seat);
    Seconds(1.0);  // the old icon lands
    EXPECT_TRUE(guests().spawn & (1 << seat));
}

TEST_F(Counter, CoolDownCountsOnlyAfterTheGuestLeft) {
    Begin({"1,1,-1,5,30,1,1,1,0,0,0,14,8,0"});
    Customer& g = Arrive();
    Seconds(2);
    EXPECT_FLOAT_EQ(guests().spawnCooldTime[0], 5);
    rack().trays = {1, 0, 0};
    g.OnClickCustomer();
    Seconds(2);
    EXPECT_NEAR(guests().spawnCooldTime[0], 3, 0.05);
}

}  // namespace

namespace {

TEST_F(Counter, GuestsTheTableCannotSupplyDoNotStopTheShift) {
    // Nobody may come yet: the counter waits instead of drawing from nothing.
    Begin({"1,50,-1,0,20,1,1,1,0,0,0,14,8,0"});
    guests().spawnTime = 0;
    h.StepFrames(30);
    EXPECT_EQ(guests().spawnCount, 0);
    // A type without a picture still comes, and is served.
    Begin({"40,1,-1,0,20,1,1,1,0,0,0,14,8,0"});
    rack().trays = {1, 0, 0};
    Customer& g = Arrive();
    EXPECT_EQ(g.type, 40);
    g.OnClickCustomer();
    EXPECT_EQ(guests().satisfiedCount, 1);
}

}  // namespace

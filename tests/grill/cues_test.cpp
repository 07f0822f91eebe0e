// What the shift tells a player without words: the grill's one sizzle that grows with
// the plates, the smoke that warns before a piece burns, the short sounds of a burnt
// piece, a full store and an order the stores cannot fill, and the heart that beats
// when the hearts run low.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ShiftFixture.h"
#include "grill/OrderInfo.h"
#include "platform/engine/AudioSource.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/SoundWrapper.h"

using Define::MeatState;
using shifttest::Shift;

namespace {

class Cues : public Shift {
protected:
    void SetUp() override {
        save().quest_Current_Level = 30;  // stores start empty
        save().grill_Level = 0;           // four plates
        save().autoGrill_Level = 0;
        Upgrades({.kitchen = 20, .storage = 3});
        // Raw 3.2 s, then rare; ready from 2.4 s; burns 5 s after it went rare.
        Meat(4, 3, 3, 6, 5);
        Restart();
        guests().spawnTime = 1e9f;
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    int Played(const std::string& clip) {
        const auto& hist = h.audio().history();
        return static_cast<int>(std::count(hist.begin(), hist.end(), "Sound/" + clip));
    }
    std::vector<SoundWrapper*> BusySizzles() {
        std::vector<SoundWrapper*> busy;
        for (SoundWrapper* p : SoundContainer::Singleton().soundDic[SoundType::Vrl_Effect_Meat_Sizzle])
            if (p->isUse) busy.push_back(p);
        return busy;
    }
};

TEST(SizzleLevel, GrowsWithThePlatesButNeverStacksUp) {
    EXPECT_EQ(SizzleBed::Level(0), 0.f);
    EXPECT_EQ(SizzleBed::Level(-1), 0.f);
    float last = 0;
    for (int n = 1; n <= PlateSystem::kPlates; ++n) {
        SCOPED_TRACE(n);
        EXPECT_GE(SizzleBed::Level(n), last) << "more plates never sound quieter";
        EXPECT_LE(SizzleBed::Level(n), 1.f);
        last = SizzleBed::Level(n);
    }
    // Four copies of one loop would be at least twice as loud as one; the bed is not.
    EXPECT_GT(SizzleBed::Level(2), SizzleBed::Level(1));
    EXPECT_LT(SizzleBed::Level(4), 1.6f * SizzleBed::Level(1));
}

TEST_F(Cues, FourCookingPlatesShareOneSizzleThatFollowsThem) {
    for (int i = 0; i < 4; ++i) Lay(i);
    Seconds(1);
    auto busy = BusySizzles();
    ASSERT_EQ(busy.size(), 1u) << "one voice for the whole grill";
    EXPECT_EQ(Played("Vrl_Effect_Meat_Sizzle"), 1);
    const float full = SoundContainer::Volume(SoundType::Vrl_Effect_Meat_Sizzle);
    EXPECT_FLOAT_EQ(busy[0]->source->volume(), full * SizzleBed::Level(4));

    // Two pieces leave the grill: the same voice goes down to the level of two plates.
    plate(0).CleanUpPlate(false);
    plate(1).CleanUpPlate(false);
    Seconds(0.5);
    ASSERT_EQ(BusySizzles().size(), 1u);
    EXPECT_EQ(BusySizzles()[0], busy[0]);
    EXPECT_FLOAT_EQ(busy[0]->source->volume(), full * SizzleBed::Level(2));

    // A burnt piece no longer sizzles; with the last one burnt the grill falls silent.
    Seconds(8);
    ASSERT_TRUE(plate(2).isBurn() && plate(3).isBurn());
    EXPECT_TRUE(BusySizzles().empty());
    EXPECT_EQ(Played("Vrl_Effect_Meat_Sizzle"), 1);
}

TEST_F(Cues, APausedShiftFallsSilentAndSizzlesAgainOnResume) {
    Lay(0);
    Lay(1);
    Seconds(1);
    ASSERT_EQ(BusySizzles().size(), 1u);
    h.world().time.timeScale = 0;  // what the pause menu does
    h.StepFrames(60);
    EXPECT_TRUE(BusySizzles().empty()) << "no sizzle behind the pause menu";
    EXPECT_FALSE(plate(0).isBurn()) << "nothing cooked meanwhile";
    h.world().time.timeScale = 1;
    Seconds(1);
    ASSERT_EQ(BusySizzles().size(), 1u);
    EXPECT_FLOAT_EQ(BusySizzles()[0]->source->volume(),
                    SoundContainer::Volume(SoundType::Vrl_Effect_Meat_Sizzle) * SizzleBed::Level(2));
}

TEST_F(Cues, TheEndOfTheShiftSilencesTheGrillAtOnce) {
    Lay(0);
    Seconds(0.5);
    ASSERT_EQ(BusySizzles().size(), 1u);
    rack().DisablePlates();
    EXPECT_TRUE(BusySizzles().empty());
}

TEST_F(Cues, SmokeWarnsBeforeAPieceBurnsAndGoesWithIt) {
    PlateItem& p = Lay(0);
    Seconds(3.25);
    ASSERT_EQ(p.state, MeatState::Rare);
    // Burns 5 s after going rare: the warning comes in its last 1.25 s.
    Seconds(3.6);
    EXPECT_FALSE(p.burnWarningShown());
    Seconds(0.3);
    ASSERT_TRUE(p.burnWarningShown());
    auto* smoke = h.Find(p.node()->Path() + "/burnWarn")->GetComponent<engine::Image>();
    // It blinks: over a quarter second it is seen both strong and faint.
    float lo = 1, hi = 0;
    for (int f = 0; f < 15; ++f) {
        h.StepFrames(1);
        lo = std::min(lo, smoke->color.a);
        hi = std::max(hi, smoke->color.a);
    }
    EXPECT_LT(lo, 0.5f);
    EXPECT_EQ(hi, 1.f);
    EXPECT_EQ(Played("Vrl_Effect_Meat_Burnt"), 0);
    Seconds(1);
    ASSERT_TRUE(p.isBurn());
    EXPECT_FALSE(p.burnWarningShown()) << "the burnt piece shows its own look";
    EXPECT_EQ(Played("Vrl_Effect_Meat_Burnt"), 1);

    // Turned in time, the new side starts its own clock: no warning left over.
    PlateItem& q = Lay(1);
    Seconds(3.25 + 2.4 + 1.5);
    ASSERT_TRUE(q.isRipe && q.burnWarningShown());
    q.OnClickPlate(true);
    EXPECT_EQ(q.state, MeatState::Medium);
    EXPECT_FALSE(q.burnWarningShown());
}

TEST_F(Cues, AFullStoreAndAnOrderTheStoresCannotFillEachHaveTheirSound) {
    rack().trays = {0, 0, 10};  // the well-done store is full (3 + 7)
    PlateItem& p = Lay(0);
    p.state = MeatState::WellDone;
    p.OnClickPlate(true);
    EXPECT_EQ(p.state, MeatState::WellDone);
    EXPECT_EQ(Played("Vrl_Effect_Tray_Full"), 1);

    // type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return: three rare
    Guests({"1,1,-1,3,20,1,3,3,0,0,0,14,8,0"});
    Restart();
    hearts().maxHp = hearts().curHp = 1e6f;
    guests().spawnTime = 0;
    h.StepFrames(1);
    ASSERT_EQ(guests().CustomerCount(), 1);
    Customer& g = *guests().spawnCustomerList.back();
    rack().trays = {2, 0, 0};
    g.OnClickCustomer();
    EXPECT_TRUE(g.isSpawn);
    EXPECT_EQ(Played("Vrl_Effect_Order_Lack"), 1);
    rack().trays = {3, 0, 0};
    g.OnClickCustomer();
    EXPECT_FALSE(g.isSpawn);
    EXPECT_EQ(Played("Vrl_Effect_Order_Lack"), 1) << "a served order makes no refusal sound";
}

TEST_F(Cues, LowHeartsMakeTheHeartBeatAndTheBarFlash) {
    hearts().maxHp = 50;
    HpGuageView& box = *hearts().view;
    // Low is at most 30 % of the shift's hearts, and not once they are gone.
    for (auto [hp, low] : {std::pair{16.f, false}, {15.f, true}, {0.5f, true}, {0.f, false}}) {
        hearts().curHp = hp;
        hearts().Update_HpGuage(false, 0);
        EXPECT_EQ(box.low(), low) << hp;
    }
    engine::Node* icon = h.Find("Canvas/SafeArea/hearts/heartIcon");
    auto* fill = h.Find("Canvas/SafeArea/hearts/heartSlider/fillArea/fill")->GetComponent<engine::Image>();
    const engine::Color calm = fill->color;
    // Far enough from the line that the shift's own loss of 3 a second does not cross it.
    for (auto [hp, low] : {std::pair{40.f, false}, {12.f, true}, {30.f, false}}) {
        SCOPED_TRACE(hp);
        float biggest = 0;
        bool flashed = false;
        for (int f = 0; f < 50; ++f) {  // a whole beat
            hearts().curHp = hp;
            h.StepFrames(1);
            biggest = std::max(biggest, icon->rect.localScale.x);
            flashed = flashed || !(fill->color == calm);
        }
        EXPECT_EQ(biggest > 1.1f, low);
        EXPECT_EQ(flashed, low);
    }
    EXPECT_EQ(icon->rect.localScale.x, 1.f) << "back to rest once the hearts are up again";
    EXPECT_EQ(fill->color, calm);
}

// Each blinking or beating cue of the shift, watched over two seconds: how often it
// changes between shown and faint (flashes), and whether it moves. With the defaults
// nothing flashes more than three times a second; with reduced motion nothing flashes
// or moves, and every cue is still there.
TEST_F(Cues, ReducedMotionKeepsEveryCueSteadyAndNothingFlashesFast) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "defaults");
        settings::SetReducedMotion(reduced);
        Restart();
        guests().spawnTime = 1e9f;
        hearts().maxHp = 50;
        PlateItem& p = Lay(0);
        Seconds(3.25 + 3.85);  // within the burn warning's lead
        ASSERT_TRUE(p.burnWarningShown());
        auto* smoke = h.Find(p.node()->Path() + "/burnWarn")->GetComponent<engine::Image>();
        engine::Node* heart = h.Find("Canvas/SafeArea/hearts/heartIcon");
        auto* fill =
            h.Find("Canvas/SafeArea/hearts/heartSlider/fillArea/fill")->GetComponent<engine::Image>();
        struct Watch {
            const char* what;
            std::function<float()> value;
            float last = -1;
            int changes = 0;
        };
        std::vector<Watch> watches = {
            {"smoke", [&] { return smoke->color.a; }},
            {"heart size", [&] { return heart->rect.localScale.x; }},
            {"bar colour", [&] { return fill->color.r + fill->color.g * 2 + fill->color.b * 4; }},
        };
        hearts().curHp = 12;  // low from before the watch starts
        h.StepFrames(1);
        float frames = 0;
        for (int f = 0; f < 72; ++f) {  // 1.2 s: the smoke until it burns, the heart beat
            hearts().curHp = 12;        // low
            h.StepFrames(1);
            if (!p.burnWarningShown()) break;  // burnt: the watch ends
            frames += 1;
            for (auto& w : watches) {
                const float v = w.value();
                if (w.last != -1 && std::fabs(v - w.last) > 1e-3f) ++w.changes;
                w.last = v;
            }
        }
        const float seconds = frames / 60.f;
        for (auto& w : watches) {
            SCOPED_TRACE(w.what);
            if (reduced) {
                EXPECT_EQ(w.changes, 0);
            } else if (std::string(w.what) != "heart size") {
                // A flash is a change there and back: two changes.
                EXPECT_LE(w.changes / 2.f / seconds, 3.f);
                EXPECT_GT(w.changes, 0) << "blinks with the defaults";
            }
        }
        EXPECT_TRUE(hearts().view->low()) << "the low hearts are still shown";
        if (reduced) {
            EXPECT_EQ(fill->color, engine::Color::Hex(0xfff3dc)) << "pale and steady while low";
        }
    }
    settings::SetReducedMotion(false);
}

// Every sound that tells the player something comes with something to see at the same
// moment, so a player who hears nothing misses nothing; and the last seconds, which
// have no sound of their own, show the stopwatch.
TEST_F(Cues, EverySoundThatTellsSomethingHasASightToo) {
    struct Case {
        const char* what;
        const char* clip;  // none: a moment told by sight alone
        std::function<void()> bring;
        std::function<bool()> seen;
    };
    auto banner = [&] {
        engine::Node* b = h.Find("Canvas/message");
        return b && b->activeInHierarchy() && !h.Text("Canvas/message/text").empty();
    };
    Customer* guest = nullptr;
    const Case cases[] = {
        {"a full store", "Vrl_Effect_Tray_Full",
         [&] {
             rack().trays = {0, 0, 10};
             PlateItem& p = Lay(0);
             p.state = MeatState::WellDone;
             p.OnClickPlate(true);
         },
         banner},
        {"an order the stores cannot fill", "Vrl_Effect_Order_Lack",
         [&] {
             Guests({"1,1,-1,3,20,1,3,3,0,0,0,14,8,0"});
             Restart();
             hearts().maxHp = hearts().curHp = 1e6f;
             guests().spawnTime = 0;
             h.StepFrames(1);
             guests().spawnTime = 1e9f;
             guest = guests().spawnCustomerList.back();
             rack().trays = {2, 0, 0};
             guest->OnClickCustomer();
         },
         [&] { return banner() && guest && guest->orderInfo && guest->orderInfo->lackMeat->activeSelf(); }},
        {"a piece burning", "Vrl_Effect_Meat_Burnt",
         [&] {
             Restart();
             guests().spawnTime = 1e9f;
             hearts().maxHp = hearts().curHp = 1e6f;
             Lay(1);
             Seconds(3.25 + 5.2);
         },
         [&] { return plate(1).isBurn(); }},
        {"the last seconds", nullptr, [&] { game().state.play_Time = 9.5f; },
         [&] { return h.Find("Canvas/SafeArea/top/clock/stopwatch")->activeInHierarchy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.clip ? Played(c.clip) : 0;
        c.bring();
        h.StepFrames(1);
        if (c.clip) {
            EXPECT_EQ(Played(c.clip), before + 1);
        }
        EXPECT_TRUE(c.seen());
        h.StepSeconds(2);  // the banner has gone before the next case
    }
}

}  // namespace

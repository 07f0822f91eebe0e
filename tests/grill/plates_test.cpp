// Cooking on the plates and the rack around them: timelines with the kitchen and oil
// upgrades, turning, taking off into the stores, the auto grill and the scraper.
#include "ShiftFixture.h"
#include "presentation/Localization.h"

using Define::AutoState;
using Define::MeatState;
using shifttest::Shift;

namespace {

// Cooks pieces on the real plates: a test lays one, lets time run, then reads the plate's state
// and the rack's store counts. SetUp writes the save levels, upgrades and meat times before
// Restart(), so the shift starts with them. Tests that change a save level restart before checking
// its effect, and those that then let time run call customersAway() again. Expected times sit just
// before and just after a change, so moving a number in SetUp shifts many of them.
class Plates : public Shift {
protected:
    void SetUp() override {
        // Past level 21, where the start count is 0, so a count read later is what the test itself
        // put there.
        save().quest_Current_Level = 30;  // stores start empty
        save().grill_Level = 0;
        save().autoGrill_Level = 0;
        Upgrades({.kitchen = 20, .storage = 3});
        // Kitchen 20 shortens the three cooking times to 0.8 of their value: 4 gives 3.2 s, 3
        // gives 2.4 s. The last two are not shortened: 6 is the base hold of a well done piece, 5
        // the burning limit of a rare one.
        Meat(4, 3, 3, 6, 5);
        Restart();
        customersAway();
    }
    // Guests would take from the stores and the hearts would run out in long cases;
    // keep both out of the way.
    void customersAway() {
        guests().spawnTime = 1e9f;
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    // Past the auto grill's start delay, which locks its plates for up to 1 s.
    void PastAutoStart() { Seconds(1.05); }
};

TEST_F(Plates, TimelineOfOnePiece) {
    // Raw for 4 x 0.8 = 3.2 s, then rare; ready to turn from 2.4 s; burns at 5 s.
    PlateItem& p = Lay(0);
    EXPECT_EQ(p.state, MeatState::Raw);
    // 3.15 and 3.25 s bracket the change at 3.2 s. The rare side then counts from there: about
    // 2.35 s is short of the 2.4 s it needs, 2.55 s is past it, and 5.05 s is just past burning.
    Seconds(3.15);
    EXPECT_EQ(p.state, MeatState::Raw);
    Seconds(0.1);
    ASSERT_EQ(p.state, MeatState::Rare);
    Seconds(2.3);
    EXPECT_FALSE(p.isRipe);
    Seconds(0.2);
    EXPECT_TRUE(p.isRipe);
    EXPECT_TRUE(p.noticeShown());
    Seconds(2.5);
    EXPECT_EQ(p.state, MeatState::OverCooked);
    EXPECT_FALSE(p.noticeShown());
}

TEST_F(Plates, TapBeforeReadyStoresAndAfterReadyTurns) {
    struct Case {
        double rareFor;
        MeatState after;
        std::array<int, 3> stores;  // one piece goes into its own store only
    };
    for (Case c : {Case{2.3, MeatState::None, {1, 0, 0}}, Case{2.5, MeatState::Medium, {0, 0, 0}}}) {
        SCOPED_TRACE(c.rareFor);
        Restart();
        customersAway();
        PlateItem& p = Lay(0);
        Seconds(3.25);
        ASSERT_EQ(p.state, MeatState::Rare);
        Seconds(c.rareFor);
        p.OnClickPlate(true);
        EXPECT_EQ(p.state, c.after);
        EXPECT_EQ(rack().trays, c.stores);
    }
}

TEST_F(Plates, SideReadyOnlyAfterItWouldBurnNeverShowsANotice) {
    Meat(1, 7.5, 3, 6, 5);  // rare ready after 6 s, burns at 5 s
    Restart();
    customersAway();
    PlateItem& p = Lay(0);
    bool noticed = false;
    // Looks after each single frame, since a notice that flashed up briefly would slip through a
    // longer step. Raw takes 0.8 s and burning 5 s more, so 7 s is enough.
    for (int f = 0; f < 60 * 7 && p.state != MeatState::OverCooked; ++f) {
        h.StepFrames(1);
        noticed = noticed || p.noticeShown();
    }
    EXPECT_EQ(p.state, MeatState::OverCooked);
    EXPECT_FALSE(noticed);
}

TEST_F(Plates, WellDoneHoldWithOilAndBuffBox) {
    struct Case {
        bool box2;
        int value;
        float burnsAt;
    };
    for (Case c : {Case{false, 0, 9.f}, Case{true, 20, 10.2f}}) {
        SCOPED_TRACE(c.burnsAt);
        Upgrades({.kitchen = 0, .storage = 3, .oil = 50});
        Meat(0.5, 0.5, 0.5, 6, 5);
        Restart();
        customersAway();
        game().state.setup.buffs.on[2] = c.box2;
        game().state.setup.buffs.value[2] = c.box2 ? c.value : 0;
        PlateItem& p = Lay(0);
        ASSERT_TRUE(h.StepUntil([&] { return p.isRipe && p.state == MeatState::Rare && !p.isLock; }, 3));
        p.OnClickPlate(true);
        ASSERT_TRUE(h.StepUntil([&] { return p.isRipe && p.state == MeatState::Medium && !p.isLock; }, 3));
        p.OnClickPlate(true);
        ASSERT_EQ(p.state, MeatState::WellDone);
        EXPECT_FLOAT_EQ(p.overCookedTime, c.burnsAt);
    }
}

TEST_F(Plates, TurningLocksThePlateForItsAnimation) {
    PlateItem& p = Lay(0);
    ASSERT_TRUE(h.StepUntil([&] { return p.isRipe; }, 8));
    p.OnClickPlate(true);
    ASSERT_EQ(p.state, MeatState::Medium);
    EXPECT_TRUE(p.isLock);
    p.OnClickPlate(true);  // during the turn: nothing
    EXPECT_EQ(p.state, MeatState::Medium);
    EXPECT_EQ(rack().trays[1], 0);
    Seconds(0.4);
    EXPECT_FALSE(p.isLock);
    p.OnClickPlate(true);
    EXPECT_EQ(rack().trays[1], 1);
}

TEST_F(Plates, FullStoreRefusesAndTheCountTurnsRed) {
    rack().trays = {0, 0, 10};  // capacity 3 + 7
    game().screen().UpdateTrays(rack().trays, ShiftContext::GetFinalStorageMax());
    auto* text = h.Find("Canvas/SafeArea/stores/wellDone/countText")->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "10/10");
    EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1}));
    rack().SaveMeat(MeatState::WellDone);
    EXPECT_EQ(rack().trays[2], 10);
    // A player's tap shows which store is full and keeps the piece.
    PlateItem& p = Lay(0);
    p.state = MeatState::WellDone;
    p.OnClickPlate(true);
    EXPECT_EQ(p.state, MeatState::WellDone);
    EXPECT_EQ(h.Text("Canvas/message/text"), Localization::getStringFormat("InGame9", "WellDone"));
}

TEST_F(Plates, LastPieceOfStockThenTheMessage) {
    game().RemainMeatCount(1);
    Lay(0);
    EXPECT_EQ(game().RemainMeatCount(), 0);
    EXPECT_EQ(h.Text("Canvas/SafeArea/bottom/stock/meatCount"), "0");
    // With no stock left nothing is laid, so plate 1 stays empty and the message explains why.
    Lay(1);
    EXPECT_EQ(plate(1).state, MeatState::None);
    EXPECT_EQ(h.Text("Canvas/message/text"), Localization::getString("InGame14"));
}

TEST_F(Plates, AutoGrillTargets) {
    save().autoGrill_Level = 1;
    Restart();
    customersAway();
    // Switched on at the start: well done on plate 0 only.
    EXPECT_EQ(plate(0).autoState, AutoState::WellDone);
    EXPECT_EQ(plate(1).autoState, AutoState::None);
    rack().autoToggle(0)->SetIsOn(true);  // target rare
    PastAutoStart();
    PlateItem& p = Lay(0);
    ASSERT_TRUE(h.StepUntil([&] { return p.state != MeatState::Raw; }, 5));
    h.StepFrames(1);
    EXPECT_EQ(p.state, MeatState::None);
    EXPECT_EQ(rack().trays[0], 1);
}

TEST_F(Plates, AutoSwitchesAreOneGroupAndShowWhatThePlatesDo) {
    save().autoGrill_Level = 1;
    Restart();
    customersAway();
    const char* const names[] = {"autoRare", "autoMedium", "autoWellDone"};
    // What each switch shows (its state mark) against what plate 0 does.
    auto check = [&](int on) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            engine::Node* mark = h.Find(std::string("Canvas/SafeArea/bottom/") + names[i] + "/state");
            // A failed ASSERT leaves the lambda only; the steps after it still run.
            ASSERT_NE(mark, nullptr);
            auto* img = mark->GetComponent<engine::Image>();
            ASSERT_TRUE(img && img->sprite);
            EXPECT_EQ(rack().autoToggle(i)->isOn(), i == on);
            EXPECT_EQ(img->sprite->path.ends_with("toggle_on"), i == on) << img->sprite->path;
        }
        // Relies on AutoState listing rare, medium and well done in switch order from 1; no switch
        // on maps to None.
        EXPECT_EQ(plate(0).autoState, on < 0 ? AutoState::None : static_cast<AutoState>(on + 1));
    };
    check(2);  // well done, switched on at the start
    struct Step {
        const char* tap;
        int on;  // the one switch on afterwards, -1 for none
    };
    // Covers moving to another switch, tapping the lit one to put it out, and starting again from
    // none.
    const Step steps[] = {{"autoMedium", 1},   {"autoRare", 0},   {"autoRare", -1},
                          {"autoWellDone", 2}, {"autoMedium", 1}, {"autoMedium", -1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("tap ") + step.tap);
        ASSERT_TRUE(h.Tap(std::string("Canvas/SafeArea/bottom/") + step.tap));
        check(step.on);
    }
    // Another shift in the same scene starts with well done alone again.
    rack().autoToggle(0)->SetIsOn(true);
    Restart();
    check(2);
}

TEST_F(Plates, AutoWellDoneWithAFullStoreBurnsQuietly) {
    save().autoGrill_Level = 1;
    Restart();
    customersAway();
    rack().trays[2] = 10;
    PastAutoStart();
    PlateItem& p = Lay(0);
    bool noticed = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            noticed = noticed || p.noticeShown();
            return p.state == MeatState::OverCooked;
        },
        30));
    EXPECT_FALSE(noticed);
    EXPECT_EQ(rack().trays[2], 10);
    EXPECT_EQ(rack().trays[1], 0);  // turned, never taken off early
}

TEST_F(Plates, AutoSwitchedOffOnARipePieceShowsItsNotice) {
    save().autoGrill_Level = 1;
    Restart();
    customersAway();
    PastAutoStart();
    PlateItem& p = Lay(0);
    // Catch the rare side in the frame it is ready, before the auto grill turns it.
    ASSERT_TRUE(h.StepUntil([&] { return p.isRipe; }, 10));
    EXPECT_FALSE(p.noticeShown());
    // Switch 2 is well done, the one on since the start. No frame is stepped, so the plate must
    // become manual and show its notice within this call.
    rack().autoToggle(2)->SetIsOn(false);
    EXPECT_FALSE(p.isAuto);
    EXPECT_TRUE(p.noticeShown());
}

TEST_F(Plates, AutoDrivesOnlyTheFirstPlatesWithStaggeredStarts) {
    save().grill_Level = 3;
    save().autoGrill_Level = 2;
    Restart();
    customersAway();
    int active = 0;
    for (auto* p : rack().plateItemList) active += p->node()->activeSelf();
    EXPECT_EQ(active, 7);
    EXPECT_TRUE(plate(0).isAuto);
    EXPECT_TRUE(plate(1).isAuto);
    EXPECT_FALSE(plate(2).isAuto);
    EXPECT_TRUE(plate(1).isLock);
    Seconds(1.02);
    EXPECT_FALSE(plate(1).isLock);
}

TEST_F(Plates, GrillLevelPicksPlatesAndLayout) {
    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        save().grill_Level = level;
        Restart();
        int active = 0;
        for (auto* p : rack().plateItemList) active += p->node()->activeSelf();
        EXPECT_EQ(active, level + 4);
        // Level + 3 is the last plate in use, counted from 0: level 5 has nine plates, the last
        // being 8. It must hang under the layout of that level.
        EXPECT_EQ(plate(level + 3).node()->parent()->parent()->name(), "layout" + std::to_string(level));
    }
}

TEST_F(Plates, NoAutoGrillGreysTheSwitches) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rack().autoToggle(i)->interactable);
        EXPECT_FLOAT_EQ(rack().autoToggle(i)->node()->GetComponent<engine::Image>()->color.r, 0.5f);
    }
}

TEST_F(Plates, StoresStartByQuestLevelAndBuffBox) {
    struct Case {
        int quest;
        bool box1;
        int value, start;
    };
    for (Case c :
         {Case{10, false, 0, 3}, Case{11, false, 0, 1}, Case{21, false, 0, 0}, Case{5, true, 4, 7}}) {
        EXPECT_EQ(PlateSystem::StartStoreCount(c.quest, c.box1, c.value), c.start) << c.quest;
    }
    save().quest_Current_Level = 5;
    Restart();
    EXPECT_EQ(rack().trays, (std::array<int, 3>{3, 3, 3}));
}

TEST_F(Plates, ScraperTakesTheLowestBurntPlate) {
    save().grill_Level = 2;
    Restart();
    customersAway();
    for (int i : {2, 5}) {
        Lay(i);
        plate(i).state = MeatState::WellDone;
        plate(i).cookTime = 1e6f;
    }
    h.StepFrames(1);
    ASSERT_TRUE(plate(2).isBurn() && plate(5).isBurn());
    EXPECT_TRUE(rack().itemHighlighted(0));
    int before = game().state.total_Scraper_Count;
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/bottom/scraper"));
    EXPECT_FALSE(plate(2).isBurn());
    EXPECT_TRUE(plate(5).isBurn());
    EXPECT_EQ(game().state.total_Scraper_Count, before - 1);
    EXPECT_TRUE(rack().itemHighlighted(0));
    EXPECT_TRUE(plate(2).isLock);  // while the scraper works
}

}  // namespace

// The shift loop: the clock, fever time, the heart timer and warning, hearts, and the
// settlement into the save record.
#include <limits>

#include "ShiftFixture.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "grill/ReadyOrEnd.h"
#include "presentation/Format.h"
#include "profile/My.h"

using shifttest::Shift;

namespace {

// Each test sets the shift's state by hand just short of the moment it cares about, then steps a
// few frames, so long shifts need not be played out.
class Loop : public Shift {
protected:
    void SetUp() override {
        Upgrades({});
        Meat(3, 2.5, 2.5, 4, 5, 25);
    }
    // Call it after Restart, which works out the heart maximum afresh. With no guest due and a
    // million hearts, only the clock can end the shift.
    void Quiet() {
        guests().spawnTime = 1e9f;
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    // Returns the raw label text, colour tag included, which is how the tests tell the red clock
    // from the plain one.
    std::string Clock() { return h.Text("Canvas/SafeArea/top/clock/playTime"); }
    // The shift has ended and its closing sign plays on the way to the results.
    bool Closing() {
        // The sign may not exist yet, and it has more than one type, so being shown is not enough:
        // it must be the End one.
        auto* sign = UIManager::Singleton().FindUI<ReadyOrEnd>();
        return game().state.isEndGame && sign && sign->shown() && sign->type == ReadyOrEnd::PopupType::End;
    }
};

// 50 s plus 20 and 10 from the passes makes 80 s, read as 1:20. After six frames the clock still
// holds exactly 80; two frames later it has begun to fall.
TEST_F(Loop, ClockStartsWithTheTempleBonusAndStandsForATenthOfASecond) {
    // The temple's time bonus holds the shift seconds collected from both passes.
    save().play_Time = 50;
    save().pass_Time = 20;
    save().daily_Pass_Time = 10;
    Restart();
    Quiet();
    EXPECT_EQ(Clock(), "1:20");
    h.StepFrames(6);  // 0.1 s
    EXPECT_FLOAT_EQ(game().state.play_Time, 80);
    h.StepFrames(2);
    EXPECT_LT(game().state.play_Time, 80);
}

TEST_F(Loop, ClockTextTurnsRedUnderTenSecondsAndEndsAtZero) {
    struct Case {
        float t;
        const char* text;
    };
    // Part seconds round up, so 0:00 appears only when nothing is left: 65.3 reads as 66 s, 1:06.
    // Hours show only when needed: 3725 = 3600 + 2 x 60 + 5.
    for (Case c : {Case{65.3f, "1:06"}, Case{7.25f, "0:08"}, Case{0.01f, "0:01"}, Case{3725, "1:02:05"}})
        EXPECT_EQ(InGame::ClockText(c.t), c.text);
    Restart();
    Quiet();
    Seconds(0.2);  // past the first tenth of a second, when the clock stands
    // A frame takes about 0.017 s: after one the clock is at 10.013 and still plain, after three
    // it is at 9.98 and red.
    game().state.play_Time = 10.03f;
    h.StepFrames(1);
    EXPECT_EQ(Clock().find("<color"), std::string::npos);
    h.StepFrames(2);
    auto* clock = h.Find("Canvas/SafeArea/top/clock/playTime")->GetComponent<engine::Text>();
    EXPECT_EQ(clock->text.rfind("<color=#ff0000>", 0), 0u);
    game().state.play_Time = 0.01f;
    h.StepFrames(1);  // the shift ends in this frame
    EXPECT_TRUE(Closing());
}

// The frame that ends the shift, or a guest's lost seconds, takes the clock below
// zero; what stays on screen behind the closing sign is 00:00, never a negative time.
TEST_F(Loop, ClockPastZeroEndsTheShiftReadingZero) {
    for (float left : {0.01f, -2.5f}) {
        SCOPED_TRACE(left);
        Restart();
        Quiet();
        Seconds(0.2);
        game().state.play_Time = left;
        h.StepFrames(1);
        ASSERT_TRUE(Closing());
        // Only the text stops at zero; the state keeps its negative value.
        EXPECT_LT(game().state.play_Time, 0);
        EXPECT_EQ(Clock(), "<color=#ff0000>0:00</color>");
        EXPECT_EQ(h.Text("Canvas/SafeArea/top/clock/stopwatch/stopwatchText"), "<color=#ff0000>0:00</color>");
    }
}

TEST_F(Loop, SecondsBackAboveTenAndANewShiftPutTheStopwatchAway) {
    Restart();
    Quiet();
    Seconds(0.2);
    engine::Node* stopwatch = h.Find("Canvas/SafeArea/top/clock/stopwatch");
    engine::Node* clock = h.Find("Canvas/SafeArea/top/clock/playTime");
    // A failed ASSERT in here leaves the lambda only, and the test goes on.
    auto last = [&] {
        game().state.play_Time = 9.5f;
        h.StepFrames(4);  // past a blink-off moment: 9.5 - 4/60 s is 1.43 modulo 2
        ASSERT_TRUE(stopwatch->activeSelf());
        ASSERT_TRUE(clock->activeSelf());
    };
    last();
    // A guest's bonus seconds lift the clock out of its last ten, in a frame where
    // the plain clock would blink off.
    game().state.play_Time = 9.1f;
    // One frame on, the clock is at about 9.08, in the hidden half of its blink. Adding 5 s must
    // therefore bring the node back as well as drop the red and the stopwatch.
    h.StepFrames(1);
    ASSERT_FALSE(clock->activeSelf());
    game().state.play_Time += 5;
    h.StepFrames(1);
    EXPECT_FALSE(stopwatch->activeSelf());
    EXPECT_TRUE(clock->activeSelf());
    EXPECT_EQ(Clock().find("<color"), std::string::npos);

    // The shift ends on the clock with the stopwatch up; "Again" starts without it.
    last();
    game().state.play_Time = 0;
    h.StepFrames(1);
    ASSERT_TRUE(Closing());
    Restart();
    EXPECT_FALSE(stopwatch->activeSelf());
    EXPECT_TRUE(clock->activeSelf());
}

// The two causes are tried apart: first 9 s left with 20 hearts, then 10 hearts with 100 s left,
// so the clock cannot be what starts the second warning.
TEST_F(Loop, LowHeartsCountDownWhileTheClockAloneShowsNothing) {
    Restart();
    Quiet();
    hearts().curHp = 20;
    game().state.play_Time = 9;
    h.StepFrames(1);
    EXPECT_FALSE(game().warningRunning());  // started and ended in that frame
    EXPECT_FALSE(h.Find("Canvas/warning")->activeSelf());
    hearts().curHp = 10;
    game().state.play_Time = 100;
    h.StepFrames(1);
    EXPECT_TRUE(game().warningRunning());
    EXPECT_TRUE(h.Find("Canvas/warning")->activeSelf());
    EXPECT_TRUE(h.Find("Canvas/roundTimeBar/bar0")->activeSelf());
}

TEST_F(Loop, HeartsAtZeroWhilePausedEndTheShiftAfterThePause) {
    Restart();
    Quiet();
    // The pause menu as the stack sees it: one entry open, the game clock stopped.
    auto& ui = UIManager::Singleton();
    // The entry is pushed by hand with no popup behind it, so it is also taken off by hand, before
    // time runs again.
    ui.uiStack.push_back({UIManager::UIInfo{"PauseMenuPopup", nullptr, {}}});
    h.world().time.timeScale = 0;
    hearts().curHp = 0;
    h.StepFrames(3);
    EXPECT_FALSE(game().state.isEndGame);
    ui.uiStack.clear();
    h.world().time.timeScale = 1;
    h.StepFrames(1);
    EXPECT_TRUE(Closing());
}

// Nothing is lost at 2.95 s, and the tick between there and 3.05 s takes 3 hearts. The 120 frames
// at time scale 0 add no game time, so no further tick comes.
TEST_F(Loop, HeartTimerTicksOnGameTimeFromThreeSeconds) {
    Restart();
    guests().spawnTime = 1e9f;
    float start = hearts().curHp;
    Seconds(2.95);
    EXPECT_FLOAT_EQ(hearts().curHp, start);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(hearts().curHp, start - 3);
    h.world().time.timeScale = 0;
    h.StepFrames(120);
    EXPECT_FLOAT_EQ(hearts().curHp, start - 3);
}

TEST_F(Loop, FeverAfterTwoMinutesForThirtySecondsOfEveryMinute) {
    Restart();
    Quiet();
    // This puts the two-minute mark one frame away, while 1000 s on the clock outlast the minute
    // or so played here.
    game().state.now_Playtime = 119.99f;
    game().state.play_Time = 1000;
    auto plays = [&](const std::string& part) {
        int n = 0;
        for (const auto& e : h.audio().history()) n += e.find(part) != std::string::npos;
        return n;
    };
    // The history may already hold these tracks, so only the increase counts: two fever starts
    // against one return to the normal music.
    int templeBefore = plays("Temple"), gameBefore = plays("GamePlay");
    h.StepFrames(1);
    EXPECT_TRUE(game().state.feverTimeFlag);
    EXPECT_FLOAT_EQ(game().state.feverBonus, 1.5f);
    EXPECT_TRUE(h.Find("Canvas/SafeArea/top/feverBox")->activeSelf());
    Seconds(29.9);
    EXPECT_TRUE(game().state.feverTimeFlag);
    Seconds(0.2);
    EXPECT_FALSE(game().state.feverTimeFlag);
    Seconds(29.9);
    EXPECT_FALSE(game().state.feverTimeFlag);
    Seconds(0.2);
    EXPECT_TRUE(game().state.feverTimeFlag);
    EXPECT_EQ(plays("Temple") - templeBefore, 2);
    EXPECT_EQ(plays("GamePlay") - gameBefore, 1);
}

TEST_F(Loop, HeartMaximumAndText) {
    save().heart_Level = 0;
    shifttest::Stats s;
    s.heart = 20;
    Upgrades(s);
    save().pass_Heart = 10;
    save().daily_Pass_Heart = 5;
    Restart();
    // Upgrade and passes give 20 + 10 + 5 = 35, which leaves 50 for heart level 0. The buff box
    // then adds its 30 to make 115.
    EXPECT_FLOAT_EQ(hearts().maxHp, 85);
    game().state.setup.buffs.on[0] = true;
    game().state.setup.buffs.value[0] = 30;
    hearts().Initialize(game().state.setup);
    EXPECT_FLOAT_EQ(hearts().maxHp, 115);
    // 117.5 is 2.5 over the maximum; the update must cut it back to 115.
    hearts().curHp = 113 + 4.5f;
    hearts().Update_HpGuage(true, 4.5f);
    EXPECT_FLOAT_EQ(hearts().curHp, 115);
    EXPECT_EQ(h.Text("Canvas/SafeArea/hearts/heartText"), "115");
    struct Case {
        float hp;
        const char* text;
    };
    // One decimal at most, no zero before the point, and nothing at all for exactly zero.
    for (Case c : {Case{0.5f, ".5"}, Case{0, ""}, Case{12.34f, "12.3"}})
        EXPECT_EQ(HpGuageView::HeartText(c.hp), c.text);
}

TEST_F(Loop, HeartsRunOutReadingZeroBehindTheResults) {
    Restart();
    guests().spawnTime = 1e9f;
    // The step limit of 5 s leaves room for that tick, which comes at 3 s. Text and slider must
    // both stop at zero although the count is at -1.
    hearts().curHp = 2;  // the first tick takes 3: one below zero
    ASSERT_TRUE(h.StepUntil([&] { return Closing(); }, 5));
    EXPECT_LT(hearts().curHp, 0);
    EXPECT_EQ(h.Text("Canvas/SafeArea/hearts/heartText"), "0");
    EXPECT_GE(hearts().view->slider->value(), 0);
}

TEST_F(Loop, HeartSignShowsItsDigits) {
    Restart();
    struct Case {
        float point;
        bool plus;
        std::vector<int> shown;
    };
    // Digits fill the five slots from the right and the fraction gets none: 4.5 lights slot 4,
    // -12.7 lights slots 3 and 4. Zero counts as a minus without digits. No frame runs between
    // cases, so each call must clear the slots the last one lit.
    for (const Case& c : {Case{4.5f, true, {4}}, Case{-12.7f, false, {3, 4}}, Case{0, false, {}}}) {
        SCOPED_TRACE(c.point);
        ASSERT_NE(hearts().view, nullptr);
        hearts().ShowHeartSign(c.point);
        EXPECT_EQ(h.Find("Canvas/SafeArea/hearts/heartChange/plus")->activeSelf(), c.plus);
        EXPECT_EQ(h.Find("Canvas/SafeArea/hearts/heartChange/minus")->activeSelf(), !c.plus);
        std::vector<int> shown;
        for (int j = 0; j < 5; ++j)
            if (hearts().view->numContent[j]->node()->activeSelf()) shown.push_back(j);
        EXPECT_EQ(shown, c.shown);
    }
    Seconds(0.8);
    EXPECT_FALSE(h.Find("Canvas/SafeArea/hearts/heartChange")->activeSelf());
}

TEST_F(Loop, SaleDuringFever) {
    Restart();
    Quiet();
    game().state.feverBonus = 1.5f;
    Customer probe;
    probe.buff_orederCount = 3;
    // 25 x 1.5 = 37.5 is cut to 37 for each piece, and three make 111; cutting only the total of
    // 112.5 would give 112.
    EXPECT_EQ(game().state.SalePrice(probe, 1), 111);
    probe.buffCode = 1001;
    EXPECT_EQ(game().state.SalePrice(probe, 1), 0);
}

TEST_F(Loop, SettlementWithTempleAndBuffBonuses) {
    struct Case {
        int takings, rubyGuests, coinBonus, rubyBonus;
        bool box8;
        int box8Value;
        int money, rubies;
    };
    // In the first case 10% on 12345 gives 13579.5, cut to 13579, and the 12 rubies fit one per
    // full 1000 taken. In the second, 12 + 10 guests = 22, and 10% + 20% more gives 28.6, cut to
    // 28.
    for (Case c : {Case{12345, 0, 10, 0, false, 0, 13579, 12}, Case{12345, 10, 0, 10, true, 20, 12345, 28}}) {
        SCOPED_TRACE(c.rubies);
        Restart();
        Quiet();
        save().save_Money = 1000;
        save().save_Ruby = 5;
        save().passDaily[2] = 0;
        game().state.setup.temple.coin = c.coinBonus;
        game().state.setup.temple.ruby = c.rubyBonus;
        game().state.setup.buffs.on[8] = c.box8;
        game().state.setup.buffs.value[8] = c.box8 ? c.box8Value : 0;
        game().state.money = c.takings;
        game().state.EndPopup_Ruby = c.rubyGuests;
        game().RemainMeatCount(17);
        // The four pieces in the store are not added to the stock: the record must keep 17, not
        // 21.
        rack().trays = {4, 0, 0};
        game().SetEndGame();
        EXPECT_EQ(save().save_Money, 1000 + c.money);
        EXPECT_EQ(save().save_Ruby, 5 + c.rubies);
        // The daily count gets the plain takings, without the temple's coin bonus.
        EXPECT_EQ(save().passDaily[2], c.takings);
        EXPECT_EQ(save().meat_SaveCount, 17);
        EXPECT_EQ(Info::My::Singleton().firstPlay, 1);
        // Read before any frame is stepped, so SetEndGame itself must have written the record.
        auto stored = h.StoredSaveRecord();
        EXPECT_EQ(stored["save_Money"], 1000 + c.money);
        EXPECT_EQ(stored["meat_SaveCount"], 17);
        // A settled shift is a point to go back to: its save is the newest backup.
        EXPECT_EQ(h.world().archive().Backups().front(), h.PrefString("csi"));
        h.StepFrames(2);
        EXPECT_TRUE(Closing());
        GameManager::ChangeScene("InGame");
        h.StepFrames(1);
    }
}

// Both sums would pass the largest int, money by 4900, so each has to stop at the limit instead of
// wrapping to a negative balance, in memory and in the stored money alike.
TEST_F(Loop, SettlementNearTheTopOfTheCountsStaysThere) {
    Restart();
    Quiet();
    save().save_Money = std::numeric_limits<int>::max() - 100;
    save().save_Ruby = std::numeric_limits<int>::max() - 1;
    game().state.money = 5000;
    game().SetEndGame();
    EXPECT_EQ(save().save_Money, std::numeric_limits<int>::max());
    EXPECT_EQ(save().save_Ruby, std::numeric_limits<int>::max());
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], std::numeric_limits<int>::max());
}

}  // namespace

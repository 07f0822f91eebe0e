// The assist setting: a shift begun with it has the clock and every guest's patience
// half as long again, and its results say it was played so; without it nothing changes.
#include "ShiftFixture.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "grill/SalesEndPopup.h"
#include "presentation/Settings.h"

using shifttest::Shift;

namespace {

class Assist : public Shift {
protected:
    void SetUp() override {
        Upgrades({});
        Meat(3, 2.5, 2.5, 4, 5, 25);
        // type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return
        Guests({"1,1,-1,3,20,1,1,1,0,0,0,14,8,0"});
        GameManager::Singleton().mode = GameManager::GameMode::InGame;
    }
};

TEST_F(Assist, TheClockAndThePatienceGrowAndTheResultsSaySo) {
    float clock[2] = {}, patience[2] = {};  // [assist off, on]
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "assist" : "defaults");
        settings::SetAssist(on);
        Restart();
        hearts().maxHp = hearts().curHp = 1e6f;
        clock[on] = game().state.play_Time;
        EXPECT_EQ(game().state.assisted, on);
        guests().spawnTime = 0;
        h.StepFrames(1);
        ASSERT_GE(guests().CustomerCount(), 1);
        patience[on] = guests().spawnCustomerList.back()->allWaitTime;

        game().SetEndGame();
        ASSERT_TRUE(h.StepUntil(
            [&] {
                auto* p = UIManager::Singleton().FindUI<SalesEndPopup>();
                return p && p->shown();
            },
            5));
        engine::Node* mark = h.Find("SalesEndPopup/board/assist");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->activeInHierarchy(), on);
        UIManager::Singleton().AllCloseUI();
        h.world().time.timeScale = 1;
    }
    EXPECT_FLOAT_EQ(clock[1], clock[0] * settings::kAssistFactor);
    EXPECT_NEAR(patience[1], patience[0] * settings::kAssistFactor, 1e-3f);
    settings::SetAssist(false);
}

}  // namespace

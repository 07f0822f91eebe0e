// The player's records in the lobby: the row under the achievements and the popup it
// opens, with one bar per shift held; and a played shift landing in the history with
// the results' own figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/SalesEndPopup.h"
#include "lobby/AchievePage.h"
#include "lobby/LobbyPageFixture.h"
#include "lobby/Records_Popup.h"
#include "profile/ShiftHistory.h"
#include "support/ShiftBot.h"

namespace {

constexpr const char* kRow = "Canvas/PageView/content/page_4/AchievePage/achieve_View/records";

struct RecordsTest : lobbytest::PageTest<AchievePage> {
    void SetUp() override { Enter(4, "Canvas/PageView/content/page_4/AchievePage"); }
    int BarsShown(const std::string& chart) {
        engine::Node* bars = h.Find("Records_Popup/board/" + chart + "/bars");
        int n = 0;
        for (int i = 0; bars && i < bars->childCount(); ++i) n += bars->GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST(RecordsChart, BarsAreSharesOfTheTallest) {
    const struct {
        std::vector<int> values;
        std::vector<float> shares;
    } cases[] = {
        {{}, {}},
        {{0, 0}, {0, 0}},
        {{0, 50, 100}, {0, 0.5f, 1}},
        {{1, 1000}, {0.01f, 1}},  // a shift that took anything shows a sliver
    };
    for (const auto& c : cases) EXPECT_EQ(Records_Popup::BarShares(c.values), c.shares);
}

TEST_F(RecordsTest, TheRowOpensTheRecordsWithABarPerShift) {
    EXPECT_EQ(h.Text(std::string(kRow) + "/summary"), "Shifts played: 0");
    ASSERT_TRUE(h.Tap(std::string(kRow) + "/button"));
    h.StepSeconds(0.5);
    EXPECT_TRUE(Shown("Records_Popup/board/empty"));
    EXPECT_FALSE(Shown("Records_Popup/board/takings"));
    h.Back();
    h.StepSeconds(0.5);
    EXPECT_FALSE(Shown("Records_Popup"));

    for (int n = 1; n <= 53; ++n) Info::RecordShift(record(), {n, 0, 100 * n, 10, 0});
    h.StepFrames(2);
    EXPECT_EQ(h.Text(std::string(kRow) + "/summary"), "Shifts played: 53");
    ASSERT_TRUE(h.Tap(std::string(kRow) + "/button"));
    h.StepSeconds(0.5);
    EXPECT_FALSE(Shown("Records_Popup/board/empty"));
    EXPECT_EQ(BarsShown("takings"), 50);
    EXPECT_EQ(BarsShown("served"), 50);
    EXPECT_EQ(h.Text("Records_Popup/board/takings/max"), "max 5,300");
    EXPECT_EQ(h.Text("Records_Popup/board/served/max"), "max 53");
    ASSERT_TRUE(h.Tap("Records_Popup/board/ok_Button"));
    h.StepSeconds(0.5);
    EXPECT_FALSE(Shown("Records_Popup"));
}

TEST_F(RecordsTest, APlayedShiftIsRecordedWithTheResultsFigures) {
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() != nullptr; }, 5));
    h.StepSeconds(4);
    for (int f = 0; f < 20 * 60; f += 6) {
        zt::ShiftBot::Act();
        h.StepFrames(6);
    }
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    game->state.play_Time = 0.1f;
    ASSERT_TRUE(h.StepUntil([] { return UIManager::Singleton().FindUI<SalesEndPopup>() != nullptr; }, 10));
    h.StepSeconds(1);
    auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
    ASSERT_TRUE(results);
    ASSERT_EQ(Info::HistoryLength(record()), 1);
    const Info::ShiftFigures shift = Info::HistoryAt(record(), 0);
    EXPECT_GT(shift[Info::kServed], 0);
    EXPECT_EQ(shift[Info::kServed], results->safeCount);
    EXPECT_EQ(shift[Info::kLost], results->angryCount);
    EXPECT_EQ(shift[Info::kTakings], results->revenueGold);
    EXPECT_EQ(shift[Info::kBestSale], results->highGold);
    // The panel under the results: the one shift is its own average and best.
    const std::string row = "SalesEndPopup/history/ResultsHistory/served/";
    EXPECT_EQ(h.Text(row + "this"), std::to_string(results->safeCount));
    EXPECT_EQ(h.Text(row + "average"), std::to_string(results->safeCount));
    EXPECT_EQ(h.Text(row + "best"), std::to_string(results->safeCount));
}

}  // namespace

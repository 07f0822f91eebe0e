// The player's records in the lobby: the row under the achievements and the popup it
// opens, with one bar per shift held; and a played shift landing in the history with
// the results' own figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/ResultsHistory.h"
#include "grill/SalesEndPopup.h"
#include "lobby/AchievePage.h"
#include "lobby/LobbyPageFixture.h"
#include "lobby/Records_Popup.h"
#include "profile/ShiftHistory.h"
#include "support/ShiftBot.h"

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr const char* kRow = "Canvas/PageView/content/page_4/AchievePage/achieve_View/records";

// The helpers read the node tree as it stands, so the popup has to be open before BarsShown or
// MarkedShifts is called. With it closed they find nothing and give 0 or an empty list, which
// alone cannot tell a missing chart from an empty one.
struct RecordsTest : lobbytest::PageTest<AchievePage> {
    void SetUp() override { Enter(4, "Canvas/PageView/content/page_4/AchievePage"); }
    int BarsShown(const std::string& chart) {
        engine::Node* bars = h.Find("Records_Popup/board/" + chart + "/bars");
        int n = 0;
        for (int i = 0; bars && i < bars->childCount(); ++i) {
            const engine::Node* c = bars->GetChild(i);
            // The marks hang under the same node as the bars, so only names that begin with "bar_"
            // count. A bar that exists but is switched off is left out.
            n += c->name().rfind("bar_", 0) == 0 && c->activeSelf() ? 1 : 0;
        }
        return n;
    }
    // The shifts of the history whose bars carry the assist's mark, in one chart.
    std::vector<int> MarkedShifts(const std::string& chart) {
        std::vector<int> out;
        // The index is the shift's place in the history, oldest first: with three shifts recorded,
        // the last one is 2. The result is therefore in ascending order and can be compared
        // directly with an expected list.
        for (int i = 0; i < Info::kHistoryShifts; ++i) {
            engine::Node* m = h.Find("Records_Popup/board/" + chart + "/bars/mark_" + std::to_string(i));
            if (m && m->activeSelf()) out.push_back(i);
        }
        return out;
    }
};

TEST(RecordsChart, BarsAreSharesOfTheTallest) {
    // Each share is the value over the largest: 50 of 100 gives 0.5. 1 of 1000 would be 0.001 and
    // is raised to 0.01, while a true zero stays 0. A row of zeros gives zeros instead of dividing
    // by its largest value.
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

    // Shift n serves n guests and takes 100 * n, so the newest shift is the tallest in both
    // charts. The maxima of 5,300 and 53 below show that the shifts dropped beyond fifty are the
    // oldest; losing the newest would give 5,000 and 50.
    for (int n = 1; n <= 53; ++n) Info::RecordShift(record(), {n, 0, 100 * n, 10, 0});
    h.StepFrames(2);
    // The summary counts every shift played, 53, while the charts hold only the last 50.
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

// Shifts and bests set with the assist carry its mark, in the records' charts and in
// the results' panel, with a caption whenever a mark is shown; a record from before the
// marks were kept shows none.
TEST_F(RecordsTest, TheAssistsMarksInTheRecordsAndTheResultsPanel) {
    struct Shift {
        int served;
        bool assisted;
    };
    // The marked list holds history indexes for the popup's charts; caption is about the results'
    // panel alone. They differ when the best is matched without the assist: shift 0 keeps its mark
    // in the charts, but an equal 30 without help takes the star off the best, so the panel needs
    // no caption.
    const struct Case {
        const char* what;
        std::vector<Shift> shifts;
        bool oldRecord;  // stored before the marks were kept: the marks' fields missing
        std::vector<int> marked;
        const char *thisServed, *bestServed;
        bool caption;
    } cases[] = {
        {"no assist", {{10, false}, {20, false}, {5, false}}, false, {}, "5", "20", false},
        {"this shift with the assist", {{10, false}, {20, false}, {5, true}}, false, {2}, "*5", "20", true},
        {"a best set with the assist", {{10, false}, {30, true}, {5, false}}, false, {1}, "5", "*30", true},
        {"the best matched without it", {{30, true}, {30, false}}, false, {0}, "30", "30", false},
        {"an old record", {{10, true}, {30, true}}, true, {}, "30", "30", false},
    };
    // The panel is built on a bare node and reused for all cases, so Fill must also take away what
    // an earlier case showed: the fourth case hides the caption that the third one put up.
    engine::Node* panelHost = h.world().CreateNode("panelHost");
    auto* panel = panelHost->AddComponent<ResultsHistory>();
    const std::string row = "panelHost/ResultsHistory/served/";
    for (const Case& c : cases) {
        // The marks are cleared along with the count, so that no case inherits a mark from the one
        // before.
        record().history_Count = 0;
        record().history_Assisted.fill(0);
        record().history_BestAssisted.fill(0);
        for (const Shift& s : c.shifts)
            Info::RecordShift(record(), {s.served, 0, 10 * s.served, 1, 0}, s.assisted);
        // An old record is imitated by removing the marks' fields from the JSON and reading it
        // into a fresh item. Both shifts were recorded with the assist, yet no mark may appear.
        if (c.oldRecord) {
            auto j = record().ToJsonValue();
            j.erase("history_Assisted");
            j.erase("history_BestAssisted");
            Info::Chef_Save_Item old;
            ASSERT_TRUE(old.FromJson(j.dump()).parsed) << c.what;
            record() = old;
        }
        ASSERT_TRUE(h.Tap(std::string(kRow) + "/button")) << c.what;
        h.StepSeconds(0.5);
        EXPECT_EQ(MarkedShifts("takings"), c.marked) << c.what;
        EXPECT_EQ(MarkedShifts("served"), c.marked) << c.what;
        EXPECT_EQ(Shown("Records_Popup/board/assistLegend"), !c.marked.empty()) << c.what;
        ASSERT_TRUE(h.Tap("Records_Popup/board/ok_Button"));
        h.StepSeconds(0.5);

        // Fill comes after the shifts are recorded, because the panel takes its figures from the
        // record at that call.
        panel->Fill();
        EXPECT_EQ(h.Text(row + "this"), c.thisServed) << c.what;
        EXPECT_EQ(h.Text(row + "best"), c.bestServed) << c.what;
        // The average never carries a star, even when assisted shifts are part of it.
        EXPECT_FALSE(Contains(h.Text(row + "average"), "*")) << c.what;
        EXPECT_EQ(h.Find("panelHost/ResultsHistory/header/assistMark")->activeSelf(), c.caption) << c.what;
    }
}

TEST_F(RecordsTest, APlayedShiftIsRecordedWithTheResultsFigures) {
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() != nullptr; }, 5));
    h.StepSeconds(4);
    // The bot acts on every sixth of 1,200 frames, 200 times in all, so that there are sales to
    // record.
    for (int f = 0; f < 20 * 60; f += 6) {
        zt::ShiftBot::Act();
        h.StepFrames(6);
    }
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    // Cutting the clock to a tenth of a second lets the shift end by its usual route, which is
    // what records it, without playing it to the end.
    game->state.play_Time = 0.1f;
    ASSERT_TRUE(h.StepUntil([] { return UIManager::Singleton().FindUI<SalesEndPopup>() != nullptr; }, 10));
    h.StepSeconds(1);
    auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
    ASSERT_TRUE(results);
    ASSERT_EQ(Info::HistoryLength(record()), 1);
    const Info::ShiftFigures shift = Info::HistoryAt(record(), 0);
    // Something must have been served, or the comparisons below could pass with nothing but zeros.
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

// A bot plays the temple through the driver, as a player would: it builds the first
// unit, lets the clock pass its time, completes it, collects the money reward, levels
// a unit, makes an offering, and checks the save record after each step and the
// shift clock of the next shift.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/PlayerWalk.h"
#include "grill/InGame.h"
#include "support/GameHarness.h"

namespace {

using Json = nlohmann::json;
constexpr const char* kBoard = "Canvas/PageView/content/page_3/TemplePage/board/";

struct Script {
    std::vector<Json> lines;
    int Add(Json j) {
        j["id"] = static_cast<int>(lines.size());
        lines.push_back(std::move(j));
        return static_cast<int>(lines.size()) - 1;
    }
    int Tap(const std::string& path) { return Add({{"cmd", "tap"}, {"path", kBoard + path}}); }
    int Step(double s) { return Add({{"cmd", "step"}, {"seconds", s}}); }
    int Field(const std::string& f) { return Add({{"cmd", "save.get"}, {"field", f}}); }
    std::string Text() const {
        std::string out;
        for (const auto& l : lines) out += l.dump() + "\n";
        return out;
    }
};

TEST(TempleDriver, BuildCollectLevelOfferAndTheNextShiftIsLonger) {
    zt::TempDir dir;
    Script s;
    s.Step(3);
    s.Add({{"cmd", "tap"}, {"path", "Canvas/term/board/checkAll"}});
    s.Step(1);
    s.Add({{"cmd", "tap"}, {"path", "Canvas/start_Button"}});
    s.Step(3);
    // The story first (the start waits for it): skipped, its last words tapped.
    s.Add({{"cmd", "tap"}, {"path", game::walk::kStorySkip}});
    s.Add({{"cmd", "tap"}, {"path", game::walk::kStory}});
    s.Add({{"cmd", "tap"}, {"path", "Canvas/TabBar/tab_3"}});
    s.Step(1);
    // Build the Stone Altar (5,300 money, five minutes).
    s.Tap("build_Button");
    s.Step(0.2);
    s.Tap("build_View/ok_Button");
    s.Step(0.2);
    const int open = s.Field("isTemple_Open"), moneyAfterBuild = s.Field("save_Money");
    s.Add({{"cmd", "advance"}, {"seconds", 5 * 60}});
    s.Step(0.2);
    s.Tap("Build_Guage/main_Button");
    s.Step(0.2);
    const int step = s.Field("temple_Open_Step"), levels = s.Field("temple_Unit_Level");
    // Eleven minutes later the money reward holds 11 x 10.
    s.Add({{"cmd", "advance"}, {"seconds", 11 * 60 + 30}});
    s.Step(0.2);
    const int rewardText = s.Add({{"cmd", "text"}, {"path", std::string(kBoard) + "reward_0/amount"}});
    s.Tap("reward_0");
    s.Step(0.2);
    const int moneyAfterReward = s.Field("save_Money");
    // All twenty stand (set by hand): level unit 0 from 1 to 2.
    std::vector<int> ones(20, 1);
    s.Add({{"cmd", "save.set"}, {"field", "temple_Unit_Level"}, {"value", ones}});
    s.Add({{"cmd", "save.set"}, {"field", "temple_Open_Step"}, {"value", 20}});
    s.Add({{"cmd", "save.set"}, {"field", "save_Money"}, {"value", 500000}});
    s.Step(0.2);
    s.Tap("build_Button");
    s.Step(0.2);
    s.Tap("lv_View/list/box_0/button");
    s.Step(0.2);
    s.Tap("lv_View/confirm_View/ok_Button");
    s.Step(0.2);
    const int running = s.Field("isLvUp_Temple_Unit"), moneyAfterLevel = s.Field("save_Money");
    s.Add({{"cmd", "advance"}, {"seconds", 35 * 60}});  // 5 min + 30 per level reached
    s.Step(0.2);
    s.Tap("lv_View/list/box_0/button");
    s.Step(0.2);
    const int levelled = s.Field("temple_Unit_Level");
    s.Tap("lv_View/close_Button");
    s.Step(0.2);
    // Offer 10,000 money for 50 to 150 rubies.
    const int rubiesBefore = s.Field("save_Ruby");
    s.Tap("offering_Button");
    s.Step(0.2);
    s.Tap("offer_View/boxes/box_0/right");
    s.Step(0.1);
    s.Tap("offer_View/start_Button");
    s.Step(0.1);
    s.Tap("offer_View/result_View/collect_Button");
    s.Step(0.2);
    const int rubiesAfter = s.Field("save_Ruby"), moneyAfterOffer = s.Field("save_Money");
    s.Tap("offer_View/close_Button");
    s.Step(0.2);
    // The next shift: its clock starts at the base time plus every unit's seconds.
    const int playTime = s.Field("play_Time");
    s.Add({{"cmd", "tap"}, {"path", "Canvas/start_Button"}});
    s.Step(1.5);
    s.Add({{"cmd", "scene"}});
    const int clock = s.Add({{"cmd", "text"}, {"path", "Canvas/SafeArea/top/clock/playTime"}});
    s.Add({{"cmd", "quit"}});

    zt::ProcessOptions o;
    o.stdinText = s.Text();
    o.timeoutSeconds = 120;
    auto r = zt::RunGame({"--driver", "--data-dir", dir.File("data")}, o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> a(s.lines.size());
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("id")) a[j["id"].get<size_t>()] = j;
    }
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].value("ok", false)) << s.lines[i].dump() << " -> " << a[i].dump();

    EXPECT_EQ(a[open]["value"], 1);
    EXPECT_EQ(a[moneyAfterBuild]["value"], 20000 - 5300);
    EXPECT_EQ(a[step]["value"], 1);
    EXPECT_EQ(a[levels]["value"][0], 1);
    EXPECT_EQ(a[rewardText]["text"], "110");
    EXPECT_EQ(a[moneyAfterReward]["value"], 20000 - 5300 + 110);
    EXPECT_EQ(a[running]["value"][0], 1);
    EXPECT_EQ(a[moneyAfterLevel]["value"], 500000 - 208000);  // level 1 x 208,000
    EXPECT_EQ(a[levelled]["value"][0], 2);
    const int gained = a[rubiesAfter]["value"].get<int>() - a[rubiesBefore]["value"].get<int>();
    EXPECT_GE(gained, 50);
    EXPECT_LE(gained, 150);
    EXPECT_EQ(a[moneyAfterOffer]["value"], 500000 - 208000 - 10000);
    // Units at level 1 add their seconds once, unit 0 twice: of the twenty only units 9
    // and 19 add a second a level.
    const int bonus = 1 + 1;
    EXPECT_EQ(a[clock]["text"],
              InGame::ClockText(static_cast<float>(a[playTime]["value"].get<int>() + bonus)));
}

}  // namespace

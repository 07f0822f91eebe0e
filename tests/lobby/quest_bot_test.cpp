// A bot plays the real program through the driver as a new player: the story, the
// lobby, a shift, back to the lobby, meat bought, the first quest's reward, and
// another shift, reading the save record and the settings at each step.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace {

using Json = nlohmann::json;

TEST(QuestBot, StoryLobbyShiftLobbyAndTheFirstReward) {
    zt::TempDir dir;
    zt::ChildProcess child;
    std::string error;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
        << error;
    auto ask = [&](const Json& request) {
        const std::string line = request.dump();
        EXPECT_TRUE(child.Send(line + "\n"));
        auto answer = child.ReadLine(60);
        EXPECT_TRUE(answer.has_value()) << "no answer to " << line << "; stderr: " << child.err();
        Json j = Json::parse(answer.value_or("{}"), nullptr, false);
        EXPECT_EQ(j.value("ok", false), true) << line << " -> " << answer.value_or("");
        return j;
    };
    auto step = [&](double seconds) { return ask({{"cmd", "step"}, {"seconds", seconds}}); };
    auto tap = [&](const std::string& path) {
        EXPECT_EQ(ask({{"cmd", "tap"}, {"path", path}})["hit"], true) << path;
        step(0.2);
    };
    auto save = [&](const std::string& field) {
        return ask({{"cmd", "save.get"}, {"field", field}})["value"];
    };
    auto pref = [&](const std::string& key) { return ask({{"cmd", "prefs.get"}, {"key", key}})["value"]; };
    auto text = [&](const std::string& path) { return ask({{"cmd", "text"}, {"path", path}})["text"]; };
    const std::string page = "Canvas/PageView/content/page_2/QuestPage/";

    ASSERT_EQ(step(5)["scene"], "Title");
    tap("Canvas/term/board/checkAll");
    step(1);
    tap("Canvas/start_Button");
    ASSERT_EQ(step(2)["scene"], "Lobby");
    EXPECT_EQ(save("quest_Current_Level"), 1);

    // The story: nine taps, stored as it goes; the start waits for its end.
    auto startShown = [&] { return ask({{"cmd", "find"}, {"path", "Canvas/start_Button"}})["active"]; };
    for (int i = 0; i < 4; ++i) tap(page + "tutorial_Box");
    EXPECT_EQ(pref("turorial_Save_Level"), 5);
    EXPECT_EQ(startShown(), false);
    for (int i = 0; i < 5; ++i) tap(page + "tutorial_Box");
    EXPECT_EQ(pref("questStep"), 1);
    EXPECT_EQ(startShown(), true);
    const std::string title = text(page + "quest_Main_Box/quest_Title_Text");
    EXPECT_EQ(title.rfind("1 : ", 0), 0u) << title;

    // The first quest wants three guests served; the bot stands in for them so the
    // shift starts with the quest cleared, and the shift must not lose that.
    ask({{"cmd", "save.set"}, {"field", "quest_Current_Count"}, {"value", 3}});
    tap("Canvas/start_Button");
    ASSERT_EQ(step(2)["scene"], "InGame");
    step(70);  // the clock runs out
    ASSERT_EQ(ask({{"cmd", "find"}, {"path", "SalesEndPopup/board/lobby_Button"}})["ok"], true);
    tap("SalesEndPopup/board/lobby_Button");
    ASSERT_EQ(step(2)["scene"], "Lobby");
    EXPECT_EQ(save("quest_Current_Count"), 3);

    // Meat for the next shift: the most the money buys, and the purchase is saved.
    const int money = save("save_Money").get<int>(), stock = save("meat_SaveCount").get<int>();
    tap("Canvas/meat_Button");
    tap("BuyMeatPopup/board/max_Button");
    tap("BuyMeatPopup/board/buy_Button");
    ask({{"cmd", "back"}});
    step(0.2);
    EXPECT_GT(save("meat_SaveCount").get<int>(), stock);
    EXPECT_LT(save("save_Money").get<int>(), money);

    // The reward the first shift earned waits: the start steps aside for its claim.
    EXPECT_EQ(ask({{"cmd", "find"}, {"path", "Canvas/start_Button"}})["active"], false);
    const int meat = save("meat_SaveCount").get<int>();
    tap(page + "quest_Main_Box/reward_Button");
    EXPECT_EQ(save("quest_Current_Level"), 2);
    EXPECT_EQ(save("quest_Current_Count"), 0);
    EXPECT_EQ(save("meat_SaveCount"), meat + 30);  // quest 1 pays 30 meat
    EXPECT_EQ(text(page + "quest_Main_Box/quest_Title_Text").get<std::string>().rfind("2 : ", 0), 0u);

    // Then the second shift, and back on the quest page of quest 2.
    ask({{"cmd", "save.set"}, {"field", "play_Time"}, {"value", 6}});
    tap("Canvas/start_Button");
    ASSERT_EQ(step(2)["scene"], "InGame");
    step(16);
    tap("SalesEndPopup/board/lobby_Button");
    ASSERT_EQ(step(2)["scene"], "Lobby");
    EXPECT_EQ(save("quest_Current_Level"), 2);
    ask({{"cmd", "quit"}});
    EXPECT_EQ(child.Wait(30).exitCode, 0);
}

}  // namespace

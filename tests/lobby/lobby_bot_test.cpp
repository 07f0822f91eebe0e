// A bot that plays the lobby through the real program's driver, as a player would:
// title, lobby, a shift, back, buying meat, another shift; then the daily reset and
// the automatic meat purchase with the device clock moved by the driver. The stored
// save record is read after every step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ChildProcess.h"
#include "support/DriverWalk.h"
#include "support/GameHarness.h"

namespace {

using Json = nlohmann::json;

std::string Thousands(int n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}

class LobbyBot : public ::testing::Test {
protected:
    void SetUp() override {
        zt::ProcessOptions o;
        o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
        std::string error;
        ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
            << error;
        Ask(R"({"cmd":"clock","utc":"2027-01-01T00:00:00Z"})");
    }

    Json Ask(const std::string& line) {
        EXPECT_TRUE(child.Send(line + "\n"));
        auto answer = child.ReadLine(60);
        EXPECT_TRUE(answer.has_value()) << "no answer to " << line << "; stderr: " << child.err();
        Json j = Json::parse(answer.value_or("{}"), nullptr, false);
        EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << answer.value_or("");
        return j;
    }
    void Tap(const std::string& path) {
        Json j = Ask(R"({"cmd":"tap","path":")" + path + R"("})");
        EXPECT_EQ(j["hit"], true) << path << ": " << j.dump();
    }
    std::string Step(double seconds) {
        return Ask(R"({"cmd":"step","seconds":)" + std::to_string(seconds) + "}")["scene"];
    }
    Json Save() { return Ask(R"({"cmd":"save.get"})")["save"]; }
    void Set(const std::string& field, const Json& value) {
        Ask(Json{{"cmd", "save.set"}, {"field", field}, {"value", value}}.dump());
    }
    std::string Text(const std::string& path) {
        return Ask(R"({"cmd":"text","path":")" + path + R"("})").value("text", "");
    }

    void ToLobby() {
        std::string scene = Step(4);
        if (scene == "MoreGames") {  // a later start shows the maker's other games first
            Tap("Canvas/BUTTON_START");
            scene = Step(2);
        }
        ASSERT_EQ(scene, "Title");
        Tap("Canvas/term/board/checkAll");
        Step(1);
        Tap("Canvas/start_Button");
        ASSERT_EQ(Step(2), "Lobby");
        ReadyToStart();
    }
    // The story read, a waiting quest reward claimed: the start shows.
    void ReadyToStart() {
        EXPECT_TRUE(zt::DriverReadyToStart([this](const Json& j) { return Ask(j.dump()); }));
    }
    // Opens the shop, plays a short shift to its results and comes back.
    void PlayShift() {
        ReadyToStart();
        Tap("Canvas/start_Button");
        ASSERT_EQ(Step(1), "InGame");
        Step(16);  // the opening sign, a six-second shift, the closing sign
        Tap("SalesEndPopup/board/lobby_Button");
        ASSERT_EQ(Step(2), "Lobby");
    }
    void BuyMeat(bool toggleAuto) {
        Tap("Canvas/meat_Button");
        Step(0.2);
        if (toggleAuto) Tap("BuyMeatPopup/board/auto_Button");
        Tap("BuyMeatPopup/board/buy_Button");
        Ask(R"({"cmd":"back"})");
        Step(0.2);
    }

    zt::TempDir dir{"zindorra-lobby-bot"};
    zt::ChildProcess child;
};

TEST_F(LobbyBot, TitleLobbyShiftLobbyBuyMeatShift) {
    ToLobby();
    Json s = Save();
    EXPECT_EQ(s["today_Time"], "2027-01-01T00:00:00Z") << "the first start sets the daily-reset time";
    const int meat0 = s["meat_SaveCount"], money0 = s["save_Money"];
    Set("play_Time", 6);

    PlayShift();
    s = Save();
    const int meat1 = s["meat_SaveCount"], money1 = s["save_Money"];
    EXPECT_LE(meat1, meat0);
    EXPECT_GE(money1, money0);
    EXPECT_EQ(Text("Canvas/meat_Button/count"), Thousands(meat1));

    // The slider starts at 50 pieces of the first grade (9 coins each).
    BuyMeat(false);
    s = Save();
    EXPECT_EQ(s["meat_SaveCount"], meat1 + 50);
    EXPECT_EQ(s["save_Money"], money1 - 450);
    EXPECT_EQ(Ask(R"({"cmd":"scene"})")["scene"], "Lobby");

    PlayShift();
    s = Save();
    EXPECT_LE(s["meat_SaveCount"].get<int>(), meat1 + 50);
    EXPECT_GE(s["save_Money"].get<int>(), money1 - 450);
    Ask(R"({"cmd":"quit"})");
}

TEST_F(LobbyBot, TheDailyPassStartsOverExactlyADayAfterTheLastReset) {
    ToLobby();
    Set("passDaily", Json::array({2, 1, 40}));
    Set("daily_Pass_Time", 3);
    Set("daily_Pass_CoinBonus", 5);
    Set("pass_Time", 4);  // collected from the quest pass: kept for good

    // A second short of a day: the shop page keeps today's pass.
    Ask(R"({"cmd":"advance","seconds":86399})");
    Tap("Canvas/TabBar/tab_0");
    Json s = Save();
    EXPECT_EQ(s["passDaily"], Json::array({2, 1, 40}));
    EXPECT_EQ(s["today_Time"], "2027-01-01T00:00:00Z");

    // A day to the second: reset, and the next one is due a day after this check.
    Ask(R"({"cmd":"advance","seconds":1})");
    Tap("Canvas/TabBar/tab_2");
    Tap("Canvas/TabBar/tab_0");
    s = Save();
    EXPECT_EQ(s["passDaily"], Json::array({0, 0, 0}));
    EXPECT_EQ(s["daily_Pass_Time"], 0);
    EXPECT_EQ(s["daily_Pass_CoinBonus"], 0);
    EXPECT_EQ(s["pass_Time"], 4);
    EXPECT_EQ(s["today_Time"], "2027-01-02T00:00:00Z");

    // Played into the next day, the pass is not reset again the same day.
    Set("passDaily", Json::array({1, 0, 10}));
    Ask(R"({"cmd":"advance","seconds":43200})");
    Tap("Canvas/TabBar/tab_2");
    Tap("Canvas/TabBar/tab_0");
    EXPECT_EQ(Save()["passDaily"], Json::array({1, 0, 10}));
    Ask(R"({"cmd":"quit"})");
}

// A first start that goes no further than the title still counts the day from then.
TEST_F(LobbyBot, ADayAfterAFirstStartThatQuitAtTheTitle) {
    ASSERT_EQ(Step(4), "Title");
    Ask(R"({"cmd":"quit"})");
    child.Wait(30);

    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    std::string error;
    ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
        << error;
    Ask(R"({"cmd":"clock","utc":"2027-01-01T23:59:59Z"})");
    ToLobby();
    EXPECT_EQ(Save()["today_Time"], "2027-01-01T00:00:00Z");
    Set("passDaily", Json::array({1, 1, 20}));
    Tap("Canvas/TabBar/tab_0");
    EXPECT_EQ(Save()["passDaily"], Json::array({1, 1, 20}));
    Ask(R"({"cmd":"advance","seconds":1})");
    Tap("Canvas/TabBar/tab_2");
    Tap("Canvas/TabBar/tab_0");
    Json s = Save();
    EXPECT_EQ(s["passDaily"], Json::array({0, 0, 0}));
    EXPECT_EQ(s["today_Time"], "2027-01-02T00:00:00Z");
    Ask(R"({"cmd":"quit"})");
}

TEST_F(LobbyBot, AutomaticPurchaseAtTheShiftStart) {
    ToLobby();
    const std::string noMeat = "You need at least 30 meat to open. Buy more meat!";

    // 29 in stock and no automatic purchase: no shift.
    Set("meat_SaveCount", 29);
    Set("save_Money", 449);
    Tap("Canvas/start_Button");
    EXPECT_EQ(Step(0.1), "Lobby");
    EXPECT_EQ(Text("Canvas/getReward_Message_Box/text"), noMeat);

    // Switched on with a coin short of 50 pieces: the note, the switch goes off, and
    // the second press is a press without it.
    Tap("Canvas/meat_Button");
    Step(0.2);
    Tap("BuyMeatPopup/board/auto_Button");
    EXPECT_EQ(Ask(R"({"cmd":"find","path":"BuyMeatPopup/board/auto_Button/box/check"})")["active"], true);
    Ask(R"({"cmd":"back"})");
    Step(0.2);
    Tap("Canvas/start_Button");
    EXPECT_EQ(Step(0.1), "Lobby");
    Json s = Save();
    EXPECT_EQ(s["meat_SaveCount"], 29);
    EXPECT_EQ(s["save_Money"], 449);
    Tap("Canvas/meat_Button");
    Step(0.2);
    EXPECT_EQ(Ask(R"({"cmd":"find","path":"BuyMeatPopup/board/auto_Button/box/check"})")["active"], false);
    Ask(R"({"cmd":"back"})");
    Step(0.2);

    // Enough for exactly 50: bought at the start, the shift opens with 79.
    Set("save_Money", 450);
    Tap("Canvas/meat_Button");
    Step(0.2);
    Tap("BuyMeatPopup/board/auto_Button");
    Ask(R"({"cmd":"back"})");
    Step(0.2);
    Tap("Canvas/start_Button");
    EXPECT_EQ(Step(0.5), "InGame");
    s = Save();
    EXPECT_EQ(s["meat_SaveCount"], 79);
    EXPECT_EQ(s["save_Money"], 0);
    Ask(R"({"cmd":"quit"})");
}

}  // namespace

namespace {

// The shop through the driver: a buff box switched on shows in the next shift and is
// free again once its hour is over; the pass pays its rows.
TEST_F(LobbyBot, ABuffBoxReachesTheShiftAndIsFreeAgainAfterItsHourAndThePassPays) {
    const std::string shop = "Canvas/PageView/content/page_0/ShopPage/";
    const std::string hearts = "Canvas/SafeArea/hearts/heartSlider";
    ToLobby();
    Set("play_Time", 6);
    auto startingHearts = [&] {
        ReadyToStart();
        Tap("Canvas/start_Button");
        EXPECT_EQ(Step(1), "InGame");
        const double v = Ask(R"({"cmd":"find","path":")" + hearts + R"("})").value("value", -1.0);
        Step(15);
        Tap("SalesEndPopup/board/lobby_Button");
        EXPECT_EQ(Step(2), "Lobby");
        return v;
    };
    const double plain = startingHearts();

    Tap("Canvas/TabBar/tab_0");
    Step(1.5);
    Tap(shop + "buff_View/grid/box_0");  // twenty more hearts
    Step(0.2);
    EXPECT_EQ(Save()["adBox_Buff_Time"][0], "2027-01-01T01:00:00Z");
    EXPECT_EQ(Text(shop + "buff_View/grid/box_0/running/time"), "~ 01:00");
    EXPECT_DOUBLE_EQ(startingHearts(), plain + 20);

    // Past the hour the box can be taken again, and the shift is back to plain.
    Ask(R"({"cmd":"advance","seconds":3601})");
    Tap("Canvas/TabBar/tab_2");
    Step(1.5);
    Tap("Canvas/TabBar/tab_0");
    Step(1.5);
    EXPECT_TRUE(
        Ask(R"({"cmd":"find","path":")" + shop + R"(buff_View/grid/box_0/take"})")["active"].get<bool>());
    EXPECT_DOUBLE_EQ(startingHearts(), plain);

    // The shifts' takings are the daily pass's points; claim the first row's lanes.
    Tap("Canvas/TabBar/tab_0");
    Step(1.5);
    Set("passDaily", Json::array({0, 0, 900}));
    Tap(shop + "tabs/pass_Tab");
    Step(0.2);
    const Json before = Save();
    Tap(shop + "pass_View/rows/row_0/left");
    Tap(shop + "pass_View/rows/row_0/right");
    Step(0.2);
    const Json after = Save();
    EXPECT_EQ(after["passDaily"], Json::array({1, 1, 900}));
    EXPECT_EQ(after["save_Money"].get<int>(), before["save_Money"].get<int>() + 1000);  // 500, doubled
    EXPECT_EQ(after["meat_SaveCount"].get<int>(), before["meat_SaveCount"].get<int>() + 50);
    Ask(R"({"cmd":"quit"})");
}

}  // namespace

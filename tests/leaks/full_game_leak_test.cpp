// A whole game through the driver, in a child built with the address sanitizer and
// its leak checker switched on: start-up, the terms, the lobby, a shift and back,
// pictures drawn on the way, then quit. Whatever the game allocated and lost on the
// way is reported by the checker when the child exits, and fails the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/PlayerWalk.h"
#include "support/GameHarness.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZINDORRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZINDORRA_ASAN 1
#endif
#endif

namespace {

struct Line {
    std::string command;
    std::string scene;  // the scene the answer must name ("" = any, or none in the answer)
};

[[maybe_unused]] std::vector<Line> Session(const std::string& pictures) {
    const std::string plate = "Canvas/SafeArea/PlateSystem/layouts/layout0/spot0/Plate0";
    return {
        {R"({"cmd":"step","seconds":5})", "Title"},
        {R"({"cmd":"screenshot","file":")" + pictures + R"(/title.png"})", ""},
        {R"({"cmd":"tap","path":"Canvas/term/board/checkAll"})", ""},
        {R"({"cmd":"step","seconds":1})", "Title"},
        {R"({"cmd":"tap","path":"Canvas/start_Button"})", ""},
        {R"({"cmd":"step","seconds":1})", "Lobby"},
        {R"({"cmd":"screenshot","file":")" + pictures + R"(/lobby.png"})", ""},
        {R"({"cmd":"tap","path":")" + std::string(game::walk::kStorySkip) + R"("})", ""},
        {R"({"cmd":"tap","path":")" + std::string(game::walk::kStory) + R"("})", ""},
        {R"({"cmd":"tap","path":"Canvas/start_Button"})", ""},
        {R"({"cmd":"step","seconds":3})", "InGame"},
        {R"({"cmd":"tap","path":")" + plate + R"("})", ""},
        {R"({"cmd":"step","seconds":8})", "InGame"},
        {R"({"cmd":"tap","path":")" + plate + R"("})", ""},
        {R"({"cmd":"screenshot","file":")" + pictures + R"(/shift.png"})", ""},
        // Out as a player leaves early: the pause menu's "close the shop", the closing
        // sign, then the results' lobby button.
        {R"({"cmd":"tap","path":"Canvas/SafeArea/top/OnClickPauseMenu"})", ""},
        {R"({"cmd":"tap","path":"PauseMenuPopup/board/stopSales_Button"})", ""},
        {R"({"cmd":"tap","path":"PauseMenuPopup/board/confirm/yes_Button"})", ""},
        {R"({"cmd":"step","seconds":4})", "InGame"},
        {R"({"cmd":"screenshot","file":")" + pictures + R"(/results.png"})", ""},
        {R"({"cmd":"tap","path":"SalesEndPopup/board/lobby_Button"})", ""},
        {R"({"cmd":"step","seconds":1})", "Lobby"},
        {R"({"cmd":"save.get","field":"save_Money"})", ""},
        {R"({"cmd":"quit"})", ""},
    };
}

TEST(Leaks, FullHeadlessGameFreesEverything) {
#ifndef ZINDORRA_ASAN
    GTEST_SKIP() << "needs a build with ZINDORRA_SANITIZE=ON (scripts/leakcheck.sh makes one)";
#else
    zt::TempDir pictures("zindorra-leaks");
    auto lines = Session(pictures.path());
    std::string script;
    for (const auto& l : lines) script += l.command + "\n";

    zt::ProcessOptions o;
    o.stdinText = script;
    o.timeoutSeconds = 300;
    o.env["ASAN_OPTIONS"] = "detect_leaks=1:exitcode=23";
    o.env["LSAN_OPTIONS"] =
        std::string("suppressions=") + ZINDORRA_LEAK_SUPPRESSIONS + ":print_suppressions=1";
    auto r = zt::RunGame({"--driver"}, o);

    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.err.find("ERROR: LeakSanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
    ASSERT_EQ(r.exitCode, 0) << "signal " << r.signal << "\n" << r.err;

    // The run only proves something if it went where it was sent.
    std::istringstream out(r.out);
    std::string answer;
    size_t i = 0;
    for (; std::getline(out, answer) && i < lines.size(); ++i) {
        auto j = nlohmann::json::parse(answer, nullptr, false);
        ASSERT_TRUE(j.is_object()) << answer;
        EXPECT_EQ(j.value("ok", false), true) << lines[i].command << " -> " << answer;
        if (!lines[i].scene.empty()) {
            EXPECT_EQ(j.value("scene", ""), lines[i].scene) << lines[i].command;
        }
        if (j.contains("hit")) {
            EXPECT_TRUE(j["hit"].get<bool>()) << lines[i].command << " -> " << answer;
        }
    }
    EXPECT_EQ(i, lines.size()) << "answers: " << r.out;
#endif
}

}  // namespace

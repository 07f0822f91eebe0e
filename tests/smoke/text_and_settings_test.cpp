// Line breaking and the remembered window size: the rules apart from SDL.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "platform/sdl/FramePacing.h"
#include "platform/sdl/TextLayout.h"
#include "platform/sdl/WindowSettings.h"

namespace {

using sdlbackend::BreakLines;

// Every code point is 10 pixels wide: widths in tests read as character counts.
int Width10(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        sdlbackend::NextCodePoint(s, i);
        ++n;
    }
    return n * 10;
}

std::vector<std::string> Lines(const std::vector<engine::TextSpan>& spans, int width) {
    std::vector<std::string> out;
    for (const auto& l : BreakLines(spans, width, Width10)) {
        std::string s;
        for (const auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

std::vector<engine::TextSpan> Plain(const std::string& t) { return {{t, engine::Color::White()}}; }

TEST(TextLayout, BreaksLikeAReaderExpects) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"words wrap whole", "grill the meat", 100, {"grill the", "meat"}},
        {"no wrap width keeps one line", "grill the meat", 0, {"grill the meat"}},
        {"newlines always break", "a\nb", 0, {"a", "b"}},
        {"an empty line stays", "a\n\nb", 100, {"a", "", "b"}},
        {"spaces at a wrap are dropped", "aaaa    bbbb", 50, {"aaaa", "bbbb"}},
        {"a word longer than the line is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"kana and kanji break between characters", "あいうえお漢字", 30, {"あいう", "えお漢", "字"}},
        {"a katakana word wraps whole", "グリルのデイリーポイント", 100, {"グリルの", "デイリーポイント"}},
        {"a katakana word longer than the line is cut", "デイリーポイント", 40, {"デイリー", "ポイント"}},
        {"hangul breaks between characters", "진도라 그릴", 30, {"진도라", "그릴"}},
        {"latin next to kana", "OK!準備", 40, {"OK!準", "備"}},
        {"a full stop never begins a line", "あいうえ。おかき", 40, {"あいう", "え。おか", "き"}},
        {"an opening bracket never ends one", "あいう「えお」", 40, {"あいう", "「えお」"}},
        {"small kana and the long mark stay", "ぐりるーっ", 40, {"ぐり", "るーっ"}},
        {"nor a latin mark after kana", "準備完了!", 40, {"準備完", "了!"}},
        {"a line of closing marks is still cut", "。。。。。。", 30, {"。。。", "。。。"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(Plain(c.text), c.width), c.lines) << c.what;
}

TEST(TextLayout, ColouredWordStaysWholeAndKeepsItsColours) {
    engine::Color red = engine::Color::Hex(0xff0000), white = engine::Color::White();
    // "x <red>12</red>% more": "12%" is one word across two colours.
    std::vector<engine::TextSpan> spans{{"x ", white}, {"12", red}, {"% more", white}};
    auto lines = BreakLines(spans, 50, Width10);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].pieces.size(), 3u);
    EXPECT_EQ(lines[0].pieces[1].text, "12");
    EXPECT_EQ(lines[0].pieces[1].color, red);
    EXPECT_EQ(lines[0].pieces[1].x, 20);
    EXPECT_EQ(lines[0].pieces[2].text, "%");
    EXPECT_EQ(lines[0].width, 50);
    EXPECT_EQ(lines[1].pieces[0].text, "more");
}

// A line is shaped whole, and its characters measured one by one can add up to less
// (rounded advances): the line's own width decides, so it never runs past its box.
TEST(TextLayout, ALineOfManyCharactersStaysInsideItsBoxWhenWholeLinesMeasureWider) {
    auto shaped = [](const std::string& s) {
        const int w = Width10(s);
        return w > 10 ? w + w / 10 : w;  // a whole run is a tenth wider than its parts
    };
    const std::string hangul = "가나다라마바사아자차카타파하가나다라마바";
    for (const auto& l : BreakLines(Plain(hangul), 100, shaped)) {
        std::string text;
        for (const auto& p : l.pieces) text += p.text;
        EXPECT_LE(shaped(text), 100) << text;
    }
}

TEST(TextLayout, BrokenUtf8NeitherHangsNorOverreads) {
    std::string bad = "ab\xE3\x81";  // a three-byte sequence cut short at the end
    auto lines = BreakLines(Plain(bad), 20, Width10);
    ASSERT_FALSE(lines.empty());
    size_t i = 2;
    EXPECT_EQ(sdlbackend::NextCodePoint(bad, i), U'\uFFFD');
    EXPECT_LE(i, bad.size());
}

TEST(WindowSettings, ReadsWhatItWroteAndRefusesDamage) {
    sdlbackend::WindowSettings s{600, 1066, true};
    auto back = sdlbackend::ParseWindowSettings(sdlbackend::FormatWindowSettings(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 600);
    EXPECT_EQ(back->height, 1066);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(back->maximized);
    EXPECT_FALSE(back->hasPosition);
    s.maximized = true;
    back = sdlbackend::ParseWindowSettings(sdlbackend::FormatWindowSettings(s));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->maximized);
    // The place, left of the first screen too; a file without one (older) has none.
    s.hasPosition = true;
    s.x = -1200;
    s.y = 40;
    back = sdlbackend::ParseWindowSettings(sdlbackend::FormatWindowSettings(s));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasPosition);
    EXPECT_EQ(back->x, -1200);
    EXPECT_EQ(back->y, 40);
    auto half = sdlbackend::ParseWindowSettings("width=540\nheight=960\nx=5\n");
    ASSERT_TRUE(half);
    EXPECT_FALSE(half->hasPosition);

    struct Case {
        const char* text;
        bool usable;
    };
    const Case cases[] = {
        {"width=540\r\nheight=960\r\nfullscreen=0\r\n", true},
        {"height=960\nwidth=540\ncolour=blue\n", true},
        {"", false},
        {"\x89PNG garbage", false},
        {"width=-540\nheight=960\n", false},
        {"width=10\nheight=20\n", false},
        {"width=99999999999\nheight=960\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdlbackend::ParseWindowSettings(c.text).has_value(), c.usable) << c.text;
}

// Asked at one place, landed at another: what is stored is the place to ask for, so
// that the next start lands where this one was; a window manager that put it far off
// teaches nothing.
TEST(WindowSettings, StoredPlaceIsThePlaceToAskFor) {
    struct Case {
        const char* wm;
        int landedX, landedY;  // asked at (300, 200)
        int dx, dy;            // learnt
    };
    const Case cases[] = {
        {"no frame", 300, 200, 0, 0},
        {"a frame: border 1, title 20", 301, 220, 1, 20},
        {"put it elsewhere", 900, 700, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wm);
        sdlbackend::PlaceRequest p;
        p.Asked(300, 200);
        ASSERT_TRUE(p.learning());
        p.Landed(c.landedX, c.landedY);
        p.Settled();
        EXPECT_EQ(p.dx(), c.dx);
        EXPECT_EQ(p.dy(), c.dy);
        // Moved by the player afterwards: stored as where to ask to land there again.
        p.Landed(500, 500);
        EXPECT_EQ(p.StoreX(500) + c.dx, 500);
        EXPECT_EQ(p.StoreY(500) + c.dy, 500);
    }
    // Asked nothing (the window manager chose): every place is stored as it is.
    sdlbackend::PlaceRequest none;
    none.Landed(40, 50);
    EXPECT_EQ(none.StoreX(40), 40);
    EXPECT_EQ(none.StoreY(50), 50);
}

TEST(WindowSettings, SavedFileSurvivesARestartAndDamageFallsBack) {
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-wcfg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(sdlbackend::SaveWindowSettings(dir.string(), {500, 890, false}));
    auto s = sdlbackend::LoadWindowSettings(dir.string());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 500);
    EXPECT_FALSE(std::filesystem::exists(dir / "window.cfg.tmp"));
    std::ofstream(dir / "window.cfg") << "width=";
    EXPECT_FALSE(sdlbackend::LoadWindowSettings(dir.string()));
    std::filesystem::remove_all(dir);
}

// What may lie where the settings file should be: each gives the default window at
// once (never a wait or an exit), and a save never writes through a planted link.
TEST(WindowSettings, OddFilesGiveTheDefaultWindowAndNoWait) {
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-wodd-" + std::to_string(::getpid()));
    const auto cfg = dir / "window.cfg";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"folder", [&] { std::filesystem::create_directory(cfg); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(cfg.c_str(), 0644), 0); }},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", cfg); }},
        {"huge",
         [&] {
             std::ofstream out(cfg);
             out << "width=500\nheight=890\n" << std::string(1 << 20, '#');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make();
        EXPECT_FALSE(sdlbackend::LoadWindowSettings(dir.string()));
    }
    // A link planted as the temporary file is replaced, its target left alone.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto target = dir / "elsewhere";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, dir / "window.cfg.tmp");
    ASSERT_TRUE(sdlbackend::SaveWindowSettings(dir.string(), {500, 890, false}));
    std::ifstream kept(target);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");
    ASSERT_TRUE(sdlbackend::LoadWindowSettings(dir.string()));
    std::filesystem::remove_all(dir);
}

TEST(WindowSettings, FirstWindowIsPortraitAtNinetyPercentOfTheScreen) {
    auto s = sdlbackend::InitialWindowSize(1920, 1040);
    EXPECT_EQ(s.h, 936);
    EXPECT_EQ(s.w, 526);
    // A narrow screen limits the width and the height follows the shape.
    auto narrow = sdlbackend::InitialWindowSize(400, 1040);
    EXPECT_EQ(narrow.w, 360);
    EXPECT_EQ(narrow.h, 640);
    auto unknown = sdlbackend::InitialWindowSize(0, 0);
    EXPECT_EQ(unknown.w, 540);
    EXPECT_EQ(unknown.h, 960);
    // A remembered size larger than this screen (another monitor) starts over.
    auto big = sdlbackend::ClampWindowSize({1000, 1800}, 1920, 1040);
    EXPECT_EQ(big.h, 936);
    auto kept = sdlbackend::ClampWindowSize({500, 890}, 1920, 1040);
    EXPECT_EQ(kept.w, 500);
}

}  // namespace

namespace {

// The window sleeps when its picture stands still, as long as nothing is due, and
// never so long that a clock on screen falls behind or a polling routine starves.
TEST(FramePacing, SleepsOnlyWhileThePictureStandsStill) {
    const double never = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        sdlbackend::StillState state;
        double sleep;  // below 0: no sleep
    };
    const std::vector<Case> cases = {
        {"the picture just changed", {0, false, true, never}, -1},
        {"one frame without change", {1, false, true, never}, -1},
        {"still, nothing due: a frame a second", {2, false, true, never}, 1.0},
        {"still, a timer due soon", {2, false, true, 0.125}, 0.125},
        {"still, a timer due now", {5, false, true, 0}, 0},
        {"a polling routine, still only briefly", {10, true, true, never}, -1},
        {"a polling routine, still half a second, game time runs", {30, true, true, never}, 0.1},
        {"a polling routine, still half a second, paused", {30, true, false, never}, 1.0},
        {"a polling routine, paused, a real-time wait due", {40, true, false, 0.3}, 0.3},
    };
    for (const auto& c : cases) {
        double got = sdlbackend::IdleSleepSeconds(c.state);
        if (c.sleep < 0)
            EXPECT_LT(got, 0) << c.what;
        else
            EXPECT_DOUBLE_EQ(got, c.sleep) << c.what;
    }
}

}  // namespace

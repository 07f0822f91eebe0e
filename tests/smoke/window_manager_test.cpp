// The window under a real window manager that draws frames (openbox on a display of
// the test's own): its place does not move from one start to the next, its maximised
// state comes back, and a second start brings the running window forward.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Have(const char* program) { return fs::exists(program); }

// A display with openbox on it, started and ended by the test.
class ManagedDisplay {
public:
    ManagedDisplay() {
        std::string error;
        zt::ProcessOptions o;
        // Xvfb takes the first free display number and writes it on our pipe.
        if (!xvfb_.Start("/usr/bin/Xvfb",
                         {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, o, error))
            return;
        auto line = xvfb_.ReadLine(10);
        if (!line || line->empty()) return;
        display_ = ":" + *line;
        zt::ProcessOptions wm;
        wm.env = {{"DISPLAY", display_}};
        if (!openbox_.Start("/usr/bin/openbox", {"--sm-disable"}, wm, error)) return;
        // Ready once the window manager announces itself on the root window.
        for (int i = 0; i < 100; ++i) {
            if (Tool("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                std::string::npos) {
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    ~ManagedDisplay() {
        for (zt::ChildProcess* p : {&openbox_, &xvfb_})
            if (p->running()) ::kill(p->pid(), SIGTERM);
    }
    bool ready() const { return ready_; }
    const std::string& display() const { return display_; }

    std::string Tool(const std::string& binary, const std::vector<std::string>& args) const {
        zt::ProcessOptions o;
        o.binary = binary;
        o.env = {{"DISPLAY", display_}};
        o.timeoutSeconds = 10;
        return zt::RunProcess(args, o).out;
    }

private:
    zt::ChildProcess xvfb_, openbox_;
    std::string display_;
    bool ready_ = false;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Geometry&) const = default;
};

// A windowed copy of the game on the managed display.
class Game {
public:
    Game(const ManagedDisplay& d, const std::string& dir) : d_(d) {
        zt::ProcessOptions o;
        o.env = {{"DISPLAY", d.display()},           {"HOME", dir},
                 {"XDG_STATE_HOME", dir + "/state"}, {"SDL_AUDIODRIVER", "dummy"},
                 {"SDL_RENDER_DRIVER", "software"},  {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
        std::string error;
        started_ = child_.Start(ZINDORRA_GAME_BINARY, {"--data-dir", dir + "/data"}, o, error);
        for (int i = 0; started_ && i < 100 && window_.empty(); ++i) {
            window_ = d_.Tool("/usr/bin/xdotool",
                              {"search", "--onlyvisible", "--pid", std::to_string(child_.pid())});
            window_ = window_.substr(0, window_.find('\n'));
            if (window_.empty()) std::this_thread::sleep_for(100ms);
        }
        // The window manager has placed it and the game has learnt where.
        std::this_thread::sleep_for(1800ms);
    }
    ~Game() { Stop(); }
    bool ok() const { return started_ && !window_.empty(); }
    const std::string& window() const { return window_; }
    pid_t pid() const { return child_.pid(); }

    // The picture's place and size on the screen, as the X server has them.
    Geometry Where() const {
        const std::string info = d_.Tool("/usr/bin/xwininfo", {"-id", window_});
        Geometry g;
        std::smatch m;
        if (std::regex_search(info, m, std::regex("Absolute upper-left X: +(-?\\d+)"))) g.x = std::stoi(m[1]);
        if (std::regex_search(info, m, std::regex("Absolute upper-left Y: +(-?\\d+)"))) g.y = std::stoi(m[1]);
        if (std::regex_search(info, m, std::regex("Width: +(\\d+)"))) g.w = std::stoi(m[1]);
        if (std::regex_search(info, m, std::regex("Height: +(\\d+)"))) g.h = std::stoi(m[1]);
        return g;
    }
    bool Maximised() const {
        const std::string state = d_.Tool("/usr/bin/xprop", {"-id", window_, "_NET_WM_STATE"});
        return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    }
    bool Viewable() const {
        return d_.Tool("/usr/bin/xwininfo", {"-id", window_}).find("IsViewable") != std::string::npos;
    }
    // A double click on the title bar, as a player maximises or restores a window.
    void DoubleClickTitle() {
        const Geometry g = Where();
        d_.Tool("/usr/bin/xdotool",
                {"mousemove", std::to_string(g.x + g.w / 2), std::to_string(std::max(g.y - 8, 2)), "click",
                 "--repeat", "2", "--delay", "80", "1"});
        std::this_thread::sleep_for(1200ms);
    }
    // Ended as the desktop ends it; it writes its window settings as it goes.
    int Stop() {
        if (!child_.running()) return code_;
        ::kill(child_.pid(), SIGTERM);
        code_ = child_.Wait(20).exitCode;
        return code_;
    }

private:
    const ManagedDisplay& d_;
    zt::ChildProcess child_;
    std::string window_;
    bool started_ = false;
    int code_ = -1;
};

std::string Settings(const std::string& dir) {
    std::ifstream in(dir + "/data/window.cfg");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool Prerequisites(std::string& why) {
    for (const char* p :
         {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xdotool", "/usr/bin/xprop", "/usr/bin/xwininfo"})
        if (!Have(p)) {
            why = std::string(p) + " is missing (scripts/setup.sh installs it)";
            return false;
        }
    return true;
}

TEST(WindowManager, PlaceStaysOverFiveStartsAndMaximisedComesBack) {
    std::string why;
    if (!Prerequisites(why)) GTEST_SKIP() << why;
    ManagedDisplay d;
    ASSERT_TRUE(d.ready()) << "no display with openbox";
    zt::TempDir dir;

    std::optional<Geometry> first;
    std::string firstSettings;
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Game g(d, dir.path());
        ASSERT_TRUE(g.ok());
        const Geometry at = g.Where();
        ASSERT_EQ(g.Stop(), 0);
        if (!first) {
            first = at;
            firstSettings = Settings(dir.path());
            ASSERT_NE(firstSettings.find("x="), std::string::npos) << firstSettings;
            continue;
        }
        EXPECT_EQ(at.x, first->x);
        EXPECT_EQ(at.y, first->y);
        EXPECT_EQ(at.w, first->w);
        EXPECT_EQ(at.h, first->h);
        EXPECT_EQ(Settings(dir.path()), firstSettings);
    }

    // Maximised by the player: the next start opens maximised, and once restored it
    // is back at its place and size.
    {
        Game g(d, dir.path());
        ASSERT_TRUE(g.ok());
        g.DoubleClickTitle();
        ASSERT_TRUE(g.Maximised()) << "openbox did not maximise it";
        ASSERT_EQ(g.Stop(), 0);
        EXPECT_NE(Settings(dir.path()).find("maximized=1"), std::string::npos) << Settings(dir.path());
    }
    {
        Game g(d, dir.path());
        ASSERT_TRUE(g.ok());
        EXPECT_TRUE(g.Maximised());
        g.DoubleClickTitle();
        EXPECT_FALSE(g.Maximised());
        ASSERT_EQ(g.Stop(), 0);
        EXPECT_NE(Settings(dir.path()).find("maximized=0"), std::string::npos) << Settings(dir.path());
    }
    Game g(d, dir.path());
    ASSERT_TRUE(g.ok());
    EXPECT_FALSE(g.Maximised());
    EXPECT_EQ(g.Where(), *first);
}

TEST(WindowManager, ASecondStartBringsTheRunningWindowForward) {
    std::string why;
    if (!Prerequisites(why)) GTEST_SKIP() << why;
    ManagedDisplay d;
    ASSERT_TRUE(d.ready()) << "no display with openbox";
    zt::TempDir dir;
    Game running(d, dir.path());
    ASSERT_TRUE(running.ok());
    d.Tool("/usr/bin/xdotool", {"windowminimize", running.window()});
    for (int i = 0; i < 30 && running.Viewable(); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(running.Viewable()) << "openbox did not minimise it";

    zt::ChildProcess second;
    zt::ProcessOptions o;
    o.env = {{"DISPLAY", d.display()}, {"HOME", dir.path()}, {"SDL_AUDIODRIVER", "dummy"}};
    std::string error;
    ASSERT_TRUE(second.Start(ZINDORRA_GAME_BINARY, {"--data-dir", dir.File("data")}, o, error)) << error;
    // It says so in a box; meanwhile the running window is back in front.
    std::string box;
    for (int i = 0; i < 100 && box.empty(); ++i) {
        box = d.Tool("/usr/bin/xdotool", {"search", "--pid", std::to_string(second.pid())});
        if (box.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(box.empty()) << "no box came up: " << second.err();
    for (int i = 0; i < 30 && !running.Viewable(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(running.Viewable()) << "the running window stayed minimised";
    d.Tool("/usr/bin/xdotool", {"key", "--window", box.substr(0, box.find('\n')), "Return"});
    auto r = second.Wait(10);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("brought to the front"), std::string::npos) << r.err;
    EXPECT_EQ(running.Stop(), 0);
}

}  // namespace

// The real window under a display (Xvfb in CI): the game runs a few seconds and its
// last frame is a real picture; the window maps clicks and keys to the canvas.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowSettings.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Distinct colours of a PNG, or -1 when it cannot be read.
int DistinctColours(const std::string& file, int* w = nullptr, int* h = nullptr) {
    SDL_Surface* png = IMG_Load(file.c_str());
    if (!png) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    if (!s) return -1;
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 2)
        for (int x = 0; x < s->w; x += 2)
            colours.insert(static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF);
    if (w) *w = s->w;
    if (h) *h = s->h;
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}

std::filesystem::path TempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

TEST(WindowSmoke, GameRunsInTheRealWindowAndShowsAPicture) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    auto dir = TempDir("zindorra-smoke-");
    auto shot = (dir / "out.png").string();
    zt::ProcessOptions o;
    o.timeoutSeconds = 60;
    // As a player starts it: no renderer hints, the game picks for itself.
    o.unsetEnv = {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    auto r = zt::RunGame({"--frames", "180", "--screenshot", shot}, o);
    ASSERT_FALSE(r.timedOut) << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool gpu = false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        gpu = gpu || e.path().filename().string().rfind("renderD", 0) == 0;
    // With no GPU, OpenGL would be a CPU rasteriser: the game must not take it.
    if (!gpu) {
        EXPECT_NE(r.err.find("renderer software"), std::string::npos) << r.err;
    }
    int w = 0, h = 0;
    int colours = DistinctColours(shot, &w, &h);
    ASSERT_GT(colours, 0) << "no readable screenshot: " << r.err;
    EXPECT_GT(colours, 8) << "the window showed an (almost) blank picture";
    EXPECT_GT(h, w);  // a portrait window
    std::filesystem::remove_all(dir);
}

// A full-canvas solid that records where presses land.
class PressPad : public engine::Graphic, public engine::IPointerDownHandler {
public:
    void Populate(engine::DrawContext& ctx) override {
        auto c = BaseCommand(ctx);
        c.kind = engine::DrawCommand::Solid;
        ctx.list->push_back(c);
    }
    void OnPointerDown(engine::PointerEventData& e) override { presses.push_back(e.position); }
    std::vector<engine::Vec2> presses;
};

// Plays the player: a click at the middle of the window, then Escape, then closes it.
class Player : public engine::Behaviour {
public:
    SDL_Window* window = nullptr;
    int frame = 0;
    bool sawBack = false;
    void Update() override {
        if (world()->input.GetBackKeyDown()) sawBack = true;
        ++frame;
        if (frame == 3) {
            // The one window open (ids grow across the windows a process opens).
            for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.which = 0;
                e.button.x = w / 2;
                e.button.y = h / 4;
                e.button.windowID = SDL_GetWindowID(window);
                SDL_PushEvent(&e);
            }
        } else if (frame == 5) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        } else if (frame == 8) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    }
};

TEST(WindowSmoke, ClicksKeysAndQuitReachTheGame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    auto dir = TempDir("zindorra-window-");
    engine::World world(engine::WorldServices{});
    engine::Node* pad = world.CreateNode("pad");
    pad->SetAnchors({0, 0}, {1, 1});
    pad->SetSize({0, 0});
    auto* p = pad->AddComponent<PressPad>();
    p->color = engine::Color::Hex(0x2f7d32);
    auto* player = world.CreateNode("player")->AddComponent<Player>();
    sdlbackend::WindowOptions o;
    o.dataDir = dir.string();
    o.frames = 600;  // a bound: the quit at frame 8 should end it long before
    o.softwareRenderer = true;
    ASSERT_EQ(sdlbackend::RunWindowed(world, o), 0);
    EXPECT_LT(player->frame, 100);
    EXPECT_TRUE(world.platform().quitRequested());
    ASSERT_EQ(p->presses.size(), 1u);
    // The middle of the window, a quarter down, is the middle of the canvas, a quarter
    // down: the letterbox is undone (within a pixel of the window's scale).
    EXPECT_NEAR(p->presses[0].x, 360, 3);
    EXPECT_NEAR(p->presses[0].y, 320, 3);
    EXPECT_TRUE(player->sawBack);
    // The window remembered its size for the next start.
    EXPECT_TRUE(std::filesystem::exists(dir / "window.cfg"));
    auto saved = sdlbackend::LoadWindowSettings(dir.string());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->hasPosition);       // and its place
    EXPECT_EQ(world.renderer(), nullptr);  // the window's renderer went with the window
    std::filesystem::remove_all(dir);
}

// Leaves its scene for "B" once the picture has stood still a while: the splash's
// hand-over, which waits on the clock and changes the scene with no input arriving.
class LeaveLater : public engine::Behaviour {
public:
    bool* left = nullptr;
    void Start() override { StartRoutine(Leave()); }
    engine::Routine Leave() {
        co_await engine::WaitSecondsRealtime{0.25f};
        *left = true;
        world()->LoadScene("B");
    }
};

// A scene change is drawn in the very next frame: the window does not sleep first,
// though nothing is due, nothing moves and no input comes.
TEST(WindowSmoke, TheFrameAfterASceneChangePresentsWithoutInput) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    engine::World world(engine::WorldServices{});
    bool left = false;
    auto pad = [](engine::Node& root, uint32_t colour) {
        engine::Node* n = root.AddChild("pad");
        n->Stretch();
        n->AddComponent<PressPad>()->color = engine::Color::Hex(colour);
        return n;
    };
    world.RegisterScene("A", [&](engine::World&, engine::Node& root) {
        pad(root, 0x2f7d32)->AddComponent<LeaveLater>()->left = &left;
    });
    world.RegisterScene("B", [&](engine::World&, engine::Node& root) { pad(root, 0x8e24aa); });
    world.LoadSceneNow("A");
    struct Frame {
        bool left;
        double slept;
        bool presented;
    };
    std::vector<Frame> frames;
    sdlbackend::WindowOptions o;
    o.softwareRenderer = true;
    o.afterFrame = [&](double slept, bool presented) {
        frames.push_back({left, slept, presented});
        // Two frames of the new scene, or a bound if it never comes.
        const long inB = std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.left; });
        if (inB >= 3 || frames.size() > 600) world.platform().Quit();
    };
    ASSERT_EQ(sdlbackend::RunWindowed(world, o), 0);
    ASSERT_EQ(world.sceneName(), "B");
    // The still picture of "A" let the window sleep until the change was due...
    auto change = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.left; });
    ASSERT_NE(change, frames.end());
    EXPECT_TRUE(std::any_of(frames.begin(), change + 1, [](const Frame& f) { return f.slept > 0; }));
    // ...and the frame after the one that changed it came at once, with the new picture.
    ASSERT_NE(change + 1, frames.end());
    EXPECT_EQ(change[1].slept, 0);
    EXPECT_TRUE(change[1].presented);
}

TEST(WindowSmoke, ScreenshotOfTheLastFrame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    auto dir = TempDir("zindorra-wshot-");
    engine::World world(engine::WorldServices{});
    engine::Node* pad = world.CreateNode("pad");
    pad->SetAnchors({0, 0}, {1, 1});
    pad->SetSize({0, 0});
    pad->AddComponent<PressPad>()->color = engine::Color::Hex(0x2f7d32);
    sdlbackend::WindowOptions o;
    o.frames = 3;
    o.screenshot = (dir / "w.png").string();
    o.softwareRenderer = true;
    ASSERT_EQ(sdlbackend::RunWindowed(world, o), 0);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    auto px = [&](int x, int y) {
        return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF;
    };
    EXPECT_EQ(px(s->w / 2, s->h / 2), 0x2f7d32u);
    SDL_FreeSurface(s);
    SDL_FreeSurface(png);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A second copy started from the desktop has no terminal to write to: it says why in
// a box of its own, and ends once the player closes it.
TEST(WindowSmoke, ASecondCopyOnTheSameFolderSaysSoInABox) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
    zt::TempDir dir;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}, {"SDL_AUDIODRIVER", "dummy"}};
    zt::ChildProcess first;
    std::string error;
    ASSERT_TRUE(first.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
        << error;
    ASSERT_TRUE(first.Send("{\"cmd\":\"scene\"}\n"));
    ASSERT_TRUE(first.ReadLine(30).has_value()) << first.err();

    zt::ChildProcess second;
    ASSERT_TRUE(second.Start(ZINDORRA_GAME_BINARY, {"--data-dir", dir.File("data")}, o, error)) << error;
    zt::ProcessOptions tool;
    tool.binary = "/usr/bin/xdotool";
    tool.timeoutSeconds = 5;
    std::string box;
    for (int i = 0; i < 100 && box.empty(); ++i) {
        box = zt::RunProcess({"search", "--pid", std::to_string(second.pid())}, tool).out;
        if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(box.empty()) << "no box came up: " << second.err();
    box = box.substr(0, box.find('\n'));
    EXPECT_EQ(zt::RunProcess({"getwindowname", box}, tool).out, "Zindorra\n");
    // Enter closes it, as the OK button would.
    zt::RunProcess({"key", "--window", box, "Return"}, tool);
    auto r = second.Wait(10);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    first.CloseStdin();
    EXPECT_EQ(first.Wait(30).exitCode, 0);
}

}  // namespace

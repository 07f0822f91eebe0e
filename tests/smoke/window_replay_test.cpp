// A shift played in the real window, through its loop and its fixed steps, with the
// player's taps and keys sent as window events; the replay it leaves is played by the
// program without a window and ends with the same figures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "BuildConfig.h"
#include "app/FixedStep.h"
#include "app/InputManager.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "game/RegisterGame.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

engine::Node* Shown(engine::World& w, const char* popup, const char* button) {
    for (auto& c : w.sceneRoot().children())
        if (c->name() == popup && c->activeInHierarchy()) return c->Find(button);
    return nullptr;
}

// Taps what a cook would, as mouse events at the window's pixels, every few frames;
// some plates by their key; once pauses with its key and goes on with a tap on the menu's resume; quits at
// the results.
class Cook : public engine::Behaviour {
public:
    int frames = 0, taps = 0, keys = 0;
    bool paused = false;
    bool results = false;

    void Update() override {
        ++frames;
        engine::World& w = *world();
        if (release_) {
            Mouse(SDL_MOUSEBUTTONUP, *release_);
            release_.reset();
            return;
        }
        if (Shown(w, "SalesEndPopup", "board/lobby_Button")) {
            results = true;
            w.platform().Quit();
            return;
        }
        if (engine::Node* resume = Shown(w, "PauseMenuPopup", "board/resume_Button")) {
            if (frames % 20 == 0) Tap(*resume);
            return;
        }
        InGame* shift = InGame::Singleton();
        if (!shift || !shift->state.isInitialize || shift->state.isEndGame || !UIManager::isZeroStack())
            return;
        if (!paused && taps >= 12) {
            paused = true;
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&e);
            return;
        }
        if (frames % 9 != 0) return;
        if (++actions_ % 4 == 0) {
            // The first plate by its key.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_1;
            SDL_PushEvent(&e);
            ++keys;
            return;
        }
        if (engine::Node* n = Next()) Tap(*n);
    }

private:
    std::optional<engine::Vec2> release_;
    int actions_ = 0;

    // A seated guest first, else the next plate along.
    engine::Node* Next() {
        if (auto* guests = CustomerSystem::Singleton())
            for (Customer* c : guests->SpawnList())
                if (c && c->isSpawn && c->node()->activeInHierarchy()) return c->node();
        auto* rack = PlateSystem::Singleton();
        if (!rack || rack->plateItemList.empty()) return nullptr;
        for (size_t i = 0; i < rack->plateItemList.size(); ++i) {
            PlateItem* p = rack->plateItemList[(next_ + i) % rack->plateItemList.size()];
            if (p && p->node()->activeInHierarchy() && !p->isLock) {
                next_ = (next_ + i + 1) % rack->plateItemList.size();
                return p->node();
            }
        }
        return nullptr;
    }
    size_t next_ = 0;

    void Tap(engine::Node& n) {
        const engine::Vec2 at = n.CanvasCenter();
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        release_ = at;
        ++taps;
    }
    // Canvas -> window points, as the window maps them back (letterbox and HiDPI).
    void Mouse(Uint32 type, engine::Vec2 canvas) {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
        SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
        if (!renderer) return;
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const sdlbackend::View v = sdlbackend::FitCanvas(world()->canvasSize(), ow, oh);
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround((canvas.x * v.scale + v.offsetX) * ww / std::max(ow, 1)));
        e.button.y = static_cast<int>(std::lround((canvas.y * v.scale + v.offsetY) * wh / std::max(oh, 1)));
        SDL_PushEvent(&e);
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowReplay, AShiftPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    zt::TempDir dir;
    const std::string folder = dir.File("replays");
    std::string path;
    app::ReplayFile recorded;
    int taps = 0;
    {
        engine::WorldServices s;
        s.platform = std::make_shared<sdlbackend::DesktopPlatform>();
        s.clock = std::make_shared<engine::SystemClock>();
        engine::World world(std::move(s));
        engine::World::SetCurrent(&world);
        world.resources.AddRoot(build::kGeneratedResources);
        world.resources.AddRoot(build::kSourceResources);
        game::RegisterGame(world);
        // As the program's window: the recorder's folder and the fixed steps.
        world.Singleton<app::ShiftRecorder>().folder = folder;
        world.stepper = [stepper = app::FixedShiftStepper()](engine::World& w, float seconds) mutable {
            stepper(w, seconds);
        };
        // Window tests run side by side on one display; a shift that pauses when this one
        // loses the focus would wait for a resume the cook may be late to give.
        InputManager::Singleton().focusLostAction = nullptr;
        auto& save = Info::Chef_Save_Item::Singleton();
        save.grill_Level = 2;
        save.play_Time = 8;
        save.quest_Current_Level = 3;
        save.meat_SaveCount = 200;
        save.MarkReady();
        Info::My::Singleton().Init();
        Data::CustomerData::SetQuestLevelSource(
            [] { return Info::Chef_Save_Item::Singleton().quest_Current_Level; });
        world.LoadSceneNow("InGame");
        auto* cook = world.persistentRoot().AddChild("cook")->AddComponent<Cook>();
        sdlbackend::WindowOptions o;
        o.dataDir = dir.path();
        o.frames = 60 * 25;  // a bound: the shift takes far less
        o.softwareRenderer = true;
        ASSERT_EQ(sdlbackend::RunWindowed(world, o), 0) << "the window opened";
        std::string popups;
        for (auto& c : world.sceneRoot().children())
            if (c->activeInHierarchy()) popups += c->name() + " ";
        ASSERT_TRUE(cook->results) << "the shift reached its results after " << cook->frames << " frames ("
                                   << cook->taps << " taps, paused " << cook->paused << "; shown: " << popups
                                   << ")";
        EXPECT_TRUE(cook->paused);
        taps = cook->taps;
        path = world.Singleton<app::ShiftRecorder>().lastFile();
        engine::World::SetCurrent(nullptr);
    }
    ASSERT_FALSE(path.empty()) << "the shift's replay was written";
    {
        zt::HarnessOptions ho;
        ho.boot = false;
        zt::GameHarness reader(ho);
        engine::World::SetCurrent(&reader.world());
        auto read = app::ReplayFile::Read(ReadFile(path));
        engine::World::SetCurrent(nullptr);
        ASSERT_TRUE(read.file) << read.detail;
        recorded = *read.file;
    }
    // The taps came inside frames, the pause with its key, and the resume with a tap.
    std::set<int> kinds;
    int inFrames = 0;
    for (auto& in : recorded.inputs) {
        kinds.insert(in.kind);
        inFrames += in.when != app::ReplayInput::BetweenFrames;
    }
    EXPECT_TRUE(kinds.count(app::ReplayInput::Plate)) << taps << " taps";
    EXPECT_TRUE(kinds.count(app::ReplayInput::Pause));
    EXPECT_TRUE(kinds.count(app::ReplayInput::Resume));
    EXPECT_EQ(inFrames, static_cast<int>(recorded.inputs.size()));
    // Fixed steps while the shift ran: the frames are of one length but for the
    // ones of the pause, which sleep as a still screen does.
    EXPECT_GT(recorded.FrameCount(), 8 * 60);

    auto played = zt::RunGame({"--replay", path, "--headless", "--data-dir", dir.File("data")});
    EXPECT_EQ(played.exitCode, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("replay: " + app::DescribeReplayEnd(recorded.end)), std::string::npos)
        << played.out << played.err;
}

}  // namespace

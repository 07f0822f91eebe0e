// Keyboard-only and pad-only play in the real window: key and pad events go through
// SDL's queue (the pad is SDL's virtual joystick, plugged in while the game runs) and
// a player that sees the screen walks from the title through a shift and its results
// back to the lobby, never touching the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/InputManager.h"
#include "app/UIManager.h"
#include "game/PlayerWalk.h"
#include "game/RegisterGame.h"
#include "platform/engine/Component.h"
#include "platform/engine/Focus.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// One step of the run: press what `target` names (a path, looked up each frame, or
// empty to wait) once `ready` holds.
struct Goal {
    std::string what;
    std::function<bool(engine::World&)> ready;
    std::function<engine::Node*(engine::World&)> target;
};

engine::Node* Shown(engine::World& w, const char* popup, const char* button) {
    for (auto& c : w.sceneRoot().children())
        if (c->name() == popup && c->activeInHierarchy()) return c->Find(button);
    return nullptr;
}

// Plays the goals with keys or a pad, one event every few frames, as a person would.
class Player : public engine::Behaviour {
public:
    bool pad = false;
    std::vector<Goal> goals;
    size_t at = 0;
    int wait = 0;
    int frames = 0;
    SDL_Joystick* joystick = nullptr;
    int joystickIndex = -1;
    std::string failure;
    int stickPushes = 0;

    void Key(SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    void Button(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        SDL_JoystickUpdate();
        pendingRelease_ = b;
    }
    void Update() override {
        ++frames;
        if (pendingRelease_ >= 0) {
            SDL_JoystickSetVirtualButton(joystick, pendingRelease_, 0);
            SDL_JoystickUpdate();
            pendingRelease_ = -1;
        }
        if (stickHeld_) {
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
            SDL_JoystickUpdate();
            stickHeld_ = false;
        }
        if (pad && !joystick) {
            // Plugged in while the game runs: the window opens it as it arrives.
            joystickIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                      SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
            joystick = joystickIndex >= 0 ? SDL_JoystickOpen(joystickIndex) : nullptr;
            if (!joystick) failure = std::string("no virtual pad: ") + SDL_GetError();
            wait = 10;
            return;
        }
        if (--wait > 0 || at >= goals.size() || !failure.empty()) return;
        engine::World& w = *world();
        Goal& g = goals[at];
        if (g.ready && !g.ready(w)) return;
        if (!g.target) {
            ++at;
            return;
        }
        engine::Node* target = g.target(w);
        // Another window taking the focus (tests run side by side) pauses the shift:
        // the player resumes it as anyone would.
        if (engine::Node* resume = Shown(w, "PauseMenuPopup", "board/resume_Button")) target = resume;
        if (!target) return;
        engine::Node* focused = w.focus.Current(w);
        wait = 4;
        if (focused == target && w.focus.visible(w)) {
            if (pad)
                Button(SDL_CONTROLLER_BUTTON_A);
            else
                Key(SDLK_RETURN);
            if (target == g.target(w)) ++at;
            wait = 20;
            return;
        }
        if (!pad) {
            Key(SDLK_TAB);
            return;
        }
        // With a pad: the d-pad towards the target, as the player sees it on screen.
        engine::Vec2 d = focused ? target->CanvasCenter() - focused->CanvasCenter() : engine::Vec2{0, 1};
        SDL_GameControllerButton b =
            std::abs(d.x) > std::abs(d.y)
                ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
        // Up and down with the left stick, a push and back to the middle: one step each.
        if (b == SDL_CONTROLLER_BUTTON_DPAD_DOWN || b == SDL_CONTROLLER_BUTTON_DPAD_UP) {
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY,
                                       b == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? 32767 : -32768);
            SDL_JoystickUpdate();
            stickHeld_ = true;
            ++stickPushes;
            return;
        }
        Button(b);
    }
    void OnDestroy() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (joystickIndex >= 0) SDL_JoystickDetachVirtual(joystickIndex);
    }

private:
    int pendingRelease_ = -1;
    bool stickHeld_ = false;
};

std::vector<Goal> TitleToLobbyThroughAShift() {
    auto scene = [](const char* name) { return [name](engine::World& w) { return w.sceneName() == name; }; };
    auto path = [](const char* p) { return [p](engine::World& w) { return w.Find(p); }; };
    return {
        {"terms", scene("Title"), path("Canvas/term/board/checkAll")},
        {"start", scene("Title"), path("Canvas/start_Button")},
        // A new player's lobby: the story first, skipped and its last words read.
        {"story skip", scene("Lobby"), path(game::walk::kStorySkip)},
        {"story end", scene("Lobby"), path(game::walk::kStory)},
        {"lobby start", scene("Lobby"),
         [](engine::World& w) {
             // A short shift, so the run takes seconds.
             auto& save = Info::Chef_Save_Item::Singleton();
             if (save.play_Time != 5) {
                 save.play_Time = 5;
                 save.Save_Start();
             }
             return w.Find("Canvas/start_Button");
         }},
        {"results",
         [](engine::World& w) { return Shown(w, "SalesEndPopup", "board/lobby_Button") != nullptr; },
         [](engine::World& w) { return Shown(w, "SalesEndPopup", "board/lobby_Button"); }},
        {"back in the lobby", scene("Lobby"), nullptr},
    };
}

// Runs the game in a window with the player; returns the player's verdict.
std::string PlayInTheWindow(bool pad) {
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::WorldServices s;
    s.platform = std::make_shared<sdlbackend::DesktopPlatform>();
    engine::World world(std::move(s));
    engine::World::SetCurrent(&world);
    world.resources.AddRoot(build::kGeneratedResources);
    world.resources.AddRoot(build::kSourceResources);
    game::RegisterGame(world);
    // Window tests run side by side on one display, and the newest window takes the
    // focus: a shift would pause each time this one loses it. Losing the focus has
    // tests of its own; this run is about reaching every screen with keys or a pad.
    InputManager::Singleton().focusLostAction = nullptr;
    world.LoadSceneNow(world.HasScene("Intro") ? "Intro" : "Title");
    auto* player = world.persistentRoot().AddChild("player")->AddComponent<Player>();
    player->pad = pad;
    player->goals = TitleToLobbyThroughAShift();
    player->goals.push_back({"quit", nullptr, nullptr});
    struct Quit : engine::Behaviour {
        Player* p = nullptr;
        void Update() override {
            if (p->at >= p->goals.size() || !p->failure.empty()) world()->platform().Quit();
        }
    };
    world.persistentRoot().AddChild("quit")->AddComponent<Quit>()->p = player;
    // Tests run side by side, each with a window: this one may lose the desktop's
    // focus, and SDL drops a pad's events for a window without it unless told not to.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    sdlbackend::WindowOptions o;
    o.dataDir = dir.string();
    o.frames = 60 * 90;  // a bound: the run takes far less
    o.softwareRenderer = true;
    if (sdlbackend::RunWindowed(world, o) != 0) return "the window did not open";
    std::string verdict = player->failure;
    if (verdict.empty() && pad && player->stickPushes == 0) verdict = "the stick was never used";
    if (verdict.empty() && player->at < player->goals.size())
        verdict = "stuck at \"" + player->goals[player->at].what + "\" after " +
                  std::to_string(player->frames) + " frames in scene " + world.sceneName();
    std::filesystem::remove_all(dir);
    return verdict;
}

TEST(WindowInput, KeyboardOnlyFromTheTitleThroughAShiftBackToTheLobby) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    EXPECT_EQ(PlayInTheWindow(false), "");
}

TEST(WindowInput, PadOnlyFromTheTitleThroughAShiftBackToTheLobby) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    EXPECT_EQ(PlayInTheWindow(true), "");
}

}  // namespace

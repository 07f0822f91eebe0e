// Runs frames of one scene with drawing into the offscreen picture, for a profiler:
//   bench_frame_profile title|lobby|shift|busy [FRAMES] [--no-draw] [--step SECONDS] [--sound]
// FRAMES defaults to 300. With --no-draw the frames run headless, as a bot or a soak
// run steps them; --step sets the busy shift's frame time (as --sim-step does).
// With --sound the game plays through the window's audio device (with
// SDL_AUDIODRIVER=dummy it needs no sound card and still mixes every buffer), as a
// memory profile must; without it the sound is the silent twin that only keeps time.
// (Not for "busy", which boots straight into the shift.)
// The scene is reached by tapping through as a player does; only ProfiledFrames()
// runs the frames, so a profiler can collect that function alone:
//   valgrind --tool=callgrind --toggle-collect='ProfiledFrames*' bench_frame_profile lobby
// The shift is left to itself (guests come and go, nobody cooks, hearts kept full);
// "busy" is the busiest frame the game has: the shift of bench_shift, nine plates
// kept cooking and the counter full (BusyShift.h), booted straight into the shift.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BuildConfig.h"
#include "BusyShift.h"
#include "game/PlayerWalk.h"
#include "game/RegisterGame.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

namespace {

bool Reach(headless::HeadlessGame& g, const std::string& scene) {
    g.StepSeconds(5);
    if (g.world().sceneName() != "Title" || !g.Tap("Canvas/term/board/checkAll").hit) return false;
    g.StepSeconds(1);
    if (scene == "title") return true;
    if (!g.Tap("Canvas/start_Button").hit) return false;
    g.StepSeconds(1);
    if (g.world().sceneName() != "Lobby") return false;
    if (scene == "lobby") return true;
    Info::Chef_Save_Item::Singleton().play_Time = 1000000;
    if (!game::walk::ReadyToStart(g)) return false;
    if (!g.Tap("Canvas/start_Button").hit) return false;
    g.StepSeconds(3);
    return g.world().sceneName() == "InGame";
}

}  // namespace

// Outside any namespace and never inlined, so the profiler finds it by name.
extern "C" __attribute__((noinline)) void ProfiledFrames(headless::HeadlessGame* g, int frames,
                                                         const char* scene) {
    const bool shift = std::strcmp(scene, "shift") == 0, busy = std::strcmp(scene, "busy") == 0;
    for (int i = 0; i < frames; ++i) {
        if (InGame* s = shift ? InGame::Singleton() : nullptr) s->state.hearts.curHp = s->state.hearts.maxHp;
        if (busy) benchgame::KeepBusy(*g);
        g->StepFrames(1);
    }
}

int main(int argc, char** argv) {
    std::string scene = argc > 1 ? argv[1] : "lobby";
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    bool draw = true, ok = true, sound = false;
    float step = headless::kFrameTime;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-draw") == 0) {
            draw = false;
        } else if (std::strcmp(argv[i], "--sound") == 0) {
            // The busy shift is booted straight into the shift, past the title's and the
            // lobby's music: a memory profile walks there as a player does ("shift").
            sound = true;
            ok = ok && scene != "busy";
        } else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc) {
            step = std::strtof(argv[++i], nullptr);
            ok = ok && step > 0 && step <= headless::kMaxSimStep && scene == "busy";
        } else {
            ok = false;
        }
    }
    if ((scene != "title" && scene != "lobby" && scene != "shift" && scene != "busy") || frames <= 0 || !ok) {
        std::fprintf(
            stderr,
            "usage: bench_frame_profile title|lobby|shift|busy [FRAMES] [--no-draw] [--step SECONDS] "
            "[--sound]\n"
            "       (--step only for busy, at most 0.333; --sound not for busy)\n");
        return 2;
    }
    std::shared_ptr<engine::IAudioDevice> audio = sound ? sdlbackend::MakeAudioDevice() : nullptr;
    auto renderer = [draw] { return draw ? sdlbackend::MakeOffscreenRenderer(720, 1280) : nullptr; };
    engine::Log::SetStderr(false);
    std::unique_ptr<headless::HeadlessGame> game;
    if (scene == "busy") {
        game = benchgame::BusyShift(renderer(), step);
        if (game->world().sceneName() != "InGame" || !UIManager::isZeroStack()) {
            std::fprintf(stderr, "bench_frame_profile: the busy shift did not start (now in %s)\n",
                         game->world().sceneName().c_str());
            return 1;
        }
    } else {
        auto o = benchgame::Options(renderer());
        o.audio = audio;
        game = std::make_unique<headless::HeadlessGame>(std::move(o));
        game->Boot();
        if (!Reach(*game, scene)) {
            std::fprintf(stderr, "bench_frame_profile: could not reach the %s (now in %s)\n", scene.c_str(),
                         game->world().sceneName().c_str());
            return 1;
        }
    }
    auto before = benchgame::Tally();
    ProfiledFrames(game.get(), frames, scene.c_str());
    auto after = benchgame::Tally();
    std::printf(
        "%d frames of %.4f s of the %s (%s), %zu draw commands in the last; %d guests served, %d money "
        "earned\n",
        frames, static_cast<double>(game->frameTime()), scene.c_str(), draw ? "drawn" : "headless",
        game->world().drawList().size(), after.served - before.served, after.money - before.money);
    return 0;
}

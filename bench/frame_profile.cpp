// Runs frames of one scene with drawing into the offscreen picture, for a profiler:
//   bench_frame_profile title|lobby|shift|busy [FRAMES] [--sound]   (default 300)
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
#include "BusyShift.h"
#include "BuildConfig.h"
#include "app/RegisterGame.h"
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
        if (InGame* s = shift ? InGame::Singleton() : nullptr) s->hearts.curHp = s->hearts.maxHp;
        if (busy) benchgame::KeepBusy(*g);
        g->StepFrames(1);
    }
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool sound = std::erase(args, "--sound") > 0;
    std::string scene = args.size() > 0 ? args[0] : "lobby";
    int frames = args.size() > 1 ? std::atoi(args[1].c_str()) : 300;
    if ((scene != "title" && scene != "lobby" && scene != "shift" && scene != "busy") || frames <= 0) {
        std::fprintf(stderr, "usage: bench_frame_profile title|lobby|shift|busy [FRAMES] [--sound]\n");
        return 2;
    }
    if (sound && scene == "busy") {
        // The busy shift is booted straight into the shift, past the title's and the
        // lobby's music: a memory profile walks there as a player does ("shift").
        std::fprintf(stderr, "bench_frame_profile: --sound goes with title, lobby or shift\n");
        return 2;
    }
    std::shared_ptr<engine::IAudioDevice> audio = sound ? sdlbackend::MakeAudioDevice() : nullptr;
    engine::Log::SetStderr(false);
    std::unique_ptr<headless::HeadlessGame> game;
    if (scene == "busy") {
        game = benchgame::BusyShift(sdlbackend::MakeOffscreenRenderer(720, 1280));
        if (game->world().sceneName() != "InGame" || !UIManager::isZeroStack()) {
            std::fprintf(stderr, "bench_frame_profile: the busy shift did not start (now in %s)\n",
                         game->world().sceneName().c_str());
            return 1;
        }
    } else {
        auto o = benchgame::Options(sdlbackend::MakeOffscreenRenderer(720, 1280));
        o.audio = audio;
        game = std::make_unique<headless::HeadlessGame>(std::move(o));
        game->Boot();
        if (!Reach(*game, scene)) {
            std::fprintf(stderr, "bench_frame_profile: could not reach the %s (now in %s)\n", scene.c_str(),
                         game->world().sceneName().c_str());
            return 1;
        }
    }
    ProfiledFrames(game.get(), frames, scene.c_str());
    std::printf("%d frames of the %s, %zu draw commands in the last\n", frames, scene.c_str(),
                game->world().drawList().size());
    return 0;
}

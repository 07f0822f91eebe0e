// Runs frames of one scene with drawing into the offscreen picture, for a profiler:
//   bench_frame_profile title|lobby|shift|busy [FRAMES]   (default 300)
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

#include "BenchGame.h"
#include "BusyShift.h"
#include "BuildConfig.h"
#include "game/RegisterGame.h"
#include "grill/HpGuage.h"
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
        if (shift) HpGuage::Singleton().curHp = HpGuage::Singleton().maxHp;
        if (busy) benchgame::KeepBusy(*g);
        g->StepFrames(1);
    }
}

int main(int argc, char** argv) {
    std::string scene = argc > 1 ? argv[1] : "lobby";
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    if ((scene != "title" && scene != "lobby" && scene != "shift" && scene != "busy") || frames <= 0) {
        std::fprintf(stderr, "usage: bench_frame_profile title|lobby|shift|busy [FRAMES]\n");
        return 2;
    }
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
        game = std::make_unique<headless::HeadlessGame>(benchgame::Options(sdlbackend::MakeOffscreenRenderer(720, 1280)));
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

// Not a figure: the shift's warnings drawn offscreen at a given size and language, to
// look at them: a piece about to burn (and one ready to turn beside it), a burnt
// piece, and the hearts running low.
//   bench_cue_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "app/UIManager.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_cue_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    engine::Log::SetStderr(false);
    auto o = benchgame::Options(sdlbackend::MakeOffscreenRenderer(std::atoi(argv[2]), std::atoi(argv[3])));
    o.locale = argv[4];
    o.firstScene = "InGame";
    o.setup = [](engine::World& w) {
        game::RegisterGame(w);
        auto& save = Info::Chef_Save_Item::Singleton();
        save.play_Time = 1000000;
        save.meat_SaveCount = 1000000;
    };
    headless::HeadlessGame g(std::move(o));
    g.Boot();
    engine::World::SetCurrent(&g.world());
    // The shift runs once its opening sign has gone.
    g.StepFrames(2);
    while (g.time() < 10 && !UIManager::isZeroStack()) g.StepFrames(1);
    g.StepSeconds(0.5);
    const std::string stem = out + "/" + argv[4] + "-" + argv[2] + "x" + argv[3] + "-";
    auto shot = [&](const char* name) {
        if (!g.world().renderer()->SaveScreenshot(stem + name + ".png")) {
            std::fprintf(stderr, "bench_cue_screens: could not write the %s\n", name);
            std::exit(1);
        }
    };
    PlateSystem* rack = PlateSystem::Singleton();
    InGame* shift = InGame::Singleton();
    if (!rack || !shift || rack->plateItemList.size() < 2) {
        std::fprintf(stderr, "bench_cue_screens: no shift on the screen (scene %s)\n",
                     g.world().sceneName().c_str());
        return 1;
    }
    auto keepHearts = [&] { shift->state.hearts.curHp = shift->state.hearts.maxHp; };
    PlateItem& first = *rack->plateItemList[0];
    first.OnClickPlate(true);
    g.StepSeconds(1.0);
    rack->plateItemList[1]->OnClickPlate(true);
    for (int f = 0; f < 60 * 30 && !first.burnWarningShown(); ++f) {
        keepHearts();
        g.StepFrames(1);
    }
    // Half a second on, caught in a strong beat of the blinking.
    g.StepSeconds(0.5);
    if (engine::Node* warn = first.node()->Find("burnWarn"))
        if (auto* img = warn->GetComponent<engine::Image>())
            for (int f = 0; f < 20 && img->color.a < 1; ++f) g.StepFrames(1);
    shot("about-to-burn");
    for (int f = 0; f < 60 * 10 && !first.isBurn(); ++f) {
        keepHearts();
        g.StepFrames(1);
    }
    g.StepSeconds(0.3);
    shot("burnt");
    shift->state.hearts.curHp = shift->state.hearts.maxHp * 0.2f;
    g.StepSeconds(0.1);
    shot("low-hearts");
    std::printf("%s{about-to-burn,burnt,low-hearts}.png\n", stem.c_str());
    return 0;
}

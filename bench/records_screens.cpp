// Not a figure: the player's records as pictures at a size and language: the upgrade
// page's "about N shifts", the achievements page with its records row, the records
// popup with 50 shifts of history, and the results of a shift beside their average
// and best.
//   bench_records_screens OUT_DIR WIDTH HEIGHT LOCALE
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "BusyShift.h"
#include "app/UIManager.h"
#include "game/PlayerWalk.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"
#include "profile/ShiftHistory.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_records_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    engine::Log::SetStderr(false);
    auto options =
        benchgame::Options(sdlbackend::MakeOffscreenRenderer(std::atoi(argv[2]), std::atoi(argv[3])));
    options.locale = argv[4];
    headless::HeadlessGame g(std::move(options));
    g.Boot();
    const std::string stem = out + "/" + argv[4] + "-" + argv[2] + "x" + argv[3] + "-";
    auto shot = [&](const char* name) {
        if (!g.world().renderer()->SaveScreenshot(stem + name + ".png")) std::exit(1);
    };
    auto tap = [&](const std::string& path) {
        if (g.Tap(path).hit) return true;
        std::fprintf(stderr, "bench_records_screens: %s is not there to tap\n", path.c_str());
        return false;
    };
    g.StepSeconds(5);
    if (!tap("Canvas/term/board/checkAll")) return 1;
    g.StepSeconds(1.1);
    if (!tap("Canvas/start_Button")) return 1;
    g.StepSeconds(2);
    if (!game::walk::ReadyToStart(g)) return 1;  // a player past the story
    engine::World::SetCurrent(&g.world());
    // 57 shifts of a player getting better, with bad days between.
    auto& record = Info::Chef_Save_Item::Singleton();
    for (int n = 1; n <= 57; ++n) {
        const bool bad = n % 7 == 3;
        const int served = bad ? 6 + n / 10 : 9 + n / 4;
        // Some later shifts with the assist, the last of them too: its bests carry the mark.
        const bool assisted = n > 30 && (n % 5 == 0 || n == 57);
        Info::RecordShift(
            record, {served, bad ? 5 : n % 3, served * (120 + 9 * n), 60 + 4 * n, bad ? 3 : n % 2}, assisted);
    }
    // The upgrade page with less money than most prices: each says how many shifts it is.
    record.save_Money = 3000;
    if (!tap("Canvas/TabBar/tab_1")) return 1;
    g.StepSeconds(1.5);
    shot("lobby-upgrade");
    if (!tap("Canvas/TabBar/tab_4")) return 1;
    g.StepSeconds(1.5);
    shot("lobby-achieve");
    if (!tap("Canvas/PageView/content/page_4/AchievePage/achieve_View/records/button")) return 1;
    g.StepSeconds(0.5);
    shot("records");
    g.Back();
    g.StepSeconds(0.5);
    if (!tap("Canvas/start_Button")) return 1;
    g.StepSeconds(2);
    for (int f = 0; f < 30 * 60; f += 6) {  // half a minute of a busy cook
        benchgame::KeepBusy(g);
        g.StepFrames(6);
    }
    engine::World::SetCurrent(&g.world());
    InGame* shift = InGame::Singleton();
    if (!shift) return 1;
    shift->state.assisted = true;  // this shift too: its column carries the mark
    shift->state.play_Time = 0.1f;
    g.StepSeconds(6);
    shot("results");
    std::printf("%s{lobby-upgrade,lobby-achieve,records,results}.png\n", stem.c_str());
    return 0;
}

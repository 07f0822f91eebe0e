// Not a figure: the temple's screens drawn offscreen at a given size and language,
// as a player reaches them (tapping through), written as PNG pictures:
//   bench_temple_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ko_KR)
// The save record is set by hand between shots to reach the later states (units
// built, rewards waiting, all twenty standing).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreenTool.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/TimeText.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_temple_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    benchgame::ScreenTool tool("bench_temple_screens", argv, "temple-");
    auto& g = tool.game();
    auto shot = [&](const char* name) { tool.Shot(name); };
    const std::string board = "Canvas/PageView/content/page_3/TemplePage/board/";
    auto tap = [&](const std::string& path, double seconds = 0.4) { tool.Tap(board + path, seconds); };
    tool.ToLobby();
    if (!g.Tap("Canvas/TabBar/tab_3").hit) return 1;
    g.StepSeconds(1.5);
    shot("start");
    tap("build_Button");
    shot("build");
    tap("build_View/ok_Button");
    g.manualClock()->Advance(150);
    g.StepSeconds(0.5);
    shot("running");

    // Fifteen units stand, the money and ruby rewards have waited a day and a half.
    auto& save = Info::Chef_Save_Item::Singleton();
    for (int i = 0; i < 20; ++i) save.temple_Unit_Level[static_cast<size_t>(i)] = i < 15 ? 1 : 0;
    save.temple_Open_Step = 15;
    save.isTemple_Open = 0;
    save.save_Money = 2'000'000;
    save.save_Ruby = 50'000;
    save.scraper_Count = 30;
    auto& my = Info::My::Singleton();
    const auto now = Info::UtcNow();
    my.Set_Temple_Reward_Time(0, now - 36 * 3600);
    my.Set_Temple_Reward_Time(1, now - 600);
    my.Set_Temple_Reward_Time(2, now - 90 * 60);
    g.StepSeconds(0.5);
    shot("rewards");
    tap("offering_Button");
    tap("offer_View/boxes/box_0/right", 0.1);
    tap("offer_View/boxes/box_2/right", 0.1);
    shot("offering");
    tap("offer_View/start_Button");
    shot("offering-result");
    tap("offer_View/result_View/collect_Button");
    tap("offer_View/close_Button");

    // All twenty stand; one level-up runs, one is ready.
    for (int i = 0; i < 20; ++i) save.temple_Unit_Level[static_cast<size_t>(i)] = 1 + i % 4;
    save.temple_Open_Step = 20;
    save.isLvUp_Temple_Unit[1] = 1;
    my.Set_Temple_LvUp_Time(1, now - 61);
    save.isLvUp_Temple_Unit[2] = 1;
    my.Set_Temple_LvUp_Time(2, now - 86400);
    g.StepSeconds(0.5);
    shot("all-built");
    tap("build_Button");
    shot("levels");
    tap("lv_View/list/box_0/button");
    shot("level-confirm");
    std::printf(
        "%s{start,build,running,rewards,offering,offering-result,all-built,levels,level-confirm}.png\n",
        tool.stem().c_str());
    return 0;
}

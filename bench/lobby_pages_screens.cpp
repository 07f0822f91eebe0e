// Not a figure: the upgrade page (each tab and its confirmation), the mailbox and the
// achievements page drawn offscreen at a given size and language, over the lobby:
//   bench_lobby_pages OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ko_KR)
// The pages are laid over the lobby's canvas as the lobby's pages show them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "app/UIManager.h"
#include "lobby/AchievePage.h"
#include "lobby/UpgradePage.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_lobby_pages OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    const std::string out = argv[1];
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    std::filesystem::create_directories(out);
    engine::Log::SetStderr(false);
    auto options = benchgame::Options(sdlbackend::MakeOffscreenRenderer(w, h));
    options.locale = argv[4];
    headless::HeadlessGame g(std::move(options));
    g.Boot();
    const std::string stem = out + "/" + argv[4] + "-" + argv[2] + "x" + argv[3] + "-";
    auto shot = [&](const std::string& name) {
        g.StepFrames(2);
        if (!g.world().renderer()->SaveScreenshot(stem + name + ".png")) {
            std::fprintf(stderr, "bench_lobby_pages: could not write the %s\n", name.c_str());
            std::exit(1);
        }
    };
    auto tap = [&](const std::string& path) {
        if (!g.Tap(path).hit) {
            std::fprintf(stderr, "bench_lobby_pages: cannot tap %s\n", path.c_str());
            std::exit(1);
        }
        g.StepFrames(2);
    };
    g.StepSeconds(5);
    tap("Canvas/term/board/checkAll");
    g.StepSeconds(1.1);
    tap("Canvas/start_Button");
    g.StepSeconds(2);
    if (g.world().sceneName() != "Lobby") return 1;
    engine::World::SetCurrent(&g.world());
    auto& r = Info::Chef_Save_Item::Singleton();
    // A player some way in: a few levels, some missions under way, one box at the top.
    r.grill_Level = 5;
    r.scraper_Level = 12;
    r.kitchen_Level = 3;
    r.storage_Level = 6;
    r.save_achieve_Now_Count = {230, 42, 7, 10000, 5300, 0};
    Info::My::Singleton().Set_Mission_Count(0, 0, 9000);
    Info::My::Singleton().Set_Mission_Count(0, 1, 5000);

    // The lobby's own pages, reached by their tabs as a player reaches them.
    const std::string up = "Canvas/PageView/content/page_1/UpgradePage/";
    tap("Canvas/TabBar/tab_1");
    g.StepSeconds(1.5);
    shot("upgrade-coins");
    tap(up + "tabs/tab_1");
    shot("upgrade-rubies");
    tap(up + "boxes/box_1/button");
    shot("upgrade-confirm");
    tap(up + "confirm/board/upgrade_Button");
    shot("upgrade-bought");
    tap(up + "confirm/board/close_Button");
    tap(up + "tabs/tab_2");
    shot("upgrade-missions");
    tap(up + "boxes/box_0/button");
    shot("upgrade-refused");

    tap("Canvas/TopUI/post_Button");
    shot("mail");
    tap("Mail_Popup/board/mail_View/Mail_Box_1/claim_Button");
    shot("mail-claimed");
    tap("Mail_Popup/board/close_Button");

    tap("Canvas/TabBar/tab_4");
    g.StepSeconds(1.5);
    shot("achievements");
    std::printf("%s*.png\n", stem.c_str());
    return 0;
}

// Not a figure: the upgrade page (each tab and its confirmation), the mailbox and the
// achievements page drawn offscreen at a given size and language, over the lobby:
//   bench_lobby_pages OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ko_KR)
// The pages are laid over the lobby's canvas as the lobby's pages show them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreenTool.h"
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
    benchgame::ScreenTool tool("bench_lobby_pages", argv);
    auto& g = tool.game();
    auto shot = [&](const std::string& name) {
        g.StepFrames(2);
        tool.Shot(name);
    };
    auto tap = [&](const std::string& path) {
        tool.Tap(path, 0);
        g.StepFrames(2);
    };
    tool.ToLobby();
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
    // Bought to the top with the confirmation open: it shows MAX and cannot buy.
    tap(up + "tabs/tab_0");
    r.grill_Level = 4;
    r.kitchen_Level = 30;
    r.save_Money = 10000000;
    tap(up + "boxes/box_1/button");
    tap(up + "confirm/board/upgrade_Button");
    shot("upgrade-confirm-max");
    tap(up + "confirm/board/close_Button");
    r.kitchen_Level = 3;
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
    std::printf("%s*.png\n", tool.stem().c_str());
    return 0;
}

// Not a figure: the title, the lobby and a shift drawn offscreen at a given size and
// language, as a player reaches them (tapping through), written as PNG pictures:
//   bench_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// Two builds given the same arguments draw the same pictures byte for byte, so a
// change to the renderer that must not change the look can be checked with `cmp`.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "BusyShift.h"
#include "app/Brindlewick.h"
#include "app/ExternalLinks.h"
#include "app/GameManager.h"
#include "app/StoreReviewManager.h"
#include "app/UIManager.h"
#include "game/PlayerWalk.h"
#include "grill/InGame.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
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
    auto shot = [&](const char* name) {
        if (!g.world().renderer()->SaveScreenshot(stem + name + ".png")) {
            std::fprintf(stderr, "bench_screens: could not write the %s\n", name);
            std::exit(1);
        }
    };
    g.StepSeconds(5);
    shot("terms");
    if (!g.Tap("Canvas/term/board/checkAll").hit) return 1;
    g.StepSeconds(1.1);
    shot("title");
    if (!g.Tap("Canvas/start_Button").hit) return 1;
    g.StepSeconds(2);
    if (g.world().sceneName() != "Lobby") return 1;
    shot("lobby");
    // The one review invitation, as it comes up over a screen.
    StoreReviewManager::Open();
    g.StepSeconds(0.5);
    // Asked only by a build that names the game's page to rate it on.
    if (engine::Node* review = g.Find("StoreReview_Popup"); review && review->activeInHierarchy()) {
        shot("review");
        if (!g.Tap("StoreReview_Popup/board/close_Button").hit) return 1;
        g.StepSeconds(0.5);
    }
    // Every page of the lobby, then its two popups.
    static const char* kPages[] = {"shop", "upgrade", "quest", "temple", "achieve"};
    for (int i = 0; i < 5; ++i) {
        if (!g.Tap("Canvas/TabBar/tab_" + std::to_string(i)).hit) return 1;
        g.StepSeconds(1.5);
        shot((std::string("lobby-") + kPages[i]).c_str());
    }
    // The shop's second tab: both pass tracks, some points reached.
    Info::Chef_Save_Item::Singleton().passDaily = {1, 0, 2500};
    Info::Chef_Save_Item::Singleton().quest_Current_Level = 12;
    const std::string shop = "Canvas/PageView/content/page_0/ShopPage/";
    if (!g.Tap("Canvas/TabBar/tab_0").hit) return 1;
    g.StepSeconds(1.5);
    if (!g.Tap(shop + "tabs/pass_Tab").hit) return 1;
    g.StepSeconds(0.3);
    shot("lobby-pass-daily");
    if (!g.Tap(shop + "pass_View/tracks/quest").hit) return 1;
    g.StepSeconds(0.3);
    shot("lobby-pass-quest");
    if (!g.Tap(shop + "tabs/buff_Tab").hit) return 1;
    if (!g.Tap("Canvas/meat_Button").hit) return 1;
    g.StepSeconds(0.5);
    shot("buy-meat");
    g.Back();
    g.StepSeconds(0.5);
    if (!g.Tap("Canvas/TopUI/option_Button").hit) return 1;
    g.StepSeconds(0.5);
    shot("options");
    g.Back();
    g.StepSeconds(0.5);
    // The story read (skipped, then its last words tapped away), and left on another
    // page: after the shift the lobby comes back on the quest page all the same.
    const std::string quest = "Canvas/PageView/content/page_2/QuestPage/";
    if (!g.Tap("Canvas/TabBar/tab_2").hit) return 1;
    g.StepSeconds(1.5);
    if (!game::walk::PastStory(g)) return 1;
    g.StepSeconds(0.2);
    if (!g.Tap("Canvas/TabBar/tab_3").hit) return 1;
    g.StepSeconds(1.5);
    Info::Chef_Save_Item::Singleton().play_Time = 3000;  // long enough for every picture
    if (!g.Tap("Canvas/start_Button").hit) return 1;
    g.StepSeconds(1.5);
    shot("shift-opening");
    g.StepSeconds(8);
    if (g.world().sceneName() != "InGame") return 1;
    shot("shift");
    // A cook keeps every plate and seat busy for a while: banners, bundles and orders
    // as a player sees them in the thick of it.
    for (int f = 0; f < 8 * 60; f += 6) {
        benchgame::KeepBusy(g);
        g.StepFrames(6);
    }
    shot("shift-busy");
    engine::World::SetCurrent(&g.world());
    InGame* shift = InGame::Singleton();
    if (!shift) return 1;
    shift->OnClickPauseMenu();
    g.StepSeconds(0.5);
    shot("pause");
    UIManager::Singleton().AllCloseUI();
    g.world().time.timeScale = 1;
    g.StepSeconds(0.5);
    shift->state.play_Time = 0.1f;
    g.StepSeconds(6);
    shot("results");
    // Back in the lobby: the quest page, with what the shift did to the quest.
    if (!g.Tap("SalesEndPopup/board/lobby_Button").hit) {
        std::fprintf(stderr, "bench_screens: could not tap the results' lobby button\n");
        return 1;
    }
    g.StepSeconds(1.5);
    shot("lobby-after-shift");
    {
        // A later start: the maker's other games between the intro and the title.
        auto again = benchgame::Options(sdlbackend::MakeOffscreenRenderer(w, h));
        again.locale = argv[4];
        auto prefs = std::make_shared<engine::MemoryPrefsStore>();
        prefs->SetInt(Brindlewick::kShownKey, 0);
        prefs->SetInt("lang_Option", GameManager::LanguageFromLocale(argv[4]));  // chosen at the first start
        again.prefs = prefs;
        headless::HeadlessGame g2(std::move(again));
        g2.Boot();
        g2.StepSeconds(5);
        engine::World::SetCurrent(&g2.world());
        if (g2.world().sceneName() == Brindlewick::kSceneName) {
            if (!g2.world().renderer()->SaveScreenshot(stem + "more-games.png")) return 1;
        } else if (ExternalLinks::Singleton().NoOtherGames()) {
            // A build that names no other games has no panel to draw.
            std::fprintf(stderr, "bench_screens: this build names no other games; no more-games picture\n");
        } else {
            std::fprintf(stderr, "bench_screens: the later start did not show the other games (scene %s)\n",
                         g2.world().sceneName().c_str());
            return 1;
        }
    }
    std::printf(
        "%s{terms,title,lobby,review,lobby-<page>,lobby-pass-daily,lobby-pass-quest,buy-meat,options,shift-"
        "opening,shift,shift-busy,pause,results,more-games}.png\n",
        stem.c_str());
    return 0;
}

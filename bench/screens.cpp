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
#include "app/Brindlewick.h"
#include "app/GameManager.h"
#include "app/StoreReviewManager.h"
#include "platform/engine/Log.h"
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
    shot("review");
    if (!g.Tap("StoreReview_Popup/board/close_Button").hit) return 1;
    g.StepSeconds(0.5);
    Info::Chef_Save_Item::Singleton().play_Time = 1000000;
    if (!g.Tap("Canvas/start_Button").hit) return 1;
    g.StepSeconds(1.5);
    shot("shift-opening");
    g.StepSeconds(8);
    if (g.world().sceneName() != "InGame") return 1;
    shot("shift");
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
        if (g2.world().sceneName() != Brindlewick::kSceneName) return 1;
        if (!g2.world().renderer()->SaveScreenshot(stem + "more-games.png")) return 1;
    }
    std::printf("%s{terms,title,lobby,review,shift-opening,shift,more-games}.png\n", stem.c_str());
    return 0;
}

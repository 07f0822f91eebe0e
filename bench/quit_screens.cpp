// Not a figure: the quit question while progress does not reach the disk, drawn
// offscreen at a given size and language, as written PNG pictures:
//   bench_quit_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// The disk is made to refuse one commit (a file size limit of 0), then lifted, so the
// game stays "Not saved" until it next tries.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_quit_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    engine::Log::SetStderr(false);
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const auto data =
        std::filesystem::temp_directory_path() / ("zindorra-quit-shots-" + std::to_string(getpid()));
    auto o = benchgame::Options(sdlbackend::MakeOffscreenRenderer(std::atoi(argv[2]), std::atoi(argv[3])));
    o.locale = argv[4];
    auto store = store::OpenPrefsStore(data.string());
    o.prefs = store;
    o.archive = store;
    headless::HeadlessGame game(std::move(o));
    game.Boot();
    auto tap = [&](const std::string& path, double seconds) {
        if (!game.Tap(path).hit) {
            std::fprintf(stderr, "bench_quit_screens: could not tap %s\n", path.c_str());
            std::exit(1);
        }
        game.StepSeconds(seconds);
    };
    game.StepSeconds(5);
    tap("Canvas/term/board/checkAll", 1.1);
    tap("Canvas/start_Button", 2);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    engine::World::SetCurrent(&game.world());
    Info::Chef_Save_Item::Singleton().save_Money += 1;
    Info::Chef_Save_Item::Singleton().MarkChanged();
    game.StepFrames(1);
    setrlimit(RLIMIT_FSIZE, &old);

    game.Back();
    game.StepSeconds(0.5);
    const std::string stem = out + "/" + argv[4] + "-" + argv[2] + "x" + argv[3] + "-quit-";
    auto shot = [&](const char* name) {
        if (!game.world().renderer()->SaveScreenshot(stem + name + ".png")) std::exit(1);
    };
    shot("not-saved");
    setrlimit(RLIMIT_FSIZE, &none);
    tap("End_Popup/board/retry_Button", 0.3);
    setrlimit(RLIMIT_FSIZE, &old);
    shot("still-not-saved");
    tap("End_Popup/board/retry_Button", 0.3);
    shot("saved");
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}

// Not a figure: the results screen with its "Watch replay" button, and the replay it
// plays in the same window (playing, then paused), drawn offscreen at a given size and
// language, as written PNG pictures:
//   bench_replay_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// The shift is a short one nobody plays; its replay goes to a scratch folder.
#include <unistd.h>

#include <filesystem>

#include "BuildConfig.h"
#include "ScreenTool.h"
#include "app/ReplayWatch.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "game/RegisterGame.h"
#include "grill/SalesEndPopup.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_replay_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("zindorra-replay-shots-" + std::to_string(getpid()));
    benchgame::ScreenTool t("bench_replay_screens", argv, "replay-");
    t.ToLobby();
    engine::World::SetCurrent(&t.game().world());
    auto& recorder = app::ShiftRecorder::Singleton();
    recorder.folder = folder.string();
    recorder.watch = [&t](const std::string& path) {
        app::ReplayWatchOptions wo;
        wo.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
        wo.registerGame = [](engine::World& w) { game::RegisterGame(w); };
        wo.language = t.game().world().prefs().GetInt("lang_Option").value_or(0);
        std::string error;
        return app::WatchInPlace(t.game().world(), path, wo, error);
    };
    Info::Chef_Save_Item::Singleton().play_Time = 3;
    t.ReadyToStart();
    t.Tap("Canvas/start_Button", 1);
    for (int i = 0; i < 60 * 30; ++i) {
        auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
        if (results && results->shown()) break;
        t.game().StepFrames(1);
    }
    t.game().StepSeconds(1.5);
    t.Shot("results");
    // The replay in the same window: a few seconds in, then paused.
    if (!t.game().Tap("SalesEndPopup/board/watch_Button").hit) return 1;
    auto& w = t.game().world();
    for (int i = 0; i < 60 * 4 && w.stepper; ++i) w.stepper(w, 1 / 60.f);
    t.Shot("watching");
    w.input.QueueKey(engine::Key::Space);
    for (int i = 0; i < 2 && w.stepper; ++i) w.stepper(w, 1 / 60.f);
    t.Shot("watching-paused");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

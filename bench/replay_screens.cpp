// Not a figure: the results screen with its "Watch again" button, drawn offscreen at a
// given size and language, as a written PNG picture:
//   bench_replay_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// The shift is a short one nobody plays; its replay goes to a scratch folder.
#include <unistd.h>

#include <filesystem>

#include "ScreenTool.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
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
    recorder.watch = [](const std::string&) { return true; };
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
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

// Not a figure: the lobby's daily special button and the daily special's results, drawn
// offscreen at a given size and language, as written PNG pictures:
//   bench_daily_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// The first steps are marked learnt so the lobby shows the button; the daily shift is
// cut short (its clock run down) and its replay goes to a scratch folder.
#include <unistd.h>

#include <filesystem>

#include "ScreenTool.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "grill/InGame.h"
#include "grill/SalesEndPopup.h"
#include "lobby/Lobby.h"
#include "presentation/Settings.h"
#include "profile/My.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_daily_screens OUT_DIR WIDTH HEIGHT LOCALE [assist]\n");
        return 2;
    }
    const bool assist = argc == 6;
    const auto folder =
        std::filesystem::temp_directory_path() / ("zindorra-daily-shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    benchgame::ScreenTool t("bench_daily_screens", argv, assist ? "daily-assist-" : "daily-");
    t.ToLobby();
    auto& world = t.game().world();
    engine::World::SetCurrent(&world);
    app::ShiftRecorder::Singleton().folder = folder.string();
    Info::My::Singleton().QuestStep(1);
    if (assist) settings::SetAssist(true);
    if (auto* lobby = Lobby::Singleton()) lobby->OnReturnLobby();
    t.game().StepSeconds(1);
    t.Shot("lobby");
    t.Tap("Canvas/daily_Button", 4);
    if (world.sceneName() != "InGame") t.Fail("the daily special did not start");
    t.game().StepSeconds(6);
    t.Shot("shift");
    if (InGame* shift = InGame::Singleton()) shift->state.play_Time = 0.05f;
    for (int i = 0; i < 60 * 30; ++i) {
        auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
        if (results && results->shown()) break;
        t.game().StepFrames(1);
    }
    t.game().StepSeconds(1.5);
    t.Shot("results");
    t.Tap("SalesEndPopup/board/lobby_Button", 3);
    t.Shot("lobby-after");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("%s*.png\n", t.stem().c_str());
    return 0;
}

// Not a figure: the options' save-file row and what Export and Import say, drawn
// offscreen at a given size and language, as written PNG pictures:
//   bench_save_file_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// Save files go to a scratch documents folder, removed at the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScreenTool.h"
#include "platform/engine/ScrollRect.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_save_file_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    const auto docs =
        std::filesystem::temp_directory_path() / ("zindorra-save-shots-" + std::to_string(getpid()));
    ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    benchgame::ScreenTool t("bench_save_file_screens", argv, "savefile-");
    t.ToLobby();
    t.Tap("Canvas/TopUI/option_Button", 0.5);
    t.Shot("options-top");
    // The list scrolled down to the save-file row, as a player does.
    engine::Node* row = t.game().Find("Option_Popup/board/list/content/saveFile");
    engine::Node* list = t.game().Find("Option_Popup/board/list");
    if (!row || !list) t.Fail("no save-file row in the options");
    list->GetComponent<engine::ScrollRect>()->Reveal(*row);
    t.game().StepSeconds(0.2);
    t.Shot("options");
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    t.Shot("no-file");
    t.Tap("SaveFile_Popup/board/ok_Button", 0.3);
    t.Tap("Option_Popup/board/list/content/saveFile/export_Button", 0.3);
    t.Shot("exported");
    t.Tap("SaveFile_Popup/board/ok_Button", 0.3);
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    t.Shot("ask");
    t.Tap("SaveFile_Popup/board/cancel_Button", 0.3);
    std::ofstream(docs / "Zindorra" / "Zindorra-2099-01-01-000000.zsave") << "{\"format\":\"zindorra-save\"";
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    t.Shot("refused");
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
    return 0;
}

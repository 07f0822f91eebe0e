// Not a figure: the options' save-file row, what Export and Import say and the list
// Import chooses from, drawn
// offscreen at a given size and language, as written PNG pictures:
//   bench_save_file_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
// Save files go to a scratch documents folder, removed at the end.
#include <unistd.h>

#include <chrono>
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
    t.Shot("picker-one");
    t.Tap("SaveFilePicker_Popup/board/list/content/row0", 0.3);
    t.Shot("ask");
    t.Tap("SaveFile_Popup/board/cancel_Button", 0.3);
    // A folder of many files.
    const auto saves = docs / "Zindorra";
    const auto exported = std::filesystem::directory_iterator(saves)->path();
    const auto now = std::filesystem::file_time_type::clock::now();
    // 40 files, one of them refused, one whose name is longer than a row.
    for (int i = 1; i <= 37; ++i) {  // with the one exported and the two below: 40
        char name[64];
        std::snprintf(name, sizeof name, "Zindorra-2026-11-%02d-101500.zsave", i % 30 + 1);
        const auto copy = saves / (std::to_string(100 + i) + "-" + name);
        std::filesystem::copy_file(exported, copy);
        std::filesystem::last_write_time(copy, now - std::chrono::hours(24 * i));
    }
    const auto named = saves / "Zindorra-2026-10-01-090000-from-the-old-laptop-in-the-kitchen.zsave";
    std::filesystem::copy_file(exported, named);
    std::filesystem::last_write_time(named, now - std::chrono::hours(24 * 50));
    std::ofstream(saves / "Zindorra-2099-01-01-000000.zsave") << "{\"format\":\"zindorra-save\"";
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    t.Shot("picker");
    // The oldest, reached as the focus reaches it: the list scrolled to its end.
    engine::Node* pickerList = t.game().Find("SaveFilePicker_Popup/board/list");
    engine::Node* last = t.game().Find("SaveFilePicker_Popup/board/list/content/row39");
    if (!pickerList || !last) t.Fail("the import list has no row for the 40th file");
    pickerList->GetComponent<engine::ScrollRect>()->Reveal(*last);
    t.game().StepSeconds(0.2);
    t.Shot("picker-end");
    t.game().Back();
    t.game().StepSeconds(0.3);
    // More files than the list holds: the line about the older ones ends it.
    for (int i = 0; i < 62; ++i) {
        const auto copy = saves / ("old-" + std::to_string(i) + ".zsave");
        std::filesystem::copy_file(exported, copy);
        std::filesystem::last_write_time(copy, now - std::chrono::hours(24 * (60 + i)));
    }
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    pickerList = t.game().Find("SaveFilePicker_Popup/board/list");
    pickerList->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    t.game().StepSeconds(0.2);
    t.Shot("picker-older");
    t.game().Back();
    t.game().StepSeconds(0.3);
    t.Tap("Option_Popup/board/list/content/saveFile/import_Button", 0.3);
    t.Tap("SaveFilePicker_Popup/board/list/content/row0", 0.3);
    t.Shot("refused");
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
    return 0;
}

// Saves a player carries, as a player meets them: the options' Export and Import
// rows (a message, or the question before anything is replaced) and the command
// line's --export-save / --import-save. Today's progress is kept before an import
// replaces it; a file the game must not take changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SaveTransfer.h"
#include "app/UIManager.h"
#include "lobby/SaveFilePicker_Popup.h"
#include "lobby/SaveFile_Popup.h"
#include "platform/engine/ScrollRect.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/SaveFile.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first and replaces a file already there. The stream is a temporary, so
// the file is closed before the function returns.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// With the error code a missing folder gives an empty list instead of an exception. Subfolders are
// listed as well, and the order is unspecified, so callers check the size before they use the
// first entry.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().string());
    return out;
}

// The documents folder of the test, as the desktop would name it.
class DocumentsDir {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    DocumentsDir() {
        const char* old = std::getenv("XDG_DOCUMENTS_DIR");
        if (old) old_ = old;
        // Keeps a variable that was not set apart from one set to an empty text, so the destructor
        // can restore either state.
        had_ = old != nullptr;
        ::setenv("XDG_DOCUMENTS_DIR", dir_.path().c_str(), 1);
    }
    ~DocumentsDir() {
        if (had_)
            ::setenv("XDG_DOCUMENTS_DIR", old_.c_str(), 1);
        else
            ::unsetenv("XDG_DOCUMENTS_DIR");
    }
    std::string path() const { return dir_.path(); }
    std::string saves() const { return dir_.path() + "/Zindorra"; }

private:
    zt::TempDir dir_;
    std::string old_;
    bool had_ = false;
};

// Row i of the import's list is kPickerRow + i.
const std::string kPickerRow = "SaveFilePicker_Popup/board/list/content/row";

// The UI manager can still find a popup after it was closed, so being found is not enough: the
// result is null unless the message is on screen.
SaveFile_Popup* ShownMessage() {
    auto* p = UIManager::Singleton().FindUI<SaveFile_Popup>();
    return p && p->shown() ? p : nullptr;
}

// Pins the order in which the folder is looked up: an absolute path in the variable, then the
// desktop's user-dirs.dirs, then Documents under the home folder.
TEST(SaveFolder, FollowsTheDesktopsDocumentsFolder) {
    zt::TempDir home;
    // Stands in for getenv without touching the process: the returned function holds its own copy
    // of the map, so the pointers it hands out last as long as it does, and an absent name gives
    // null.
    auto env = [&](std::map<std::string, std::string> vars) {
        return [vars](const char* n) -> const char* {
            auto it = vars.find(n);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    EXPECT_EQ(app::SaveFolder(env({{"HOME", home.path()}, {"XDG_DOCUMENTS_DIR", "/srv/docs"}})),
              "/srv/docs/Zindorra");
    // Must come before user-dirs.dirs is written below, as this is the case in which neither the
    // variable nor that file names a folder.
    EXPECT_EQ(app::SaveFolder(env({{"HOME", home.path()}})), home.path() + "/Documents/Zindorra");
    // The $HOME inside the file has to be replaced with the home folder the test passes in, which
    // gives home/Dokumente/Zindorra.
    WriteFile(home.File(".config/user-dirs.dirs"),
              "# made by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(app::SaveFolder(env({{"HOME", home.path()}})), home.path() + "/Dokumente/Zindorra");
    // A relative folder in the variable is not used (the XDG rule).
    EXPECT_EQ(app::SaveFolder(env({{"HOME", home.path()}, {"XDG_DOCUMENTS_DIR", "docs"}})),
              home.path() + "/Dokumente/Zindorra");
}

class InGame : public ::testing::Test {
protected:
    void SetUp() override {
        zt::WalkToLobby(h);
        engine::World::SetCurrent(&h.world());
    }
    // The options, scrolled down to the save-file row as a player would.
    void OpenOptions() {
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on and
        // fails at its own next check.
        ASSERT_TRUE(h.Tap("Canvas/TopUI/option_Button"));
        h.StepFrames(2);
        engine::Node* row = h.Find("Option_Popup/board/list/content/saveFile");
        ASSERT_NE(row, nullptr);
        // The row may lie below the visible part of the list, so it is scrolled into view before a
        // test taps its buttons.
        h.Find("Option_Popup/board/list")->GetComponent<engine::ScrollRect>()->Reveal(*row);
        h.StepFrames(1);
    }
    // Presses `key` until the focus is on `path` (a few times at most).
    bool FocusTo(const std::string& path, engine::Key key, engine::InputDevice from) {
        // The focus is checked before each press, so none is sent when it is already there. The
        // check after the loop covers the result of the sixth press.
        for (int i = 0; i < 6; ++i) {
            if (h.world().focus.Current(h.world()) == h.Find(path)) return true;
            h.world().input.QueueKey(key, from);
            // One frame for each key, so the focus has moved before it is compared again.
            h.StepFrames(1);
        }
        return h.world().focus.Current(h.world()) == h.Find(path);
    }
    // Import, and the first (newest) file of the list.
    void ImportFirst() {
        // Needs the options open with the save-file row in view, and at least one save file in the
        // folder; with none, a message comes up instead of the list.
        ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/import_Button"));
        h.StepFrames(1);
        ASSERT_TRUE(h.Tap(kPickerRow + "0"));
        h.StepFrames(1);
    }
    // The live record in memory. A change made through it is in the stored record once MarkChanged
    // has been called and a frame has run, which is why the tests do both before they take a
    // snapshot.
    Info::Chef_Save_Item& record() { return Info::Chef_Save_Item::Singleton(); }
    // Declared before the harness, so the variable already points at the temporary folder when the
    // game starts and is restored only after the harness is gone.
    DocumentsDir docs;
    zt::GameHarness h;
};

TEST_F(InGame, ExportThenImportBringsTheProgressBackAndKeepsTodaysFirst) {
    record().save_Money = 123456;
    record().quest_Current_Level = 7;
    for (auto& m : record().save_Mail_AD_Time) m = "2026-12-31T10:00:00Z";  // else a start fills them
    h.world().prefs().SetInt("effect_Option", 1);
    record().MarkChanged();
    h.StepFrames(1);
    // The reference for the whole test: the import must bring the stored record back to exactly
    // this.
    const Json exported = h.StoredSaveRecord();

    OpenOptions();
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/export_Button"));
    h.StepFrames(1);
    ASSERT_NE(ShownMessage(), nullptr);
    // Taken before any import, while the folder holds nothing but the export; later it also holds
    // the before-import folder, which FilesIn would list too.
    const auto files = FilesIn(docs.saves());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), fs::path(files[0]).filename().string()));
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/ok_Button"));
    h.StepFrames(1);
    EXPECT_EQ(ShownMessage(), nullptr);

    // Play on: the progress changes after the export.
    record().save_Money = 5;
    // The setting is changed along with the record, so the import must bring back both: 1 when
    // exported, 0 now, 1 again after the import.
    h.world().prefs().SetInt("effect_Option", 0);
    record().MarkChanged();
    h.StepFrames(1);
    const Json today = h.StoredSaveRecord();

    ImportFirst();
    ASSERT_NE(ShownMessage(), nullptr);
    ASSERT_TRUE(ShownMessage()->asking());
    const std::string ask = h.Text("SaveFile_Popup/board/text");
    // The question describes the file, not the game being played: it must show 123,456 coins
    // although the record now holds 5.
    EXPECT_TRUE(Contains(ask, "Quest 7")) << ask;
    EXPECT_TRUE(Contains(ask, "123,456 coins")) << ask;
    EXPECT_TRUE(Contains(ask, "2027-01-01")) << ask;
    // Cancel changes nothing.
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/cancel_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.StoredSaveRecord(), today);
    // Choosing a file does not make the backup yet; it appears once Replace is tapped.
    EXPECT_FALSE(fs::exists(docs.saves() + "/before-import"));

    ImportFirst();
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/replace_Button"));
    h.StepFrames(1);
    // Compared one frame after the tap, before the new start is awaited, so nothing a start fills
    // in can blur the comparison.
    EXPECT_EQ(h.StoredSaveRecord(), exported) << "one commit writes the imported record";
    EXPECT_EQ(h.PrefInt("effect_Option"), 1);
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 3)) << "the game starts again";
    zt::WalkToLobby(h, zt::Terms::IfAsked);
    // Read from memory after the new start, so it shows that the game loaded the imported record
    // and did not carry on with the 5 coins.
    EXPECT_EQ(h.SaveRecord()["save_Money"], 123456);

    // Today's progress is a file of its own, which imports back to it.
    const auto kept = FilesIn(docs.saves() + "/before-import");
    ASSERT_EQ(kept.size(), 1u);
    // The backup is an ordinary save file, read by the same loader as an import. It holds the
    // state just before the replacement, with effect_Option at 0.
    auto before = app::LoadSaveFile(kept[0]);
    ASSERT_TRUE(before.ok()) << before.read.detail;
    EXPECT_EQ(before.read.file->record.ToJsonValue(), today);
    EXPECT_EQ(before.read.file->Pref("effect_Option"), 0);
    // And in the store's backup ring, where a damaged record recovers from.
    Info::Chef_Save_Item ring;
    ASSERT_FALSE(h.world().archive().Backups().empty());
    // Any place in the ring will do, so the whole ring is searched. An entry counts only if it
    // reads cleanly and equals today's record in full.
    bool found = false;
    for (auto& text : h.world().archive().Backups())
        if (ring.FromStoredText(text).clean && ring.ToJsonValue() == today) found = true;
    EXPECT_TRUE(found);
}

TEST_F(InGame, AFileItMustNotTakeIsRefusedAndNothingChanges) {
    record().save_Money = 4242;
    record().MarkChanged();
    h.StepFrames(1);
    const Json today = h.StoredSaveRecord();
    OpenOptions();

    // Nothing has been exported yet, so the button must lead straight to a message, with no list
    // and no question.
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/import_Button"));
    h.StepFrames(1);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_FALSE(ShownMessage()->asking());
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), "No save file")) << "an empty folder";
    h.Back();
    h.StepFrames(1);
    EXPECT_EQ(ShownMessage(), nullptr) << "Escape closes the message";

    std::string error;
    // Makes one good file through the game's own export; the spoiled texts below are derived from
    // it.
    ASSERT_TRUE(app::ExportSave(h.world(), docs.saves() + "/a.zsave", error)) << error;
    std::string good = ReadFile(docs.saves() + "/a.zsave");
    // Only the version number is raised, to one above what the game writes, so the refusal must
    // speak of a newer version and not of damage.
    Json newer = Json::parse(good);
    newer["version"] = Info::SaveFile::kFormatVersion + 1;
    // Without its last 40 bytes the text is no longer complete JSON, yet it must be told as a
    // damaged save and not as a foreign file.
    const std::string cut = good.substr(0, good.size() - 40);
    std::string flipped = good;
    // The search text has its first digit at offset 14, after the quoted name, the colon and a
    // space, so 4242 becomes 9242. The JSON stays valid, so only a check over the content can
    // notice. The search relies on the exported text keeping that one space.
    flipped[flipped.find("\"save_Money\": 4242") + 14] = '9';
    struct Case {
        std::string text, says;
    };
    for (const auto& c : std::vector<Case>{{"not a save", "is not a Zindorra save file"},
                                           {newer.dump(), "newer version"},
                                           {cut, "is damaged"},
                                           {flipped, "is damaged"}}) {
        // Empties the folder first, so that b.zsave is the only file and therefore row 0, which
        // ImportFirst taps. WriteFile makes the folder again.
        fs::remove_all(docs.saves());
        WriteFile(docs.saves() + "/b.zsave", c.text);
        ImportFirst();
        ASSERT_NE(ShownMessage(), nullptr) << c.says;
        EXPECT_FALSE(ShownMessage()->asking()) << c.says;
        const std::string said = h.Text("SaveFile_Popup/board/text");
        EXPECT_TRUE(Contains(said, "b.zsave") && Contains(said, c.says)) << said;
        ASSERT_TRUE(h.Tap("SaveFile_Popup/board/ok_Button"));
        h.StepFrames(1);
    }
    // After all the refusals the stored record is the same, no backup was made and the game did
    // not start again.
    EXPECT_EQ(h.StoredSaveRecord(), today);
    EXPECT_FALSE(fs::exists(docs.saves() + "/before-import"));
    EXPECT_EQ(h.world().sceneName(), "Lobby");
}

// The import lists the folder's save files, newest first, with what each holds; the
// keys and the pad choose as a tap does, and the back key leaves with nothing changed.
TEST_F(InGame, ThePickerListsTheFilesNewestFirstAndTheChosenOneIsAsked) {
    std::string error;
    const auto now = fs::file_time_type::clock::now();
    struct Made {
        const char* name;
        int money, quest, hoursAgo;
    };
    // Made in the order old, new, mid, with ages of 30, 1 and 5 hours, so the expected order
    // matches neither the order of making nor that of the names.
    for (const Made& m :
         {Made{"old.zsave", 100, 2, 30}, Made{"new.zsave", 300, 9, 1}, Made{"mid.zsave", 200, 5, 5}}) {
        // The export takes the record as it is in memory, so the values can change from file to
        // file without a MarkChanged between them.
        record().save_Money = m.money;
        record().quest_Current_Level = m.quest;
        record().save_Ruby = 7;
        ASSERT_TRUE(app::ExportSave(h.world(), docs.saves() + "/" + m.name, error)) << error;
        fs::last_write_time(docs.saves() + "/" + m.name, now - std::chrono::hours(m.hoursAgo));
    }
    WriteFile(docs.saves() + "/broken.zsave", "not a save");
    // At 3 hours old the unreadable file belongs between new (1) and mid (5): it gets its row by
    // age like the others.
    fs::last_write_time(docs.saves() + "/broken.zsave", now - std::chrono::hours(3));
    WriteFile(docs.saves() + "/notes.txt", "not listed");
    record().save_Money = 1;
    // Stores a record that matches none of the files, so an import that went through by mistake
    // would show in the comparison with today.
    record().MarkChanged();
    h.StepFrames(1);
    const Json today = h.StoredSaveRecord();
    OpenOptions();

    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/import_Button"));
    h.StepFrames(1);
    const std::vector<std::string> names = {"new.zsave", "broken.zsave", "mid.zsave", "old.zsave"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(h.Text(kPickerRow + std::to_string(i) + "/name"), names[i]);
    // Four names fill rows 0 to 3, so a node for row 4 would mean that notes.txt was listed as
    // well.
    EXPECT_EQ(h.Find(kPickerRow + std::to_string(names.size())), nullptr) << "a row per file, no more";
    EXPECT_FALSE(h.Find("SaveFilePicker_Popup/board/list/content/older")->activeSelf());
    EXPECT_EQ(h.Text(kPickerRow + "0/info"), "Quest 9 · 300 coins · 7 rubies");
    // Order and date come from different places: the rows are sorted by the file's modification
    // time, set above from the real clock, while the date shown is the one written inside the
    // file.
    EXPECT_TRUE(Contains(h.Text(kPickerRow + "0/written"), "2027-01-01")) << "the date it holds";
    EXPECT_EQ(h.Text(kPickerRow + "1/written"), Localization::getString("ui_Save_PickRefused"));

    // The back key leaves the list; nothing is asked or changed.
    h.Back();
    h.StepFrames(1);
    // The popup can still be found after it is closed, so its shown flag is what tells.
    EXPECT_EQ(UIManager::Singleton().FindUI<SaveFilePicker_Popup>()->shown(), false);
    EXPECT_EQ(ShownMessage(), nullptr);

    // With the keys: down to the broken file, Enter: it says why.
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/import_Button"));
    h.StepFrames(1);
    // Without an earlier choice the list opens on row 0, so a press of Down leads to the broken
    // file.
    ASSERT_TRUE(FocusTo(kPickerRow + "1", engine::Key::Down, engine::InputDevice::Keyboard));
    h.world().input.QueueKey(engine::Key::Enter);
    h.StepFrames(2);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_FALSE(ShownMessage()->asking());
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), "broken.zsave is not a Zindorra save file"));
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/ok_Button"));
    h.StepFrames(1);

    // With the pad: down to the middle one, A: its question.
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/saveFile/import_Button"));
    h.StepFrames(1);
    ASSERT_TRUE(FocusTo(kPickerRow + "2", engine::Key::PadDown, engine::InputDevice::Gamepad));
    h.world().input.QueueKey(engine::Key::PadA, engine::InputDevice::Gamepad);
    h.StepFrames(2);
    ASSERT_NE(ShownMessage(), nullptr);
    ASSERT_TRUE(ShownMessage()->asking());
    const std::string ask = h.Text("SaveFile_Popup/board/text");
    // Row 2 is mid.zsave, exported with quest 5. Both the name and the quest are checked, so a
    // question about a neighbouring row would fail.
    EXPECT_TRUE(Contains(ask, "mid.zsave") && Contains(ask, "Quest 5")) << ask;
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/cancel_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.StoredSaveRecord(), today);
}

// A folder of many exports, one of them damaged: every file has its row, newest first,
// and the keys, the pad and a drag of the list reach the oldest. Only the files listed
// are read; the older ones beyond the list's reach are counted in its last line.
TEST_F(InGame, ThePickerScrollsToEveryFileOfABigFolder) {
    constexpr int kFiles = 40, kDamaged = 17;  // row of the damaged file
    std::string error;
    record().quest_Current_Level = 4;
    // One export is copied for all the rows and removed afterwards; left in the folder, it would
    // be a file too many.
    const std::string first = docs.saves() + "/first.zsave";
    ASSERT_TRUE(app::ExportSave(h.world(), first, error)) << error;
    const auto now = fs::file_time_type::clock::now();
    // Adding 100 keeps each number at three digits, from save-100 to save-139, so a name tells its
    // row at once.
    auto nameOf = [](int row) { return "save-" + std::to_string(100 + row) + ".zsave"; };
    for (int row = 0; row < kFiles; ++row) {
        const std::string path = docs.saves() + "/" + nameOf(row);
        if (row == kDamaged)
            WriteFile(path, ReadFile(first).substr(0, 200));
        else
            fs::copy_file(first, path);
        // The copies are made within moments of each other, so their times are set by hand, ten
        // minutes apart: row 0 is 10 minutes old and row 39 is 400. That leaves no ties in the
        // order.
        fs::last_write_time(path, now - std::chrono::minutes(10 * (row + 1)));
    }
    fs::remove(first);
    OpenOptions();
    const std::string import = "Option_Popup/board/list/content/saveFile/import_Button";
    ASSERT_TRUE(h.Tap(import));
    h.StepFrames(1);
    for (int row = 0; row < kFiles; ++row) {
        const std::string at = kPickerRow + std::to_string(row);
        ASSERT_EQ(h.Text(at + "/name"), nameOf(row));
        // Compares two truths, so it works both ways: row 17 must say it is refused, and no other
        // row may.
        EXPECT_EQ(h.Text(at + "/written") == Localization::getString("ui_Save_PickRefused"), row == kDamaged)
            << at;
    }
    EXPECT_FALSE(h.Find("SaveFilePicker_Popup/board/list/content/older")->activeSelf());
    // This pointer is used again after the popup has been closed and reopened, so the test relies
    // on the list's node being kept between openings.
    auto* scroll = h.Find("SaveFilePicker_Popup/board/list")->GetComponent<engine::ScrollRect>();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "it opens at the newest";

    // The keys walk down to the oldest, the list following the focus; Enter asks about it.
    const std::string oldest = kPickerRow + std::to_string(kFiles - 1);
    // From row 0 to row 39 takes 39 presses. The limit of 45 only keeps the loop from running
    // forever if the focus gets stuck.
    for (int i = 0; i < kFiles + 5 && h.world().focus.Current(h.world()) != h.Find(oldest); ++i) {
        h.world().input.QueueKey(engine::Key::Down);
        h.StepFrames(1);
    }
    // The loop may also have ended at its limit, so the focus is checked before Enter is sent.
    ASSERT_EQ(h.world().focus.Current(h.world()), h.Find(oldest));
    // The position runs from 1 at the newest end to 0 at the oldest, so nearly 0 means that the
    // list has followed the focus down.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.01f);
    h.world().input.QueueKey(engine::Key::Enter);
    h.StepFrames(2);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), nameOf(kFiles - 1)));
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/cancel_Button"));
    h.StepFrames(1);

    // The pad down to the damaged one: it says why.
    ASSERT_TRUE(h.Tap(import));
    h.StepFrames(1);
    const std::string damaged = kPickerRow + std::to_string(kDamaged);
    EXPECT_EQ(h.world().focus.Current(h.world()), h.Find(kPickerRow + "0")) << "back at the newest";
    // Row 17 is 17 presses below the row the list opens on; the limit is again only there to end a
    // stuck loop.
    for (int i = 0; i < kFiles && h.world().focus.Current(h.world()) != h.Find(damaged); ++i) {
        h.world().input.QueueKey(engine::Key::PadDown, engine::InputDevice::Gamepad);
        h.StepFrames(1);
    }
    ASSERT_EQ(h.world().focus.Current(h.world()), h.Find(damaged));
    h.world().input.QueueKey(engine::Key::PadA, engine::InputDevice::Gamepad);
    h.StepFrames(2);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_FALSE(ShownMessage()->asking());
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), nameOf(kDamaged)));
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/ok_Button"));
    h.StepFrames(1);

    // The mouse drags the list up to its end and taps the oldest.
    ASSERT_TRUE(h.Tap(import));
    h.StepFrames(1);
    const engine::Vec2 mid = h.Find("SaveFilePicker_Popup/board/list")->CanvasCenter();
    // One drag covers 400 units, less than the long list needs, so it is repeated until the end is
    // reached, 20 times at most. The half second lets the position settle before it is read again.
    for (int i = 0; i < 20 && scroll->verticalNormalizedPosition() > 0.001f; ++i) {
        h.Drag({mid.x, mid.y + 200}, {mid.x, mid.y - 200}, 12);
        h.StepSeconds(0.5);
    }
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.001f);
    ASSERT_TRUE(h.Tap(oldest));
    h.StepFrames(2);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), nameOf(kFiles - 1)));
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/cancel_Button"));
    h.StepFrames(1);

    // Beyond the list's reach: the newest are read, the rest counted in the last line.
    size_t notListed = 0;
    // Calls the listing directly with a limit of 30. Of the 40 files the 10 oldest are only
    // counted, and the last one listed is row 29, as rows count from 0.
    auto some = std::make_shared<const std::vector<app::FoundSaveFile>>(
        app::ListSaveFiles(docs.saves(), 30, &notListed));
    ASSERT_EQ(some->size(), 30u);
    EXPECT_EQ(notListed, 10u);
    EXPECT_EQ(some->back().name, nameOf(29));
    // Opens the popup without the Import button, to hand it the shortened list. The callback is
    // empty because no row is chosen here.
    UIManager::Singleton().Open(
        SaveFilePicker_Popup::kClassName,
        UIParameter{some, std::function<void(const app::FoundSaveFile&)>(), notListed});
    h.StepFrames(1);
    EXPECT_TRUE(h.Find(kPickerRow + "29")->activeSelf());
    // Row 30 still exists from the longer list shown before, so it is checked for being switched
    // off, not for being absent as on a first opening.
    EXPECT_FALSE(h.Find(kPickerRow + "30")->activeSelf());
    EXPECT_TRUE(h.Find("SaveFilePicker_Popup/board/list/content/older")->activeSelf());
    EXPECT_EQ(h.Text("SaveFilePicker_Popup/board/list/content/older"),
              "10 older files are not listed: the newest 30 are");
}

TEST(SaveFilePicker, ANameTooLongForItsRowKeepsItsStartAndEnd) {
    // A shown name has at most 40 characters: a longer one becomes its first 27, an ellipsis and
    // its last 12. So the 47 characters of the old laptop's file become 27 + 1 + 12 = 40. In the
    // last case each letter takes two bytes in UTF-8, so counting bytes would give another result.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"a.zsave", "a.zsave"},
        {"Zindorra-2027-12-31-235959-laptop2.zsave",
         "Zindorra-2027-12-31-235959-laptop2.zsave"},  // 40: whole
        {"Zindorra-2027-12-31-235959-the-old-laptop.zsave", "Zindorra-2027-12-31-235959-\u2026laptop.zsave"},
        // Cut between characters, never inside one.
        {"\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4"
         "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4"
         "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4.zsave",
         "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4"
         "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u2026"
         "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4.zsave"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveFilePicker_Popup::ShownName(c.name), c.shown) << c.name;
}

TEST_F(InGame, NoBackupNoImport) {
    std::string error;
    record().save_Money = 77;
    ASSERT_TRUE(app::ExportSave(h.world(), docs.saves() + "/a.zsave", error)) << error;
    // The file holds 77 and the stored record 88, so a replacement that went ahead without its
    // backup would be seen.
    record().save_Money = 88;
    record().MarkChanged();
    h.StepFrames(1);
    const Json today = h.StoredSaveRecord();
    // The backup's folder is taken by a plain file: today's progress cannot be kept.
    WriteFile(docs.saves() + "/before-import", "in the way");
    OpenOptions();
    // The plain file before-import has no .zsave ending and gets no row, so row 0 is a.zsave.
    ImportFirst();
    ASSERT_TRUE(h.Tap("SaveFile_Popup/board/replace_Button"));
    h.StepFrames(1);
    ASSERT_NE(ShownMessage(), nullptr);
    EXPECT_TRUE(Contains(h.Text("SaveFile_Popup/board/text"), "nothing was replaced"));
    // The backup comes before the replacement, so when it fails the stored record must still hold
    // the 88 coins.
    EXPECT_EQ(h.StoredSaveRecord(), today);
}

// ---------------------------------------------------------------------------
// The command line

// A data folder holding a record in which many fields differ from a new game.
void MakeProgress(const std::string& dataDir, int money) {
    // The harness lives only inside this function, so the game is closed again before another
    // harness or process opens the same folder.
    zt::HarnessOptions o;
    o.dataDir = dataDir;
    zt::GameHarness h(o);
    zt::WalkToLobby(h);
    engine::World::SetCurrent(&h.world());
    auto& r = Info::Chef_Save_Item::Singleton();
    r.save_Money = money;
    r.save_Ruby = 321;
    r.quest_Current_Level = 4;
    r.grill_Level = 3;
    // Single elements inside arrays are changed too, so a round trip that lost or shifted an array
    // entry would show.
    r.temple_Unit_Level[2] = 5;
    r.mission_Count[1] = 9;
    r.adBox_Buff_Time[3] = "2027-01-02T03:04:05Z";
    // (A start fills a mail time never claimed; one of each keeps the stored record as it is.)
    for (auto& m : r.save_Mail_AD_Time) m = "2026-12-31T10:00:00Z";
    h.world().prefs().SetInt("lang_Option", 6);
    h.world().prefs().SetInt("shiftHints", 3);
    // Writes the record at once, as no further frame runs before the harness goes away.
    r.Save_Start();
}

// What a data folder holds, copied out so that it outlasts the harness that read it. The optional
// keeps a setting with no stored value apart from one stored as 0.
struct Stored {
    Json record;
    std::map<std::string, std::optional<int>> prefs;
};
Stored StoredIn(const std::string& dataDir) {
    zt::HarnessOptions o;
    o.dataDir = dataDir;
    // Reads the folder without starting the game, since a start can fill in fields and so change
    // the very record being compared.
    o.boot = false;
    zt::GameHarness h(o);
    engine::World::SetCurrent(&h.world());
    Stored s{h.StoredSaveRecord(), {}};
    for (auto& spec : Info::SaveFile::CarriedPrefs()) s.prefs[spec.key] = h.PrefInt(spec.key);
    return s;
}

TEST(SaveCommandLine, ExportImportRoundTripsBetweenTwoFolders) {
    zt::TempDir dir;
    // Handed to the game's processes, so their backups land in the temporary folder and not in the
    // documents of whoever runs the test.
    const std::map<std::string, std::string> env = {{"XDG_DOCUMENTS_DIR", dir.File("docs")}};
    zt::ProcessOptions po;
    po.env = env;
    MakeProgress(dir.File("a"), 98765);
    MakeProgress(dir.File("b"), 11);
    const Stored a = StoredIn(dir.File("a")), bBefore = StoredIn(dir.File("b"));
    // If nothing had been stored, the later comparison of two records could pass with both of them
    // null.
    ASSERT_FALSE(a.record.is_null());

    auto ex = zt::RunGame({"--export-save", dir.File("a.zsave"), "--data-dir", dir.File("a")}, po);
    ASSERT_EQ(ex.exitCode, 0) << ex.err;
    EXPECT_TRUE(Contains(ex.out, "quest 4, 98,765 coins, 321 rubies")) << ex.out;

    // Asked, and answered no: nothing changes.
    po.stdinText = "n\n";
    auto no = zt::RunGame({"--import-save", dir.File("a.zsave"), "--data-dir", dir.File("b")}, po);
    // Answering no is a choice and not a failure, so the exit code is still 0.
    EXPECT_EQ(no.exitCode, 0) << no.err;
    EXPECT_TRUE(Contains(no.out, "holds: quest 4, 98,765 coins, 321 rubies, written ")) << no.out;
    // The question must also name what would be lost: the target folder and the progress in it,
    // here the 11 coins.
    EXPECT_TRUE(Contains(no.out, "replaces the progress in " + dir.File("b") + " (quest 4, 11 coins"))
        << no.out;
    EXPECT_TRUE(Contains(no.out, "Nothing was changed")) << no.out;
    EXPECT_EQ(StoredIn(dir.File("b")).record, bBefore.record);

    po.stdinText = "y\n";
    auto yes = zt::RunGame({"--import-save", dir.File("a.zsave"), "--data-dir", dir.File("b")}, po);
    ASSERT_EQ(yes.exitCode, 0) << yes.err;
    const Stored b = StoredIn(dir.File("b"));
    // The folders were made with 98765 and 11 coins, so they can be equal only if the import has
    // written the record.
    EXPECT_EQ(b.record, a.record) << "every field of the record";
    EXPECT_EQ(b.prefs, a.prefs) << "and every carried setting";
    const auto kept = FilesIn(dir.File("docs/Zindorra/before-import"));
    // One file after both runs also shows that the run answered with no left no backup.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Contains(yes.out, kept[0])) << yes.out;
    // The save file is JSON with the stored record under "record", so the backup can be compared
    // with what folder b held before.
    EXPECT_EQ(Json::parse(ReadFile(kept[0]))["record"], bBefore.record);
}

TEST(SaveCommandLine, RefusalsSayWhyAndChangeNothing) {
    zt::TempDir dir;
    zt::ProcessOptions po;
    po.env = {{"XDG_DOCUMENTS_DIR", dir.File("docs")}};
    MakeProgress(dir.File("a"), 500);
    const Stored before = StoredIn(dir.File("a"));
    // This export must succeed, as the newer and the damaged file are both made from it.
    ASSERT_EQ(
        zt::RunGame({"--export-save", dir.File("good.zsave"), "--data-dir", dir.File("a")}, po).exitCode, 0);
    Json newer = Json::parse(ReadFile(dir.File("good.zsave")));
    newer["version"] = 99;
    WriteFile(dir.File("newer.zsave"), newer.dump());
    std::string damaged = ReadFile(dir.File("good.zsave"));
    // Offset 14 is the first digit, so 500 becomes 900: still valid JSON, but no longer what the
    // file's check was made for.
    damaged[damaged.find("\"save_Money\": 500") + 14] = '9';
    WriteFile(dir.File("damaged.zsave"), damaged);
    WriteFile(dir.File("photo.zsave"), "\x89PNG not a save");

    struct Case {
        std::string file, says;
    };
    // The last two cases need no file of their own: missing.zsave is never written, and "a" is the
    // data folder itself, a directory.
    for (const auto& c :
         std::vector<Case>{{"newer.zsave", "newer version of the game (the file has format version 99"},
                           {"damaged.zsave", "is damaged: the file's check does not match"},
                           {"photo.zsave", "is not a Zindorra save file"},
                           {"missing.zsave", "cannot read"},
                           {"a", "not a plain file"}}) {
        // With --yes the question is answered in advance, so only the refusal of the file can keep
        // the progress from being replaced.
        auto r = zt::RunGame({"--import-save", dir.File(c.file), "--yes", "--data-dir", dir.File("a")}, po);
        // A refused file gives 1, while flags that do not go together give 2, as the end of this
        // test checks.
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_TRUE(Contains(r.err, c.says)) << c.file << ": " << r.err;
    }
    EXPECT_EQ(StoredIn(dir.File("a")).record, before.record);
    // The file is judged before the backup is made, so a refused import leaves no before-import
    // folder behind.
    EXPECT_FALSE(fs::exists(dir.File("docs/Zindorra/before-import")));

    // Nothing stored yet: nothing to export, and no file is left.
    auto empty = zt::RunGame({"--export-save", dir.File("none.zsave"), "--data-dir", dir.File("fresh")}, po);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(Contains(empty.err, "nothing to export")) << empty.err;
    EXPECT_FALSE(fs::exists(dir.File("none.zsave")));
    // Flags that cannot go together.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--export-save", "x", "--import-save", "y"}, {"--export-save", "x", "--headless"}, {"--yes"}})
        EXPECT_EQ(zt::RunGame(args, po).exitCode, 2);
}

}  // namespace

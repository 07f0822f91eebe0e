// The title tells the player when the store under the save could not be used as it
// was, and only what is true: progress restored from a damaged file or started anew,
// a file of no bytes, a data folder that takes no writes or holds something unusable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

void ToTitle(zt::GameHarness& h) {
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5)) << h.world().sceneName();
    h.StepFrames(2);
}

std::string Notice(zt::GameHarness& h) {
    engine::Node* n = h.Find("Canvas/saveNotice");
    if (!n || !n->activeInHierarchy()) return "";
    return h.Text("Canvas/saveNotice/text");
}

// Plays from the title into the lobby on `dataDir`, so the store holds a real save.
void PlayToLobby(const std::string& dataDir) {
    zt::HarnessOptions o;
    o.dataDir = dataDir;
    zt::GameHarness first(o);
    ToTitle(first);
    ASSERT_TRUE(first.Tap("Canvas/term/board/checkAll"));
    first.StepSeconds(1);
    ASSERT_TRUE(first.Tap("Canvas/start_Button"));
    first.StepSeconds(1);
    ASSERT_EQ(first.world().sceneName(), "Lobby");
}

// Overwrites page `page` (counted from 1) of the database file with noise.
void SpoilPage(const std::string& db, long page) {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * 4096);
    const std::string noise(4096, '\xA5');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

long RootPage(const std::string& db, const std::string& name) {
    auto prefs = store::OpenPrefsStore(fs::path(db).parent_path().string());
    prefs.reset();
    sqlite3* c = nullptr;
    sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const long page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(c);
    return page;
}

TEST(StoreNotice, TheTitleSaysTruthfullyWhatBecameOfADamagedStore) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dataDir)> damage;
        const char* says;
        int keptAside;      // damaged files beside the fresh store
        bool termsAgain;    // the progress is gone: the terms are asked again
        const char* never;  // a claim that would be false here
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& d) {
             std::ofstream(d + "/prefs.sqlite3", std::ios::binary)
                 << "this is not a database, it is a grocery list: ferns, more ferns";
         },
         "nothing in it could be read", 1, true, "was read from it"},
        {"one damaged page after real play",
         [](const std::string& d) {
             PlayToLobby(d);
             const std::string db = d + "/prefs.sqlite3";
             const long page = RootPage(db, "sqlite_autoindex_prefs_1");
             ASSERT_GT(page, 1);
             SpoilPage(db, page);
         },
         "Your progress was read from it", 1, false, "nothing in it could be read"},
        {"cut short after real play",
         [](const std::string& d) {
             PlayToLobby(d);
             const std::string db = d + "/prefs.sqlite3";
             ASSERT_FALSE(fs::exists(db + "-wal") && fs::file_size(db + "-wal") > 0);
             fs::resize_file(db, fs::file_size(db) / 2);
         },
         "storage file was damaged", 1, true, "cannot be written"},
        {"a file of no bytes", [](const std::string& d) { std::ofstream(d + "/prefs.sqlite3").close(); },
         "was empty (0 bytes)", 0, true, "damaged"},
        {"a save marked as there but none stored",
         [](const std::string& d) { store::OpenPrefsStore(d)->SetInt("isSav_CSI", 1); }, "No save was found",
         0, true, "kept aside"},
        {"a loop of links where the file should be",
         [](const std::string& d) {
             fs::create_symlink("loop", d + "/prefs.sqlite3");
             fs::create_symlink("prefs.sqlite3", d + "/loop");
         },
         "cannot be used as it is", 0, true, "cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        c.damage(dir.path());
        if (HasFatalFailure()) return;
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        o.locale = "en_US";
        zt::GameHarness h(o);
        ToTitle(h);
        EXPECT_NE(Notice(h).find(c.says), std::string::npos) << Notice(h);
        EXPECT_EQ(Notice(h).find(c.never), std::string::npos) << Notice(h);
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            kept += e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0 &&
                    e.path().filename().string().find("-wal") == std::string::npos &&
                    e.path().filename().string().find("-shm") == std::string::npos;
        EXPECT_EQ(kept, c.keptAside);
        if (c.termsAgain)
            EXPECT_TRUE(h.Find("Canvas/term")->activeInHierarchy());
        else
            EXPECT_FALSE(h.Find("Canvas/term")->activeInHierarchy());
    }
}

TEST(StoreNotice, FolderThatTakesNoWritesKeepsPlayingAndTheTitleSaysSo) {
    // A plain file where the data folder should be: nothing can be written below it,
    // whoever runs the test (root ignores read-only modes).
    zt::TempDir dir;
    { std::ofstream(dir.path() + "/blocked") << "x"; }
    zt::HarnessOptions o;
    o.dataDir = dir.path() + "/blocked/zindorra";
    o.locale = "en_US";
    zt::GameHarness h(o);
    ToTitle(h);
    EXPECT_NE(Notice(h).find("cannot be saved"), std::string::npos) << Notice(h);
    EXPECT_EQ(h.world().sceneName(), "Title");
}

TEST(StoreNotice, HealthyStoreShowsNothing) {
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.dataDir = dir.path();
    o.locale = "en_US";
    zt::GameHarness h(o);
    ToTitle(h);
    EXPECT_EQ(Notice(h), "");
}

}  // namespace

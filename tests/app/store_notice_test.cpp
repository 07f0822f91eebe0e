// The title tells the player when the store under the save could not be used as it
// was: a damaged database set aside at start, or a data folder that takes no writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"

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

TEST(StoreNotice, DamagedDatabaseIsSetAsideAndTheTitleSaysSo) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dataDir)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& d) {
             std::ofstream(d + "/prefs.sqlite3", std::ios::binary)
                 << "this is not a database, it is a grocery list: ferns, more ferns";
         }},
        {"cut short after real play",
         [](const std::string& d) {
             {
                 zt::HarnessOptions o;
                 o.dataDir = d;
                 zt::GameHarness first(o);
                 ToTitle(first);
                 ASSERT_TRUE(first.Tap("Canvas/term/board/checkAll"));
                 first.StepSeconds(1);
                 ASSERT_TRUE(first.Tap("Canvas/start_Button"));
                 first.StepSeconds(1);
                 ASSERT_EQ(first.world().sceneName(), "Lobby");
             }
             const std::string db = d + "/prefs.sqlite3";
             ASSERT_FALSE(fs::exists(db + "-wal") && fs::file_size(db + "-wal") > 0);
             fs::resize_file(db, fs::file_size(db) / 2);
         }},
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
        EXPECT_NE(Notice(h).find("storage file was damaged"), std::string::npos) << Notice(h);
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            kept += e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
        EXPECT_EQ(kept, 1);
        // The fresh store is in use: the terms are asked again and the player can start.
        EXPECT_TRUE(h.Find("Canvas/term")->activeInHierarchy());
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

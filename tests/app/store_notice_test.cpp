// The title tells the player when the store under the save could not be used as it
// was: a damaged database set aside at start, or a data folder that takes no writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AppFixture.h"

namespace {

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
    zt::TempDir dir;
    {
        std::ofstream f(dir.path() + "/prefs.sqlite3", std::ios::binary);
        f << "this is not a database, it is a grocery list: ferns, more ferns";
    }
    zt::HarnessOptions o;
    o.dataDir = dir.path();
    o.locale = "en_US";
    zt::GameHarness h(o);
    ToTitle(h);
    EXPECT_NE(Notice(h).find("storage file was damaged"), std::string::npos) << Notice(h);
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

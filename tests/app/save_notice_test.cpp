// The disk stops taking writes in the middle of a shift: the player is told at once,
// over whatever is on screen, the shift plays on with everything kept in memory, and
// once the disk takes writes again the record on it is the one in memory and the
// player is told that too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>

#include "app/SaveNotice.h"
#include "app/UIManager.h"
#include "grill/InGame.h"
#include "grill/PauseMenuPopup.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

// A full disk for this process: with the file size limit at 0 every write to a file
// fails (as root too), and with SIGXFSZ ignored it fails instead of ending the process.
class FullDisk {
public:
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit none = old_;
        none.rlim_cur = 0;
        on_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() { Lift(); }
    bool on() const { return on_; }
    void Lift() {
        if (on_) setrlimit(RLIMIT_FSIZE, &old_);
        on_ = false;
    }

private:
    rlimit old_{};
    bool on_ = false;
};

constexpr const char* kNoticeText = "SaveNotice/backGround/text";

std::string Notice(zt::GameHarness& h) {
    engine::Node* n = h.Find(kNoticeText);
    return n && n->activeInHierarchy() ? h.Text(kNoticeText) : "";
}

void ToLobby(zt::GameHarness& h) {
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
    h.StepFrames(2);
    if (engine::Node* all = h.Find("Canvas/term/board/checkAll"); all && all->activeInHierarchy()) {
        ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    }
    h.StepSeconds(1);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 3));
    h.StepFrames(2);
    zt::ReadyToStart(h);
}

// The record as the disk has it, read through a second connection as the next start would.
nlohmann::ordered_json OnDisk(const std::string& dataDir) {
    auto prefs = store::OpenPrefsStore(dataDir);
    Info::Chef_Save_Item r;
    if (!r.FromStoredText(prefs->GetString("csi").value_or("")).clean) return nullptr;
    return r.ToJsonValue();
}

void TapPlates(zt::GameHarness& h, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        const std::string p = "Canvas/SafeArea/PlateSystem/layouts/layout0/spot" + std::to_string(i % 4) +
                              "/Plate" + std::to_string(i % 4);
        h.TryTap(p);
        h.StepFrames(20);
    }
}

TEST(SaveNotice, DiskRefusingWritesMidShiftIsToldPlayGoesOnAndNothingIsLost) {
    zt::GameHarness h;
    ToLobby(h);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(
        h.StepUntil([&] { return h.world().sceneName() == "InGame" && UIManager::isZeroStack(); }, 6));
    TapPlates(h, 6);
    EXPECT_EQ(Notice(h), "");
    auto& save = Info::Chef_Save_Item::Singleton();
    auto& notice = SaveNotice::Singleton();

    FullDisk disk;
    ASSERT_TRUE(disk.on());
    save.save_Money += 777;
    EXPECT_FALSE(save.Save_Start());
    h.StepFrames(1);
    EXPECT_EQ(notice.state(), SaveNotice::State::NotSaved);
    EXPECT_NE(Notice(h).find("Not saved"), std::string::npos) << Notice(h);

    // The shift goes on, and so do the saves the game makes, all kept in memory.
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    const float clock = game->state.play_Time;
    TapPlates(h, 6);
    save.save_Ruby += 5;
    EXPECT_FALSE(save.Save_Start());
    EXPECT_LT(game->state.play_Time, clock);
    EXPECT_EQ(h.world().sceneName(), "InGame");
    const int money = save.save_Money;

    // Over the pause menu too, and trying the disk again while nothing is saved finds it still full.
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
    ASSERT_NE(UIManager::Singleton().FindUI<PauseMenuPopup>(), nullptr);
    h.StepSeconds(SaveNotice::kRetrySeconds + 1);
    EXPECT_EQ(notice.state(), SaveNotice::State::NotSaved);
    EXPECT_TRUE(notice.shown());
    EXPECT_NE(Notice(h).find("Not saved"), std::string::npos);

    // Room again: the notice's own retry writes what waited, though the game saves nothing new.
    disk.Lift();
    ASSERT_TRUE(h.StepUntil([&] { return notice.state() == SaveNotice::State::SavedAgain; },
                            SaveNotice::kRetrySeconds + 1));
    h.StepFrames(1);
    EXPECT_NE(Notice(h).find("Saved"), std::string::npos) << Notice(h);
    EXPECT_EQ(save.save_Money, money);
    EXPECT_EQ(OnDisk(h.dataDir()), h.SaveRecord());
    EXPECT_EQ(OnDisk(h.dataDir())["save_Money"], money);
    h.StepSeconds(SaveNotice::kSavedAgainSeconds + 0.5);
    EXPECT_EQ(Notice(h), "");

    // And back to the grill.
    ASSERT_TRUE(h.Tap("PauseMenuPopup/board/resume_Button"));
    TapPlates(h, 3);
    EXPECT_EQ(OnDisk(h.dataDir()), h.SaveRecord());
}

TEST(SaveNotice, FolderThatTakesNoWritesFromTheStartIsSaidOnceOnTheTitleThenInEveryScene) {
    // A plain file where the data folder should be: nothing can be written below it.
    zt::TempDir dir;
    { std::ofstream(dir.path() + "/blocked") << "x"; }
    zt::HarnessOptions o;
    o.dataDir = dir.path() + "/blocked/zindorra";
    zt::GameHarness h(o);
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
    h.StepFrames(2);
    ASSERT_TRUE(h.Find("Canvas/saveNotice")->activeInHierarchy());
    EXPECT_EQ(Notice(h), "");  // the title's own notice says it
    ToLobby(h);
    if (HasFatalFailure()) return;
    EXPECT_NE(Notice(h).find("Not saved"), std::string::npos) << Notice(h);
    EXPECT_EQ(h.world().sceneName(), "Lobby");
}

// Quitting while progress is not on the disk: the question says what quitting loses,
// "Try again" commits on the spot (and says so when the disk still refuses), and once
// the disk takes it the question is the plain one. The window's close button asks too.
TEST(SaveNotice, TheQuitQuestionSaysWhatIsNotSavedAndCanTryAgain) {
    zt::GameHarness h;
    ToLobby(h);
    if (HasFatalFailure()) return;
    auto& save = Info::Chef_Save_Item::Singleton();
    FullDisk disk;
    ASSERT_TRUE(disk.on());
    save.save_Money += 777;
    save.MarkChanged();
    h.StepFrames(2);
    ASSERT_TRUE(h.world().archive().health().memoryOnly);

    // The window's close button opens the question instead of closing.
    ASSERT_TRUE(h.world().onCloseRequest);
    EXPECT_FALSE(h.world().onCloseRequest(h.world()));
    h.StepFrames(2);
    const std::string board = "End_Popup/board/";
    EXPECT_NE(h.Text(board + "title").find("If you quit now"), std::string::npos) << h.Text(board + "title");
    EXPECT_EQ(h.Text(board + "ok_Button/label"), "Quit anyway");
    ASSERT_TRUE(h.Tap(board + "retry_Button"));
    h.StepFrames(1);
    EXPECT_NE(h.Text(board + "title").find("Still not saved"), std::string::npos) << h.Text(board + "title");
    EXPECT_FALSE(h.platform().quitRequested());

    disk.Lift();
    ASSERT_TRUE(h.Tap(board + "retry_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.Text(board + "title"), "Do you want to quit the game?");
    EXPECT_FALSE(h.Find(board + "retry_Button")->activeInHierarchy());
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], save.save_Money);
    EXPECT_TRUE(h.world().onCloseRequest(h.world())) << "a saved game closes at once";
}

}  // namespace

// The game from its first start: intro, title, terms, lobby, the shift stand-in and
// back; later starts on the same data folder; a clock set back; a damaged save; and
// game data that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "BuildConfig.h"
#include "app/GameManager.h"
#include "app/Terms.h"
#include "app/Title.h"
#include "app/UIManager.h"
#include "platform/engine/Widgets.h"
#include "platform/services/StartupServices.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/TimeText.h"

namespace {

// Runs the game in a harness over a temporary data folder and plays it by tapping nodes at their
// scene paths, then checks the scene, node visibility, the singletons and the stored record. Start
// builds the options and ToTitle brings a fresh harness to the title, where most tests begin. A
// later start is a second harness on the same folder, made after the first has gone out of scope.
// The singletons are shared by the whole process, so a test reads and changes them while its own
// harness is alive.
constexpr int64_t kFirstStart = 1798761600;  // 2027-01-01T00:00:00Z

// Covers folder, clock and system locale; a test that needs more sets further fields on the
// returned options before it builds the harness.
zt::HarnessOptions Start(const std::string& dataDir, int64_t utc = kFirstStart,
                         const std::string& locale = "en_US") {
    zt::HarnessOptions o;
    o.dataDir = dataDir;
    o.utc = utc;
    o.locale = locale;
    return o;
}

// A node that is not found counts as inactive, so a false result proves hiding only if the path is
// right; several tests therefore also expect the same path to be active at another moment. A node
// under a hidden parent is inactive too.
bool Active(zt::GameHarness& h, const std::string& path) {
    engine::Node* n = h.Find(path);
    return n && n->activeInHierarchy();
}

// Through the intro to a title that is waiting for the terms or the touch.
void ToTitle(zt::GameHarness& h) {
    // A failed ASSERT here leaves only this helper. The calling test records the failure and runs
    // on, which is why some tests check the scene name again.
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5)) << h.world().sceneName();
    h.StepFrames(2);
}

// Find's result is used unchecked, so call this only while a scene with a Canvas is up. The
// pointer belongs to that scene: fetch it again after a scene change or restart.
Title* TitleOf(zt::GameHarness& h) { return h.Find("Canvas")->GetComponent<Title>(); }

TEST(StartupFlow, FirstRunTermsLobbyShiftAndBack) {
    zt::TempDir dir;
    zt::GameHarness h(Start(dir.path(), kFirstStart, "es_ES.UTF-8"));
    EXPECT_EQ(h.world().sceneName(), "Intro");
    ToTitle(h);

    auto& my = Info::My::Singleton();
    EXPECT_EQ(my.isSav_CSI, 1);
    // Follows from the es_ES locale given above; the player has not chosen a language yet.
    EXPECT_EQ(my.lang_Option, 7);
    auto stored = h.StoredSaveRecord();
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored["first_Time"], Info::TimeToText(kFirstStart));
    // On a first start both times are the same moment; they part only in later runs.
    EXPECT_EQ(h.SaveRecord()["today_Time"], stored["first_Time"]);

    // Terms first; the start touch means nothing until they are done.
    ASSERT_TRUE(Active(h, "Canvas/term"));
    EXPECT_FALSE(Active(h, "Canvas/touchToStart"));
    EXPECT_FALSE(h.TryTap("Canvas/start_Button").hit);
    // Calls the handler directly, past the hit test that just refused the tap, to show that the
    // handler itself also holds the start back while the terms are open.
    TitleOf(h)->OnClickStart();
    h.StepFrames(2);
    EXPECT_EQ(h.world().sceneName(), "Title");

    // The two texts are read in the game without ticking anything.
    for (const char* view : {"Canvas/term/board/row1/check11", "Canvas/term/board/row2/check21"}) {
        ASSERT_TRUE(h.Tap(view));
        h.StepFrames(2);
        ASSERT_TRUE(Active(h, "TermsText_Popup/board/body"));
        ASSERT_TRUE(h.Tap("TermsText_Popup/board/close_Button"));
        h.StepFrames(2);
    }
    EXPECT_TRUE(h.game().platform().openedUrls().empty());
    // Opening a text goes through check11 and check21, while the ticks belong to check1 and
    // check2, so reading must leave the tick image off.
    EXPECT_FALSE(Active(h, "Canvas/term/board/row1/check1/checkImg1"));

    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    EXPECT_TRUE(Active(h, "Canvas/term/board/row1/check1/checkImg1"));
    EXPECT_TRUE(Active(h, "Canvas/term/board/row2/check2/checkImg2"));
    // Brackets the wait between the last tick and the start prompt: nothing yet after 0.4 s, there
    // after 0.4 + 0.15 = 0.55 s. Tests that only need the prompt step 0.6 s to be past it.
    h.StepSeconds(0.4);
    EXPECT_FALSE(Active(h, "Canvas/touchToStart"));
    h.StepSeconds(0.15);
    EXPECT_TRUE(Active(h, "Canvas/touchToStart"));
    EXPECT_FALSE(Active(h, "Canvas/term"));
    EXPECT_EQ(h.PrefInt("TEMSCOUNT"), 1000);

    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(1);
    ASSERT_EQ(h.world().sceneName(), "Lobby");
    // Compared with the live record, so the test does not depend on how much money a new game
    // begins with.
    EXPECT_EQ(h.Text("Canvas/TopUI/coin/coinText"), Format::N0(Info::Chef_Save_Item::Singleton().save_Money));
    EXPECT_EQ(h.Text("Canvas/TopUI/level/levelText"), "1");

    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(1);
    ASSERT_EQ(h.world().sceneName(), "InGame");
    EXPECT_EQ(GameManager::Singleton().mode, GameManager::GameMode::InGame);
    EXPECT_TRUE(h.game().platform().keepAwake());  // only a shift holds off the screensaver
    // Out of the shift as a player leaves early: once the opening sign has gone, the
    // pause menu's "close the shop", then the results' lobby button.
    ASSERT_TRUE(h.StepUntil([] { return UIManager::isZeroStack(); }, 3));
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
    ASSERT_TRUE(h.Tap("PauseMenuPopup/board/stopSales_Button"));
    ASSERT_TRUE(h.Tap("PauseMenuPopup/board/confirm/yes_Button"));  // it asks first
    ASSERT_TRUE(h.StepUntil([&] { return Active(h, "SalesEndPopup"); }, 4));
    ASSERT_TRUE(h.Tap("SalesEndPopup/board/lobby_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.world().sceneName(), "Lobby");
    EXPECT_FALSE(h.game().platform().keepAwake());
    EXPECT_EQ(GameManager::Singleton().mode, GameManager::GameMode::Lobby);
}

// The start prompt blinks in steps a few times a second, not at every frame (each
// step repaints the window), and still shows for about half of each blink.
// The options open from the title before any play: the gear is a button of its own
// (the tap does not start the game), what is set holds, and the start follows.
TEST(StartupFlow, TheTitleOpensTheOptionsWithoutStarting) {
    zt::TempDir dir;
    zt::GameHarness h(Start(dir.path()));
    ToTitle(h);
    EXPECT_FALSE(h.TryTap("Canvas/option_Button").hit) << "the terms come first, over the gear";
    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    h.StepSeconds(0.6);
    ASSERT_TRUE(Active(h, "Canvas/touchToStart"));
    ASSERT_TRUE(h.Tap("Canvas/option_Button"));
    h.StepFrames(2);
    ASSERT_TRUE(Active(h, "Option_Popup"));
    EXPECT_EQ(h.world().sceneName(), "Title");
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/reducedMotion/on_Button"));
    // The choice is in the preferences while the popup is still open, so it does not depend on how
    // the options are closed.
    EXPECT_EQ(h.PrefInt("reducedMotion"), 1);
    EXPECT_FALSE(h.TryTap("Canvas/start_Button").hit) << "the options cover the title";
    // Back must close the popup alone; the title beneath stays and its start button can be hit
    // again.
    h.Back();
    h.StepFrames(2);
    EXPECT_FALSE(Active(h, "Option_Popup"));
    EXPECT_EQ(h.world().sceneName(), "Title");
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.world().sceneName(), "Lobby");
}

// Samples the prompt's alpha once a frame and counts three things: changes from the frame before,
// frames with any visibility, and distinct values. A smooth fade would fail on the changes, a
// plain on and off on the distinct values.
TEST(StartupFlow, StartPromptBlinksInStepsVisibleHalfTheTime) {
    zt::TempDir dir;
    zt::GameHarness h(Start(dir.path()));
    ToTitle(h);
    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    ASSERT_TRUE(h.StepUntil([&] { return Active(h, "Canvas/touchToStart"); }, 2));
    // Held across the loop, which is fine only because nothing in it leaves the title.
    engine::Text* text = TitleOf(h)->startText;
    ASSERT_NE(text, nullptr);
    const int frames = 60 * 5;
    int changes = 0, visible = 0, levels = 0;
    // Starts from the present alpha, so the first frame counts as a change only if it really
    // differs.
    float last = text->color.a, highest = 0;
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
        h.StepFrames(1);
        float a = text->color.a;
        changes += a != last;
        visible += a > 0;
        highest = std::max(highest, a);
        // Exact comparison is enough, since a stepped fade comes back to the same few values.
        if (std::find(seen.begin(), seen.end(), a) == seen.end()) seen.push_back(a);
        last = a;
    }
    levels = static_cast<int>(seen.size());
    // Five seconds at 60 frames each allow 8 * 5 = 40 changes, plus one because sampling may begin
    // in the middle of a step.
    EXPECT_LE(changes, 8 * 5 + 1) << "the prompt changes more often than eight times a second";
    EXPECT_GE(changes, 10) << "the prompt does not blink";
    EXPECT_GE(levels, 3) << "a fade in steps, not only on and off";
    EXPECT_FLOAT_EQ(highest, 1.f);
    // Of 300 frames, about 114 to 186 may show the prompt (0.38 to 0.62).
    EXPECT_NEAR(static_cast<double>(visible) / frames, 0.5, 0.12);
}

TEST(StartupFlow, TermsAskedOnceAndProgressKept) {
    // Declared outside the inner scope so that the folder outlives both harnesses; the first must
    // be gone before the second opens the same data.
    zt::TempDir dir;
    {
        zt::GameHarness h(Start(dir.path()));
        ToTitle(h);
        ASSERT_TRUE(h.Tap("Canvas/term/board/row1/check1"));
        // One tick of two is not enough to go on.
        EXPECT_FALSE(TitleOf(h)->isNext);
        ASSERT_TRUE(h.Tap("Canvas/term/board/row2/check2"));  // both ticked by hand
        h.StepSeconds(0.6);
        ASSERT_TRUE(TitleOf(h)->isNext);
        auto& record = Info::Chef_Save_Item::Singleton();
        record.save_Money = 1234567;
        // The new amount is only in memory until this save, and the second start below depends on
        // it, hence ASSERT.
        ASSERT_TRUE(record.Save_Start());
    }
    zt::GameHarness h(Start(dir.path(), kFirstStart + 3600));
    ToTitle(h);
    EXPECT_FALSE(Active(h, "Canvas/term"));
    EXPECT_TRUE(Active(h, "Canvas/touchToStart"));
    EXPECT_TRUE(TitleOf(h)->isNext);
    EXPECT_EQ(Info::Chef_Save_Item::Singleton().save_Money, 1234567);
    EXPECT_EQ(Info::My::Singleton().isSav_CSI, 1);
    EXPECT_FALSE(Active(h, "Canvas/saveNotice"));
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.Text("Canvas/TopUI/coin/coinText"), "1,234,567");
}

TEST(StartupFlow, ClockSetBackBeforeTheFirstStartStartsOverKeepingProgress) {
    zt::TempDir dir;
    {
        zt::GameHarness h(Start(dir.path(), kFirstStart, "en_US"));
        ToTitle(h);
        auto& record = Info::Chef_Save_Item::Singleton();
        record.save_Ruby = 42;
        ASSERT_TRUE(record.Save_Start());
    }
    // One day before the stored first start, that is 2026-12-31T00:00:00Z. The locale changes as
    // well, so a language chosen afresh can be told from one that was kept.
    const int64_t dayEarlier = kFirstStart - 86400;
    zt::GameHarness h(Start(dir.path(), dayEarlier, "ja_JP.UTF-8"));
    ToTitle(h);
    // The clock check restarts the game, so the first sight of the title may not be the last. The
    // extra frames and the second look at the scene make sure it has settled before the record is
    // read.
    h.StepFrames(3);
    ASSERT_EQ(h.world().sceneName(), "Title");
    auto& my = Info::My::Singleton();
    EXPECT_EQ(my.isSav_CSI, 1);
    EXPECT_EQ(my.lang_Option, 1);  // chosen again from the system language
    EXPECT_EQ(Info::Chef_Save_Item::Singleton().save_Ruby, 42);
    // Both times move back to the new clock, in the live record and in the stored one; otherwise
    // the next start would again find itself before its own first start.
    EXPECT_EQ(h.SaveRecord()["first_Time"], Info::TimeToText(dayEarlier));
    EXPECT_EQ(h.SaveRecord()["today_Time"], Info::TimeToText(dayEarlier));
    EXPECT_EQ(h.StoredSaveRecord()["first_Time"], Info::TimeToText(dayEarlier));
}

TEST(StartupFlow, DamagedSaveIsReportedOnTheTitle) {
    zt::TempDir dir;
    {
        zt::GameHarness h(Start(dir.path()));
        ToTitle(h);
        Info::Chef_Save_Item::Singleton().save_Money = 777;
        // The order matters: save the good record, keep it as a backup, and only then overwrite
        // the text under csi. The next start thus meets an unreadable save with a good copy behind
        // it.
        ASSERT_TRUE(Info::Chef_Save_Item::Singleton().Save_Start());
        // Not every save is backed up; the end of a shift keeps its save in the ring.
        Info::My::Singleton().KeepSaveBackup();
        ASSERT_TRUE(h.world().Commit());
        ASSERT_TRUE(h.world().prefs().SetString("csi", "%%% not a save %%%"));
    }
    zt::GameHarness h(Start(dir.path(), kFirstStart + 60));
    ToTitle(h);
    ASSERT_TRUE(Active(h, "Canvas/saveNotice"));
    std::string shown = h.Text("Canvas/saveNotice/text");
    EXPECT_NE(shown.find("could not be read"), std::string::npos) << shown;
    EXPECT_EQ(Info::Chef_Save_Item::Singleton().save_Money, 777);  // the last good copy
    EXPECT_TRUE(h.Logged("kept aside"));
}

TEST(StartupFlow, UnusableGameDataStopsOnTheTitleWithTheReason) {
    zt::TempDir dir;
    zt::HarnessOptions o = Start(dir.path());
    // Adds a resource root holding the unusable table; the data folder itself is empty, as on a
    // first start.
    o.extraResourceRoots = {apptest::Fixture("badmeat")};
    zt::GameHarness h(o);
    ToTitle(h);
    ASSERT_TRUE(Active(h, "Canvas/dataProblem"));
    // The notice has to name the table at fault, not merely say that something is wrong.
    EXPECT_NE(h.Text("Canvas/dataProblem/text").find("NewMeatData"), std::string::npos)
        << h.Text("Canvas/dataProblem/text");
    EXPECT_FALSE(Active(h, "Canvas/term"));
    EXPECT_FALSE(Active(h, "Canvas/option_Button")) << "nothing to set over data that cannot be used";
    EXPECT_FALSE(TitleOf(h)->isNext);
    EXPECT_EQ(Info::My::Singleton().isSav_CSI, 0);  // nothing was written over
}

TEST(StartupFlow, DailyReminderFollowsThePermissionAndTheRegion) {
    struct Case {
        const char* locale;
        bool service;          // the desktop has a notification service
        const char* textPart;  // "" = nothing scheduled
    };
    for (Case c : {Case{"ko_KR.UTF-8", true, "공룡"}, Case{"en_US.UTF-8", true, "DINOSAURS"},
                   Case{"en_US.UTF-8", false, ""}}) {
        SCOPED_TRACE(std::string(c.locale) + (c.service ? " with" : " without") + " a notification service");
        zt::TempDir dir;
        zt::HarnessOptions o = Start(dir.path(), kFirstStart + 19 * 3600, c.locale);
        o.notifier = std::make_shared<engine::MemoryNotifier>(c.service);
        zt::GameHarness h(o);
        ToTitle(h);
        EXPECT_EQ(GameManager::Singleton().notify, c.service ? 1 : 0);
        // The list is reached through a static call, so the counts below also show that one case's
        // reminder does not carry over into the next.
        auto& scheduled = services::LocalPushManager::Scheduled();
        if (!*c.textPart) {
            EXPECT_TRUE(scheduled.empty());
            continue;
        }
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_NE(scheduled[0].text.find(c.textPart), std::string::npos) << scheduled[0].text;
        // The clock starts at 19:00 UTC and 1800 s are added, so the first reminder is due at
        // 19:30 UTC on the same day, for both locales.
        EXPECT_EQ(scheduled[0].firstUtc, kFirstStart + 19 * 3600 + 1800);
    }
}

}  // namespace

namespace {

TEST(StartupFlow, RestartReloadsTheLanguageAndStartsAgainAtTheTitle) {
    zt::TempDir dir;
    zt::GameHarness h(Start(dir.path()));
    ToTitle(h);
    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    h.StepSeconds(0.6);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(1);
    ASSERT_EQ(h.world().sceneName(), "Lobby");
    // Back in the lobby brings up End_Popup. It is left open on purpose, to see that the restart
    // clears the popups and their stack.
    h.Back();
    ASSERT_NE(UIManager::Singleton().FindUI("End_Popup"), nullptr);

    // Differs from the en_US system locale, so a restart that chose the language again would show
    // up in lang_Option below.
    Info::My::Singleton().Lang_Option(6);
    GameManager::Singleton().Restart();
    h.StepFrames(2);
    EXPECT_EQ(h.world().sceneName(), "Title");
    // Checks the loaded text table as well as the option, since the option could change without
    // the texts being reloaded.
    EXPECT_EQ(Localization::Singleton().fileName, "German_de");
    EXPECT_EQ(UIManager::Singleton().FindUI("End_Popup"), nullptr);
    EXPECT_TRUE(UIManager::isZeroStack());
    EXPECT_EQ(Info::My::Singleton().lang_Option, 6);  // a restart does not choose again
    EXPECT_TRUE(TitleOf(h)->isNext);                  // the terms stay accepted
}

}  // namespace

namespace {

TEST(StartupFlow, TopBarWritesAmountsWithThePlayersSeparators) {
    struct Case {
        const char* locale;
        const char* money;
    };
    // The game's language picks the separators, so counters agree with its sentences.
    for (Case c : {Case{"en_US.UTF-8", "1,234,567"}, Case{"de_DE.UTF-8", "1.234.567"}}) {
        zt::GameHarness h(apptest::On("Lobby", c.locale));
        // Loads the language that the locale maps to, because the separators come from the game's
        // language and not from the locale directly.
        Localization::Singleton().LoadLanguage(GameManager::LanguageFromLocale(c.locale));
        auto& record = Info::Chef_Save_Item::Singleton();
        record.save_Money = 1234567;
        // Zero must be written as "0", not left blank.
        record.save_Ruby = 0;
        record.quest_Current_Level = 12;
        // The record is changed directly, so the top bar needs a frame to pick up the new values.
        h.StepFrames(1);
        EXPECT_EQ(h.Text("Canvas/TopUI/coin/coinText"), c.money) << c.locale;
        EXPECT_EQ(h.Text("Canvas/TopUI/ruby/rubyText"), "0") << c.locale;
        EXPECT_EQ(h.Text("Canvas/TopUI/level/levelText"), "12") << c.locale;
    }
}

}  // namespace

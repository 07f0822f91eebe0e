// The desktop's side of the start-up chain and the review invitation: desktop
// notifications (against a real session bus the test starts), the daily reminder's
// delivery, and the once-only review popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppFixture.h"
#include "BuildConfig.h"
#include "SessionBus.h"
#include "app/GameManager.h"
#include "app/StoreReviewManager.h"
#include "app/Title.h"
#include "app/UIManager.h"
#include "grill/SalesEndPopup.h"
#include "grill/ShiftLinks.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/StartupServices.h"

namespace {

constexpr int64_t kNewYear = 1798761600;  // 2027-01-01T00:00:00Z, a local midnight at offset 0
constexpr int64_t kDay = 86400;

bool Active(zt::GameHarness& h, const std::string& path) {
    engine::Node* n = h.Find(path);
    return n && n->activeInHierarchy();
}

// Frames from loading the title until its terms panel is up.
int FramesToTerms(std::shared_ptr<engine::INotifier> notifier) {
    zt::HarnessOptions o = apptest::On("Title");
    o.notifier = std::move(notifier);
    zt::GameHarness h(o);
    int frames = 0;
    while (!Active(h, "Canvas/term") && frames < 600) {
        h.StepFrames(1);
        ++frames;
    }
    return frames;
}

TEST(DesktopNotifications, TheChainNeverWaitsForTheService) {
    // The terms come up in the title's second frame (its Start runs in the first),
    // whether there is a notification service or not.
    const int without = FramesToTerms(nullptr);
    EXPECT_EQ(without, 2);
    EXPECT_EQ(FramesToTerms(std::make_shared<engine::MemoryNotifier>(true)), without);
    // No session bus at all: the notifier says so at once.
    EXPECT_EQ(FramesToTerms(std::make_shared<services::DBusNotifier>("unix:path=/nonexistent/zindorra-bus")),
              without);
}

TEST(DesktopNotifications, ShownThroughTheSessionBusNotificationService) {
    apptest::SessionBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";

    // A bus without a notification service: nothing to show to.
    services::DBusNotifier none(bus.address());
    EXPECT_FALSE(none.Available());
    EXPECT_FALSE(none.Show("t", "b"));

    ASSERT_TRUE(bus.StartService());
    // The start-up chain finds the service and schedules the reminder; shown once it is
    // due while the player is elsewhere.
    zt::HarnessOptions o = apptest::On("Title");
    o.utc = kNewYear + 19 * 3600 + 29 * 60;
    o.notifier = std::make_shared<services::DBusNotifier>(bus.address());
    zt::GameHarness h(o);
    h.StepFrames(2);
    EXPECT_EQ(GameManager::Singleton().notify, 1);
    ASSERT_EQ(services::LocalPushManager::Scheduled().size(), 1u);
    h.world().input.LoseFocus();
    h.clock().Advance(90);
    h.StepFrames(3);
    ASSERT_TRUE(bus.WaitFor(1));
    const auto got = bus.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].app, "Zindorra");
    // The theme's icon and the desktop entry the package installs, by the same name.
    EXPECT_EQ(got[0].icon, "org.zindorra.Zindorra");
    EXPECT_EQ(got[0].desktopEntry, "org.zindorra.Zindorra");
    EXPECT_EQ(got[0].summary, "🍽️Zindorra");
    EXPECT_EQ(got[0].body,
              "🥩 Become a 🍳Chef for the hungry 🦖 DINOSAURS! (Turn off: Options > Reminders)");
    h.StepFrames(30);
    EXPECT_EQ(bus.received().size(), 1u) << "one reminder a day";

    // A text that is not UTF-8 is refused here rather than by the bus.
    services::DBusNotifier direct(bus.address());
    EXPECT_FALSE(direct.Show("bad \xff", "text"));
    EXPECT_TRUE(direct.Show("Zindorra", "A second one"));
    ASSERT_TRUE(bus.WaitFor(2));
}

TEST(DesktopNotifications, ReminderOnlyWhileThePlayerIsAwayAndOnceADay) {
    auto shown = std::make_shared<engine::MemoryNotifier>(true);
    zt::HarnessOptions o = apptest::On("Title", "ko_KR.UTF-8");
    o.utc = kNewYear + 19 * 3600 + 31 * 60;  // past today's: tomorrow's is scheduled
    o.notifier = shown;
    zt::GameHarness h(o);
    h.StepFrames(2);
    const auto& scheduled = services::LocalPushManager::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].firstUtc, kNewYear + kDay + 19 * 3600 + 1800);

    // Due while the player is in the game: nothing shown, and tomorrow's is next.
    h.clock().Advance(kDay);
    h.StepFrames(1);
    EXPECT_TRUE(shown->shown.empty());
    EXPECT_EQ(scheduled[0].firstUtc, kNewYear + 2 * kDay + 19 * 3600 + 1800);

    // Away (the window minimised steps no frames: its idle call delivers).
    h.world().input.LoseFocus();
    h.clock().Advance(kDay);
    ASSERT_TRUE(h.world().whileHidden);
    h.world().whileHidden(h.world());
    h.world().whileHidden(h.world());
    ASSERT_EQ(shown->shown.size(), 1u);
    // Marked as promotion, and saying where to stop it: the options' reminder switch.
    EXPECT_EQ(shown->shown[0].body.rfind("(광고)", 0), 0u);
    EXPECT_NE(shown->shown[0].body.find("(수신거부: 설정 > 알림 끄기)"), std::string::npos);
    // Away for a week: one reminder, not seven.
    h.clock().Advance(7 * kDay);
    h.StepFrames(2);
    EXPECT_EQ(shown->shown.size(), 2u);
    // Back in the game: nothing.
    h.world().input.GainFocus();
    h.clock().Advance(kDay);
    h.StepFrames(2);
    EXPECT_EQ(shown->shown.size(), 2u);

    // The options' switch takes the reminder back at once, and sets it again.
    ASSERT_NE(UIManager::Singleton().Open("Option_Popup"), nullptr);
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/reminders/off_Button"));
    EXPECT_TRUE(services::LocalPushManager::Scheduled().empty());
    EXPECT_EQ(h.world().prefs().GetInt(Title::kRemindersOffKey).value_or(0), 1);
    h.world().input.LoseFocus();
    h.clock().Advance(2 * kDay);
    h.StepFrames(2);
    EXPECT_EQ(shown->shown.size(), 2u) << "switched off: no reminder";
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/reminders/on_Button"));
    EXPECT_EQ(services::LocalPushManager::Scheduled().size(), 1u);
}

TEST(ReviewPrompt, AskedOnceForTheLifeOfTheStore) {
    zt::TempDir dir;
    {
        zt::HarnessOptions o = apptest::On("Lobby");
        o.dataDir = dir.path();
        zt::GameHarness h(o);
        StoreReviewManager::Open();
        h.StepFrames(1);
        ASSERT_TRUE(Active(h, "StoreReview_Popup"));
        EXPECT_EQ(h.PrefInt("StoreReview"), 1);
        EXPECT_FALSE(h.Text("StoreReview_Popup/board/title").empty());
        // The game's page, then the popup is gone.
        ASSERT_TRUE(h.Tap("StoreReview_Popup/board/rate_Button"));
        ASSERT_EQ(h.platform().openedUrls().size(), 1u);
        EXPECT_EQ(h.platform().openedUrls()[0], apptest::AllLinks().project);
        h.StepFrames(1);
        EXPECT_FALSE(Active(h, "StoreReview_Popup"));
        StoreReviewManager::Open();
        h.StepFrames(1);
        EXPECT_FALSE(Active(h, "StoreReview_Popup"));
        EXPECT_TRUE(h.Logged("already requested"));
    }
    // A later start with the same store: still never again.
    zt::HarnessOptions o = apptest::On("Lobby");
    o.dataDir = dir.path();
    zt::GameHarness h(o);
    StoreReviewManager::Open();
    h.StepFrames(1);
    EXPECT_FALSE(Active(h, "StoreReview_Popup"));
}

TEST(ReviewPrompt, ClosesWithItsButtonOrTheBackKey) {
    for (bool back : {false, true}) {
        zt::GameHarness h(apptest::On("Lobby"));
        StoreReviewManager::Open();
        h.StepFrames(1);
        ASSERT_TRUE(Active(h, "StoreReview_Popup"));
        if (back)
            h.Back();
        else
            ASSERT_TRUE(h.Tap("StoreReview_Popup/board/close_Button"));
        h.StepFrames(1);
        EXPECT_FALSE(Active(h, "StoreReview_Popup")) << (back ? "back key" : "close button");
        EXPECT_TRUE(h.platform().openedUrls().empty());
    }
}

// The shift's results ask for it at the fifth quest level: over the results, which
// stay open beneath it; the next results at that level only log.
TEST(ReviewPrompt, ComesOverTheResultsOnceAtTheFifthQuest) {
    zt::HarnessOptions o;
    o.firstScene = "InGame";
    o.links = apptest::Given(apptest::AllLinks());
    zt::GameHarness h(o);
    h.StepFrames(2);
    QuestLink::Singleton().shownForTests().nQuestLevel = 5;
    auto& ui = UIManager::Singleton();
    auto* results = ui.Open<SalesEndPopup>({100, 100, 0, 0, 1, 1, 1, 0});
    ASSERT_NE(results, nullptr);
    h.StepFrames(1);
    ASSERT_TRUE(Active(h, "StoreReview_Popup"));
    EXPECT_TRUE(results->shown());
    ASSERT_TRUE(h.Tap("StoreReview_Popup/board/close_Button"));
    h.StepFrames(1);
    EXPECT_FALSE(Active(h, "StoreReview_Popup"));
    EXPECT_TRUE(results->shown()) << "closing the invitation leaves the results";
    ui.ReleaseAllUIResources();
    ASSERT_TRUE(ui.Open<SalesEndPopup>({100, 100, 0, 0, 1, 1, 1, 0}));
    h.StepFrames(1);
    EXPECT_FALSE(Active(h, "StoreReview_Popup"));
}

}  // namespace

// The back key during the intro opens the exit question; the intro then hands over to
// the title by itself. The question's back-key action and its paused clock must not
// outlive it: the next back key once read the destroyed popup, and the title stood still.
#include <gtest/gtest.h>

#include "AppFixture.h"

TEST(IntroBack, ExitQuestionDuringTheIntroDoesNotOutliveIt) {
    zt::TempDir dir;
    zt::HarnessOptions o;
    o.dataDir = dir.path();
    o.locale = "en_US";
    zt::GameHarness h(o);
    ASSERT_EQ(h.world().sceneName(), "Intro");
    h.Back();
    h.StepFrames(2);
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5)) << h.world().sceneName();
    h.StepFrames(2);
    EXPECT_EQ(h.world().time.timeScale, 1.f);
    // The back key on the title asks again, and the question closes again.
    h.Back();
    h.StepFrames(2);
    engine::Node* popup = h.Find("End_Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeInHierarchy());
    h.Back();
    h.StepFrames(2);
    EXPECT_FALSE(popup->activeInHierarchy());
    // And the terms still complete.
    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    h.StepSeconds(1.0);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    h.StepFrames(3);
    EXPECT_EQ(h.world().sceneName(), "Lobby");
}

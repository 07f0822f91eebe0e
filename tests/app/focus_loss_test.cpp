// The window going to the background: the sound goes quiet (the music may stay, as
// the player chose) and comes back with the focus.
#include <gtest/gtest.h>

#include "app/InputManager.h"
#include "support/GameHarness.h"

namespace {

TEST(FocusLoss, SoundGoesQuietAndComesBackUnlessTheMusicIsKept) {
    for (bool keep : {false, true}) {
        zt::GameHarness h;
        h.StepFrames(2);
        if (keep) h.world().prefs().SetInt(InputManager::kMusicInBackgroundKey, 1);
        h.world().input.LoseFocus();
        h.StepFrames(1);
        EXPECT_TRUE(h.audio().background()) << keep;
        EXPECT_EQ(h.audio().keepsMusic(), keep);
        h.world().input.GainFocus();
        h.StepFrames(1);
        EXPECT_FALSE(h.audio().background()) << keep;
    }
}

}  // namespace

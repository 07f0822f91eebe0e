// The window's frames come as they come; a shift's rules must see the same steps as
// headless. While a shift runs each step is 1/60 s of game time, game time keeps up
// with the real time, and a display at 60 frames a second with jitter gets one step a
// frame; outside the shift and in its pause a frame is one step of its own length.
#include <gtest/gtest.h>

#include <cmath>

#include "app/FixedStep.h"
#include "grill/InGame.h"
#include "support/GameHarness.h"

namespace {

TEST(FixedStep, AShiftStepsInSixtiethsWhateverTheFrames) {
    zt::HarnessOptions o;
    o.firstScene = "InGame";
    zt::GameHarness h(o);
    auto& w = h.world();
    engine::World::SetCurrent(&w);
    app::FixedShiftStepper stepper;
    h.StepFrames(1);
    ASSERT_EQ(w.sceneName(), "InGame");
    w.time.timeScale = 1;

    // 60 Hz with ±3 ms of jitter: one step every frame.
    for (int i = 0; i < 120; ++i) {
        const float frame = 1.f / 60 + (i % 2 ? 0.003f : -0.003f);
        EXPECT_EQ(stepper(w, frame), 1) << "frame " << i;
        EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, app::FixedShiftStepper::kStep);
    }
    // 144 Hz and 30 Hz: game time keeps to the real time within a step.
    double real = 0;
    const double before = w.time.unscaledTime;
    for (float frame : {1.f / 144, 1.f / 30}) {
        for (int i = 0; i < 144; ++i) {
            stepper(w, frame);
            real += frame;
            EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, app::FixedShiftStepper::kStep);
        }
    }
    EXPECT_NEAR(w.time.unscaledTime - before, real, app::FixedShiftStepper::kStep);
    // A stall is cut as Step cuts it: a third of a second of steps, not a catch-up.
    EXPECT_EQ(stepper(w, 5.f), static_cast<int>(std::lround(w.time.maximumDeltaTime * 60)));

    // Paused: one step of the frame's own length, so a still screen stays cheap.
    w.time.timeScale = 0;
    EXPECT_EQ(stepper(w, 0.25f), 1);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.25f);
}

TEST(FixedStep, OutsideTheShiftAFrameIsOneStep) {
    zt::GameHarness h;
    auto& w = h.world();
    engine::World::SetCurrent(&w);
    app::FixedShiftStepper stepper;
    ASSERT_NE(w.sceneName(), "InGame");
    EXPECT_EQ(stepper(w, 0.1f), 1);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.1f);
}

}  // namespace

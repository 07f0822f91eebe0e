#pragma once
// The shift's rules advance in fixed steps of game time in the window as they do
// headless and under the driver, so a shift with the same seed and the same inputs at
// the same steps ends the same wherever it is played. While a shift is on screen the
// window's real seconds go into an accumulator and the world steps kStep at a time
// (at most maximumDeltaTime's worth a frame, as a long frame is cut today); elsewhere
// a frame is one step of its real length, so a still screen sleeps as before; so is
// a frame of a paused shift (game time stands still there anyway).
#include "platform/engine/World.h"

namespace app {

class FixedShiftStepper {
public:
    static constexpr float kStep = 1.f / 60.f;
    // A frame a little short of a step still takes one (the display's frames come
    // with jitter): what it lacked comes out of the next frames.
    static constexpr double kEarly = 0.25;

    // One window frame of `seconds`; answers the steps run.
    int operator()(engine::World& world, float seconds);

private:
    double due_ = 0;
};

}  // namespace app

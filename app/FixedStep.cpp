#include "app/FixedStep.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

int FixedShiftStepper::operator()(engine::World& world, float seconds) {
    // A paused shift (its menu, the results) runs no rules: it sleeps as a still
    // screen does, one step a frame, and the accumulator starts afresh after it.
    if (world.sceneName() != "InGame" || world.time.timeScale <= 0) {
        due_ = 0;
        world.Step(seconds);
        return 1;
    }
    due_ = std::min(due_ + static_cast<double>(seconds), static_cast<double>(world.time.maximumDeltaTime));
    int steps = 0;
    while (due_ >= kStep * (1 - kEarly)) {
        world.Step(kStep);
        due_ -= kStep;
        ++steps;
    }
    // Nothing due yet (a display faster than the steps): no new picture this frame,
    // and the window waits for the step's time instead of spinning.
    if (steps == 0) std::this_thread::sleep_for(std::chrono::duration<double>(kStep * (1 - kEarly) - due_));
    return steps;
}

}  // namespace app

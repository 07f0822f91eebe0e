#include "platform/sdl/FramePacing.h"

#include <algorithm>

namespace sdlbackend {

namespace {
// Without routines that poll, two frames that drew nothing new mean the picture
// waits for the player or for a timer. A polling routine that has changed nothing
// for half a second is taken to wait for the player too.
constexpr int kStillFrames = 2;
constexpr int kStillFramesWhilePolling = 30;
// Behaviours may show the wall clock (timers counted in real time), and a polling
// routine may wait on it: a still picture still gets a frame every second. While
// game time runs, a polling routine may be counting it, and gets ten a second.
constexpr double kLongestSleep = 1.0;
constexpr double kLongestSleepWhilePolling = 0.1;
}  // namespace

double IdleSleepSeconds(const StillState& s) {
    // A change made after the last picture (a scene that loaded at the end of the frame,
    // a popup that came or went) is shown in the next frame, not after a sleep.
    if (s.frameWanted) return -1;
    const int needed = s.waitsEachFrame ? kStillFramesWhilePolling : kStillFrames;
    if (s.unchangedFrames < needed) return -1;
    const double longest = s.waitsEachFrame && s.gameTimeRuns ? kLongestSleepWhilePolling : kLongestSleep;
    return std::clamp(s.secondsUntilDue, 0.0, longest);
}

}  // namespace sdlbackend

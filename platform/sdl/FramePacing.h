#pragma once
// When the window may sleep instead of drawing frames. Kept apart from SDL so the
// rule can be checked on its own.

namespace sdlbackend {

struct StillState {
    int unchangedFrames = 0;      // frames in a row that drew nothing new
    bool frameWanted = false;     // the world changed after its last picture (a scene load, a new node)
    bool waitsEachFrame = false;  // a routine waits frame by frame
    bool gameTimeRuns = true;     // the time scale is above 0
    double secondsUntilDue = 0;   // the soonest timer or timed routine (may be infinity)
};

// Seconds to sleep (waking early for any event) before the next frame, or a value
// below 0 when the next frame should come at the normal pace.
double IdleSleepSeconds(const StillState& s);

}  // namespace sdlbackend

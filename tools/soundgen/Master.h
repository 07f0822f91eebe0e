#pragma once
// The last steps of every clip: loudness matched within its category, peaks kept
// under the ceiling, clean starts and ends, and the 16-bit mono WAV file.
#include <string>

#include "Dsp.h"

namespace sg {

constexpr double kCeilingDb = -1.5;  // peaks stay under this (the game mixes several clips)

// Loudness of what is actually heard: the RMS over the 50 ms windows that lie
// within 30 dB of the loudest one, so a short click and a long tune compare fairly.
double ActiveRmsDb(const Buffer& b);
double PeakDb(const Buffer& b);

// Scales the clip to `targetRmsDb`, then bends the few peaks above the knee
// smoothly down under the ceiling. Works sample by sample, so a loop stays a loop.
void Master(Buffer& b, double targetRmsDb);

// Drops the silent end of a one-shot clip and fades its edges.
void TrimAndFade(Buffer& b, double fadeInSeconds, double fadeOutSeconds);

// Writes through a temporary file, so an interrupted build never leaves a torn clip.
bool WriteWav(const std::string& path, const Buffer& b, std::string& error);

}  // namespace sg

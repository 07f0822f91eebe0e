#pragma once
// The game's band: marimba and log drum for the wood, a plucked bass, a bone flute
// for the tunes, a stone chime for the temple, a warm drone, and small percussion
// (shaker, frame drum, stick). Every instrument writes one note into a buffer.
#include <optional>
#include <string>

#include "Dsp.h"

namespace sg {

struct Voicing {
    double bright = 1;  // 0 dark .. 1 normal .. 2 bright
    double decay = 1;   // scales the ring time
};

struct Note {
    double freq = 440;
    double velocity = 0.8;   // 0..1
    double duration = 0.25;  // seconds the note is held
};

enum class Instrument { Marimba, LogDrum, Pluck, Flute, Chime, Drone, Shaker, FrameDrum, Stick };

std::optional<Instrument> InstrumentByName(const std::string& name);
// The pitch a percussion hit has when the pattern gives none ("x").
double DefaultPitch(Instrument i);

// Adds the note into `out` starting at sample `start`.
void RenderNote(Instrument inst, const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng);

// A small room (parallel combs and two all-passes). Loops are run through it
// several times so the reverb tail of the end is already in the start.
class Reverb {
public:
    explicit Reverb(double room = 0.5, double damp = 0.35);
    double Process(double x);

private:
    struct Comb {
        std::vector<double> buf;
        size_t i = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> buf;
        size_t i = 0;
    };
    Comb combs_[4];
    AllPass alls_[2];
    double feedback_, damp_;
};

// Effects over a whole buffer; a circular buffer is processed as a ring.
void ApplyReverb(Buffer& b, double mix, double room);
void ApplyEcho(Buffer& b, double delaySeconds, double feedback, double mix);
void ApplyLowPass(Buffer& b, double freq);
void ApplyHighPass(Buffer& b, double freq);

}  // namespace sg

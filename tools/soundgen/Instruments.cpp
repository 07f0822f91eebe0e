/*
 * Turns notes into samples and applies effects to finished buffers. RenderNote picks one synthesis
 * routine, which adds its sound to what the buffer already holds, so notes can overlap and a ring
 * wraps their tails. The routines keep nothing between notes; those with a noise part draw it from
 * the caller's Rng, so the order of notes affects the result. The Apply functions work the other
 * way: they replace the contents of the whole buffer, and so belong after the notes have been
 * mixed. They share RunEffect, which handles the seam of circular buffers.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace sg {

// Names must match exactly, in lower case; anything else gives an empty result for the caller to
// report.
std::optional<Instrument> InstrumentByName(const std::string& name) {
    if (name == "marimba") return Instrument::Marimba;
    if (name == "logdrum") return Instrument::LogDrum;
    if (name == "pluck") return Instrument::Pluck;
    if (name == "flute") return Instrument::Flute;
    if (name == "chime") return Instrument::Chime;
    if (name == "drone") return Instrument::Drone;
    if (name == "shaker") return Instrument::Shaker;
    if (name == "framedrum") return Instrument::FrameDrum;
    if (name == "stick") return Instrument::Stick;
    return std::nullopt;
}

// For the shaker this is not a tone but the corner of its high-pass filter, and for the stick it
// also places the noise band.
double DefaultPitch(Instrument i) {
    switch (i) {
        case Instrument::LogDrum:
            return MidiToHz(53);  // F3
        case Instrument::FrameDrum:
            return 58;
        case Instrument::Stick:
            return 1900;
        case Instrument::Shaker:
            return 6000;
        default:
            return MidiToHz(65);  // F4
    }
}

namespace {

long long Samples(double seconds) { return static_cast<long long>(std::llround(seconds * kRate)); }

// A struck bar: a strong fundamental and the tuned overtones of a marimba bar
// (about 4x and 10x) that die away much faster, plus a short mallet knock.
void Marimba(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    // Higher bars ring shorter: 0.85 s at 220 Hz, about 0.52 s at 880 Hz. The clamp comes before
    // the voicing's decay, which can therefore still stretch the result beyond these limits. The
    // pitch must be above zero, as it divides here.
    double d = std::clamp(0.85 * std::pow(220.0 / n.freq, 0.35), 0.18, 1.5) * v.decay;
    struct Partial {
        double ratio, amp, decay;
    };
    const Partial parts[] = {
        {1.0, 1.0, d}, {3.93, 0.30 * v.bright, d * 0.22}, {9.35, 0.09 * v.bright, d * 0.07}};
    std::vector<DampedSine> osc;
    // Partials near or above half the sample rate would fold back as false tones, so those from
    // 9922.5 Hz up are left out. A bar at 2000 Hz keeps its 7860 Hz partial and loses the one at
    // 18700 Hz.
    for (const auto& p : parts)
        if (n.freq * p.ratio < kRate * 0.45) osc.emplace_back(n.freq * p.ratio, p.amp, p.decay);
    // Six time constants leave about 0.25% of the level, roughly -52 dB, so the end makes no
    // click. The note's duration plays no part: a struck bar rings out by itself.
    long long len = Samples(6.0 * d);
    Biquad knock;
    knock.Set(Biquad::Kind::BandPass, std::min(n.freq * 4.5, 5000.0), 1.2);
    const long long knockLen = Samples(0.03), attackLen = Samples(0.0015);
    double knockEnv = 1, knockFall = std::exp(-1.0 / (0.004 * kRate));
    for (long long i = 0; i < len; ++i) {
        double s = 0;
        for (auto& o : osc) s += o.Next();
        // The ramp of 33 samples softens only the bar's partials; the knock keeps its sharp start.
        if (i < attackLen) s *= static_cast<double>(i) / static_cast<double>(attackLen);
        double k = 0;
        if (i < knockLen) {
            k = knock.Process(rng.Bipolar()) * knockEnv * 0.5 * v.bright;
            knockEnv *= knockFall;
        }
        out.Add(start + i, n.velocity * (s * 0.6 + k));
    }
}

// A hollowed log struck with a stick: a round body with a quick downward
// pitch bend and one inharmonic overtone.
void LogDrum(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    // As with the marimba, the clamp is applied before the voicing's decay.
    double d = std::clamp(0.30 * std::pow(180.0 / n.freq, 0.3), 0.08, 0.6) * v.decay;
    long long len = Samples(6.0 * d);
    OnePole thump;
    thump.SetLowPass(900);
    double ph1 = 0, ph2 = 0;
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch starts 18% high and settles with a time constant of 10 ms. Both phases are
        // summed from this f, so the overtone bends along with the body.
        double f = n.freq * (1 + 0.18 * std::exp(-t / 0.01));
        ph1 += kTwoPi * f / kRate;
        ph2 += kTwoPi * f * 2.32 / kRate;
        double att = std::min(1.0, t / 0.001);
        double s =
            std::sin(ph1) * std::exp(-t / d) + 0.28 * v.bright * std::sin(ph2) * std::exp(-t / (d * 0.25));
        // The thump stays outside the attack ramp, so that the stick is heard at once.
        double th = thump.Process(rng.Bipolar()) * std::exp(-t / 0.006) * 0.8;
        out.Add(start + i, n.velocity * 0.75 * (att * s + th));
    }
}

// A plucked gut string (a delay line whose loop filter softens each pass), with a
// sine under it so the low notes keep their weight on small speakers.
void Pluck(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    double period = kRate / n.freq;
    // The period is rarely a whole number: F4 needs about 63.14 samples. The line is a little
    // longer than that, so both samples read for the interpolation are still old ones and not yet
    // overwritten.
    size_t size = static_cast<size_t>(period) + 3;
    std::vector<double> line(size, 0.0);
    OnePole soft;
    soft.SetLowPass(600 + 2600 * v.bright);
    // The string starts as one line full of softened noise; nothing is fed in later. The
    // brightness acts here, on the pluck, and not in the loop.
    for (auto& x : line) x = soft.Process(rng.Bipolar());
    double t60 = 1.4 * v.decay;
    // The loss per pass is chosen so that the string falls by 60 dB in t60 seconds. At 200 Hz and
    // 1.4 s there are 280 passes, which gives a factor of about 0.976 each.
    double g = std::pow(10.0, -3.0 / (t60 * n.freq));
    double release = 0.06;
    long long len = Samples(n.duration + release * 5);
    size_t w = 0;
    double prev = 0;
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // read `period` samples back (linear interpolation)
        double rp = static_cast<double>(w) - period;
        while (rp < 0) rp += static_cast<double>(size);
        // Both indices wrap, because the two neighbours may lie on either side of the line's end.
        size_t r0 = static_cast<size_t>(rp) % size, r1 = (r0 + 1) % size;
        double fr = rp - std::floor(rp);
        double y = line[r0] * (1 - fr) + line[r1] * fr;
        // Averaging two neighbouring samples damps the high harmonics more than the low ones on
        // each pass, so the tone grows duller as it fades.
        double nv = g * 0.5 * (y + prev);
        prev = y;
        line[w] = nv;
        w = (w + 1) % size;
        double body = 0.45 * std::sin(kTwoPi * n.freq * t) * std::exp(-t / (t60 * 0.4));
        // The string is muted from the note's end on, with a time constant of 60 ms; the five
        // constants added to len let it fade below 1%.
        double mute = t < n.duration ? 1.0 : std::exp(-(t - n.duration) / release);
        double att = std::min(1.0, t / 0.002);
        out.Add(start + i, n.velocity * 0.7 * att * mute * (y + body));
    }
}

// A bone flute: a nearly pure tone with a few soft harmonics, breath noise, a
// little scoop into the note and a vibrato that grows on long notes.
void Flute(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    double attack = 0.045, release = 0.10;
    long long len = Samples(n.duration + release * 4);
    Biquad breath;
    breath.Set(Biquad::Kind::BandPass, std::min(n.freq * 2.0, 6000.0), 1.4);
    double ph = 0;
    double vibRate = 5.3;
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // No vibrato before 0.18 s, then it grows to its full 0.6% at 0.43 s, so short notes stay
        // straight.
        double vibDepth = 0.006 * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        // The note begins 2.5% flat and rises to pitch with a time constant of 30 ms.
        double scoop = -0.025 * std::exp(-t / 0.03);
        double f = n.freq * (1 + scoop + vibDepth * std::sin(kTwoPi * vibRate * t));
        ph += kTwoPi * f / kRate;
        double s1 = std::sin(ph), c1 = std::cos(ph);
        // The second to fourth harmonics come from multiple-angle identities on the one sine and
        // cosine, which saves three more sine calls per sample.
        double s2 = 2 * s1 * c1, s3 = s1 * (3 - 4 * s1 * s1), s4 = 2 * s2 * (1 - 2 * s1 * s1);
        double tone = s1 + v.bright * (0.16 * s2 + 0.10 * s3 + 0.03 * s4);
        double env;
        // After the attack the level sinks slowly, by 12% over 1.5 s at most. The release starts
        // from the level reached at the note's end, so there is no step: a note of 1 s is released
        // from about 0.92.
        if (t < attack)
            env = t / attack;
        else if (t < n.duration)
            env = 1.0 - 0.12 * std::min(1.0, (t - attack) / 1.5);
        else
            env = (1.0 - 0.12 * std::min(1.0, (n.duration - attack) / 1.5)) *
                  std::exp(-(t - n.duration) / (release / 2.5));
        // Extra breath at the start that dies away in a few hundredths of a second, leaving the
        // steady 0.07.
        double chiff = std::exp(-t / 0.025) * 0.5;
        double air = breath.Process(rng.Bipolar()) * (0.07 + chiff);
        out.Add(start + i, n.velocity * 0.55 * env * (tone + air));
    }
}

// A struck stone chime: bell-like, inharmonic partials with long, unequal rings.
void Chime(const Voicing& v, const Note& n, Buffer& out, long long start, Rng&) {
    struct Partial {
        double ratio, amp, decay;
    };
    // Each partial has its own decay in seconds; the high ones vanish first, so the strike is
    // bright and the ring mellow. Brightness scales only the upper three.
    const Partial parts[] = {{0.5, 0.18, 3.2},
                             {1.0, 1.0, 2.2},
                             {2.76, 0.45 * v.bright, 0.9},
                             {5.40, 0.22 * v.bright, 0.45},
                             {8.93, 0.10 * v.bright, 0.22}};
    std::vector<DampedSine> osc;
    for (const auto& p : parts)
        if (n.freq * p.ratio < kRate * 0.45) osc.emplace_back(n.freq * p.ratio, p.amp, p.decay * v.decay);
    long long len = Samples(4.5 * v.decay);
    const long long attackLen = Samples(0.0015);
    for (long long i = 0; i < len; ++i) {
        double s = 0;
        for (auto& o : osc) s += o.Next();
        if (i < attackLen) s *= static_cast<double>(i) / static_cast<double>(attackLen);
        out.Add(start + i, n.velocity * 0.45 * s);
    }
}

// A warm hum under the temple music: three slightly detuned reeds, darkened.
void Drone(const Voicing& v, const Note& n, Buffer& out, long long start, Rng&) {
    double attack = 0.35, release = 0.6;
    long long len = Samples(n.duration + release * 4);
    Saw a, b, c;
    OnePole lp1, lp2;
    // The cutoff follows the pitch, so high and low drones are darkened alike: 100 Hz at
    // brightness 1 gives 400 Hz. Two filters in a row cut more steeply than one.
    lp1.SetLowPass(n.freq * 2.5 * v.bright + 150);
    lp2.SetLowPass(n.freq * 2.5 * v.bright + 150);
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The small detuning makes the reeds drift against each other. At 100 Hz the outer two
        // beat with the middle one 0.35 and 0.4 times a second.
        double s = a.Next(n.freq) + b.Next(n.freq * 1.0035) + c.Next(n.freq * 0.996);
        s = lp2.Process(lp1.Process(s));
        double env = t < attack ? t / attack : 1.0;
        // The release multiplies the attack ramp instead of replacing it, so a note shorter than
        // 0.35 s fades without a jump.
        if (t > n.duration) env *= std::exp(-(t - n.duration) / (release / 2.5));
        out.Add(start + i, n.velocity * 0.35 * env * s);
    }
}

// Seeds rattling in a gourd: bright noise, a few milliseconds long.
void Shaker(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    Biquad hp;
    // The clamp keeps the rattle bright even when a note asks for a low pitch.
    hp.Set(Biquad::Kind::HighPass, std::clamp(n.freq, 2000.0, 9000.0), 0.8);
    double d = 0.03 * v.decay;
    long long len = Samples(d * 7);
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t / d);
        out.Add(start + i, n.velocity * 0.5 * env * hp.Process(rng.Bipolar()));
    }
}

// A skin frame drum: a soft low boom with a falling pitch and a little slap.
void FrameDrum(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    double d = 0.32 * v.decay;
    long long len = Samples(d * 6);
    Biquad slap;
    slap.Set(Biquad::Kind::BandPass, 1100, 1.0);
    double ph = 0;
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The skin starts at 2.2 times its pitch and drops with a time constant of 18 ms: from
        // 127.6 Hz to 58 Hz at the default pitch.
        double f = n.freq * (1 + 1.2 * std::exp(-t / 0.018));
        ph += kTwoPi * f / kRate;
        double att = std::min(1.0, t / 0.0015);
        double s = std::sin(ph) * std::exp(-t / d);
        double sl = slap.Process(rng.Bipolar()) * std::exp(-t / 0.012) * 0.35 * v.bright;
        out.Add(start + i, n.velocity * 0.9 * (att * s + sl));
    }
}

// Two sticks knocked together.
void Stick(const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    Biquad bp;
    bp.Set(Biquad::Kind::BandPass, n.freq * 1.3, 3.0);
    double d = 0.018 * v.decay;
    long long len = Samples(d * 7);
    for (long long i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        // There is no attack ramp, so the knock stays hard; the sine starts from zero anyway.
        double env = std::exp(-t / d);
        double s = 0.6 * std::sin(kTwoPi * n.freq * t) + 1.5 * bp.Process(rng.Bipolar());
        out.Add(start + i, n.velocity * 0.5 * env * s);
    }
}

}  // namespace

// Adds the note to out from sample start on. The frequency must be above zero, since several
// routines divide by it. Only pluck, flute and drone use the note's duration; the others ring for
// a time set by their decay.
void RenderNote(Instrument inst, const Voicing& v, const Note& n, Buffer& out, long long start, Rng& rng) {
    switch (inst) {
        case Instrument::Marimba:
            Marimba(v, n, out, start, rng);
            break;
        case Instrument::LogDrum:
            LogDrum(v, n, out, start, rng);
            break;
        case Instrument::Pluck:
            Pluck(v, n, out, start, rng);
            break;
        case Instrument::Flute:
            Flute(v, n, out, start, rng);
            break;
        case Instrument::Chime:
            Chime(v, n, out, start, rng);
            break;
        case Instrument::Drone:
            Drone(v, n, out, start, rng);
            break;
        case Instrument::Shaker:
            Shaker(v, n, out, start, rng);
            break;
        case Instrument::FrameDrum:
            FrameDrum(v, n, out, start, rng);
            break;
        case Instrument::Stick:
            Stick(v, n, out, start, rng);
            break;
    }
}

// ---------------------------------------------------------------------------

Reverb::Reverb(double room, double damp) {
    // Tunings spread so that no two combs share a factor (no metallic ring).
    const size_t combLen[4] = {557, 593, 641, 677};
    const size_t allLen[2] = {113, 171};
    for (int i = 0; i < 4; ++i) combs_[i].buf.assign(combLen[i], 0.0);
    for (int i = 0; i < 2; ++i) alls_[i].buf.assign(allLen[i], 0.0);
    // The feedback runs from 0.70 to 0.96 and stays below 1, so the tail always dies away. A room
    // of 0.4 gives 0.804.
    feedback_ = 0.70 + 0.26 * std::clamp(room, 0.0, 1.0);
    damp_ = std::clamp(damp, 0.0, 0.95);
}

// Returns only the reverberated part; the caller adds the dry signal. Each comb is read before it
// is written, so the first reflection comes a full line later, after 557 samples or about 25 ms.
double Reverb::Process(double x) {
    double sum = 0;
    for (auto& c : combs_) {
        double y = c.buf[c.i];
        // This low-pass sits inside the feedback loop, so each round trip loses more treble, as in
        // a real room.
        c.store = y * (1 - damp_) + c.store * damp_;
        c.buf[c.i] = x + c.store * feedback_;
        c.i = (c.i + 1) % c.buf.size();
        sum += y;
    }
    double y = sum * 0.25;
    for (auto& a : alls_) {
        double b = a.buf[a.i];
        double o = -y + b;
        a.buf[a.i] = y + b * 0.5;
        a.i = (a.i + 1) % a.buf.size();
        y = o;
    }
    return y;
}

namespace {

// Runs `step` over the buffer; a ring is run through three times and the last pass
// kept, so the effect's state at the start is the one the end leaves behind.
template <class F>
void RunEffect(Buffer& b, F&& step) {
    if (b.size() == 0) return;
    // Each pass must read the untouched input, while b.s is overwritten. Only the state held by
    // step carries over from one pass to the next, so step must not be reset in between.
    std::vector<double> dry = b.s;
    int passes = b.circular ? 3 : 1;
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < dry.size(); ++i) b.s[i] = step(dry[i]);
}

}  // namespace

// The reverb is added on top of the full dry signal, so the overall level can rise.
void ApplyReverb(Buffer& b, double mix, double room) {
    if (mix <= 0) return;
    Reverb r(room);
    RunEffect(b, [&](double x) { return x + mix * r.Process(x); });
}

void ApplyEcho(Buffer& b, double delaySeconds, double feedback, double mix) {
    if (mix <= 0 || delaySeconds <= 0) return;
    // At least one sample long, so the index always has a place to point to.
    std::vector<double> line(static_cast<size_t>(std::max(1.0, delaySeconds * kRate)), 0.0);
    size_t i = 0;
    OnePole tone;
    tone.SetLowPass(3500);
    RunEffect(b, [&](double x) {
        double d = line[i];
        // The tone filter is in the feedback path only: the first echo is as bright as the source
        // and later ones are darker. The feedback has to stay below 1 for the echoes to fade.
        line[i] = x + tone.Process(d) * feedback;
        i = (i + 1) % line.size();
        return x + mix * d;
    });
}

void ApplyLowPass(Buffer& b, double freq) {
    Biquad f;
    // A q of 0.707 gives the flattest response, without a bump at the corner.
    f.Set(Biquad::Kind::LowPass, freq, 0.707);
    RunEffect(b, [&](double x) { return f.Process(x); });
}

void ApplyHighPass(Buffer& b, double freq) {
    Biquad f;
    f.Set(Biquad::Kind::HighPass, freq, 0.707);
    RunEffect(b, [&](double x) { return f.Process(x); });
}

}  // namespace sg

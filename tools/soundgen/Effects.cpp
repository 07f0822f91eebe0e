// Effects: layers of band notes, swept tones, filtered noise and crackle, laid on
// a time line. A looping effect is rendered as a ring of exactly its length.
#include <cmath>

#include "Instruments.h"
#include "Master.h"
#include "Recipes.h"

namespace sg {

using nlohmann::json;

namespace {

// A missing key and a value of another type both give the default, so "freq": "440" in quotes
// counts as absent. This differs from json's value(), used for the text fields, which throws when
// the type does not match.
double Num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

// Attack ramp, hold, release ramp, and an optional exponential decay over it all.
double Envelope(double t, double dur, double attack, double release, double decay) {
    // Zero outside the layer. Where the attack and release ramps overlap, the lower one wins. With
    // dur 0.2 and release 0.02, t = 0.19 gives 0.01 / 0.02 = 0.5. The decay is a time constant:
    // the level falls to about 37% after that many seconds.
    if (t < 0 || t >= dur) return 0;
    double e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && t > dur - release) e = std::min(e, (dur - t) / release);
    if (decay > 0) e *= std::exp(-t / decay);
    return e;
}

// A value that glides from `from` to `to` over the layer, exponentially (pitch and
// filter sweeps sound even that way).
double Glide(double from, double to, double k) {
    // The power needs both ends above zero, so other values glide in a straight line. From 400 to
    // 1600 the halfway point is 800, not 1000.
    if (from <= 0 || to <= 0) return from + (to - from) * k;
    return from * std::pow(to / from, k);
}

// Leaves k untouched when the name is unknown.
bool FilterKind(const std::string& s, Biquad::Kind& k) {
    if (s == "lowpass")
        k = Biquad::Kind::LowPass;
    else if (s == "highpass")
        k = Biquad::Kind::HighPass;
    else if (s == "bandpass")
        k = Biquad::Kind::BandPass;
    else
        return false;
    return true;
}

// Slow swell of a looping layer: a whole number of cycles per loop, so it meets
// itself at the seam.
double Wobble(const json& l, double t, double loopSeconds) {
    double depth = Num(l, "wobble", 0);
    if (depth <= 0) return 1;
    double rate = Num(l, "wobbleRate", 1);
    // With a rate of 0.3 and a loop of 8 s, 2.4 cycles round to 2, so the rate becomes 0.25. At
    // least one cycle is kept. The gain starts at 1 and dips to 1 - depth in mid-cycle.
    if (loopSeconds > 0) rate = std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
    return 1 - depth * 0.5 * (1 - std::cos(kTwoPi * rate * t));
}

// Adds one layer to what out already holds. The rng is shared by all layers of an effect, so
// changing how many numbers one layer draws, or the order of the layers, changes the noise of
// those after it.
bool Layer(const json& l, Buffer& out, double loopSeconds, Rng& rng, std::string& error) {
    std::string kind = l.value("kind", "");
    double at = Num(l, "at", 0);
    double gain = Num(l, "gain", 0.5);
    long long start = std::llround(at * kRate);
    bool ring = out.circular;
    if (kind == "note") {
        std::string instName = l.value("instrument", "");
        auto inst = InstrumentByName(instName);
        if (!inst) {
            error = "unknown instrument '" + instName + "'";
            return false;
        }
        double hz = Num(l, "freq", 0);
        // A note name takes precedence over "freq". If neither yields a pitch above zero, the
        // instrument's own default is used.
        if (l.contains("note") && !ParseNoteName(l.value("note", ""), hz)) {
            error = "bad note '" + l.value("note", "") + "'";
            return false;
        }
        if (hz <= 0) hz = DefaultPitch(*inst);
        Voicing v{Num(l, "bright", 1), Num(l, "decay", 1)};
        Note n{hz, gain, Num(l, "dur", 0.3)};
        RenderNote(*inst, v, n, out, start, rng);
        return true;
    }
    double dur = Num(l, "dur", 0.2);
    // In a loop, an explicit duration of 0 means the whole loop; leaving "dur" out still gives 0.2
    // s.
    if (ring && dur <= 0) dur = loopSeconds;
    double attack = Num(l, "attack", 0.002), release = Num(l, "release", 0.02), decay = Num(l, "decay", 0);
    long long len = std::llround(dur * kRate);
    bool fullRing = ring && std::abs(dur - loopSeconds) < 1e-9;
    if (fullRing) attack = release = 0;  // a layer that is the whole loop has no edges
    if (kind == "tone") {
        std::string wave = l.value("wave", "sine");
        double f0 = Num(l, "freq", 440), f1 = Num(l, "to", f0);
        double vib = Num(l, "vibrato", 0), vibRate = Num(l, "vibratoRate", 6);
        double ph = 0;
        Saw saw;
        for (long long i = 0; i < len; ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = Glide(f0, f1, t / dur) * (1 + vib * std::sin(kTwoPi * vibRate * t));
            // The phase is summed step by step, because computing it from f * t would make it jump
            // whenever the sweep or the vibrato changes f.
            ph += kTwoPi * f / kRate;
            double s;
            if (wave == "sine")
                s = std::sin(ph);
            else if (wave == "triangle")
                s = 2 / kPi * std::asin(std::sin(ph));
            else if (wave == "saw")
                s = saw.Next(f);
            else {
                error = "unknown wave '" + wave + "'";
                return false;
            }
            out.Add(start + i, gain * Envelope(t, dur, attack, release, decay) * s);
        }
        return true;
    }
    if (kind == "noise") {
        Biquad::Kind fk = Biquad::Kind::LowPass;
        std::string fname = l.value("filter", "lowpass");
        if (!FilterKind(fname, fk)) {
            error = "unknown filter '" + fname + "'";
            return false;
        }
        double f0 = Num(l, "freq", 2000), f1 = Num(l, "to", f0), q = Num(l, "q", 0.707);
        // The noise is drawn once, before filtering, so that both passes over a ring hear the same
        // samples and the filter state left by the first fits the start of the second.
        std::vector<double> raw(static_cast<size_t>(std::max(0LL, len)));
        for (auto& x : raw) x = rng.Bipolar();
        Biquad f;
        f.Set(fk, f0, q);
        // A whole-loop layer is filtered as a ring: twice round, keep the second.
        int passes = fullRing ? 2 : 1;
        std::vector<double> y(raw.size());
        for (int p = 0; p < passes; ++p)
            for (size_t i = 0; i < raw.size(); ++i) {
                // The sweep is updated every 32 samples, about 1.5 ms, to save recomputing the
                // coefficients each time. Set leaves the filter's memory alone, so the sound runs
                // on without a break.
                if (f1 != f0 && i % 32 == 0) f.Set(fk, Glide(f0, f1, static_cast<double>(i) / raw.size()), q);
                y[i] = f.Process(raw[i]);
            }
        for (size_t i = 0; i < y.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double e = fullRing ? 1.0 : Envelope(t, dur, attack, release, decay);
            out.Add(start + static_cast<long long>(i),
                    gain * e * Wobble(l, t, fullRing ? loopSeconds : 0) * y[i]);
        }
        return true;
    }
    if (kind == "crackle") {
        // Fat spitting: short bright pops at random moments, a few loud, most soft.
        double rate = Num(l, "rate", 30);
        double f0 = Num(l, "freq", 3500), q = Num(l, "q", 1.2), popLen = Num(l, "len", 0.004);
        // The count is fixed and only the moments are random: a rate of 30 over 0.2 s always gives
        // 6 pops.
        long long pops = std::llround(rate * dur);
        for (long long p = 0; p < pops; ++p) {
            double t0 = rng.Uniform() * dur;
            // The power pushes most pops down: a draw of 0.5 becomes about 0.22. The envelope is
            // read once, at the pop's start, and sets the level of the whole pop.
            double amp = gain * std::pow(rng.Uniform(), 2.2) *
                         (fullRing ? 1.0 : Envelope(t0, dur, attack, release, decay));
            double pl = popLen * (0.5 + rng.Uniform());
            Biquad bp;
            bp.Set(Biquad::Kind::BandPass, f0 * (0.6 + 0.8 * rng.Uniform()), q);
            // Six time constants bring the noise down to about 0.25%, so the cut is not heard. A
            // pop may ring past the layer's end; the buffer then wraps it in a loop or drops what
            // lies outside.
            long long n = std::llround(pl * 6 * kRate);
            long long s0 = start + std::llround(t0 * kRate);
            for (long long i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / kRate;
                double x = (i == 0 ? 1.0 : 0.0) + 0.6 * rng.Bipolar() * std::exp(-t / pl);
                out.Add(s0 + i, amp * bp.Process(x));
            }
        }
        return true;
    }
    error = "unknown layer kind '" + kind + "'";
    return false;
}

}  // namespace

// Checks the recipe, adds up the layers, then applies the effects to the whole mix. The clip is
// filled in only after every layer has succeeded, so a false return leaves it as it was.
bool RenderEffect(const std::string& name, const json& r, Clip& clip, std::string& error) {
    bool loop = r.value("loop", false);
    double length = Num(r, "length", 0);
    if (loop && length <= 0) {
        error = "a looping effect needs its length";
        return false;
    }
    if (!r.contains("layers") || !r["layers"].is_array() || r["layers"].empty()) {
        error = "no layers";
        return false;
    }
    if (!loop) {
        // room for the longest layer and the ring of the last note
        double end = 0;
        for (const json& l : r["layers"]) end = std::max(end, Num(l, "at", 0) + Num(l, "dur", 0.3));
        // For a one-shot, "length" is only a minimum. A layer at 1.0 lasting 0.5 needs at least
        // 4.0 s with the tail.
        length = std::max(length, end + 2.5);
    }
    Buffer b(static_cast<size_t>(std::llround(length * kRate)), loop);
    // Seeding from the name makes each render repeatable; renaming an effect changes its noise.
    Rng rng(SeedOf(name));
    int i = 0;
    for (const json& l : r["layers"]) {
        ++i;
        if (!Layer(l, b, loop ? length : 0, rng, error)) {
            error = "layer " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    if (r.contains("reverb")) ApplyReverb(b, Num(r["reverb"], "mix", 0.15), Num(r["reverb"], "room", 0.4));
    ApplyHighPass(b, 40);
    clip.name = name;
    clip.category = Category::Effect;
    clip.loop = loop;
    clip.audio = std::move(b);
    if (!loop) {
        // "maxLength" caps a one-shot whose tail would only delay what follows it
        double cap = Num(r, "maxLength", 0);
        // The cut comes before the trim and fade, so that these work on the new end. Loops skip
        // this whole block, since their length has to stay exact.
        if (cap > 0 && clip.audio.size() > static_cast<size_t>(cap * kRate))
            clip.audio.s.resize(static_cast<size_t>(cap * kRate));
        TrimAndFade(clip.audio, 0.0015, Num(r, "fadeOut", 0.05));
    }
    return true;
}

}  // namespace sg

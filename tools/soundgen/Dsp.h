#pragma once
// The building blocks of every clip: a deterministic noise source, oscillators,
// the usual two-pole filters, and a mono buffer that can be circular, so that a
// looping clip is rendered as a ring and its seam is as smooth as any other point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sg {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// xorshift: the same recipe gives the same file on every machine and every build.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    uint64_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0,1)
    double Bipolar() { return Uniform() * 2 - 1; }

private:
    uint64_t s_;
};

// Seeds from a name, so two clips never share their noise by accident.
inline uint64_t SeedOf(const std::string& s, uint64_t salt = 0) {
    uint64_t h = 1469598103934665603ULL ^ salt;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// Two-pole filters after the well-known cookbook formulas.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    void Set(Kind k, double freq, double q, double gainDb = 0) {
        freq = std::clamp(freq, 10.0, kRate * 0.45);
        q = std::max(q, 0.05);
        double w = kTwoPi * freq / kRate, cw = std::cos(w), sw = std::sin(w);
        double alpha = sw / (2 * q);
        double a0 = 1, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
        switch (k) {
            case Kind::LowPass:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = (1 - cw) / 2;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::HighPass:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = (1 + cw) / 2;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::BandPass:  // gain 1 at the centre
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::Peak: {
                double A = std::pow(10.0, gainDb / 40);
                b0 = 1 + alpha * A;
                b1 = -2 * cw;
                b2 = 1 - alpha * A;
                a0 = 1 + alpha / A;
                a1 = -2 * cw;
                a2 = 1 - alpha / A;
                break;
            }
        }
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }
    double Process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class OnePole {
public:
    void SetLowPass(double freq) { a_ = std::exp(-kTwoPi * std::clamp(freq, 1.0, kRate * 0.49) / kRate); }
    double Process(double x) { return y_ = x + a_ * (y_ - x); }

private:
    double a_ = 0, y_ = 0;
};

// A band-limited sawtooth (polyBLEP): bright enough for voices and reeds without
// the fizz a naive ramp leaves at our sample rate.
class Saw {
public:
    double Next(double freq) {
        double dt = std::clamp(freq / kRate, 0.0, 0.49);
        double v = 2 * phase_ - 1 - Blep(phase_, dt);
        phase_ += dt;
        if (phase_ >= 1) phase_ -= 1;
        return v;
    }
    double phase() const { return phase_; }

private:
    static double Blep(double t, double dt) {
        if (dt <= 0) return 0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    double phase_ = 0;
};

// A decaying sine by rotation (no sin or exp per sample): the partials of struck
// bars and chimes, which are most of the music's arithmetic.
class DampedSine {
public:
    DampedSine(double freq, double amp, double decaySeconds) {
        double w = kTwoPi * freq / kRate;
        double r = std::exp(-1.0 / (decaySeconds * kRate));
        cr_ = r * std::cos(w);
        ci_ = r * std::sin(w);
        re_ = amp;  // starts at phase 0: the output (the imaginary part) starts at 0
        im_ = 0;
    }
    double Next() {
        double re = re_ * cr_ - im_ * ci_;
        double im = re_ * ci_ + im_ * cr_;
        re_ = re;
        im_ = im;
        return im;
    }

private:
    double cr_, ci_, re_, im_;
};

// A mono signal. A circular buffer wraps what is written past its end to its start:
// a note that rings over the loop point is heard again at the beginning, exactly as
// it will be when the game loops the clip.
struct Buffer {
    std::vector<double> s;
    bool circular = false;

    explicit Buffer(size_t n = 0, bool ring = false) : s(n, 0.0), circular(ring) {}
    size_t size() const { return s.size(); }
    void Add(long long i, double v) {
        long long n = static_cast<long long>(s.size());
        if (n == 0) return;
        if (circular) {
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        s[static_cast<size_t>(i)] += v;
    }
    void Mix(const Buffer& other, double gain, long long offset = 0) {
        for (size_t i = 0; i < other.size(); ++i) Add(offset + static_cast<long long>(i), other.s[i] * gain);
    }
};

inline double DbToGain(double db) { return std::pow(10.0, db / 20); }
inline double GainToDb(double g) { return g > 1e-12 ? 20 * std::log10(g) : -240; }
inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

}  // namespace sg

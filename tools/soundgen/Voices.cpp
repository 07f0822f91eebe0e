// Customer voices: a throat (a buzzing source at the species' pitch, growl and
// chirp by body size) shaped by a mouth (three vowel resonances scaled by the
// species' size), spoken in the syllables of a line.
#include <cmath>

#include "Instruments.h"
#include "Master.h"
#include "Recipes.h"

namespace sg {

using nlohmann::json;

namespace {

double Num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

// Centre frequencies in Hz, before the species' formant scale is applied.
struct Vowel {
    double f1, f2, f3;
};

bool VowelByName(const std::string& v, Vowel& out) {
    // resonances of a grown person's mouth; every species scales them by its size
    if (v == "a")
        out = {730, 1090, 2440};
    else if (v == "e")
        out = {530, 1840, 2480};
    else if (v == "i")
        out = {300, 2200, 2950};
    else if (v == "o")
        out = {570, 840, 2410};
    else if (v == "u")
        out = {320, 870, 2240};
    else
        return false;
    return true;
}

double Smooth(double k) {
    k = std::clamp(k, 0.0, 1.0);
    return k * k * (3 - 2 * k);
}

}  // namespace

// Runs one source and one set of filters through all syllables, adding each at its place in the
// buffer, then applies room, high-pass and trimming. The clip is written only at the end, so an
// unknown vowel leaves it unchanged.
bool RenderVoice(const json& sp, const std::string& line, const json& lr, Clip& clip, std::string& error) {
    int type = static_cast<int>(Num(sp, "type", 0));
    if (type < 1 || type > 99) {
        error = "species entry without a type 1..99";
        return false;
    }
    if (!lr.contains("syllables") || !lr["syllables"].is_array() || lr["syllables"].empty()) {
        error = "line " + line + " has no syllables";
        return false;
    }
    const double f0 = Num(sp, "pitch", 200);
    const double scale = Num(sp, "formant", 1);
    const double growl = std::clamp(Num(sp, "growl", 0), 0.0, 1.0);
    const double chirp = std::clamp(Num(sp, "chirp", 0), 0.0, 1.0);
    const double breath = std::clamp(Num(sp, "breath", 0.1), 0.0, 1.0);
    // Tempo multiplies lengths and gaps, so 2 speaks at half the speed.
    const double tempo = Num(sp, "tempo", 1);
    const double honk = std::clamp(Num(sp, "honk", 0), 0.0, 1.0);
    const double honkFreq = Num(sp, "honkFreq", 400);
    const double vibrato = Num(sp, "vibrato", 0.008);
    const double vibRate = Num(sp, "vibratoRate", 5.5);
    const std::string onsetDefault = sp.value("onset", "n");

    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", type);
    // Type 7 with line "Service_Rare" becomes "07_Service_Rare"; the name also seeds the noise, so
    // it affects the sound.
    std::string name = std::string(digits) + "_" + line;

    double total = 0.15;
    for (const json& s : lr["syllables"]) total += (Num(s, "len", 0.2) + Num(s, "gap", 0.06)) * tempo;
    // The sum must use the same defaults and tempo factor as the loop below. The extra 0.8 s
    // leaves room for the reverb, and TrimAndFade drops what stays silent.
    Buffer out(static_cast<size_t>((total + 0.8) * kRate), false);
    Rng rng(SeedOf(name));

    // Declared outside the syllable loop, so the phase and the filters' memory carry over from one
    // syllable to the next.
    Saw saw;
    Biquad form[3];
    Biquad honkRes;
    honkRes.Set(Biquad::Kind::BandPass, honkFreq, 6);
    OnePole jitterLp, roughLp;
    jitterLp.SetLowPass(12);
    roughLp.SetLowPass(45);
    Biquad gNoise, kNoise, hNoise;
    gNoise.Set(Biquad::Kind::LowPass, 700 * scale, 0.8);
    kNoise.Set(Biquad::Kind::HighPass, 2800, 0.8);
    double lastPhase = 0;
    bool oddCycle = false;

    long long at = static_cast<long long>(0.05 * kRate);
    // Even a full chirp keeps a fifth of the buzzing source, which gives the mouth filters
    // overtones to shape.
    double whistle = chirp * 0.8;
    int si = 0;
    for (const json& s : lr["syllables"]) {
        ++si;
        Vowel v;
        std::string vname = s.value("vowel", "a");
        // a species may speak the open "a" of the orders with its own mouth shape
        if (vname == "a" && sp.contains("vowel") && sp["vowel"].is_string())
            vname = sp["vowel"].get<std::string>();
        if (!VowelByName(vname, v)) {
            error = "line " + line + ": syllable " + std::to_string(si) + ": unknown vowel '" + vname + "'";
            return false;
        }
        const double gains[3] = {1.0, 0.75, 0.4};
        const double fs[3] = {v.f1 * scale, v.f2 * scale, v.f3 * scale};
        const double qs[3] = {4.5, 7.0, 9.0};
        for (int k = 0; k < 3; ++k) form[k].Set(Biquad::Kind::BandPass, fs[k], qs[k]);
        hNoise.Set(Biquad::Kind::BandPass, fs[1], 2.0);  // breath shaped like the vowel to come
        double len = Num(s, "len", 0.2) * tempo;
        double p0 = 1, p1 = 1;
        // The pair holds factors of the species' pitch at the start and end of the syllable;
        // without exactly two entries the pitch stays level.
        if (s.contains("pitch") && s["pitch"].is_array() && s["pitch"].size() == 2) {
            p0 = s["pitch"][0].get<double>();
            p1 = s["pitch"][1].get<double>();
        }
        double amp = Num(s, "amp", 1);
        double g = std::clamp(growl + Num(s, "growl", 0), 0.0, 1.0);
        double vib = vibrato + Num(s, "vibrato", 0);
        double vr = Num(s, "vibratoRate", vibRate);
        std::string onset = s.value("onset", onsetDefault);
        // Short syllables get a shorter release: 0.1 s releases over 0.04 s, while anything from
        // 0.125 s up uses the full 0.05 s.
        double attack = chirp > 0.5 ? 0.006 : 0.014, release = std::min(0.05, len * 0.4);
        long long n = static_cast<long long>(len * kRate);
        for (long long i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            double k = t / len;
            // The glide is even in musical intervals rather than in Hz: from 1 to 4 it passes 2 at
            // the middle, one octave on each side.
            double contour = p0 * std::pow(p1 / p0, Smooth(k));
            // A full chirp starts at 1.55 times the pitch and has dropped to about 1.20 after 30
            // ms.
            double bend = 1 + chirp * 0.55 * std::exp(-t / 0.03);
            double jit = jitterLp.Process(rng.Bipolar()) * (0.02 + 0.05 * g);
            double f = f0 * contour * bend * (1 + vib * std::sin(kTwoPi * vr * t)) * (1 + jit);
            double sw = saw.Next(f);
            double ph = saw.phase();
            // The phase only falls when it wraps, so comparing it with the last sample's value
            // finds the cycle's end. The growl below relies on this flip.
            if (ph < lastPhase) oddCycle = !oddCycle;  // one cycle done
            lastPhase = ph;
            double sine = std::sin(kTwoPi * ph);
            double src = sw * (1 - whistle) + sine * whistle;
            // growl: every other cycle weaker (a rattle an octave below) and a rough flutter
            double am = (oddCycle ? 1 - 0.65 * g : 1.0) * (1 + 1.6 * g * roughLp.Process(rng.Bipolar()));
            // The rolled onset swings the level between 0.44 and 1 at 28 Hz for the first 90 ms.
            if (onset == "r" && t < 0.09) am *= 0.72 + 0.28 * std::cos(kTwoPi * 28 * t);
            // Breath is added after the level changes, so growl and roll do not touch it, but it
            // still passes through the vowel filters.
            double exc = src * am + breath * 0.6 * rng.Bipolar();
            double y = 0;
            for (int q = 0; q < 3; ++q) y += gains[q] * form[q].Process(exc);
            // Part of the sine goes around the vowel filters, so a whistle is heard even where no
            // resonance lies near its pitch.
            y = y * 2.2 + whistle * sine * 0.5;
            if (honk > 0) y += honk * 2.5 * honkRes.Process(y);
            double env = std::min(1.0, t / attack);
            if (t > len - release) env *= std::max(0.0, (len - t) / release);
            // The consonant stays outside the envelope, so its noise starts at full strength while
            // the vowel is still rising. Onsets other than g, k and h add no noise here; r acts on
            // the source level above.
            double cons = 0;
            if (onset == "g" && t < 0.035) cons = gNoise.Process(rng.Bipolar()) * 0.9 * (1 - t / 0.035);
            if (onset == "k" && t < 0.01) cons = kNoise.Process(rng.Bipolar()) * 0.3 * (1 - t / 0.01);
            if (onset == "h" && t < 0.05) cons = hNoise.Process(rng.Bipolar()) * 0.5 * (1 - t / 0.05);
            out.Add(at + i, amp * (env * y + cons));
        }
        at += n + static_cast<long long>(Num(s, "gap", 0.06) * tempo * kRate);
    }
    ApplyReverb(out, 0.07, 0.25);
    ApplyHighPass(out, 45);
    clip.name = name;
    clip.category = Category::Voice;
    clip.loop = false;
    clip.audio = std::move(out);
    // Trimming comes last so that the end of the reverb is kept and the fade lands on the true end
    // of the clip.
    TrimAndFade(clip.audio, 0.001, 0.04);
    return true;
}

}  // namespace sg

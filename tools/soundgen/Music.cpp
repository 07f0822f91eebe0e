// The music sequencer: tracks of step patterns played by the band, on a grid whose
// step is a whole number of samples, so a looping piece is exactly its bars long.
#include <cmath>
#include <map>
#include <sstream>

#include "Instruments.h"
#include "Master.h"
#include "Recipes.h"

namespace sg {

using nlohmann::json;

// Computes a MIDI number from letter, accidental and octave: "Bb3" is 11 - 1 = 10 semitones above
// C, so 12 * (3 + 1) + 10 = 58. Letters must be upper case and the octave is required; on failure
// hz is left as it was.
bool ParseNoteName(const std::string& token, double& hz) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2) return false;
    char l = token[0];
    if (l < 'A' || l > 'G') return false;
    // The offset may leave 0..11 after an accidental, which still works out: "B#3" gives 48 + 12 =
    // 60, the same as "C4".
    int semis = base[l - 'A'];
    size_t i = 1;
    if (token[i] == '#') {
        ++semis;
        ++i;
    } else if (token[i] == 'b') {
        --semis;
        ++i;
    }
    if (i >= token.size()) return false;
    int octave = 0;
    bool neg = false;
    if (token[i] == '-') {
        neg = true;
        ++i;
    }
    if (i >= token.size()) return false;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        octave = octave * 10 + (token[i] - '0');
    }
    if (neg) octave = -octave;
    hz = MidiToHz(12 * (octave + 1) + semis);
    return true;
}

namespace {

struct Hit {
    double freq;
    double velocity;
};

// hits is filled only for Notes, with one entry per chord tone. A Tie carries no pitch of its own;
// RenderMusic counts it into the length of the note before it.
struct Step {
    enum Kind { Rest, Tie, Notes } kind = Rest;
    std::vector<Hit> hits;
};

// One pattern token: ".", "-", "x", "X", a note ("C5", "C5:0.6") or a chord ("F3+A3+C4").
bool ParseToken(const std::string& tok, Instrument inst, Step& step, std::string& error) {
    if (tok == ".") {
        step.kind = Step::Rest;
        return true;
    }
    if (tok == "-") {
        step.kind = Step::Tie;
        return true;
    }
    step.kind = Step::Notes;
    if (tok == "x" || tok == "X") {
        step.hits.push_back({DefaultPitch(inst), tok == "X" ? 1.0 : 0.7});
        return true;
    }
    std::stringstream parts(tok);
    std::string part;
    // A velocity belongs to its own part, not to the chord: in "F3+A3+C4:0.6" only C4 gets 0.6 and
    // the others keep 0.85.
    while (std::getline(parts, part, '+')) {
        double vel = 0.85;
        if (auto colon = part.find(':'); colon != std::string::npos) {
            try {
                vel = std::stod(part.substr(colon + 1));
            } catch (...) {
                error = "bad velocity in '" + tok + "'";
                return false;
            }
            part = part.substr(0, colon);
        }
        double hz;
        if (part == "x" || part == "X")
            hz = DefaultPitch(inst);
        else if (!ParseNoteName(part, hz)) {
            error = "unknown token '" + tok + "'";
            return false;
        }
        step.hits.push_back({hz, std::clamp(vel, 0.0, 1.5)});
    }
    return true;
}

// Appends to `out` without clearing it, which lets RenderMusic join the sections of a form by
// calling this once for each. Bar lines are skipped and not checked against the bar length.
bool ParsePattern(const std::string& text, Instrument inst, std::vector<Step>& out, std::string& error) {
    std::stringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok == "|") continue;
        // ".*16" and "-*3": a run of rests or ties
        if (tok.size() > 2 && (tok[0] == '.' || tok[0] == '-') && tok[1] == '*') {
            int n = 0;
            try {
                n = std::stoi(tok.substr(2));
            } catch (...) {
                // A count that is no number becomes 0, so the range check below reports it with
                // the same error.
                n = 0;
            }
            if (n < 1 || n > 4096) {
                error = "bad run '" + tok + "'";
                return false;
            }
            Step s;
            s.kind = tok[0] == '.' ? Step::Rest : Step::Tie;
            out.insert(out.end(), static_cast<size_t>(n), s);
            continue;
        }
        Step s;
        if (!ParseToken(tok, inst, s, error)) return false;
        out.push_back(std::move(s));
    }
    return true;
}

// A value of the wrong type counts as missing: a tempo written as the string "120" gives the
// default, without an error.
double Num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

}  // namespace

// Renders each track into a buffer of its own, applies that track's effects, mixes it in, and then
// treats the sum as a whole. The clip is filled only after every track has passed its checks, so a
// failed recipe leaves it unchanged.
bool RenderMusic(const std::string& name, const json& r, Clip& clip, std::string& error) {
    double tempo = Num(r, "tempo", 120);
    int beatsPerBar = static_cast<int>(Num(r, "beatsPerBar", 4));
    int bars = static_cast<int>(Num(r, "bars", 0));
    bool loop = r.value("loop", false);
    if (tempo < 30 || tempo > 300 || beatsPerBar < 1 || bars < 1) {
        error = "tempo, beatsPerBar and bars must be given and sensible";
        return false;
    }
    // A beat is a whole number of samples divisible by every step size we allow, so
    // every step lands on a sample and the loop is exactly bars * beats long.
    const long long grid = 24;
    // Rounding is done on a 24th of a beat. At a rate of 44100 and tempo 130, for example, 848.08
    // rounds to 848 and the beat is 848 * 24 = 20352 samples, a shift of less than two samples.
    long long beat = std::llround(kRate * 60.0 / tempo / grid) * grid;
    long long totalBeats = static_cast<long long>(bars) * beatsPerBar;
    long long length = totalBeats * beat;
    // A loop gets no extra room because its buffer is a ring; a one-shot piece needs space for its
    // last notes to ring out.
    double tail = loop ? 0 : Num(r, "tail", 3.0);
    long long bufLen = length + static_cast<long long>(tail * kRate);

    Buffer mix(static_cast<size_t>(bufLen), loop);
    // One generator serves all tracks in turn, so an added or removed draw changes the timing and
    // velocity of the notes after it.
    Rng rng(SeedOf(name));
    if (!r.contains("tracks") || !r["tracks"].is_array()) {
        error = "no tracks";
        return false;
    }
    int index = 0;
    for (const json& t : r["tracks"]) {
        ++index;
        std::string where = "track " + std::to_string(index);
        std::string instName = t.value("instrument", "");
        auto inst = InstrumentByName(instName);
        if (!inst) {
            error = where + ": unknown instrument '" + instName + "'";
            return false;
        }
        where += " (" + instName + ")";
        int steps = static_cast<int>(Num(t, "steps", 2));
        // This leaves 1, 2, 3, 4, 6, 8, 12 and 24 steps per beat, for which the division of the
        // beat below has no remainder.
        if (steps < 1 || grid % steps != 0) {
            error = where + ": steps per beat must divide 24";
            return false;
        }
        long long stepLen = beat / steps;
        std::vector<Step> seq;
        // The empty object makes any section name count as absent; the const reference keeps the
        // temporary alive for the rest of the track.
        const json& sections = t.contains("sections") ? t["sections"] : json::object();
        std::string form = t.value("form", "");
        if (form.empty()) {
            if (!t.contains("pattern") || !t["pattern"].is_string()) {
                error = where + ": needs a pattern, or sections and a form";
                return false;
            }
            if (!ParsePattern(t["pattern"].get<std::string>(), *inst, seq, error)) {
                error = where + ": " + error;
                return false;
            }
        } else {
            std::stringstream fs(form);
            std::string sec;
            while (fs >> sec) {
                if (!sections.contains(sec) || !sections[sec].is_string()) {
                    error = where + ": form names section '" + sec + "' that is not there";
                    return false;
                }
                if (!ParsePattern(sections[sec].get<std::string>(), *inst, seq, error)) {
                    error = where + ": section " + sec + ": " + error;
                    return false;
                }
            }
        }
        // Rests and ties count as steps too. Four bars of four beats at 2 steps per beat need
        // exactly 32, so a slip in a pattern is reported instead of shifting the track against the
        // others.
        long long want = totalBeats * steps;
        if (static_cast<long long>(seq.size()) != want) {
            error = where + ": " + std::to_string(seq.size()) + " steps, the piece has " +
                    std::to_string(want) + " (" + std::to_string(bars) + " bars of " +
                    std::to_string(beatsPerBar * steps) + ")";
            return false;
        }
        Voicing v{Num(t, "bright", 1), Num(t, "decay", 1)};
        double gain = Num(t, "gain", 0.5);
        // Transposition is in semitones: 12 doubles the frequency and -12 halves it.
        double transpose = std::pow(2.0, Num(t, "transpose", 0) / 12);
        double humanize = Num(t, "humanize", 0.5);
        Buffer track(mix.size(), loop);
        for (size_t i = 0; i < seq.size(); ++i) {
            if (seq[i].kind != Step::Notes) continue;
            // "C5 - - ." holds for 3 steps; at tempo 120 and 2 steps per beat that is 0.75 s, and
            // the default legato shortens it to 0.69 s. The count stops at the end of the
            // sequence, so ties at the start of a loop do not prolong its last note.
            size_t held = 1;
            while (i + held < seq.size() && seq[i + held].kind == Step::Tie) ++held;
            double dur = static_cast<double>(held * static_cast<size_t>(stepLen)) / kRate;
            for (const Hit& h : seq[i].hits) {
                // a little life: velocities and onsets that breathe by a hair
                double vel = h.velocity * (1 + humanize * 0.10 * rng.Bipolar());
                // With humanize at 0.5, a draw of 1 moves the onset by 1.25 ms. The shift can put
                // the first note before sample 0, so the start has to stay signed.
                long long jitter = static_cast<long long>(humanize * 0.0025 * kRate * rng.Bipolar());
                Note n{h.freq * transpose, vel, dur * Num(t, "legato", 0.92)};
                RenderNote(*inst, v, n, track, static_cast<long long>(i) * stepLen + jitter, rng);
            }
        }
        if (t.contains("echo")) {
            const json& e = t["echo"];
            // The delay is given in beats and uses the rounded beat, which keeps the repeats on
            // the same grid as the notes.
            ApplyEcho(track, Num(e, "beats", 0.75) * static_cast<double>(beat) / kRate,
                      Num(e, "feedback", 0.3), Num(e, "mix", 0.3));
        }
        if (t.contains("lowpass")) ApplyLowPass(track, Num(t, "lowpass", 8000));
        // The gain comes after the track's effects, so it scales the echo together with the notes.
        mix.Mix(track, gain);
    }
    if (r.contains("reverb")) ApplyReverb(mix, Num(r["reverb"], "mix", 0.2), Num(r["reverb"], "room", 0.5));
    ApplyHighPass(mix, 35);  // nothing below what a speaker plays, no offset
    clip.name = name;
    clip.category = Category::Music;
    clip.loop = loop;
    clip.audio = std::move(mix);
    // A loop must keep its exact length and its joined ends, so only one-shot pieces are trimmed
    // and faded.
    if (!loop) TrimAndFade(clip.audio, 0.003, 0.4);
    return true;
}

}  // namespace sg

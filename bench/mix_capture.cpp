// The sound of a busy shift, captured: the headless game plays a shift on a four-plate
// grill with a cook keeping every plate busy, and everything it asks the audio device
// to play is mixed by the game's own mixer into three stems (music, sizzle, all other
// effects and voices), sample for sample as the window would hear it. Prints the
// level of each stem over the whole capture and in the bands below and above 1 kHz,
// and how far the music stands above the sizzle.
//
//   bench_mix [SECONDS] [--wav DIR]    (default 60 s; --wav writes the stems and the mix)
//
// The capture starts once the shift's opening sign has gone and the plates have been
// busy for five seconds, and stays before the fever time (two minutes in).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BusyShift.h"
#include "platform/sdl/Mixer.h"

namespace {

enum Stem { kMusic, kSizzle, kOther, kStems };
const char* const kStemName[kStems] = {"music", "sizzle", "other"};

Stem StemOf(const std::string& path) {
    if (path.find("bgm") != std::string::npos) return kMusic;
    if (path.find("Sizzle") != std::string::npos) return kSizzle;
    return kOther;
}

// The audio device of the capture: one mixer per stem, pulled by the game's frame time.
class CaptureAudio : public engine::IAudioDevice {
public:
    bool recording = false;
    std::vector<double> stem[kStems];
    int sizzleVoicesMax = 0;

    int Play(const engine::AudioClipInfo& clip, float volume, bool loop) override {
        Stem s = StemOf(clip.file);
        int inner = mixers_[s].Play(clip.file, volume, loop);
        if (inner == 0) return 0;
        int id = next_++;
        voices_[id] = {s, inner};
        return id;
    }
    void Stop(int voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            mixers_[it->second.stem].Stop(it->second.inner);
            voices_.erase(it);
        }
    }
    void Pause(int voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            mixers_[it->second.stem].Pause(it->second.inner, paused);
    }
    void SetVolume(int voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            mixers_[it->second.stem].SetVolume(it->second.inner, volume);
    }
    bool IsPlaying(int voice) override {
        auto it = voices_.find(voice);
        return it != voices_.end() && mixers_[it->second.stem].IsPlaying(it->second.inner);
    }
    void Tick(float dt) override {
        owed_ += static_cast<double>(dt) * sdlbackend::kMixRate;
        int frames = static_cast<int>(owed_);
        owed_ -= frames;
        if (frames <= 0) return;
        buffer_.resize(static_cast<size_t>(frames));
        int sizzling = 0;
        for (auto& [id, v] : voices_)
            if (v.stem == kSizzle && mixers_[kSizzle].IsPlaying(v.inner)) ++sizzling;
        for (int s = 0; s < kStems; ++s) {
            if (!recording) {
                mixers_[s].Advance(frames);
            } else {
                mixers_[s].Mix(buffer_.data(), frames);
                for (int16_t x : buffer_) stem[s].push_back(x / 32768.0);
            }
            mixers_[s].Collect();
        }
        if (recording) sizzleVoicesMax = std::max(sizzleVoicesMax, sizzling);
    }

private:
    struct Route {
        Stem stem;
        int inner;
    };
    sdlbackend::Mixer mixers_[kStems];
    std::map<int, Route> voices_;
    std::vector<int16_t> buffer_;
    double owed_ = 0;
    int next_ = 1;
};

// Second-order Butterworth section (bilinear transform), run twice for a 24 dB/octave
// crossover whose two halves add back up to the whole.
struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    static Biquad Make(bool high, double hz) {
        const double k = std::tan(M_PI * hz / sdlbackend::kMixRate), q = M_SQRT1_2;
        const double norm = 1 / (1 + k / q + k * k);
        Biquad f{};
        if (high) {
            f.b0 = norm;
            f.b1 = -2 * norm;
        } else {
            f.b0 = k * k * norm;
            f.b1 = 2 * k * k * norm;
        }
        f.b2 = f.b0;
        f.a1 = 2 * (k * k - 1) * norm;
        f.a2 = (1 - k / q + k * k) * norm;
        return f;
    }
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

double Db(double meanSquare) { return meanSquare > 0 ? 10 * std::log10(meanSquare) : -200; }

struct Levels {
    double all, low, high;
};
Levels Measure(const std::vector<double>& x) {
    Biquad lo[2] = {Biquad::Make(false, 1000), Biquad::Make(false, 1000)};
    Biquad hi[2] = {Biquad::Make(true, 1000), Biquad::Make(true, 1000)};
    double e = 0, el = 0, eh = 0;
    for (double s : x) {
        double l = lo[1].Run(lo[0].Run(s)), h = hi[1].Run(hi[0].Run(s));
        e += s * s;
        el += l * l;
        eh += h * h;
    }
    double n = x.empty() ? 1 : static_cast<double>(x.size());
    return {Db(e / n), Db(el / n), Db(eh / n)};
}

void WriteWav(const std::string& path, const std::vector<double>& x) {
    std::ofstream f(path, std::ios::binary);
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    uint32_t data = static_cast<uint32_t>(x.size() * 2);
    f.write("RIFF", 4);
    put(36 + data, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(sdlbackend::kMixRate, 4);
    put(sdlbackend::kMixRate * 2, 4);
    put(2, 2);
    put(16, 2);
    f.write("data", 4);
    put(data, 4);
    for (double s : x)
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))), 2);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    std::string wavDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc)
            wavDir = argv[++i];
        else if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
        else {
            std::fprintf(stderr, "usage: bench_mix [SECONDS] [--wav DIR]\n");
            return 2;
        }
    }
    if (seconds > 100) seconds = 100;  // the fever's music starts at two minutes
    auto audio = std::make_shared<CaptureAudio>();
    auto g = benchgame::BusyShift(nullptr, headless::kFrameTime, /*grillLevel=*/0, audio);
    audio->recording = true;
    double cookingPlates = 0;
    long long frames = 0;
    const int framesPerAct = std::max(1, static_cast<int>(0.25f / g->frameTime() + 0.5f));
    long long total = static_cast<long long>(seconds / g->frameTime() + 0.5);
    for (long long f = 0; f < total; ++f) {
        if (f % framesPerAct == 0) benchgame::KeepBusy(*g);
        g->StepFrames(1);
        if (auto* rack = PlateSystem::Singleton()) {
            int n = 0;
            for (int i = 0;
                 i < PlateSystem::PlatesInUse() && i < static_cast<int>(rack->plateItemList.size()); ++i)
                if (auto* p = rack->plateItemList[i];
                    p && p->state != Define::MeatState::None && p->state != Define::MeatState::OverCooked)
                    ++n;
            cookingPlates += n;
            ++frames;
        }
    }
    size_t len = audio->stem[kMusic].size();
    for (auto& s : audio->stem) s.resize(len, 0.0);
    std::vector<double> mix(len, 0.0);
    for (auto& s : audio->stem)
        for (size_t i = 0; i < len; ++i) mix[i] += s[i];

    std::printf(
        "captured %.1f s of a busy shift, %d plates, on average %.2f cooking, at most %d sizzle voices\n",
        static_cast<double>(len) / sdlbackend::kMixRate, PlateSystem::PlatesInUse(),
        frames ? cookingPlates / static_cast<double>(frames) : 0.0, audio->sizzleVoicesMax);
    std::printf("%-8s %10s %10s %10s   (dBFS, RMS)\n", "stem", "all", "<1 kHz", ">1 kHz");
    Levels lv[kStems];
    for (int s = 0; s < kStems; ++s) {
        lv[s] = Measure(audio->stem[s]);
        std::printf("%-8s %10.1f %10.1f %10.1f\n", kStemName[s], lv[s].all, lv[s].low, lv[s].high);
    }
    Levels m = Measure(mix);
    std::printf("%-8s %10.1f %10.1f %10.1f\n", "mix", m.all, m.low, m.high);
    std::printf("music over sizzle: %+.1f dB in all, %+.1f dB below 1 kHz, %+.1f dB above 1 kHz\n",
                lv[kMusic].all - lv[kSizzle].all, lv[kMusic].low - lv[kSizzle].low,
                lv[kMusic].high - lv[kSizzle].high);
    if (!wavDir.empty()) {
        for (int s = 0; s < kStems; ++s) WriteWav(wavDir + "/" + kStemName[s] + ".wav", audio->stem[s]);
        WriteWav(wavDir + "/mix.wav", mix);
    }
    return 0;
}

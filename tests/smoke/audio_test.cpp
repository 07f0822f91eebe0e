// The game's mixer, driven directly, and the audio device around it on SDL's "disk"
// output, which needs no sound card and writes what it plays to a file we can read.
#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;
using sdlbackend::kMixRate;
using sdlbackend::Mixer;

struct WavSpec {
    int format = 1, channels = 1, rate = kMixRate, bits = 16;
};

std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

std::string FmtChunk(const WavSpec& w) {
    const int align = w.channels * w.bits / 8;
    return "fmt " + Le(16, 4) + Le(w.format, 2) + Le(w.channels, 2) + Le(w.rate, 4) + Le(w.rate * align, 4) +
           Le(align, 2) + Le(w.bits, 2);
}

// A WAV file of the given layout; `samples` are interleaved, as the file holds them.
std::string Wav(const WavSpec& w, const std::vector<int>& samples) {
    std::string data;
    for (int s : samples)
        data += w.bits == 16 ? Le(static_cast<uint16_t>(s), 2) : Le(static_cast<uint8_t>(s), 1);
    std::string body = "WAVE" + FmtChunk(w) + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

class TempDir {
public:
    TempDir()
        : dir_(fs::temp_directory_path() /
               ("zindorra-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++n_))) {
        fs::create_directories(dir_);
    }
    ~TempDir() { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

private:
    static inline int n_ = 0;
    fs::path dir_;
};

std::vector<int16_t> MixFrames(Mixer& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    m.Mix(out.data(), frames);
    return out;
}

// A pattern no two neighbouring samples share, so a shifted or repeated read shows.
std::vector<int> Ramp(int n) {
    std::vector<int> s;
    s.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) s.push_back((i * 37) % 20000 - 10000);
    return s;
}

TEST(Mixer, SumsVoicesAtTheirVolumesLoopsAndEnds) {
    TempDir dir;
    const std::string a = dir.Write("a.wav", Wav({}, {1000, 2000, 3000}));
    const std::string loud = dir.Write("loud.wav", Wav({}, {30000, -30000}));
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, float, bool>> voices;
        std::vector<int16_t> expect;
    };
    const std::vector<Case> cases = {
        {"one clip at full volume, then silence", {{a, 1.f, false}}, {1000, 2000, 3000, 0, 0}},
        {"half volume", {{a, 0.5f, false}}, {500, 1000, 1500, 0, 0}},
        {"a looping clip starts over", {{a, 1.f, true}}, {1000, 2000, 3000, 1000, 2000}},
        {"two voices add up", {{a, 1.f, false}, {a, 0.25f, true}}, {1250, 2500, 3750, 250, 500}},
        {"the sum is clipped, not wrapped",
         {{loud, 1.f, false}, {loud, 1.f, false}},
         {32767, -32768, 0, 0, 0}},
        {"volume 0 is silent", {{a, 0.f, false}}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Mixer m;
        for (auto& [file, volume, loop] : c.voices) ASSERT_GT(m.Play(file, volume, loop), 0) << c.what;
        EXPECT_EQ(MixFrames(m, 5), c.expect) << c.what;
    }
}

TEST(Mixer, PausedVoicesWaitSilentOnesKeepTimeAndEndedOnesAreFreed) {
    TempDir dir;
    const std::string a = dir.Write("a.wav", Wav({}, {1000, 2000, 3000, 4000}));
    Mixer m;
    int paused = m.Play(a, 1.f, false);
    m.Pause(paused, true);
    EXPECT_FALSE(m.IsPlaying(paused));
    EXPECT_FALSE(m.Audible());
    EXPECT_EQ(MixFrames(m, 2), (std::vector<int16_t>{0, 0}));
    m.Pause(paused, false);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<int16_t>{1000, 2000}));  // from where it stood

    int silent = m.Play(a, 0.f, false);
    EXPECT_TRUE(m.IsPlaying(silent));
    MixFrames(m, 2);  // the paused one ends; the silent one is half way
    EXPECT_FALSE(m.IsPlaying(paused));
    EXPECT_TRUE(m.IsPlaying(silent));
    EXPECT_FALSE(m.Audible());  // nothing to hear: the device may stop
    m.SetVolume(silent, 1.f);
    EXPECT_TRUE(m.Audible());
    EXPECT_EQ(MixFrames(m, 3), (std::vector<int16_t>{3000, 4000, 0}));

    // Without a device the time still runs, to the frame.
    int kept = m.Play(a, 1.f, false);
    m.Advance(3);
    EXPECT_TRUE(m.IsPlaying(kept));
    m.Advance(1);
    EXPECT_FALSE(m.IsPlaying(kept));
    m.Collect();
    EXPECT_EQ(m.voices(), 0u);

    int stopped = m.Play(a, 1.f, true);
    m.Stop(stopped);
    m.Stop(stopped);  // twice is harmless
    EXPECT_FALSE(m.IsPlaying(stopped));
    EXPECT_GT(m.Play(a, 1.f, false), stopped);  // ids are never reused
}

// In the background: effects silent, music at a murmur (or kept), both back after.
TEST(Mixer, GroupGainsLowerMusicAndEffectsApart) {
    TempDir dir;
    const std::string effect = dir.Write("effect.wav", Wav({}, {4000, 4000, 4000, 4000, 4000, 4000}));
    const std::vector<int> flat(static_cast<size_t>(Mixer::kStreamBytes / 2) + 100, 8000);
    const std::string music = dir.Write("music.wav", Wav({}, flat));
    Mixer m;
    ASSERT_GT(m.Play(effect, 1.f, true), 0);
    ASSERT_GT(m.Play(music, 1.f, true), 0);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<int16_t>{12000, 12000}));
    m.SetGroupGains(0.25f, 0.f);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<int16_t>{2000, 2000}));
    m.SetGroupGains(0.f, 0.f);
    EXPECT_FALSE(m.Audible());
    m.SetGroupGains(1.f, 1.f);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<int16_t>{12000, 12000}));
}

TEST(Mixer, MusicIsReadFromItsFileAsItPlays) {
    TempDir dir;
    const int n = static_cast<int>(Mixer::kStreamBytes / 2) + 5000;
    const std::vector<int> ramp = Ramp(n);
    const std::string music = dir.Write("music.wav", Wav({}, ramp));
    Mixer m;
    int v = m.Play(music, 1.f, true);
    ASSERT_GT(v, 0);
    EXPECT_EQ(m.clipsHeld(), 0u);  // nothing of it decoded ahead
    EXPECT_LT(m.bytesHeld(), static_cast<size_t>(n) * 2 / 4);
    // Read in buffers of the device's size, across the end and round again.
    std::vector<int16_t> heard;
    while (heard.size() < static_cast<size_t>(n) + 3000) {
        auto b = MixFrames(m, 1024);
        heard.insert(heard.end(), b.begin(), b.end());
    }
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], ramp[i % ramp.size()]) << "frame " << i;
    }
    // A second piece of the same file starts from its own beginning.
    int other = m.Play(music, 1.f, false);
    m.Stop(v);
    EXPECT_EQ(MixFrames(m, 3),
              (std::vector<int16_t>{static_cast<int16_t>(ramp[0]), static_cast<int16_t>(ramp[1]),
                                    static_cast<int16_t>(ramp[2])}));
    // The file cut short under the game: that voice ends, nothing breaks.
    fs::resize_file(dir / "music.wav", 44 + 2 * 4000);
    m.Advance(20000);
    MixFrames(m, 1024);
    EXPECT_FALSE(m.IsPlaying(other));
}

TEST(Mixer, OtherWavLayoutsAreConvertedOnceAndBrokenFilesRefused) {
    TempDir dir;
    Mixer m;
    struct Good {
        const char* what;
        WavSpec spec;
        std::vector<int> samples;
        std::vector<int16_t> expect;  // the first frames heard
    };
    const std::vector<Good> good = {
        {"stereo is averaged", {1, 2, kMixRate, 16}, {1000, 3000, -2000, -4000}, {2000, -3000, 0}},
        {"8 bits are widened", {1, 1, kMixRate, 8}, {128, 192, 64}, {0, 16384, -16384}},
        {"twice the rate is halved",
         {1, 1, 2 * kMixRate, 16},
         {100, 150, 200, 250, 300, 350},
         {100, 200, 300}},
    };
    for (const auto& g : good) {
        Mixer one;
        ASSERT_GT(one.Play(dir.Write("g.wav", Wav(g.spec, g.samples)), 1.f, false), 0) << g.what;
        auto heard = MixFrames(one, static_cast<int>(g.expect.size()));
        EXPECT_EQ(heard, g.expect) << g.what;
    }

    const std::string pcm = Wav({}, {1, 2, 3, 4});
    struct Bad {
        const char* what;
        std::string bytes;
    };
    const std::vector<Bad> bad = {
        {"empty", ""},
        {"not RIFF", "OggS" + pcm.substr(4)},
        {"cut inside the header", pcm.substr(0, 20)},
        {"float samples", Wav({3, 1, kMixRate, 16}, {1, 2})},
        {"three channels", Wav({1, 3, kMixRate, 16}, {1, 2, 3})},
        {"24 bits", Wav({1, 1, kMixRate, 24}, {})},
        {"no rate", Wav({1, 1, 0, 16}, {1, 2})},
        {"data before format", "RIFF" + Le(20, 4) + "WAVEdata" + Le(4, 4) + "abcd" + FmtChunk({})},
        {"chunk size past the end", "RIFF" + Le(20, 4) + "WAVEjunk" + Le(0xfffffff0u, 4) + "x"},
    };
    int errors = 0;
    int sink = engine::Log::AddSink(
        [&](engine::LogLevel l, std::string_view) { errors += l == engine::LogLevel::Error; });
    engine::Log::SetStderr(false);
    for (size_t i = 0; i < bad.size(); ++i) {
        const std::string f = dir.Write("bad" + std::to_string(i) + ".wav", bad[i].bytes);
        EXPECT_EQ(m.Play(f, 1.f, false), 0) << bad[i].what;
        EXPECT_EQ(m.Play(f, 1.f, false), 0) << bad[i].what;  // and once more: logged once
    }
    EXPECT_EQ(m.Play((dir / "missing.wav").string(), 1.f, false), 0);
    EXPECT_EQ(m.Play("", 1.f, false), 0);
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    EXPECT_EQ(errors, static_cast<int>(bad.size()) + 2);
    EXPECT_EQ(m.voices(), 0u);

    // A data chunk that claims more than the file holds plays what is there.
    std::string cut = Wav({}, {5, 6, 7, 8});
    cut.resize(cut.size() - 4);
    int v = m.Play(dir.Write("cut.wav", cut), 1.f, false);
    ASSERT_GT(v, 0);
    EXPECT_EQ(MixFrames(m, 3), (std::vector<int16_t>{5, 6, 0}));
}

TEST(Mixer, AClipIsReadOnceAndLetGoAtTheSceneChange) {
    TempDir dir;
    const std::string click = dir.Write("click.wav", Wav({}, Ramp(2000)));
    const std::string turn = dir.Write("turn.wav", Wav({}, Ramp(3000)));
    Mixer m;
    m.Play(click, 1.f, false);
    m.Play(click, 1.f, false);
    int sounding = m.Play(turn, 1.f, true);
    EXPECT_EQ(m.clipsHeld(), 2u);  // two clicks share one copy
    EXPECT_EQ(m.bytesHeld(), (2000u + 3000u) * 2);
    m.Advance(2000);  // the clicks have ended
    m.ReleaseUnused();
    EXPECT_EQ(m.clipsHeld(), 1u);  // the one still playing stays until it stops
    EXPECT_TRUE(m.IsPlaying(sounding));
    m.Stop(sounding);
    EXPECT_EQ(m.clipsHeld(), 0u);
    EXPECT_EQ(m.bytesHeld(), 0u);
    int again = m.Play(turn, 1.f, false);  // read again when played again
    EXPECT_EQ(MixFrames(m, 1)[0], static_cast<int16_t>(Ramp(1)[0]));
    EXPECT_TRUE(m.IsPlaying(again));
}

// --- the device --------------------------------------------------------------

int AudioThreads() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            n += name.rfind("SDLAudio", 0) == 0;
        }
        closedir(d);
    }
    return n;
}

// Frames of the game at 100 Hz until `done` holds or five seconds pass.
template <class F>
bool TickUntil(engine::IAudioDevice& a, F done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        a.Tick(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

std::vector<int16_t> ReadRaw(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

bool Contains(const std::vector<int16_t>& heard, const std::vector<int>& clip) {
    std::vector<int16_t> c(clip.begin(), clip.end());
    return std::search(heard.begin(), heard.end(), c.begin(), c.end()) != heard.end();
}

void UseDiskOutput(const fs::path& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

TEST(AudioDevice, PlaysTheClipsAsTheyAreAndLetsTheDeviceGoWhenQuiet) {
    TempDir dir;
    const fs::path out = dir / "out.raw";
    UseDiskOutput(out);
    const std::vector<int> first = Ramp(3000);
    std::vector<int> second;
    for (int s : Ramp(4000)) second.push_back(-s);
    engine::AudioClipInfo a{"Sound/a", dir.Write("a.wav", Wav({}, first)), 3000.f / kMixRate};
    engine::AudioClipInfo b{"Sound/b", dir.Write("b.wav", Wav({}, second)), 4000.f / kMixRate};
    // The output file is written anew each time the device opens.
    auto played = [&](const std::vector<int>& clip) { return Contains(ReadRaw(out), clip); };
    auto audio = sdlbackend::MakeAudioDevice();
    int v = audio->Play(a, 1.f, false);
    ASSERT_GT(v, 0);
    EXPECT_TRUE(TickUntil(*audio, [&] { return AudioThreads() > 0; })) << "the device should open";
    EXPECT_TRUE(TickUntil(*audio, [&] { return !audio->IsPlaying(v); }));
    // Nothing to play: the device is let go, and its thread with it.
    EXPECT_TRUE(TickUntil(*audio, [&] { return AudioThreads() == 0; }));
    EXPECT_TRUE(TickUntil(*audio, [&] { return played(first); })) << "the first clip, sample for sample";
    // The next sound opens it again.
    int w = audio->Play(b, 1.f, false);
    EXPECT_TRUE(TickUntil(*audio, [&] { return AudioThreads() > 0; }));
    EXPECT_TRUE(TickUntil(*audio, [&] { return !audio->IsPlaying(w); }));
    EXPECT_EQ(audio->Play({"Sound/none", (dir / "none.wav").string(), 1.f}, 1.f, false), 0);
    EXPECT_FALSE(audio->IsPlaying(12345));
    // Quitting closes the device beside the game; then the file holds the second clip.
    audio.reset();
    engine::SilentAudio none;
    EXPECT_TRUE(TickUntil(none, [&] { return AudioThreads() == 0 && played(second); }));
}

// Without a device the game runs silent: one warning, and the frames keep each
// clip's time so that it still ends after its length.
void ExpectSilentButTimed(const TempDir& dir) {
    engine::AudioClipInfo clip{"Sound/a", dir.Write("a.wav", Wav({}, Ramp(2205))), 0.1f};
    int warnings = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view line) {
        warnings += l == engine::LogLevel::Warning && line.find("runs silent") != std::string_view::npos;
    });
    engine::Log::SetStderr(false);
    {
        auto audio = sdlbackend::MakeAudioDevice();
        int v = audio->Play(clip, 1.f, false);
        ASSERT_GT(v, 0);
        EXPECT_TRUE(TickUntil(*audio, [&] { return warnings > 0; }));
        int loop = audio->Play(clip, 1.f, true);
        audio->Tick(0.05f);
        EXPECT_TRUE(audio->IsPlaying(loop));
        int fresh = audio->Play(clip, 1.f, false);
        audio->Tick(0.06f);
        EXPECT_TRUE(audio->IsPlaying(fresh));
        audio->Tick(0.05f);
        EXPECT_FALSE(audio->IsPlaying(fresh));
        EXPECT_TRUE(audio->IsPlaying(loop));
        audio->Tick(1.f);
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    EXPECT_EQ(warnings, 1);
}

TEST(AudioDevice, WhenTheOutputCannotOpenTheGameRunsSilentAndClipsStillEnd) {
    TempDir dir;
    UseDiskOutput(dir / "no-such-folder" / "out.raw");
    ExpectSilentButTimed(dir);
}

TEST(AudioDevice, WithoutAnAudioDriverTheGameRunsSilentAndClipsStillEnd) {
    // SDL picks its driver once a process: only a process that has not started
    // sound yet can be given none (ctest runs each test in its own).
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL's audio already started in this process";
    TempDir dir;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ExpectSilentButTimed(dir);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Platform, OpensOnlyWebAddresses) {
    sdlbackend::DesktopPlatform p;
    // These are refused before anything is started; a real web address is not
    // opened here, since a test must not start a browser.
    int refused = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) {
        refused += l.find("not a web address") != std::string_view::npos;
    });
    const char* bad[] = {"file:///etc/passwd", "-h", "javascript:alert(1)", "https://a b",
                         "https://x\n-y",      ""};
    for (const char* url : bad) p.OpenURL(url);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(refused, 6);
    p.Quit();
    EXPECT_TRUE(p.quitRequested());
}

}  // namespace

// What the sound costs, through the same audio device the window uses:
//   SDL_AUDIODRIVER=dummy bench_audio [SECONDS]      (default 2 s per phase)
// The dummy output needs no sound card and still pulls every buffer through the
// mixer, so memory and wake-ups are those of real playback.
//
// Figures, one per line (key=value, for scripts):
//   open_blocked_ms     how long making the device held up the calling (main) thread
//   play_music_blocked_ms  how long starting the shift's music held up the caller
//   ready_ms            from making the device to the first buffer mixed
//   play_all_blocked_ms how long starting every other clip once held up the caller
//   rss_*_kib           resident memory before sound, after every clip of the game has
//                       been played once (all music and effects, as a full run does),
//                       and after the scene change that lets unused clips go
//   wakeups_music_per_s the audio threads' context switches per second while the
//                       shift's music plays
//   wakeups_idle_per_s  the same with nothing playing (from 1.5 s after the last sound)
//   close_blocked_ms    how long dropping the device held up the calling thread
// Wake-ups are read from /proc (voluntary + involuntary context switches of the
// threads whose name begins with "SDLAudio"), not sampled.
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long StatusKib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Context switches of the audio threads so far (0 when there are none).
long AudioThreadSwitches() {
    long total = 0;
    DIR* d = opendir("/proc/self/task");
    if (!d) return 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string base = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream st(base + "/status");
        std::string line;
        while (std::getline(st, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.c_str() + line.find(':') + 1);
    }
    closedir(d);
    return total;
}

// Runs the device as the game's frames do (Tick at 60 Hz) for `seconds`.
void Run(engine::IAudioDevice& a, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        a.Tick(1.f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

}  // namespace

int main(int argc, char** argv) {
    double phase = argc > 1 ? std::atof(argv[1]) : 2.0;
    if (phase <= 0) {
        std::fprintf(stderr, "usage: bench_audio [SECONDS]\n");
        return 2;
    }
    engine::Log::SetStderr(false);
    engine::Resources res;
    res.AddRoot(build::kGeneratedResources);
    std::vector<engine::AudioClipInfo> clips;
    for (auto& f : std::filesystem::directory_iterator(std::string(build::kGeneratedResources) + "/Sound")) {
        if (f.path().extension() != ".wav") continue;
        if (auto c = res.LoadAudioClip("Sound/" + f.path().stem().string()))
            clips.push_back({c->path, c->file, c->length});
    }
    if (clips.empty()) {
        std::fprintf(stderr, "bench_audio: no clips under %s/Sound\n", build::kGeneratedResources);
        return 1;
    }
    long rssStart = StatusKib("VmRSS:");

    auto t0 = Clock::now();
    auto audio = sdlbackend::MakeAudioDevice();
    auto t1 = Clock::now();
    std::printf("open_blocked_ms=%.2f\n", Ms(t1 - t0));
    // The shift's music, then wait until the audio thread has mixed its first buffer.
    engine::AudioClipInfo music;
    for (auto& c : clips)
        if (c.path == "Sound/Vrl_bgm_GamePlay") music = c;
    auto t2 = Clock::now();
    int voice = audio->Play(music, 0.2f, true);
    std::printf("play_music_blocked_ms=%.2f\n", Ms(Clock::now() - t2));
    while (AudioThreadSwitches() == 0 && Ms(Clock::now() - t0) < 2000) {
        audio->Tick(0.001f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (AudioThreadSwitches() == 0) {
        std::fprintf(stderr, "bench_audio: the audio device did not open (set SDL_AUDIODRIVER=dummy)\n");
        return 1;
    }
    std::printf("ready_ms=%.2f\n", Ms(Clock::now() - t0));

    // Every clip once, as a run through the title, lobby, shift, fever and results does.
    std::vector<int> voices;
    auto t3 = Clock::now();
    for (auto& c : clips)
        if (c.path != music.path) voices.push_back(audio->Play(c, 0.5f, false));
    std::printf("play_all_blocked_ms=%.2f\n", Ms(Clock::now() - t3));
    Run(*audio, 0.2);
    for (int v : voices) audio->Stop(v);
    std::printf("clips=%zu\n", clips.size());
    std::printf("rss_start_kib=%ld\nrss_all_clips_kib=%ld\n", rssStart, StatusKib("VmRSS:"));

    long s0 = AudioThreadSwitches();
    Run(*audio, phase);
    std::printf("wakeups_music_per_s=%.1f\n", (AudioThreadSwitches() - s0) / phase);

    audio->Stop(voice);
    audio->ReleaseUnused();  // what a scene change does
    Run(*audio, 1.5);        // past the moment a quiet device is let go
    std::printf("rss_after_scene_change_kib=%ld\nhwm_kib=%ld\n", StatusKib("VmRSS:"), StatusKib("VmHWM:"));
    s0 = AudioThreadSwitches();
    Run(*audio, phase);
    std::printf("wakeups_idle_per_s=%.1f\n", (AudioThreadSwitches() - s0) / phase);

    auto t4 = Clock::now();
    audio.reset();
    std::printf("close_blocked_ms=%.2f\n", Ms(Clock::now() - t4));
    return 0;
}

// Sound over SDL's own audio output, mixed by the game's mixer (Mixer.h).
//
// The device is opened in the clips' format (mono, 16-bit, 22.05 kHz), so SDL hands
// our samples on as they are, or converts the stream itself when the sound card
// wants another format; nothing is converted per clip. Opening the device happens
// on a thread of its own, so the first frame does not wait for it; until it is
// open (or when there is none) the voices keep their time from the frames, so a
// clip still "ends" for the game. When no voice would be heard the device is
// paused, and after a second of that closed: a paused SDL device still wakes its
// thread for every buffer. It opens again, on its thread, with the next sound.
// Closing too happens on a thread of its own, so neither a quiet moment nor
// quitting waits for the audio thread.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/SdlBackend.h"

namespace sdlbackend {

namespace {

// 1,024 frames at 22.05 kHz: 46 ms a buffer, so the audio thread wakes about 22
// times a second while something plays, and an effect starts within two buffers.
constexpr int kBufferFrames = 1024;
// Silence this long closes the device; shorter gaps (between two effects) keep it.
constexpr float kCloseAfterSeconds = 1.f;

// SDL keeps its open devices in one table: opening and closing, which our threads do
// beside each other, take turns.
std::mutex g_openClose;

// What the opening thread, the audio thread and the game share. It lives until the
// last of them lets go: the game may quit while the device is still being opened.
struct Shared {
    Mixer mixer;
    std::mutex handoff;  // guards the fields below between the opener and the game
    enum State { Opening, Open, Closed, Failed } state = Opening;
    bool abandoned = false;  // the game let go before the device was open
    SDL_AudioDeviceID device = 0;
    std::string error;  // why it failed, logged by the game's thread
};

void Callback(void* user, Uint8* stream, int len) {
    static_cast<Shared*>(user)->mixer.Mix(reinterpret_cast<int16_t*>(stream), len / 2);
}

// Runs `work` on a thread of its own that nobody waits for. An SDL thread rather
// than a std::thread: SDL frees what it keeps per thread (its error text) only for
// threads it made, and the device may open and close many times in a session.
void Detached(const char* name, std::function<void()> work) {
    auto* w = new std::function<void()>(std::move(work));
    SDL_Thread* t = SDL_CreateThread(
        [](void* p) {
            std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(p));
            (*job)();
            return 0;
        },
        name, w);
    if (t) {
        SDL_DetachThread(t);
    } else {
        // No thread to be had: do it here rather than not at all.
        std::unique_ptr<std::function<void()>> job(w);
        (*job)();
    }
}

void CloseLater(std::shared_ptr<Shared> s, SDL_AudioDeviceID device) {
    // Closing waits for the audio thread to finish its buffer; the game need not.
    Detached("zaudio-close", [s = std::move(s), device] {
        std::lock_guard<std::mutex> g(g_openClose);
        SDL_CloseAudioDevice(device);
    });
}

void OpenDevice(const std::shared_ptr<Shared>& s) {
    std::unique_lock<std::mutex> turn(g_openClose);
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = Callback;
    want.userdata = s.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the card's format if it must, and our
    // callback always sees the clips' own format. The device opens paused.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    const std::string error = device == 0 ? SDL_GetError() : "";
    // SDL's audio part stays up when the device cannot open: shutting it down waits
    // for its device-watching thread, and the game runs silent anyway.
    turn.unlock();
    std::lock_guard<std::mutex> g(s->handoff);
    if (device == 0) {
        s->state = Shared::Failed;
        s->error = error.empty() ? "unknown reason" : error;
    } else if (s->abandoned) {
        CloseLater(s, device);
    } else {
        s->device = device;
        s->state = Shared::Open;
    }
}

void OpenLater(std::shared_ptr<Shared> s) {
    Detached("zaudio-open", [s = std::move(s)] { OpenDevice(s); });
}

class SdlAudio : public engine::IAudioDevice {
public:
    SdlAudio() : s_(std::make_shared<Shared>()) {
        // Starting SDL's audio part also starts its event part, which the window
        // starts too: SDL does not guard that against two threads, so it happens
        // here, on the game's thread (a few milliseconds at most: it only picks the
        // driver). Opening the device, the slow part, is left to the opener.
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            // SDL's audio part stays down and the game runs silent (reported at the
            // first frame, as a device that cannot open is).
            s_->state = Shared::Failed;
            s_->error = SDL_GetError();
            return;
        }
        OpenLater(s_);
    }
    ~SdlAudio() override {
        std::lock_guard<std::mutex> g(s_->handoff);
        if (s_->state == Shared::Open) {
            // Paused, the audio thread no longer calls into the mixer; the mixer
            // itself stays alive in the shared state until the device is closed.
            SDL_PauseAudioDevice(s_->device, 1);
            CloseLater(s_, s_->device);
        } else {
            s_->abandoned = true;
        }
    }

    int Play(const engine::AudioClipInfo& clip, float volume, bool loop) override {
        int id = s_->mixer.Play(clip.file, volume, loop);
        if (id) UpdateDevice();  // an effect starts now, not at the next frame
        return id;
    }
    void Stop(int voice) override {
        s_->mixer.Stop(voice);
        UpdateDevice();
    }
    void Pause(int voice, bool paused) override {
        s_->mixer.Pause(voice, paused);
        UpdateDevice();
    }
    void SetVolume(int voice, float volume) override {
        s_->mixer.SetVolume(voice, volume);
        UpdateDevice();
    }
    bool IsPlaying(int voice) override { return s_->mixer.IsPlaying(voice); }

    void Tick(float unscaledDt) override {
        s_->mixer.Collect();
        const float dt = std::max(0.f, unscaledDt);
        const bool wasRunning = running_;
        UpdateDevice();
        // While the device does not pull buffers, the frames keep the clips' time;
        // not while it is being opened or about to run, so a sound is heard from its
        // start, and not for a frame the device still played.
        if (!wasRunning && !running_ && State() != Shared::Opening) {
            pending_ += dt * kMixRate;
            const auto frames = static_cast<int64_t>(pending_);
            pending_ -= static_cast<double>(frames);
            s_->mixer.Advance(frames);
        }
        quiet_ = running_ ? 0.f : quiet_ + dt;
        if (quiet_ >= kCloseAfterSeconds) {
            std::lock_guard<std::mutex> g(s_->handoff);
            if (s_->state == Shared::Open) {
                CloseLater(s_, s_->device);
                s_->device = 0;
                s_->state = Shared::Closed;
            }
        }
    }

    void ReleaseUnused() override { s_->mixer.ReleaseUnused(); }
    void SetBackground(bool background, bool keepMusic) override {
        engine::IAudioDevice::SetBackground(background, keepMusic);
        // In the background the music goes down to a murmur unless the player keeps it.
        s_->mixer.SetGroupGains(background && !keepMusic ? 0.25f : 1.f, background ? 0.f : 1.f);
    }

private:
    // Runs the device exactly while some voice would be heard.
    void UpdateDevice() {
        const bool audible = s_->mixer.Audible();
        SDL_AudioDeviceID device = 0;
        bool reopen = false;
        {
            std::lock_guard<std::mutex> g(s_->handoff);
            if (s_->state == Shared::Failed && !reported_) {
                reported_ = true;
                engine::Log::Warning("sound: no audio device (" + s_->error + "); the game runs silent");
            }
            if (s_->state == Shared::Closed && audible) {
                s_->state = Shared::Opening;
                reopen = true;
            }
            if (s_->state == Shared::Open) device = s_->device;
        }
        if (reopen) OpenLater(s_);  // outside the lock: the opener takes it when done
        if (audible) quiet_ = 0;
        if (!device || audible == running_) return;
        running_ = audible;
        pending_ = 0;
        SDL_PauseAudioDevice(device, audible ? 0 : 1);
    }
    Shared::State State() {
        std::lock_guard<std::mutex> g(s_->handoff);
        return s_->state;
    }

    std::shared_ptr<Shared> s_;
    bool running_ = false;  // the device pulls buffers (main thread only)
    bool reported_ = false;
    double pending_ = 0;  // frames of time not yet handed to the mixer
    float quiet_ = 0;     // seconds the open device has had nothing to play
};

}  // namespace

std::shared_ptr<engine::IAudioDevice> MakeAudioDevice() { return std::make_shared<SdlAudio>(); }

}  // namespace sdlbackend

// Sound over SDL_mixer: every clip is a chunk (music-length ones too), on channels
// that are added when all are busy.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"

namespace sdlbackend {

namespace {

class MixerAudio : public engine::IAudioDevice {
public:
    ~MixerAudio() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        // The audio part of SDL stays up until the process ends: shutting it down
        // waits for its device-watching thread (up to a tenth of a second) and the
        // game is quitting anyway.
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        // A short buffer keeps effects tight and closing quick.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
            engine::Log::Warning(std::string("sound: no audio device (") + Mix_GetError() + "); the game runs silent");
            return false;  // SDL's audio part stays up: see the destructor
        }
        channelVoice_.assign(Mix_AllocateChannels(16), 0);
        open_ = true;
        return true;
    }

    int Play(const engine::AudioClipInfo& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = Chunk(clip.file);
        if (!chunk) return 0;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel is busy: add as many again.
            int n = static_cast<int>(channelVoice_.size());
            channelVoice_.resize(Mix_AllocateChannels(std::min(n * 2, 256)), 0);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) {
            engine::Log::Warning("sound: no free channel for " + clip.path);
            return 0;
        }
        Mix_Volume(ch, Volume(volume));
        int id = next_++;
        channelVoice_[ch] = id;
        return id;
    }
    void Stop(int voice) override {
        if (int ch = Channel(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
    }
    void Pause(int voice, bool paused) override {
        if (int ch = Channel(voice); ch >= 0) {
            if (paused)
                Mix_Pause(ch);
            else
                Mix_Resume(ch);
        }
    }
    void SetVolume(int voice, float volume) override {
        if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, Volume(volume));
    }
    bool IsPlaying(int voice) override {
        int ch = Channel(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

private:
    static int Volume(float v) { return static_cast<int>(engine::Clamp01(v) * MIX_MAX_VOLUME + 0.5f); }
    int Channel(int voice) const {
        if (voice <= 0) return -1;
        for (size_t i = 0; i < channelVoice_.size(); ++i)
            if (channelVoice_[i] == voice) return static_cast<int>(i);
        return -1;
    }
    Mix_Chunk* Chunk(const std::string& file) {
        if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
        Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!c) engine::Log::Error("sound: cannot read " + (file.empty() ? std::string("(no file)") : file) + ": " + Mix_GetError());
        chunks_[file] = c;  // a bad file is not tried again
        return c;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelVoice_;  // the voice each channel plays (a reused channel forgets the old one)
    int next_ = 1;
    bool open_ = false;
};

}  // namespace

std::shared_ptr<engine::IAudioDevice> MakeAudioDevice() {
    auto a = std::make_shared<MixerAudio>();
    if (a->Open()) return a;
    return std::make_shared<engine::SilentAudio>();
}

}  // namespace sdlbackend

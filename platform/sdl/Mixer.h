#pragma once
// The game's own mixer: WAV clips summed into one mono 16-bit stream at the rate the
// clips are made in, so the device is opened in their format and nothing is
// converted or copied at load. Short clips (effects, voices) are read whole, once,
// and shared by every voice that plays them; long ones (music) are read from their
// file as they play, a buffer at a time, so a piece of music costs an open file
// rather than its whole length in memory. A clip in another WAV format is
// converted once when it is read (and then kept whole).
//
// Threads: Mix runs on the audio thread; everything else on the main thread. One
// lock guards the voices; the audio thread never allocates, frees or opens files.
// It does read the music files, a few kilobytes per buffer.
//
// No SDL in here: the device around it (Audio.cpp) is the only part that knows SDL,
// and the tests drive the mixer directly.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sdlbackend {

// The clips' format, made by the sound generator.
constexpr int kMixRate = 22050;

// Where the samples of a RIFF/WAVE file are and how they are laid out.
struct WavInfo {
    int format = 0;  // 1 = integer PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int64_t dataOffset = 0;
    int64_t dataBytes = 0;  // clamped to what the file really holds
    int64_t frames() const { return channels > 0 && bits > 0 ? dataBytes / (channels * (bits / 8)) : 0; }
    bool mixFormat() const { return format == 1 && channels == 1 && bits == 16 && rate == kMixRate; }
};
// Reads the header of an open file; nullopt (with the reason in `why`) when the file
// is not integer PCM of 8 or 16 bits, one or two channels, a sane rate.
std::optional<WavInfo> ReadWavInfo(std::FILE* f, std::string* why = nullptr);

class Mixer {
public:
    // Files with more sample data than this are streamed (every music piece is).
    static constexpr int64_t kStreamBytes = 256 * 1024;

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Returns a voice id (> 0, never reused), or 0 when the file cannot be played
    // (logged once per file).
    int Play(const std::string& file, float volume, bool loop);
    void Stop(int voice);
    void Pause(int voice, bool paused);
    void SetVolume(int voice, float volume);
    // Gains over every voice's own volume: music (the streamed clips) and the rest.
    void SetGroupGains(float music, float effects);
    bool IsPlaying(int voice);

    // True while some voice would be heard: playing, not paused, volume above 0.
    // When nothing would, the device can stop pulling buffers.
    bool Audible();
    // Moves every running voice on by `frames` without output: keeps the clips'
    // time while the device is paused, still opening, or missing.
    void Advance(int64_t frames);
    // Audio thread: the next `frames` samples of the sum of all voices.
    void Mix(int16_t* out, int frames);

    // Main thread, once a frame: closes and frees the voices that have ended.
    void Collect();
    // Lets go of every whole clip no voice plays (a scene change).
    void ReleaseUnused();

    // What the mixer holds: whole clips kept (cache and voices), their bytes, voices.
    size_t clipsHeld();
    size_t bytesHeld();
    size_t voices();

private:
    struct Pcm {
        std::vector<int16_t> samples;
    };
    struct Voice {
        int id = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool done = false;
        std::shared_ptr<const Pcm> pcm;  // a whole clip, or
        std::FILE* stream = nullptr;     // a file read as it plays
        int64_t dataOffset = 0;
        int64_t frames = 0;
        int64_t pos = 0;       // next frame to play
        int64_t filePos = -1;  // where the stream's file stands (-1: unknown)
        // The stream's read buffer, ours rather than stdio's, so that the audio
        // thread's first read does not allocate one.
        std::unique_ptr<char[]> streamBuffer;
    };

    std::shared_ptr<const Pcm> LoadWhole(const std::string& file, std::FILE* f, const WavInfo& info);
    void Refuse(const std::string& file, const std::string& why);
    static void MoveOn(Voice& v, int64_t frames);
    static void MixWhole(Voice& v, int32_t* acc, int frames, int gain);
    static void MixStream(Voice& v, int32_t* acc, int frames, int gain);

    std::mutex lock_;
    std::vector<Voice> voices_;
    std::map<std::string, std::shared_ptr<const Pcm>> cache_;
    std::set<std::string> refused_;
    int next_ = 1;
    float musicGain_ = 1, effectsGain_ = 1;
    int GainOf(const Voice& v) const { return Gain(v.volume * (v.stream ? musicGain_ : effectsGain_)); }
    static int Gain(float volume);
};

}  // namespace sdlbackend

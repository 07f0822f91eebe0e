/*
 * Mixes the playing voices into mono 16-bit buffers for the audio thread. Play turns a file into a
 * voice: long files already in the mix format are streamed from disk, others are read whole,
 * converted and cached by name. Mix, or Advance when no device pulls buffers, moves voices on and
 * marks them done; Collect removes them later. One lock guards voices, cache and gains, while Play
 * opens and converts files outside it so mixing is not held up. The refused list has no lock, so
 * Play must stay on one thread.
 */
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"

namespace sdlbackend {

namespace {

// Samples summed per pass of the audio thread (on its stack).
constexpr int kBlock = 1024;
// A clip read whole may hold at most this many frames after conversion (about ten
// minutes): a damaged or foreign file must not take the game's memory.
constexpr int64_t kMaxWholeFrames = int64_t(kMixRate) * 600;
// The read buffer of a streamed file: about three quarters of a second of music,
// so its file is read some twice a second rather than at every buffer.
constexpr size_t kStreamBuffer = 32 * 1024;

// Built byte by byte, so the result does not depend on the machine's byte order: 22 56 00 00 (hex)
// gives 0x5622, or 22050. The top byte is widened first because shifting it by 24 as an int could
// overflow.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t Sample16(const unsigned char* p) { return static_cast<int16_t>(Le16(p)); }

}  // namespace

// Walks the chunks until the sound data is found, then checks the format. The file stays open and
// belongs to the caller, its position is left wherever reading stopped, and why is written only on
// failure.
std::optional<WavInfo> ReadWavInfo(std::FILE* f, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<WavInfo> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!f || std::fseek(f, 0, SEEK_END) != 0) return fail("cannot be read");
    const long fileSize = std::ftell(f);
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) return fail("cannot be read");
    unsigned char hdr[12];
    if (std::fread(hdr, 1, 12, f) != 12 || std::memcmp(hdr, "RIFF", 4) != 0 ||
        std::memcmp(hdr + 8, "WAVE", 4) != 0)
        return fail("is not a WAV file");
    WavInfo info;
    bool haveFmt = false;
    int64_t at = 12;
    for (;;) {
        unsigned char ch[8];
        if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0 || std::fread(ch, 1, 8, f) != 8)
            return fail(haveFmt ? "has no sound data" : "has no format chunk");
        // Held in 64 bits so that a huge size in a damaged file cannot wrap when added to the
        // position.
        const int64_t size = Le32(ch + 4);
        at += 8;
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, f) != 16) return fail("has a short format chunk");
            info.format = Le16(fmt);
            info.channels = Le16(fmt + 2);
            info.rate = static_cast<int>(Le32(fmt + 4));
            info.bits = Le16(fmt + 14);
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFmt) return fail("has its sound data before its format");
            info.dataOffset = at;
            info.dataBytes =
                std::clamp<int64_t>(fileSize - at, 0, size);  // a cut-off file plays what it holds
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6. Without the padding byte
        // the next header would be read one byte off.
        at += size + (size & 1);
        if (at >= fileSize) return fail(haveFmt ? "has no sound data" : "has no format chunk");
    }
    if (info.format != 1) return fail("is not plain PCM");
    if (info.channels != 1 && info.channels != 2) return fail("has neither one nor two channels");
    if (info.bits != 8 && info.bits != 16) return fail("has neither 8 nor 16 bits a sample");
    if (info.rate < 4000 || info.rate > 192000) return fail("has an unusable sample rate");
    return info;
}

// Takes no lock, so nothing may still be calling into the mixer by now.
Mixer::~Mixer() {
    for (auto& v : voices_)
        if (v.stream) std::fclose(v.stream);
}

void Mixer::Refuse(const std::string& file, const std::string& why) {
    // Only the first insertion logs, so a sound asked for again and again gives one line. Play
    // also checks this set and does not try the file again.
    if (refused_.insert(file).second)
        engine::Log::Error("sound: " + (file.empty() ? std::string("(no file)") : file) + " " + why);
}

// Returns null after refusing the file. The caller keeps f and closes it either way.
std::shared_ptr<const Mixer::Pcm> Mixer::LoadWhole(const std::string& file, std::FILE* f,
                                                   const WavInfo& info) {
    const int bytesPerFrame = info.channels * info.bits / 8;
    const int64_t inFrames = info.frames();
    // 88,200 frames at 44.1 kHz become 44,100 at 22.05 kHz; the length is rounded down.
    const int64_t outFrames = info.rate == kMixRate ? inFrames : inFrames * kMixRate / info.rate;
    // Has to come before the buffers below are allocated, or the limit would protect nothing.
    if (outFrames > kMaxWholeFrames) {
        Refuse(file, "is too long to play");
        return nullptr;
    }
    std::vector<unsigned char> raw(static_cast<size_t>(inFrames * bytesPerFrame));
    if (std::fseek(f, static_cast<long>(info.dataOffset), SEEK_SET) != 0 ||
        std::fread(raw.data(), 1, raw.size(), f) != raw.size()) {
        Refuse(file, "cannot be read");
        return nullptr;
    }
    // Mono 16-bit at the file's rate first...
    std::vector<int16_t> mono(static_cast<size_t>(inFrames));
    for (int64_t i = 0; i < inFrames; ++i) {
        const unsigned char* p = raw.data() + i * bytesPerFrame;
        int sum = 0;
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
        // Channels are summed as int and then averaged: two of 30000 make 60000, which would not
        // fit 16 bits, and end as 30000.
        for (int c = 0; c < info.channels; ++c)
            sum += info.bits == 16 ? Sample16(p + 2 * c) : (int(p[c]) - 128) * 256;
        mono[static_cast<size_t>(i)] = static_cast<int16_t>(sum / info.channels);
    }
    auto pcm = std::make_shared<Pcm>();
    if (info.rate == kMixRate) {
        pcm->samples = std::move(mono);
        return pcm;
    }
    // ...then to the mix rate, by straight lines between neighbours: clips in another
    // rate are a fallback for content made elsewhere, not the game's own.
    pcm->samples.resize(static_cast<size_t>(outFrames));
    for (int64_t i = 0; i < outFrames; ++i) {
        // From 11,025 Hz, output frame 3 falls at 1.5: halfway between samples 1 and 2, so 100 and
        // 200 give 150. At the end the last sample is repeated instead of reading past it.
        const double src = static_cast<double>(i) * info.rate / kMixRate;
        const auto k = static_cast<int64_t>(src);
        const double t = src - static_cast<double>(k);
        const int a = mono[static_cast<size_t>(std::min(k, inFrames - 1))];
        const int b = mono[static_cast<size_t>(std::min(k + 1, inFrames - 1))];
        pcm->samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
    return pcm;
}

// Fixed point with 12 fraction bits: 0.5 becomes 2048, and the mixing loops shift right by 12 to
// undo it. Volumes below 1/8192 round to 0.
int Mixer::Gain(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 4096)); }

void Mixer::SetGroupGains(float music, float effects) {
    std::lock_guard<std::mutex> g(lock_);
    musicGain_ = std::clamp(music, 0.f, 1.f);
    effectsGain_ = std::clamp(effects, 0.f, 1.f);
}

// Returns the new voice's id, or 0 when the file cannot be used.
int Mixer::Play(const std::string& file, float volume, bool loop) {
    Collect();
    Voice v;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    std::shared_ptr<const Pcm> cached;
    {
        std::lock_guard<std::mutex> g(lock_);
        if (auto it = cache_.find(file); it != cache_.end()) cached = it->second;
    }
    if (cached) {
        v.pcm = std::move(cached);
        v.frames = static_cast<int64_t>(v.pcm->samples.size());
    } else {
        if (refused_.count(file)) return 0;
        std::FILE* f = file.empty() ? nullptr : std::fopen(file.c_str(), "rb");
        if (!f) {
            Refuse(file, "cannot be opened");
            return 0;
        }
        std::string why;
        auto info = ReadWavInfo(f, &why);
        if (!info) {
            std::fclose(f);
            Refuse(file, why);
            return 0;
        }
        // Streaming needs the mix format because MixStream adds the file's samples unconverted; a
        // long clip in another format is read whole instead.
        if (info->mixFormat() && info->dataBytes > kStreamBytes) {
            v.stream = f;
            v.streamBuffer.reset(new char[kStreamBuffer]);
            std::setvbuf(f, v.streamBuffer.get(), _IOFBF, kStreamBuffer);
            v.dataOffset = info->dataOffset;
            v.frames = info->frames();
        } else {
            v.pcm = LoadWhole(file, f, *info);
            std::fclose(f);
            if (!v.pcm) return 0;
            v.frames = static_cast<int64_t>(v.pcm->samples.size());
            // This guard ends with the block, before the one below locks again: a std::mutex must
            // not be locked twice by one thread.
            std::lock_guard<std::mutex> g(lock_);
            cache_[file] = v.pcm;
        }
    }
    std::lock_guard<std::mutex> g(lock_);
    v.id = next_++;
    if (v.frames <= 0) v.done = true;  // an empty clip has ended as it starts
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::Stop(int voice) {
    std::FILE* close = nullptr;
    {
        std::lock_guard<std::mutex> g(lock_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
        if (it == voices_.end()) return;
        close = it->stream;
        voices_.erase(it);
    }
    if (close) std::fclose(close);
}

void Mixer::Pause(int voice, bool paused) {
    std::lock_guard<std::mutex> g(lock_);
    for (auto& v : voices_)
        if (v.id == voice) v.paused = paused;
}

void Mixer::SetVolume(int voice, float volume) {
    std::lock_guard<std::mutex> g(lock_);
    for (auto& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.f, 1.f);
}

bool Mixer::IsPlaying(int voice) {
    std::lock_guard<std::mutex> g(lock_);
    // A paused voice answers false too, though it still exists and can go on.
    for (auto& v : voices_)
        if (v.id == voice) return !v.done && !v.paused;
    return false;
}

// A voice at gain 0 does not count, so the device may be paused while Advance keeps that voice's
// time.
bool Mixer::Audible() {
    std::lock_guard<std::mutex> g(lock_);
    for (auto& v : voices_)
        if (!v.done && !v.paused && GainOf(v) > 0) return true;
    return false;
}

// The caller holds the lock. A loop keeps the remainder: at 900 of 1000 frames, moving 250 leads
// to 150. An empty clip must end first, or the remainder would divide by zero.
void Mixer::MoveOn(Voice& v, int64_t frames) {
    if (v.done || v.paused) return;
    if (v.frames <= 0) {
        v.done = true;
        return;
    }
    v.pos += frames;
    if (v.loop)
        v.pos %= v.frames;
    else if (v.pos >= v.frames)
        v.done = true;
}

void Mixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> g(lock_);
    for (auto& v : voices_) MoveOn(v, frames);
}

void Mixer::MixWhole(Voice& v, int32_t* acc, int frames, int gain) {
    const int16_t* s = v.pcm->samples.data();
    int done = 0;
    while (done < frames && !v.done) {
        // Never reads across the clip's end; MoveOn then wraps a loop to its start or ends the
        // voice. A 300-frame loop at 200, asked for 1024, gives 100, 300, 300, 300 and 24.
        const int n = static_cast<int>(std::min<int64_t>(frames - done, v.frames - v.pos));
        const int16_t* from = s + v.pos;
        for (int i = 0; i < n; ++i) acc[done + i] += (from[i] * gain) >> 12;
        done += n;
        MoveOn(v, n);
    }
}

// The buffer holds kBlock samples, so frames must not exceed that; Mix splits its work to match.
void Mixer::MixStream(Voice& v, int32_t* acc, int frames, int gain) {
    unsigned char buf[2 * kBlock];
    int done = 0;
    while (done < frames && !v.done) {
        const int n = static_cast<int>(std::min<int64_t>(frames - done, v.frames - v.pos));
        const int64_t at = v.dataOffset + 2 * v.pos;
        // Reading on in sequence needs no seek. One is due when a loop wraps, or when the voice
        // moved on without reading, at gain 0 or through Advance.
        if (v.filePos != at && std::fseek(v.stream, static_cast<long>(at), SEEK_SET) != 0) {
            v.done = true;
            return;
        }
        // A short read is not an error: the loop asks for the rest, and only a read of nothing
        // ends the voice.
        const auto got = static_cast<int>(std::fread(buf, 2, static_cast<size_t>(n), v.stream));
        v.filePos = at + 2 * got;
        for (int i = 0; i < got; ++i) acc[done + i] += (Sample16(buf + 2 * i) * gain) >> 12;
        if (got == 0) {
            // The file shrank or went away under the game: this voice ends, the rest play on.
            v.done = true;
            return;
        }
        done += got;
        MoveOn(v, got);
    }
}

// Runs on the audio thread and fills the whole buffer, with zeros when no voice sounds. Work goes
// in blocks: 2500 frames are mixed as 1024, 1024 and 452.
void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> g(lock_);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        // Summed in 32 bits and cut to range only at the end: two voices at 30000 make 60000 and
        // come out as 32767, where 16-bit sums would wrap into noise.
        int32_t acc[kBlock] = {};
        for (auto& v : voices_) {
            if (v.done || v.paused) continue;
            const int gain = GainOf(v);
            if (gain == 0)
                MoveOn(v, n);  // silent, but its time runs
            else if (v.pcm)
                MixWhole(v, acc, n, gain);
            else
                MixStream(v, acc, n, gain);
        }
        for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767));
        out += n;
        frames -= n;
    }
}

// Mixing only marks voices done, so the audio thread neither closes files nor frees clips. The
// ended ones are moved out under the lock, and the rest keep their order.
void Mixer::Collect() {
    std::vector<Voice> ended;
    {
        std::lock_guard<std::mutex> g(lock_);
        auto firstDone =
            std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; });
        std::move(firstDone, voices_.end(), std::back_inserter(ended));
        voices_.erase(firstDone, voices_.end());
    }
    // Closed and freed here, on the main thread, outside the lock.
    for (auto& v : ended)
        if (v.stream) std::fclose(v.stream);
}

void Mixer::ReleaseUnused() {
    Collect();
    std::lock_guard<std::mutex> g(lock_);
    cache_.clear();  // a clip still playing lives on in its voice until it ends
}

size_t Mixer::clipsHeld() {
    std::lock_guard<std::mutex> g(lock_);
    // A set of pointers, so a clip in the cache and in two voices counts once. Streamed voices
    // hold no clip and are left out.
    std::set<const Pcm*> held;
    for (auto& [file, pcm] : cache_) held.insert(pcm.get());
    for (auto& v : voices_)
        if (v.pcm) held.insert(v.pcm.get());
    return held.size();
}

size_t Mixer::bytesHeld() {
    std::lock_guard<std::mutex> g(lock_);
    std::set<const Pcm*> held;
    for (auto& [file, pcm] : cache_) held.insert(pcm.get());
    for (auto& v : voices_)
        if (v.pcm) held.insert(v.pcm.get());
    size_t bytes = 0;
    for (const Pcm* p : held) bytes += p->samples.size() * sizeof(int16_t);
    // Each streamed voice opened the file for itself, so each adds a read buffer, even when two
    // play the same file.
    for (auto& v : voices_)
        if (v.stream) bytes += kStreamBuffer;
    return bytes;
}

// Includes voices that have ended but were not yet collected.
size_t Mixer::voices() {
    std::lock_guard<std::mutex> g(lock_);
    return voices_.size();
}

}  // namespace sdlbackend

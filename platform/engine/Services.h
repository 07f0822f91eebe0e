#pragma once
// Interfaces to what the platform provides. Each has a real implementation in a
// backend and a twin for tests; the program's main and the test harness pick a set.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// ---------------------------------------------------------------------------
// Clock: seconds since 1970-01-01 UTC, and the local zone's offset.
class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t UtcNowSeconds() const = 0;
    virtual int LocalOffsetSeconds() const = 0;  // local = utc + offset
};

class SystemClock : public IClock {
public:
    int64_t UtcNowSeconds() const override;
    int LocalOffsetSeconds() const override;
};

// A clock that stands where it is set; tests and the driver move it by hand.
class ManualClock : public IClock {
public:
    explicit ManualClock(int64_t utc = 1798761600 /* 2027-01-01T00:00:00Z */, int offset = 0)
        : utc_(utc), offset_(offset) {}
    int64_t UtcNowSeconds() const override { return utc_; }
    int LocalOffsetSeconds() const override { return offset_; }
    void Set(int64_t utc) { utc_ = utc; }
    void Advance(int64_t s) { utc_ += s; }
    void SetOffset(int o) { offset_ = o; }

private:
    int64_t utc_;
    int offset_;
};

// "2027-01-01T12:00:00Z" <-> seconds. Returns nullopt on a malformed text.
std::optional<int64_t> ParseIsoUtc(const std::string& text);
std::string FormatIsoUtc(int64_t utc);

// ---------------------------------------------------------------------------
// Uniform random source. Range(int) excludes max, Range(float) includes it, as the
// game's formulas expect.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(gen_);
    }
    float Value() { return Range(0.f, 1.f); }

private:
    std::mt19937_64 gen_;
};

// ---------------------------------------------------------------------------
// Key-value preference store (int, float, text). Every setter is durable when it
// returns. Implemented over SQLite in platform/store; an in-memory twin for tests.
class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;
    // Goes up with every change of a value (set, delete): what a reader keeps of the
    // store (a setting read every frame) is good while the revision is the same.
    uint64_t revision() const { return revision_; }
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual bool SetInt(const std::string& key, int v) = 0;
    virtual bool SetFloat(const std::string& key, float v) = 0;
    virtual bool SetString(const std::string& key, const std::string& v) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    // One player action, one commit. Between HoldWrites and ReleaseWrites the setters
    // change the values in memory only (and answer whether the store is taking writes
    // at all); ReleaseWrites writes everything they changed in one transaction and
    // answers whether it reached the disk. Holds nest: only the outermost release
    // writes. The world holds the store for every frame (World::Step) and releases it
    // in World::Commit. A store without a disk has nothing to hold.
    virtual void HoldWrites() {}
    virtual bool ReleaseWrites() { return true; }

protected:
    void Changed() { ++revision_; }

private:
    uint64_t revision_ = 0;
};

// What a reader works out from the store and keeps until a value in it changes (a
// setting read every frame). Kept in the world's slots, one per kind of reading:
//   struct Mine : PrefsReading<Value> {};  ...  world.slots.Own<Mine>().Get(prefs, read)
template <class T>
struct PrefsReading {
    template <class Read>
    const T& Get(IPrefsStore& store, Read&& read) {
        if (store_ != &store || revision_ != store.revision()) {
            value_ = read(store);
            store_ = &store;
            revision_ = store.revision();
        }
        return value_;
    }

private:
    const IPrefsStore* store_ = nullptr;
    uint64_t revision_ = 0;
    T value_{};
};

class MemoryPrefsStore : public IPrefsStore {
public:
    std::optional<int> GetInt(const std::string& key) override;
    std::optional<float> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
    bool SetInt(const std::string& key, int v) override;
    bool SetFloat(const std::string& key, float v) override;
    bool SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;

private:
    struct Value {
        int kind;
        int i;
        float f;
        std::string s;
    };
    std::vector<std::pair<std::string, Value>> values_;
    Value* Find(const std::string& key);
};

// ---------------------------------------------------------------------------
// Audio output. The engine's AudioSource talks to this; the SDL backend mixes for
// real, the headless twin stays silent but keeps time so clips still "end".
struct AudioClipInfo {
    std::string path;  // resource path without extension
    std::string file;  // file that holds it
    float length = 0;  // seconds
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Returns a voice id (>0) or 0 when the clip could not be played.
    virtual int Play(const AudioClipInfo& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) = 0;
    // Called once per frame with the unscaled frame time (the headless twin counts with it).
    virtual void Tick(float /*unscaledDt*/) {}
    // A scene change: lets go of the sound data no voice is playing, so the clips of
    // the scene left behind do not stay in memory; they are read again when played.
    virtual void ReleaseUnused() {}
    // The window is in the background: effects go quiet and music is lowered (or plays
    // on with `keepMusic`); false brings both back. Voices keep their time meanwhile.
    virtual void SetBackground(bool background, bool keepMusic) {
        background_ = background;
        keepMusic_ = keepMusic;
    }
    bool background() const { return background_; }
    bool keepsMusic() const { return keepMusic_; }

private:
    bool background_ = false;
    bool keepMusic_ = false;
};

class SilentAudio : public IAudioDevice {
public:
    int Play(const AudioClipInfo& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) override;
    void Tick(float dt) override;
    int playCount() const { return plays_; }
    // The clips started so far, oldest first (tests listen with this).
    const std::vector<std::string>& history() const { return history_; }

private:
    struct Voice {
        int id;
        float left;
        bool loop;
        bool paused;
        float length;
    };
    std::vector<Voice> voices_;
    std::vector<std::string> history_;
    int next_ = 1;
    int plays_ = 0;
};

// ---------------------------------------------------------------------------
// What the operating system offers beside the window.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    // Locale names as the environment gives them ("es_ES.UTF-8", "ja", "zh_TW"…).
    virtual std::string SystemLocale() const = 0;
    virtual void SetKeepAwake(bool on) = 0;
};

class NullPlatform : public IPlatform {
public:
    explicit NullPlatform(std::string locale = "en_US") : locale_(std::move(locale)) {}
    void Quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    std::string SystemLocale() const override { return locale_; }
    void SetLocale(std::string l) { locale_ = std::move(l); }
    void SetKeepAwake(bool on) override { keepAwake = on; }
    std::vector<std::string> openedUrls;
    bool keepAwake = false;

private:
    std::string locale_;
    bool quit_ = false;
};

// ---------------------------------------------------------------------------
// Desktop notifications: the session's notification service when there is one. The
// game only ever shows its daily reminder through it.
class INotifier {
public:
    virtual ~INotifier() = default;
    // Whether a notification service is there to take notifications.
    virtual bool Available() = 0;
    // Hands one notification to the service; false when it could not.
    virtual bool Show(const std::string& title, const std::string& body) = 0;
};

// The twin: no service unless a test says there is one; keeps what was shown.
class MemoryNotifier : public INotifier {
public:
    explicit MemoryNotifier(bool available = false) : available_(available) {}
    bool Available() override { return available_; }
    bool Show(const std::string& title, const std::string& body) override {
        if (!available_) return false;
        shown.push_back({title, body});
        return true;
    }
    void SetAvailable(bool on) { available_ = on; }
    struct Shown {
        std::string title, body;
    };
    std::vector<Shown> shown;

private:
    bool available_;
};

// The system locale from LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order.
std::string LocaleFromEnvironment();

}  // namespace engine

/*
 * Reads the system clock, converts between UTC seconds and ISO text, and implements the in-memory
 * preference store, the silent audio device and the locale lookup. Both text conversions go
 * through a pair of day-count functions that undo each other, and the parser uses the round trip
 * to refuse impossible dates. Each write to the store raises its revision, which tells cached
 * readings to refresh. Silent voices run down by the time handed to Tick, so without those calls a
 * clip does not end by itself.
 */
#include "platform/engine/Services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

int64_t SystemClock::UtcNowSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetSeconds() const {
    // The offset holds for this moment, daylight saving included, so it can differ between two
    // calls.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 2027-01-01 becomes year 2026,
    // era 5, year 26 of the era, day 306 of the year and day 9802 of the era: 5 * 146097 + 9802 -
    // 719468 = 20819.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// The inverse of DaysFromCivil: 20819 gives era 5, day 9802, year 26, day 306, and so 2027-01-01
// again.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}
}  // namespace

std::optional<int64_t> ParseIsoUtc(const std::string& t) {
    int Y, M, D, h, m, s;
    char tail = 0;
    // The length is tested first, so the fixed positions indexed below exist.
    if (t.size() != 20 ||
        std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &Y, &M, &D, &h, &m, &s, &tail) != 7 ||
        tail != 'Z' || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    // %2d accepts a sign, hence the tests for negatives. Second 60 passes and counts as second 0
    // of the next minute.
    if (M < 1 || M > 12 || D < 1 || D > 31 || h > 23 || m > 59 || s > 60 || h < 0 || m < 0 || s < 0)
        return std::nullopt;
    int64_t days = DaysFromCivil(Y, static_cast<unsigned>(M), static_cast<unsigned>(D));
    int64_t y2;
    unsigned m2, d2;
    // A day past the month's end comes back as another date: 31 April returns as 1 May, so the
    // months differ.
    CivilFromDays(days, y2, m2, d2);
    if (m2 != static_cast<unsigned>(M) || d2 != static_cast<unsigned>(D)) return std::nullopt;  // 31 April
    return days * 86400 + h * 3600 + m * 60 + s;
}

std::string FormatIsoUtc(int64_t utc) {
    // Rounds down before 1970 too: -1 gives day -1 and remainder 86399, which prints as
    // 1969-12-31T23:59:59Z.
    int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    int64_t rem = utc - days * 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

// ---------------------------------------------------------------------------

MemoryPrefsStore::Value* MemoryPrefsStore::Find(const std::string& key) {
    // The pointer is into the vector, so use it before a key is added or removed.
    for (auto& [k, v] : values_)
        if (k == key) return &v;
    return nullptr;
}
std::optional<int> MemoryPrefsStore::GetInt(const std::string& key) {
    auto* v = Find(key);
    // Kinds are 0 int, 1 float and 2 text. A value stored as another kind reads as absent and is
    // not converted.
    if (!v || v->kind != 0) return std::nullopt;
    return v->i;
}
std::optional<float> MemoryPrefsStore::GetFloat(const std::string& key) {
    auto* v = Find(key);
    if (!v || v->kind != 1) return std::nullopt;
    return v->f;
}
std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) {
    auto* v = Find(key);
    if (!v || v->kind != 2) return std::nullopt;
    return v->s;
}
bool MemoryPrefsStore::SetInt(const std::string& key, int x) {
    // Raised even when the new value equals the old one, which costs a PrefsReading one extra
    // read.
    Changed();
    if (auto* v = Find(key))
        *v = Value{0, x, 0, {}};
    else
        values_.push_back({key, Value{0, x, 0, {}}});
    return true;
}
bool MemoryPrefsStore::SetFloat(const std::string& key, float x) {
    Changed();
    if (auto* v = Find(key))
        *v = Value{1, 0, x, {}};
    else
        values_.push_back({key, Value{1, 0, x, {}}});
    return true;
}
bool MemoryPrefsStore::SetString(const std::string& key, const std::string& x) {
    Changed();
    if (auto* v = Find(key))
        *v = Value{2, 0, 0, x};
    else
        values_.push_back({key, Value{2, 0, 0, x}});
    return true;
}
bool MemoryPrefsStore::HasKey(const std::string& key) { return Find(key) != nullptr; }
bool MemoryPrefsStore::DeleteKey(const std::string& key) {
    Changed();
    std::erase_if(values_, [&](auto& kv) { return kv.first == key; });
    return true;
}
bool MemoryPrefsStore::DeleteAll() {
    Changed();
    values_.clear();
    return true;
}

// ---------------------------------------------------------------------------

int SilentAudio::Play(const AudioClipInfo& clip, float, bool loop) {
    // Ids count up from 1 and are not reused, so a stale id cannot stop a later voice.
    int id = next_++;
    voices_.push_back(Voice{id, clip.length, loop, false, clip.length});
    history_.push_back(clip.path);
    ++plays_;
    return id;
}
void SilentAudio::Stop(int voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}
void SilentAudio::Pause(int voice, bool paused) {
    for (auto& v : voices_)
        if (v.id == voice) v.paused = paused;
}
void SilentAudio::SetVolume(int, float) {}
bool SilentAudio::IsPlaying(int voice) {
    // A paused voice answers false but stays in the list and can resume.
    for (auto& v : voices_)
        if (v.id == voice) return !v.paused;
    return false;
}
void SilentAudio::Tick(float dt) {
    for (auto& v : voices_) {
        if (v.paused) continue;
        v.left -= dt;
        // A loop of 2 s with 0.5 s left and a step of 3 s goes to -2.5, then wraps to 1.5. The
        // length test keeps a zero-length loop from spinning here forever.
        if (v.loop && v.length > 0)
            while (v.left <= 0) v.left += v.length;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0; });
}

std::string LocaleFromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        // LANGUAGE may hold a priority list "de:en".
        if (auto colon = s.find(':'); colon != std::string::npos) s = s.substr(0, colon);
        // Plain C locales name no language, so the next variable is tried: LC_ALL=C with
        // LANG=es_ES.UTF-8 gives the latter.
        if (s.empty() || s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        return s;
    }
    return "en_US";
}

}  // namespace engine

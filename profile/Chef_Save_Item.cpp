#include "profile/Chef_Save_Item.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "BuildConfig.h"
#include "data/GlobalDefine.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/World.h"
#include "profile/Cryptolect.h"
#include "profile/My.h"
#include "profile/PassPoints.h"
#include "profile/TimeText.h"

namespace Info {
namespace {

// Every stored field, in stored order. One list drives writing, reading, comparing
// and the driver's field access, so they cannot drift apart.
template <class Record, class F>
void ForEachField(Record& r, F&& f) {
    f("meat_Level", r.meat_Level);
    f("grill_Level", r.grill_Level);
    f("scraper_Level", r.scraper_Level);
    f("breakTime_Level", r.breakTime_Level);
    f("meat_SaveCount", r.meat_SaveCount);
    f("scraper_Count", r.scraper_Count);
    f("breakTime_Count", r.breakTime_Count);
    f("kitchen_Level", r.kitchen_Level);
    f("storage_Level", r.storage_Level);
    f("heart_Level", r.heart_Level);
    f("interior_Level", r.interior_Level);
    f("save_Money", r.save_Money);
    f("save_Ruby", r.save_Ruby);
    f("autoGrill_Level", r.autoGrill_Level);
    f("fullSteak_Level", r.fullSteak_Level);
    f("oil_Level", r.oil_Level);
    f("fullSteak_Count", r.fullSteak_Count);
    f("play_Time", r.play_Time);
    f("pass_Time", r.pass_Time);
    f("daily_Pass_Time", r.daily_Pass_Time);
    f("pass_Heart", r.pass_Heart);
    f("daily_Pass_Heart", r.daily_Pass_Heart);
    f("pass_Coin_Bonus", r.pass_Coin_Bonus);
    f("daily_Pass_CoinBonus", r.daily_Pass_CoinBonus);
    f("pass_Ruby_Bonus", r.pass_Ruby_Bonus);
    f("daily_Pass_RubyBonus", r.daily_Pass_RubyBonus);
    f("pass_Daily_WaitTime", r.pass_Daily_WaitTime);
    f("pass_WaitTime", r.pass_WaitTime);
    f("save_Temple_Open_Time", r.save_Temple_Open_Time);
    f("first_Time", r.first_Time);
    f("save_ADD_Mail_AD_Time", r.save_ADD_Mail_AD_Time);
    f("save_Mail_AD_Time", r.save_Mail_AD_Time);
    f("temple_Get_Reward_Time", r.temple_Get_Reward_Time);
    f("adBox_Buff_Time", r.adBox_Buff_Time);
    f("save_Temple_LvUp_Time", r.save_Temple_LvUp_Time);
    f("save_achieve_Now_Count", r.save_achieve_Now_Count);
    f("temple_Unit_Level", r.temple_Unit_Level);
    f("isLvUp_Temple_Unit", r.isLvUp_Temple_Unit);
    f("mission_Count", r.mission_Count);
    f("passDaily", r.passDaily);
    f("passQuest", r.passQuest);
    f("quest_Current_Level", r.quest_Current_Level);
    f("quest_Current_Count", r.quest_Current_Count);
    f("temple_Open_Step", r.temple_Open_Step);
    f("isTemple_Open", r.isTemple_Open);
    f("today_Time", r.today_Time);
    f("history_Served", r.history_Served);
    f("history_Lost", r.history_Lost);
    f("history_Takings", r.history_Takings);
    f("history_BestSale", r.history_BestSale);
    f("history_Burnt", r.history_Burnt);
    f("history_Count", r.history_Count);
    f("history_Best", r.history_Best);
    f("temple_Open_Done", r.temple_Open_Done);
    f("temple_LvUp_Done", r.temple_LvUp_Done);
    f("history_Assisted", r.history_Assisted);
    f("history_BestAssisted", r.history_BestAssisted);
}

// Every field above is written by every release so far: a stored record that lacks one
// was cut or edited, not written by an older game. Fields added later go after them
// and may be missing (an older record: they keep their new-save values).
constexpr int kRequiredFields = 46;

template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Writes the JSON text the same way the JSON library would dump it, without building
// a document first (the save runs after every change): straight into one buffer, runs
// of plain characters whole, numbers without a text of their own.
class JsonWriter {
public:
    // Each thread writes into one buffer it keeps (a record's text is a few KB): no
    // buffer is filled or grown for every save, the text is copied out once.
    JsonWriter() : s_(Buffer()) {
        if (s_.size() < 4096) s_.resize(4096);
    }
    std::string Take() const { return std::string(s_.data(), at_); }
    [[gnu::always_inline]] void Put(char c) {
        *Room(1) = c;
        ++at_;
    }
    void Put(std::string_view v) {
        std::memcpy(Room(v.size()), v.data(), v.size());
        at_ += v.size();
    }
    void Value(int v) {
        char* p = Room(kIntChars);
        at_ = static_cast<size_t>(Digits(p, v) - s_.data());
    }
    template <size_t N>
    void Value(const std::array<int, N>& a) {
        char* p = Room(N * (kIntChars + 1) + 2);
        char* const start = p;
        *p++ = '[';
        for (size_t i = 0; i < N; ++i) {
            if (i) *p++ = ',';
            p = Digits(p, a[i]);
        }
        *p++ = ']';
        at_ += static_cast<size_t>(p - start);
    }
    void Value(std::string_view v) {
        Put('"');
        size_t plain = 0;
        static constexpr auto kEscaped = [] {
            std::array<bool, 256> t{};
            for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
            t['"'] = t['\\'] = true;
            return t;
        }();
        for (size_t i = 0; i < v.size(); ++i) {
            const auto c = static_cast<unsigned char>(v[i]);
            if (!kEscaped[c]) continue;
            Put(v.substr(plain, i - plain));
            plain = i + 1;
            switch (c) {
                case '"':
                    Put("\\\"");
                    break;
                case '\\':
                    Put("\\\\");
                    break;
                case '\b':
                    Put("\\b");
                    break;
                case '\f':
                    Put("\\f");
                    break;
                case '\n':
                    Put("\\n");
                    break;
                case '\r':
                    Put("\\r");
                    break;
                case '\t':
                    Put("\\t");
                    break;
                default: {
                    static const char hex[] = "0123456789abcdef";
                    const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                    Put(std::string_view(esc, sizeof esc));
                }
            }
        }
        Put(v.substr(plain));
        Put('"');
    }
    void Value(const std::string& v) { Value(std::string_view(v)); }
    template <size_t N>
    void Value(const std::array<std::string, N>& a) {
        Put('[');
        for (size_t i = 0; i < N; ++i) {
            if (i) Put(',');
            Value(a[i]);
        }
        Put(']');
    }

private:
    static constexpr size_t kIntChars = 11;  // "-2147483648"
    // The decimal digits of v at p (room for kIntChars), two at a time; returns the end.
    static char* Digits(char* p, int v) {
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        unsigned u = static_cast<unsigned>(v);
        if (v < 0) {
            *p++ = '-';
            u = 0u - u;
        }
        char tmp[10];
        char* t = tmp + sizeof tmp;
        while (u >= 100) {
            const unsigned r = u % 100;
            u /= 100;
            t -= 2;
            std::memcpy(t, kPairs + 2 * r, 2);
        }
        if (u >= 10) {
            t -= 2;
            std::memcpy(t, kPairs + 2 * u, 2);
        } else {
            *--t = static_cast<char>('0' + u);
        }
        const size_t n = static_cast<size_t>(tmp + sizeof tmp - t);
        std::memcpy(p, t, n);
        return p + n;
    }
    [[gnu::always_inline]] char* Room(size_t n) {
        if (at_ + n > s_.size()) [[unlikely]]
            Grow(n);
        return s_.data() + at_;
    }
    [[gnu::noinline]] void Grow(size_t n) { s_.resize(std::max(s_.size() * 2, at_ + n)); }
    static std::string& Buffer() {
        thread_local std::string buffer;
        return buffer;
    }
    std::string& s_;
    size_t at_ = 0;
};

// Reads one JSON value into a field when it has the field's type.
bool ReadValue(const nlohmann::json& j, int& v) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            v = static_cast<int>(u);
            return true;
        }
        auto s = j.get<int64_t>();
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
        v = static_cast<int>(s);
        return true;
    }
    return false;
}
bool ReadValue(const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
// Arrays: entries the text lacks keep their values, extra entries are ignored, an
// entry of the wrong type keeps its value and makes the read unclean.
template <class T, size_t N>
bool ReadValue(const nlohmann::json& j, std::array<T, N>& a) {
    if (!j.is_array()) return false;
    bool ok = true;
    for (size_t i = 0; i < N && i < j.size(); ++i) {
        T v = a[i];
        if (ReadValue(j[i], v))
            a[i] = v;
        else
            ok = false;
    }
    return ok;
}

}  // namespace

Chef_Save_Item& Chef_Save_Item::Singleton() { return engine::World::Current().Singleton<Chef_Save_Item>(); }

std::string Chef_Save_Item::ToJson() const {
    JsonWriter out;
    out.Put('{');
    bool first = true;
    ForEachField(*this, [&](const char* name, const auto& v) {
        if (!first) out.Put(',');
        first = false;
        // The names are plain words: no escapes to look for.
        out.Put('"');
        out.Put(name);
        out.Put("\":");
        out.Value(v);
    });
    out.Put('}');
    return out.Take();
}

nlohmann::ordered_json Chef_Save_Item::ToJsonValue() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    ForEachField(*this, [&](const char* name, const auto& v) { j[name] = v; });
    return j;
}

Chef_Save_Item::Decoded Chef_Save_Item::FromJson(const std::string& json) {
    Decoded d;
    *this = Chef_Save_Item{};
    auto j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        d.problem = "the record is not valid JSON";
        return d;
    }
    if (!j.is_object()) {
        d.problem = "the record is not a JSON object";
        return d;
    }
    d.clean = true;
    int index = 0, found = 0;
    std::string missing;
    ForEachField(*this, [&](const char* name, auto& v) {
        const bool required = index++ < kRequiredFields;
        auto it = j.find(name);
        if (it == j.end()) {
            // A field added after this record was written keeps its new-save value.
            if (required) missing += std::string(missing.empty() ? "" : ", ") + name;
            return;
        }
        ++found;
        auto copy = v;
        if (ReadValue(*it, copy)) {
            v = copy;
            if constexpr (IsArray<std::decay_t<decltype(v)>>::value) {
                if (it->size() < copy.size())
                    d.corrections += std::string(d.corrections.empty() ? "" : "; ") + name + " has " +
                                     std::to_string(it->size()) + " of " + std::to_string(copy.size()) +
                                     " entries (the rest start from new-save values)";
            }
            return;
        }
        // A partly readable array keeps its readable entries.
        if constexpr (IsArray<std::decay_t<decltype(v)>>::value) {
            if (it->is_array()) v = copy;
        }
        d.clean = false;
        if (!d.problem.empty())
            d.problem += ", ";
        else
            d.problem = "wrong type: ";
        d.problem += name;
    });
    // No field at all ("{}" or another program's object): nothing of a record is there.
    d.parsed = found > 0;
    if (!d.parsed) {
        d.clean = false;
        d.problem = "the record holds none of its fields";
        return d;
    }
    if (!missing.empty()) {
        d.clean = false;
        d.problem += std::string(d.problem.empty() ? "" : "; ") + "missing: " + missing;
    }
    return d;
}

Chef_Save_Item::Decoded Chef_Save_Item::FromStoredText(const std::string& text) {
    auto plain = Cryptolect::Decrypt(text, build::kSaveKey);
    if (!plain) {
        *this = Chef_Save_Item{};
        Decoded d;
        d.problem = text.empty() ? "the stored text is empty" : "the stored text does not decrypt";
        return d;
    }
    return FromJson(*plain);
}

std::string Chef_Save_Item::ToStoredText() const { return Cryptolect::Encrypt(ToJson(), build::kSaveKey); }

bool Chef_Save_Item::HasField(const std::string& field) const {
    bool found = false;
    ForEachField(*this, [&](const char* name, const auto&) { found = found || field == name; });
    return found;
}

bool Chef_Save_Item::SetField(const std::string& field, const nlohmann::json& value, std::string* error) {
    bool found = false, ok = false;
    ForEachField(*this, [&](const char* name, auto& v) {
        if (found || field != name) return;
        found = true;
        auto copy = v;
        if constexpr (IsArray<std::decay_t<decltype(v)>>::value) {
            // The driver writes whole arrays of the field's length.
            if (!value.is_array() || value.size() != copy.size()) return;
        }
        if (ReadValue(value, copy)) {
            v = copy;
            ok = true;
        }
    });
    if (error) *error = !found ? "no field " + field : !ok ? "wrong type for " + field : "";
    return ok;
}

bool Chef_Save_Item::operator==(const Chef_Save_Item& o) const { return ToJson() == o.ToJson(); }

void Chef_Save_Item::MarkChanged() {
    auto& w = engine::World::Current();
    // Only the world's own record is stored; a scratch copy (a decoded backup) is not.
    if (&w.Singleton<Chef_Save_Item>() != this) return;
    w.JoinCommit(this);
}

void Chef_Save_Item::MarkChangedWithBackup() {
    backupWanted_ = true;
    MarkChanged();
}

bool Chef_Save_Item::Save_Start() {
    MarkChanged();
    auto& w = engine::World::Current();
    if (w.inFrame()) return !w.archive().health().memoryOnly;
    return w.Commit();
}

void Chef_Save_Item::PrepareCommit(engine::World& w) {
    committing_ = ToStoredText();
    My& my = w.Singleton<My>();
    my.csi = committing_;
    if (my.saveWatcher) my.saveWatcher(My::SaveStage::Writing, committing_);
    w.archive().CommitSave("csi", committing_);
    if (std::exchange(backupWanted_, false)) w.archive().PushSaveBackup(committing_);
}

void Chef_Save_Item::CommitDone(engine::World& w, bool stored) {
    My& my = w.Singleton<My>();
    if (my.saveWatcher) my.saveWatcher(stored ? My::SaveStage::Written : My::SaveStage::Refused, committing_);
    committing_.clear();
}

namespace {

// Collects the corrections of one record; the log gets the field, the value it had and
// the one it has now (a time text only by its length: it may be huge).
struct RangeCheck {
    std::string changes;
    void Note(const std::string& field, const std::string& was, const std::string& now) {
        if (!changes.empty()) changes += "; ";
        changes += field + " " + was + " -> " + now;
    }
    void Int(const std::string& field, int& v, int lo, int hi = std::numeric_limits<int>::max()) {
        if (hi < lo) hi = std::numeric_limits<int>::max();  // no track to measure against
        const int fixed = std::clamp(v, lo, hi);
        if (fixed == v) return;
        Note(field, std::to_string(v), std::to_string(fixed));
        v = fixed;
    }
    template <size_t N>
    void Ints(const std::string& field, std::array<int, N>& a, int lo,
              int hi = std::numeric_limits<int>::max()) {
        for (size_t i = 0; i < N; ++i) Int(field + "[" + std::to_string(i) + "]", a[i], lo, hi);
    }
    void Time(const std::string& field, std::string& t) {
        if (t.empty() || ParseTimeText(t)) return;
        Note(field, "a text of " + std::to_string(t.size()) + " bytes that is not a time", "\"\"");
        t.clear();
    }
    template <size_t N>
    void Times(const std::string& field, std::array<std::string, N>& a) {
        for (size_t i = 0; i < N; ++i) Time(field + "[" + std::to_string(i) + "]", a[i]);
    }
};

}  // namespace

std::string Chef_Save_Item::KeepValuesInRange() {
    RangeCheck c;
    // The tops are the game's own limits; the table check at start-up asks the tables
    // for a row at every level up to them.
    using Top = Data::GlobalDefine::Data_Define;
    c.Int("meat_Level", meat_Level, 0, Top::meat_MaxLevel);
    c.Int("grill_Level", grill_Level, 0, Top::grill_MaxLevel);
    c.Int("scraper_Level", scraper_Level, 0, Top::scraper_MaxLevel);
    c.Int("breakTime_Level", breakTime_Level, 0, Top::breakTime_MaxLevel);
    c.Int("kitchen_Level", kitchen_Level, 0, Top::kitchen_MaxLevel);
    c.Int("storage_Level", storage_Level, 0, Top::storage_MaxLevel);
    c.Int("heart_Level", heart_Level, 0, Top::heart_MaxLevel);
    c.Int("interior_Level", interior_Level, 0, Top::interior_MaxLevel);
    c.Int("autoGrill_Level", autoGrill_Level, 0, Top::autoGrill_MaxLevel);
    c.Int("fullSteak_Level", fullSteak_Level, 0, Top::fullSteak_MaxLevel);
    c.Int("oil_Level", oil_Level, 0, Top::oil_MaxLevel);
    // Stocks, money and every bonus or counter: nothing in the game makes them negative.
    c.Int("meat_SaveCount", meat_SaveCount, 0);
    c.Int("scraper_Count", scraper_Count, 0);
    c.Int("breakTime_Count", breakTime_Count, 0);
    c.Int("save_Money", save_Money, 0);
    c.Int("save_Ruby", save_Ruby, 0);
    c.Int("fullSteak_Count", fullSteak_Count, 0);
    c.Int("play_Time", play_Time, 0);
    c.Int("pass_Time", pass_Time, 0);
    c.Int("daily_Pass_Time", daily_Pass_Time, 0);
    c.Int("pass_Heart", pass_Heart, 0);
    c.Int("daily_Pass_Heart", daily_Pass_Heart, 0);
    c.Int("pass_Coin_Bonus", pass_Coin_Bonus, 0);
    c.Int("daily_Pass_CoinBonus", daily_Pass_CoinBonus, 0);
    c.Int("pass_Ruby_Bonus", pass_Ruby_Bonus, 0);
    c.Int("daily_Pass_RubyBonus", daily_Pass_RubyBonus, 0);
    c.Int("pass_Daily_WaitTime", pass_Daily_WaitTime, 0);
    c.Int("pass_WaitTime", pass_WaitTime, 0);
    c.Ints("save_achieve_Now_Count", save_achieve_Now_Count, 0);
    // Units level up without a limit a player could reach (each level-up takes longer
    // than the last); the top keeps every price, time and bonus well inside 32 bits.
    c.Ints("temple_Unit_Level", temple_Unit_Level, 0, kMaxTempleUnitLevel);
    c.Ints("isLvUp_Temple_Unit", isLvUp_Temple_Unit, 0, 1);
    c.Ints("mission_Count", mission_Count, 0);
    // The pass lanes: the last row claimed, at most every row of the track.
    const int dailyRows = static_cast<int>(PassRowPoints(0).size());
    const int questRows = static_cast<int>(PassRowPoints(1).size());
    for (int lane = 0; lane < 2; ++lane) {
        c.Int("passDaily[" + std::to_string(lane) + "]", passDaily[static_cast<size_t>(lane)], 0,
              dailyRows > 0 ? dailyRows : -1);
        c.Int("passQuest[" + std::to_string(lane) + "]", passQuest[static_cast<size_t>(lane)], 0,
              questRows > 0 ? questRows : -1);
    }
    c.Int("passDaily[2]", passDaily[2], 0);
    c.Int("quest_Current_Level", quest_Current_Level, 1, Data::QuestData::kLastQuest);
    c.Int("quest_Current_Count", quest_Current_Count, 0);
    c.Int("temple_Open_Step", temple_Open_Step, 0, 20);
    c.Int("isTemple_Open", isTemple_Open, 0, 1);
    c.Ints("history_Served", history_Served, 0);
    c.Ints("history_Lost", history_Lost, 0);
    c.Ints("history_Takings", history_Takings, 0);
    c.Ints("history_BestSale", history_BestSale, 0);
    c.Ints("history_Burnt", history_Burnt, 0);
    c.Int("history_Count", history_Count, 0);
    c.Ints("history_Best", history_Best, 0);
    c.Int("temple_Open_Done", temple_Open_Done, 0, 1);
    c.Ints("temple_LvUp_Done", temple_LvUp_Done, 0, 1);
    c.Ints("history_Assisted", history_Assisted, 0, 1);
    c.Ints("history_BestAssisted", history_BestAssisted, 0, 1);

    c.Time("save_Temple_Open_Time", save_Temple_Open_Time);
    c.Time("first_Time", first_Time);
    c.Time("save_ADD_Mail_AD_Time", save_ADD_Mail_AD_Time);
    c.Times("save_Mail_AD_Time", save_Mail_AD_Time);
    c.Times("temple_Get_Reward_Time", temple_Get_Reward_Time);
    c.Times("adBox_Buff_Time", adBox_Buff_Time);
    c.Times("save_Temple_LvUp_Time", save_Temple_LvUp_Time);
    c.Time("today_Time", today_Time);
    return c.changes;
}

std::string Chef_Save_Item::CopyLoaded(const Chef_Save_Item& t) {
    // Every field but the one that is written and never read.
    std::string keepAddMail;  // it always starts again as ""
    const bool ready = ready_, backup = backupWanted_;
    *this = t;
    ready_ = ready;
    backupWanted_ = backup;
    save_ADD_Mail_AD_Time = keepAddMail;
    std::string changes = KeepValuesInRange();
    // A mail never claimed counts as claimed yesterday.
    const std::string yesterday = TimeToText(UtcNow() - kSecondsPerDay);
    for (auto& m : save_Mail_AD_Time)
        if (m.empty()) m = yesterday;
    return changes;
}

bool Chef_Save_Item::KeepAside(const std::string& text, const std::string& reason) {
    if (text.empty()) return true;  // nothing to keep
    return engine::World::Current().archive().QuarantineSave(text, reason);
}

void Chef_Save_Item::Load_Start() {
    ready_ = true;
    My& my = My::Singleton();
    const std::string stored = my.csi;
    Chef_Save_Item loaded;
    auto d = loaded.FromStoredText(stored);
    if (d.parsed && d.clean) {
        loadStatus_ = LoadStatus::Ok;
        std::string changes = CopyLoaded(loaded);
        if (!d.corrections.empty()) changes = d.corrections + (changes.empty() ? "" : "; " + changes);
        if (changes.empty()) return;
        // Readable, but holding values the game never writes (an edited or damaged
        // record). Play goes on with the nearest sound values; the text as it was is
        // kept aside first, and only then is the corrected record stored, so an
        // enormous field is written once into the quarantine and never again.
        engine::Log::Warning("===> save record values out of range, corrected: " + changes);
        if (KeepAside(stored, "values out of range: " + changes)) {
            Save_Start();
        } else {
            engine::Log::Error(
                "===> the save text with values out of range could not be kept aside; it is left as it is");
        }
        return;
    }

    // The stored text cannot be read as it is. Keep it aside before anything else.
    engine::Log::Warning("===> save record unreadable: " + d.problem);
    auto* archive = &engine::World::Current().archive();
    const bool keptAside = KeepAside(stored, d.problem);
    if (keptAside && !stored.empty())
        engine::Log::Info("===> the unreadable save text is kept aside as it was");

    bool recovered = false;
    std::string changes;
    if (archive) {
        for (const auto& text : archive->Backups()) {
            if (text == stored) continue;
            Chef_Save_Item b;
            auto bd = b.FromStoredText(text);
            if (bd.parsed && bd.clean) {
                changes = CopyLoaded(b);
                loadStatus_ = LoadStatus::RecoveredFromBackup;
                recovered = true;
                engine::Log::Warning("===> save record recovered from the newest good backup");
                break;
            }
        }
    }
    if (!recovered) {
        if (d.parsed) {
            // Readable apart from some fields: keep what could be read.
            changes = CopyLoaded(loaded);
            loadStatus_ = LoadStatus::Repaired;
            engine::Log::Warning("===> save record repaired: unreadable fields start from new-save values");
        } else {
            CopyLoaded(Chef_Save_Item{});
            loadStatus_ = LoadStatus::StartedNew;
            nothingStored_ = stored.empty();
            engine::Log::Warning("===> no readable save record or backup; a new record was started");
        }
    }
    if (!changes.empty()) engine::Log::Warning("===> save record values out of range, corrected: " + changes);
    // Once the damaged text is safe elsewhere, store the record the player goes on
    // with, so the next start reads it without asking again.
    if (keptAside) {
        const LoadStatus status = loadStatus_;
        Save_Start();
        loadStatus_ = status;
    } else {
        engine::Log::Error("===> the unreadable save record could not be kept aside; it is left as it is");
    }
}

const char* Chef_Save_Item::loadStatusKey() const {
    switch (loadStatus_) {
        case LoadStatus::Ok:
            return "";
        case LoadStatus::RecoveredFromBackup:
            return "msg_SaveRecovered";
        case LoadStatus::Repaired:
            return "msg_SaveRepaired";
        // "Kept aside" only when there was a text to keep.
        case LoadStatus::StartedNew:
            return nothingStored_ ? "msg_SaveResetEmpty" : "msg_SaveReset";
    }
    return "";
}

int Chef_Save_Item::Get_Item_Leve(int type) const {
    // The tables' item types plus one; 1 is the meat grade.
    using Data::ItemType;
    switch (type) {
        case 1:
            return meat_Level;
        case ItemType::Grill + 1:
            return grill_Level;
        case ItemType::Scraper + 1:
            return scraper_Level;
        case ItemType::BreakTime + 1:
            return breakTime_Level;
        case ItemType::Kitchen + 1:
            return kitchen_Level;
        case ItemType::Storage + 1:
            return storage_Level;
        case ItemType::Heart + 1:
            return heart_Level;
        case ItemType::Interior + 1:
            return interior_Level;
        case ItemType::AutoGrill + 1:
            return autoGrill_Level;
        case ItemType::FullSteak + 1:
            return fullSteak_Level;
        case ItemType::Oil + 1:
            return oil_Level;
        default:
            return -1;
    }
}

std::array<int, 3>* Chef_Save_Item::getPass(int type) {
    if (type == 1) return &passQuest;
    if (type == 0) return &passDaily;
    return nullptr;
}

int Chef_Save_Item::getPassPoint(int type) const {
    if (type == 1) return quest_Current_Level - 1;
    if (type == 0) return passDaily[2];
    return 0;
}

namespace {
// A lane can claim when the row after its last claimed one exists and its points are reached.
bool LaneReady(const std::vector<int>& rowPoints, int lastClaimed, int points) {
    return lastClaimed >= 0 && static_cast<size_t>(lastClaimed) < rowPoints.size() &&
           rowPoints[static_cast<size_t>(lastClaimed)] <= points;
}
}  // namespace

bool Chef_Save_Item::checkDailyPass() const {
    const auto rows = PassRowPoints(0);
    const int points = getPassPoint(0);
    return LaneReady(rows, passDaily[0], points) || LaneReady(rows, passDaily[1], points);
}

bool Chef_Save_Item::checkQuestPass() const {
    const auto rows = PassRowPoints(1);
    const int points = quest_Current_Level - 1;
    return LaneReady(rows, passQuest[0], points) || LaneReady(rows, passQuest[1], points);
}

}  // namespace Info

/*
 * Builds the shift for a given date and keeps its results as one JSON preference. Start hands
 * today's setup to NextShift; after a play, RecordPlay loads the history, drops old days, merges
 * the score, stores everything again and leaves the result in Last. Load accepts a history whole
 * or not at all, and RecordPlay counts on the date order it checks. Replay files are tracked by
 * name, so changing an entry can also delete files.
 */
#include "app/DailySpecial.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/ShiftReplay.h"
#include "data/GameplayTables.h"
#include "data/Table.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "profile/TimeText.h"

namespace app::daily {

namespace {

// The day's plates, upgrades and buffs: a kitchen halfway up, the same for everyone.
constexpr UpgradeLevels kLevels{.meat = 10,
                                .grill = 3,
                                .scraper = 5,
                                .breakTime = 5,
                                .kitchen = 10,
                                .storage = 10,
                                .heart = 10,
                                .interior = 10,
                                .autoGrill = 3,
                                .fullSteak = 5,
                                .oil = 5,
                                .shiftSeconds = 50};
constexpr int kQuestLevel = 20;     // the guests of the first twenty quests
constexpr int kTempleGuests = 1;    // the first temple guests come
constexpr int kTempleSeconds = 40;  // as a temple a few levels up gives
constexpr int kMeatStock = 400;
constexpr int kHeartBox = 0;  // the buff box the daily runs: extra hearts

struct LastPlay {
    std::optional<Result> result;
};

using Json = nlohmann::json;

// The order is the stored format: takings 1200 with 18 of 20 guests served becomes [1200,18,20],
// and ReadScore takes it apart by position.
Json ScoreJson(const Score& s) { return Json::array({s.money, s.served, s.guests}); }

// True means well formed, not present: null passes and leaves `out` empty.
bool ReadScore(const Json& j, std::optional<Score>& out) {
    if (j.is_null()) return true;
    if (!j.is_array() || j.size() != 3) return false;
    for (auto& v : j)
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT32_MAX) return false;
    out = Score{j[0].get<int>(), j[1].get<int>(), j[2].get<int>()};
    // More guests served than came is refused, as in [500,12,10].
    return out->served <= out->guests;
}

// A replay file name of our own making, never a path.
bool FileName(const Json& j, std::string& out) {
    // An empty name passes and means that no replay is kept. Separators and ".." are refused
    // because RemoveReplay joins the name to the folder and deletes what it finds there.
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return out.empty() || (out.rfind("daily-", 0) == 0 && out.find_first_of("/\\") == std::string::npos &&
                           out.find("..") == std::string::npos);
}

void RemoveReplay(const std::string& name) {
    const std::string& folder = ShiftRecorder::Singleton().folder;
    // With an empty name the joined path would be the replay folder itself.
    if (folder.empty() || name.empty()) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(folder) / name, ec);
}

std::string BaseName(const std::string& path) {
    return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

}  // namespace

std::string DayOf(int64_t utc) { return Info::TimeToText(utc).substr(0, 10); }
std::string Today(engine::World& world) { return DayOf(world.clock().UtcNowSeconds()); }

std::optional<int64_t> DayNumber(const std::string& day) {
    if (day.size() != 10) return std::nullopt;
    auto t = Info::ParseTimeText(day + "T00:00:00Z");
    if (!t) return std::nullopt;
    // Rounds down on both sides of 1970: one second before it is day -1, where plain division
    // would give 0.
    return *t >= 0 ? *t / Info::kSecondsPerDay : -((-*t + Info::kSecondsPerDay - 1) / Info::kSecondsPerDay);
}

uint64_t SeedOf(const std::string& day) {
    // FNV-1a over the date: the same number in every copy, on every machine.
    uint64_t h = 1469598103934665603ULL;
    // The text before the date is hashed too, so changing it would change every day's guests.
    for (unsigned char c : std::string("zindorra daily ") + day) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

ShiftSetup SetupFor(engine::World& world, const std::string& day, bool assist) {
    ShiftSetup s;
    s.kind = ShiftSetup::Kind::Daily;
    s.day = day;
    s.levels = kLevels;
    s.stats = statsheet::For(kLevels);
    // The table is asked for box 1 while the buff arrays count from 0. A stat of 3 gives 6 hearts;
    // 0 or less leaves the buff off with value 0.
    const int hearts = 2 * Data::AD_Buff_Data::Singleton().Get_Stat(kHeartBox + 1, 0);
    s.buffs.on[kHeartBox] = hearts > 0;
    s.buffs.value[kHeartBox] = std::max(0, hearts);
    s.temple = {kTempleSeconds, 0, 0};
    s.questLevel = kQuestLevel;
    s.templeGuests = kTempleGuests;
    s.ownItems = {0, 0, 0};
    s.meatStock = kMeatStock;
    s.seed = SeedOf(day);
    s.assist = assist;
    // The guests balanced for the daily's quest level, not for the player's.
    (void)world;
    s.guests = std::make_shared<const Data::CustomerData>(
        Data::ReadRows<Data::CustomerRow>(Data::CustomerData::Spec()), kQuestLevel);
    return s;
}

// The pointer leads into `days` and holds only until that vector changes.
const Day* History::Find(const std::string& day) const {
    for (auto& d : days)
        if (d.day == day) return &d;
    return nullptr;
}

Loaded Load(engine::World& world) {
    Loaded out;
    auto text = world.prefs().GetString(kHistoryKey);
    if (!text || text->empty()) return out;
    // Also throws away the days read so far, so a fault in the last entry empties the whole
    // history.
    auto fail = [&](const std::string& why) {
        out.history = {};
        out.problem = why;
        engine::Log::Warning("===> the daily special's history is unreadable (" + why +
                             "); it starts again empty");
        return out;
    };
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto days = j.find("days");
    if (j.value("version", 0) != 1 || days == j.end() || !days->is_array()) return fail("no list of days");
    std::optional<int64_t> previous;
    for (auto& e : *days) {
        if (!e.is_object()) return fail("a day is not an object");
        Day d;
        auto day = e.find("day");
        if (day == e.end() || !day->is_string()) return fail("a day without its date");
        d.day = day->get<std::string>();
        auto n = DayNumber(d.day);
        // Strictly rising, so a date stored twice is refused as well.
        if (!n || (previous && *n <= *previous)) return fail("the days are not dates in order");
        previous = n;
        auto plays = e.find("plays");
        if (plays == e.end() || !plays->is_number_integer() || plays->get<long long>() < 0 ||
            plays->get<long long>() > INT32_MAX)
            return fail("a day's plays are not a count");
        d.plays = plays->get<int>();
        // A missing score reads as null, the same as a day without one.
        if (!ReadScore(e.value("best", Json()), d.best) ||
            !ReadScore(e.value("assisted", Json()), d.assisted))
            return fail("a score is not [takings, served, guests]");
        if (!FileName(e.value("bestReplay", Json("")), d.bestReplay) ||
            !FileName(e.value("lastReplay", Json("")), d.lastReplay))
            return fail("a replay name is not one of ours");
        out.history.days.push_back(std::move(d));
    }
    if (out.history.days.size() > static_cast<size_t>(kDays)) return fail("more days than are kept");
    return out;
}

// Writes the shape that Load checks; a change to one needs the same change in the other.
void Store(engine::World& world, const History& h) {
    Json days = Json::array();
    for (auto& d : h.days) {
        Json e{{"day", d.day}, {"plays", d.plays}};
        e["best"] = d.best ? ScoreJson(*d.best) : Json();
        e["assisted"] = d.assisted ? ScoreJson(*d.assisted) : Json();
        e["bestReplay"] = d.bestReplay;
        e["lastReplay"] = d.lastReplay;
        days.push_back(std::move(e));
    }
    world.prefs().SetString(kHistoryKey, Json{{"version", 1}, {"days", days}}.dump());
}

Result RecordPlay(engine::World& world, const std::string& dayText, const Score& score, bool assisted,
                  const std::string& replayFile) {
    // A history that could not be read comes back empty here, and the Store below then replaces
    // it.
    History h = Load(world).history;
    const auto today = DayNumber(dayText).value_or(0);
    // Days past the last 30 go, with their replays.
    std::vector<Day> kept;
    for (auto& d : h.days) {
        const auto n = DayNumber(d.day).value_or(today);
        // With today as day 100, days 71 to 100 stay. Days later than the one played go too, as
        // can happen after the clock was set back.
        if (n > today - kDays && n <= today) {
            kept.push_back(d);
        } else {
            RemoveReplay(d.bestReplay);
            if (d.lastReplay != d.bestReplay) RemoveReplay(d.lastReplay);
        }
    }
    h.days = std::move(kept);
    auto it = std::find_if(h.days.begin(), h.days.end(), [&](const Day& d) { return d.day == dayText; });
    if (it == h.days.end()) {
        Day d;
        d.day = dayText;
        // Dates written year first sort as text in calendar order. The iterator from insert is the
        // one to use, since inserting may move the vector's storage.
        it = h.days.insert(std::upper_bound(h.days.begin(), h.days.end(), d,
                                            [](const Day& a, const Day& b) { return a.day < b.day; }),
                           d);
    }
    Day& d = *it;
    d.plays = d.plays < INT32_MAX ? d.plays + 1 : d.plays;
    // The name must be empty or begin with "daily-", or the next Load refuses the whole history.
    const std::string file = BaseName(replayFile);
    Result r;
    r.day = dayText;
    r.score = score;
    r.assisted = assisted;
    // The last play's replay stays until the next play, unless it is the best's.
    if (!d.lastReplay.empty() && d.lastReplay != d.bestReplay) RemoveReplay(d.lastReplay);
    d.lastReplay = file;
    if (assisted) {
        // An assisted play touches only this score. Beats is strict, so on a tie the earlier score
        // stays, here and below.
        if (!d.assisted || score.Beats(*d.assisted)) d.assisted = score;
    } else if (!d.best || score.Beats(*d.best)) {
        // Say A is both best and last. A weaker play B leaves A in place and becomes the last; a
        // better play C then removes B above and A here.
        if (d.bestReplay != file) RemoveReplay(d.bestReplay);
        d.best = score;
        d.bestReplay = file;
        r.newBest = true;
    }
    // Copied after the update, so the result shows the day's standing with this play included.
    r.best = d.best;
    r.assistedBest = d.assisted;
    while (h.days.size() > static_cast<size_t>(kDays)) h.days.erase(h.days.begin());
    Store(world, h);
    Last(world) = r;
    return r;
}

std::optional<Result>& Last(engine::World& world) { return world.Singleton<LastPlay>().result; }

void Start(engine::World& world, const std::function<void()>& enter) {
    auto& sound = SoundContainer::Singleton();
    sound.StopAllSound();
    sound.StopBGM();
    sound.PlaySound(SoundType::Vrl_Effect_Start);
    // The date is read once, here, and travels in the setup, so a shift that runs past midnight
    // UTC still carries the day it began. It must be in place before `enter` runs.
    NextShift::Of(world).setup = SetupFor(world, Today(world), settings::Assist());
    if (enter) enter();
}

}  // namespace app::daily

/*
 * Records a running shift as text and plays such a text back. ShiftRecorder collects the seed,
 * starting state, frame lengths and inputs between BeginShift and EndShift; EndShift has
 * ReplayFile::Write turn them into text and saves it when a folder is set. ReplayFile::Read checks
 * such a text field by field and gives back either a file or a refusal. For playback,
 * PrepareReplay loads the file's state into a world and points that world's recorder at the file,
 * then ReplayRun::Step feeds inputs and frame lengths until the recorder's lastEnd is set or the
 * frames run out.
 */
#include "app/ShiftReplay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "BuildConfig.h"
#include "app/DailySpecial.h"
#include "app/SaveTransfer.h"
#include "data/GameplayTables.h"
#include "platform/engine/Log.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/SaveFile.h"
#include "profile/TimeText.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

int64_t ReplayFile::FrameCount() const {
    int64_t n = 0;
    for (auto& [count, len] : frames) n += count;
    return n;
}

// Walks the runs, taking each count off i until i falls inside one. With runs [3, 0.016] and [2,
// 0.033], frame 4 becomes 1 after the first run, which is below 2, so the length is 0.033.
float ReplayFile::FrameLength(int64_t i) const {
    for (auto& [count, len] : frames) {
        if (i < count) return len;
        i -= count;
    }
    return 0;
}

std::string ReplayFile::Write() const {
    Json body;
    body["format"] = kFormatName;
    body["version"] = kFormatVersion;
    body["written"] = written;
    body["game"] = game;
    body["seed"] = seed;
    body["utc"] = utc;
    body["offset"] = offset;
    body["hints"] = hints;
    body["guestQuest"] = guestQuest;
    body["assist"] = assist ? 1 : 0;
    // Unrecorded boxes (-1) and a normal shift's empty date leave their keys out. Read takes a
    // missing key as the default, but refuses a "boxes" of -1 or an empty "daily".
    if (boxes >= 0) body["boxes"] = boxes;
    if (!daily.empty()) body["daily"] = daily;
    body["record"] = record;
    Json f = Json::array();
    for (auto& [count, len] : frames) f.push_back(Json::array({count, len}));
    body["frames"] = f;
    Json in = Json::array();
    for (auto& i : inputs) in.push_back(Json::array({i.frame, i.kind, i.index, i.when}));
    body["inputs"] = in;
    body["end"] = Json{{"money", end.money},
                       {"served", end.served},
                       {"guests", end.guests},
                       {"rubies", end.rubies},
                       {"reason", end.reason}};
    // The check must be the last key set: it is worked out over the body without itself, and Read
    // erases the key before working it out again. A field added below this line would make Read
    // refuse the file.
    body["check"] = Info::SaveFile::CheckOf(body);
    // The replace handler swaps bytes that are not valid UTF-8 for a replacement character; the
    // default handler would throw here.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {
ReplayFile::ReadResult Refuse(ReplayFile::Refusal r, std::string detail) {
    ReplayFile::ReadResult out;
    out.refusal = r;
    out.detail = std::move(detail);
    return out;
}

// A missing key, a fraction and a number outside lo..hi all give false. The out value may already
// be overwritten by then, so callers use it only after true.
bool Int(const Json& j, const char* key, long long lo, long long hi, long long& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<long long>();
    return out >= lo && out <= hi;
}
}  // namespace

ReplayFile::ReadResult ReplayFile::Read(const std::string& text) {
    using R = Refusal;
    if (text.size() > kMaxBytes) return Refuse(R::NotAReplay, "the file is far larger than a replay");
    // With exceptions turned off, broken JSON comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Broken text that still holds the quoted format name is called a damaged replay; other
        // text is called no replay at all.
        if (text.find(std::string("\"") + kFormatName + "\"") != std::string::npos)
            return Refuse(R::Damaged, "the replay is cut short or garbled (not whole JSON)");
        return Refuse(R::NotAReplay, "the file is not a JSON object");
    }
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() || format->get<std::string>() != kFormatName)
        return Refuse(R::NotAReplay, "the file does not say it is a replay of this game");
    long long v = 0;
    if (!Int(j, "version", 1, INT_MAX, v))
        return Refuse(R::Damaged, "the replay's format version is missing");
    // Tested before the check and the fields, so a file from a later format is reported as newer
    // even where its contents would not pass the tests below.
    if (v > kFormatVersion)
        return Refuse(R::NewerFormat, "the replay has format version " + std::to_string(v) +
                                          "; this game reads up to " + std::to_string(kFormatVersion));
    auto check = j.find("check");
    if (check == j.end() || !check->is_string()) return Refuse(R::Damaged, "the replay's check is missing");
    // The check is taken off a copy; the fields below are still read from j.
    Json body = j;
    body.erase("check");
    if (Info::SaveFile::CheckOf(body) != check->get<std::string>())
        return Refuse(R::Damaged, "the replay's check does not match its contents (cut short or changed)");

    ReplayFile f;
    auto str = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    str("written", f.written);
    str("game", f.game);
    // A seed may use all 64 bits, more than Int's long long can hold, so it is read on its own. An
    // unsigned number passes at once, a signed one only if it is not negative.
    auto seed = j.find("seed");
    if (seed == j.end() || !seed->is_number_unsigned()) {
        if (seed == j.end() || !seed->is_number_integer() || seed->get<long long>() < 0)
            return Refuse(R::Damaged, "the replay has no seed");
    }
    f.seed = seed->get<uint64_t>();
    long long n = 0;
    if (!Int(j, "utc", -62135596800LL, 253402300799LL, n))
        return Refuse(R::Damaged, "the replay's start time is not a time");
    f.utc = n;
    if (!Int(j, "offset", -86400, 86400, n))
        return Refuse(R::Damaged, "the replay's clock zone is out of range");
    f.offset = static_cast<int>(n);
    if (!Int(j, "hints", 0, INT_MAX, n)) return Refuse(R::Damaged, "the replay's hints are out of range");
    f.hints = static_cast<int>(n);
    if (!Int(j, "guestQuest", 1, 100000, n))
        return Refuse(R::Damaged, "the replay's guest balance is out of range");
    f.guestQuest = static_cast<int>(n);
    if (j.contains("assist")) {
        if (!Int(j, "assist", 0, 1, n))
            return Refuse(R::Damaged, "the replay's assist setting is neither 0 nor 1");
        f.assist = n == 1;
    }
    // One bit for each of the nine boxes, so the largest value is 2^9 - 1 = 511. Without the key
    // f.boxes stays -1, and ShiftRecorder::Boxes then uses the boxes found running.
    if (j.contains("boxes")) {
        if (!Int(j, "boxes", 0, 511, n))
            return Refuse(R::Damaged, "the replay's buff boxes are out of range");
        f.boxes = static_cast<int>(n);
    }
    if (auto d = j.find("daily"); d != j.end()) {
        // A date, 2027-01-04: it names the daily's setup and its file.
        const bool date = d->is_string() && d->get<std::string>().size() == 10 &&
                          Info::ParseTimeText(d->get<std::string>() + "T00:00:00Z").has_value();
        if (!date) return Refuse(R::Damaged, "the replay's daily date is not a date");
        f.daily = d->get<std::string>();
    }

    auto rec = j.find("record");
    if (rec == j.end() || !rec->is_object()) return Refuse(R::Damaged, "the replay holds no save record");
    Info::Chef_Save_Item r;
    auto d = r.FromJson(rec->dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!d.parsed || !d.clean)
        return Refuse(R::Damaged, "the replay's save record is not whole: " + d.problem);
    // The range test runs on a copy and its list of changes serves as the verdict: a record that
    // needed one correction is refused, not played in corrected form, since the shift would then
    // start from other values than the recorded ones.
    Info::Chef_Save_Item kept = r;
    if (auto changes = kept.KeepValuesInRange(); !changes.empty())
        return Refuse(R::Damaged,
                      "the replay's save record holds values the game cannot have written: " + changes);
    f.record = r.ToJsonValue();

    auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_array()) return Refuse(R::Damaged, "the replay has no frames");
    int64_t total = 0;
    for (auto& run : *frames) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number())
            return Refuse(R::Damaged, "a run of frames is not [count, seconds]");
        const long long count = run[0].get<long long>();
        const double len = run[1].get<double>();
        // A frame of the game is never negative and never longer than a second.
        if (count < 1 || count > kMaxFrames || !(len >= 0) || len > 1)
            return Refuse(R::Damaged, "a run of frames is out of range");
        total += count;
        if (total > kMaxFrames) return Refuse(R::Damaged, "the replay is longer than an hour of frames");
        f.frames.emplace_back(static_cast<int>(count), static_cast<float>(len));
    }
    auto inputs = j.find("inputs");
    if (inputs == j.end() || !inputs->is_array()) return Refuse(R::Damaged, "the replay has no inputs");
    int last = 0;
    for (auto& in : *inputs) {
        // Version 1 inputs have three fields and get 0, BetweenFrames, as their place; from
        // version 2 on the fourth field is required.
        const size_t fields = v >= 2 ? 4 : 3;
        if (!in.is_array() || in.size() != fields || !in[0].is_number_integer() ||
            !in[1].is_number_integer() || !in[2].is_number_integer() ||
            (fields == 4 && !in[3].is_number_integer()))
            return Refuse(R::Damaged, v >= 2 ? "an input is not [frame, kind, index, when]"
                                             : "an input is not [frame, kind, index]");
        const long long frame = in[0].get<long long>(), kind = in[1].get<long long>(),
                        index = in[2].get<long long>(), when = fields == 4 ? in[3].get<long long>() : 0;
        // ReplayRun walks the inputs with one index that only moves forward, so an earlier frame
        // after a later one would be given too late. A frame equal to the total is allowed: that
        // input came after the last frame had run.
        if (frame < last || frame > total)
            return Refuse(R::Damaged, "the inputs are not in the order of their frames");
        if (kind < ReplayInput::Plate || kind > ReplayInput::Close || index < 0 || index > 63)
            return Refuse(R::Damaged, "an input is of no kind the game knows");
        if (when < ReplayInput::BetweenFrames || when > ReplayInput::AfterTheShift)
            return Refuse(R::Damaged, "an input's place in its frame is out of range");
        last = static_cast<int>(frame);
        f.inputs.push_back({static_cast<int>(frame), static_cast<int>(kind), static_cast<int>(index),
                            static_cast<int>(when)});
    }
    auto end = j.find("end");
    if (end == j.end() || !end->is_object()) return Refuse(R::Damaged, "the replay has no end figures");
    long long money, served, guests, rubies, reason;
    if (!Int(*end, "money", 0, INT_MAX, money) || !Int(*end, "served", 0, INT_MAX, served) ||
        !Int(*end, "guests", 0, INT_MAX, guests) || !Int(*end, "rubies", 0, INT_MAX, rubies) ||
        !Int(*end, "reason", 0, 16, reason))
        return Refuse(R::Damaged, "the replay's end figures are missing or out of range");
    f.end = {static_cast<int>(money), static_cast<int>(served), static_cast<int>(guests),
             static_cast<int>(rubies), static_cast<int>(reason)};
    ReadResult out;
    out.file = std::move(f);
    return out;
}

// Both Singleton lookups go through the current world, so a replay's world has a link and a
// recorder apart from the game's. ReplayRun::Step makes its world current for this reason.
ReplayLink& ReplayLink::Singleton() { return engine::World::Current().Singleton<ReplayLink>(); }

ShiftRecorder& ShiftRecorder::Singleton() { return engine::World::Current().Singleton<ShiftRecorder>(); }

uint64_t ShiftRecorder::BeginShift(engine::World& world, std::optional<uint64_t> ownSeed,
                                   const std::string& daily) {
    frame_ = 0;
    // A replay's seed is answered before the world's chance is drawn from, and current_ is left
    // alone. The frame count above still restarts, because Frame counts during playback too.
    if (playing) {
        recording_ = false;
        return playing->seed;
    }
    // Two draws of the world's chance make the shift's own seed, unless it brings one.
    const uint64_t seed = ownSeed ? *ownSeed
                                  : (static_cast<uint64_t>(world.random.Range(0, INT_MAX)) << 31) ^
                                        static_cast<uint64_t>(world.random.Range(0, INT_MAX));
    current_ = ReplayFile{};
    current_.seed = seed;
    current_.daily = daily;
    current_.utc = world.clock().UtcNowSeconds();
    current_.offset = world.clock().LocalOffsetSeconds();
    current_.hints = world.Singleton<Info::My>().shiftHints;
    current_.guestQuest = Data::CustomerData::Singleton().balancedFor();
    current_.assist = world.prefs().GetInt(settings::kAssistKey).value_or(0) == 1;
    // The record is taken as it stands at the start, so BeginShift has to run before the shift
    // changes anything in it.
    current_.record = world.Singleton<Info::Chef_Save_Item>().ToJsonValue();
    current_.game = build::kVersion;
    // No world frame has counted a shift frame yet; Input compares against this to tell whether
    // the shift's update has already run.
    frameStep_ = -1;
    recording_ = true;
    return seed;
}

// Counts frames while recording and while playing, but stores lengths only while recording.
void ShiftRecorder::Frame(float seconds) {
    if (!recording_ && !playing) return;
    ++frame_;
    if (engine::World* w = engine::World::CurrentOrNull()) frameStep_ = w->time.frameCount;
    if (!recording_) return;
    // Once recording_ is off, EndShift writes no file, so a shift of 864001 frames leaves no
    // replay instead of one that Read would refuse.
    if (frame_ > ReplayFile::kMaxFrames) {
        // Longer than any shift: the replay stops here, the shift goes on.
        recording_ = false;
        return;
    }
    auto& f = current_.frames;
    // Only exactly equal lengths share a run, so playback gets the very same floats. Lengths 0.5,
    // 0.5, 0.25 become [2, 0.5] and [1, 0.25].
    if (!f.empty() && f.back().second == seconds)
        ++f.back().first;
    else
        f.emplace_back(1, seconds);
}

void ShiftRecorder::Input(int kind, int index) {
    if (!recording_) return;
    // Where it came decides where its replay gives it: inside a frame it came after the
    // frame's length (and its time scale) was taken, and before or after the shift's own
    // update of that frame.
    ReplayInput in{static_cast<int>(frame_), kind, index, ReplayInput::BetweenFrames};
    if (engine::World* w = engine::World::CurrentOrNull(); w && w->inFrame()) {
        in.when = ReplayInput::BeforeTheShift;
        if (frameStep_ == w->time.frameCount && frame_ > 0) {
            in.when = ReplayInput::AfterTheShift;
            // Frame has already counted the frame this input came in, so one is taken off: the
            // count reads 11 and the input is stored as frame 10. ReplayRun's own counter is still
            // 10 during that whole step.
            in.frame = static_cast<int>(frame_ - 1);
        }
    }
    current_.inputs.push_back(in);
}

// Call it after BeginShift, which resets current_ and turns recording on; a value noted earlier
// would be lost.
int ShiftRecorder::Boxes(int running) {
    if (playing) return playing->boxes >= 0 ? playing->boxes : running;
    if (recording_) current_.boxes = running;
    return running;
}

void ShiftRecorder::EndShift(const ReplayEnd& end) {
    // Set during playback as well, since ReplayRun::Step ends on it.
    lastEnd = end;
    if (!recording_) return;
    // Cleared before the file is written, so a second call for the same shift writes nothing more.
    recording_ = false;
    current_.end = end;
    current_.written = Info::TimeToText(current_.utc);
    if (folder.empty()) return;
    // Forgets the previous shift's file first; if the write below fails, CanWatchLast does not
    // offer an older replay as this one.
    lastFile_.clear();
    const std::string path =
        folder + "/" + ReplayFileName(current_.utc, end.money, current_.daily.empty() ? "shift-" : "daily-");
    std::string error;
    if (!WriteTextFile(path, current_.Write(), error)) {
        engine::Log::Warning("===> replay not written to " + path + ": " + error);
        return;
    }
    lastFile_ = path;
    if (current_.daily.empty()) ThinReplays(folder);
}

// Cuts the digits out of the time text by position. A start of 2027-01-04T09:05:07Z with takings
// of 1234 gives shift-20270104-090507-0000001234.zreplay. Ten digits hold the largest int and
// negative takings count as 0, so names keep one length and sort by time as plain text.
std::string ReplayFileName(int64_t utc, int money, const char* prefix) {
    const std::string t = Info::TimeToText(utc);  // 2027-01-01T00:00:00Z
    char name[96];
    std::snprintf(name, sizeof name, "%s%s%s%s-%s%s%s-%010d%s", prefix, t.substr(0, 4).c_str(),
                  t.substr(5, 2).c_str(), t.substr(8, 2).c_str(), t.substr(11, 2).c_str(),
                  t.substr(14, 2).c_str(), t.substr(17, 2).c_str(), std::max(0, money),
                  ReplayFile::kExtension);
    return name;
}

// Considers only names built like ReplayFileName's for a normal shift. With keepLast 1 and one
// day's takings of 50, 90 and 70, newest first, the 50 stays as the newest, the 90 as the day's
// best, and the 70 goes.
void ThinReplays(const std::string& folder, int keepLast) {
    struct Entry {
        std::string path, day;
        long long money = 0;
    };
    std::vector<Entry> all;
    std::error_code ec;
    // The error code overloads do not throw on a file system error: a folder that is missing or
    // cannot be read simply gives no entries.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // shift-YYYYMMDD-HHMMSS-MMMMMMMMMM.zreplay; anything else is not the recorder's.
        if (name.size() != 40 || name.rfind("shift-", 0) != 0 ||
            it->path().extension() != ReplayFile::kExtension)
            continue;
        Entry e{it->path().string(), name.substr(6, 8), std::atoll(name.substr(22, 10).c_str())};
        all.push_back(std::move(e));
    }
    std::sort(all.begin(), all.end(),
              [](const Entry& a, const Entry& b) { return a.path > b.path; });  // newest first
    // Points into the vector above, which must not grow or be sorted again from here on.
    std::map<std::string, const Entry*> best;
    for (auto& e : all) {
        auto& b = best[e.day];
        // Only strictly higher takings replace the best, so on a tie the newer replay, met first,
        // is kept.
        if (!b || e.money > b->money) b = &e;
    }
    for (size_t i = static_cast<size_t>(std::max(0, keepLast)); i < all.size(); ++i) {
        if (best[all[i].day] == &all[i]) continue;
        // A file that cannot be removed is left behind and the loop goes on.
        fs::remove(all[i].path, ec);
    }
}

}  // namespace app

namespace app {

// Order matters here: the record has to be loaded before My::Init builds its caches from it, and
// the playing pointer has to be set before the shift calls BeginShift.
void PrepareReplay(engine::World& world, const ReplayFile& file) {
    auto& rec = world.Singleton<Info::Chef_Save_Item>();
    rec.FromJson(file.record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    rec.MarkReady();
    world.prefs().SetInt("shiftHints", file.hints);
    // The setting the shift was played with, not the viewer's.
    world.prefs().SetInt(settings::kAssistKey, file.assist ? 1 : 0);
    // What the title's start does for a shift: the profile's caches from the record,
    // and the guest table balanced as it was in the run that played the shift.
    world.Singleton<Info::My>().Init();
    // Set after Init, so the file's hints stand whatever Init left there.
    world.Singleton<Info::My>().shiftHints = file.hints;
    const int guestQuest = file.guestQuest;
    // The level is captured by value, because the source may be asked long after this function has
    // returned.
    Data::CustomerData::SetQuestLevelSource([guestQuest] { return guestQuest; });
    // A daily special plays with the day's setup, whatever the record says.
    if (!file.daily.empty()) NextShift::Of(world).setup = daily::SetupFor(world, file.daily, file.assist);
    // Only the address is kept: the file must stay alive and in place for as long as this world
    // plays it.
    world.Singleton<ShiftRecorder>().playing = &file;
    // With no folder, EndShift has nowhere to write in this world.
    world.Singleton<ShiftRecorder>().folder.clear();
}

// A shift that ends during a frame still returns true for that frame; the next call sees lastEnd
// and returns false.
bool ReplayRun::Step(engine::World& world) {
    if (over_) return false;
    auto& recorder = world.Singleton<ShiftRecorder>();
    auto& link = world.Singleton<ReplayLink>();
    engine::World::SetCurrent(&world);
    // The inputs due before this frame, then, inside it, the ones that came in it.
    auto give = [this, &link](int upTo) {
        while (next_ < file_.inputs.size() && file_.inputs[next_].frame <= frame_ &&
               file_.inputs[next_].when <= upTo) {
            // An input nobody takes is counted and passed over, so it cannot hold up the ones
            // behind it.
            if (!link.apply || !link.apply(file_.inputs[next_])) ++missed_;
            ++next_;
        }
    };
    // Given before the end is tested, so an input stored after the last frame, such as the game
    // closing, still reaches the shift and can settle it.
    give(ReplayInput::BetweenFrames);
    if (recorder.lastEnd || frame_ >= file_.FrameCount()) {
        over_ = true;
        return false;
    }
    // The callback refers to the local give, so it is taken off again right after the step; left
    // in place it would point at a dead object.
    world.frameInputs = [&give](engine::World&, int phase) { give(phase); };
    world.Step(file_.FrameLength(frame_));
    world.frameInputs = nullptr;
    ++frame_;
    return true;
}

std::string DescribeReplayEnd(const ReplayEnd& e) {
    static const char* reasons[] = {"nothing", "the hearts", "the clock", "the player"};
    // Read lets reasons up to 16 through, but only 0 to 3 have words; others show as "?".
    const char* reason = e.reason >= 0 && e.reason < 4 ? reasons[e.reason] : "?";
    return "money " + std::to_string(e.money) + ", served " + std::to_string(e.served) + " of " +
           std::to_string(e.guests) + " guests, rubies " + std::to_string(e.rubies) + ", ended by " + reason;
}

}  // namespace app

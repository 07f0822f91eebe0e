/*
 * Turns a save record and its carried settings into one JSON text and back. Write lays the members
 * down in a fixed order and adds a SHA-256 of their compact text last. Read takes a text through
 * size, JSON, format name, version, check, time, record and settings in that order, and stops at
 * the first that fails with a refusal and its reason. A SaveFile is handed out only after the last
 * step, so a caller gets a whole one or none.
 */
#include "profile/SaveFile.h"

#include <nettle/sha2.h>

#include <climits>

#include "profile/TimeText.h"

namespace Info {

namespace {

using Json = nlohmann::ordered_json;

// Each byte gives two digits, high half first: 0x3f becomes "3f", so the 32 bytes of the digest
// make 64 characters.
std::string Sha256Hex(const std::string& text) {
    sha256_ctx sha;
    sha256_init(&sha);
    sha256_update(&sha, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&sha, sizeof digest, digest);
    const unsigned int len = SHA256_DIGEST_SIZE;
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Leaves `file` empty. The version stays 0 for refusals made before the file's version is known.
SaveFile::ReadResult Refuse(SaveFile::Refusal r, std::string detail, int version = 0) {
    SaveFile::ReadResult out;
    out.refusal = r;
    out.detail = std::move(detail);
    out.version = version;
    return out;
}

}  // namespace

// The check covers every member but itself, written compactly in the file's order.
std::string SaveFile::CheckOf(const nlohmann::ordered_json& body) {
    // Indent -1 puts everything on one line, and the replace handler swaps invalid UTF-8 for a
    // substitute character where the default would throw. The JSON type keeps insertion order, so
    // the same members in another order give another check.
    return Sha256Hex(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Both bounds are allowed values. Read looks up only these keys, so a setting has to be listed
// here to come back from a file.
const std::vector<SaveFile::PrefSpec>& SaveFile::CarriedPrefs() {
    // Settings the player chose, and how far the story and the tutorial have come
    // (kept beside the record, not in it, since the first release).
    static const std::vector<PrefSpec> prefs = {
        {"lang_Option", 0, 7},
        {"sound_Option", 0, 1},
        {"effect_Option", 0, 1},
        {"moreGames_Option", 0, 1},
        {"MusicInBackground", 0, 1},
        {"questStep", 0, 1000},
        {"turorial_Save_Level", 0, 1000},
        {"firstPlay", 0, 1000},
        {"isFirst", 0, 1},
        {"shiftHints", 0, INT_MAX},
    };
    return prefs;
}

std::optional<int> SaveFile::Pref(const std::string& key) const {
    for (auto& [k, v] : prefs)
        if (k == key) return v;
    // Nothing is not the same as 0: it tells the caller that the file never held the setting.
    return std::nullopt;
}

std::string SaveFile::Write() const {
    // The order of the assignments below is part of what the check covers.
    Json body;
    body["format"] = kFormatName;
    body["version"] = kFormatVersion;
    body["written"] = written;
    body["game"] = game;
    body["record"] = record.ToJsonValue();
    Json p = Json::object();
    for (auto& [k, v] : prefs) p[k] = v;
    body["prefs"] = p;
    const std::string check = CheckOf(body);
    body["check"] = check;
    // The line breaks and indents are for the reader alone: Read parses the text and hashes its
    // compact form, so changed spacing between members does not break the check.
    return body.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

SaveFile::ReadResult SaveFile::Read(const std::string& text) {
    // Measured before parsing, so an oversized text costs no parse: 1048576 bytes still pass,
    // 1048577 do not.
    if (text.size() > kMaxBytes)
        return Refuse(Refusal::NotASaveFile, "the file is " + std::to_string(text.size()) +
                                                 " bytes long; a save file is far smaller");
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // One of ours that was cut short or garbled still names its format near the top.
        if (text.find(std::string("\"") + kFormatName + "\"") != std::string::npos)
            return Refuse(Refusal::Damaged, "the save file is cut short or garbled (not whole JSON)");
        return Refuse(Refusal::NotASaveFile, "the file is not a JSON object");
    }
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() || format->get<std::string>() != kFormatName)
        return Refuse(Refusal::NotASaveFile, "the file does not say it is a save file of this game");
    auto version = j.find("version");
    // Compared as long long before the cast: 4294967297 is refused here, where a plain cast to int
    // could turn it into 1.
    if (version == j.end() || !version->is_number_integer() || version->get<long long>() < 1 ||
        version->get<long long>() > INT_MAX)
        return Refuse(Refusal::Damaged, "the file's format version is missing or not a whole number from 1");
    const int v = static_cast<int>(version->get<long long>());
    // A newer game may lay out everything after the version differently: say so
    // rather than calling its file damaged.
    if (v > kFormatVersion)
        return Refuse(Refusal::NewerFormat,
                      "the file has format version " + std::to_string(v) + "; this game reads up to " +
                          std::to_string(kFormatVersion),
                      v);

    auto checkIt = j.find("check");
    if (checkIt == j.end() || !checkIt->is_string())
        return Refuse(Refusal::Damaged, "the file's check is missing", v);
    const std::string check = checkIt->get<std::string>();
    // Hashes a copy without "check", just as Write hashed the members before adding it.
    Json body = j;
    body.erase("check");
    if (CheckOf(body) != check)
        return Refuse(Refusal::Damaged, "the file's check does not match its contents (cut short or changed)",
                      v);

    SaveFile f;
    auto written = j.find("written");
    if (written == j.end() || !written->is_string() || !ParseTimeText(written->get<std::string>()))
        return Refuse(Refusal::Damaged, "the time the file was written is missing or not a time", v);
    f.written = written->get<std::string>();
    auto game = j.find("game");
    if (game != j.end() && game->is_string()) f.game = game->get<std::string>();

    auto rec = j.find("record");
    if (rec == j.end() || !rec->is_object())
        return Refuse(Refusal::Damaged, "the file holds no save record", v);
    auto d = f.record.FromJson(rec->dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!d.parsed || !d.clean || !d.corrections.empty())
        return Refuse(
            Refusal::Damaged,
            "the save record in the file is not whole: " + (d.problem.empty() ? d.corrections : d.problem),
            v);
    // The check passed, so a value the game never writes was written by another
    // program: refuse it rather than carry it into the game corrected.
    Chef_Save_Item kept = f.record;
    // Runs on the copy, so f.record stays as it was read; only the list of changes counts, and an
    // empty one means every value was already in range.
    const std::string changes = kept.KeepValuesInRange();
    if (!changes.empty())
        return Refuse(Refusal::Damaged,
                      "the save record holds values the game cannot have written: " + changes, v);

    auto p = j.find("prefs");
    if (p == j.end() || !p->is_object()) return Refuse(Refusal::Damaged, "the file holds no settings", v);
    for (const auto& spec : CarriedPrefs()) {
        auto it = p->find(spec.key);
        if (it == p->end()) continue;  // a setting never made stays as it is here
        // One bad setting refuses the whole file: a sound_Option of 2 fails against its range 0 to
        // 1.
        if (!it->is_number_integer() || it->get<long long>() < spec.min || it->get<long long>() > spec.max)
            return Refuse(Refusal::Damaged, std::string("the setting ") + spec.key + " is out of its range",
                          v);
        f.prefs.emplace_back(spec.key, static_cast<int>(it->get<long long>()));
    }
    ReadResult r;
    r.version = v;
    r.file = std::move(f);
    return r;
}

}  // namespace Info

#pragma once
// A save file a player can carry to another computer: the save record and the
// preferences that belong to the progress, in one versioned JSON text.
//
//   {"format": "zindorra-save", "version": 1, "written": "2027-01-04T16:20:00Z",
//    "game": "1.0.0", "record": {...}, "prefs": {"lang_Option": 0, ...},
//    "check": "<SHA-256 of the compact text of every other member, in order>"}
//
// The record is the plain JSON of Chef_Save_Item (the stored form without its
// cipher): the player may read it; the check only tells a damaged copy from a good
// one. Reading never trusts the file: anything but a whole, clean file of a format
// this game knows is refused with the reason, and nothing is changed by reading.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/Chef_Save_Item.h"

namespace Info {

struct SaveFileRead;

class SaveFile {
public:
    static constexpr const char* kFormatName = "zindorra-save";
    static constexpr int kFormatVersion = 1;
    // A real file is a few kilobytes; anything far larger is not one of ours.
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr const char* kExtension = ".zsave";

    // The preferences a save file carries, with the values they may take. Device
    // matters (the window, the terms accepted on this computer, the review prompt)
    // stay where they are.
    struct PrefSpec {
        const char* key;
        int min;
        int max;
    };
    static const std::vector<PrefSpec>& CarriedPrefs();

    Chef_Save_Item record;
    std::vector<std::pair<std::string, int>> prefs;  // in CarriedPrefs order, the ones present
    std::string written;                             // "2027-01-04T16:20:00Z"
    std::string game;                                // the version that wrote it

    // The file's text (pretty-printed JSON, ending in a line break).
    std::string Write() const;

    enum class Refusal {
        None,
        NotASaveFile,  // not JSON, not an object, or not of this game
        NewerFormat,   // of this game, from a newer version than this one reads
        Damaged,       // of this game and a known format, but not whole or not sound
    };
    using ReadResult = SaveFileRead;
    static SaveFileRead Read(const std::string& text);

    // The check of a file's members without "check" (lowercase hex SHA-256).
    static std::string CheckOf(const nlohmann::ordered_json& body);

    // The value of a carried preference in this file, if it holds it.
    std::optional<int> Pref(const std::string& key) const;
};

struct SaveFileRead {
    SaveFile::Refusal refusal = SaveFile::Refusal::None;
    std::string detail;  // what exactly was wrong, for the log and the command line
    int version = 0;     // the format version the file names (when it names one)
    std::optional<SaveFile> file;
};

}  // namespace Info

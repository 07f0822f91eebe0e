#pragma once
// What the save record needs from the preference store beyond plain keys: a ring of
// the last good stored save texts, a place to keep a damaged one aside, and word of
// what went wrong when the store opened. The SQLite store implements it; the game
// finds it with store::ArchiveOf(prefs) and does without when it is missing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Services.h"

namespace store {

// How the store came up. The title screen reads this to tell the player.
struct StoreHealth {
    // The database file was not a database or was cut short: it was renamed to
    // `damagedPath` and a fresh store started.
    bool damagedSetAside = false;
    std::string damagedPath;
    // Writes do not reach the disk (read-only or full folder): values live in memory
    // and are written again with the next change that succeeds.
    bool memoryOnly = false;
    // A clear sentence for the log and the title screen ("" when all is well).
    std::string message;
};

struct QuarantinedSave {
    std::string utc;      // when it was kept aside, "2027-01-01T12:00:00Z"
    std::string reason;   // why it could not be read
    std::string text;     // the stored text exactly as it was
};

class ISaveArchive {
public:
    virtual ~ISaveArchive() = default;
    // Writes `text` under `key` and into the backup ring in one commit. Returns false
    // when it did not reach the disk (the value is still kept in memory).
    virtual bool CommitSave(const std::string& key, const std::string& text) = 0;
    // Adds a text to the backup ring alone (an identical newest entry is not repeated).
    virtual bool PushSaveBackup(const std::string& text) = 0;
    // The ring, newest first.
    virtual std::vector<std::string> Backups() = 0;
    // Keeps a stored text that could not be read; the same text is kept only once.
    virtual bool QuarantineSave(const std::string& text, const std::string& reason) = 0;
    // Every text kept aside, newest first.
    virtual std::vector<QuarantinedSave> Quarantined() = 0;
    virtual const StoreHealth& health() const = 0;
};

// The archive behind a preference store, or null when the store has none.
ISaveArchive* ArchiveOf(engine::IPrefsStore& prefs);

// How many stored save texts the ring keeps.
inline constexpr int kSaveBackupRing = 16;

}  // namespace store

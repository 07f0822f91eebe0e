#pragma once
// What the save record needs from the store beyond plain keys: a ring of the last good
// stored save texts, a place to keep a damaged one aside, and word of what went wrong
// when the store opened. A world service: the SQLite store implements it on disk, and
// MemorySaveArchive is its twin for worlds whose preferences live in memory.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Services.h"

namespace engine {

// How the store came up. The title screen reads this to tell the player.
struct StoreHealth {
    // The database file was not a database or was cut short: what could still be
    // read in it was carried into a fresh store, and the file was renamed to
    // `damagedPath`.
    bool damagedSetAside = false;
    std::string damagedPath;
    int salvagedValues = 0;     // preference rows carried over
    int salvagedBackups = 0;    // backup rows carried over
    bool salvagedSave = false;  // the stored save or a backup of it was among them
    // The database file is damaged and could not be moved aside: it is left as it is.
    bool damagedInPlace = false;
    // The database file was there with no bytes at all: nothing was in it to keep.
    bool emptyFound = false;
    // Writes do not reach the disk (read-only or full folder): values live in memory
    // and are written again with the next change that succeeds.
    bool memoryOnly = false;
    // Beside memoryOnly: the cause is not the disk but what is in the data folder (a
    // folder that cannot be entered, a link to nowhere, a folder or a table of another
    // program where the file should be). Left untouched, tried again with every write.
    bool unusable = false;
    // A clear sentence for the log and the title screen ("" when all is well).
    std::string message;
};

struct QuarantinedSave {
    std::string utc;     // when it was kept aside, "2027-01-01T12:00:00Z"
    std::string reason;  // why it could not be read
    std::string text;    // the stored text exactly as it was
};

class ISaveArchive {
public:
    virtual ~ISaveArchive() = default;
    // Writes `text` under `key` in one commit, every few saves with a backup row of it
    // (always the first save of a run). Returns false when it did not reach the disk
    // (the value is still kept in memory).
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
    // Tries the disk again with whatever is waiting (opening the store first when it
    // could not be opened for writing). True when nothing is left waiting.
    virtual bool RetryWrites() = 0;
};

// How many stored save texts the ring keeps.
inline constexpr int kSaveBackupRing = 16;
// How often a save is also written as a backup row: the ring is for a stored text that
// later reads as damaged, and the save itself is committed whole each time, so one
// backup row every few saves (and at the first of a run, and whenever the game asks,
// as at the end of a shift) keeps a save to one row write.
inline constexpr int kSaveBackupEvery = 8;

// The twin: the ring and the kept-aside texts in memory, the save itself written
// through the world's preference store.
class MemorySaveArchive final : public ISaveArchive {
public:
    explicit MemorySaveArchive(std::shared_ptr<IPrefsStore> prefs) : prefs_(std::move(prefs)) {}
    bool CommitSave(const std::string& key, const std::string& text) override;
    bool PushSaveBackup(const std::string& text) override;
    std::vector<std::string> Backups() override { return {backups_.begin(), backups_.end()}; }
    bool QuarantineSave(const std::string& text, const std::string& reason) override;
    std::vector<QuarantinedSave> Quarantined() override { return quarantine_; }
    const StoreHealth& health() const override { return health_; }
    bool RetryWrites() override { return true; }

private:
    std::shared_ptr<IPrefsStore> prefs_;
    std::deque<std::string> backups_;
    std::vector<QuarantinedSave> quarantine_;
    StoreHealth health_;
    int savesSinceBackup_ = 0;
    bool backedUpThisRun_ = false;
};

}  // namespace engine

#pragma once
// The player's preferences, kept in one SQLite database `prefs.sqlite3` in the data
// folder. WAL journal with synchronous=FULL and one commit per setter, or per held
// group of setters (HoldWrites/ReleaseWrites: the world holds one for every frame): a
// crash or a power cut never loses a value the game was told is stored, nor leaves
// half of a commit.
//
// Reads come from a copy in memory loaded at open; every setter writes through. When
// the disk refuses a write (read-only or full folder) the value stays in memory, the
// setter answers false, the problem is logged once, and every later setter tries to
// write the values still waiting, so nothing is lost once the disk takes writes again.
#include <memory>
#include <string>

#include "platform/engine/Services.h"
#include "platform/store/SaveArchive.h"

namespace store {

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

class SqlitePrefsStore final : public engine::IPrefsStore, public ISaveArchive {
public:
    // Use OpenPrefsStore; the constructor never fails (see health()).
    explicit SqlitePrefsStore(const std::string& dataDir);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // engine::IPrefsStore
    std::optional<int> GetInt(const std::string& key) override;
    std::optional<float> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
    bool SetInt(const std::string& key, int v) override;
    bool SetFloat(const std::string& key, float v) override;
    bool SetString(const std::string& key, const std::string& v) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void HoldWrites() override;
    bool ReleaseWrites() override;

    // ISaveArchive
    bool CommitSave(const std::string& key, const std::string& text) override;
    bool PushSaveBackup(const std::string& text) override;
    std::vector<std::string> Backups() override;
    bool QuarantineSave(const std::string& text, const std::string& reason) override;
    std::vector<QuarantinedSave> Quarantined() override;
    const StoreHealth& health() const override;
    bool RetryWrites() override;

    // The database file ("" when the store lives in memory only).
    const std::string& path() const;
    // Values written in memory but not yet on disk.
    size_t pendingWrites() const;
    // Transactions that reached the disk since the store opened.
    long long transactions() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Opens (or creates) the store in `dataDir`, creating the folder when needed. Always
// returns a usable store; when something went wrong (a damaged file set aside, a
// folder that cannot be written) `*error` gets the message, which is also logged.
std::shared_ptr<SqlitePrefsStore> OpenPrefsStore(const std::string& dataDir, std::string* error = nullptr);

}  // namespace store

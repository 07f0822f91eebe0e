#include "platform/store/PrefsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/engine/Log.h"

namespace store {
namespace fs = std::filesystem;

namespace {

enum Kind { kInt = 0, kFloat = 1, kText = 2 };

struct Value {
    int kind = kInt;
    int i = 0;
    float f = 0;
    std::string s;
};

std::string NowText() {
    using namespace std::chrono;
    return engine::FormatIsoUtc(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// "2027-01-01T12:00:00Z" -> "20270101T120000Z", a file-name friendly stamp.
std::string Stamp(const std::string& iso) {
    std::string s;
    for (char c : iso)
        if (c != '-' && c != ':') s += c;
    return s;
}

// A file name as an SQLite URI path: every byte outside the plain set is escaped, so
// a folder name holding "?" or "#" cannot add options to the URI.
std::string UriPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(Statement&& o) noexcept {
        std::swap(st_, o.st_);
        return *this;
    }
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Runs a prepared statement to the end; the statement is reset for its next use.
int Run(sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct SqlitePrefsStore::Impl {
    std::string dir;
    std::string path;
    sqlite3* db = nullptr;
    StoreHealth health;

    // Everything the game can read, kept in memory.
    std::map<std::string, Value> values;
    std::deque<std::string> backups;         // newest first
    std::vector<QuarantinedSave> quarantine;  // newest first

    // Changes not yet on disk, written with the next commit.
    std::map<std::string, std::optional<Value>> pending;  // nullopt = delete the key
    bool pendingDeleteAll = false;
    std::vector<std::string> pendingBackups;        // oldest first
    std::vector<QuarantinedSave> pendingQuarantine;  // oldest first
    bool writeFailing = false;

    Statement upsert, remove, removeAll, addBackup, addQuarantine, begin, commit, rollback;
    long long nextBackupSeq = 1;

    ~Impl() { Close(); }

    void Close() {
        upsert = {}; remove = {}; removeAll = {}; addBackup = {};
        addQuarantine = {}; begin = {}; commit = {}; rollback = {};
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Error(int rc) const {
        return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Opens and checks the database; on failure returns the SQLite code and leaves no connection.
    int OpenChecked(int flags, std::string* why) {
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            *why = Error(rc);
            Close();
            return rc;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
        auto step = [&](const char* sql) {
            if (rc == SQLITE_OK) rc = Exec(sql);
        };
        if (writable) {
            step("PRAGMA journal_mode=WAL");
            step("PRAGMA synchronous=FULL");
        }
        // A file cut short or overwritten shows here, before anything is trusted.
        if (rc == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                int s = sqlite3_step(st);
                if (s == SQLITE_ROW) {
                    auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    if (!txt || std::string(txt) != "ok") {
                        rc = SQLITE_CORRUPT;
                        *why = std::string("integrity check: ") + (txt ? txt : "?");
                    }
                } else if (s != SQLITE_DONE) {
                    rc = s;
                }
            }
            sqlite3_finalize(st);
        }
        if (writable) {
            step("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
            // A fixed ring of slots: each save overwrites the oldest slot in place, so
            // keeping a backup costs one row write and nothing to trim.
            step("CREATE TABLE IF NOT EXISTS save_backups(slot INTEGER PRIMARY KEY, seq INTEGER NOT NULL, "
                 "utc TEXT NOT NULL, text TEXT NOT NULL)");
            step("CREATE TABLE IF NOT EXISTS save_quarantine(id INTEGER PRIMARY KEY AUTOINCREMENT, utc TEXT NOT NULL, "
                 "reason TEXT NOT NULL, text TEXT NOT NULL)");
        }
        if (rc == SQLITE_OK) rc = LoadAll();
        if (rc != SQLITE_OK) {
            if (why->empty()) *why = Error(rc);
            Close();
        }
        return rc;
    }

    int LoadAll() {
        values.clear();
        backups.clear();
        quarantine.clear();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Value v;
            v.kind = sqlite3_column_int(st, 1);
            if (v.kind == kInt) v.i = sqlite3_column_int(st, 2);
            else if (v.kind == kFloat) v.f = static_cast<float>(sqlite3_column_double(st, 2));
            else {
                v.kind = kText;
                auto* p = static_cast<const char*>(sqlite3_column_blob(st, 2));
                v.s.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            }
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            values[std::string(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)))] = std::move(v);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc;
        rc = sqlite3_prepare_v2(db, "SELECT text, seq FROM save_backups ORDER BY seq DESC", -1, &st, nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        nextBackupSeq = 1;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (backups.empty()) nextBackupSeq = sqlite3_column_int64(st, 1) + 1;
            if (backups.size() < static_cast<size_t>(kSaveBackupRing))
                backups.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                     static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc;
        rc = sqlite3_prepare_v2(db, "SELECT utc, reason, text FROM save_quarantine ORDER BY id DESC", -1, &st, nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QuarantinedSave q;
            q.utc = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            q.reason = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            q.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                          static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            quarantine.push_back(std::move(q));
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A read-only database made before a table existed simply has none of its rows.
    int TablesMissingOk(int rc) const {
        if ((rc & 0xff) == SQLITE_ERROR && db && std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos)
            return SQLITE_OK;
        return rc;
    }

    bool Prepare() {
        upsert = Statement(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        remove = Statement(db, "DELETE FROM prefs WHERE key = ?1");
        removeAll = Statement(db, "DELETE FROM prefs");
        addBackup = Statement(db,
                              "INSERT INTO save_backups(slot, seq, utc, text) VALUES(?1 % ?4, ?1, ?2, ?3) "
                              "ON CONFLICT(slot) DO UPDATE SET seq = excluded.seq, utc = excluded.utc, text = excluded.text");
        addQuarantine = Statement(db, "INSERT INTO save_quarantine(utc, reason, text) VALUES(?1, ?2, ?3)");
        begin = Statement(db, "BEGIN IMMEDIATE");
        commit = Statement(db, "COMMIT");
        rollback = Statement(db, "ROLLBACK");
        return upsert && remove && removeAll && addBackup && addQuarantine && begin && commit && rollback;
    }

    void SetAside(const std::string& why) {
        std::string target = path + ".damaged-" + Stamp(NowText());
        for (int n = 1; fs::exists(target); ++n) target = path + ".damaged-" + Stamp(NowText()) + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(path, target, ec);
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code ec2;
            if (fs::exists(path + side, ec2)) fs::rename(path + side, target + side, ec2);
        }
        health.damagedSetAside = true;
        health.damagedPath = ec ? std::string() : target;
        health.message = ec ? "The preference file " + path + " is damaged (" + why + ") and could not be moved aside: " +
                                  ec.message()
                            : "The preference file was damaged (" + why + "); it was kept as " + target +
                                  " and a fresh one was started.";
        engine::Log::Error("store: " + health.message);
    }

    void GoMemoryOnly(const std::string& message) {
        health.memoryOnly = true;
        health.message = message;
        engine::Log::Error("store: " + message);
    }

    void Open(const std::string& dataDir) {
        dir = dataDir;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec && !fs::is_directory(dir)) {
            GoMemoryOnly("Cannot create the data folder " + dir + " (" + ec.message() +
                         "); settings and progress are kept only while the game runs.");
            return;
        }
        path = (fs::path(dir) / kPrefsFileName).string();
        std::string why;
        int rc = OpenChecked(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, &why);
        if (IsDamage(rc)) {
            SetAside(why);
            if (!health.damagedPath.empty()) {
                why.clear();
                rc = OpenChecked(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, &why);
            }
        }
        if (rc == SQLITE_OK && Prepare()) return;
        Close();
        // The folder refuses writes: read what is there, keep changes in memory.
        std::string readWhy;
        if (!IsDamage(rc) && fs::exists(path)) {
            const std::string keep = path;
            path = UriPath(keep) + "?immutable=1";
            if (OpenChecked(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, &readWhy) == SQLITE_OK) Close();
            path = keep;
        }
        const std::string prior = health.message.empty() ? "" : health.message + " ";
        GoMemoryOnly(prior + "Cannot write the preference file " + path + " (" + why +
                     "); settings and progress are kept only while the game runs.");
    }

    // Writes every pending change in one transaction. False leaves them pending.
    bool Flush() {
        if (!db) return false;
        int rc = Run(begin.get());
        if (rc == SQLITE_OK && pendingDeleteAll) rc = Run(removeAll.get());
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            const auto& [key, v] = *it;
            if (!v) {
                sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                rc = Run(remove.get());
                continue;
            }
            sqlite3_stmt* st = upsert.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, v->kind);
            if (v->kind == kInt) sqlite3_bind_int(st, 3, v->i);
            else if (v->kind == kFloat) sqlite3_bind_double(st, 3, v->f);
            else sqlite3_bind_text(st, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_STATIC);
            rc = Run(st);
        }
        const std::string now = NowText();
        long long seq = nextBackupSeq;
        for (size_t i = 0; rc == SQLITE_OK && i < pendingBackups.size(); ++i, ++seq) {
            sqlite3_stmt* st = addBackup.get();
            const auto& t = pendingBackups[i];
            sqlite3_bind_int64(st, 1, seq);
            sqlite3_bind_text(st, 2, now.data(), static_cast<int>(now.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 4, kSaveBackupRing);
            rc = Run(st);
        }
        for (size_t i = 0; rc == SQLITE_OK && i < pendingQuarantine.size(); ++i) {
            const auto& q = pendingQuarantine[i];
            sqlite3_stmt* st = addQuarantine.get();
            sqlite3_bind_text(st, 1, q.utc.data(), static_cast<int>(q.utc.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, q.reason.data(), static_cast<int>(q.reason.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, q.text.data(), static_cast<int>(q.text.size()), SQLITE_STATIC);
            rc = Run(st);
        }
        if (rc == SQLITE_OK) rc = Run(commit.get());
        if (rc != SQLITE_OK) {
            const std::string why = Error(rc);
            if (sqlite3_get_autocommit(db) == 0) Run(rollback.get());
            if (!writeFailing) {
                writeFailing = true;
                GoMemoryOnly("Cannot write the preference file " + path + " (" + why +
                             "); changes are kept in memory and written as soon as the disk allows.");
            }
            return false;
        }
        pending.clear();
        pendingDeleteAll = false;
        nextBackupSeq += static_cast<long long>(pendingBackups.size());
        pendingBackups.clear();
        pendingQuarantine.clear();
        if (writeFailing) {
            writeFailing = false;
            health.memoryOnly = false;
            health.message.clear();
            engine::Log::Info("store: the preference file takes writes again; nothing was lost");
        }
        return true;
    }

    bool Set(const std::string& key, Value v) {
        values[key] = v;
        pending[key] = std::move(v);
        return Flush();
    }

    void RememberBackup(const std::string& text) {
        if (!backups.empty() && backups.front() == text) return;
        backups.push_front(text);
        while (backups.size() > static_cast<size_t>(kSaveBackupRing)) backups.pop_back();
        pendingBackups.push_back(text);
    }
};

SqlitePrefsStore::SqlitePrefsStore(const std::string& dataDir) : impl_(std::make_unique<Impl>()) { impl_->Open(dataDir); }
SqlitePrefsStore::~SqlitePrefsStore() = default;

std::optional<int> SqlitePrefsStore::GetInt(const std::string& key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end() || it->second.kind != kInt) return std::nullopt;
    return it->second.i;
}
std::optional<float> SqlitePrefsStore::GetFloat(const std::string& key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end() || it->second.kind != kFloat) return std::nullopt;
    return it->second.f;
}
std::optional<std::string> SqlitePrefsStore::GetString(const std::string& key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end() || it->second.kind != kText) return std::nullopt;
    return it->second.s;
}
bool SqlitePrefsStore::SetInt(const std::string& key, int v) { return impl_->Set(key, Value{kInt, v, 0, {}}); }
bool SqlitePrefsStore::SetFloat(const std::string& key, float v) { return impl_->Set(key, Value{kFloat, 0, v, {}}); }
bool SqlitePrefsStore::SetString(const std::string& key, const std::string& v) {
    return impl_->Set(key, Value{kText, 0, 0, v});
}
bool SqlitePrefsStore::HasKey(const std::string& key) { return impl_->values.count(key) != 0; }
bool SqlitePrefsStore::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    impl_->pending[key] = std::nullopt;
    return impl_->Flush();
}
bool SqlitePrefsStore::DeleteAll() {
    // Only the preference keys: the save backups and the kept-aside saves stay.
    impl_->values.clear();
    impl_->pending.clear();
    impl_->pendingDeleteAll = true;
    return impl_->Flush();
}

bool SqlitePrefsStore::CommitSave(const std::string& key, const std::string& text) {
    impl_->values[key] = Value{kText, 0, 0, text};
    impl_->pending[key] = Value{kText, 0, 0, text};
    impl_->RememberBackup(text);
    return impl_->Flush();
}
bool SqlitePrefsStore::PushSaveBackup(const std::string& text) {
    impl_->RememberBackup(text);
    return impl_->Flush();
}
std::vector<std::string> SqlitePrefsStore::Backups() { return {impl_->backups.begin(), impl_->backups.end()}; }
bool SqlitePrefsStore::QuarantineSave(const std::string& text, const std::string& reason) {
    for (const auto& q : impl_->quarantine)
        if (q.text == text) return impl_->pendingQuarantine.empty() || impl_->Flush();
    QuarantinedSave q{NowText(), reason, text};
    impl_->quarantine.insert(impl_->quarantine.begin(), q);
    impl_->pendingQuarantine.push_back(std::move(q));
    return impl_->Flush();
}
std::vector<QuarantinedSave> SqlitePrefsStore::Quarantined() { return impl_->quarantine; }
const StoreHealth& SqlitePrefsStore::health() const { return impl_->health; }
const std::string& SqlitePrefsStore::path() const { return impl_->path; }
size_t SqlitePrefsStore::pendingWrites() const {
    return impl_->pending.size() + impl_->pendingBackups.size() + impl_->pendingQuarantine.size() +
           (impl_->pendingDeleteAll ? 1 : 0);
}

std::shared_ptr<SqlitePrefsStore> OpenPrefsStore(const std::string& dataDir, std::string* error) {
    auto s = std::make_shared<SqlitePrefsStore>(dataDir);
    if (error) *error = s->health().message;  // already logged where it happened
    return s;
}

}  // namespace store

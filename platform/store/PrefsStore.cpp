#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <utility>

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
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    }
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
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A column as bytes; NULL reads as "" (a row written by hand or by another tool may
// hold NULL or a number where the store writes text).
std::string ColumnText(sqlite3_stmt* st, int col) {
    auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    const int n = sqlite3_column_bytes(st, col);
    return p && n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// A preference row read by what the value really is, not by what its kind column
// claims: a row edited by hand reads as the type it holds. False when there is no
// key or no value.
bool ReadPrefRow(sqlite3_stmt* st, int keyCol, int valueCol, std::string& key, Value& v) {
    if (sqlite3_column_type(st, keyCol) == SQLITE_NULL) return false;
    key = ColumnText(st, keyCol);
    switch (sqlite3_column_type(st, valueCol)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_column_int64(st, valueCol);
            v = Value{kInt, static_cast<int>(std::clamp<sqlite3_int64>(n, INT32_MIN, INT32_MAX)), 0, {}};
            return true;
        }
        case SQLITE_FLOAT:
            v = Value{kFloat, 0, static_cast<float>(sqlite3_column_double(st, valueCol)), {}};
            return true;
        case SQLITE_NULL:
            return false;
        default:
            v = Value{kText, 0, 0, ColumnText(st, valueCol)};
            return true;
    }
}

// Reads every row of `table` that can still be read, stepping over the pages that
// cannot: one pass from the first row up, one from the last row down, each jumping
// ahead (further each time) past a row it cannot read. `onRow` sees each row once.
void ScanReadable(sqlite3* db, const std::string& table, const std::string& columns,
                  const std::function<void(sqlite3_stmt*)>& onRow) {
    std::set<sqlite3_int64> seen;
    for (const bool up : {true, false}) {
        const std::string sql =
            "SELECT rowid, " + columns + " FROM " + table +
            (up ? " WHERE rowid >= ?1 ORDER BY rowid" : " WHERE rowid <= ?1 ORDER BY rowid DESC");
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return;  // no such table, or the schema itself is unreadable
        }
        sqlite3_int64 from = up ? INT64_MIN : INT64_MAX;
        sqlite3_int64 jump = 1;
        for (int failures = 0; failures < 256;) {
            sqlite3_bind_int64(st, 1, from);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const sqlite3_int64 id = sqlite3_column_int64(st, 0);
                if (seen.insert(id).second) onRow(st);
                if (up ? id == INT64_MAX : id == INT64_MIN) break;
                from = up ? id + 1 : id - 1;
                jump = 1;
            }
            sqlite3_reset(st);
            if (rc == SQLITE_DONE || rc == SQLITE_ROW) break;
            ++failures;
            // A damaged page: try again past it. Rows between are left to the other pass.
            if (from == INT64_MIN || from == INT64_MAX) from = up ? 0 : INT32_MAX;  // start near real row ids
            if (jump > (sqlite3_int64{1} << 40)) break;
            from = up ? from + jump : from - jump;
            jump *= 2;
        }
        sqlite3_finalize(st);
    }
}

// What a damaged store still holds, read before it is set aside.
struct Salvage {
    std::map<std::string, Value> values;
    std::map<sqlite3_int64, std::string> backups;  // by sequence, oldest first
    std::vector<QuarantinedSave> quarantine;       // oldest first

    bool empty() const { return values.empty() && backups.empty() && quarantine.empty(); }
};

// `file` may be a URI (a folder that refuses writes is read with immutable=1).
Salvage SalvageFrom(const std::string& file) {
    Salvage s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return s;
    }
    ScanReadable(db, "prefs", "key, value", [&](sqlite3_stmt* st) {
        std::string key;
        Value v;
        if (ReadPrefRow(st, 1, 2, key, v)) s.values[key] = std::move(v);
    });
    ScanReadable(db, "save_backups", "seq, text", [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 2) == SQLITE_NULL) return;
        s.backups[sqlite3_column_int64(st, 1)] = ColumnText(st, 2);
    });
    std::map<sqlite3_int64, QuarantinedSave> kept;
    ScanReadable(db, "save_quarantine", "utc, reason, text", [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 3) == SQLITE_NULL) return;
        kept[sqlite3_column_int64(st, 0)] =
            QuarantinedSave{ColumnText(st, 1), ColumnText(st, 2), ColumnText(st, 3)};
    });
    for (auto& [id, q] : kept) s.quarantine.push_back(std::move(q));
    sqlite3_close_v2(db);
    return s;
}

// The columns the store reads and writes; a table of the same name without them is
// someone else's and is left alone.
struct TableShape {
    const char* name;
    std::vector<const char*> columns;
};
const TableShape kShapes[] = {
    {"prefs", {"key", "kind", "value"}},
    {"save_backups", {"slot", "seq", "utc", "text"}},
    {"save_quarantine", {"id", "utc", "reason", "text"}},
};

// How long a write waits for another program's lock on the file; a retry to open a
// store that could not be opened waits far less, as it comes with a save of the game.
constexpr int kBusyMs = 2000;
constexpr int kRetryBusyMs = 50;

constexpr int kBackupEverySaves = engine::kSaveBackupEvery;

// The errno of a filesystem error, 0 when there is none.
int Errno(const std::error_code& ec) { return ec ? ec.value() : 0; }

}  // namespace

struct SqlitePrefsStore::Impl {
    std::string dir;
    std::string path;
    sqlite3* db = nullptr;
    StoreHealth health;
    std::string damageMessage;  // what the title keeps saying once writes work again

    // Everything the game can read, kept in memory.
    std::map<std::string, Value> values;
    std::deque<std::string> backups;          // newest first
    std::vector<QuarantinedSave> quarantine;  // newest first

    // Changes not yet on disk, written with the next commit.
    std::map<std::string, std::optional<Value>> pending;  // nullopt = delete the key
    bool pendingDeleteAll = false;
    std::vector<std::string> pendingBackups;         // oldest first
    std::vector<QuarantinedSave> pendingQuarantine;  // oldest first
    bool writeFailing = false;
    int holds = 0;                   // HoldWrites depth: while above 0, changes wait for the release
    bool retryAtRelease = false;     // RetryWrites was asked during a hold
    bool changedSinceFlush = false;  // a change came after the last attempt to write
    long long transactions = 0;      // commits that reached the disk
    bool readFromDisk = false;       // what the file held is in memory
    int savesSinceBackup = 0;
    bool backedUpThisRun = false;

    Statement upsert, remove, removeAll, addBackup, addQuarantine, begin, commit, rollback;
    long long nextBackupSeq = 1;

    ~Impl() { Close(); }

    void Close() {
        upsert = {};
        remove = {};
        removeAll = {};
        addBackup = {};
        addQuarantine = {};
        begin = {};
        commit = {};
        rollback = {};
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Error(int rc) const {
        return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // "" when every table of the store's name has the store's columns.
    std::string ShapeProblem() {
        for (const auto& shape : kShapes) {
            sqlite3_stmt* st = nullptr;
            const std::string sql = std::string("PRAGMA table_info(") + shape.name + ")";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                continue;  // the checks that follow say what is wrong
            }
            std::vector<std::string> have;
            while (sqlite3_step(st) == SQLITE_ROW) have.push_back(ColumnText(st, 1));
            sqlite3_finalize(st);
            if (have.empty()) continue;  // not there yet: it is created
            for (const char* want : shape.columns) {
                if (std::find(have.begin(), have.end(), want) != have.end()) continue;
                std::string list;
                for (const auto& h : have) list += (list.empty() ? "" : ", ") + h;
                return std::string("its table \"") + shape.name + "\" has other columns (" + list +
                       ") than this game keeps there";
            }
        }
        return "";
    }

    // Opens and checks the database without reading it; on failure returns the SQLite
    // code and leaves no connection. A table of another shape answers SQLITE_MISMATCH
    // before anything on disk is changed.
    int OpenChecked(int flags, std::string* why, int busyMs = kBusyMs) {
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            *why = Error(rc);
            Close();
            return rc;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyMs);
        const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
        auto step = [&](const char* sql) {
            if (rc == SQLITE_OK) rc = Exec(sql);
        };
        // A file cut short or overwritten shows here, before anything is trusted.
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
        if (rc == SQLITE_OK) {
            if (std::string shape = ShapeProblem(); !shape.empty()) {
                *why = shape;
                rc = SQLITE_MISMATCH;
            }
        }
        if (writable) {
            step("PRAGMA journal_mode=WAL");
            step("PRAGMA synchronous=FULL");
            step(
                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                "value)");
            // A fixed ring of slots: each backup overwrites the oldest slot in place, so
            // keeping one costs one row write and nothing to trim.
            step(
                "CREATE TABLE IF NOT EXISTS save_backups(slot INTEGER PRIMARY KEY, seq INTEGER NOT NULL, "
                "utc TEXT NOT NULL, text TEXT NOT NULL)");
            step(
                "CREATE TABLE IF NOT EXISTS save_quarantine(id INTEGER PRIMARY KEY AUTOINCREMENT, utc TEXT "
                "NOT NULL, "
                "reason TEXT NOT NULL, text TEXT NOT NULL)");
        }
        if (rc != SQLITE_OK) {
            if (why->empty()) *why = Error(rc);
            Close();
        } else {
            sqlite3_busy_timeout(db, kBusyMs);
        }
        return rc;
    }

    // What the file holds, read into a Salvage (the same shape serves both).
    int Load(Salvage& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key;
            Value v;
            if (ReadPrefRow(st, 0, 1, key, v)) out.values[key] = std::move(v);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc;
        rc = sqlite3_prepare_v2(db, "SELECT seq, text FROM save_backups", -1, &st, nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (sqlite3_column_type(st, 1) != SQLITE_NULL)
                out.backups[sqlite3_column_int64(st, 0)] = ColumnText(st, 1);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc;
        rc = sqlite3_prepare_v2(db, "SELECT utc, reason, text FROM save_quarantine ORDER BY id", -1, &st,
                                nullptr);
        if (rc != SQLITE_OK) return TablesMissingOk(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                out.quarantine.push_back({ColumnText(st, 0), ColumnText(st, 1), ColumnText(st, 2)});
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A read-only database made before a table existed simply has none of its rows.
    int TablesMissingOk(int rc) const {
        if ((rc & 0xff) == SQLITE_ERROR && db &&
            std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos)
            return SQLITE_OK;
        return rc;
    }

    // Takes in what a file holds without losing anything the game changed meanwhile:
    // a key the game set or deleted keeps the game's value. With `write`, what is
    // taken in also goes to the disk with the next commit (rows salvaged from a
    // damaged file, carried into the fresh one).
    void Merge(Salvage&& in, bool write) {
        for (auto& [key, v] : in.values) {
            if (pendingDeleteAll || pending.count(key) || values.count(key)) continue;
            if (write) pending[key] = v;
            values[key] = std::move(v);
        }
        if (!in.backups.empty()) nextBackupSeq = std::max(nextBackupSeq, in.backups.rbegin()->first + 1);
        std::deque<std::string> merged;
        for (auto it = in.backups.rbegin(); it != in.backups.rend(); ++it) {
            if (std::find(backups.begin(), backups.end(), it->second) != backups.end()) continue;
            if (std::find(merged.begin(), merged.end(), it->second) != merged.end()) continue;
            merged.push_back(it->second);
        }
        // What the game wrote this run is newer than anything taken in: those go first,
        // oldest first, as the ring's sequence numbers count up.
        if (write) pendingBackups.insert(pendingBackups.begin(), merged.rbegin(), merged.rend());
        backups.insert(backups.end(), merged.begin(), merged.end());
        while (backups.size() > static_cast<size_t>(kSaveBackupRing)) backups.pop_back();
        if (write && pendingBackups.size() > static_cast<size_t>(kSaveBackupRing))
            pendingBackups.erase(pendingBackups.begin(),
                                 pendingBackups.end() - static_cast<std::ptrdiff_t>(kSaveBackupRing));
        // Taken in oldest first; what the game kept aside this run is newer.
        std::vector<QuarantinedSave> fresh;
        for (auto& q : in.quarantine) {
            bool known = false;
            for (const auto& k : quarantine) known |= k.text == q.text;
            for (const auto& k : fresh) known |= k.text == q.text;
            if (!known) fresh.push_back(std::move(q));
        }
        if (write) pendingQuarantine.insert(pendingQuarantine.begin(), fresh.begin(), fresh.end());
        quarantine.insert(quarantine.end(), fresh.rbegin(), fresh.rend());
    }

    // The store opened only after the game had started without reading it: a save the
    // file holds is one the game never saw, and the game's own is about to be written
    // over it. Kept aside, so neither is lost.
    void KeepAsideUnseenSave(const Salvage& onDisk) {
        auto it = onDisk.values.find("csi");
        if (it == onDisk.values.end() || it->second.kind != kText || it->second.s.empty()) return;
        auto mine = values.find("csi");
        if (mine != values.end() && mine->second.kind == kText && mine->second.s == it->second.s) return;
        for (const auto& q : quarantine)
            if (q.text == it->second.s) return;
        QuarantinedSave q{
            NowText(),
            "stored save found when the store could be opened, after the game had started without it",
            it->second.s};
        quarantine.insert(quarantine.begin(), q);
        pendingQuarantine.push_back(std::move(q));
        engine::Log::Warning(
            "store: the save found in the file once it opened is kept aside beside the game's own");
    }

    bool Prepare() {
        upsert = Statement(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        remove = Statement(db, "DELETE FROM prefs WHERE key = ?1");
        removeAll = Statement(db, "DELETE FROM prefs");
        addBackup = Statement(
            db,
            "INSERT INTO save_backups(slot, seq, utc, text) VALUES(?1 % ?4, ?1, ?2, ?3) "
            "ON CONFLICT(slot) DO UPDATE SET seq = excluded.seq, utc = excluded.utc, text = excluded.text");
        addQuarantine = Statement(db, "INSERT INTO save_quarantine(utc, reason, text) VALUES(?1, ?2, ?3)");
        begin = Statement(db, "BEGIN IMMEDIATE");
        commit = Statement(db, "COMMIT");
        rollback = Statement(db, "ROLLBACK");
        return upsert && remove && removeAll && addBackup && addQuarantine && begin && commit && rollback;
    }

    // Moves the damaged file (and its journal files) aside; false when it could not be moved.
    bool SetAside(const std::string& why, const Salvage& salvaged) {
        std::error_code ec;
        std::string target = path + ".damaged-" + Stamp(NowText());
        for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
            target = path + ".damaged-" + Stamp(NowText()) + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (!ec) {
            for (const char* side : {"-wal", "-shm"}) {
                std::error_code ec2;
                if (fs::exists(fs::symlink_status(path + side, ec2)))
                    fs::rename(path + side, target + side, ec2);
            }
        }
        health.damagedSetAside = !ec;
        health.damagedInPlace = static_cast<bool>(ec);
        health.damagedPath = ec ? std::string() : target;
        health.salvagedValues = static_cast<int>(salvaged.values.size());
        health.salvagedBackups = static_cast<int>(salvaged.backups.size());
        health.salvagedSave = salvaged.values.count("csi") != 0 || !salvaged.backups.empty();
        const std::string before = damageMessage;
        const std::string kept = salvaged.empty() ? std::string("nothing in it could be read")
                                                  : std::to_string(salvaged.values.size()) + " values and " +
                                                        std::to_string(salvaged.backups.size()) +
                                                        " save backups in it could still be read";
        damageMessage = ec ? "The preference file " + path + " is damaged (" + why + "; " + kept +
                                 ") and could not be moved aside (" + ec.message() + "); it is left as it is."
                           : "The preference file was damaged (" + why + "); " + kept +
                                 (salvaged.empty() ? "" : " and were carried into a fresh one") +
                                 ". The damaged file was kept as " + target +
                                 (salvaged.empty() ? " and a fresh one was started." : ".");
        health.message = damageMessage;
        // Retries meet the same file again: said once while nothing changes.
        if (damageMessage != before) engine::Log::Error("store: " + damageMessage);
        return !ec;
    }

    // The store keeps changes in memory. Said once: the retries that follow while the
    // cause stays only update the message.
    void GoMemoryOnly(const std::string& message, bool unusable) {
        const bool already = writeFailing;
        writeFailing = true;
        health.memoryOnly = true;
        health.unusable = unusable;
        health.message = message;
        if (!already) engine::Log::Error("store: " + message);
    }

    void Open(const std::string& dataDir) {
        dir = dataDir;
        path = (fs::path(dir) / kPrefsFileName).string();
        // Rows salvaged from a damaged file go into the fresh one at once.
        if (TryOpen(true) && (!pending.empty() || !pendingBackups.empty() || !pendingQuarantine.empty()))
            Flush();
    }

    // Why the store file cannot be opened as a database file, "" when it can (or is
    // not there yet). A link is followed only to a file that is there: opening a
    // dangling one would create its target somewhere else.
    std::string PathProblem() {
        std::error_code ec;
        auto ls = fs::symlink_status(path, ec);
        if (Errno(ec) == EACCES) return "Cannot enter the data folder " + dir + " (" + ec.message() + ")";
        if (ec && ls.type() != fs::file_type::not_found)
            return "Cannot look at the preference file " + path + " (" + ec.message() + ")";
        if (ls.type() == fs::file_type::not_found) return "";
        auto st = ls;
        if (fs::is_symlink(ls)) {
            st = fs::status(path, ec);
            if (Errno(ec) == ELOOP) return "The preference file " + path + " is a loop of symbolic links";
            if (st.type() == fs::file_type::not_found) {
                std::error_code ec2;
                return "The preference file " + path + " is a symbolic link to " +
                       fs::read_symlink(path, ec2).string() + ", which does not exist";
            }
            if (ec) return "Cannot look at the preference file " + path + " (" + ec.message() + ")";
        }
        if (fs::is_directory(st)) return "The preference file " + path + " is a folder, not a file";
        if (!fs::is_regular_file(st)) return "The preference file " + path + " is not a regular file";
        return "";
    }

    // A store file of no bytes at all (and no journal holding its pages) has nothing
    // to lose: it is said once, and SQLite starts it as a new database.
    void NoteEmptyFile() {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != 0 || ec) return;
        std::error_code walEc;
        const auto wal = fs::file_size(path + "-wal", walEc);
        if (!walEc && wal > 0) return;
        health.emptyFound = true;
        const std::string note =
            "The preference file " + path +
            " was empty (0 bytes): there was nothing in it to keep; a fresh one was started.";
        health.message = note;
        damageMessage = note;
        engine::Log::Warning("store: " + note);
    }

    // Opens the store for writing, or says why not. At start (`first`) a store that
    // cannot be written is read as it is; later calls are the retries made by every
    // write while the store lives in memory, and stay quiet while the cause stays.
    bool TryOpen(bool first) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::error_code dirEc;
        if (!fs::is_directory(dir, dirEc)) {
            GoMemoryOnly("Cannot create the data folder " + dir + " (" + (ec ? ec : dirEc).message() +
                             "); settings and progress are kept only while the game runs.",
                         false);
            return false;
        }
        if (::faccessat(AT_FDCWD, dir.c_str(), X_OK, AT_EACCESS) != 0) {
            GoMemoryOnly(
                "Cannot enter the data folder " + dir + " (" + std::strerror(errno) +
                    "); nothing in it was read or changed, and progress is kept only while the game runs.",
                true);
            return false;
        }
        if (std::string problem = PathProblem(); !problem.empty()) {
            GoMemoryOnly(problem + "; it was left as it is, and progress is kept only while the game runs.",
                         true);
            return false;
        }
        if (first) NoteEmptyFile();
        std::string why;
        const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // A retry does not keep the game waiting on a file another program holds.
        int rc = OpenChecked(rw, &why, first ? kBusyMs : kRetryBusyMs);
        if (IsDamage(rc)) {
            Salvage salvaged = SalvageFrom(path);
            if (SetAside(why, salvaged)) {
                why.clear();
                rc = OpenChecked(rw, &why);
            }
            // Carried in now; written with the first commit the fresh file takes.
            Merge(std::move(salvaged), true);
        }
        if (rc == SQLITE_OK && Prepare()) {
            Salvage onDisk;
            if (int lr = Load(onDisk); lr != SQLITE_OK) {
                why = Error(lr);
                rc = lr;
            } else {
                if (!first && !readFromDisk) KeepAsideUnseenSave(onDisk);
                Merge(std::move(onDisk), false);
                readFromDisk = true;
                return true;
            }
        }
        Close();
        if (rc == SQLITE_MISMATCH) {
            GoMemoryOnly("The preference file " + path + " is not this game's: " + why +
                             ". It was left as it is, and progress is kept only while the game runs.",
                         true);
            return false;
        }
        if (IsDamage(rc)) {
            GoMemoryOnly(damageMessage + " Progress is kept only while the game runs.", true);
            return false;
        }
        // The folder or file refuses writes (or another program holds the file): read
        // what is there, keep changes in memory, and try again with every write.
        if (first && fs::exists(path, ec)) {
            const std::string keep = path;
            path = UriPath(keep) + "?immutable=1";
            std::string readWhy;
            const int readRc =
                OpenChecked(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, &readWhy);
            if (readRc == SQLITE_OK) {
                Salvage onDisk;
                if (Load(onDisk) == SQLITE_OK) {
                    Merge(std::move(onDisk), false);
                    readFromDisk = true;
                }
                Close();
            }
            const std::string uri = path;
            path = keep;
            // Damaged, in a folder that refuses writes: what can be read plays on in
            // memory, the file stays where it is, and it is set aside once writes work.
            if (IsDamage(readRc)) {
                Salvage salvaged = SalvageFrom(uri);
                SetAside(readWhy, salvaged);
                Merge(std::move(salvaged), true);
                if (health.damagedSetAside) return TryOpen(false);  // it could be moved after all
                GoMemoryOnly(damageMessage + " Progress is kept only while the game runs.", true);
                return false;
            }
        }
        const std::string prior = damageMessage.empty() ? "" : damageMessage + " ";
        GoMemoryOnly(prior + "Cannot write the preference file " + path + " (" + why +
                         "); changes are kept in memory and written as soon as the disk allows.",
                     false);
        return false;
    }

    // Writes every pending change in one transaction. False leaves them pending.
    bool Flush() {
        changedSinceFlush = false;
        if (!db && !TryOpen(false)) return false;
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
            if (v->kind == kInt)
                sqlite3_bind_int(st, 3, v->i);
            else if (v->kind == kFloat)
                sqlite3_bind_double(st, 3, v->f);
            else
                sqlite3_bind_text(st, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_STATIC);
            rc = Run(st);
        }
        // The clock's text only for a commit that writes backup rows (one save in several).
        const std::string now = pendingBackups.empty() ? std::string() : NowText();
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
            if (!writeFailing)
                GoMemoryOnly("Cannot write the preference file " + path + " (" + why +
                                 "); changes are kept in memory and written as soon as the disk allows.",
                             false);
            return false;
        }
        ++transactions;
        pending.clear();
        pendingDeleteAll = false;
        nextBackupSeq += static_cast<long long>(pendingBackups.size());
        pendingBackups.clear();
        pendingQuarantine.clear();
        if (writeFailing) {
            writeFailing = false;
            health.memoryOnly = false;
            health.unusable = false;
            health.message = damageMessage;
            engine::Log::Info("store: the preference file takes writes again; nothing was lost");
        }
        return true;
    }

    bool Set(const std::string& key, Value v) {
        values[key] = v;
        pending[key] = std::move(v);
        return FlushUnlessHeld();
    }

    // Writes now, unless a hold is open: then the change waits for the release and
    // the answer says whether the store is taking writes at all.
    bool FlushUnlessHeld() {
        changedSinceFlush = true;
        if (holds > 0) return !writeFailing;
        return Flush();
    }
    bool HasPending() const {
        return !pending.empty() || pendingDeleteAll || !pendingBackups.empty() || !pendingQuarantine.empty();
    }

    void RememberBackup(const std::string& text) {
        backedUpThisRun = true;
        savesSinceBackup = 0;
        if (!backups.empty() && backups.front() == text) return;
        backups.push_front(text);
        while (backups.size() > static_cast<size_t>(kSaveBackupRing)) backups.pop_back();
        pendingBackups.push_back(text);
    }
};

SqlitePrefsStore::SqlitePrefsStore(const std::string& dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->Open(dataDir);
}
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
bool SqlitePrefsStore::SetInt(const std::string& key, int v) {
    Changed();
    return impl_->Set(key, Value{kInt, v, 0, {}});
}
bool SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    Changed();
    return impl_->Set(key, Value{kFloat, 0, v, {}});
}
bool SqlitePrefsStore::SetString(const std::string& key, const std::string& v) {
    Changed();
    return impl_->Set(key, Value{kText, 0, 0, v});
}
bool SqlitePrefsStore::HasKey(const std::string& key) { return impl_->values.count(key) != 0; }
bool SqlitePrefsStore::DeleteKey(const std::string& key) {
    Changed();
    impl_->values.erase(key);
    impl_->pending[key] = std::nullopt;
    return impl_->FlushUnlessHeld();
}
bool SqlitePrefsStore::DeleteAll() {
    Changed();
    // Only the preference keys: the save backups and the kept-aside saves stay.
    impl_->values.clear();
    impl_->pending.clear();
    impl_->pendingDeleteAll = true;
    return impl_->FlushUnlessHeld();
}
void SqlitePrefsStore::HoldWrites() { ++impl_->holds; }
bool SqlitePrefsStore::ReleaseWrites() {
    if (impl_->holds > 0 && --impl_->holds > 0) return !impl_->writeFailing;
    // Nothing changed: no transaction at all (a still frame costs the disk nothing).
    const bool retry = std::exchange(impl_->retryAtRelease, false);
    if (!impl_->HasPending() && !retry) return !impl_->writeFailing;
    // While the disk refuses, a frame tries again only when it changed something (as a
    // write did before frames were held) or a retry was asked: never every frame.
    if (impl_->writeFailing && !impl_->changedSinceFlush && !retry) return false;
    return impl_->Flush();
}

bool SqlitePrefsStore::CommitSave(const std::string& key, const std::string& text) {
    Changed();
    impl_->values[key] = Value{kText, 0, 0, text};
    impl_->pending[key] = Value{kText, 0, 0, text};
    // A backup row every few saves (see kSaveBackupEvery).
    if (!impl_->backedUpThisRun || ++impl_->savesSinceBackup >= kBackupEverySaves)
        impl_->RememberBackup(text);
    return impl_->FlushUnlessHeld();
}
bool SqlitePrefsStore::PushSaveBackup(const std::string& text) {
    impl_->RememberBackup(text);
    return impl_->FlushUnlessHeld();
}
std::vector<std::string> SqlitePrefsStore::Backups() {
    return {impl_->backups.begin(), impl_->backups.end()};
}
bool SqlitePrefsStore::QuarantineSave(const std::string& text, const std::string& reason) {
    for (const auto& q : impl_->quarantine)
        if (q.text == text) return impl_->pendingQuarantine.empty() || impl_->FlushUnlessHeld();
    QuarantinedSave q{NowText(), reason, text};
    impl_->quarantine.insert(impl_->quarantine.begin(), q);
    impl_->pendingQuarantine.push_back(std::move(q));
    return impl_->FlushUnlessHeld();
}
std::vector<QuarantinedSave> SqlitePrefsStore::Quarantined() { return impl_->quarantine; }
const StoreHealth& SqlitePrefsStore::health() const { return impl_->health; }
bool SqlitePrefsStore::RetryWrites() {
    // Inside a held frame the retry is the frame's own commit: never half a frame.
    if (impl_->holds > 0) {
        impl_->retryAtRelease = true;
        return !impl_->writeFailing;
    }
    return impl_->Flush();
}
const std::string& SqlitePrefsStore::path() const { return impl_->path; }
long long SqlitePrefsStore::transactions() const { return impl_->transactions; }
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

/*
 * Looks up single values by key in the prefs table of an SQLite file, over its own read-only
 * connection. The first lookup opens the file and prepares one query, and later lookups reuse both
 * until the reader is destroyed.
 */
#include "platform/store/DiskReader.h"

#include <sqlite3.h>

namespace store {

struct DiskReader::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;

    ~Impl() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        if (stmt) sqlite3_finalize(stmt);
        if (db) sqlite3_close(db);
    }

    bool Open(std::string& error) {
        // An open connection without a statement means an earlier prepare failed, so it is tried
        // again.
        if (db) return stmt != nullptr || Prepare(error);
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = "cannot open " + path + " to read it back: " + (db ? sqlite3_errmsg(db) : "no memory");
            // SQLite usually hands back a handle even when opening fails; it holds the error text
            // and must still be closed.
            if (db) sqlite3_close(db);
            db = nullptr;
            return false;
        }
        // The game writes while we read: wait for its commit rather than fail.
        sqlite3_busy_timeout(db, 2000);
        return Prepare(error);
    }

    bool Prepare(std::string& error) {
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            error = std::string("cannot query the store: ") + sqlite3_errmsg(db);
            stmt = nullptr;
            return false;
        }
        return true;
    }
};

DiskReader::DiskReader(std::string file) : impl_(std::make_unique<Impl>()) { impl_->path = std::move(file); }
DiskReader::~DiskReader() = default;

std::optional<std::string> DiskReader::Text(const std::string& key, std::string& error) {
    if (!impl_->Open(error)) return std::nullopt;
    sqlite3_stmt* st = impl_->stmt;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    // A missing key returns nullopt with error untouched, so callers tell it from a failure by
    // passing an empty error.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        error = std::string("reading the store back failed: ") + sqlite3_errmsg(impl_->db);
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
}

}  // namespace store

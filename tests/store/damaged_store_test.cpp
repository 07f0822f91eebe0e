// Data folders as a player's disk may really hold them: a store file that is a link
// to nowhere, a folder, another program's database, rows with NULLs, a file of no
// bytes, one damaged page. The store opens every one without a crash, says what the
// real cause is, and changes nothing it cannot use; what a damaged file still holds
// is carried into the fresh one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/store/PrefsStore.h"
#include "support/FolderSnapshot.h"

namespace fs = std::filesystem;
using store::OpenPrefsStore;

namespace {

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs one or more statements over its own connection, closed again before the store under test
// opens the file. A failed ASSERT here leaves only this helper; the calling test goes on.
void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    // SQLite allocates the error text, so it is released with sqlite3_free, which accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// The columns value, seq, utc, reason and text have no declared type, so SQLite stores what is
// inserted without converting it. That lets a test put a number where a text belongs, or a NULL.
constexpr const char* kStoreTables =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "CREATE TABLE save_backups(slot INTEGER PRIMARY KEY, seq, utc, text);"
    "CREATE TABLE save_quarantine(id INTEGER PRIMARY KEY AUTOINCREMENT, utc, reason, text);";

// Gives each test an empty folder of its own and keeps the log off stderr while it runs. Some
// tests use dir_ itself as the data folder; others put the data folder inside it, so that a
// snapshot of dir_ also shows changes beside or around the data.
class DamagedStore : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The process id and test name keep tests that run at the same time out of each other's
        // folders. The name can still come round again, so leftovers are removed first.
        dir_ = fs::temp_directory_path() / ("zindorra_damaged_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(DamagedStore, WhatCannotBeUsedIsNamedAndLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& outside)> make;
        const char* says;  // part of the message naming the cause
    };
    const std::vector<Case> cases = {
        {"a loop of links",
         [](const fs::path& d, const fs::path&) {
             // Relative link targets are resolved from the folder that holds the link, so
             // prefs.sqlite3 leads to loop and loop leads straight back.
             fs::create_symlink("loop", d / "prefs.sqlite3");
             fs::create_symlink("prefs.sqlite3", d / "loop");
         },
         "loop of symbolic links"},
        {"a link to a file that is not there, in a folder that is",
         [](const fs::path& d, const fs::path& outside) {
             // The folder outside exists, so an ordinary open that creates missing files would
             // follow the link and make elsewhere.sqlite3 there. The snapshot covers that folder
             // too.
             fs::create_symlink(outside / "elsewhere.sqlite3", d / "prefs.sqlite3");
         },
         "which does not exist"},
        {"a folder",
         [](const fs::path& d, const fs::path&) { fs::create_directories(d / "prefs.sqlite3" / "x"); },
         "is a folder"},
        {"another program's table of the same name",
         [](const fs::path& d, const fs::path&) {
             // This is a sound database with a table called prefs, so only its columns show that
             // it belongs to something else.
             Sql((d / "prefs.sqlite3").string(),
                 "CREATE TABLE prefs(name TEXT, colour INTEGER);"
                 "INSERT INTO prefs VALUES('fern', 3);");
         },
         "other columns (name, colour)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data", outside = dir_ / "outside";
        fs::remove_all(data);
        fs::remove_all(outside);
        fs::create_directories(data);
        fs::create_directories(outside);
        c.make(data, outside);
        // Taken over dir_ once the case is set up, so it holds both data and outside.
        const auto before = zt::FolderSnapshot(dir_);

        std::string error;
        auto s = OpenPrefsStore(data.string(), &error);
        EXPECT_TRUE(s->health().memoryOnly);
        EXPECT_TRUE(s->health().unusable);
        // Being unusable is not the same as being damaged: nothing may be moved aside here.
        EXPECT_FALSE(s->health().damagedSetAside);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A general complaint about writing must not stand in for the real cause.
        EXPECT_EQ(error.find("cannot be written"), std::string::npos) << error;
        // The game plays on in memory; every write tries again and still leaves it alone.
        EXPECT_FALSE(s->SetInt("lang_Option", 2));
        EXPECT_FALSE(s->CommitSave("csi", "save"));
        EXPECT_EQ(s->GetInt("lang_Option"), 2);
        // The store is closed before the comparison, so anything written on closing would show as
        // well.
        s.reset();
        EXPECT_EQ(zt::FolderSnapshot(dir_), before);
    }
}

TEST_F(DamagedStore, DataFolderThatCannotBeEnteredIsNamedAsSuch) {
    // Root enters any folder, so the store is opened by a child that gives up root.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    const fs::path data = dir_ / "data";
    {
        // The inner block closes the store before the permissions change, so its files are
        // complete when the snapshot is taken.
        auto s = OpenPrefsStore(data.string());
        ASSERT_TRUE(s->CommitSave("csi", "stored"));
    }
    // The parent folder is opened to everyone so that the child gets as far as data, and the
    // refusal comes from data alone.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(data, fs::perms::none);
    const auto before = zt::FolderSnapshot(dir_);
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports through the pipe and its exit status, because a test failure recorded in
    // its copy of memory would not reach the parent. It leaves with _exit, which skips TearDown
    // and the rest of the test run.
    if (pid == 0) {
        close(pipeFd[0]);
        if (setuid(65534) != 0) _exit(10);
        std::string error;
        auto s = OpenPrefsStore(data.string(), &error);
        const bool ok = s->health().memoryOnly && s->health().unusable && !s->SetInt("k", 1);
        // The verdict goes first and the message after it, so the parent can check both from one
        // text.
        const std::string line = (ok ? "ok " : "bad ") + error;
        if (write(pipeFd[1], line.data(), line.size()) < 0) _exit(11);
        _exit(0);
    }
    // The parent has to close its own write end, or read would never see the end of the data and
    // the loop below would hang.
    close(pipeFd[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    // Waiting comes after the pipe is drained; a child blocked on a full pipe would otherwise
    // never exit.
    waitpid(pid, &status, 0);
    fs::permissions(data, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    // rfind with position 0 matches only at the start, so this asks whether the text begins with
    // "ok ".
    EXPECT_EQ(said.rfind("ok ", 0), 0u) << said;
    EXPECT_NE(said.find("Cannot enter the data folder"), std::string::npos) << said;
    // The permissions go back to what they were when the first snapshot was taken, so that the two
    // are compared under the same conditions.
    fs::permissions(data, fs::perms::none);
    EXPECT_EQ(zt::FolderSnapshot(dir_), before);
    fs::permissions(data, fs::perms::owner_all);
}

TEST_F(DamagedStore, NullsAndOtherTypesInTheStoresOwnTablesReadSafely) {
    const std::string file = (dir_ / "prefs.sqlite3").string();
    // The tables are made by hand, with rows the setters would not be asked for. The blob
    // x'414243' holds the bytes of "ABC", which is what GetString must give back.
    Sql(file, std::string(kStoreTables) +
                  "INSERT INTO prefs VALUES('lang_Option', 0, 3);"
                  "INSERT INTO prefs VALUES('volume', 0, 0.5);"  // a float under the int kind
                  "INSERT INTO prefs VALUES('nothing', 2, NULL);"
                  "INSERT INTO prefs VALUES('blob', 2, x'414243');"
                  "INSERT INTO save_backups VALUES(1, 1, NULL, 'good backup');"
                  "INSERT INTO save_backups VALUES(2, NULL, NULL, NULL);"
                  "INSERT INTO save_backups VALUES(3, 'x', 5, 12345);"  // wrong types, still a text
                  "INSERT INTO save_quarantine VALUES(1, NULL, NULL, NULL);"
                  "INSERT INTO save_quarantine VALUES(2, NULL, NULL, 'kept text');"
                  "INSERT INTO save_quarantine VALUES(3, 7, 8, 9);");
    std::string error;
    auto s = OpenPrefsStore(dir_.string(), &error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(s->health().memoryOnly);
    EXPECT_EQ(s->GetInt("lang_Option"), 3);
    EXPECT_EQ(s->GetFloat("volume"), 0.5f);  // read as what it holds
    EXPECT_EQ(s->GetInt("volume"), std::nullopt);
    EXPECT_FALSE(s->HasKey("nothing"));
    EXPECT_EQ(s->GetString("blob"), "ABC");
    auto backups = s->Backups();
    // The order of rows with a NULL or a text in seq is not what is tested, so the texts are
    // sorted. The row whose text is NULL drops out and the number 12345 comes back as text.
    std::sort(backups.begin(), backups.end());
    EXPECT_EQ(backups, (std::vector<std::string>{"12345", "good backup"}));
    std::vector<std::string> kept;
    for (const auto& q : s->Quarantined()) kept.push_back(q.text);
    std::sort(kept.begin(), kept.end());
    // Same rule as for the backups: the NULL text is left out, and the number 9 is read as "9".
    EXPECT_EQ(kept, (std::vector<std::string>{"9", "kept text"}));
    // And the store goes on writing.
    EXPECT_TRUE(s->CommitSave("csi", "next"));
    EXPECT_TRUE(s->QuarantineSave("other", "why"));
}

TEST_F(DamagedStore, FileOfNoBytesIsToldAsSuchAndNotSetAside) {
    // Opening the stream creates the file and closing it leaves it at zero bytes. SQLite itself
    // takes such a file for a new, empty database and reports no error.
    std::ofstream(dir_ / "prefs.sqlite3").close();
    std::string error;
    auto s = OpenPrefsStore(dir_.string(), &error);
    EXPECT_TRUE(s->health().emptyFound);
    EXPECT_FALSE(s->health().damagedSetAside);
    EXPECT_FALSE(s->health().memoryOnly);
    EXPECT_NE(error.find("empty (0 bytes)"), std::string::npos) << error;
    EXPECT_TRUE(s->SetInt("k", 1));
    s.reset();
    // A store that was merely opened before is not empty the next time.
    s = OpenPrefsStore(dir_.string(), &error);
    EXPECT_FALSE(s->health().emptyFound);
    EXPECT_EQ(error, "");
}

// A store of a player some way in: many settings, a save, and a ring of backups.
void FillStore(const fs::path& dir) {
    auto s = OpenPrefsStore(dir.string());
    for (int i = 0; i < 600; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "k%04d", i);
        // Each value is 190 bytes, so a page of 4096 holds about twenty rows and the 600 rows
        // spread over some thirty pages. The "row-" marker stands only in the values, so a search
        // for it does not stop at a key in the index.
        s->SetString(key, "row-" + std::string(key) + "-" + std::string(180, 'a' + i % 26));
    }
    // The tests expect exactly these five backups afterwards, so the CommitSave below must not add
    // one of its own.
    for (int i = 1; i <= 5; ++i) s->PushSaveBackup("backup-" + std::to_string(i));
    s->CommitSave("csi", "the newest save");
}

TEST_F(DamagedStore, OneDamagedPageIsSalvagedBeforeTheFileIsSetAside) {
    FillStore(dir_);
    const std::string file = (dir_ / "prefs.sqlite3").string();
    // Rows still waiting in the write-ahead log would not be in the main file, and damage done
    // there could be covered by the log.
    ASSERT_FALSE(fs::exists(file + "-wal") && fs::file_size(file + "-wal") > 0);
    // Spoil the page that holds one row in the middle of the settings.
    std::string bytes = ReadFile(file);
    const size_t at = bytes.find("row-k0300-");
    ASSERT_NE(at, std::string::npos);
    // Rounds down to the start of the page: an offset of 50000 gives 12 * 4096 = 49152.
    const size_t page = at / 4096 * 4096;
    // The whole page is overwritten, its header included, so no row on it can be read.
    for (size_t i = page; i < page + 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    std::string error;
    auto s = OpenPrefsStore(dir_.string(), &error);
    const auto& h = s->health();
    ASSERT_TRUE(h.damagedSetAside) << error;
    EXPECT_FALSE(h.memoryOnly);
    EXPECT_TRUE(h.salvagedSave);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole databases.
    EXPECT_TRUE(ReadFile(h.damagedPath) == bytes);  // kept exactly as it was
    EXPECT_NE(error.find("carried into a fresh one"), std::string::npos) << error;
    EXPECT_EQ(s->GetString("csi"), "the newest save");
    EXPECT_EQ(s->Backups().front(), "backup-5");
    EXPECT_EQ(s->Backups().size(), 5u);
    EXPECT_FALSE(s->HasKey("k0300"));  // on the spoilt page
    int carried = 0;
    for (int i = 0; i < 600; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "k%04d", i);
        // HasKey counts as 0 or 1 here.
        carried += s->HasKey(key);
    }
    EXPECT_GT(carried, 550);  // all but the rows of the spoilt page
    // The one extra value is the save under csi. The backups are not part of this count.
    EXPECT_EQ(h.salvagedValues, carried + 1);

    // It is in the fresh file, not only in memory.
    s.reset();
    s = OpenPrefsStore(dir_.string(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s->GetString("csi"), "the newest save");
    EXPECT_EQ(s->Backups(),
              (std::vector<std::string>{"backup-5", "backup-4", "backup-3", "backup-2", "backup-1"}));
}

TEST_F(DamagedStore, FileWithNothingReadableSaysSoAndKeepsItAside) {
    // The bytes lack the header that every SQLite database starts with, so unlike the single
    // spoilt page there is nothing to salvage.
    std::ofstream(dir_ / "prefs.sqlite3", std::ios::binary) << std::string(9000, 'Z');
    std::string error;
    auto s = OpenPrefsStore(dir_.string(), &error);
    EXPECT_TRUE(s->health().damagedSetAside);
    EXPECT_FALSE(s->health().salvagedSave);
    EXPECT_EQ(s->health().salvagedValues, 0);
    EXPECT_NE(error.find("nothing in it could be read"), std::string::npos) << error;
    EXPECT_NE(error.find("kept as"), std::string::npos) << error;
}

// Each case blocks the store, opens it, makes two changes that cannot reach the disk, lifts the
// cause and then expects a single retry to write both. The same store object is used across the
// change, as in a running game.
TEST_F(DamagedStore, StoreThatCouldNotBeOpenedForWritingIsOpenedOnceTheCauseIsGone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&data)> block, lift;
    };
    // The old limit is read before any case runs and copied into the lambdas, so lift can put it
    // back exactly.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // block and lift are separate functions that need the same connection, so they share the
    // pointer to it.
    auto holder = std::make_shared<sqlite3*>(nullptr);
    const std::vector<Case> cases = {
        {"a file where the data folder should be", [](const fs::path& d) { std::ofstream(d) << "x"; },
         [](const fs::path& d) { fs::remove(d); }},
        {"a full disk at start",
         [old](const fs::path&) {
             // By default a write past the file size limit ends the process; with the signal
             // ignored it fails with an error the store can handle.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit none = old;
             // Only the soft limit drops to zero. The hard limit stays, so the process may raise
             // the soft one again.
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
         },
         [old](const fs::path&) { setrlimit(RLIMIT_FSIZE, &old); }},
        {"another program holding the file locked",
         [holder](const fs::path& d) {
             // The temporary store is destroyed at the end of the statement, so it no longer has
             // the file open when the other connection takes its lock.
             OpenPrefsStore(d.string())->SetInt("before", 1);
             sqlite3_open((d / "prefs.sqlite3").c_str(), holder.get());
             // In write-ahead mode BEGIN EXCLUSIVE alone would still let others read. The
             // exclusive locking mode, set first, shuts them out altogether.
             sqlite3_exec(*holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                          nullptr);
         },
         [holder](const fs::path&) {
             sqlite3_exec(*holder, "ROLLBACK", nullptr, nullptr, nullptr);
             // In exclusive locking mode the file lock outlasts the transaction, so ROLLBACK is
             // not enough and the connection has to be closed.
             sqlite3_close(*holder);
             *holder = nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data";
        // The first case leaves a plain file at this path and others a folder; remove_all clears
        // either.
        fs::remove_all(data);
        c.block(data);
        auto s = OpenPrefsStore(data.string());
        EXPECT_TRUE(s->health().memoryOnly);
        // The results are taken while the cause still stands and checked after it is lifted.
        const bool early = s->SetInt("lang_Option", 5);
        const bool saveEarly = s->CommitSave("csi", "first save");
        c.lift(data);
        EXPECT_FALSE(early);
        EXPECT_FALSE(saveEarly);
        // The next try reaches the disk with everything that waited.
        EXPECT_TRUE(s->RetryWrites());
        EXPECT_FALSE(s->health().memoryOnly);
        EXPECT_EQ(s->pendingWrites(), 0u);
        s.reset();
        s = OpenPrefsStore(data.string());
        EXPECT_FALSE(s->health().memoryOnly);
        EXPECT_EQ(s->GetInt("lang_Option"), 5);
        EXPECT_EQ(s->GetString("csi"), "first save");
        // The save was tried more than once but must be backed up only once.
        EXPECT_EQ(s->Backups(), std::vector<std::string>{"first save"});
    }
}

}  // namespace

namespace {

TEST_F(DamagedStore, SaveFoundOnlyWhenTheStoreOpensLateIsKeptAside) {
    // The game started without reading the store (nothing could be read there), then
    // the folder became usable with a save in it: the game's save is written, and the
    // one it never saw is kept aside rather than written over.
    const fs::path data = dir_ / "data";
    // A plain file at the folder's path keeps the store in memory, with no chance to see an
    // earlier save.
    std::ofstream(data) << "x";
    auto s = OpenPrefsStore(data.string());
    ASSERT_TRUE(s->health().memoryOnly);
    EXPECT_FALSE(s->CommitSave("csi", "the game's new save"));
    fs::remove(data);
    // A second store stands in for the earlier progress. It is a temporary, closed at the end of
    // the statement, while s still holds its unwritten save.
    OpenPrefsStore(data.string())->CommitSave("csi", "progress from before");
    // The retry is the first time s can read the file, so this is where it meets the other save
    // under the same key.
    EXPECT_TRUE(s->RetryWrites());
    EXPECT_EQ(s->GetString("csi"), "the game's new save");
    s.reset();
    s = OpenPrefsStore(data.string());
    EXPECT_EQ(s->GetString("csi"), "the game's new save");
    // Reopening shows that the older save was put aside on disk, and only once.
    ASSERT_EQ(s->Quarantined().size(), 1u);
    EXPECT_EQ(s->Quarantined()[0].text, "progress from before");
}

}  // namespace

namespace {

TEST_F(DamagedStore, DamagedFileThatCannotBeMovedIsLeftAndNotCalledKeptAside) {
    // A folder the game may read but not change: only another user than root meets it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    const fs::path data = dir_ / "data";
    FillStore(data);
    const std::string file = (data / "prefs.sqlite3").string();
    std::string bytes = ReadFile(file);
    const size_t page = bytes.find("row-k0300-") / 4096 * 4096;
    for (size_t i = page; i < page + 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    // The stream closes at the end of the statement, so the child opens the fully written damaged
    // file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(dir_, fs::perms::all);
    // The child counts as one of the others: it may list and read the folder, but cannot create,
    // rename or delete anything in it. Moving the damaged file aside needs exactly that right.
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Taken after the permissions are set, so that only what the child does could make a
    // difference.
    const auto before = zt::FolderSnapshot(dir_);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setuid(65534) != 0) _exit(10);
        std::string error;
        auto s = OpenPrefsStore(data.string(), &error);
        const auto& h = s->health();
        // Each failed check sets its own bit, so one exit status can report several: 5 would mean
        // both health and salvage failed.
        int bad = 0;
        if (!h.damagedInPlace || h.damagedSetAside || !h.memoryOnly) bad |= 1;
        if (error.find("kept as") != std::string::npos ||
            error.find("could not be moved aside") == std::string::npos)
            bad |= 2;
        if (s->GetString("csi") != "the newest save") bad |= 4;  // what could be read plays on in memory
        if (s->SetInt("k", 1)) bad |= 8;
        _exit(bad);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 health, 2 message, 4 salvage, 8 wrote";
    EXPECT_EQ(zt::FolderSnapshot(dir_), before);
}

}  // namespace

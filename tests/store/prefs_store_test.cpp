// The preference store on disk: values keep their type across a reopen, every setter
// is on disk when it returns, a damaged file is kept aside, and a disk that refuses
// writes loses nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/store/PrefsStore.h"

namespace fs = std::filesystem;
using store::OpenPrefsStore;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view l) { log_.emplace_back(l); });
        dir_ = fs::temp_directory_path() / ("zindorra_store_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderr(true);
        fs::remove_all(dir_);
    }
    std::string DbPath() const { return (dir_ / store::kPrefsFileName).string(); }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> log_;
};

TEST_F(StoreTest, ValuesKeepTheirTypeAcrossAReopen) {
    // Texts that would change a statement if they were pasted into it, and bytes SQL
    // texts usually lose, come back exactly.
    const std::string tricky =
        std::string("it's'); DROP TABLE prefs;--\n\"x\"") + '\0' + "after nul \xe6\x97\xa5";
    {
        std::string error = "unset";
        auto s = OpenPrefsStore(dir_.string(), &error);
        EXPECT_EQ(error, "");
        EXPECT_TRUE(s->SetInt("isSav_CSI", 1));
        EXPECT_TRUE(s->SetFloat("volume", 0.3f));
        EXPECT_TRUE(s->SetString("csi", tricky));
        EXPECT_TRUE(s->SetString("key with ' quote", "v"));
        EXPECT_TRUE(s->SetInt("changesKind", 5));
        EXPECT_TRUE(s->SetString("changesKind", "now text"));
        EXPECT_TRUE(s->SetInt("gone", 1));
        EXPECT_TRUE(s->DeleteKey("gone"));
    }
    auto s = OpenPrefsStore(dir_.string());
    EXPECT_EQ(s->GetInt("isSav_CSI"), 1);
    EXPECT_EQ(s->GetFloat("volume"), 0.3f);
    EXPECT_EQ(s->GetString("csi"), tricky);
    EXPECT_EQ(s->GetString("key with ' quote"), "v");
    EXPECT_EQ(s->GetString("changesKind"), "now text");
    // A value is read back only as the type it was stored with.
    EXPECT_EQ(s->GetInt("changesKind"), std::nullopt);
    EXPECT_EQ(s->GetString("isSav_CSI"), std::nullopt);
    EXPECT_EQ(s->GetFloat("isSav_CSI"), std::nullopt);
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->GetInt("never"), std::nullopt);

    EXPECT_TRUE(s->DeleteAll());
    s.reset();
    s = OpenPrefsStore(dir_.string());
    EXPECT_FALSE(s->HasKey("csi"));
    EXPECT_FALSE(s->HasKey("isSav_CSI"));
}

TEST_F(StoreTest, DatabaseIsInWriteAheadModeAndEachSetterIsCommitted) {
    auto s = OpenPrefsStore(dir_.string());
    ASSERT_TRUE(s->SetInt("firstPlay", 2));
    // A second connection sees the value while the store is still open: it was
    // committed, not held in an open transaction.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM prefs WHERE key = 'firstPlay'", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer");
    EXPECT_EQ(sqlite3_column_int(st, 1), 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(StoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(9000, 'Z'); }},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        {
            auto s = OpenPrefsStore(dir_.string());
            // Enough rows that the file spans many pages.
            for (int i = 0; i < 400; ++i)
                s->SetString("k" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
        c.damage(DbPath());
        const std::string damagedBytes = ReadFile(DbPath());
        log_.clear();

        std::string error;
        auto s = OpenPrefsStore(dir_.string(), &error);
        const auto& h = s->health();
        EXPECT_TRUE(h.damagedSetAside);
        EXPECT_FALSE(h.memoryOnly);
        EXPECT_NE(error, "");
        ASSERT_NE(h.damagedPath, "");
        EXPECT_EQ(fs::path(h.damagedPath).parent_path(), dir_);
        EXPECT_EQ(fs::path(h.damagedPath).filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u);
        EXPECT_TRUE(ReadFile(h.damagedPath) == damagedBytes);  // kept exactly as it was
        EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                                [](const std::string& l) { return l.find("damaged") != std::string::npos; }),
                  1);
        // The fresh store works and lasts.
        EXPECT_FALSE(s->HasKey("k1"));
        EXPECT_TRUE(s->SetInt("lang_Option", 3));
        s.reset();
        s = OpenPrefsStore(dir_.string(), &error);
        EXPECT_FALSE(s->health().damagedSetAside);
        EXPECT_EQ(error, "");
        EXPECT_EQ(s->GetInt("lang_Option"), 3);
    }
}

TEST_F(StoreTest, FolderThatCannotBeCreatedKeepsValuesInMemory) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "a_file") << "x";
    std::string error;
    auto s = OpenPrefsStore((dir_ / "a_file" / "zindorra").string(), &error);
    EXPECT_TRUE(s->health().memoryOnly);
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;
    // The game goes on: the setter says it did not reach the disk, the value is there.
    EXPECT_FALSE(s->SetInt("sound_Option", 1));
    EXPECT_EQ(s->GetInt("sound_Option"), 1);
    EXPECT_FALSE(s->CommitSave("csi", "text"));
    EXPECT_EQ(s->GetString("csi"), "text");
    EXPECT_EQ(s->Backups(), std::vector<std::string>{"text"});
}

TEST_F(StoreTest, ReadOnlyFolderShowsWhatIsStoredAndKeepsChangesInMemory) {
    dir_ /= "odd ?mode=rwc#name%41";  // characters that mean something in a database address
    {
        auto s = OpenPrefsStore(dir_.string());
        ASSERT_TRUE(s->SetInt("lang_Option", 4));
        ASSERT_TRUE(s->CommitSave("csi", "stored save"));
    }
    const std::string before = ReadFile(DbPath());
    chmod(DbPath().c_str(), 0444);
    chmod(dir_.c_str(), 0555);
    // Root writes anywhere, so the check runs in a child that gives up root first.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        std::string error;
        auto s = OpenPrefsStore(dir_.string(), &error);
        int bad = 0;
        if (!s->health().memoryOnly || error.empty()) bad |= 1;
        if (s->GetInt("lang_Option") != 4 || s->GetString("csi") != "stored save") bad |= 2;
        if (s->Backups() != std::vector<std::string>{"stored save"}) bad |= 4;
        if (s->SetInt("lang_Option", 6) || s->GetInt("lang_Option") != 6) bad |= 8;
        _exit(bad);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(dir_.c_str(), 0755);
    chmod(DbPath().c_str(), 0644);
    EXPECT_EQ(fs::directory_iterator(dir_.parent_path())->path(), dir_);  // nothing made beside it
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 not reported, 2 values missing, 4 backups missing, 8 change lost";
    EXPECT_TRUE(ReadFile(DbPath()) == before);  // the file was left alone
    fs::remove_all(dir_.parent_path());
}

TEST_F(StoreTest, FullDiskKeepsChangesAndWritesThemOnceItTakesWritesAgain) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    auto s = OpenPrefsStore(dir_.string());
    ASSERT_TRUE(s->SetInt("before", 1));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(512 * 1024, 'b');
    const bool bigStored = s->SetString("big", big);
    const bool saveStored = s->CommitSave("csi", "save-1");
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(bigStored);
    EXPECT_FALSE(saveStored);
    EXPECT_TRUE(s->health().memoryOnly);
    EXPECT_NE(s->health().message, "");
    EXPECT_EQ(s->GetString("big"), big);
    EXPECT_GT(s->pendingWrites(), 0u);

    // The next change that reaches the disk takes everything waiting with it.
    EXPECT_TRUE(s->SetInt("after", 2));
    EXPECT_EQ(s->pendingWrites(), 0u);
    EXPECT_FALSE(s->health().memoryOnly);
    s.reset();
    s = OpenPrefsStore(dir_.string());
    EXPECT_EQ(s->GetInt("before"), 1);
    EXPECT_EQ(s->GetString("big"), big);
    EXPECT_EQ(s->GetString("csi"), "save-1");
    EXPECT_EQ(s->Backups(), std::vector<std::string>{"save-1"});
    EXPECT_EQ(s->GetInt("after"), 2);
}

TEST_F(StoreTest, BackupRingAndKeptAsideSavesLastAcrossReopen) {
    {
        auto s = OpenPrefsStore(dir_.string());
        for (int i = 1; i <= store::kSaveBackupRing + 5; ++i) {
            ASSERT_TRUE(s->PushSaveBackup("save-" + std::to_string(i)));
            ASSERT_TRUE(s->PushSaveBackup("save-" + std::to_string(i)));  // the same text twice
        }
        EXPECT_TRUE(s->QuarantineSave("broken-a", "bad"));
        EXPECT_TRUE(s->QuarantineSave("broken-b", "bad"));
        EXPECT_TRUE(s->QuarantineSave("broken-a", "bad"));  // already kept
        EXPECT_TRUE(s->DeleteAll());                        // preference keys only
    }
    auto s = OpenPrefsStore(dir_.string());
    const auto backups = s->Backups();
    ASSERT_EQ(backups.size(), static_cast<size_t>(store::kSaveBackupRing));
    EXPECT_EQ(backups.front(), "save-" + std::to_string(store::kSaveBackupRing + 5));
    EXPECT_EQ(backups.back(), "save-6");
    const auto kept = s->Quarantined();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "broken-b");
    EXPECT_EQ(kept[1].text, "broken-a");
    EXPECT_EQ(kept[1].reason, "bad");
    EXPECT_EQ(kept[1].utc.size(), 20u);
}

TEST_F(StoreTest, SavesAreBackedUpAtTheFirstOfARunAndThenEveryFewSaves) {
    std::vector<std::string> backedUp;
    {
        auto s = OpenPrefsStore(dir_.string());
        for (int i = 1; i <= 20; ++i) ASSERT_TRUE(s->CommitSave("csi", "save-" + std::to_string(i)));
        backedUp = s->Backups();
        // The first of the run, then one in eight.
        EXPECT_EQ(backedUp, (std::vector<std::string>{"save-17", "save-9", "save-1"}));
        EXPECT_EQ(s->GetString("csi"), "save-20");  // every save itself is committed
    }
    auto s = OpenPrefsStore(dir_.string());
    EXPECT_EQ(s->Backups(), backedUp);
    EXPECT_EQ(s->GetString("csi"), "save-20");
    // A new run backs up its first save at once.
    ASSERT_TRUE(s->CommitSave("csi", "save-21"));
    EXPECT_EQ(s->Backups().front(), "save-21");
}

}  // namespace

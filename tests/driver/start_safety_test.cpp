// Starts of the real program on data folders and files it must not trust: each one
// ends with a clear message (exit 1) or starts with a notice, never with a crash or an
// abort, and never changes what it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/FolderSnapshot.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One row of the table: the exit code and message tell a start that goes on with a notice (0) from
// one that is refused (1).
struct Start {
    const char* name;
    // Runs after both folders exist and before the snapshot, so whatever it builds counts as the
    // state the game must leave as it was.
    std::function<void(const zt::TempDir& t)> make;  // builds t/data and t/outside
    int exitCode;
    // A part of the text expected on standard error, not the whole message.
    const char* says;
};

// Each case spoils one file in a fresh folder, takes a snapshot, runs two headless frames and
// takes another. A spoiled store file still gives exit 0, while a spoiled lock file gives exit 1.
TEST(StartSafety, DataFoldersThatCannotBeUsedAreNamedAndLeftAlone) {
    const std::vector<Start> cases = {
        {"store file is a loop of links",
         [](const zt::TempDir& t) {
             // Both targets are relative, so they resolve inside data: prefs.sqlite3 leads to b
             // and b leads back. Making a symbolic link does not require its target to exist, so
             // the first call succeeds before b is there.
             fs::create_symlink("b", t.File("data/prefs.sqlite3"));
             fs::create_symlink("prefs.sqlite3", t.File("data/b"));
         },
         0, "loop of symbolic links"},
        {"store file is a folder",
         [](const zt::TempDir& t) { fs::create_directories(t.File("data/prefs.sqlite3")); }, 0,
         "is a folder"},
        {"store file is a link to nothing",
         [](const zt::TempDir& t) {
             // The target lies in t/outside, within the snapshot, so a store created through the
             // link would show up as a new entry.
             fs::create_symlink(t.File("outside/new.sqlite3"), t.File("data/prefs.sqlite3"));
         },
         0, "which does not exist"},
        {"lock file is a link to another file",
         [](const zt::TempDir& t) {
             // The temporary stream closes at the end of this statement, so the text is on disk
             // before the snapshot.
             std::ofstream(t.File("outside/precious.txt")) << "keep me";
             fs::create_symlink(t.File("outside/precious.txt"), t.File("data/zindorra.lock"));
         },
         1, "is a symbolic link"},
        {"lock file is a pipe",
         [](const zt::TempDir& t) { ASSERT_EQ(mkfifo(t.File("data/zindorra.lock").c_str(), 0644), 0); }, 1,
         "not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir t;
        fs::create_directories(t.File("data"));
        fs::create_directories(t.File("outside"));
        c.make(t);
        // An ASSERT inside the lambda returns only from the lambda, so a failed setup has to be
        // caught here before the game runs on a half-built folder.
        if (HasFatalFailure()) return;
        auto before = zt::FolderSnapshot(t.path());
        auto r = zt::RunGame({"--headless", "--frames", "2", "--data-dir", t.File("data")});
        // Zero means that no signal ended the process, which an abort or a crash would have done.
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
        // The folder itself is writable here, so this message would name the wrong cause.
        EXPECT_FALSE(Contains(r.err, "cannot be written")) << r.err;
        // The game's own lock file and log may be new; nothing else is.
        auto after = zt::FolderSnapshot(t.path());
        // Forgiven only when the case did not make the entry itself. In the two lock file cases
        // the link or pipe was there before, so it stays in the comparison and replacing it fails
        // the test.
        if (!before.count("data/zindorra.lock")) after.erase("data/zindorra.lock");
        if (!before.count("data/zindorra.log")) after.erase("data/zindorra.log");
        EXPECT_EQ(after, before);
    }
}

TEST(StartSafety, DataFolderThatCannotBeEnteredEndsTheStartWithItsCause) {
    // Root enters any folder, so the game runs as another user.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
    zt::TempDir t;
    // The temporary folder is opened to everyone so that user 65534 can pass through it; only data
    // is to stop the game.
    fs::permissions(t.path(), fs::perms::all);
    fs::create_directories(t.File("state"));
    fs::permissions(t.File("state"), fs::perms::all);
    fs::create_directories(t.File("data"));
    std::ofstream(t.File("data/prefs.sqlite3")) << "progress";
    // Closed last, once the store file is inside. Root can still look into it, so the snapshots
    // taken by this process are not blocked.
    fs::permissions(t.File("data"), fs::perms::none);
    const auto before = zt::FolderSnapshot(t.path());
    zt::ProcessOptions o;
    o.env = {{"HOME", t.path()}, {"XDG_STATE_HOME", t.File("state")}};
    // setpriv changes to the given user and group, drops the extra groups, then runs the game in
    // the same process, so the exit code is the game's own.
    o.binary = "/usr/bin/setpriv";
    auto r = zt::RunProcess({"--reuid=65534", "--regid=65534", "--clear-groups", ZINDORRA_GAME_BINARY,
                             "--headless", "--frames", "2", "--data-dir", t.File("data")},
                            o);
    // A refusal that mentions "enter" is the one under test and must not skip it. Other permission
    // errors mean the game's binary could not be run as that user.
    if (Contains(r.err, "cannot start") ||
        (Contains(r.err, "Permission denied") && !Contains(r.err, "enter")))
        GTEST_SKIP() << "the build folder is not readable by another user: " << r.err;
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "cannot enter the data folder")) << r.err;
    auto after = zt::FolderSnapshot(t.path());
    // The state folder is open to the game, so a log left there is allowed; data must match
    // exactly.
    after.erase("state/zindorra");
    after.erase("state/zindorra/zindorra.log");
    EXPECT_EQ(after, before);
    fs::permissions(t.File("data"), fs::perms::owner_all);
}

TEST(StartSafety, FileSizeLimitGivesNotSavedInsteadOfEndingTheGame) {
    // With SIGXFSZ as the system leaves it, a write past the limit ends a process
    // that does not ignore it: the store and the log both write past 0 bytes here.
    zt::TempDir t;
    zt::ProcessOptions o;
    // prlimit sets the limit and then runs the game, which inherits it. The limit covers regular
    // files only, so messages still arrive through the pipes.
    o.binary = "/usr/bin/prlimit";
    o.env = {{"HOME", t.path()}, {"XDG_STATE_HOME", t.File("state")}};
    if (!fs::exists(o.binary)) GTEST_SKIP() << "needs prlimit";
    auto r = zt::RunProcess(
        {"--fsize=0", ZINDORRA_GAME_BINARY, "--headless", "--frames", "30", "--data-dir", t.File("data")}, o);
    // A game that did not ignore SIGXFSZ would show that signal's number here.
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "kept in memory")) << r.err;
}

TEST(StartSafety, PictureIsNeverWrittenOverALinkAFolderOrADevice) {
    struct Target {
        const char* name;
        std::function<void(const zt::TempDir& t)> make;  // makes t/shot.png
    };
    const std::vector<Target> cases = {
        {"a link to another file",
         [](const zt::TempDir& t) {
             std::ofstream(t.File("precious.txt")) << "keep me";
             fs::create_symlink(t.File("precious.txt"), t.File("shot.png"));
         }},
        {"a folder", [](const zt::TempDir& t) { fs::create_directories(t.File("shot.png")); }},
        {"a pipe", [](const zt::TempDir& t) { ASSERT_EQ(mkfifo(t.File("shot.png").c_str(), 0644), 0); }},
        {"a device",
         [](const zt::TempDir& t) {
             // Like a failed ASSERT, this skip leaves only the lambda; the loop looks at
             // IsSkipped() to stop the test.
             if (::geteuid() != 0) GTEST_SKIP() << "making a device needs root";
             ASSERT_EQ(mknod(t.File("shot.png").c_str(), S_IFCHR | 0666, makedev(1, 3)),
                       0);  // like /dev/null
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir t;
        c.make(t);
        // Without this check the game would run with no shot.png in place and the expected refusal
        // would not come.
        if (HasFatalFailure() || IsSkipped()) return;
        // The data folder does not exist yet, so anything under it afterwards comes from the run.
        const auto before = zt::FolderSnapshot(t.path());
        auto r =
            zt::RunGame({"--headless", "--screenshot", t.File("shot.png"), "--data-dir", t.File("data")});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "could not write the picture")) << r.err;
        auto after = zt::FolderSnapshot(t.path());
        // Drops every path that starts with "data", which the run fills with its own files.
        // shot.png, precious.txt and any stray shot.png.part remain to be compared. erase returns
        // the next position, which keeps the loop valid while it removes entries.
        for (auto it = after.begin(); it != after.end();)
            it = it->first.rfind("data", 0) == 0 ? after.erase(it) : std::next(it);
        EXPECT_EQ(after, before);  // nothing replaced, no part file left
    }

    // A part file's usual name taken by a link does not send the picture through it.
    zt::TempDir t;
    std::ofstream(t.File("precious.txt")) << "keep me";
    // Here shot.png itself is free and only the part name is taken, so unlike the cases above the
    // run must succeed.
    fs::create_symlink(t.File("precious.txt"), t.File("shot.png.part"));
    auto r = zt::RunGame({"--headless", "--screenshot", t.File("shot.png"), "--data-dir", t.File("data")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // symlink_status looks at the entry itself, so a shot.png that had become a link would fail
    // even if it led to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.File("shot.png"))));
    std::ifstream f(t.File("precious.txt"));
    // Picture data written through the link would have replaced this text.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), "keep me");
}

}  // namespace

// A game killed at any moment while saving (SIGKILL: no clean-up at all) leaves a
// store that opens, and a save record that is exactly one of the records it committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "crash/CrashRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace fs = std::filesystem;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Start(const std::string& dir, int first) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string firstText = std::to_string(first);
        execl(ZINDORRA_CRASH_CHILD, ZINDORRA_CRASH_CHILD, dir.c_str(), firstText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads whole lines until `count` numbers arrived or the pipe ends; returns the last number.
int ReadNumbers(int fd, int count, std::string& buffer, int last) {
    char chunk[256];
    int seen = 0;
    while (count < 0 || seen < count) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        buffer.append(chunk, static_cast<size_t>(got));
        size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            last = std::atoi(buffer.substr(0, nl).c_str());
            buffer.erase(0, nl + 1);
            ++seen;
        }
    }
    return last;
}

// The rounds are shared out over shards that ctest runs side by side, each with its
// own seed and folder.
constexpr int kShards = 2;
class Crash : public ::testing::TestWithParam<int> {};

TEST_P(Crash, KilledWhileSavingLeavesOneCommittedRecord) {
    engine::Log::SetStderr(false);
    const int shard = GetParam();
    const int total =
        std::getenv("ZINDORRA_CRASH_ROUNDS") ? std::atoi(std::getenv("ZINDORRA_CRASH_ROUNDS")) : 40;
    const int rounds = total / kShards + (shard < total % kShards ? 1 : 0);
    const fs::path dir = fs::temp_directory_path() /
                         ("zindorra_crash_" + std::to_string(getpid()) + "_" + std::to_string(shard));
    fs::remove_all(dir);
    std::mt19937 rng(12345u + static_cast<unsigned>(shard));
    int next = 1;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = Start(dir.string(), next);
        ASSERT_GT(child.pid, 0);
        std::string buffer;
        // Let it commit a few saves, then kill it at a random moment within the next ones.
        int last = ReadNumbers(child.out, 1 + static_cast<int>(rng() % 8), buffer, next - 1);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        kill(child.pid, SIGKILL);
        last = ReadNumbers(child.out, -1, buffer, last);
        close(child.out);
        int status = 0;
        waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself with " << WEXITSTATUS(status);
        ASSERT_GE(last, next) << "the helper committed nothing";

        // What the next start of the game finds.
        {
            auto prefs = store::OpenPrefsStore(dir.string());
            ASSERT_FALSE(prefs->health().damagedSetAside) << prefs->health().message;
            ASSERT_FALSE(prefs->health().memoryOnly) << prefs->health().message;
            Info::Chef_Save_Item stored;
            auto d = stored.FromStoredText(prefs->GetString("csi").value_or(""));
            ASSERT_TRUE(d.parsed && d.clean) << d.problem;
            // The last save it reported, or the one it committed but was killed before reporting.
            const bool reported = stored == crashtest::RecordFor(last);
            const bool unreported = stored == crashtest::RecordFor(last + 1);
            EXPECT_TRUE(reported || unreported)
                << "stored money " << stored.save_Money << ", last reported " << last;
            for (const auto& text : prefs->Backups()) {
                Info::Chef_Save_Item b;
                EXPECT_TRUE(b.FromStoredText(text).clean);
            }
            EXPECT_EQ(crashtest::LoadAsTheGameWould(prefs), Info::Chef_Save_Item::LoadStatus::Ok);
        }
        next = last + 2;
    }
    fs::remove_all(dir);
    engine::Log::SetStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Shards, Crash, ::testing::Range(0, kShards));

}  // namespace

/*
 * Runs a program with pipes on its three standard streams and gathers its output without a reader
 * thread. Start forks and keeps the parent's pipe ends, and from then on Pump is the one place
 * that reads them. Send, ReadLine and Wait call it while they wait, so both output streams keep
 * draining into outBuf_ and err_. Wait ends the conversation by closing the input, reaping the
 * child and handing over what was collected. RunProcess and RunGame wrap the whole sequence for
 * callers with nothing to say in between.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace zt {

namespace {
using Clock = std::chrono::steady_clock;
// Stops at 0 because poll takes a negative timeout as "wait for ever". Part milliseconds are cut
// off, so 0.9 ms left already counts as expired.
int MsLeft(Clock::time_point until) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(ms);
}
}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait is short, and it keeps a zombie from
        // staying behind.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    for (int fd : {in_, out_, errFd_})
        if (fd >= 0) ::close(fd);
}

bool ChildProcess::Start(const std::string& binary, const std::vector<std::string>& args,
                         const ProcessOptions& options, std::string& error) {
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        // An inherited variable that is also in options.env is left out here, so the child never
        // sees the same key twice. A name in both env and unsetEnv still ends up set, since env is
        // added after this filter.
        bool drop = options.env.count(key) > 0;
        for (auto& u : options.unsetEnv) drop = drop || u == key;
        if (!drop) envText.push_back(kv);
    }
    for (auto& [k, v] : options.env) envText.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    // Pointers are taken only once envText is complete: a later push_back could move the strings
    // and leave them dangling.
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string bin = binary;
    std::vector<std::string> argText = args;
    argv.push_back(bin.data());
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pin[2], pout[2], perr[2];
    // Close-on-exec drops the child's spare copies of the pipe ends, while the dup2 copies on 0, 1
    // and 2 stay open. Without it the child would hold the write end of its own input and never
    // see it end.
    if (::pipe2(pin, O_CLOEXEC) != 0 || ::pipe2(pout, O_CLOEXEC) != 0 || ::pipe2(perr, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::dup2(pin[0], 0);
        ::dup2(pout[1], 1);
        ::dup2(perr[1], 2);
        ::execve(bin.c_str(), argv.data(), envp.data());
        // Reached only when execve failed. Start has already returned true in the parent by its
        // own path, so the caller learns of this through stderr and exit code 127. _exit skips the
        // exit handlers and stdio buffers copied from the parent.
        const char msg[] = "cannot start the program\n";
        ssize_t w = ::write(2, msg, sizeof msg - 1);
        (void)w;
        ::_exit(127);
    }
    ::close(pin[0]);
    ::close(pout[1]);
    ::close(perr[1]);
    pid_ = pid;
    // Non-blocking, so that Send gets EAGAIN on a full pipe and can read output instead of hanging
    // in write.
    in_ = pin[1];
    ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
    out_ = pout[0];
    errFd_ = perr[0];
    // A child that stops reading must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    if (!options.stdinText.empty()) Send(options.stdinText);
    return true;
}

bool ChildProcess::Send(const std::string& text) {
    if (in_ < 0) return false;
    // A write may take only part of the text; `done` marks where the next one goes on.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t w = ::write(in_, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            // The child answers while it reads: take its output so neither side waits
            // on a full pipe (a long driver script would otherwise stall both).
            if (!Pump(10) && pid_ <= 0) return false;
            continue;
        }
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

void ChildProcess::CloseStdin() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

// One poll and at most one read of 4096 bytes per stream. True also covers a timeout or an
// interrupted poll, so callers must watch the clock themselves.
bool ChildProcess::Pump(int timeoutMs) {
    pollfd fds[2];
    int n = 0;
    if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
    if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
    if (n == 0) return false;
    int r = ::poll(fds, static_cast<nfds_t>(n), timeoutMs);
    if (r <= 0) return true;
    char buf[4096];
    for (int i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        // Taken before the descriptor is set to -1. The index would not do: with stdout closed,
        // stderr sits at position 0.
        bool isOut = fds[i].fd == out_;
        if (got <= 0) {
            ::close(fds[i].fd);
            (isOut ? out_ : errFd_) = -1;
        } else {
            (isOut ? outBuf_ : err_).append(buf, static_cast<size_t>(got));
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(double timeoutSeconds) {
    auto until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    for (;;) {
        // The buffer is looked at before the clock, so a line already read is returned even with a
        // timeout of 0. From "a\nb" this returns "a" and keeps "b", which stays for a later call
        // or for Wait.
        if (auto nl = outBuf_.find('\n'); nl != std::string::npos) {
            std::string line = outBuf_.substr(0, nl);
            outBuf_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0 || MsLeft(until) == 0) return std::nullopt;
        Pump(std::min(MsLeft(until), 100));
    }
}

ProcessResult ChildProcess::Wait(double timeoutSeconds) {
    ProcessResult r;
    CloseStdin();
    auto until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    int status = 0;
    bool reaped = false;
    while (pid_ > 0) {
        // Between 1 and 50 ms a round: reading keeps the child from blocking on a full pipe, and
        // the cap lets its exit be noticed soon.
        Pump(std::min(std::max(MsLeft(until), 1), 50));
        pid_t w = ::waitpid(pid_, &status, WNOHANG);
        if (w == pid_) {
            reaped = true;
            break;
        }
        if (MsLeft(until) == 0) {
            r.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            reaped = true;
            break;
        }
    }
    // The child is reaped and its number may be reused, so the destructor must not signal it.
    pid_ = -1;
    // A pipe keeps its data after the writer is gone; this reads on until both streams report
    // their end.
    while (Pump(200) && (out_ >= 0 || errFd_ >= 0)) {
    }
    if (reaped) {
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    }
    // Holds only what ReadLine has not taken, whereas err is the full text and is copied so that
    // err() still works afterwards.
    r.out = std::move(outBuf_);
    r.err = err_;
    outBuf_.clear();
    return r;
}

ProcessResult RunProcess(const std::vector<std::string>& args, const ProcessOptions& options) {
    std::string binary = options.binary.empty() ? std::string(ZINDORRA_GAME_BINARY) : options.binary;
    ChildProcess child;
    std::string error;
    if (!child.Start(binary, args, options, error)) {
        // exitCode stays -1 with no signal and no timeout, which sets a failed pipe or fork apart
        // from a failed exec (127).
        ProcessResult r;
        r.err = error;
        return r;
    }
    return child.Wait(options.timeoutSeconds);
}

ProcessResult RunGame(const std::vector<std::string>& args, const ProcessOptions& options) {
    // Outlives the RunProcess call below, so the folder is removed only after the child has been
    // reaped.
    TempDir home("zindorra-home");
    ProcessOptions o = options;
    // The player's own folders are never touched: the child's home is a fresh folder.
    o.env.try_emplace("HOME", home.path());
    // try_emplace keeps a value the caller has set, so a test can point the child at a folder of
    // its own.
    o.env.try_emplace("XDG_DATA_HOME", home.path() + "/data");
    o.env.try_emplace("XDG_STATE_HOME", home.path() + "/state");
    return RunProcess(args, o);
}

}  // namespace zt

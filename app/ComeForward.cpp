/*
 * Both sides work out the same abstract socket name from the user id and the data folder. The
 * listener binds that name and answers callers one at a time on its own thread; the asking side
 * connects, sends the word and waits briefly for the reply. A pipe wakes the thread out of its
 * wait, so that the destructor can end it.
 */
#include "app/ComeForward.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"

namespace app {

namespace {
constexpr char kWord[] = "come-forward\n";

// FNV-1a: the same folder gives the same name in every copy and every build.
std::string Digest(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The length returned covers only the bytes in use, because in an abstract name trailing zeros
// would count as part of it. The name takes at most 9 + 10 + 1 + 16 = 36 bytes, well within
// sun_path.
socklen_t Address(const std::string& dataDir, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    const std::string name = ComeForwardName(dataDir);
    // Abstract: the first byte of the path is 0 and the name follows.
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}
}  // namespace

std::string ComeForwardName(const std::string& dataDir) {
    // Resolved first, so that a relative path or a symbolic link to the same folder gives the same
    // name; if that fails, the text is used as given.
    std::error_code ec;
    std::string canonical = std::filesystem::weakly_canonical(dataDir, ec).string();
    if (ec || canonical.empty()) canonical = dataDir;
    return "zindorra-" + std::to_string(::getuid()) + "-" + Digest(canonical);
}

// The order matters: wake the thread, join it, then close. Closing first would pull the
// descriptors away from under its poll.
ComeForwardListener::~ComeForwardListener() {
    if (thread_.joinable()) {
        const char c = 0;
        if (::write(wake_[1], &c, 1) < 0) {
        }
        thread_.join();
    }
    for (int fd : {fd_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

bool ComeForwardListener::Listen(const std::string& dataDir, std::function<void()> onAsked) {
    if (fd_ >= 0) return true;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un a;
    const socklen_t len = Address(dataDir, a);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 4) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        engine::Log::Info(std::string("a second start cannot bring this window forward: ") +
                          std::strerror(errno));
        return false;
    }
    // Set before the thread starts, since Serve reads it without a lock.
    onAsked_ = std::move(onAsked);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void ComeForwardListener::Serve() {
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the socket, so that shutdown wins over a caller already queued.
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        // The word, and nothing else: a caller that sends more or waits is dropped.
        char buf[sizeof kWord] = {};
        pollfd q{c, POLLIN, 0};
        // Half a second at most, so a silent caller cannot hold up the next one or the
        // destructor's join.
        ssize_t n = ::poll(&q, 1, 500) == 1 ? ::recv(c, buf, sizeof kWord - 1, 0) : -1;
        const bool asked = n == static_cast<ssize_t>(sizeof kWord - 1) && std::memcmp(buf, kWord, n) == 0;
        if (asked && ::send(c, "ok\n", 3, MSG_NOSIGNAL) < 0) {
        }
        ::close(c);
        // Called after the reply is sent and the connection closed, so the asking copy does not
        // wait for it.
        if (asked && onAsked_) onAsked_();
    }
}

bool AskRunningCopyToComeForward(const std::string& dataDir) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un a;
    const socklen_t len = Address(dataDir, a);
    bool heard = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
        ::send(fd, kWord, sizeof kWord - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kWord - 1)) {
        char buf[4] = {};
        pollfd q{fd, POLLIN, 0};
        heard = ::poll(&q, 1, 1000) == 1 && ::recv(fd, buf, 3, 0) == 3 && std::memcmp(buf, "ok\n", 3) == 0;
    }
    ::close(fd);
    return heard;
}

}  // namespace app

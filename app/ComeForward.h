#pragma once
// One copy of the game runs per data folder. The running one listens for a word from
// a second copy started on the same folder, and brings its window to the front when
// it hears it; the second then says so and ends. The line is a socket of this user's
// named after the folder (no file is left behind, nothing but the word is read).
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace app {

class ComeForwardListener {
public:
    ComeForwardListener() = default;
    ~ComeForwardListener();
    ComeForwardListener(const ComeForwardListener&) = delete;
    ComeForwardListener& operator=(const ComeForwardListener&) = delete;

    // Listens for `dataDir`; `onAsked` runs on the listener's own thread. False (and
    // logged) when the line cannot be opened: the game runs on without it.
    bool Listen(const std::string& dataDir, std::function<void()> onAsked);

private:
    void Serve();
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::function<void()> onAsked_;
    std::thread thread_;
};

// Asks the copy running on `dataDir` to come forward; true when it heard.
bool AskRunningCopyToComeForward(const std::string& dataDir);

// The socket's name for `dataDir` (in the abstract namespace, without the leading 0).
std::string ComeForwardName(const std::string& dataDir);

}  // namespace app

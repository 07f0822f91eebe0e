#pragma once
// A program run as a child process with pipes on its standard streams, for tests that
// talk to the real `zindorra` (the driver, flags, a second copy on one data folder).
#include <sys/types.h>

#include <string>

#include "support/GameHarness.h"

namespace zt {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `binary` with `args`; false (and `error`) when it cannot be started.
    bool Start(const std::string& binary, const std::vector<std::string>& args, const ProcessOptions& options,
               std::string& error);
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    bool Send(const std::string& text);  // to its standard input
    void CloseStdin();
    // The next line of its standard output (without the newline), or nullopt when it
    // closed the stream or `timeoutSeconds` passed. Standard error is collected meanwhile.
    std::optional<std::string> ReadLine(double timeoutSeconds = 30);
    // Closes its input, waits up to `timeoutSeconds` (then kills it), collects the rest.
    ProcessResult Wait(double timeoutSeconds = 30);
    // Standard error read so far.
    const std::string& err() const { return err_; }

private:
    // Reads what is ready on stdout/stderr within `timeoutMs`; false when both are closed.
    bool Pump(int timeoutMs);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, errFd_ = -1;
    std::string outBuf_, err_;
};

}  // namespace zt

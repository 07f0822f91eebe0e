/*
 * Prints a log line to stderr while that is switched on, then hands it to the registered sinks in
 * ascending id order. One mutex guards the sink table, the id counter and the stderr flag.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine::Log {
namespace {
std::mutex g_mutex;
std::map<int, Sink> g_sinks;
int g_next = 1;
bool g_stderr = true;
}  // namespace

void Write(LogLevel level, std::string_view line) {
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(g_mutex);
        if (g_stderr) {
            const char* tag = level == LogLevel::Error     ? "error: "
                              : level == LogLevel::Warning ? "warning: "
                                                           : "";
            std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
        }
        // Sinks run from this copy after the lock is released, so a sink may add or remove sinks
        // without deadlocking. One removed meanwhile can still get this line.
        sinks = g_sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, line);
}
void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }
int AddSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sinks[g_next] = std::move(sink);
    return g_next++;
}
void RemoveSink(int id) {
    std::lock_guard lock(g_mutex);
    g_sinks.erase(id);
}
void SetStderr(bool on) {
    std::lock_guard lock(g_mutex);
    g_stderr = on;
}
}  // namespace engine::Log

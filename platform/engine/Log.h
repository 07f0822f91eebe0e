#pragma once
// The engine's log. Lines go to every registered sink (stderr by default, the log
// file when the program opened one, a capture buffer in tests).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);
// Adds a sink; returns its id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
// The default stderr sink can be silenced (tests capture instead of printing).
void SetStderr(bool on);
}  // namespace Log

}  // namespace engine

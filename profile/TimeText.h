#pragma once
// Moments of the lasting timers. A DateTime is a UTC moment in whole seconds since
// 1970-01-01T00:00:00Z; the earliest time (0001-01-01T00:00:00Z) stands for "never".
//
// In the save record a moment is written as "YYYY-MM-DDTHH:MM:SSZ" (UTC, whole
// seconds, e.g. "2027-01-01T12:00:00Z"). One fixed form, independent of the player's
// language and zone, so a save written anywhere reads back the same. An empty text
// means no time stored; an unreadable one counts as the earliest time.
#include <cstdint>
#include <optional>
#include <string>

namespace Info {

using DateTime = std::int64_t;

inline constexpr DateTime kEarliestTime = -62135596800;  // 0001-01-01T00:00:00Z
inline constexpr DateTime kSecondsPerDay = 86400;

std::string TimeToText(DateTime t);
// "" and unreadable texts give the earliest time.
DateTime TextToTime(const std::string& text);
// The moment of a time text, or nothing for "" and for a text that is not one.
std::optional<DateTime> ParseTimeText(const std::string& text);
// The device's UTC clock (the world's injected clock).
DateTime UtcNow();

}  // namespace Info

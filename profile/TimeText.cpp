/*
 * Converts UTC moments to and from the save record's text through the engine's ISO helpers; one
 * reader turns missing or unreadable text into the earliest time, the other into nothing.
 */
#include "profile/TimeText.h"

#include "platform/engine/Services.h"
#include "platform/engine/World.h"

namespace Info {

std::string TimeToText(DateTime t) { return engine::FormatIsoUtc(t); }

DateTime TextToTime(const std::string& text) {
    if (text.empty()) return kEarliestTime;
    auto t = engine::ParseIsoUtc(text);
    return t ? *t : kEarliestTime;
}

std::optional<DateTime> ParseTimeText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return engine::ParseIsoUtc(text);
}

DateTime UtcNow() { return engine::World::Current().clock().UtcNowSeconds(); }

}  // namespace Info

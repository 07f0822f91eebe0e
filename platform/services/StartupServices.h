#pragma once
// The platform links the title screen runs before the terms: the update check, the
// notification permission, the daily reminder and the consent step. On the desktop
// none of these services exists yet, so every link ends at once and reports what a
// phone without the service would: no update, notifications not granted, no consent
// form. The title's chain therefore always reaches the terms. Each link keeps the
// shape the phone version needs (a routine to wait on, a completion callback), so the
// real prompts can move in behind the same calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace services {

class InAppUpdateManager {
public:
    // A routine the caller waits on. Ends at once: the desktop build has no store to
    // ask, which counts as "no update available".
    static engine::Routine CheckForUpdate();
};

class LocalPushManager {
public:
    static constexpr const char* FCM_CHANNEL_ID = "fcm_notification_channel";

    // A routine the caller waits on. `notify` is the game's flag, set to 1 only when
    // the player allows notifications; the desktop build has no permission prompt, so
    // it is left as it is (0 in every run).
    static engine::Routine RequestAndroidNotificationPermission(int& notify);

    // One repeating daily reminder, replacing any earlier one.
    struct Reminder {
        std::string title;
        std::string text;
        int64_t firstUtc = 0;  // first delivery, seconds since 1970 UTC
    };
    static void SetLocalNotification(const std::string& title, const std::string& explain, int64_t targetUtc);
    static void CancelAllNotifications();
    // The region part of the current culture's name ("ko_KR.UTF-8" -> "KR"); "" when
    // the name has none.
    static std::string GetCountryCode();
    static std::string CountryCodeOf(const std::string& cultureName);

    // The next 19:30:00 local time at or after `utcNow` (today's if it has not passed
    // yet, else tomorrow's), as UTC seconds.
    static int64_t NextReminderUtc(int64_t utcNow, int localOffsetSeconds);

    // What is scheduled in the current world (none on a fresh start). The desktop has
    // no notification centre; the schedule is kept so the chain's decision is visible.
    static const std::vector<Reminder>& Scheduled();
};

class UmpManager {
public:
    // Runs the consent step and then `callback`. No consent form is needed on the
    // desktop build, so the callback runs at once.
    static void Init(std::function<void()> callback);
    static std::function<void()>& callback();
};

}  // namespace services

#pragma once
// The platform links the title screen runs before the terms: the update check, the
// notification permission, the daily reminder and the consent step, in their desktop
// form. There is no store to update from, so the check ends at once; notifications go
// to the desktop's notification service when the session has one (never a dialog);
// the daily reminder is shown only while the game runs without the focus, since a
// desktop game has no scheduler once it is closed; and with no advertising nothing
// needs consent. No link waits on anything, so the title's chain always reaches the
// terms. Each keeps the shape a phone build needs (a routine to wait on, a completion
// callback), so a real prompt can move in behind the same call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {
class World;
}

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

    // A routine the caller waits on. `notify` is the game's flag: 1 when notifications
    // can be shown (the desktop's notification service is there), 0 otherwise. The
    // desktop asks no permission: a player who does not want them turns them off in
    // the desktop's settings.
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

    // What is scheduled in the current world (none on a fresh start).
    static const std::vector<Reminder>& Scheduled();
    // Shows every reminder that is due, if the window does not have the focus (a
    // player in the game needs no reminder to play), and moves it on to its next day.
    // Called each frame by the delivery node the schedule makes, and by a window that
    // is minimised and steps no frames (World::whileHidden).
    static void DeliverDue(engine::World& world);
};

class UmpManager {
public:
    // Runs the consent step and then `callback`. No consent form is needed on the
    // desktop build, so the callback runs at once.
    static void Init(std::function<void()> callback);
    static std::function<void()>& callback();
};

}  // namespace services

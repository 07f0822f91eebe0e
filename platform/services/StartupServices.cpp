#include "platform/services/StartupServices.h"

#include <cctype>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace services {

namespace {

struct Schedule {
    std::vector<LocalPushManager::Reminder> reminders;
};

Schedule& CurrentSchedule() { return engine::World::Current().Singleton<Schedule>(); }

constexpr int64_t kDay = 86400;

// Lives under the persistent root while a reminder is scheduled.
class ReminderDelivery : public engine::Behaviour {
public:
    void Update() override { LocalPushManager::DeliverDue(*world()); }
};

void EnsureDelivery(engine::World& w) {
    engine::Node& root = w.persistentRoot();
    if (root.Find("LocalNotifications")) return;
    root.AddChild("LocalNotifications")->AddComponent<ReminderDelivery>();
    w.whileHidden = [](engine::World& world) { LocalPushManager::DeliverDue(world); };
}

struct ConsentState {
    std::function<void()> callback;
};

}  // namespace

engine::Routine InAppUpdateManager::CheckForUpdate() {
    // No store to ask and nothing is ever downloaded: the answer is always "no update".
    engine::Log::Info("There is no update");
    co_return;
}

engine::Routine LocalPushManager::RequestAndroidNotificationPermission(int& notify) {
    constexpr const char* kName = "desktop notifications";
    if (engine::World::Current().notifier().Available()) {
        notify = 1;
        engine::Log::Info(std::string("Permission Granted: ") + kName);
    } else {
        notify = 0;
        engine::Log::Info(std::string("Permission Denied: ") + kName + " (no notification service)");
    }
    co_return;
}

void LocalPushManager::SetLocalNotification(const std::string& title, const std::string& explain,
                                            int64_t targetUtc) {
    CancelAllNotifications();
    CurrentSchedule().reminders.push_back(Reminder{title, explain, targetUtc});
    EnsureDelivery(engine::World::Current());
}

void LocalPushManager::DeliverDue(engine::World& w) {
    auto* schedule = w.FindSingleton<Schedule>();
    if (!schedule || schedule->reminders.empty()) return;
    const int64_t now = w.clock().UtcNowSeconds();
    for (auto& r : schedule->reminders) {
        if (now < r.firstUtc) continue;
        if (!w.input.hasFocus()) w.notifier().Show(r.title, r.text);
        // Daily: the next one is the same time tomorrow (a clock moved by days skips
        // the days between rather than showing them all at once).
        r.firstUtc += (now - r.firstUtc) / kDay * kDay + kDay;
    }
}

void LocalPushManager::CancelAllNotifications() { CurrentSchedule().reminders.clear(); }

std::string LocalPushManager::CountryCodeOf(const std::string& cultureName) {
    // "ko_KR.UTF-8@euro" -> "ko_KR"; the region follows the first '_' or '-'.
    std::string name = cultureName.substr(0, cultureName.find_first_of(".@:"));
    auto sep = name.find_first_of("_-");
    if (sep == std::string::npos) return "";
    std::string region = name.substr(sep + 1);
    if (region.size() < 2) return "";
    region = region.substr(region.size() - 2);
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

std::string LocalPushManager::GetCountryCode() {
    std::string code = CountryCodeOf(engine::World::Current().platform().SystemLocale());
    engine::Log::Info("Country Code: " + code);
    return code;
}

int64_t LocalPushManager::NextReminderUtc(int64_t utcNow, int localOffsetSeconds) {
    constexpr int64_t kAt = 19 * 3600 + 30 * 60;
    int64_t local = utcNow + localOffsetSeconds;
    int64_t dayStart = local - ((local % kDay) + kDay) % kDay;
    int64_t fire = dayStart + kAt;
    if (local > fire) fire += kDay;

    return fire - localOffsetSeconds;
}

const std::vector<LocalPushManager::Reminder>& LocalPushManager::Scheduled() {
    return CurrentSchedule().reminders;
}

std::function<void()>& UmpManager::callback() {
    return engine::World::Current().Singleton<ConsentState>().callback;
}

void UmpManager::Init(std::function<void()> cb) {
    callback() = std::move(cb);
    // The game shows no advertising and shares nothing with anyone: nothing to consent to.
    engine::Log::Info("consent: no advertising and nothing shared; nothing needs consent");
    engine::Log::Info("Scene Ump end");
    // Copied out first: the callback may start something that sets a new one.
    auto run = callback();
    if (run) run();
}

}  // namespace services

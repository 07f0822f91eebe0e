#include "platform/services/StartupServices.h"

#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace services {

namespace {

struct Schedule {
    std::vector<LocalPushManager::Reminder> reminders;
};

Schedule& CurrentSchedule() { return engine::World::Current().Singleton<Schedule>(); }

struct ConsentState {
    std::function<void()> callback;
};

}  // namespace

engine::Routine InAppUpdateManager::CheckForUpdate() {
    engine::Log::Info("===> no update service on this platform: nothing to update");
    co_return;
}

engine::Routine LocalPushManager::RequestAndroidNotificationPermission(int& notify) {
    // Nothing to ask: the flag keeps the value the run started with.
    engine::Log::Info(std::string("===> notification permission not available; notify = ") +
                      std::to_string(notify));
    co_return;
}

void LocalPushManager::SetLocalNotification(const std::string& title, const std::string& explain,
                                            int64_t targetUtc) {
    CancelAllNotifications();
    CurrentSchedule().reminders.push_back(Reminder{title, explain, targetUtc});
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
    constexpr int64_t kDay = 86400;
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
    engine::Log::Info("Scene Ump end");
    // Copied out first: the callback may start something that sets a new one.
    auto run = callback();
    if (run) run();
}

}  // namespace services

#include "lobby/Achievements.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/GameManager.h"
#include "app/QuestLink.h"
#include "app/Rewards.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace achievements {

namespace {

const Achievement kTable[kCount] = {
    {100, Reward::Rubies, 10000},   // rewards claimed
    {100, Reward::Rubies, 1000},    // full steaks used
    {100, Reward::Rubies, 10000},   // happy tyrannosaurs
    {10000, Reward::Meat, 500},     // meat laid on the grill
    {100000, Reward::Money, 5000},  // coins from guests
    {10, Reward::Money, 1000},      // minutes played this run
};

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

// ---- what a reward reports to quest, mission and achievement tracking ----
void ReportAchieved() { QuestLink::Singleton().Check_Quest_Achieve(); }
// The play-time reward is granted at the tap too.
void ReportRewardClaimed() { QuestLink::Singleton().Check_Free_Reward(); }

}  // namespace

const Achievement& Get(int index) { return kTable[std::clamp(index, 0, kCount - 1)]; }

int Counter(int index) {
    if (index < 0 || index >= kCount) return 0;
    if (index == kPlayTime) return static_cast<int>(GameManager::Singleton().adTime);
    return Record().save_achieve_Now_Count[static_cast<size_t>(index)];
}

bool IsReady(int index) {
    if (index < 0 || index >= kCount) return false;
    if (index == kPlayTime) return Counter(index) >= kPlayTimeSeconds;
    return Counter(index) >= Get(index).goal;
}

bool AnyReady() {
    for (int i = 0; i < kCount; ++i)
        if (IsReady(i)) return true;
    return false;
}

std::string ProgressText(int index) {
    const int n = Counter(index);
    if (index == kPlayTime) return Format::Clock(std::min(n, 600)) + " / " + Format::Clock(600);
    return Format::ThousandsOrZero(n) + " / " + Format::Thousands(Get(index).goal);
}

std::string Take(int index) {
    if (!IsReady(index)) return "Achiev_Text_7";
    auto& r = Record();
    const Achievement& a = Get(index);
    if (index == kPlayTime) {
        // Paid once per ten minutes of play: the clock gives back what it counted.
        rewards::Grant(rewards::Kind::Money, a.amount);
        ReportRewardClaimed();
        ReportAchieved();
        GameManager::Singleton().adTime -= static_cast<float>(kPlayTimeSeconds);
        r.save_achieve_Now_Count[kPlayTime] = 0;
        r.MarkChanged();
        return "Achiev_Text_6";
    }
    rewards::Grant(a.reward, a.amount);
    // What was counted past the goal carries into the next cycle.
    auto& counter = r.save_achieve_Now_Count[static_cast<size_t>(index)];
    counter -= a.goal;
    ReportAchieved();
    r.MarkChanged();
    return "Achiev_Text_6";
}

}  // namespace achievements

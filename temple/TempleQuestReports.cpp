#include "temple/TempleQuestReports.h"

#include "app/QuestLink.h"

namespace temple::quest {

void UseMoney(int money) { QuestLink::Singleton().Check_Quest_Use_Money(money); }
void Mission(Data::Mission m, int amount) { QuestLink::Singleton().CountMission(m, amount); }

void UseRuby(int ruby) { QuestLink::Singleton().Check_Quest_Use_Ruby(ruby); }
// A unit built or levelled counts as the temple's upgrade (kind 0) and for its mission.
void UnitRaised() {
    QuestLink::Singleton().Check_Quest_Upgrade_Item(Data::UpgradeKind::Any);
    Mission(Data::Mission::UpgradesOrBuilds, 1);
}
void TempleSeen() { QuestLink::Singleton().Check_Quest_Temple(); }
// Each call counts as its own step, so an offering that moves two counters reports two.
void Offering(int what, int amount) { QuestLink::Singleton().Check_Quest_Offering(what, amount); }

}  // namespace temple::quest

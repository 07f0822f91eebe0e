#include "temple/TempleQuestReports.h"

#include "app/QuestLink.h"

namespace temple::quest {

void UseMoney(int money) { QuestLink::Singleton().Check_Quest_Use_Money(money); }
void GetRuby(int ruby) { QuestLink::Singleton().Check_Quest_Get_Ruby(ruby, 0); }
void Mission(int amount, int category, int index) {
    QuestLink::Singleton().Check_Mission(amount, category, index);
}

void UseRuby(int ruby) { QuestLink::Singleton().Check_Quest_Use_Ruby(ruby); }
// A unit built or levelled counts as the temple's upgrade (kind 0) and for its mission.
void UnitRaised() {
    QuestLink::Singleton().Check_Quest_Upgrade_Item(0);
    Mission(1, 9, 1);
}
void TempleSeen() { QuestLink::Singleton().Check_Quest_Temple(); }
// Each call counts as its own step, so an offering that moves two counters reports two.
void Offering(int what, int amount) { QuestLink::Singleton().Check_Quest_Offering(what, amount); }

}  // namespace temple::quest

#include "temple/TempleQuestReports.h"

#include "app/QuestLink.h"

namespace temple::quest {

void UseMoney(int money) { QuestLink::Singleton().Check_Quest_Use_Money(money); }
void GetRuby(int ruby) { QuestLink::Singleton().Check_Quest_Get_Ruby(ruby, 0); }
void Mission(int amount, int category, int index) {
    QuestLink::Singleton().Check_Mission(amount, category, index);
}

// Not offered by QuestLink yet: Check_Quest_Use_Ruby(ruby).
void UseRuby(int /*ruby*/) {}
// Not offered by QuestLink yet: Check_Quest_Upgrade_Item(0).
void UnitRaised() { Mission(1, 9, 1); }
// Not offered by QuestLink yet: Check_Quest_Temple().
void TempleSeen() {}
// Not offered by QuestLink yet: Check_Quest_Offering(what, amount). Each call counts
// as its own step, so an offering that moves two counters reports two.
void Offering(int /*what*/, int /*amount*/) {}

}  // namespace temple::quest

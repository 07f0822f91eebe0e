/*
 * Maps a table's reward number to a Kind, then finds the record field for that Kind and adds to
 * it. Grant changes the field through a reference, so the sum, the change mark and the reports
 * stay in one place.
 */
#include "app/Rewards.h"

#include <iterator>

#include "app/QuestLink.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Counts.h"

namespace rewards {

// Relies on Kind's declaration order: column 2 becomes 1, Rubies. On false, kind is left
// untouched.
bool FromQuestTable(int column, Kind& kind) {
    if (column < 1 || column > 6) return false;
    kind = static_cast<Kind>(column - 1);
    return true;
}

bool FromPassTable(int column, Kind& kind) {
    static constexpr Kind kPass[] = {Kind::Rubies,   Kind::Money,      Kind::Meat,
                                     Kind::Scrapers, Kind::BreakTimes, Kind::FullSteaks};
    if (column < 0 || column >= static_cast<int>(std::size(kPass))) return false;
    kind = kPass[column];
    return true;
}

namespace {
int& CountOf(Info::Chef_Save_Item& r, Kind kind) {
    switch (kind) {
        case Kind::Money:
            return r.save_Money;
        case Kind::Rubies:
            return r.save_Ruby;
        case Kind::Meat:
            return r.meat_SaveCount;
        case Kind::Scrapers:
            return r.scraper_Count;
        case Kind::BreakTimes:
            return r.breakTime_Count;
        case Kind::FullSteaks:
            break;
    }
    // FullSteaks breaks out of the switch to here, so every path returns a field.
    return r.fullSteak_Count;
}
}  // namespace

void Grant(Kind kind, int amount) {
    auto& record = Info::Chef_Save_Item::Singleton();
    int& count = CountOf(record, kind);
    count = Info::AddClamped(count, amount);
    record.MarkChanged();
    auto& quest = QuestLink::Singleton();
    // The reports get the amount asked for, not what the clamp let in.
    if (kind == Kind::Money) quest.CountMission(Data::Mission::EarnCoins, amount);
    if (kind == Kind::Rubies) quest.Check_Quest_Get_Ruby(amount, Data::GuestType::Any);
}

}  // namespace rewards

/*
 * Carries out the temple's actions on the save record: building units one after another, raising
 * their levels, paying out timed rewards and booking offerings. Constructions and level-ups share
 * one course: the start takes the price and stamps a clock, the ready check holds that clock
 * against the table's time and remembers a yes, and the end, waited for or bought with rubies,
 * raises the level and refreshes the buff system. Level-ups open only when every unit is built. An
 * action that is refused takes no payment.
 */
#include "temple/TempleActions.h"

#include <algorithm>

#include "app/Rewards.h"
#include "data/GameplayTables.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "temple/TempleQuestReports.h"
#include "temple/Temple_Buff_System.h"

namespace temple {

namespace {
Info::Chef_Save_Item& Save() { return Info::Chef_Save_Item::Singleton(); }
const Data::TempleRow* Row(int unit) { return Data::Temple_Data::Singleton().GetData(unit); }
bool ValidUnit(int u) { return u >= 0 && u < kUnitCount; }
size_t At(int u) { return static_cast<size_t>(u); }

// Takes `price` in the unit's currency; reports it as the quests want it.
Outcome Pay(int currency, int price) {
    auto& s = Save();
    // Subtracting a negative price would add to the balance. A price of 0 goes through and is
    // still reported to the quests.
    if (price < 0) return Outcome::Invalid;
    if (currency != 0) {
        if (s.save_Ruby < price) return Outcome::NoRuby;
        s.save_Ruby -= price;
        quest::UseRuby(price);
        quest::Mission(Data::Mission::SpendRubies, price);
    } else {
        if (s.save_Money < price) return Outcome::NoMoney;
        s.save_Money -= price;
        quest::UseMoney(price);
        quest::Mission(Data::Mission::SpendCoins, price);
    }
    return Outcome::Ok;
}

// The temple:: prefix is needed to reach the two-argument function, as the bare name would find
// this one. The unit must be valid, because it indexes the level array once a row is found.
int LevelUpMinutes(int unit) {
    const auto* row = Row(unit);
    return row ? temple::LevelUpMinutes(row->build_Time, Save().temple_Unit_Level[At(unit)]) : 0;
}
}  // namespace

// ---------------------------------------------------------------- construction
int NextUnit() { return std::clamp(Save().temple_Open_Step, 0, kUnitCount); }
// NextUnit can return kUnitCount itself, which means nothing is left to build and is no unit to
// index with.
bool AllBuilt() { return NextUnit() >= kUnitCount; }
// False once all is built, whatever the flag says, so code behind this check may use NextUnit() as
// an index.
bool ConstructionRunning() { return !AllBuilt() && Save().isTemple_Open == 1; }

bool ConstructionReady() {
    if (!ConstructionRunning()) return false;
    // Once seen complete it stays complete, even if the clock is then set back; the
    // record keeps that across a restart.
    auto& s = Save();
    // A remembered yes returns before the clock is read.
    if (s.temple_Open_Done == 1) return true;
    const auto* row = Row(NextUnit());
    const bool done =
        row && TimerDone(Info::My::Singleton().Temple_Open_Time(), row->build_Time, Info::UtcNow());
    if (done) {
        s.temple_Open_Done = 1;
        s.MarkChanged();
    }
    return done;
}

Outcome StartConstruction() {
    if (AllBuilt() || ConstructionRunning()) return Outcome::Busy;
    const auto* row = Row(NextUnit());
    if (!row) return Outcome::Invalid;
    // Paid before any state changes, so a refused payment leaves no construction begun.
    const Outcome paid = Pay(row->unit, row->open_Cost);
    if (paid != Outcome::Ok) return paid;
    auto& s = Save();
    s.isTemple_Open = 1;
    // A flag left at 1 would make ConstructionReady report the new unit finished at once.
    s.temple_Open_Done = 0;
    // Also starts reward clock 0, 1 or 2 when the unit is 0, 9 or 11.
    Info::My::Singleton().Temple_Open_Time(Info::UtcNow());
    s.MarkChanged();
    return Outcome::Ok;
}

int ConstructionFinishPrice() {
    // 0 means either nothing to finish or already finished, so callers check ConstructionRunning
    // first.
    if (!ConstructionRunning() || ConstructionReady()) return 0;
    const auto* row = Row(NextUnit());
    return row ? FinishPrice(Info::My::Singleton().Temple_Open_Time(), row->build_Time, Info::UtcNow()) : 0;
}

namespace {
void Complete() {
    auto& s = Save();
    const int unit = NextUnit();
    // Raises an unbuilt unit to level 1 and keeps a level that is already higher.
    s.temple_Unit_Level[At(unit)] = std::max(1, s.temple_Unit_Level[At(unit)]);
    // Still on the completed unit's step: completing 0, 9 or 11 restarts its reward clock.
    Info::My::Singleton().Temple_Open_Time(Info::UtcNow());
    s.temple_Open_Step = unit + 1;
    s.isTemple_Open = 0;
    s.temple_Open_Done = 0;
    quest::UnitRaised();
    // Comes after the level and step are stored, so that whatever it works out from the record
    // sees the new unit.
    Temple_Buff_System::Singleton().Initialize();
    s.MarkChanged();
}
}  // namespace

Outcome FinishConstructionNow() {
    if (!ConstructionRunning()) return Outcome::Invalid;
    const int price = ConstructionFinishPrice();
    if (Save().save_Ruby < price) return Outcome::NoRuby;
    // Currency 1 means rubies, whatever the unit itself was paid in. The balance was checked just
    // above, so this payment cannot be refused and its result is not looked at.
    if (price > 0) Pay(1, price);
    Complete();
    return Outcome::Ok;
}

Outcome CompleteConstruction() {
    if (!ConstructionRunning()) return Outcome::Invalid;
    if (!ConstructionReady()) return Outcome::NotReady;
    Complete();
    return Outcome::Ok;
}

// ---------------------------------------------------------------- level-ups
bool LevelUpRunning(int unit) { return ValidUnit(unit) && Save().isLvUp_Temple_Unit[At(unit)] == 1; }

bool LevelUpReady(int unit) {
    if (!LevelUpRunning(unit)) return false;
    // As a construction: seen finished, it stays finished.
    auto& s = Save();
    // A reference into the record: setting it below stores the finished state for this unit.
    int& seen = s.temple_LvUp_Done[At(unit)];
    if (seen == 1) return true;
    const bool done =
        TimerDone(Info::My::Singleton().Get_Temple_LvUp_Time(unit), LevelUpMinutes(unit), Info::UtcNow());
    if (done) {
        seen = 1;
        s.MarkChanged();
    }
    return done;
}

int LevelUpFinishPrice(int unit) {
    if (!LevelUpRunning(unit) || LevelUpReady(unit)) return 0;
    return FinishPrice(Info::My::Singleton().Get_Temple_LvUp_Time(unit), LevelUpMinutes(unit),
                       Info::UtcNow());
}

Outcome StartLevelUp(int unit) {
    if (!AllBuilt() || !ValidUnit(unit)) return Outcome::Invalid;
    if (LevelUpRunning(unit)) return Outcome::Busy;
    const auto* row = Row(unit);
    if (!row) return Outcome::Invalid;
    auto& s = Save();
    // The price grows with the level: at level 3 with an up_Cost of 2000 it is 6000. The product
    // is taken in 64 bits so that it cannot overflow.
    const std::int64_t cost = static_cast<std::int64_t>(s.temple_Unit_Level[At(unit)]) * row->up_Cost;
    // A cost beyond the int range is answered as unaffordable in the unit's own currency, before
    // the cast below could cut it to a wrong number.
    if (cost > INT32_MAX) return row->unit != 0 ? Outcome::NoRuby : Outcome::NoMoney;
    const Outcome paid = Pay(row->unit, static_cast<int>(cost));
    if (paid != Outcome::Ok) return paid;
    s.isLvUp_Temple_Unit[At(unit)] = 1;
    // Cleared for the same reason as in a construction: the mark of the previous level-up would
    // end this one at once.
    s.temple_LvUp_Done[At(unit)] = 0;
    Info::My::Singleton().Set_Temple_LvUp_Time(unit, Info::UtcNow());
    Temple_Buff_System::Singleton().Set_Temple_Lv_Data();
    s.MarkChanged();
    return Outcome::Ok;
}

namespace {
// Adds one level and clears the running flag, so a second collect for the same level-up gets
// Invalid. Callers have already checked the unit through LevelUpRunning.
void RaiseLevel(int unit) {
    auto& s = Save();
    s.temple_Unit_Level[At(unit)] += 1;
    s.isLvUp_Temple_Unit[At(unit)] = 0;
    s.temple_LvUp_Done[At(unit)] = 0;
    quest::UnitRaised();
    Temple_Buff_System::Singleton().Initialize();
    s.MarkChanged();
}
}  // namespace

Outcome FinishLevelUpNow(int unit) {
    if (!LevelUpRunning(unit)) return Outcome::Invalid;
    const int price = LevelUpFinishPrice(unit);
    // Checked here because the level is raised whatever Pay returns.
    if (Save().save_Ruby < price) return Outcome::NoRuby;
    if (price > 0) Pay(1, price);
    RaiseLevel(unit);
    return Outcome::Ok;
}

Outcome CollectLevelUp(int unit) {
    if (!LevelUpRunning(unit)) return Outcome::Invalid;
    if (!LevelUpReady(unit)) return Outcome::NotReady;
    RaiseLevel(unit);
    return Outcome::Ok;
}

// ---------------------------------------------------------------- rewards
bool RewardActive(int slot) { return slot >= 0 && slot < 3 && Temple_Buff_System::Built(kRewardUnit[slot]); }

int RewardRate(int slot) {
    auto& b = Temple_Buff_System::Singleton();
    // Must run before the totals are read. Slots 0, 1 and 2 then pick money, meat and rubies, and
    // any other slot gives 0.
    b.Check_Reward_Buff();
    return slot == 0 ? b.total_Money_Buff : slot == 1 ? b.total_Meat_Buff : slot == 2 ? b.total_Ruby_Buff : 0;
}

// Tells the amount without asking whether it may be taken yet; CollectReward makes that check
// itself.
int RewardWaiting(int slot) {
    if (!RewardActive(slot)) return 0;
    return RewardAmount(RewardRate(slot), Info::My::Singleton().Get_Temple_Reward_Time(slot), Info::UtcNow());
}

// -1 means nothing was collected and the clock runs on; 0 means a collection that paid nothing but
// did restart the clock.
int CollectReward(int slot) {
    if (!RewardActive(slot)) return -1;
    auto& my = Info::My::Singleton();
    const auto now = Info::UtcNow();
    if (!RewardReady(my.Get_Temple_Reward_Time(slot), now)) return -1;
    // Worked out before the clock is set to now, because the amount depends on the old start time.
    const int amount = std::max(0, RewardWaiting(slot));
    auto& s = Save();
    static constexpr rewards::Kind kSlotKind[] = {rewards::Kind::Money, rewards::Kind::Meat,
                                                  rewards::Kind::Rubies};
    rewards::Grant(kSlotKind[slot == 0 ? 0 : slot == 1 ? 1 : 2], amount);
    my.Set_Temple_Reward_Time(slot, now);
    s.MarkChanged();
    return amount;
}

// ---------------------------------------------------------------- offerings
int MeatPrice() {
    const auto* meat = Data::NewMeatData::Singleton().GetData(Save().meat_Level);
    return meat ? meat->meat_BuyPrice : 0;
}

// The tab matters for box 0 only: tab 0 offers money, any other rubies. The remaining boxes draw
// on the same stock in both.
int BoxStock(int tab, int box) {
    const auto& s = Save();
    switch (box) {
        case 0:
            return tab == 0 ? s.save_Money : s.save_Ruby;
        case 1:
            return s.meat_SaveCount;
        case 2:
            return s.scraper_Count;
        case 3:
            return s.breakTime_Count;
        case 4:
            return s.fullSteak_Count;
        default:
            return 0;
    }
}

int BoxStep(int tab, int box) {
    switch (box) {
        case 0:
            return tab == 0 ? 10000 : 500;
        case 1:
            return 1000;
        case 2:
        case 3:
        case 4:
            return 10;
        default:
            return 0;
    }
}

// Returns the field itself, so that RaiseBox and LowerBox can write through it. They check for 0
// to 4 first, since any other number would land on fullSteak.
int& BoxField(Offer& o, int box) {
    switch (box) {
        case 0:
            return o.tab == 0 ? o.money : o.ruby;
        case 1:
            return o.meat;
        case 2:
            return o.scraper;
        case 3:
            return o.breakTime;
        default:
            return o.fullSteak;
    }
}

bool RaiseBox(Offer& o, int box) {
    if (box < 0 || box > 4) return false;
    const int stock = BoxStock(o.tab, box), step = BoxStep(o.tab, box);
    int& offered = BoxField(o, box);
    if (offered >= stock) return false;
    // A whole step or nothing: with 2500 meat in stock and 2000 offered, the 500 left are less
    // than the step of 1000, so the box stays as it is.
    if (stock - offered < step) return false;
    offered += step;
    return true;
}

void LowerBox(Offer& o, int box) {
    if (box < 0 || box > 4) return;
    int& offered = BoxField(o, box);
    offered = std::max(0, offered - BoxStep(o.tab, box));
}

bool OfferCovered(const Offer& o) {
    const auto& s = Save();
    // Only the currency of the offer's own tab is compared; an amount in the other currency's
    // field is neither checked here nor taken by BookOffering.
    const bool currency = o.tab == 1 ? o.ruby <= s.save_Ruby : o.money <= s.save_Money;
    return currency && o.meat <= s.meat_SaveCount && o.scraper <= s.scraper_Count &&
           o.breakTime <= s.breakTime_Count && o.fullSteak <= s.fullSteak_Count;
}

bool BookOffering(const Offer& o, int result) {
    // An offer laid down before the stock fell elsewhere is refused whole: the draw
    // was made for what it offered.
    if (!OfferCovered(o)) return false;
    auto& s = Save();
    const int meat = o.meat, scraper = o.scraper, breakTime = o.breakTime, fullSteak = o.fullSteak;
    // The offered currency is taken and `result` is granted in the other: on tab 1, 500 rubies
    // with a result of 30000 cost 500 rubies and bring 30000 money.
    if (o.tab == 1) {
        const int ruby = o.ruby;
        s.save_Ruby -= ruby;
        rewards::Grant(rewards::Kind::Money, result);
        quest::Offering(Data::OfferingCounter::RubiesOffered, ruby);
        quest::Offering(Data::OfferingCounter::MoneyReceived, result);
        quest::Mission(Data::Mission::SpendRubies, ruby);
        quest::UseRuby(ruby);
    } else {
        const int money = o.money;
        s.save_Money -= money;
        rewards::Grant(rewards::Kind::Rubies, result);
        quest::Offering(Data::OfferingCounter::MoneyOffered, money);
        quest::Offering(Data::OfferingCounter::RubiesReceived, result);
        quest::Mission(Data::Mission::SpendCoins, money);
        quest::UseMoney(money);
    }
    // Meat and items are taken on either tab. The three item kinds each add to ItemsUsed, so 10
    // scrapers and 20 break times report 30 in all, while meat has only its own counter.
    s.meat_SaveCount -= meat;
    quest::Offering(Data::OfferingCounter::MeatOffered, meat);
    s.scraper_Count -= scraper;
    quest::Offering(Data::OfferingCounter::ScrapersOffered, scraper);
    quest::Mission(Data::Mission::ItemsUsed, scraper);
    s.breakTime_Count -= breakTime;
    quest::Offering(Data::OfferingCounter::BreakTimesOffered, breakTime);
    quest::Mission(Data::Mission::ItemsUsed, breakTime);
    s.fullSteak_Count -= fullSteak;
    quest::Offering(Data::OfferingCounter::FullSteaksOffered, fullSteak);
    quest::Mission(Data::Mission::ItemsUsed, fullSteak);
    s.MarkChanged();
    return true;
}

}  // namespace temple

#include "grill/ShiftContext.h"

#include <algorithm>

#include "data/Codes.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/InGame.h"
#include "grill/NewBuffSystem.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftMoney.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Counts.h"

namespace {
// The setup a reader outside a shift gets: made afresh from the record at each call.
struct RecordSetup {
    app::ShiftSetup setup;
};
}  // namespace

const app::ShiftSetup& ShiftContext::ActiveSetup() {
    auto& world = engine::World::Current();
    if (const InGame* shift = world.slots.Find<InGame>(); shift && shift->state.setupTaken)
        return shift->state.setup;
    auto& made = world.Singleton<RecordSetup>();
    made.setup = app::ShiftSetup::FromRecord(world);
    return made.setup;
}

engine::Random& ShiftContext::GuestChance() const {
    return setup.Daily() ? dailyGuests : engine::World::Current().random;
}

int ShiftContext::SalePrice(const Customer& customer, float guestFactor) const {
    return ShiftMoney::SalePrice(
        {currentMeatPrice, feverBonus, customer.buffCode, customer.buff_orederCount, guestFactor});
}

bool ShiftContext::Serve(const Customer& customer, Served& served) {
    // The walk of a served guest goes down once: this state, then the price and the
    // clamps, the record, the screen. So the state is worked out here first, and what
    // follows calls out and never back.
    const int type = customer.buff_orederType, count = customer.buff_orederCount;
    if (!plateSystem || type < 0 || type > 2 || plateSystem->trays[static_cast<size_t>(type)] < count)
        return false;
    plateSystem->trays[static_cast<size_t>(type)] -= count;
    const app::ShiftBuffs& boxes = setup.buffs;
    // A box's share while it runs.
    const auto box = [&boxes](int k) {
        return boxes.on[static_cast<size_t>(k)] ? boxes.value[static_cast<size_t>(k)] : 0;
    };
    std::vector<std::string> news;
    const bool bonusMoney = customer.buffCode == Data::GuestBuff::BonusMoney;
    const int box7 = box(7);
    play_Time += static_cast<float>(std::max(customer.plus_Time, 0));
    bool itemsChanged = false;
    if (customer.buffCode == Data::GuestBuff::Gift) {
        const int item = engine::World::Current().random.Range(0, 3);
        const int reward = 1 + box(4);
        int* owned[] = {&now_Scraper_Count, &now_BreakTime_Count, &now_FullSteak_Count};
        *owned[item] += reward;
        total_Scraper_Count = now_Scraper_Count + up_Scraper_Count;
        total_BreakTime_Count = now_BreakTime_Count + up_BreakTime_Count;
        total_FullSteak_Count = now_FullSteak_Count + up_FullSteak_Count;
        static const char* const kMessage[] = {"GuestMessage3", "GuestMessage4", "GuestMessage5"};
        news.push_back(Localization::getStringFormat(kMessage[item], reward));
        using Kind = Data::UpgradeKind;
        static const int kKind[] = {Kind::Scraper, Kind::BreakTime, Kind::FullSteak};
        served.giftKind = kKind[item];
        served.gift = reward;
        itemsChanged = true;
    } else if (customer.buffCode == Data::GuestBuff::Ruby) {
        EndPopup_Ruby += NewBuffSystem::kGuestRuby;
        served.rubies = NewBuffSystem::kGuestRuby;
        news.push_back(Localization::getStringFormat("GuestMessage9", NewBuffSystem::kGuestRuby));
    }
    // The tyrannosaur brings no hearts, and its reward must not show a gain it does
    // not give.
    const bool hearted = customer.type != Data::GuestType::Tyrannosaurus;
    served.hearts =
        hearted ? customer.repueUpPoint + customer.repueUpPoint * static_cast<float>(box(5)) / 100.f : 0;
    if (hearted) {
        hearts.curHp += served.hearts;
        if (hearts.curHp > hearts.maxHp) hearts.curHp = hearts.maxHp;
    }
    // What the guest brings back.
    const int extra = box(3);
    switch (customer.returnMeatCount) {
        case 0:
            break;
        case 100:
        case 200:
            served.bonusMeat = customer.orderCount + extra;
            break;
        case 300:
            served.bonusMeat = engine::World::Current().random.Range(customer.data.orderCountMin,
                                                                     customer.data.orderCountMax + 1) +
                               extra;
            break;
        default:
            served.bonusMeat = customer.returnMeatCount + extra;
            break;
    }
    if (customer.returnMeatCount != 0)
        news.push_back(Localization::getStringFormat("GuestMessage1", served.bonusMeat));
    if (customer.plus_Time > 0)
        news.push_back(Localization::getStringFormat("GuestMessage7", customer.plus_Time));

    // Then out, each once: the price, the clamped sums, the record, the screen.
    const double bonusFactor = ShiftMoney::BonusMoneyFactor(box7);
    const float factor = bonusMoney ? static_cast<float>(bonusFactor) : 1.f;
    served.money = ShiftMoney::SalePrice(
        {currentMeatPrice, feverBonus, customer.buffCode, customer.buff_orederCount, factor});
    money = Info::AddClamped(money, served.money);
    remainMeatCount = Info::AddClamped(remainMeatCount, served.bonusMeat);
    EndPopup_HighGold = std::max(EndPopup_HighGold, served.money);
    served.bonusSale = factor > 1;
    served.half = served.bonusSale ? served.money / 2 : 0;
    // The bonus-money guest's banner comes first, as a gift's or rubies' would.
    if (bonusMoney) news.insert(news.begin(), Localization::getStringFormat("GuestMessage2", bonusFactor));
    auto& record = Info::Chef_Save_Item::Singleton();
    // The daily special's items are its own: the player's stay as they are.
    if (itemsChanged && setup.kind != app::ShiftSetup::Kind::Daily) {
        record.scraper_Count = now_Scraper_Count;
        record.breakTime_Count = now_BreakTime_Count;
        record.fullSteak_Count = now_FullSteak_Count;
    }
    record.MarkChanged();
    if (events) events->GuestServed(news, itemsChanged, hearted, served.hearts);
    return true;
}

void ShiftContext::GainHearts(float point) {
    hearts.curHp += point;
    hearts.Update_HpGuage(true, point);
}

void ShiftContext::LoseHearts(float point) {
    hearts.curHp -= point;
    hearts.Update_HpGuage(true, -point);
}

void ShiftContext::AddStock(int pieces) {
    remainMeatCount = ShiftMoney::AddClamped(remainMeatCount, pieces);
    if (events) events->UpdateRemainMeatCount();
}

int ShiftContext::TakeStock(int pieces) {
    const int taken = std::clamp(pieces, 0, std::max(remainMeatCount, 0));
    remainMeatCount = std::max(remainMeatCount, 0) - taken;
    if (events) events->UpdateRemainMeatCount();
    return taken;
}

void ShiftContext::AddSeconds(float seconds) { play_Time += seconds; }

int ShiftContext::GetFinalStorageMax() { return ActiveSetup().stats.trayCapacity; }

void ShiftContext::change_ItemCount() {
    // Totals are stored sums, so call this again after changing either part.
    total_Scraper_Count = now_Scraper_Count + up_Scraper_Count;
    total_BreakTime_Count = now_BreakTime_Count + up_BreakTime_Count;
    total_FullSteak_Count = now_FullSteak_Count + up_FullSteak_Count;
}

void ShiftContext::save_ItemCount() {
    // The daily special's items are its own: the player's stay as they are.
    if (setup.Daily()) return;
    auto& save = Info::Chef_Save_Item::Singleton();
    save.scraper_Count = now_Scraper_Count;
    save.breakTime_Count = now_BreakTime_Count;
    save.fullSteak_Count = now_FullSteak_Count;
    save.MarkChanged();
}

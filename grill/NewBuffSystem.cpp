#include "grill/NewBuffSystem.h"

#include "app/AD_Shop_System.h"
#include "data/Codes.h"
#include "grill/Customer.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftContext.h"
#include "grill/ShiftLinks.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"

NewBuffSystem& NewBuffSystem::Singleton() { return engine::World::Current().Singleton<NewBuffSystem>(); }

void NewBuffSystem::Initialize(ShiftContext& shift, ShiftEvents& events) {
    shift_ = &shift;
    events_ = &events;
    Initialize();
}

void NewBuffSystem::Detach(const ShiftEvents* events) {
    if (events_ != events) return;
    shift_ = nullptr;
    events_ = nullptr;
}

void NewBuffSystem::Initialize() {
    buff_NoGuest_OFF = buff_Big_ReOrder_On = buff_Girl = false;
    buff_Big_ReOrderCount = 0;
    saleFactor = 1;
}

void NewBuffSystem::Buff_Process(Customer& customer) {
    switch (customer.buffCode) {
        case Data::GuestBuff::Beauty:
            buff_Girl = customer.guestEnter;
            break;
        case Data::GuestBuff::Beggar:
            buff_NoGuest_OFF = customer.guestEnter;
            break;
        case Data::GuestBuff::Twins:
            // Only a coming starts a train. Each later coming or going of a
            // twins-coded guest uses one step; the step that finds none left ends it.
            // A going never starts one: the big guests the train brought would
            // otherwise start a new train as they leave, and it would never end.
            if (!buff_Big_ReOrder_On) {
                if (!customer.guestEnter) break;
                buff_Big_ReOrderCount = engine::World::Current().random.Range(0, 4);
                buff_Big_ReOrder_On = true;
            } else if (buff_Big_ReOrderCount > 0) {
                buff_Big_ReOrderCount -= 1;
            } else {
                buff_Big_ReOrder_On = false;
            }
            break;
        default:
            break;
    }
}

int NewBuffSystem::Buff_Order_Count(const Customer& customer) const {
    if (customer.buffCode == Data::GuestBuff::Beggar) {
        PlateSystem* rack = shift_ ? shift_->plateSystem : nullptr;
        int store =
            rack && customer.orderType >= 0 && customer.orderType < 3 ? rack->trays[customer.orderType] : 0;
        return store > 0 ? store : 1;
    }
    if (customer.buffCode == Data::GuestBuff::Greedy) return customer.orderCount + 1;
    return customer.orderCount;
}

float NewBuffSystem::SaleFactor(const Customer& customer) {
    return customer.buffCode == Data::GuestBuff::BonusMoney ? static_cast<float>(BonusMoneyFactor()) : 1.f;
}

double NewBuffSystem::BonusMoneyFactor() {
    return 1.5 + ShiftContext::ActiveSetup().buffs.Running(7) / 100.0;
}

NewBuffSystem::Brought NewBuffSystem::Buff_Satisfied(Customer& customer) {
    Brought brought;
    ShiftContext* game = shift_;
    if (customer.plus_Time > 0 && game) game->AddSeconds(static_cast<float>(customer.plus_Time));
    if (game && events_) switch (customer.buffCode) {
            case Data::GuestBuff::Gift:
                GiveGift(brought);
                break;
            case Data::GuestBuff::Ruby:
                GiveRuby(brought);
                break;
            case Data::GuestBuff::BonusMoney:
                events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage2", BonusMoneyFactor()),
                                          0.5f);
                break;
            default:
                break;
        }
    return brought;
}

void NewBuffSystem::GiveGift(Brought& brought) {
    ShiftContext& game = *shift_;
    int item = engine::World::Current().random.Range(0, 3);
    int reward = 1 + game.setup.buffs.Running(4);
    int* owned[] = {&game.now_Scraper_Count, &game.now_BreakTime_Count, &game.now_FullSteak_Count};
    *owned[item] += reward;
    game.save_ItemCount();
    game.change_ItemCount();
    static const char* const kMessage[] = {"GuestMessage3", "GuestMessage4", "GuestMessage5"};
    events_->OpenGuestMessage(Localization::getStringFormat(kMessage[item], reward), 0.5f);
    using Kind = Data::UpgradeKind;
    static const int kKind[] = {Kind::Scraper, Kind::BreakTime, Kind::FullSteak};
    brought.giftKind = kKind[item];
    brought.gift = reward;
    events_->UpdateItemInfo();
}

void NewBuffSystem::GiveRuby(Brought& brought) {
    ShiftContext& game = *shift_;
    game.bonus_Ruby = kGuestRuby;
    game.EndPopup_Ruby += kGuestRuby;
    brought.rubies = kGuestRuby;
    events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage9", kGuestRuby), 0.5f);
}

void NewBuffSystem::Buff_TimeOut(Customer& customer) {
    if (customer.buffCode != Data::GuestBuff::Thief) return;
    if (!shift_ || !events_) return;
    // Never below nothing: with ten or fewer left he takes what there is.
    const int taken = shift_->TakeStock(kThiefTake);
    events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage6", taken), 0.5f);
}

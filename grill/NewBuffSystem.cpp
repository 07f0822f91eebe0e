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
    buff_BonusMoney_Percent = 1;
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
        int store = rack && customer.orderType >= 0 && customer.orderType < 3
                        ? rack->saveMeatCount[customer.orderType]
                        : 0;
        return store > 0 ? store : 1;
    }
    if (customer.buffCode == Data::GuestBuff::Greedy) return customer.orderCount + 1;
    return customer.orderCount;
}

double NewBuffSystem::BonusMoneyFactor() { return 1.5 + AD_Shop_System::Singleton().RunningValue(7) / 100.0; }

void NewBuffSystem::Buff_Satisfied(Customer& customer) {
    buff_BonusMoney_Percent = 1;
    ShiftContext* game = shift_;
    if (customer.plus_Time > 0 && game) game->play_Time += static_cast<float>(customer.plus_Time);
    if (game && events_) switch (customer.buffCode) {
            case Data::GuestBuff::Gift:
                GiveGift();
                break;
            case Data::GuestBuff::Ruby:
                GiveRuby();
                break;
            case Data::GuestBuff::BonusMoney: {
                double factor = BonusMoneyFactor();
                buff_BonusMoney_Percent = static_cast<float>(factor);
                events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage2", factor), 0.5f);
                break;
            }
            default:
                break;
        }
    Info::Chef_Save_Item::Singleton().MarkChanged();
}

void NewBuffSystem::GiveGift() {
    ShiftContext& game = *shift_;
    auto& quest = QuestLink::Singleton();
    int item = engine::World::Current().random.Range(0, 3);
    int reward = 1 + AD_Shop_System::Singleton().RunningValue(4);
    int* owned[] = {&game.now_Scraper_Count, &game.now_BreakTime_Count, &game.now_FullSteak_Count};
    *owned[item] += reward;
    game.save_ItemCount();
    game.change_ItemCount();
    const int total[] = {game.total_Scraper_Count, game.total_BreakTime_Count, game.total_FullSteak_Count};
    if (PlateSystem* rack = game.plateSystem) rack->UpdateItemButton(total[item] > 0, item);
    static const char* const kMessage[] = {"GuestMessage3", "GuestMessage4", "GuestMessage5"};
    events_->OpenGuestMessage(Localization::getStringFormat(kMessage[item], reward), 0.5f);
    if (item == 2) quest.CountMission(Data::Mission::FullSteaksGot, reward);
    // The quest counts items by their own numbers: scraper 3, break time 4, full steak 10.
    using Kind = Data::UpgradeKind;
    static const int kQuestItem[] = {Kind::Scraper, Kind::BreakTime, Kind::FullSteak};
    if (!quest.bQuest_Clear) quest.Check_Quest_Get_BonusItem(kQuestItem[item], reward);
    events_->UpdateItemInfo();
}

void NewBuffSystem::GiveRuby() {
    ShiftContext& game = *shift_;
    auto& quest = QuestLink::Singleton();
    game.bonus_Ruby = kGuestRuby;
    game.EndPopup_Ruby += kGuestRuby;
    quest.Check_Quest_ShiftRecord(Data::QuestCode::ShiftRubies, kGuestRuby);
    quest.Check_Quest_Get_Ruby(kGuestRuby, 0);
    events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage9", kGuestRuby), 0.5f);
}

void NewBuffSystem::Buff_TimeOut(Customer& customer) {
    if (customer.buffCode != Data::GuestBuff::Thief) return;
    if (!shift_ || !events_) return;
    int stock = shift_->remainMeatCount;
    // Never below nothing: with ten or fewer left he takes what there is.
    int taken = stock > kThiefTake ? kThiefTake : (stock > 0 ? stock : 0);
    shift_->remainMeatCount = stock > kThiefTake ? stock - kThiefTake : 0;
    events_->UpdateRemainMeatCount();
    events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage6", taken), 0.5f);
}

#include "grill/NewBuffSystem.h"

#include "app/AD_Shop_System.h"
#include "data/Codes.h"
#include "grill/Customer.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftContext.h"
#include "grill/ShiftLinks.h"
#include "grill/ShiftMoney.h"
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
    // Only the shift that is linked now can unlink itself, so an old shift torn down after a new
    // one has started leaves the new link alone.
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

double NewBuffSystem::BonusMoneyFactor() {
    return ShiftMoney::BonusMoneyFactor(ShiftContext::ActiveSetup().buffs.Running(7));
}

void NewBuffSystem::Buff_TimeOut(Customer& customer) {
    if (customer.buffCode != Data::GuestBuff::Thief) return;
    if (!shift_ || !events_) return;
    // Never below nothing: with ten or fewer left he takes what there is.
    const int taken = shift_->TakeStock(kThiefTake);
    events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage6", taken), 0.5f);
}

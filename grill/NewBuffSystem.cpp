#include "grill/NewBuffSystem.h"

#include "grill/Customer.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"

NewBuffSystem& NewBuffSystem::Singleton() { return engine::World::Current().Singleton<NewBuffSystem>(); }

void NewBuffSystem::Initialize() {
    buff_NoGuest_OFF = buff_Big_ReOrder_On = buff_Girl = false;
    buff_Big_ReOrderCount = 0;
    buff_BonusMoney_Percent = 1;
}

void NewBuffSystem::Buff_Process(Customer& /*customer*/) {
    // The presence effects of the beggar, the twins and the beauty arrive with the
    // guest buffs; ordinary guests have none.
}

int NewBuffSystem::Buff_Order_Count(const Customer& customer) const {
    if (customer.buffCode == 1001) {
        PlateSystem* rack = PlateSystem::Singleton();
        int store = rack ? rack->saveMeatCount[customer.orderType] : 0;
        return store > 0 ? store : 1;
    }
    if (customer.buffCode == 1201) return customer.orderCount + 1;
    return customer.orderCount;
}

void NewBuffSystem::Buff_Satisfied(Customer& customer) {
    buff_BonusMoney_Percent = 1;
    if (customer.plus_Time > 0)
        if (InGame* game = InGame::Singleton()) game->play_Time += static_cast<float>(customer.plus_Time);
    // The gift, ruby and bonus-money guests are settled here once the guest buffs exist.
    Info::Chef_Save_Item::Singleton().Save_Start();
}

void NewBuffSystem::Buff_TimeOut(Customer& /*customer*/) {
    // The thief's raid on the raw stock arrives with the guest buffs.
}

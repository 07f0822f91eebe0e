#include "grill/HpGuage.h"

#include <algorithm>
#include <cmath>

#include "app/AD_Shop_System.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/ShiftContext.h"
#include "grill/ShiftScreen.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Settings.h"
#include "presentation/ViewLinks.h"

void HpGuage::Initialize(const app::ShiftSetup& setup) {
    // The shift's hearts: the base, the upgrade's, the running heart box's and the pass
    // track's (normal and daily) bonuses, all from the shift's own setup.
    heart_AD_buff_Bonus = setup.buffs.Running(0);
    float h = static_cast<float>(heart_AD_buff_Bonus + setup.buffs.dailyPassHeart + setup.buffs.passHeart +
                                 50 + setup.stats.heartBonus);
    maxHp = curHp = overmax = h;
    stratTime = playTime = static_cast<float>(engine::World::Current().time.time);
    minusHp_CheckTime = 1;
    if (view) {
        view->HideSign();
        view->Show(curHp, maxHp, true);
    }
    Update_HpGuage(false, 0);
}

// Caps the hearts only at the top: 48 + 5 with a maximum of 50 becomes 50, though the sign still
// shows 5. A value below zero stays in curHp. The satisfied flag only asks for the sign, so a
// guest who timed out passes true as well.
void HpGuage::Update_HpGuage(bool satisfied, float point) {
    if (curHp > maxHp) curHp = maxHp;
    if (view) view->Show(curHp, maxHp, false);
    if (satisfied) ShowHeartSign(point);
}

void HpGuage::ShowHeartSign(float point) {
    if (view) view->ShowSign(point);
    if (events) events->PlayHeartSign();
}

#pragma once
// The restaurant's reputation in hearts: the maximum of a shift, the clamp, the
// number on the slider and the short plus/minus sign when a guest changes it. The
// numbers belong to the shift (ShiftContext::hearts); the screen's HpGuageView
// (grill/ShiftScreen.h) shows them.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

namespace app {
struct ShiftSetup;
}

class ShiftEvents;
class HpGuageView;

class HpGuage {
public:
    float maxHp = 0;
    float curHp = 0;
    float overmax = 0;
    float stratTime = 0;
    float playTime = 0;
    float minusHp_CheckTime = 1;
    float minusHp_perTime = 3;
    int heart_AD_buff_Bonus = 0;

    // Set by the shift: where the hearts are shown and who takes the sign down.
    HpGuageView* view = nullptr;
    ShiftEvents* events = nullptr;

    // Shift start: full hearts for `setup`.
    void Initialize(const app::ShiftSetup& setup);
    void Update_HpGuage(bool satisfied, float point);
    void ShowHeartSign(float point);
};

/*
 * Decides which timed boxes count for a shift and what they add. Initialize clears both arrays,
 * lets Check_Buff_Time fill them from the buff table and the profile, then passes the running
 * flags through the shift recorder as a bit mask. RunningValue reads the outcome and gives 0 until
 * that has happened.
 */
#include "app/AD_Shop_System.h"

#include <algorithm>

#include "app/ShiftReplay.h"
#include "data/GameplayTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/My.h"
#include "profile/TimeText.h"

AD_Shop_System& AD_Shop_System::Singleton() { return engine::World::Current().Singleton<AD_Shop_System>(); }

void AD_Shop_System::Check_Buff_Time() {
    const auto& table = Data::AD_Buff_Data::Singleton();
    for (size_t i = 0; i < buff_Value.size(); ++i)
        for (size_t j = 0; j < buff_Value[i].size(); ++j)
            buff_Value[i][j] = 2 * table.Get_Stat(static_cast<int>(i) + 1, static_cast<int>(j));

    auto& my = Info::My::Singleton();
    const Info::DateTime now = Info::UtcNow();
    // An end time equal to now still counts as running; it has to lie before now to switch the box
    // off.
    for (size_t k = 0; k < ad_Box_Buff_On.size(); ++k)
        ad_Box_Buff_On[k] = !(my.Get_ADBox_Buff_Time(static_cast<int>(k)) < now);
}

void AD_Shop_System::Initialize() {
    ad_Box_Buff_On.fill(false);
    for (auto& row : buff_Value) row.fill(0);
    Check_Buff_Time();
    // What the shift runs with is kept in its replay (and a replay runs with what it
    // kept), so a box that ran out in the second the shift began plays back the same.
    int running = 0;
    // Box k becomes bit k: boxes 0 and 3 give 1 + 8 = 9.
    for (size_t k = 0; k < ad_Box_Buff_On.size(); ++k)
        if (ad_Box_Buff_On[k]) running |= 1 << k;
    running = app::ShiftRecorder::Singleton().Boxes(running);
    const auto& table = Data::AD_Buff_Data::Singleton();
    for (size_t k = 0; k < ad_Box_Buff_On.size(); ++k) {
        ad_Box_Buff_On[k] = (running >> k) & 1;
        if (ad_Box_Buff_On[k] && !table.GetData(static_cast<int>(k) + 1))
            engine::Log::Warning("Buff box " + std::to_string(k) + " runs but the buff table has no type " +
                                 std::to_string(k + 1) + "; it gives nothing this shift");
    }
}

int AD_Shop_System::TrayStartPieces(int questLevel, int headStartValue) {
    // A negative head start counts as none: quest 5 with -2 gives 3, quest 15 with 4 gives 5.
    int start = std::max(headStartValue, 0);
    if (questLevel <= 10)
        start += 3;
    else if (questLevel <= 20)
        start += 1;
    return start;
}

int AD_Shop_System::RunningValue(int k) const {
    if (k < 0 || k >= static_cast<int>(ad_Box_Buff_On.size()) || !ad_Box_Buff_On[static_cast<size_t>(k)])
        return 0;
    // Just column 0 is used here.
    int v = buff_Value[static_cast<size_t>(k)][0];
    return v > 0 ? v : 0;
}

#pragma once
// The nine timed buff boxes as a shift sees them: which run, and the values of each
// box. The buff shop switches boxes on; until it does, none run and every value is 0.
#include <array>

class AD_Shop_System {
public:
    static AD_Shop_System& Singleton();
    std::array<bool, 9> ad_Box_Buff_On{};
    std::array<std::array<int, 3>, 13> buff_Value{};

    void Initialize() {
        ad_Box_Buff_On.fill(false);
        for (auto& row : buff_Value) row.fill(0);
    }
    // The first value of box `k` while it runs, else 0.
    int RunningValue(int k) const { return ad_Box_Buff_On[k] ? buff_Value[k][0] : 0; }
};

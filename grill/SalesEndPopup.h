#pragma once
// The results of a shift: takings, best sale, bonus coins, rubies, guests who came,
// were served and left angry, pieces grilled and bonus meat. The game clock stands
// still while it is open; "again" starts a new shift in this same scene, "lobby"
// goes back to the lobby.
#include <array>
#include <functional>
#include <string>

#include "app/UIBase.h"

namespace engine {
class Text;
}

class SalesEndPopup : public UIBase {
public:
    ZINDORRA_POPUP(SalesEndPopup)

    // Why the shift ended, said in one line under the title; passed after the eight
    // values (none: no line), then whether the shift had the assist (1), the
    // action "again" runs, whether it was the daily special (1) and its day.
    enum class EndReason { None = 0, Hearts = 1, Clock = 2, Closed = 3 };
    EndReason endReason = EndReason::None;
    engine::Text* reason_Text = nullptr;
    engine::Text* assist_Text = nullptr;  // shown when the shift had the assist
    static const char* ReasonKey(EndReason reason);

    int revenueGold = 0, highGold = 0, bonus_Money = 0, ruby = 0;
    int spawnCount = 0, safeCount = 0, angryCount = 0, useMeat = 0, bonus_Meat = 0;
    engine::Text *revenueGold_Text = nullptr, *highGold_Text = nullptr, *bonus_Money_Text = nullptr,
                 *ruby_Text = nullptr, *spawnCount_Text = nullptr, *safeCount_Text = nullptr,
                 *angryCount_Text = nullptr, *useMeat_Text = nullptr, *bonus_Meat_Text = nullptr;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void Refresh();
    // The daily special's results: its score beside the day's best, no "again" (that
    // would be a normal shift's start), the way back to the lobby.
    void ShowDaily(bool daily);
    void OnClickRestart();
    void OnClick_ReturnLobby();
    void OnClick_Watch();

    // One value line as the screen writes it: the amount with separators, then its unit.
    static std::string ValueText(int value, const std::string& unitKey);

private:
    // Passed after the reason by the shift: it had the assist, what "again" runs, the
    // daily special and its day.
    bool assisted_ = false;
    bool daily_ = false;
    std::string day_;
    std::function<void()> again_;
};

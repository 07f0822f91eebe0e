#pragma once
// The pause menu of a shift: the clock stands still while it is open. "Resume" goes
// back to the grill; "options" opens the options over it (the clock still stands);
// "close the shop" asks first, and its "yes" ends the shift there and then, settled
// just as if the clock had run out.
#include "app/UIBase.h"

class PauseMenuPopup : public UIBase {
public:
    ZINDORRA_POPUP(PauseMenuPopup)

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    // Shows (or takes away) the question before the shop closes.
    void AskStopSales(bool ask);
    void OnClickStopSales();

private:
    // Set by the shift that opened the menu: the shop closes.
    std::function<void()> closeShop_;
};

#pragma once
// The keys and pad buttons, opened with F1 from anywhere. The game stands still while
// it is open and goes on as it was when it closes.
#include "app/UIBase.h"

class Controls_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Controls_Popup)

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;

private:
    float timeScaleBefore_ = 1;
};

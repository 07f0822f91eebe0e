/*
 * Freezes the game by setting the time scale to 0 in Open and putting the earlier scale back in
 * OnClickClose.
 */
#include "app/Controls_Popup.h"

#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void Controls_Popup::Awake() {
    view::OnClick(node(), "board/close_Button", [this] { OnClickClose(); });
}

void Controls_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    // Read before the zero below: opened over a paused game it holds 0, and closing keeps that
    // pause.
    timeScaleBefore_ = world()->time.timeScale;
    world()->time.timeScale = 0;
}

void Controls_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    world()->time.timeScale = timeScaleBefore_;
    UIBase::OnClickClose();
}

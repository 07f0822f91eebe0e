#include "app/End_Popup.h"

#include "app/GameManager.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void End_Popup::Awake() {
    title = view::TextOf(node(), "title");
    view::OnClick(node(), "ok_Button", [this] { OnClick_GameOver(); });
    view::OnClick(node(), "cancel_Button", [this] { OnClickClose(); });
}

void End_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    isLock = true;
    world()->time.timeScale = 0;
    view::SetText(title, Localization::getString("msg_Exit"));
}

void End_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    isLock = false;
    world()->time.timeScale = 1;
    UIBase::OnClickClose();
}

void End_Popup::OnClick_GameOver() {
    auto& gm = GameManager::Singleton();
    gm.mode = GameManager::GameMode::Title;
    // The clock runs again, so the title is not left frozen should the platform
    // keep the program alive a moment longer.
    world()->time.timeScale = 1;
    GameManager::LoadScene("Title");
    world()->platform().Quit();
}

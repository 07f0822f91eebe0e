#include "app/End_Popup.h"

#include "app/GameManager.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void End_Popup::Awake() {
    title = view::TextOf(node(), "board/title");
    view::OnClick(node(), "board/ok_Button", [this] { OnClick_GameOver(); });
    view::OnClick(node(), "board/cancel_Button", [this] { OnClickClose(); });
    view::OnClick(node(), "board/retry_Button", [this] { OnClick_TryAgain(); });
}

void End_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    isLock = true;
    world()->time.timeScale = 0;
    ShowState(false);
}

void End_Popup::ShowState(bool stillFailing) {
    unsaved_ = world()->archive().health().memoryOnly;
    view::SetText(title, Localization::getString(!unsaved_      ? "msg_Exit"
                                                 : stillFailing ? "msg_ExitStillNotSaved"
                                                                : "msg_ExitNotSaved"));
    view::SetActive(view::Child(node(), "board/retry_Button"), unsaved_);
    // The plain question needs no room for the "Try again" row.
    if (engine::Node* board = view::Child(node(), "board")) board->SetSize({620, unsaved_ ? 480.f : 400.f});
    if (auto* label = view::TextOf(node(), "board/ok_Button/label"))
        view::SetText(label, Localization::getString(unsaved_ ? "ui_QuitAnyway" : "ui_OK"));
}

void End_Popup::OnClick_TryAgain() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // A save on the spot: what this frame changed so far, and everything still waiting.
    world()->archive().RetryWrites();
    const bool stored = world()->Commit();
    ShowState(!stored);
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
    // A shift stays as it is: the quit settles it (InputManager::Quitting) before the
    // last commit.
    if (gm.mode != GameManager::GameMode::InGame) GameManager::LoadScene("Title");
    world()->platform().Quit();
}

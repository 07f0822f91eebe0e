/*
 * Turns the pause menu's buttons into control of the shift through the world's time scale, the
 * popup's lock and a callback. Open stops time and sets the lock; OnClickClose and
 * OnClickStopSales both undo the two. Opening, resuming and stopping are also passed to
 * ShiftRecorder, while the question in between is not.
 */
#include "grill/PauseMenuPopup.h"

#include "app/InputManager.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void PauseMenuPopup::Awake() {
    view::OnClick(node(), "board/resume_Button", [this] { OnClickClose(); });
    view::OnClick(node(), "board/stopSales_Button", [this] { AskStopSales(true); });
    // The options over the paused shift; closing them brings this menu back as it was.
    view::OnClick(node(), "board/option_Button", [] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        UIManager::Singleton().Open("Option_Popup");
    });
    view::OnClick(node(), "board/confirm/yes_Button", [this] { OnClickStopSales(); });
    view::OnClick(node(), "board/confirm/no_Button", [this] { AskStopSales(false); });
}

void PauseMenuPopup::AskStopSales(bool ask) {
    engine::Node* confirm = view::Child(node(), "board/confirm");
    if (!confirm) {
        if (ask) OnClickStopSales();  // a menu without the question closes as it always did
        return;
    }
    // Taking away a question that is not showing makes no sound.
    if (ask || confirm->activeSelf()) SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    view::SetActive(confirm, ask);
}

void PauseMenuPopup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    // Cleared first, so a menu opened without a callback cannot run the one from an earlier
    // opening. The cast matches only an exact std::function<void()>; a bare lambda in the
    // parameter yields null and is ignored.
    closeShop_ = nullptr;
    if (!uiParameter.empty())
        if (const auto* f = std::any_cast<std::function<void()>>(&uiParameter[0])) closeShop_ = *f;
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Pause, 0);
    view::SetActive(view::Child(node(), "board/confirm"), false);
    isLock = true;
    world()->time.timeScale = 0;
}

void PauseMenuPopup::OnClickClose() {
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Resume, 0);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    isLock = false;
    world()->time.timeScale = 1;
    UIBase::OnClickClose();
}

void PauseMenuPopup::OnClickStopSales() {
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::StopSales, 0);
    isLock = false;
    UIManager::Singleton().Close();
    UIManager::Singleton().ReleaseAllUIResources();
    InputManager::Singleton().RemoveAllAction();
    auto& sound = SoundContainer::Singleton();
    sound.StopAllSound();
    sound.PlaySound(SoundType::Vrl_Effect_BtnTouch);
    world()->time.timeScale = 1;
    // Time already runs again when the callback starts. The local copy keeps the function alive
    // while it runs, even if closeShop_ is replaced meanwhile.
    if (auto close = closeShop_) close();
}

/*
 * Ties the lobby scene to the popup manager and to the shift. Awake lends UIManager a callback
 * that refreshes the top bar and a page, and OnDestroy takes it back because it captures this
 * object.
 */
#include "app/LobbyShell.h"

#include "app/GameManager.h"
#include "app/LobbyPage.h"
#include "app/TopUI.h"
#include "app/UIManager.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void LobbyShell::Awake() {
    view::OnClick(node(), "start_Button", [this] { OnClickStart(); });
    UIManager::Singleton().onReturnLobby = [this] { OnReturnLobby(); };
}

void LobbyShell::Start() { SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_MainScreen); }

void LobbyShell::OnDestroy() {
    // World and manager may already be gone at teardown, so each is checked first.
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->onReturnLobby = nullptr;
}

void LobbyShell::OnReturnLobby() {
    ++returns;
    if (auto* top = node()->GetComponentInChildren<TopUI>()) top->Refresh();
    if (auto* page = node()->GetComponentInChildren<LobbyPage>()) page->Refresh();
}

void LobbyShell::OnClickStart() {
    if (leaving_) return;
    leaving_ = true;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // The back key picks its default action by this mode, so it is set before the scene changes.
    GameManager::Singleton().mode = GameManager::GameMode::InGame;
    GameManager::ChangeScene("InGame");
}

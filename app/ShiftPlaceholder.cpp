/*
 * Keeps the screen awake while the placeholder exists and takes the player back to the lobby on a
 * tap.
 */
#include "app/ShiftPlaceholder.h"

#include "app/GameManager.h"
#include "app/ViewLinks.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"

void ShiftPlaceholder::Awake() {
    view::OnClick(node(), "return_Button", [this] { OnClick_ReturnLobby(); });
    world()->platform().SetKeepAwake(true);
}

void ShiftPlaceholder::OnDestroy() { world()->platform().SetKeepAwake(false); }

void ShiftPlaceholder::OnClick_ReturnLobby() {
    // The flag is never cleared, so further taps cannot ask for the scene again.
    if (leaving_) return;
    leaving_ = true;
    GameManager::ChangeScene("Lobby");
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
}

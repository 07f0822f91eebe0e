#include "app/ShiftPlaceholder.h"

#include "app/GameManager.h"
#include "app/ViewLinks.h"
#include "presentation/SoundContainer.h"

void ShiftPlaceholder::Awake() { view::OnClick(node(), "return_Button", [this] { OnClick_ReturnLobby(); }); }

void ShiftPlaceholder::OnClick_ReturnLobby() {
    if (leaving_) return;
    leaving_ = true;
    GameManager::ChangeScene("Lobby");
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
}

#pragma once
// The lobby as far as it goes today: the top bar and the button that opens the shop
// for a shift. The hub with its pages replaces this shell; the hand-over to the
// shift and the refresh after popups already work as the hub will use them.
#include "platform/engine/Component.h"

class LobbyShell : public engine::Behaviour {
public:
    int returns = 0;  // refreshes after a popup closed over the lobby

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnReturnLobby();
    void OnClickStart();

private:
    bool leaving_ = false;
};

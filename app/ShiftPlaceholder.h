#pragma once
// Stands in for the grill shift until it is built: says the grill opens soon and
// takes the player back to the lobby the way the results screen will.
#include "platform/engine/Component.h"

class ShiftPlaceholder : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnClick_ReturnLobby();

private:
    bool leaving_ = false;
};

#pragma once
// The shift played from the keyboard or a pad. By default keys 1-9 press the plates in
// the order they stand on screen, Q W E R the four seats from the left, A S D the three
// items, Z X C the three auto switches, and Space, P or the pad's Start open the pause
// menu; each can be bound to another key or pad button (app/KeyBindings.h).
// While keys are in use each of these shows its key beside it. The pad's d-pad moves
// the menus' focus over plates and seats, and A presses, as everywhere else.
// Keys are taken only while the shift runs with no popup open; in a popup they move
// its focus instead.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace engine {
class Node;
}

class ShiftKeys : public engine::Behaviour {
public:
    // Made once per world under the persistent root; idle outside a shift.
    static ShiftKeys& Install(engine::World& world);

    void Update() override;
};

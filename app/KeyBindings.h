#pragma once
// The keys and pad buttons of the shift, as the player has bound them in the
// controls page. Each action has one key or pad button; none is shared by two
// actions. The keys that move and press in every menu (Tab, the arrows, Enter, F1,
// the d-pad and the pad's A and B; Escape is the back key) are kept for that and
// cannot be bound. Stored as preferences, one per action changed from its default
// (`key.<id>` = the key's number); a stored key that is out of range, kept for the
// menus or already taken falls back to the default.
#include <array>
#include <string>

#include "platform/engine/Input.h"

namespace keys {

enum class Action : int {
    Plate1,
    Plate2,
    Plate3,
    Plate4,
    Plate5,
    Plate6,
    Plate7,
    Plate8,
    Plate9,
    Seat1,
    Seat2,
    Seat3,
    Seat4,
    Item1,
    Item2,
    Item3,
    Auto1,
    Auto2,
    Auto3,
    Pause1,
    Pause2,
    Pause3,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);
using Bindings = std::array<engine::Key, kActionCount>;

const Bindings& Defaults();
// What is bound now (from the world's preferences).
Bindings Current();
engine::Key KeyOf(Action a);
// The action that has `k`, or Count.
Action ActionOf(const Bindings& b, engine::Key k);

// Why a key cannot go to an action: Ok, kept for the menus, or taken by another action.
enum class Refusal { Ok, Reserved, Taken };
struct BindResult {
    Refusal refusal = Refusal::Ok;
    Action takenBy = Action::Count;
};
BindResult Bind(Action a, engine::Key k);
void ResetToDefaults();

bool Reserved(engine::Key k);
// The short label of a key as the hints and the controls page show it ("1", "Q", "Space", "Pad X").
std::string Label(engine::Key k);
// The player's name of an action, in the current language ("Plate 3", "Pause (2)").
std::string ActionName(Action a);
// The preference key of an action.
std::string PrefKey(Action a);

}  // namespace keys

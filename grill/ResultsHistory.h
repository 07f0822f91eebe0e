#pragma once
// The panel under the shift's results: this shift's served guests, angry guests,
// takings, best sale and burnt pieces beside the player's average of the last 50
// shifts and best of all (profile/ShiftHistory.h). It builds its rows from
// Prefabs/UI/ResultsHistory and fills them each time the results open.
#include <array>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

class ResultsHistory : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    // Writes the figures from the save record's history.
    void Fill();

private:
    // Row r (served, lost, takings, best sale, burnt), column c (this, average, best).
    std::array<std::array<engine::Text*, 3>, 5> cells_{};
};

#pragma once
// The panel under the shift's results: this shift's served guests, angry guests,
// takings, best sale and burnt pieces beside the player's average of the last 50
// shifts and best of all (profile/ShiftHistory.h). It builds its rows from
// Prefabs/UI/ResultsHistory and fills them each time the results open.
// A figure set in a shift with the assist (more time) carries a "*" before it: every
// figure of this shift when it had the assist, and each best set with it; the header's
// caption says what the mark means whenever one is shown.
#include <array>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class ResultsHistory : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    // Writes the figures from the save record's history.
    void Fill();
    // A figure as the panel shows it: with the assist's mark before it when it was set
    // with the assist.
    static std::string Figure(int value, bool assisted);

private:
    // Row r (served, lost, takings, best sale, burnt), column c (this, average, best).
    std::array<std::array<engine::Text*, 3>, 5> cells_{};
    engine::Node* assistMark_ = nullptr;
};

#include "grill/ResultsHistory.h"

#include "platform/engine/Drawing.h"
#include "platform/engine/Node.h"
#include "platform/engine/Templates.h"
#include "presentation/Format.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/ShiftHistory.h"

namespace {
const char* const kRows[] = {"served", "lost", "takings", "bestSale", "burnt"};
const char* const kColumns[] = {"this", "average", "best"};
}  // namespace

void ResultsHistory::Awake() {
    engine::Node* panel = engine::Templates::Instantiate("Prefabs/UI/ResultsHistory", node());
    if (!panel) return;
    for (size_t r = 0; r < cells_.size(); ++r)
        for (size_t c = 0; c < 3; ++c)
            cells_[r][c] = view::TextOf(panel, std::string(kRows[r]) + "/" + kColumns[c]);
}

void ResultsHistory::OnEnable() { Fill(); }

void ResultsHistory::Fill() {
    const auto& record = Info::Chef_Save_Item::Singleton();
    const int held = Info::HistoryLength(record);
    // The shift just settled is the newest of the history; before any, every figure is 0.
    const Info::ShiftFigures now = Info::HistoryAt(record, held - 1);
    const Info::ShiftFigures average = Info::HistoryAverage(record);
    const Info::ShiftFigures best = Info::HistoryBest(record);
    for (size_t r = 0; r < cells_.size(); ++r) {
        view::SetText(cells_[r][0], Format::ThousandsOrZero(now[r]));
        view::SetText(cells_[r][1], Format::ThousandsOrZero(average[r]));
        view::SetText(cells_[r][2], Format::ThousandsOrZero(best[r]));
    }
}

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
// Before the figure, so that the figures of a column still line up on the right.
constexpr const char* kAssistMark = "*";
}  // namespace

std::string ResultsHistory::Figure(int value, bool assisted) {
    const std::string shown = Format::ThousandsOrZero(value);
    return assisted ? kAssistMark + shown : shown;
}

void ResultsHistory::Awake() {
    engine::Node* panel = engine::Templates::Instantiate("Prefabs/UI/ResultsHistory", node());
    if (!panel) return;
    assistMark_ = view::Child(panel, "header/assistMark");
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
    const bool nowAssisted = held > 0 && Info::HistoryAssistedAt(record, held - 1);
    bool marked = nowAssisted;
    for (size_t r = 0; r < cells_.size(); ++r) {
        const int figure = static_cast<int>(r);
        // A best stands only once a shift is held; an old record's marks read as none.
        const bool bestAssisted = held > 0 && Info::BestAssisted(record, figure);
        marked = marked || bestAssisted;
        view::SetText(cells_[r][0], Figure(now[r], nowAssisted));
        view::SetText(cells_[r][1], Format::ThousandsOrZero(average[r]));
        view::SetText(cells_[r][2], Figure(best[r], bestAssisted));
    }
    view::SetActive(assistMark_, marked);
}

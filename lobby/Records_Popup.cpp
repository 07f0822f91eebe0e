/*
 * Shows the kept shift history as two bar charts, takings and guests served, with a dash under
 * each assisted shift, and a summary row that opens this popup. Opening it reads the save record
 * afresh: Draw turns the history into columns of equal order and DrawChart scales them to the
 * highest value. The bar nodes are made on the first draw and reused later. The row watches the
 * number of recorded shifts and rewrites its text when that changes.
 */
#include "lobby/Records_Popup.h"

#include <algorithm>
#include <string>

#include "app/UIManager.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Node.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/ShiftHistory.h"

namespace {
// Half of it falls on each side of a bar: with 2, a bar starts 1 into its slot and is 2 narrower
// than the slot.
constexpr float kBarGap = 2;
constexpr float kMinShare = 0.01f;  // a shift that took something shows at least a sliver
// The assist's mark: a dark dash just under the bar, the bar's width.
constexpr float kMarkGap = 2, kMarkHeight = 8;
constexpr uint32_t kMarkColour = 0x3b2416;

// Position i is the same shift here and in AssistedColumn, which is what puts a mark under the
// right bar.
std::vector<int> Column(int figure) {
    const auto& record = Info::Chef_Save_Item::Singleton();
    std::vector<int> v;
    v.reserve(static_cast<size_t>(Info::HistoryLength(record)));
    for (int i = 0; i < Info::HistoryLength(record); ++i) v.push_back(Info::HistoryAt(record, i)[figure]);
    return v;
}

std::vector<bool> AssistedColumn() {
    const auto& record = Info::Chef_Save_Item::Singleton();
    std::vector<bool> v;
    for (int i = 0; i < Info::HistoryLength(record); ++i) v.push_back(Info::HistoryAssistedAt(record, i));
    return v;
}
}  // namespace

std::vector<float> Records_Popup::BarShares(const std::vector<int>& values) {
    const int top = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    std::vector<float> shares;
    shares.reserve(values.size());
    for (int v : values) {
        // A highest value of 0, as when no shift took anything, would otherwise divide by zero.
        float s = top > 0 ? static_cast<float>(v) / static_cast<float>(top) : 0.f;
        if (v > 0) s = std::max(s, kMinShare);
        // The lower bound turns a negative value into an empty bar.
        shares.push_back(std::clamp(s, 0.f, 1.f));
    }
    return shares;
}

void Records_Popup::Awake() {
    engine::Node* n = node();
    shifts_ = view::TextOf(n, "board/shifts");
    empty_ = view::Child(n, "board/empty");
    assistLegend_ = view::Child(n, "board/assistLegend");
    // The pairs hold pointers to the member charts, so the loop fills the members themselves and
    // not copies.
    for (auto [chart, name] : {std::pair{&takings_, "takings"}, std::pair{&served_, "served"}}) {
        const std::string base = std::string("board/") + name;
        chart->node = view::Child(n, base);
        chart->bars = view::Child(n, base + "/bars");
        chart->title = view::TextOf(n, base + "/title");
        chart->max = view::TextOf(n, base + "/max");
    }
    view::OnClick(n, "board/close_Button", [this] { OnClickClose(); });
    view::OnClick(n, "board/ok_Button", [this] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        OnClickClose();
    });
}

// Draws at each opening, so shifts played since the last one are included.
void Records_Popup::Open(const UIParameter& p) {
    UIBase::Open(p);
    Draw();
}

void Records_Popup::Draw() {
    const auto& record = Info::Chef_Save_Item::Singleton();
    const bool any = Info::HistoryLength(record) > 0;
    view::SetText(shifts_, Localization::getStringFormat(
                               "rec_Shifts", Format::ThousandsOrZero(Info::ShiftsRecorded(record))));
    // With no history the notice stands in for both charts. DrawChart still runs then, and its
    // empty columns hide any bars left from an earlier draw.
    view::SetActive(empty_, !any);
    view::SetActive(takings_.node, any);
    view::SetActive(served_.node, any);
    const std::vector<bool> assisted = AssistedColumn();
    // The legend explains the dash, so it appears only if at least one kept shift was assisted.
    view::SetActive(assistLegend_, std::find(assisted.begin(), assisted.end(), true) != assisted.end());
    DrawChart(takings_, Column(Info::kTakings), assisted, "rec_Takings", 0xe08a2c);
    DrawChart(served_, Column(Info::kServed), assisted, "rec_Served", 0x5e9e3c);
}

void Records_Popup::DrawChart(Chart& chart, const std::vector<int>& values, const std::vector<bool>& assisted,
                              const char* titleKey, uint32_t colour) {
    view::SetText(chart.title, Localization::getStringFormat(titleKey, Info::kHistoryShifts));
    const int top = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    view::SetText(chart.max, Localization::getStringFormat("rec_Max", Format::ThousandsOrZero(top)));
    // The title and the highest value are already written, so a chart without a bars node still
    // shows its texts.
    if (!chart.bars) return;
    // One bar per shift, a slot of the chart's width per possible shift, oldest left.
    while (chart.made.size() < static_cast<size_t>(Info::kHistoryShifts)) {
        // A bar and its mark are made together, so both lists have the same length and one index
        // serves both.
        engine::Node* bar = chart.bars->AddChild("bar_" + std::to_string(chart.made.size()));
        auto* image = bar->AddComponent<engine::Image>();
        // Keeps the bars from taking touches meant for what lies behind them.
        image->raycast = false;
        chart.made.push_back(bar);
        engine::Node* mark = chart.bars->AddChild("mark_" + std::to_string(chart.marks.size()));
        auto* dash = mark->AddComponent<engine::Image>();
        dash->raycast = false;
        dash->color = engine::Color::Hex(kMarkColour);
        chart.marks.push_back(mark);
    }
    const engine::Vec2 area = chart.bars->rect.sizeDelta;
    // Divided by the possible shifts, not the kept ones, so bars keep their width as the history
    // fills. With room for 30 shifts, a width of 600 gives slots of 20 and bars of 18.
    const float slot = area.x / static_cast<float>(Info::kHistoryShifts);
    const auto shares = BarShares(values);
    for (size_t i = 0; i < chart.made.size(); ++i) {
        engine::Node* bar = chart.made[i];
        engine::Node* mark = chart.marks[i];
        const bool shown = i < shares.size();
        bar->SetActive(shown);
        // The length is checked first, as a shorter assisted list would otherwise be read past its
        // end.
        mark->SetActive(shown && i < assisted.size() && assisted[i]);
        if (mark->activeSelf()) {
            mark->SetAnchors({0, 1}, {0, 1});
            // The mark hangs by its top edge from the line the bars stand on, so it covers 2 to 10
            // below them.
            mark->rect.pivot = {0, 0};
            mark->SetAnchoredPosition({slot * static_cast<float>(i) + kBarGap / 2, kMarkGap});
            mark->SetSize({slot - kBarGap, kMarkHeight});
        }
        // Hidden bars must stop here, because shares has no entry for them.
        if (!shown) continue;
        if (auto* image = bar->GetComponent<engine::Image>()) image->color = engine::Color::Hex(colour);
        bar->SetAnchors({0, 1}, {0, 1});
        bar->rect.pivot = {0, 1};
        bar->SetAnchoredPosition({slot * static_cast<float>(i) + kBarGap / 2, 0});
        // At a height of 200 a share of 0.25 gives 50. A share of 0 still gives 1, so a shift
        // without takings keeps a thin line in its place.
        bar->SetSize({slot - kBarGap, std::max(1.f, area.y * shares[i])});
    }
}

void RecordsRow::Awake() {
    summary_ = view::TextOf(node(), "summary");
    view::OnClick(node(), "button", [] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        UIManager::Singleton().Open(Records_Popup::kClassName);
    });
}

// Comparing the count here spares the row a call when a shift ends; the text is rebuilt only when
// the number moves, say from 12 to 13.
void RecordsRow::Update() {
    if (Info::ShiftsRecorded(Info::Chef_Save_Item::Singleton()) != shown_) Draw();
}

void RecordsRow::Draw() {
    // Remembered so that Update stays quiet until the next shift is recorded.
    shown_ = Info::ShiftsRecorded(Info::Chef_Save_Item::Singleton());
    view::SetText(summary_, Localization::getStringFormat("rec_Shifts", Format::ThousandsOrZero(shown_)));
}

#pragma once
// The player's records: shifts played, and two bar charts of the last 50 shifts
// (takings, guests served), oldest on the left. Opened from the row under the
// achievements (RecordsRow). The figures are the save record's history
// (profile/ShiftHistory.h); the bars are drawn from them each time it opens. A shift
// played with the assist (more time) has a dark mark under its bar in both charts, and
// a legend under the charts says so whenever one is marked.
#include <vector>

#include "app/UIBase.h"
#include "platform/engine/Component.h"

namespace engine {
class Text;
class Node;
}  // namespace engine

class Records_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Records_Popup)
    void Awake() override;
    void Open(const UIParameter& p) override;
    void Draw();

    // Bar heights of one chart as shares of its tallest bar (0..1), oldest first.
    static std::vector<float> BarShares(const std::vector<int>& values);

private:
    struct Chart {
        engine::Node *node = nullptr, *bars = nullptr;
        engine::Text *title = nullptr, *max = nullptr;
        std::vector<engine::Node*> made, marks;
    };
    void DrawChart(Chart& chart, const std::vector<int>& values, const std::vector<bool>& assisted,
                   const char* titleKey, uint32_t colour);
    Chart takings_, served_;
    engine::Text* shifts_ = nullptr;
    engine::Node *empty_ = nullptr, *assistLegend_ = nullptr;
};

// The row under the achievements: shifts played so far, and the button that opens the
// records.
class RecordsRow : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override { Draw(); }
    void Update() override;
    void Draw();

private:
    engine::Text* summary_ = nullptr;
    int shown_ = -1;  // the shift count last drawn
};

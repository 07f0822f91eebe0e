#pragma once
// The lobby's paged view: five pages side by side, one in view. A drag moves them
// with the finger; letting go settles on the page under the middle, or, when the drag
// was too short to cross half a page, a flick of more than 18 px goes one page on.
// The tab bar under the pages follows: the chosen tab is wide and its icon raised,
// a slider under the tabs mirrors the position. The view glides to its page and only
// then stands still, so an idle lobby draws nothing new.
//
// Positions are normalised: page i sits at 0.25 * i, 0 the first, 1 the last.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace engine {
class Node;
}
struct LobbyContext;
class LobbyEvents;

class NestedScrollManager : public engine::Behaviour,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
public:
    static constexpr int SIZE = 5;
    static constexpr float distance = 1.f / (SIZE - 1);
    // A flick shorter than this (canvas pixels in the last move) keeps the page.
    static constexpr float kFlick = 18;

    std::array<float, SIZE> pos{};
    float curPos = 0;
    float targetPos = 0;
    int targetIndex = 2;
    bool isDrag = false;
    // A panel holds the lobby: drags and tab taps leave the page where it is.
    bool held = false;

    void Initialize(LobbyContext& context, LobbyEvents& events, int page);
    void Awake() override;
    void Update() override;

    // The page nearest to `value`: it becomes targetIndex, its position is returned.
    float SetPos(float value);
    void TabOnClick(int n);
    // Shows page n at once, without a glide (the lobby's first frame).
    void JumpTo(int n);

    float value() const { return value_; }
    // The glide or a tab icon is still on its way.
    bool moving() const { return moving_; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    float PageWidth() const;
    void Place();
    LobbyEvents* events_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::Node* slider_ = nullptr;
    std::array<engine::Node*, SIZE> tabs_{};
    std::array<engine::Node*, SIZE> icons_{};
    std::array<engine::Node*, SIZE> captions_{};
    float value_ = 0.5f;
    float dragStartValue_ = 0;
    float lastDx_ = 0;
    bool moving_ = false;
    bool ignoredDrag_ = false;  // began while held: the whole drag is let go
};

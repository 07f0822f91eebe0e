#pragma once
// Small components the scenes put on interface nodes: the canvas scaler's choice by
// screen shape, grids that scale with their own rectangle, endlessly scrolling
// backgrounds, fades, turning, a ping-pong scale, a position tween, a scroll area that
// hands sideways drags to the paged view around it, and a toggle that switches
// images. None of them keeps game state.
//
// Whatever moves raises the world's "animating" hint in the frame it moves, and only
// then: a screen where nothing moves lets the window sleep.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollRect.h"

namespace engine {
class CanvasScaler;
class GridLayoutGroup;
class RawImage;
class Toggle;
}  // namespace engine

// A curve of (time, value) keys, straight between keys and flat beyond the ends.
// With no keys it is the identity, so a component without one runs linearly.
struct AnimationCurve {
    std::vector<engine::Vec2> keys;
    float Evaluate(float t) const;
    // [[t, v], ...] in a template; false (curve unchanged) when malformed.
    bool Read(const nlohmann::json& j);
};

// Tall screens keep the design's full height on screen, wide ones its full width.
class DynamicUIResolution : public engine::Behaviour {
public:
    bool force = false;  // the scene has chosen the match itself: leave it
    float ratio = 0;     // screen height / width as last seen

    // 1 (match height) above 1.77, else 0 (match width).
    static float MatchFor(float heightOverWidth);
    void Apply();

    void Awake() override;
    void LateUpdate() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    engine::Routine ApplyAtEndOfFrame();
    engine::Vec2 seenScreen_{};
};

// A grid whose cells grow with the grid's own rectangle, each axis on its own.
class DynamicGridBase : public engine::Behaviour {
public:
    engine::Vec2 screenRect{};
    engine::Vec2 baseSize{};
    engine::Vec2 baseCellSize{};
    engine::Vec2 baseCellSpacing{};

    void SetArrange();
    void Awake() override;
    // A window resize changes the rectangle: arrange again when it does. The rectangle
    // is read in the first frames after the grid wakes, then only when the canvas or
    // the grid's own placement fields changed (reading it costs a placement).
    void LateUpdate() override;
    void OnEnable() override { framesToWatch_ = 3; }

protected:
    explicit DynamicGridBase(engine::Vec2 base) : baseSize(base) {}

private:
    engine::GridLayoutGroup* grid_ = nullptr;
    int framesToWatch_ = 3;
    engine::Vec2 seenCanvas_{};
    engine::RectTransform seenRect_{};
};

class DynamicGridLand : public DynamicGridBase {
public:
    DynamicGridLand() : DynamicGridBase({1180, 420}) {}
};

class DynamicGridPotrait : public DynamicGridBase {
public:
    DynamicGridPotrait() : DynamicGridBase({620, 830}) {}
};

// Scrolls the texture of the raw image on its node without end.
class UVAnimation : public engine::Behaviour {
public:
    float width = 1;
    bool ratio = true;  // height follows the canvas's shape, so the texture keeps its aspect
    engine::Vec2 speed{};
    engine::RawImage* image = nullptr;
    float height = 1;
    engine::Vec2 offset{};

    // Above 0 ("step" in a template): the pattern moves in steps of this many seconds,
    // from a timed wait, so a window that shows nothing else moving sleeps between them
    // (a panel left open costs a few pictures a second, not sixty).
    float step = 0;

    // One frame of `dt` seconds: moves the offset and sets the texture rectangle.
    void Advance(float dt);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    engine::Routine Stepping();
};

// The falling-pattern variant: its height always follows the screen.
class DropAnimation : public UVAnimation {
public:
    DropAnimation() { ratio = true; }
    bool ReadTemplate(const nlohmann::json& j) {
        bool ok = UVAnimation::ReadTemplate(j);
        ratio = true;
        return ok;
    }
};

// Fades the graphic on its node along a curve, once (then hides the node) or over and over.
class FadeAnimation : public engine::Behaviour {
public:
    AnimationCurve ac;
    float duration = 2;
    bool trunOff = false;
    engine::Graphic* image = nullptr;
    float t = 0;

    bool Play() const { return isPlay_; }
    void SetPlay(bool on);
    void Advance(float dt);

    void Awake() override;
    void Update() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    bool isPlay_ = true;
};

// Turns its node at a steady rate; negative speeds turn clockwise.
class RotateAnimation : public engine::Behaviour {
public:
    float speed = -30;  // degrees a second
    void Update() override;
    bool ReadTemplate(const nlohmann::json& j);
};

// Grows from `start` to `end` over `duration`, shrinks back as long, and begins again.
class ScaleAnimation : public engine::Behaviour {
public:
    engine::Vec2 start{1, 1};
    engine::Vec2 end{1.1f, 1.1f};
    float duration = 0.5f;
    float t = 0;

    // Above 0 ("step" in a template): grows and shrinks in steps of this many seconds,
    // from a timed wait (see UVAnimation::step).
    float step = 0;

    bool Play() const { return isPlay_; }
    void SetPlay(bool on);
    void Advance(float dt);
    void OnEnable() override;
    void Update() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    engine::Routine Stepping();
    bool isPlay_ = true;
};

// Moves its node from where it stands by `offset` along a curve, over and over.
class TweenAnimation : public engine::Behaviour {
public:
    engine::Vec2 offset{};
    AnimationCurve ac;
    float duration = 1;
    engine::Vec2 rect{};  // the node's own size when it started
    engine::Vec2 start{};
    engine::Vec2 end{};
    float t = 0;

    void TurnOn(bool on);
    void Advance(float dt);
    void Start() override;
    void Update() override;
    bool ReadTemplate(const nlohmann::json& j);
};

// A vertical list inside one page of a sideways paged view. At the start of each drag
// it decides once: mostly sideways, and the whole drag goes to the paged view (its
// scroll area and whatever else on its node follows drags); otherwise the list scrolls.
// The paged view is the nearest ancestor named "NestedScrollManager", else the nearest
// ancestor with a scroll area.
class ScrollScript : public engine::ScrollRect {
public:
    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    engine::Node* pagedView() const { return outer_; }
    bool passingToParent() const { return forParent_; }
    bool ReadTemplate(const nlohmann::json& j);

private:
    engine::Node* outer_ = nullptr;
    bool forParent_ = false;
};

// A toggle's companion that switches images: the graphics of `activeList` are drawn
// while the toggle is on, those of `hideList` while it is off.
class VorrelToggle : public engine::Behaviour {
public:
    struct ObjectData {
        engine::Node* target = nullptr;
    };
    std::vector<ObjectData> activeList;
    std::vector<ObjectData> hideList;
    std::vector<std::string> activePaths, hidePaths;  // resolved in Awake

    void Apply(bool on);
    void Awake() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    engine::Toggle* toggle_ = nullptr;
};

// Draws nothing; only makes its rectangle take taps.
class EmptyGraphic : public engine::Graphic {
public:
    void Populate(engine::DrawContext&) override {}
};

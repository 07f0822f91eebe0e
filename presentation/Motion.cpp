/*
 * Drives small visual behaviours on interface nodes. Animations that have an Advance method
 * receive the frame's time from Update, work out the new look from it, and Update then calls Raise
 * so the world keeps drawing. Scrolling and scaling can be driven by a Stepping routine instead,
 * in which case Update leaves the movement to it. The canvas and grid parts remember the size they
 * last saw, compare it in LateUpdate and recompute when it differs. The nested list and the image
 * toggle work from events: a drag is given to one receiver when it begins, and a toggle change
 * switches graphics on and off.
 */
#include "presentation/Motion.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "presentation/Settings.h"

namespace {

// An absent key counts as success and leaves `out` alone, so the member's initial value acts as
// the default. Only a value of the wrong type gives false, and then `out` is unchanged too.
bool ReadFloat(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        engine::Log::Warning(std::string("template: field '") + key + "' is not a number");
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        engine::Log::Warning(std::string("template: field '") + key + "' is not true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool ReadCurve(const nlohmann::json& j, const char* key, AnimationCurve& out) {
    if (!j.contains(key)) return true;
    if (out.Read(j[key])) return true;
    engine::Log::Warning(std::string("template: field '") + key + "' is not a list of [time, value] keys");
    return false;
}

void Raise(engine::Component& c) {
    if (engine::World* w = c.world()) w->RaiseAnimating();
}

}  // namespace

// ---------------------------------------------------------------------------

float AnimationCurve::Evaluate(float t) const {
    // With keys (0,0), (0.5,1), (1,0) and t = 0.75 the second stretch is used: 1 + (0 - 1) * 0.25
    // / 0.5 = 0.5. Two keys at the same time make a jump: the first one's value holds at that
    // moment, the second one's just after it.
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const engine::Vec2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

bool AnimationCurve::Read(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    // Collected aside and moved into `keys` only after every check has passed, so a bad entry
    // halfway leaves the old curve whole. An empty list is accepted and gives the identity; equal
    // times pass the order check.
    std::vector<engine::Vec2> read;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
        read.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    // Keys out of order would make the search above skip stretches of the curve.
    if (!std::is_sorted(read.begin(), read.end(), [](auto a, auto b) { return a.x < b.x; })) return false;
    keys = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------

float DynamicUIResolution::MatchFor(float heightOverWidth) { return heightOverWidth > 1.77f ? 1.f : 0.f; }

// Remembers the screen size before the later exits, so a forced match or a zero-sized screen is
// not tried again by LateUpdate until the size changes. `ratio` is refreshed even when `force`
// keeps the match. A 1080 x 1920 screen gives 1.778 and match 1; 1080 x 1800 gives 1.667 and match
// 0.
void DynamicUIResolution::Apply() {
    auto* scaler = node()->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const engine::Vec2 screen = world()->screenSize;
    seenScreen_ = screen;
    if (screen.x <= 0 || screen.y <= 0) return;
    ratio = screen.y / screen.x;
    if (force) return;
    const float match = MatchFor(ratio);
    // MatchFor returns exactly 0 or 1, so plain equality works here, and a resize that stays on
    // the same side of the threshold does not make the scaler apply again.
    if (scaler->matchWidthOrHeight == match) return;
    scaler->matchWidthOrHeight = match;
    scaler->Apply();
}

void DynamicUIResolution::Awake() {
    Apply();
    // Once more when the frame is over: the window may have settled its size meanwhile.
    StartRoutine(ApplyAtEndOfFrame());
}

engine::Routine DynamicUIResolution::ApplyAtEndOfFrame() {
    co_await engine::WaitEndOfFrame{};
    Apply();
}

void DynamicUIResolution::LateUpdate() {
    if (world()->screenSize != seenScreen_) Apply();
}

bool DynamicUIResolution::ReadTemplate(const nlohmann::json& j) { return ReadBool(j, "force", force); }

// ---------------------------------------------------------------------------

void DynamicGridBase::Awake() {
    grid_ = node()->GetComponent<engine::GridLayoutGroup>();
    if (!grid_) {
        engine::Log::Warning("grid scaler on " + node()->Path() + " has no grid layout");
        return;
    }
    // The grid's own cell size and spacing must be taken before SetArrange overwrites them: they
    // are the unscaled values that every later arrangement starts from.
    baseCellSize = grid_->cellSize;
    baseCellSpacing = grid_->spacing;
    screenRect = node()->localSize();
    SetArrange();
}

// Scales from the base values, not from the grid's present ones, so repeated calls do not add up.
// With a base of 1180 x 420 and a rectangle of 1180 x 840 the factors are 1 and 2, and a 100 x 100
// cell becomes 100 x 200. A base size of zero or less leaves the grid as it is, which also avoids
// dividing by zero.
void DynamicGridBase::SetArrange() {
    if (!grid_ || baseSize.x <= 0 || baseSize.y <= 0) return;
    const engine::Vec2 k{screenRect.x / baseSize.x, screenRect.y / baseSize.y};
    grid_->cellSize = {k.x * baseCellSize.x, k.y * baseCellSize.y};
    grid_->spacing = {k.x * baseCellSpacing.x, k.y * baseCellSpacing.y};
}

void DynamicGridBase::LateUpdate() {
    if (!grid_) return;
    const engine::RectTransform& r = node()->rect;
    const bool moved = r.anchorMin != seenRect_.anchorMin || r.anchorMax != seenRect_.anchorMax ||
                       r.sizeDelta != seenRect_.sizeDelta || world()->canvasSize() != seenCanvas_;
    // While the countdown runs, the size is read whether or not anything moved; afterwards an
    // unmoved grid leaves here, before the costly localSize().
    if (framesToWatch_ > 0)
        --framesToWatch_;
    else if (!moved)
        return;
    seenRect_ = r;
    seenCanvas_ = world()->canvasSize();
    const engine::Vec2 now = node()->localSize();
    if (now == screenRect) return;
    screenRect = now;
    SetArrange();
}

// ---------------------------------------------------------------------------

void UVAnimation::Awake() {
    if (!image) image = node()->GetComponent<engine::RawImage>();
}

// Each axis wraps by one whole texture, which looks the same on a repeating pattern and keeps the
// offset small: 0.95 + 0.1 becomes 0.05. One wrap is made per call, so a single call should move
// less than one texture. With `ratio` on, width 1 and a 1000 x 2000 canvas give height 2.
void UVAnimation::Advance(float dt) {
    offset.x += speed.x * dt;
    offset.y += speed.y * dt;
    for (float* o : {&offset.x, &offset.y}) {
        if (*o > 1) *o -= 1;
        if (*o < -1) *o += 1;
    }
    // The canvas's shape, which is the screen's on a phone; in a window that letterboxes
    // the portrait canvas, the window's shape would stretch the pattern.
    const engine::Vec2 screen = world() ? world()->canvasSize() : engine::Vec2{1, 1};
    height = ratio && screen.x > 0 ? width * screen.y / screen.x : 1;
    if (image) image->uvRect = engine::Rect{offset.x, offset.y, width, height};
}

void UVAnimation::OnEnable() {
    // `step` decides here, on enabling, whether the routine runs. Raising it from 0 on an enabled
    // component would stop Update's movement without starting the routine.
    if (step > 0) StartRoutine(Stepping());
}

engine::Routine UVAnimation::Stepping() {
    for (;;) {
        co_await engine::WaitSeconds{step};
        // The loop keeps waiting under reduced motion and only skips the move, so the pattern goes
        // on by itself once the setting is turned off.
        if (!settings::ReducedMotion()) Advance(step);
    }
}

void UVAnimation::Update() {
    if (settings::ReducedMotion()) return;  // a pattern that stands still
    if (step > 0) return;                   // moved by Stepping
    Advance(world()->time.deltaTime);
    if ((speed.x != 0 || speed.y != 0) && world()->time.deltaTime > 0) Raise(*this);
}

bool UVAnimation::ReadTemplate(const nlohmann::json& j) {
    bool ok = ReadFloat(j, "width", width);
    // `&=` does not short-circuit, so the fields after a bad one are still read and each bad one
    // gets its own warning.
    ok &= ReadBool(j, "ratio", ratio);
    ok &= engine::Templates::ReadVec2(j, "speed", speed);
    ok &= engine::Templates::ReadVec2(j, "offset", offset);
    ok &= ReadFloat(j, "step", step);
    return ok;
}

// ---------------------------------------------------------------------------

void FadeAnimation::Awake() {
    if (!image) image = node()->GetComponent<engine::Graphic>();
}

// Starting begins the fade from time zero; stopping paints the graphic opaque white, so it is not
// left half faded. Setting the present state again does nothing and does not restart a running
// fade.
void FadeAnimation::SetPlay(bool on) {
    if (on == isPlay_) return;
    isPlay_ = on;
    if (on) {
        t = 0;
    } else if (image) {
        image->color = engine::Color::White();
    }
}

// `t` counts seconds. The call that passes `duration` writes no colour: it rewinds, and hides the
// node if `trunOff` is set; otherwise the next call begins a new round. A duration of 0 evaluates
// the curve at its end instead of dividing by zero.
void FadeAnimation::Advance(float dt) {
    if (!isPlay_) return;
    t += dt;
    if (t <= duration) {
        // With reduced motion it is shown steadily for as long as it would fade.
        const float a = settings::ReducedMotion() ? 1.f : ac.Evaluate(duration > 0 ? t / duration : 1);
        if (image) image->color = engine::Color{1, 1, 1, a};
        return;
    }
    t = 0;
    if (trunOff) node()->SetActive(false);
}

void FadeAnimation::Update() {
    Advance(world()->time.deltaTime);
    if (isPlay_ && world()->time.deltaTime > 0) Raise(*this);
}

bool FadeAnimation::ReadTemplate(const nlohmann::json& j) {
    bool ok = ReadCurve(j, "ac", ac);
    ok &= ReadFloat(j, "duration", duration);
    ok &= ReadBool(j, "trunOff", trunOff);
    bool play = isPlay_;
    ok &= ReadBool(j, "isPlay", play);
    // Set directly and not through SetPlay, so reading a template neither rewinds the fade nor
    // repaints the graphic.
    isPlay_ = play;
    return ok;
}

// ---------------------------------------------------------------------------

void RotateAnimation::Update() {
    const float dt = world()->time.deltaTime;
    if (speed == 0 || dt <= 0 || settings::ReducedMotion()) return;
    // Our rectangles turn counter-clockwise for positive angles, as the field expects.
    node()->rect.rotation = std::fmod(node()->rect.rotation + speed * dt, 360.f);
    Raise(*this);
}

bool RotateAnimation::ReadTemplate(const nlohmann::json& j) { return ReadFloat(j, "speed", speed); }

// ---------------------------------------------------------------------------

void ScaleAnimation::SetPlay(bool on) {
    if (on == isPlay_) return;
    isPlay_ = on;
    if (!on) node()->rect.localScale = start;
}

void ScaleAnimation::Advance(float dt) {
    if (!isPlay_) return;
    // `t` counts legs, not seconds: 0 to 1 grows, 1 to 2 shrinks. With the default half second,
    // 0.25 s adds 0.5, and the scale is 1.05 halfway up and again at t = 1.5. A duration of 0 adds
    // 2, which goes straight to the resting branch.
    t += duration > 0 ? dt / duration : 2;
    engine::Vec2& s = node()->rect.localScale;
    if (t < 1) {
        const float k = std::clamp(t, 0.f, 1.f);
        s = {start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k};
    } else if (t < 2) {
        const float k = std::clamp(t - 1, 0.f, 1.f);
        s = {end.x + (start.x - end.x) * k, end.y + (start.y - end.y) * k};
    } else {
        s = {1, 1};
        t = 0;
    }
}

void ScaleAnimation::OnEnable() {
    if (step > 0) StartRoutine(Stepping());
}

engine::Routine ScaleAnimation::Stepping() {
    for (;;) {
        co_await engine::WaitSeconds{step};
        if (!settings::ReducedMotion()) Advance(step);
    }
}

void ScaleAnimation::Update() {
    if (settings::ReducedMotion()) {
        node()->rect.localScale = {1, 1};  // no pulsing: the node at rest
        t = 0;
        return;
    }
    if (step > 0) return;  // moved by Stepping
    Advance(world()->time.deltaTime);
    if (isPlay_ && world()->time.deltaTime > 0) Raise(*this);
}

bool ScaleAnimation::ReadTemplate(const nlohmann::json& j) {
    bool ok = engine::Templates::ReadVec2(j, "start", start);
    ok &= engine::Templates::ReadVec2(j, "end", end);
    ok &= ReadFloat(j, "duration", duration);
    ok &= ReadFloat(j, "step", step);
    bool play = isPlay_;
    ok &= ReadBool(j, "isPlay", play);
    isPlay_ = play;
    return ok;
}

// ---------------------------------------------------------------------------

void TweenAnimation::Start() {
    rect = node()->rect.sizeDelta;
    start = node()->rect.anchoredPosition;
    end = {start.x + offset.x, start.y + offset.y};
}

void TweenAnimation::TurnOn(bool on) {
    t = 0;
    node()->SetActive(on);
}

void TweenAnimation::Advance(float dt) {
    t += dt;
    // The call that passes the end only rewinds; the node keeps its last place until the next call
    // starts from `start` again.
    if (t > duration) {
        t = 0;
        return;
    }
    // The clamp holds the node between `start` and `end` even if the curve leaves 0..1. Without
    // keys, a quarter of the duration and an offset of 100 give a shift of 25.
    const float k = std::clamp(ac.Evaluate(duration > 0 ? t / duration : 1), 0.f, 1.f);
    node()->rect.anchoredPosition = {start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k};
}

void TweenAnimation::Update() {
    const float dt = world()->time.deltaTime;
    if (settings::ReducedMotion()) {
        t = 0;
        node()->rect.anchoredPosition = start;
        return;
    }
    Advance(dt);
    if (dt > 0 && (offset.x != 0 || offset.y != 0)) Raise(*this);
}

bool TweenAnimation::ReadTemplate(const nlohmann::json& j) {
    bool ok = engine::Templates::ReadVec2(j, "offset", offset);
    ok &= ReadCurve(j, "ac", ac);
    ok &= ReadFloat(j, "duration", duration);
    return ok;
}

// ---------------------------------------------------------------------------

void ScrollScript::Awake() {
    engine::ScrollRect::Awake();
    engine::Node* nearestScroll = nullptr;
    // Climbs on past the first scroll area, because a node with the manager's name wins even when
    // it is further out. With neither found, `outer_` stays null and the list handles every drag
    // itself.
    for (engine::Node* n = node()->parent(); n; n = n->parent()) {
        if (n->name() == "NestedScrollManager") {
            outer_ = n;
            break;
        }
        if (!nearestScroll && n->GetComponent<engine::ScrollRect>()) nearestScroll = n;
    }
    if (!outer_) outer_ = nearestScroll;
}

bool ScrollScript::ReadTemplate(const nlohmann::json& j) {
    return engine::Templates::ReadFieldsAs("ScrollRect", *this, j);
}

namespace {
// Every drag follower on the paged view's node: its scroll area and its page manager.
template <class Handler, class Fn>
void ForwardTo(engine::Node* outer, Fn&& fn) {
    if (!outer) return;
    // Each drag phase looks up its own interface, so a component that handles only some phases
    // receives just those.
    for (auto& c : outer->components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->enabled()) fn(*h);
}
}  // namespace

void ScrollScript::OnBeginDrag(engine::PointerEventData& e) {
    // Measured from the press point, not from the last move. A move of (12, -5) goes to the paged
    // view; (8, 8) stays with the list, since a tie is not sideways.
    const engine::Vec2 moved = e.position - e.pressPosition;
    forParent_ = outer_ && std::fabs(moved.x) > std::fabs(moved.y);
    if (forParent_)
        ForwardTo<engine::IBeginDragHandler>(outer_, [&](auto& h) { h.OnBeginDrag(e); });
    else
        engine::ScrollRect::OnBeginDrag(e);
}

void ScrollScript::OnDrag(engine::PointerEventData& e) {
    if (forParent_)
        ForwardTo<engine::IDragHandler>(outer_, [&](auto& h) { h.OnDrag(e); });
    else
        engine::ScrollRect::OnDrag(e);
}

void ScrollScript::OnEndDrag(engine::PointerEventData& e) {
    if (forParent_)
        ForwardTo<engine::IEndDragHandler>(outer_, [&](auto& h) { h.OnEndDrag(e); });
    else
        engine::ScrollRect::OnEndDrag(e);
    // Cleared only after the end has been delivered, because the branch above needs it to reach
    // the receiver that got the beginning.
    forParent_ = false;
}

// ---------------------------------------------------------------------------

void VorrelToggle::Awake() {
    // Paths are resolved once, so they must be filled in before this runs. A path that finds no
    // node is skipped without a warning.
    for (const auto& p : activePaths)
        if (engine::Node* n = engine::FindNear(node(), p)) activeList.push_back({n});
    for (const auto& p : hidePaths)
        if (engine::Node* n = engine::FindNear(node(), p)) hideList.push_back({n});
    toggle_ = node()->GetComponent<engine::Toggle>();
    if (!toggle_) {
        engine::Log::Warning("image toggle on " + node()->Path() + " has no toggle");
        return;
    }
    toggle_->onValueChanged.AddListener([this](bool on) { Apply(on); });
    // The listener hears only changes, so the state the toggle wakes with has to be applied by
    // hand.
    Apply(toggle_->isOn());
}

// Switches the graphic component and not the node, so the node stays active with its children. The
// hide list is applied last and wins for a node named in both.
void VorrelToggle::Apply(bool on) {
    auto set = [](const std::vector<ObjectData>& list, bool enabled) {
        for (const auto& d : list) {
            if (!d.target) continue;
            if (auto* g = d.target->GetComponent<engine::Graphic>()) g->SetEnabled(enabled);
        }
    };
    set(activeList, on);
    set(hideList, !on);
}

// Entries are added to the paths already held. One that is not text makes the result false, but
// the valid ones around it are kept.
bool VorrelToggle::ReadTemplate(const nlohmann::json& j) {
    bool ok = true;
    for (auto [key, out] : {std::pair{"activeList", &activePaths}, std::pair{"hideList", &hidePaths}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_array()) {
            ok = false;
            continue;
        }
        for (const auto& p : j[key]) {
            if (p.is_string())
                out->push_back(p.get<std::string>());
            else
                ok = false;
        }
    }
    return ok;
}

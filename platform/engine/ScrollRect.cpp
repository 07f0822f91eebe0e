/*
 * Scrolls a content node inside a view by pointer drag, glide, scroll bars or direct calls.
 * Positions are handled as the offset of the content's top-left corner in its parent, derived from
 * its rect; SetContentOffset is the one place that writes it back. Awake finds the nodes and hooks
 * up the bars, the drag handlers move the content, and LateUpdate then glides or springs it,
 * reports movement and refreshes the bars. velocity_ and lastOffset_ link these steps, so code
 * that jumps to a position resets both.
 */
#include "platform/engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
// Turns a pull past the edge into a smaller one that nears viewSize but never reaches it. In a
// view of 400, a pull of 100 gives k of about 0.121 and shows about 48.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1);
    return k * viewSize * (over < 0 ? -1.f : 1.f);
}
// Critically damped spring towards `target` (the usual smooth-damp form).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both tests agree when the step has passed the target, or when it started there; it then
    // lands exactly on it with no speed left, so the spring cannot swing to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

// Nodes already set from code win over the paths. Without content the view stays inert, since the
// moving methods return early. The bars must be found before LinkScrollbars, which skips null
// ones.
void ScrollRect::Awake() {
    if (!contentPath.empty() && !content) {
        content = FindNear(node(), contentPath);
        if (!content)
            Log::Warning("scroll view " + node()->Path() + ": no content node \"" + contentPath + "\"");
    }
    if (!viewportPath.empty() && !viewport) viewport = FindNear(node(), viewportPath);
    auto bar = [&](const std::string& path, Scrollbar*& out) {
        if (path.empty() || out) return;
        Node* n = FindNear(node(), path);
        out = n ? n->GetComponent<Scrollbar>() : nullptr;
        if (!out) Log::Warning("scroll view " + node()->Path() + ": no scroll bar at \"" + path + "\"");
    };
    bar(horizontalScrollbarPath, horizontalScrollbar);
    bar(verticalScrollbarPath, verticalScrollbar);
    LinkScrollbars();
}

void ScrollRect::LinkScrollbars() {
    // A bar moved by the player or by code scrolls the view; the view's own movement
    // updates the bar without coming back here.
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.AddListener([this](float v) {
            // The tolerance drops a value the view already shows, so rounding does not cause a
            // jump that would also kill the glide.
            if (!syncing_ && std::fabs(v - horizontalNormalizedPosition()) > 1e-5f)
                SetHorizontalNormalizedPosition(v);
        });
    if (verticalScrollbar)
        verticalScrollbar->onValueChanged.AddListener([this](float v) {
            if (!syncing_ && std::fabs(v - verticalNormalizedPosition()) > 1e-5f)
                SetVerticalNormalizedPosition(v);
        });
}

void ScrollRect::SyncScrollbars() {
    // While this is set the bar listeners ignore SetValue; otherwise a refresh would scroll the
    // view and zero its velocity.
    syncing_ = true;
    Vec2 n = normalizedPosition();
    Vec2 view = ViewSize(), size = ContentSize();
    if (horizontalScrollbar) {
        // The handle covers the visible share: a view of 400 over content of 1000 gives 0.4. Empty
        // content gives a full bar.
        horizontalScrollbar->size = size.x > 0 ? Clamp01(view.x / size.x) : 1;
        horizontalScrollbar->SetValue(n.x);
    }
    if (verticalScrollbar) {
        verticalScrollbar->size = size.y > 0 ? Clamp01(view.y / size.y) : 1;
        verticalScrollbar->SetValue(n.y);
    }
    syncing_ = false;
}

bool ScrollRect::clipping() const { return viewport == nullptr || viewport == node(); }

Vec2 ScrollRect::ViewSize() const { return view()->localSize(); }

// Worked out from the anchors, not from the content's own laid-out size, so a changed rect counts
// at once. Anchors 0 to 1 in a parent of 400 with a sizeDelta of 100 give 500.
Vec2 ScrollRect::ContentSize() const {
    if (!content) return {};
    Vec2 parent = content->parent() ? content->parent()->localSize() : Vec2{};
    const auto& r = content->rect;
    return (r.anchorMax - r.anchorMin) * parent + r.sizeDelta;
}

Vec2 ScrollRect::ContentOffset() const {
    if (!content) return {};
    Vec2 parent = content->parent() ? content->parent()->localSize() : Vec2{};
    const auto& r = content->rect;
    Vec2 spread = (r.anchorMax - r.anchorMin) * parent;
    Vec2 size = spread + r.sizeDelta;
    // The first three terms place the pivot in the parent; taking off size * pivot leads from
    // there to the corner.
    return r.anchorMin * parent + spread * r.pivot + r.anchoredPosition - size * r.pivot;
}

void ScrollRect::SetContentOffset(Vec2 offset) {
    if (!content) return;
    // Applied as a difference, so anchors and pivot need no inverse formula, and a locked axis
    // keeps its place.
    Vec2 d = offset - ContentOffset();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->rect.anchoredPosition += d;
}

// How far an offset lies outside its allowed range, signed, and 0 inside it or on a locked axis.
// View 400 and content 1000 allow -600 to 0, so -650 gives -50. Content of 200 with pivot 0.5 has
// both limits at 100, which holds it centred.
Vec2 ScrollRect::Overshoot(Vec2 o) const {
    Vec2 view = ViewSize(), size = ContentSize();
    Vec2 pivot = content ? content->rect.pivot : Vec2{0, 0};
    auto axis = [](float off, float v, float h, float pv) {
        // Content smaller than the view keeps its place by its pivot.
        float extra = std::max(0.f, v - h);
        float hi = extra * pv;
        float lo = v - (h + extra) + extra * pv;
        if (off < lo) return off - lo;
        if (off > hi) return off - hi;
        return 0.f;
    };
    return {horizontal ? axis(o.x, view.x, size.x, pivot.x) : 0.f,
            vertical ? axis(o.y, view.y, size.y, pivot.y) : 0.f};
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 view = ViewSize(), size = ContentSize(), o = ContentOffset();
    // An axis whose content fits reports left or top. Vertically 1 is the top: an offset of -150
    // with 600 to scroll gives 0.75.
    Vec2 n{0, 1};
    if (size.x > view.x) n.x = Clamp01(-o.x / (size.x - view.x));
    if (size.y > view.y) n.y = 1 - Clamp01(-o.y / (size.y - view.y));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    World* w = world();
    // Before the first frame nothing has a size yet: lay out once so the call lands.
    if (w && (ViewSize().x <= 0 || ViewSize().y <= 0)) w->Layout(false);
    Vec2 view = ViewSize(), size = ContentSize(), o = ContentOffset();
    if (size.x > view.x) o.x = -Clamp01(p.x) * (size.x - view.x);
    if (size.y > view.y) o.y = -(1 - Clamp01(p.y)) * (size.y - view.y);
    SetContentOffset(o);
    velocity_ = {};
    // LateUpdate compares against this, so the jump itself raises no onValueChanged and is not
    // taken for drag speed.
    lastOffset_ = ContentOffset();
    hasLast_ = true;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::Reveal(const Node& n) {
    if (!content) return;
    const Rect r = n.layoutRect(), v = view()->layoutRect();
    const Vec2 k = view()->localToCanvas().ScaleFactors();
    // Finds the smallest shift that brings the span into view. Inputs are canvas pixels and the
    // result is in view units, hence the division by scale. At scale 1, an item at 390 of length
    // 50 in a view of 0 to 400 gives -48 and ends at 392.
    auto axis = [](float lo, float len, float vlo, float vlen, float scale) {
        constexpr float kMargin = 8;  // the focus ring drawn around it shows too
        // An item too long to fit with its margins is aligned by its start.
        if (scale <= 0 || len + 2 * kMargin * scale >= vlen) return (vlo - lo) / std::max(scale, 1e-4f);
        if (lo - kMargin * scale < vlo) return (vlo - lo) / scale + kMargin;
        if (lo + len + kMargin * scale > vlo + vlen) return (vlo + vlen - lo - len) / scale - kMargin;
        return 0.f;
    };
    Vec2 o = ContentOffset();
    if (horizontal) o.x += axis(r.x, r.w, v.x, v.w, k.x);
    if (vertical) o.y += axis(r.y, r.h, v.y, v.h, k.y);
    // The margin may ask for more than the content has, so the result is pulled back into range.
    o -= Overshoot(o);
    SetContentOffset(o);
    velocity_ = {};
    lastOffset_ = ContentOffset();
    hasLast_ = true;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = e.position;
    dragStartOffset_ = ContentOffset();
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Pointer travel in the view's own units (the view may be scaled).
    Vec2 k = view()->localToCanvas().ScaleFactors();
    // Measured from the start of the drag, not added up per event, so edge resistance does not
    // accumulate and the content returns when the pointer does.
    Vec2 d = e.position - dragStartPointer_;
    d = {k.x > 0 ? d.x / k.x : d.x, k.y > 0 ? d.y / k.y : d.y};
    Vec2 o = dragStartOffset_ + Vec2{horizontal ? d.x : 0, vertical ? d.y : 0};
    Vec2 over = Overshoot(o);
    if (movementType == MovementType::Elastic) {
        Vec2 view = ViewSize();
        // Replaces the raw overshoot with the damped one, leaving the content at the edge plus
        // RubberDelta.
        o.x -= over.x - RubberDelta(over.x, view.x);
        o.y -= over.y - RubberDelta(over.y, view.y);
    } else if (movementType == MovementType::Clamped) {
        o -= over;
    }
    SetContentOffset(o);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // velocity_ is kept on purpose: LateUpdate carries on from it as the glide.
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    World* w = world();
    float dt = unscaledTime ? w->time.unscaledDeltaTime : w->time.deltaTime;
    Vec2 o = ContentOffset();
    if (!hasLast_) {
        lastOffset_ = o;
        hasLast_ = true;
    }
    if (!dragging_ && dt > 0) {
        Vec2 over = Overshoot(o);
        float* v[2] = {&velocity_.x, &velocity_.y};
        float* pos[2] = {&o.x, &o.y};
        float ov[2] = {over.x, over.y};
        for (int a = 0; a < 2; ++a) {
            // Outside the range the spring takes over from inertia and aims at the nearest limit,
            // which is the position minus its overshoot. Inside, pow with dt makes the slowdown
            // independent of frame rate: a rate of 0.1 leaves a tenth of the speed after one
            // second.
            if (movementType == MovementType::Elastic && ov[a] != 0) {
                *pos[a] = SmoothDamp(*pos[a], *pos[a] - ov[a], *v[a], elasticity, dt);
                if (std::fabs(*v[a]) < 1) *v[a] = 0;
            } else if (inertia) {
                *v[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(*v[a]) < 1) *v[a] = 0;
                *pos[a] += *v[a] * dt;
            } else {
                *v[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured again because the glide above may have just crossed an edge; the speed goes
            // too, or it would keep pushing against it.
            Vec2 c = Overshoot(o);
            if (c.x != 0) velocity_.x = 0;
            if (c.y != 0) velocity_.y = 0;
            o -= c;
        }
        if (!horizontal) velocity_.x = 0;
        if (!vertical) velocity_.y = 0;
        SetContentOffset(o);
    } else if (dragging_ && inertia && dt > 0) {
        Vec2 now = (o - lastOffset_) * (1 / dt);
        // Blends in the measured speed, about 16% per frame at 0.016 s and fully from 0.1 s up.
        // Holding still before release lets it fade, so the content is not flung.
        velocity_ = Lerp(velocity_, now, std::min(1.f, dt * 10));
    }
    Vec2 after = ContentOffset();
    if (after != lastOffset_) onValueChanged.Invoke(normalizedPosition());
    lastOffset_ = after;
    // Runs even without movement, so the bars also follow changes in view or content size.
    SyncScrollbars();
}

}  // namespace engine

/*
 * Turns widget fields into draw commands, pointer input into value changes, and child lists into
 * rectangles. Awake resolves path fields to node pointers. From then on pointer handlers and
 * setters funnel into one setter per widget, which updates the visuals and then fires the change
 * event. During a layout pass the world fits a node's size first, then populates its graphics,
 * then arranges its children. Toggles and their group hold pointers to each other, so either side
 * must unhook itself before it dies. A scroll view and its bars drive each other, with a flag that
 * breaks the loop.
 */
#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

// The nearest match wins: the widget's own subtree is searched first, then the parent's whole
// subtree, and so on up to the root. Two tab bars that both contain a "Tabs" node therefore each
// find their own. Returns null for an empty path or when no level has a match.
Node* FindNear(Node* from, const std::string& path) {
    if (path.empty()) return nullptr;
    for (Node* n = from; n; n = n->parent())
        if (Node* f = n->Find(path)) return f;
    return nullptr;
}

namespace {
// One enabled group that is not interactable, on the node or on an ancestor, is enough to refuse;
// an inner group cannot switch its subtree back on. The cast relies on the kind flag being set on
// CanvasGroup components alone.
bool CanvasGroupsAllow(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        for (auto& c : p->components())
            if (c->Is(kCanvasGroupKind) && c->enabled() && !static_cast<CanvasGroup*>(c.get())->interactable)
                return false;
    return true;
}
// Horizontal and vertical share of an alignment: left/upper 0, centre/middle 0.5, right/lower 1.
Vec2 AlignFractions(TextAnchor a) {
    // Relies on the anchors being numbered row by row, three to a row. Value 5 gives x = (5 % 3) *
    // 0.5 = 1 and y = (5 / 3) * 0.5 = 0.5, the right end of the middle row. The division by 3 must
    // stay an integer one.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
// Inactive and dying children are left out, so they take no cell and leave no gap. The pointers
// are borrowed from the tree and hold only while its children stay put.
std::vector<Node*> LaidOutChildren(const Node& self) {
    std::vector<Node*> out;
    for (auto& c : self.children())
        if (c->activeSelf() && !c->destroyed()) out.push_back(c.get());
    return out;
}
Vec2 OwnSize(const Node& n) {
    const auto& r = n.rect;
    // With both anchors at one point the parent adds nothing, so sizeDelta is the whole size and
    // is current even before a layout. A stretched node's size depends on its parent, so the last
    // laid out size is used.
    if (r.anchorMin == r.anchorMax) return r.sizeDelta;
    return n.localSize();
}
// Puts a child's top-left corner at `topLeft` (parent-local) with the given size,
// keeping its pivot so scale animations still turn around the same point.
void PlaceChild(Node& c, Vec2 topLeft, Vec2 size) {
    c.rect.anchorMin = c.rect.anchorMax = {0, 0};
    c.rect.sizeDelta = size;
    // With both anchors at zero the pivot lands exactly at anchoredPosition, so the corner is
    // moved by the pivot's share of the size. A 100 x 40 child with pivot (0.5, 0.5) placed at
    // (10, 20) gets anchoredPosition (60, 40).
    c.rect.anchoredPosition = topLeft + size * c.rect.pivot;
}
}  // namespace

// ---------------------------------------------------------------------------
// Image, RawImage, Text

void Image::SetSprite(const std::string& path) {
    World* w = World::CurrentOrNull();
    // Without a current world there is nothing to load from, and the old sprite is dropped rather
    // than kept.
    sprite = w ? w->resources.LoadSprite(path) : nullptr;
}

void Image::SetNativeSize() {
    if (!sprite || !node()) return;
    node()->rect.sizeDelta = sprite->nativeSize;
}

void Image::Populate(DrawContext& ctx) {
    DrawCommand c = BaseCommand(ctx);
    // A fully transparent image emits no command, yet it can still take the pointer: the world
    // adds hit entries separately from drawing.
    if (c.color.a <= 0) return;
    if (sprite) {
        c.kind = DrawCommand::Sprite;
        c.sprite = sprite;
        Vec2 ns = sprite->nativeSize;
        // Fits the sprite inside the box and centres it. A 200 x 100 sprite in a 100 x 100 box
        // gives k = min(0.5, 1) = 0.5, so it is drawn 100 x 50 at offset (0, 25). The size tests
        // keep the divisions away from zero.
        if (preserveAspect && ns.x > 0 && ns.y > 0 && c.local.w > 0 && c.local.h > 0) {
            float k = std::min(c.local.w / ns.x, c.local.h / ns.y);
            float w = ns.x * k, h = ns.y * k;
            c.local = Rect{(c.local.w - w) / 2, (c.local.h - h) / 2, w, h};
        }
    } else {
        c.kind = DrawCommand::Solid;
    }
    // Filling applies to a plain coloured box as well as to a sprite. At zero fill no command is
    // pushed at all.
    if (type == Type::Filled) {
        c.fillAmount = Clamp01(fillAmount);
        if (c.fillAmount <= 0) return;
        c.fill = fillMethod == FillMethod::Horizontal ? DrawCommand::FillHorizontal
                 : fillMethod == FillMethod::Vertical ? DrawCommand::FillVertical
                                                      : DrawCommand::FillRadial360;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
    ctx.list->push_back(std::move(c));
}

void RawImage::SetTexture(const std::string& path) {
    World* w = World::CurrentOrNull();
    texture = w ? w->resources.LoadTexture(path) : nullptr;
}

void RawImage::Populate(DrawContext& ctx) {
    DrawCommand c = BaseCommand(ctx);
    if (c.color.a <= 0) return;
    // Without a texture the rectangle is still drawn, in the plain colour.
    c.kind = texture ? DrawCommand::Sprite : DrawCommand::Solid;
    c.sprite = texture;
    c.uv = uvRect;
    ctx.list->push_back(std::move(c));
}

void Text::Populate(DrawContext& ctx) {
    if (text.empty()) return;
    DrawCommand c = BaseCommand(ctx);
    if (c.color.a <= 0) return;
    c.kind = DrawCommand::Text;
    // The command's colour, not the raw field, is the base for the spans, so unmarked text follows
    // what BaseCommand worked out.
    c.spans = ParseRichText(text, c.color, richText);
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.wrap = wrap;
    c.lineSpacing = lineSpacing;
    c.bold = bold;
    c.outline = outline;
    // The outline is copied straight from its field, so the alpha gathered from the canvas groups
    // has to be applied here; otherwise outlines would stay solid while the rest fades.
    c.outline.a *= ctx.alpha;
    ctx.list->push_back(std::move(c));
}

// ---------------------------------------------------------------------------
// Button

void Button::Awake() {
    // An image assigned before Awake is kept; the button's own node is just the fallback.
    if (!targetImage) targetImage = node()->GetComponent<Image>();
    RefreshLook();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    // Forgetting the press here means that switching the button back on shows the normal look, not
    // a stale pressed one.
    if (!on) pressed_ = false;
    RefreshLook();
}

// Moves the image between the normal, pressed and disabled looks. normalSprite_ and normalColor_
// mean something only while captured_ is true, which is while a special look is showing. Going
// from pressed to disabled does not capture again, so the pressed look is not mistaken for the
// normal one.
void Button::RefreshLook() {
    if (!targetImage) return;
    enum { Normal, Pressed, Disabled };
    int want = !interactable ? Disabled : (pressed_ ? Pressed : Normal);
    if (want == Normal) {
        // Restores only after a capture. If the button is already normal the image is left alone,
        // so a sprite or colour set by game code survives a refresh.
        if (captured_) {
            targetImage->sprite = normalSprite_;
            targetImage->color = normalColor_;
            captured_ = false;
        }
        return;
    }
    // Leaving the normal look: remember it (game code may have changed the sprite since).
    if (!captured_) {
        normalSprite_ = targetImage->sprite;
        normalColor_ = targetImage->color;
        captured_ = true;
    }
    // A look with its own sprite is shown in the normal colour; without one the normal sprite is
    // tinted. The tint multiplies the remembered colour, not the current one, so refreshing twice
    // with a tint of 0.8 still gives 0.8 and not 0.64.
    const SpritePtr& s = want == Pressed ? look.pressedSprite : look.disabledSprite;
    if (s) {
        targetImage->sprite = s;
        targetImage->color = normalColor_;
    } else {
        targetImage->sprite = normalSprite_;
        targetImage->color = look.tint ? normalColor_ * (want == Pressed ? look.pressedTint : look.disabledTint) : normalColor_;
    }
}

void Button::OnDisable() {
    // The world passes the release only to enabled components on active nodes, so a button
    // switched off while held would miss it and come back looking pressed.
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    RefreshLook();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    // The world's dispatch checks enabled and active state but not canvas groups or interactable,
    // so those are checked here, for callers from code too.
    if (!interactable || !isActiveAndEnabled() || !CanvasGroupsAllow(*node())) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------------------
// Toggle and ToggleGroup

void Toggle::Awake() {
    if (!graphicPath.empty()) {
        graphic = FindNear(node(), graphicPath);
        if (!graphic) Log::Warning("toggle " + node()->Path() + ": no node \"" + graphicPath + "\" for its check mark");
    }
    // A group set by code before Awake takes precedence over the path.
    if (!groupPath.empty() && !group) {
        Node* g = FindNear(node(), groupPath);
        ToggleGroup* tg = g ? g->GetComponent<ToggleGroup>() : nullptr;
        if (!tg) Log::Warning("toggle " + node()->Path() + ": no toggle group at \"" + groupPath + "\"");
        SetGroup(tg);
    }
    // Brings the check mark in line with the starting state, which may have been set before the
    // graphic was found.
    ShowGraphic();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

// The world calls OnDestroy only on behaviours that have woken, so a toggle that joined a group
// without waking is taken out of it here.
Toggle::~Toggle() {
    if (group) group->Unregister(this);
}

// Leaves the old group before joining the new one. A toggle that joins while on wins over the
// members already on, and they go off without firing their events.
void Toggle::SetGroup(ToggleGroup* g) {
    if (group == g) return;
    if (group) group->Unregister(this);
    group = g;
    if (group) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, false);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the same value fires no event, but the check mark is still brought back in line.
    if (on == isOn_) {
        ShowGraphic();
        return;
    }
    // Refuses to turn off the last toggle that is on unless the group allows it, so clicking the
    // selected tab changes nothing and fires no event.
    if (group && !on && !group->allowSwitchOff) {
        // The group must keep one toggle on: the one that is on stays on.
        bool otherOn = false;
        for (auto* t : group->toggles())
            if (t != this && t->isOn()) otherOn = true;
        if (!otherOn) {
            ShowGraphic();
            return;
        }
    }
    // The state changes before the others are told, so their handlers already see this toggle as
    // on. With notify set, the others' "off" events arrive before this one's "on" event.
    isOn_ = on;
    ShowGraphic();
    if (group && on) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroupsAllow(*node())) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Works on a copy because change handlers may add or remove toggles, which would upset a loop
    // over the live list.
    auto copy = toggles_;
    for (auto* t : copy)
        if (t != on && t->isOn()) {
            bool keep = allowSwitchOff;
            allowSwitchOff = true;  // one is on: the others may go off
            t->SetIsOn(false, notify);
            allowSwitchOff = keep;
        }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

// Returns the first one on in order of registration; whether its node is active plays no part.
Toggle* ToggleGroup::ActiveToggle() const {
    for (auto* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // The keep-one-on rule is lifted for the loop, or the last toggle would refuse to go off. The
    // old setting is put back afterwards.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto* t : copy) t->SetIsOn(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
    // Clears the back pointers so that toggles outliving the group do not call into freed memory.
    // SetGroup would not do here, since it erases from the very list being walked.
    for (auto* t : toggles_) t->group = nullptr;
    toggles_.clear();
}

ToggleGroup::~ToggleGroup() {
    // Covers a group that is freed without OnDestroy having run, as happens when it never woke.
    for (auto* t : toggles_) t->group = nullptr;
}

// ---------------------------------------------------------------------------
// Slider

float Slider::Clean(float v) const {
    // The limits may be given in either order; a slider from 10 down to 0 is clamped to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A value that is not finite falls to the lower limit, and that includes plus infinity.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v, bool notify) {
    float nv = Clean(v);
    // The comparison uses the cleaned value: with a range of 0..100 and the slider at 100, asking
    // for 150 fires no event. The visuals are still refreshed, since limits or size may have
    // changed.
    if (nv == value_) {
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. A reversed range works, because both signs flip: from 10
    // to 0 at value 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n, bool notify) { SetValue(Lerp(minValue, maxValue, Clamp01(n)), notify); }

// Maps a canvas point to a value along the track. The track is the parent of the handle, else the
// parent of the fill, else the slider's own node. On a track 200 wide with range 0..10, a point 50
// from the left gives n = 0.25 and value 2.5.
float Slider::ValueAt(Vec2 p) const {
    const Node* area = handleRect && handleRect->parent() ? handleRect->parent()
                       : fillRect && fillRect->parent() ? fillRect->parent()
                                                         : node();
    Affine inv;
    Vec2 size = area->localSize();
    // A track with no size yet, or one scaled to nothing, cannot be measured, so the current value
    // is returned and nothing changes.
    if (!area->localToCanvas().Invert(inv) || size.x <= 0 || size.y <= 0) return value_;
    // Undoing the full transform first lets rotated and scaled sliders read the pointer correctly.
    Vec2 l = inv.Apply(p);
    float n = 0;
    switch (direction) {
        case Direction::LeftToRight: n = l.x / size.x; break;
        case Direction::RightToLeft: n = 1 - l.x / size.x; break;
        case Direction::TopToBottom: n = l.y / size.y; break;
        case Direction::BottomToTop: n = 1 - l.y / size.y; break;
    }
    return Clean(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::Awake() {
    if (!fillPath.empty() && !fillRect) fillRect = FindNear(node(), fillPath);
    if (!handlePath.empty() && !handleRect) handleRect = FindNear(node(), handlePath);
    // Brings a preset value into range without firing the change event.
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!interactable || !CanvasGroupsAllow(*node())) return;
    SetValue(ValueAt(e.position));
}

// Nothing to prepare, as the press has already set the value. The world hands a drag's start to
// the nearest handler at or above the pressed node, so taking it here keeps a scroll view around
// the slider from starting its own drag.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each move, so a slider switched off in the middle of a drag stops following the
    // pointer.
    if (!interactable || !CanvasGroupsAllow(*node())) return;
    SetValue(ValueAt(e.position));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool alongX = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    if (fillRect) {
        auto* img = fillRect->GetComponent<Image>();
        // A filled image shows the value through its fill amount and keeps its rectangle; another
        // kind of fill is stretched through its anchors.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else {
            // A reversed slider grows from the far end: n = 0.25 gives anchors 0.75..1 instead of
            // 0..0.25. Anchors on the other axis are left as they were.
            float a = reverse ? 1 - n : 0, b = reverse ? 1 : n;
            if (alongX) {
                fillRect->rect.anchorMin.x = a;
                fillRect->rect.anchorMax.x = b;
            } else {
                fillRect->rect.anchorMin.y = a;
                fillRect->rect.anchorMax.y = b;
            }
        }
    }
    if (handleRect) {
        float at = reverse ? 1 - n : n;
        if (alongX) {
            handleRect->rect.anchorMin.x = handleRect->rect.anchorMax.x = at;
        } else {
            handleRect->rect.anchorMin.y = handleRect->rect.anchorMax.y = at;
        }
    }
}

void Scrollbar::UpdateVisuals() {
    float n = normalizedValue();
    float sz = Clamp01(size);
    bool alongX = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    // The handle covers a share sz of the track and travels over the remaining 1 - sz. With n =
    // 0.5 and size 0.2 it spans 0.4..0.6; at size 1 it fills the track whatever the value.
    float lo = reverse ? (1 - n) * (1 - sz) : n * (1 - sz);
    if (handleRect) {
        if (alongX) {
            handleRect->rect.anchorMin.x = lo;
            handleRect->rect.anchorMax.x = lo + sz;
        } else {
            handleRect->rect.anchorMin.y = lo;
            handleRect->rect.anchorMax.y = lo + sz;
        }
    }
}

// ---------------------------------------------------------------------------
// ScrollRect

namespace {
// Softens a pull past the edge: the further it goes, the less it yields, and the result stays
// below viewSize. A pull of 100 in a view of 500 gives k = 1 - 1 / 1.11, about 0.099, so about
// 49.5. The sign of the pull is kept.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1);
    return k * viewSize * (over < 0 ? -1.f : 1.f);
}
// Critically damped spring towards `target` (the usual smooth-damp form).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // If the step passed the target, it stops there with no speed left, so the spring does not
    // swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

void ScrollRect::Awake() {
    if (!contentPath.empty() && !content) {
        content = FindNear(node(), contentPath);
        if (!content) Log::Warning("scroll view " + node()->Path() + ": no content node \"" + contentPath + "\"");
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

// Each call adds new listeners without removing old ones, so it must run once; Awake, which the
// world calls a single time, is the place for it.
void ScrollRect::LinkScrollbars() {
    // A bar moved by the player or by code scrolls the view; the view's own movement
    // updates the bar without coming back here.
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.AddListener([this](float v) {
            // Applying a position clears the velocity, so an echo of the position already shown
            // must be dropped or it would stop a glide.
            if (!syncing_ && std::fabs(v - horizontalNormalizedPosition()) > 1e-5f) SetHorizontalNormalizedPosition(v);
        });
    if (verticalScrollbar)
        verticalScrollbar->onValueChanged.AddListener([this](float v) {
            if (!syncing_ && std::fabs(v - verticalNormalizedPosition()) > 1e-5f) SetVerticalNormalizedPosition(v);
        });
}

void ScrollRect::SyncScrollbars() {
    // SetValue below notifies its listeners, including the ones added in LinkScrollbars; the flag
    // makes those ignore the call. Other listeners on the bar still hear it.
    syncing_ = true;
    Vec2 n = normalizedPosition();
    Vec2 view = ViewSize(), size = ContentSize();
    if (horizontalScrollbar) {
        // The size goes in before SetValue, which refreshes the bar even if the value is
        // unchanged. A view of 300 over content of 1200 gives a handle of 0.25.
        horizontalScrollbar->size = size.x > 0 ? Clamp01(view.x / size.x) : 1;
        horizontalScrollbar->SetValue(n.x);
    }
    if (verticalScrollbar) {
        verticalScrollbar->size = size.y > 0 ? Clamp01(view.y / size.y) : 1;
        verticalScrollbar->SetValue(n.y);
    }
    syncing_ = false;
}

// The view clips for itself unless a separate viewport node is set; that node then needs a clipper
// of its own.
bool ScrollRect::clipping() const { return viewport == nullptr || viewport == node(); }

Vec2 ScrollRect::ViewSize() const { return view()->localSize(); }

// Worked out from the rect with the same formula as the world's layout, so a change to sizeDelta
// made this frame counts at once. The parent's size is still that of the last layout.
Vec2 ScrollRect::ContentSize() const {
    if (!content) return {};
    Vec2 parent = content->parent() ? content->parent()->localSize() : Vec2{};
    const auto& r = content->rect;
    return (r.anchorMax - r.anchorMin) * parent + r.sizeDelta;
}

// Gives the content's top-left corner in its parent's space: the pivot's position minus the
// pivot's share of the size. With anchors at 0, pivot 0.5, width 800 and anchoredPosition 250, the
// offset is 250 - 400 = -150, meaning scrolled right by 150. Scale and rotation of the content are
// not considered.
Vec2 ScrollRect::ContentOffset() const {
    if (!content) return {};
    Vec2 parent = content->parent() ? content->parent()->localSize() : Vec2{};
    const auto& r = content->rect;
    Vec2 spread = (r.anchorMax - r.anchorMin) * parent;
    Vec2 size = spread + r.sizeDelta;
    return r.anchorMin * parent + spread * r.pivot + r.anchoredPosition - size * r.pivot;
}

void ScrollRect::SetContentOffset(Vec2 offset) {
    if (!content) return;
    // The corner moves one to one with anchoredPosition, so adding the difference is enough,
    // whatever the anchors and pivot. Axes that may not scroll keep their place.
    Vec2 d = offset - ContentOffset();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->rect.anchoredPosition += d;
}

// Tells how far an offset lies outside the allowed range, with sign, or 0 inside it. With view 300
// and content 1000 the range is -700..0, so 40 gives 40 and -750 gives -50. Content of 100 with
// pivot 0.5 has extra = 200 and both limits at 100, so centred is its one resting place.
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
    return {horizontal ? axis(o.x, view.x, size.x, pivot.x) : 0.f, vertical ? axis(o.y, view.y, size.y, pivot.y) : 0.f};
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 view = ViewSize(), size = ContentSize(), o = ContentOffset();
    // Content that fits reports left and top. Vertically 1 is the top and 0 the bottom: content
    // 1000, view 300 and offset -175 give 1 - 0.25 = 0.75.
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
    // An axis on which the content fits has nowhere to scroll and keeps its offset.
    if (size.x > view.x) o.x = -Clamp01(p.x) * (size.x - view.x);
    if (size.y > view.y) o.y = -(1 - Clamp01(p.y)) * (size.y - view.y);
    SetContentOffset(o);
    // A jump ends a running glide. Recording the offset as the last one also keeps LateUpdate from
    // reporting this jump through onValueChanged.
    velocity_ = {};
    lastOffset_ = ContentOffset();
    hasLast_ = true;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    // Starts from where the pointer is now, not from where it was pressed, so the content does not
    // leap by the drag threshold. OnDrag works from these start values instead of adding up steps,
    // so dragging out and back returns to the same place.
    dragStartPointer_ = e.position;
    dragStartOffset_ = ContentOffset();
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Pointer travel in the view's own units (the view may be scaled).
    Vec2 k = view()->localToCanvas().ScaleFactors();
    Vec2 d = e.position - dragStartPointer_;
    // In a view scaled by 2, a pointer travel of 100 moves the content by 50. A zero scale is not
    // divided by.
    d = {k.x > 0 ? d.x / k.x : d.x, k.y > 0 ? d.y / k.y : d.y};
    Vec2 o = dragStartOffset_ + Vec2{horizontal ? d.x : 0, vertical ? d.y : 0};
    Vec2 over = Overshoot(o);
    if (movementType == MovementType::Elastic) {
        Vec2 view = ViewSize();
        // Replaces the raw overshoot with its softened form: o.x - over.x is the edge itself, and
        // the rubber distance is added back to it.
        o.x -= over.x - RubberDelta(over.x, view.x);
        o.y -= over.y - RubberDelta(over.y, view.y);
    } else if (movementType == MovementType::Clamped) {
        o -= over;
    }
    SetContentOffset(o);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // The velocity gathered while dragging is left in place, and LateUpdate uses it for the glide.
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    World* w = world();
    float dt = unscaledTime ? w->time.unscaledDeltaTime : w->time.deltaTime;
    Vec2 o = ContentOffset();
    // The first pass takes the present offset as its base, so the starting placement is not
    // reported as a scroll.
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
            // Outside the range the axis springs towards its edge, which is the position minus the
            // overshoot, and the leftover speed feeds the spring. The two axes are handled apart,
            // so one may spring back while the other glides.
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
        // Hitting an edge in clamped mode also kills the speed on that axis, or the content would
        // keep pushing against it.
        if (movementType == MovementType::Clamped) {
            Vec2 c = Overshoot(o);
            if (c.x != 0) velocity_.x = 0;
            if (c.y != 0) velocity_.y = 0;
            o -= c;
        }
        if (!horizontal) velocity_.x = 0;
        if (!vertical) velocity_.y = 0;
        SetContentOffset(o);
    } else if (dragging_ && inertia && dt > 0) {
        // Tracks the drag speed smoothly: at dt = 0.02 a fifth of the new reading is blended in,
        // and from 0.1 s up it replaces the old one. Holding still before letting go lets the
        // speed fade, so the content is not flung.
        Vec2 now = (o - lastOffset_) * (1 / dt);
        velocity_ = Lerp(velocity_, now, std::min(1.f, dt * 10));
    }
    Vec2 after = ContentOffset();
    if (after != lastOffset_) onValueChanged.Invoke(normalizedPosition());
    lastOffset_ = after;
    // Runs even without movement, because the view or the content may have changed size.
    SyncScrollbars();
}

// ---------------------------------------------------------------------------
// Layout groups

std::pair<int, int> GridLayoutGroup::GridShape(int n, Vec2 size) const {
    // Decides columns and rows for n children. A fixed count sets one of them and the other is a
    // rounded-up division: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. Both results are at
    // least 1, even for n = 0.
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = std::max(1, (n + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        float inner = size.x - padding.left - padding.right;
        // Cells in a line have one gap fewer than cells, so one gap is added before dividing:
        // inner width 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps an exact fit
        // from being rounded down to one cell fewer.
        cols = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = std::max(1, (n + cols - 1) / cols);
    } else {
        float inner = size.y - padding.top - padding.bottom;
        rows = std::max(1, static_cast<int>(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
        cols = std::max(1, (n + rows - 1) / rows);
    }
    return {cols, rows};
}

void GridLayoutGroup::ArrangeChildren(Node& self, Vec2 size) {
    auto kids = LaidOutChildren(self);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    auto [cols, rows] = GridShape(n, size);
    // Cells actually used: a short last line does not widen the block.
    int perLine = startAxis == Axis::Horizontal ? cols : rows;
    // With five fixed columns and three children the block is three cells wide, so centring
    // centres those three cells and not five.
    int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : (n + perLine - 1) / perLine;
    int usedRows = startAxis == Axis::Horizontal ? (n + perLine - 1) / perLine : std::min(rows, n);
    Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    Vec2 al = AlignFractions(childAlignment);
    // The free space is shared out by alignment: inner 400 and block 320 at 0.5 start 40 past the
    // padding. A block larger than the space gives a negative share and spills over.
    Vec2 start{padding.left + (inner.x - block.x) * al.x, padding.top + (inner.y - block.y) * al.y};
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 lands at column 2, row 1 when lines run across, and at column
        // 1, row 2 when they run down.
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used block, so from a right-hand corner a short last line starts at
        // the right edge.
        if (flipX) x = usedCols - 1 - x;
        if (flipY) y = usedRows - 1 - y;
        PlaceChild(*kids[i], start + Vec2{x * (cellSize.x + spacing.x), y * (cellSize.y + spacing.y)}, cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize(const Node& self, Vec2 current) const {
    int n = static_cast<int>(LaidOutChildren(self).size());
    auto [cols, rows] = GridShape(n, current);
    // GridShape reports at least one cell, so an empty grid is set to zero here and asks for its
    // padding alone.
    if (n == 0) cols = rows = 0;
    Vec2 out{padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
             padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    // A flexible grid wraps to the width (or height) it is given.
    if (constraint == Constraint::Flexible) {
        if (startAxis == Axis::Horizontal) out.x = current.x;
        else out.y = current.y;
    }
    return out;
}

void LinearLayoutGroup::ArrangeChildren(Node& self, Vec2 size) {
    auto kids = LaidOutChildren(self);
    if (kids.empty()) return;
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    int n = static_cast<int>(kids.size());
    std::vector<Vec2> sizes;
    float total = spacing * (n - 1);
    for (auto* k : kids) {
        Vec2 s = OwnSize(*k);
        if (horizontal_) {
            // Controlled children share the length left after the gaps equally: 320 with three
            // children and gaps of 10 gives 100 each. The floor of 0 keeps sizes from going
            // negative when the gaps take up the room.
            if (childControlWidth) s.x = std::max(0.f, (inner.x - spacing * (n - 1)) / n);
            if (childControlHeight) s.y = inner.y;
            total += s.x;
        } else {
            if (childControlWidth) s.x = inner.x;
            if (childControlHeight) s.y = std::max(0.f, (inner.y - spacing * (n - 1)) / n);
            total += s.y;
        }
        sizes.push_back(s);
    }
    Vec2 al = AlignFractions(childAlignment);
    // The row or column as a whole is aligned by its total length; across the line each child is
    // aligned by its own size.
    float cursor = horizontal_ ? padding.left + (inner.x - total) * al.x : padding.top + (inner.y - total) * al.y;
    for (int i = 0; i < n; ++i) {
        Vec2 s = sizes[i];
        Vec2 tl;
        if (horizontal_) {
            tl = {cursor, padding.top + (inner.y - s.y) * al.y};
            cursor += s.x + spacing;
        } else {
            tl = {padding.left + (inner.x - s.x) * al.x, cursor};
            cursor += s.y + spacing;
        }
        PlaceChild(*kids[i], tl, s);
    }
}

// Measures children by their own sizes, adding them up along the line and taking the largest
// across it.
Vec2 LinearLayoutGroup::PreferredSize(const Node& self, Vec2 current) const {
    auto kids = LaidOutChildren(self);
    float along = 0, across = 0;
    for (auto* k : kids) {
        Vec2 s = OwnSize(*k);
        along += horizontal_ ? s.x : s.y;
        across = std::max(across, horizontal_ ? s.y : s.x);
    }
    if (!kids.empty()) along += spacing * (static_cast<float>(kids.size()) - 1);
    if (horizontal_) {
        // When the group sets the children's height itself, their own heights say nothing about
        // the space wanted, so the current height is passed back unchanged.
        return {padding.left + padding.right + along, childControlHeight ? current.y : padding.top + padding.bottom + across};
    }
    return {childControlWidth ? current.x : padding.left + padding.right + across, padding.top + padding.bottom + along};
}

void ContentSizeFitter::FitSize(Node& self, Vec2 parentSize) {
    if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained) return;
    // The first enabled layout group on the node decides; without one the size stays as it is. The
    // world calls this before measuring the node, so the new size counts in the same pass. Parents
    // are fitted before children, so a size set by a nested fitter reaches this one at the next
    // layout.
    const ILayoutGroup* group = nullptr;
    for (auto& c : self.components())
        if (c->Is(kLayoutGroupKind) && c->enabled()) { group = c->asLayoutGroup(); break; }
    if (!group) return;
    auto& r = self.rect;
    Vec2 spread = (r.anchorMax - r.anchorMin) * parentSize;
    Vec2 pref = group->PreferredSize(self, spread + r.sizeDelta);
    // sizeDelta is added to the stretch between the anchors, so the stretch is taken off: a wanted
    // 500 over a stretch of 400 leaves 100.
    if (horizontalFit == Fit::PreferredSize) r.sizeDelta.x = pref.x - spread.x;
    if (verticalFit == Fit::PreferredSize) r.sizeDelta.y = pref.y - spread.y;
}

// ---------------------------------------------------------------------------
// CanvasScaler

float CanvasScaler::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float m = Clamp01(match);
    // Blends the two ratios on a log scale, so doubling and halving cancel out: ratios 2 and 0.5
    // at match 0.5 give 1, where a plain average would give 1.25. Match 0 follows the width and 1
    // the height.
    float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
    return std::exp(Lerp(lw, lh, m));
}

void CanvasScaler::Apply() {
    World* w = world();
    if (!w) return;
    if (w->screenSize.x <= 0 || w->screenSize.y <= 0) return;  // a minimised window keeps the last canvas
    scale_ = ScaleFactor(w->screenSize, referenceResolution, matchWidthOrHeight);
    // The canvas is the screen measured in scaled units: a 1600 x 900 screen at scale 2 gives 800
    // x 450.
    w->SetCanvasSize(w->screenSize * (1 / scale_));
}

// ---------------------------------------------------------------------------
// Queries

std::string NodeKind(const Node& n) {
    // The order matters: a button usually carries an image too, so the interactive kinds are
    // tested before the drawn ones.
    if (n.GetComponent<Button>()) return "button";
    if (n.GetComponent<Toggle>()) return "toggle";
    if (n.GetComponent<Slider>()) return "slider";
    if (n.GetComponent<ScrollRect>()) return "scroll";
    if (n.GetComponent<Text>()) return "text";
    if (n.GetComponent<Image>()) return "image";
    if (n.GetComponent<RawImage>()) return "rawimage";
    return "node";
}

std::string NodeText(const Node& n) {
    if (auto* t = n.GetComponent<Text>()) return t->text;
    // A node without text of its own answers with text found among its children, which gives a
    // button its label.
    if (auto* t = n.GetComponentInChildren<Text>()) return t->text;
    return "";
}

// Checks the conditions the click and drag handlers check, without sending input. A node with none
// of these widgets counts as interactable while it is active and its canvas groups allow it.
bool NodeInteractable(const Node& n) {
    if (!n.activeInHierarchy()) return false;
    if (auto* b = n.GetComponent<Button>(); b && (!b->interactable || !b->enabled())) return false;
    if (auto* t = n.GetComponent<Toggle>(); t && (!t->interactable || !t->enabled())) return false;
    if (auto* s = n.GetComponent<Slider>(); s && (!s->interactable || !s->enabled())) return false;
    return CanvasGroupsAllow(n);
}

}  // namespace engine

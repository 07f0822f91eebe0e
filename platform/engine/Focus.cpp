#include "platform/engine/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ScrollRect.h"
#include "platform/engine/Selectables.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// The button or toggle on the node, when it is there to be pressed.
Button* LiveButton(const Node& n) {
    auto* b = n.GetComponent<Button>();
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}
Toggle* LiveToggle(const Node& n) {
    auto* t = n.GetComponent<Toggle>();
    return t && t->interactable && t->isActiveAndEnabled() ? t : nullptr;
}
// A slider (not a scroll bar, which follows its view) the arrows may move.
Slider* LiveSlider(const Node& n) {
    auto* s = n.GetComponent<Slider>();
    return s && !dynamic_cast<Scrollbar*>(s) && s->interactable && s->isActiveAndEnabled() ? s : nullptr;
}

// The scroll view whose content holds the node (the nearest one).
ScrollRect* ScrollOf(Node* n) {
    for (Node* p = n->parent(); p; p = p->parent())
        if (auto* s = p->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled() && s->content) {
            for (Node* c = n; c && c != p; c = c->parent())
                if (c == s->content) return s;
            return nullptr;
        }
    return nullptr;
}

// A tap at the node's centre lands on it (or on a child that hands the tap up to it),
// not on a popup's dimming or another button above it.
bool Reachable(World& w, Node* n) {
    for (Node* h = w.HitTest(n->CanvasCenter()); h; h = h->parent()) {
        if (h == n) return true;
        if (LiveButton(*h) || LiveToggle(*h) || LiveSlider(*h) || h->GetComponent<Button>() ||
            h->GetComponent<Toggle>())
            break;
    }
    // A row of a scroll view scrolled out of sight: reachable while the view itself is
    // (no popup over it); taking the focus scrolls it in.
    ScrollRect* s = ScrollOf(n);
    if (!s) return false;
    Node* view = s->viewport ? s->viewport : s->node();
    const Rect v = view->layoutRect();
    const Vec2 c = n->CanvasCenter();
    if (c.x >= v.x && c.y >= v.y && c.x < v.x + v.w && c.y < v.y + v.h) return false;
    for (Node* h = w.HitTest(view->CanvasCenter()); h; h = h->parent())
        if (h == view) return true;
    return false;
}

// Brings the focused row of a scroll view into sight.
void Reveal(World& w, Node* n) {
    if (!n) return;
    if (ScrollRect* s = ScrollOf(n)) {
        s->Reveal(*n);
        w.Layout(false);
    }
}

void Collect(World& w, Node& n, std::vector<Node*>& out) {
    if (!n.activeInHierarchy() || n.destroyed()) return;
    if (IsFocusable(n) && Reachable(w, &n)) out.push_back(&n);
    for (auto& c : n.children()) Collect(w, *c, out);
}

bool Contains(Node& root, const Node* n) {
    if (&root == n) return true;
    for (auto& c : root.children())
        if (Contains(*c, n)) return true;
    return false;
}

Vec2 Centre(Node* n) { return n->CanvasCenter(); }

}  // namespace

bool IsFocusable(const Node& n) {
    return (LiveButton(n) || LiveToggle(n) || LiveSlider(n)) && CanvasGroupsAllow(n);
}

std::vector<Node*> Focus::Focusables(World& w, bool layout) const {
    if (layout) w.Layout(false);
    std::vector<Node*> out;
    // The persistent root's nodes (the popups' canvas) are drawn over the scene.
    Collect(w, w.sceneRoot(), out);
    Collect(w, w.persistentRoot(), out);
    return out;
}

namespace {
// The window a node belongs to: the top-level node of its tree that holds it (a popup,
// or the scene's own screen).
Node* WindowOf(Node* n) {
    while (n->parent() && n->parent()->parent()) n = n->parent();
    return n;
}
}  // namespace

void Focus::Forget(const Node* gone) {
    for (const Node* p = focused_; p; p = p->parent())
        if (p == gone) {
            focused_ = nullptr;
            return;
        }
}

Node* Focus::Current(World& w, bool layout) {
    auto list = Focusables(w, layout);
    if (list.empty()) {
        focused_ = nullptr;
        return nullptr;
    }
    // The window drawn last holds the last focusable; when it is new (a popup opened)
    // or the focus is gone or covered, its first button takes the focus.
    Node* top = WindowOf(list.back());
    const bool kept = std::find(list.begin(), list.end(), focused_) != list.end();
    if (kept && top == topWindow_) return focused_;
    topWindow_ = top;
    if (kept && WindowOf(focused_) == top) return focused_;
    focused_ = nullptr;
    for (Node* n : list) {
        if (WindowOf(n) != top) continue;
        if (!focused_) focused_ = n;
        if (auto* b = n->GetComponent<Button>(); b && b->defaultFocus) {
            focused_ = n;
            break;
        }
    }
    return focused_;
}

bool Focus::Activate(World& w) {
    Node* n = Current(w);
    if (!n) return false;
    if (auto* b = LiveButton(*n)) {
        b->Click();
        return true;
    }
    if (auto* t = LiveToggle(*n)) {
        PointerEventData e;
        e.position = e.pressPosition = n->CanvasCenter();
        t->OnPointerClick(e);
        return true;
    }
    return false;
}

void Focus::Step(World& w, int step) {
    Node* cur = Current(w);
    auto list = Focusables(w);
    if (list.empty()) return;
    // Reading order: rows from the top, left to right within a row.
    std::stable_sort(list.begin(), list.end(), [](Node* a, Node* b) {
        Vec2 pa = Centre(a), pb = Centre(b);
        if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    auto it = std::find(list.begin(), list.end(), cur);
    long i = it == list.end() ? (step > 0 ? -1 : 0) : it - list.begin();
    const long n = static_cast<long>(list.size());
    focused_ = list[static_cast<size_t>(((i + step) % n + n) % n)];
    Reveal(w, focused_);
}

void Focus::Move(World& w, int dx, int dy) {
    Node* cur = Current(w);
    if (!cur) return;
    auto list = Focusables(w);
    const Vec2 from = Centre(cur);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* n : list) {
        if (n == cur) continue;
        Vec2 d = Centre(n) - from;
        // Along the direction, and how far off its line; off-line costs more, so the
        // focus goes to the neighbour a player sees in that direction.
        float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        float across = std::fabs(d.x * static_cast<float>(dy) - d.y * static_cast<float>(dx));
        if (along <= 1) continue;
        float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = n;
        }
    }
    if (best) focused_ = best;
    Reveal(w, best);
}

void Focus::Navigate(World& w) {
    auto& in = w.input;
    struct Dir {
        Key a, b;
        int dx, dy;
    };
    static constexpr Dir kDirs[] = {{Key::Up, Key::PadUp, 0, -1},
                                    {Key::Down, Key::PadDown, 0, 1},
                                    {Key::Left, Key::PadLeft, -1, 0},
                                    {Key::Right, Key::PadRight, 1, 0}};
    for (const Dir& d : kDirs) {
        if (in.TakeAnyKeyDown(d.a, d.b)) {
            // Left and right move a focused slider a twentieth of its range.
            if (Node* cur = shownOnce_ && d.dx != 0 ? Current(w) : nullptr)
                if (Slider* s = LiveSlider(*cur)) {
                    float step = (s->maxValue - s->minValue) / 20;
                    if (s->wholeNumbers) step = std::max(1.f, std::round(step));
                    s->SetValue(s->value() + step * static_cast<float>(d.dx));
                    continue;
                }
            // The first key after pointer play shows where the focus is, and moves it
            // only from then on.
            if (shownOnce_) Move(w, d.dx, d.dy);
            shownOnce_ = true;
        }
    }
    if (in.TakeKeyDown(Key::Tab)) {
        if (shownOnce_) Step(w, 1);
        shownOnce_ = true;
    }
    if (in.TakeKeyDown(Key::BackTab)) {
        if (shownOnce_) Step(w, -1);
        shownOnce_ = true;
    }
    if (in.TakeAnyKeyDown(Key::Enter, Key::Space, Key::PadA)) {
        shownOnce_ = true;
        Activate(w);
    }
    if (in.lastDevice() == InputDevice::Pointer) shownOnce_ = false;
}

bool Focus::visible(const World& w) const { return w.input.lastDevice() != InputDevice::Pointer; }

void Focus::Draw(World& w, DrawList& list) {
    if (!visible(w)) return;
    // Only nodes still in the tree: the focus may point at one removed since.
    auto inTree = [&](const Node* n) {
        return Contains(w.sceneRoot(), n) || Contains(w.persistentRoot(), n);
    };
    for (auto& h : hints_) {
        if (!inTree(h.node) || !h.node->activeInHierarchy()) continue;
        DrawCommand back;
        back.kind = DrawCommand::Solid;
        back.local = {-6, -6, 40, 40};
        // At the node's top-left corner, kept inside the canvas (a seat at the edge).
        const Rect r = h.node->layoutRect();
        const Vec2 canvas = w.canvasSize();
        back.toCanvas = Affine::Translate({std::clamp(r.x, 6.f, std::max(6.f, canvas.x - 34)),
                                           std::clamp(r.y, 6.f, std::max(6.f, canvas.y - 34))});
        back.color = {0.13f, 0.09f, 0.06f, 0.85f};
        list.push_back(back);
        DrawCommand t;
        t.kind = DrawCommand::Text;
        t.local = back.local;
        t.toCanvas = back.toCanvas;
        t.spans = {{h.label, Color::White()}};
        t.fontSize = 26;
        t.bold = true;
        t.wrap = false;
        t.alignment = TextAnchor::MiddleCenter;
        list.push_back(t);
    }
    // The ring goes to what may take the focus now (a popup that just opened), from
    // the placements this layout has just made.
    Current(w, false);
    if (focused_ && inTree(focused_) && IsFocusable(*focused_)) {
        const Rect r = focused_->layoutRect();
        constexpr float kW = 5;
        const Color ring{1.f, 0.84f, 0.2f, 1};
        for (Rect side :
             {Rect{r.x - kW, r.y - kW, r.w + 2 * kW, kW}, Rect{r.x - kW, r.y + r.h, r.w + 2 * kW, kW},
              Rect{r.x - kW, r.y, kW, r.h}, Rect{r.x + r.w, r.y, kW, r.h}}) {
            DrawCommand c;
            c.kind = DrawCommand::Solid;
            c.local = side;
            c.color = ring;
            list.push_back(c);
        }
    }
}

}  // namespace engine

#pragma once
// Playing without a pointer: a focus that moves between the buttons and toggles the
// player could tap right now (the ones a tap at their centre would reach, so a popup
// hides what lies under it), drawn as a ring while keys or a pad are in use. The
// direction keys and Tab move it, Enter, Space or the pad's A press what has it.
// A popup that opens over the focus hands it to its own first button. Scenes may also
// show hints of their own keys next to nodes (the shift's plates and seats).
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Render.h"

namespace engine {

class Node;
class World;

class Focus {
public:
    // What may take the focus now, in the order of the tree (a popup's buttons in the
    // order its template lists them).
    // `layout`: lay the tree out first (false inside the world's own layout, which has
    // just placed everything).
    std::vector<Node*> Focusables(World& w, bool layout = true) const;
    // The node with the focus, when it may still take it (else null).
    Node* Current(World& w, bool layout = true);
    void Set(Node* n) { focused_ = n; }
    // A node (and all below it) is about to be freed: a focus on it is let go, so a
    // new node made at the same address never inherits it.
    void Forget(const Node* gone);
    // Runs the frame's keys (those no behaviour took): moves, presses. Called by the world.
    void Navigate(World& w);
    // Presses the focused node as a tap would.
    bool Activate(World& w);
    // Moves the focus to the nearest focusable in a direction (dx, dy in -1..1), or
    // through the reading order with Tab (step +1) and back-Tab (step -1).
    void Move(World& w, int dx, int dy);
    void Step(World& w, int step);

    // A key label shown beside `n` until the next frame starts, while keys or a pad are in use.
    void AddHint(Node* n, std::string label) { hints_.push_back({n, std::move(label)}); }
    // Appends the ring and the hints to the frame's picture. Called by the world's layout.
    void Draw(World& w, DrawList& list);
    // Called by the world as a frame starts: its behaviours add the hints again.
    void BeginFrame() { hints_.clear(); }

    // Whether the ring and the hints are showing (the last input was a key or a pad).
    bool visible(const World& w) const;

private:
    struct Hint {
        Node* node;
        std::string label;
    };
    Node* focused_ = nullptr;
    Node* topWindow_ = nullptr;  // compared only: it may be gone
    bool shownOnce_ = false;
    std::vector<Hint> hints_;
};

// Whether a node holds a button, toggle or slider that a press (or, for a slider, the
// left and right keys) would act on now.
bool IsFocusable(const Node& n);

}  // namespace engine

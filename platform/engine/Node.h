#pragma once
// The node tree. A node has a name, an active flag, ordered children, a layout
// rectangle and components. Nodes are created and owned by their parent (or by a
// root of the world); Destroy() is a request that takes effect at the end of the
// frame, so code may destroy a node (even itself) while the tree is being walked.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;
class Component;

// The layout rectangle. Anchors and pivot are fractions of the parent rectangle
// (0,0 = top-left, 1,1 = bottom-right). With both anchors at one point the node
// has the fixed size sizeDelta and its pivot sits at anchoredPosition from that
// point; with spread anchors the node stretches and sizeDelta is added to the
// spread. Scale and rotation (degrees, counter-clockwise) turn around the pivot.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;
};

class Node {
public:
    explicit Node(std::string name, World* world = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    World* world() const { return world_; }
    Node* parent() const { return parent_; }

    // --- active state -------------------------------------------------------
    bool activeSelf() const { return active_; }
    // Kept up to date as flags and parents change, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // --- children -----------------------------------------------------------
    Node* AddChild(std::string name);
    // Moves an existing node (with its subtree) under this node, at the end or at index.
    Node* Adopt(std::unique_ptr<Node> child, int index = -1);
    std::unique_ptr<Node> Detach(Node* child);
    void SetParent(Node* newParent, int index = -1);
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(childCount() - 1 < 0 ? 0 : 1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Direct child by name, or a path of names joined by '/'.
    Node* Find(std::string_view path) const;
    // First node of the subtree (depth-first, this node included) with that name.
    Node* FindDeep(std::string_view name);
    // Names from the root down to this node joined by '/'.
    std::string Path() const;

    // --- destruction ---------------------------------------------------------
    void Destroy();  // takes effect at the end of the frame
    bool destroyed() const { return destroyRequested_; }

    // --- components ----------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), std::type_index(typeid(T)));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Most asks name the exact class; only a base class needs the type system.
        for (auto& c : components_)
            if (c->type() == typeid(T)) return static_cast<T*>(c.get());
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* p = GetComponent<T>()) return p;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* p = n->GetComponent<T>()) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !active_) return;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void AttachComponent(std::unique_ptr<Component> c, std::type_index type);

    // --- layout --------------------------------------------------------------
    RectTransform rect;
    // Where the layout placed this node (canvas pixels, before its own scale and
    // rotation) and the transform from its local space (origin at its top-left
    // corner) to the canvas. A world without a renderer lays out only when asked:
    // reading any of these places the node and its ancestors first if a frame has run
    // since (not the whole tree).
    Rect layoutRect() const {
        EnsureLayout();
        return layoutRect_;
    }
    const Affine& localToCanvas() const {
        EnsureLayout();
        return toCanvas_;
    }
    // The node's own size after anchors (before scale).
    Vec2 localSize() const {
        EnsureLayout();
        return localSize_;
    }
    // Convenience for code that positions nodes.
    void SetAnchoredPosition(Vec2 p) { rect.anchoredPosition = p; }
    void SetSize(Vec2 s) { rect.sizeDelta = s; }
    void SetAnchors(Vec2 mn, Vec2 mx) {
        rect.anchorMin = mn;
        rect.anchorMax = mx;
    }
    void Stretch() {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        rect.anchoredPosition = {0, 0};
    }
    // Canvas-space centre of the node (after scale and rotation).
    Vec2 CanvasCenter() const;
    // Whether a canvas point lies inside the node's (transformed) rectangle.
    bool ContainsCanvasPoint(Vec2 p) const;

    // Internal: used by the world and the layout pass.
    void SetWorldRecursive(World* w);
    void SetLayout(Rect r, Vec2 localSize, const Affine& toCanvas) {
        layoutRect_ = r;
        localSize_ = localSize;
        toCanvas_ = toCanvas;
    }
    void MarkDestroyRequested() { destroyRequested_ = true; }
    // Removes components and children right away (the world calls this at the end of a frame).
    void DestroyNow();

private:
    friend class World;  // the layout pass reads and writes the placement directly
    void OnActiveChanged(bool wasActiveInHierarchy);
    // Recomputes activeInHierarchy below a change of flag or parent.
    void RefreshActiveInHierarchy();
    void EnsureLayout() const;
    // A child, a component or the order below this node changed: the kept list of the
    // subtree's behaviours is out of date here and above.
    void TreeChanged() const;
    void ForgetBehaviourList() const;

    std::string name_;
    World* world_ = nullptr;
    Node* parent_ = nullptr;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Rect layoutRect_{};
    uint64_t placedIn_ = 0;  // the world's layout round this placement is of
    Vec2 localSize_{};
    Affine toCanvas_{};
    // The behaviours of this subtree in update order, kept for the world's frame list
    // while nothing below changes (a node whose list is out of date has every ancestor's
    // out of date too, so marking stops at the first one already marked).
    mutable std::vector<Behaviour*> behaviourList_;
    mutable bool behaviourListValid_ = false;
};

}  // namespace engine

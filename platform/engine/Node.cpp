#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

Node::Node(std::string name, World* world) : name_(std::move(name)), world_(world) {}

Node::~Node() {
    // Children go first, then our components, so OnDestroy of a parent sees none of its children's state.
    children_.clear();
    components_.clear();
}

void Node::SetActive(bool on) {
    if (active_ == on) return;
    bool was = activeInHierarchy_;
    active_ = on;
    RefreshActiveInHierarchy();
    OnActiveChanged(was);
}

// Stops at a node whose effective state did not change: its children depend on that state and
// their own flags, so they are already right. Toggling a child of an inactive parent therefore
// ends here at once.
void Node::RefreshActiveInHierarchy() {
    bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void Node::OnActiveChanged(bool was) {
    bool now = activeInHierarchy();
    if (was != now && world_) world_->NotifyActiveChanged(this, now);
}

void Node::EnsureLayout() const {
    if (world_) world_->PlaceForReading(*this);
}

void Node::ForgetBehaviourList() const {
    // This node's own mark may already be down (a subtree that changed while it was out
    // of the tree, then moved in): its new ancestors are marked all the same. Above it,
    // the first ancestor already marked has every one above it marked too.
    for (const Node* n = this; n; n = n->parent_) {
        if (n != this && !n->behaviourListValid_) break;
        n->behaviourListValid_ = false;
        n->behaviourList_.clear();
    }
}

void Node::TreeChanged() const {
    ForgetBehaviourList();
    if (world_) world_->OnTreeChanged();
}

Node* Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name), world_);
    return Adopt(std::move(child));
}

Node* Node::Adopt(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    bool was = raw->activeInHierarchy();
    bool newWorld = raw->world_ != world_;
    raw->parent_ = this;
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    raw->RefreshActiveInHierarchy();
    TreeChanged();
    if (newWorld) {
        // A tree built off-world (a template being instantiated) joins now: its
        // behaviours wake up together, once every node and component exists.
        raw->SetWorldRecursive(world_);
        // An off-world tree already counts as active, so comparing old and new state would report
        // nothing. The world is told directly instead.
        if (world_ && raw->activeInHierarchy()) world_->NotifyActiveChanged(raw, true);
    } else {
        raw->OnActiveChanged(was);
    }
    return raw;
}

// Hands ownership to the caller; dropping the result frees the subtree. The node keeps its world
// pointer, and as a parentless node its effective state becomes its own flag. Null means the node
// is not a direct child.
std::unique_ptr<Node> Node::Detach(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->RefreshActiveInHierarchy();
    TreeChanged();
    return out;
}

void Node::SetParent(Node* newParent, int index) {
    // A parentless node cannot be moved here, because its unique_ptr is held by someone else;
    // Adopt takes such a node.
    if (!parent_ || !newParent || newParent == parent_) {
        if (newParent == parent_ && index >= 0) SetSiblingIndex(index);
        return;
    }
    // A node cannot go under itself or under one of its own children: the subtree would
    // leave the tree and never be freed.
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("cannot move " + Path() + " under " + newParent->Path() + ", which is inside it");
            return;
        }
    // Read before Detach, which recomputes the state as if the node were a root. Moving from an
    // inactive to an active parent gives false here and true at the end, so the world hears of the
    // change.
    bool was = activeInHierarchy();
    auto self = parent_->Detach(this);
    active_ = self->active_;
    Node* raw = self.get();
    raw->parent_ = newParent;
    if (index < 0 || index >= newParent->childCount())
        newParent->children_.push_back(std::move(self));
    else
        newParent->children_.insert(newParent->children_.begin() + index, std::move(self));
    if (raw->world_ != newParent->world_) raw->SetWorldRecursive(newParent->world_);
    raw->RefreshActiveInHierarchy();
    raw->TreeChanged();
    raw->OnActiveChanged(was);
}

Node* Node::GetChild(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
    return children_[i].get();
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    // The clamp is what lets SetAsLastSibling pass a huge index: among 4 children it becomes 3.
    i = std::clamp(i, 0, static_cast<int>(sib.size()) - 1);
    if (i == cur) return;
    auto self = std::move(sib[cur]);
    // The index counts positions after the removal, so it is the final one: moving A to 2 in A B C
    // D leaves B C D, then gives B C A D.
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + i, std::move(self));
    TreeChanged();  // the order behaviours are updated in follows the tree
}

// Walks one name per round and gives null as soon as a part has no match; an empty path gives this
// node. Children waiting to be destroyed are skipped, so a replacement of the same name is found
// within the same frame.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyRequested_ && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (auto* f = c->FindDeep(name)) return f;
    return nullptr;
}

std::string Node::Path() const {
    // The world's two roots are not part of paths.
    if (!parent_) return "";
    std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

void Node::Destroy() {
    if (destroyRequested_) return;
    if (world_)
        world_->RequestDestroy(this);
    else
        destroyRequested_ = true;
}

void Node::AttachComponent(std::unique_ptr<Component> c, std::type_index) {
    Component* raw = c.get();
    raw->Bind(this);
    components_.push_back(std::move(c));
    ForgetBehaviourList();
    if (world_) {
        TreeChanged();
        world_->OnComponentAttached(this, raw);
    }
}

void Node::SetWorldRecursive(World* w) {
    world_ = w;
    for (auto& c : children_) c->SetWorldRecursive(w);
}

void Node::DestroyNow() {
    children_.clear();
    components_.clear();
    TreeChanged();
}

Vec2 Node::CanvasCenter() const {
    EnsureLayout();
    return toCanvas_.Apply({localSize_.x / 2, localSize_.y / 2});
}

// Takes the point back into local space, where the rectangle is upright. A node scaled to zero has
// no inverse and contains nothing. The right and bottom edges are excluded, so two nodes side by
// side do not both claim the shared edge.
bool Node::ContainsCanvasPoint(Vec2 p) const {
    EnsureLayout();
    Affine inv;
    if (!toCanvas_.Invert(inv)) return false;
    Vec2 l = inv.Apply(p);
    return l.x >= 0 && l.y >= 0 && l.x < localSize_.x && l.y < localSize_.y;
}

}  // namespace engine

/*
 * Finds view nodes and their widgets, handing a null on instead of failing. The widget lookups go
 * through Child, and SetText and SetActive do nothing on null, so results can be passed along
 * unchecked.
 */
#include "presentation/ViewLinks.h"

#include "platform/engine/Log.h"

namespace view {

// The path is tried first, the deep search only when that finds nothing. A null root returns
// without a warning.
engine::Node* Child(engine::Node* root, const std::string& path) {
    if (!root) return nullptr;
    engine::Node* n = root->Find(path);
    if (!n) n = root->FindDeep(path);
    if (!n) engine::Log::Warning("view node missing: " + root->Path() + "/" + path);
    return n;
}

engine::Text* TextOf(engine::Node* root, const std::string& path) {
    engine::Node* n = Child(root, path);
    if (!n) return nullptr;
    auto* t = n->GetComponent<engine::Text>();
    // The node's own text wins over one found among its children; ImageOf has no such fallback.
    if (!t) t = n->GetComponentInChildren<engine::Text>(true);
    if (!t) engine::Log::Warning("view node has no text: " + n->Path());
    return t;
}

engine::Image* ImageOf(engine::Node* root, const std::string& path) {
    engine::Node* n = Child(root, path);
    if (!n) return nullptr;
    auto* i = n->GetComponent<engine::Image>();
    if (!i) engine::Log::Warning("view node has no image: " + n->Path());
    return i;
}

bool OnClick(engine::Node* root, const std::string& path, std::function<void()> fn) {
    engine::Node* n = Child(root, path);
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!b) {
        // Child has already logged a missing node, so only a node without a button is logged here.
        if (n) engine::Log::Warning("view node is not a button: " + n->Path());
        return false;
    }
    b->onClick.AddListener(std::move(fn));
    return true;
}

void SetText(engine::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

void SetActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace view

/*
 * Sorts a node by the first known widget on it and reads its state from that choice. The kind name
 * and the input check both go through Classify, so they cannot come from different widgets.
 * Nothing is cached: every call looks at the node as it is now.
 */
#include "platform/headless/Inspect.h"

#include "platform/engine/Widgets.h"

namespace headless {

namespace {
// The widget that gives the node its kind, with whether it takes input by itself.
struct KindOf {
    const char* name = "node";
    const engine::Component* widget = nullptr;
    bool input = false;
};
// Order decides when a node carries several widgets: a Button with an Image on the same node is a
// button, because plain graphics are tried last.
KindOf Classify(const engine::Node& n) {
    using namespace engine;
    if (auto* b = n.GetComponent<Button>()) return {"button", b, b->interactable};
    if (auto* t = n.GetComponent<Toggle>()) return {"toggle", t, t->interactable};
    if (auto* s = n.GetComponent<Slider>()) return {"slider", s, s->interactable};
    if (auto* s = n.GetComponent<ScrollRect>()) return {"scroll", s, true};
    if (auto* t = n.GetComponent<Text>()) return {"text", t, false};
    if (auto* i = n.GetComponent<Image>()) return {"image", i, false};
    if (auto* r = n.GetComponent<RawImage>()) return {"rawimage", r, false};
    return {};
}
}  // namespace

std::string Kind(const engine::Node& node) { return Classify(node).name; }

std::optional<std::string> OwnText(const engine::Node& node) {
    if (auto* t = node.GetComponent<engine::Text>()) return t->text;
    return std::nullopt;
}

std::optional<std::string> ReadText(const engine::Node& node) {
    if (auto* t = node.GetComponentInChildren<engine::Text>()) return t->text;
    return std::nullopt;
}

bool TakesInput(const engine::Node& node) {
    KindOf k = Classify(node);
    // input is false whenever widget is null, so it has to be tested before the pointer is
    // followed.
    return k.input && k.widget->enabled() && node.activeInHierarchy() && engine::CanvasGroupsAllow(node);
}

NodeInfo Inspect(const engine::Node& node) {
    KindOf k = Classify(node);
    NodeInfo info;
    info.kind = k.name;
    info.text = OwnText(node);
    info.interactable = TakesInput(node);
    if (auto* img = node.GetComponent<engine::Image>())
        if (img->sprite) info.sprite = img->sprite->path;
    return info;
}

// A hidden or destroyed child drops its whole subtree. The root itself is not added, and out is
// appended to, not cleared.
void CollectActive(engine::Node& root, std::vector<engine::Node*>& out) {
    for (auto& c : root.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        out.push_back(c.get());
        CollectActive(*c, out);
    }
}

}  // namespace headless

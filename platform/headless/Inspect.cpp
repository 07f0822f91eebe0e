#include "platform/headless/Inspect.h"

#include "platform/engine/Widgets.h"

namespace headless {

// The widgets decide what they are and whether they take input; this only adds
// the node's own text, which a list of nodes shows beside each one.
NodeInfo Inspect(const engine::Node& node) {
    NodeInfo info;
    info.kind = engine::NodeKind(node);
    if (auto* t = node.GetComponent<engine::Text>()) info.text = t->text;
    // Only something that answers input can be interactable: a bot scanning a list
    // for what to press must not be offered a plain label.
    bool input = info.kind == "button" || info.kind == "toggle" || info.kind == "slider" || info.kind == "scroll";
    info.interactable = input && engine::NodeInteractable(node);
    return info;
}

std::optional<std::string> ReadText(const engine::Node& node) {
    if (auto* t = node.GetComponentInChildren<engine::Text>()) return t->text;
    return std::nullopt;
}

void CollectActive(engine::Node& root, std::vector<engine::Node*>& out) {
    for (auto& c : root.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        out.push_back(c.get());
        CollectActive(*c, out);
    }
}

}  // namespace headless

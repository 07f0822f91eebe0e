#pragma once
// What a player can tell about a node by looking at it: what kind of widget it is,
// its text, whether it takes taps. The driver's list/find/text and the test harness
// read nodes through this.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace headless {

struct NodeInfo {
    std::string kind;                 // button, toggle, slider, scroll, text, image, rawimage, node
    std::optional<std::string> text;  // the node's own text, if it has one
    bool interactable = false;        // a button, toggle or slider that takes input now
};

NodeInfo Inspect(const engine::Node& node);
// The text shown by the node, or by the first text below it (a button's label).
std::optional<std::string> ReadText(const engine::Node& node);
// Every node shown, in tree order: scene root first, then the persistent root.
void CollectActive(engine::Node& root, std::vector<engine::Node*>& out);

}  // namespace headless

#pragma once
// What a player can tell about a node by looking at it: what kind of widget it is,
// what it reads, whether it takes input now. The driver's list/find/text and the
// test harness read nodes through this, and only through this, so a bot and a test
// see the same thing.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace headless {

// button, toggle, slider (scroll bars too), scroll, text, image, rawimage or node:
// the first of these widgets the node has, in that order.
std::string Kind(const engine::Node& node);
// The text of a Text on the node itself, if it has one.
std::optional<std::string> OwnText(const engine::Node& node);
// The text shown by the node, or by the first text below it (a button's label).
std::optional<std::string> ReadText(const engine::Node& node);
// One rule for "interactable": the node is a button, toggle, slider or scroll view,
// shown, that widget enabled and (for the first three) its interactable flag on, and
// no enabled canvas group on it or above it turns input off. A text, an image or a
// plain node never is: a bot scanning for what to press must not be offered a label.
bool TakesInput(const engine::Node& node);

struct NodeInfo {
    std::string kind;                 // Kind()
    std::optional<std::string> text;  // OwnText()
    bool interactable = false;        // TakesInput()
    // The sprite an image shows (its resource path), as the eye tells an order's
    // doneness or a piece's side; empty for anything else or an image without one.
    std::string sprite;
};
NodeInfo Inspect(const engine::Node& node);

// Every node shown, in tree order: scene root first, then the persistent root.
void CollectActive(engine::Node& root, std::vector<engine::Node*>& out);

}  // namespace headless

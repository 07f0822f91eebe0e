#pragma once
// Finding a behaviour's view nodes by name and wiring its buttons. A node the
// template lacks is logged once with the path that was asked for and then skipped,
// so a broken template shows a gap instead of crashing the screen.
#include <functional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Widgets.h"

namespace view {

engine::Node* Child(engine::Node* root, const std::string& path);
engine::Text* TextOf(engine::Node* root, const std::string& path);
engine::Image* ImageOf(engine::Node* root, const std::string& path);
// Adds `fn` to the button at `path`; false (logged) when there is none.
bool OnClick(engine::Node* root, const std::string& path, std::function<void()> fn);
void SetText(engine::Text* t, const std::string& text);
void SetActive(engine::Node* n, bool on);

}  // namespace view

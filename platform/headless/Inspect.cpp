#include "platform/headless/Inspect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"

namespace headless {

namespace {
std::string TypeName(const engine::Component& c) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string s = status == 0 && name ? name.get() : typeid(c).name();
    if (auto colon = s.rfind("::"); colon != std::string::npos) s = s.substr(colon + 2);
    return s;
}
}  // namespace

NodeInfo Inspect(const engine::Node& node) {
    NodeInfo info;
    info.kind = "node";
    int rank = 0;  // a button wins over its image, an image over a bare node
    for (auto& c : node.components()) {
        std::string t = TypeName(*c);
        int r = 0;
        std::string kind;
        if (t == "Button") { kind = "button"; r = 5; }
        else if (t == "Toggle") { kind = "toggle"; r = 5; }
        else if (t == "Slider") { kind = "slider"; r = 5; }
        else if (t == "ScrollRect") { kind = "scroll"; r = 4; }
        else if (t == "Text") { kind = "text"; r = 3; }
        else if (t == "RawImage") { kind = "raw_image"; r = 2; }
        else if (dynamic_cast<const engine::Graphic*>(c.get())) { kind = "image"; r = 1; }
        if (r > rank) { rank = r; info.kind = kind; }
        if (r == 5 && c->enabled()) info.interactable = true;
    }
    return info;
}

std::optional<std::string> ReadText(const engine::Node&) { return std::nullopt; }

void CollectActive(engine::Node& root, std::vector<engine::Node*>& out) {
    for (auto& c : root.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        out.push_back(c.get());
        CollectActive(*c, out);
    }
}

}  // namespace headless

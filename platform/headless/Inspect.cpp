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
    return k.input && k.widget->enabled() && node.activeInHierarchy() && engine::CanvasGroupsAllow(node);
}

NodeInfo Inspect(const engine::Node& node) {
    KindOf k = Classify(node);
    NodeInfo info;
    info.kind = k.name;
    info.text = OwnText(node);
    info.interactable = TakesInput(node);
    if (auto* t = node.GetComponent<engine::Toggle>()) info.on = t->isOn();
    if (auto* s = node.GetComponent<engine::Slider>()) {
        info.value = s->value();
    } else if (auto* img = node.GetComponent<engine::Image>();
               img && img->type == engine::Image::Type::Filled) {
        info.value = img->fillAmount;
    }
    if (auto* img = node.GetComponent<engine::Image>(); img && img->sprite) {
        const std::string& p = img->sprite->path;
        info.sprite = p.substr(p.find_last_of('/') + 1);
    }
    return info;
}

namespace {
bool Live(const engine::Node& n) { return !n.destroyed(); }

// Which of its namesakes the node is (1-based) and how many there are.
std::pair<int, int> NamesakeRank(const engine::Node& node) {
    const engine::Node* parent = node.parent();
    if (!parent) return {1, 1};
    int rank = 0, count = 0;
    for (auto& c : parent->children()) {
        if (!Live(*c) || c->name() != node.name()) continue;
        ++count;
        if (c.get() == &node) rank = count;
    }
    return {rank, count};
}

// "guest#2" -> ("guest", 2); anything else -> (the part, 0).
std::pair<std::string_view, int> SplitRank(std::string_view part) {
    auto hash = part.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == part.size()) return {part, 0};
    int k = 0;
    for (size_t i = hash + 1; i < part.size(); ++i) {
        char ch = part[i];
        if (ch < '0' || ch > '9' || k > 100000) return {part, 0};
        k = k * 10 + (ch - '0');
    }
    if (k == 0) return {part, 0};
    return {part.substr(0, hash), k};
}

engine::Node* Child(engine::Node& parent, std::string_view part) {
    engine::Node* first = nullptr;
    // A name that really holds "#k" is taken as it stands.
    for (auto& c : parent.children()) {
        if (!Live(*c) || c->name() != part) continue;
        if (c->activeSelf()) return c.get();
        if (!first) first = c.get();
    }
    if (first) return first;
    auto [name, k] = SplitRank(part);
    if (k == 0) return nullptr;
    int seen = 0;
    for (auto& c : parent.children())
        if (Live(*c) && c->name() == name && ++seen == k) return c.get();
    return nullptr;
}
}  // namespace

std::string PathOf(const engine::Node& node) {
    // The world's two roots are not part of paths.
    if (!node.parent()) return "";
    std::string up = PathOf(*node.parent());
    std::string part = node.name();
    if (auto [rank, count] = NamesakeRank(node); count > 1) part += "#" + std::to_string(rank);
    return up.empty() ? part : up + "/" + part;
}

engine::Node* Resolve(engine::Node& root, std::string_view path) {
    engine::Node* cur = &root;
    while (cur) {
        auto slash = path.find('/');
        cur = Child(*cur, path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur;
}

void CollectActive(engine::Node& root, std::vector<engine::Node*>& out) {
    for (auto& c : root.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        out.push_back(c.get());
        CollectActive(*c, out);
    }
}

}  // namespace headless

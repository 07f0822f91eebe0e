/*
 * Turns JSON templates into trees of nodes with components. Instantiate builds a tree through
 * Build, BuildRoot and BuildNode, which recurses into children and included templates, and then
 * hands the finished tree to a parent. Component types are looked up by name in one registry,
 * whose entries know how to add, find and read a component. Sprites, included templates and the
 * place named in log lines come from the current world, so that has to be set before building. A
 * bad field, component or child is logged and passed over while the rest is still built.
 */
#include "platform/engine/Templates.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The template being built, for log lines of field readers that only see JSON. It is
// kept by the world the template is built in, so two worlds never mix their names.
struct BuildPlace {
    std::string where = "template";
};
// Falls back to a plain word when no world is current, so readers can log without one.
std::string Where() {
    World* w = World::CurrentOrNull();
    return w ? w->slots.Own<BuildPlace>().where : std::string("template");
}
// Names the template being built until the end of the scope, then the outer one again.
class ScopedWhere {
public:
    // Without a current world this object does nothing. The pointer is kept so that the destructor
    // restores the name in the same world, even if another became current meanwhile.
    explicit ScopedWhere(std::string where) {
        if (World* w = World::CurrentOrNull()) {
            place_ = &w->slots.Own<BuildPlace>();
            outer_ = std::exchange(place_->where, std::move(where));
        }
    }
    ~ScopedWhere() {
        if (place_) place_->where = std::move(outer_);
    }
    ScopedWhere(const ScopedWhere&) = delete;
    ScopedWhere& operator=(const ScopedWhere&) = delete;

private:
    BuildPlace* place_ = nullptr;
    std::string outer_;
};

// Each BuildNode call counts as one level. A node that includes a template therefore uses two: one
// for itself and one for the included root.
constexpr int kMaxDepth = 64;  // nesting of nodes and includes; deeper files are refused

// Compares without regard to case, so "elastic" and "Elastic" both match. The casts matter because
// tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads the fields of one component's JSON object; a field of the wrong kind is
// logged and left as it was.
struct Fields {
    // A reference, so a Fields object must not outlive the JSON it reads.
    const json& j;
    const char* type;
    // Turns false at the first bad field and stays so; reading goes on, so one pass logs each bad
    // field.
    bool ok = true;

    // Null means the key is absent, which is no error: the component keeps the value it had.
    // Patches rely on this to change just the fields they name.
    const json* Get(const char* key) const {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    void Bad(const char* key, const char* expected) {
        Log::Warning(Where() + ": " + type + "." + key + " should be " + expected);
        ok = false;
    }
    void Bool(const char* key, bool& out) {
        if (auto* v = Get(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Bad(key, "true or false");
        }
    }
    void Float(const char* key, float& out) {
        if (auto* v = Get(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                Bad(key, "a number");
        }
    }
    // Any number is accepted and its fraction dropped: 2.7 gives 2 and -2.7 gives -2.
    void Int(const char* key, int& out) {
        if (auto* v = Get(key)) {
            if (v->is_number())
                out = static_cast<int>(v->get<double>());
            else
                Bad(key, "a whole number");
        }
    }
    void String(const char* key, std::string& out) {
        if (auto* v = Get(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Bad(key, "a text");
        }
    }
    // ReadColor logs its own warning, so Bad is not called here; that would report the field
    // twice. V2 works the same way.
    void Col(const char* key, Color& out) {
        if (!Templates::ReadColor(j, key, out)) ok = false;
    }
    void V2(const char* key, Vec2& out) {
        if (!Templates::ReadVec2(j, key, out)) ok = false;
    }
    // One number sets all four sides: 8 is the same as [8, 8, 8, 8]. A list must hold exactly four
    // numbers in the order left, right, top, bottom.
    void Pad(const char* key, Padding& out) {
        auto* v = Get(key);
        if (!v) return;
        if (v->is_number()) {
            float p = v->get<float>();
            out = {p, p, p, p};
            return;
        }
        if (!v->is_array() || v->size() != 4 ||
            !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); })) {
            Bad(key, "[left, right, top, bottom]");
            return;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
    }
    void Sprite(const char* key, SpritePtr& out) {
        std::string path;
        if (!Get(key)) return;
        String(key, path);
        // An empty text clears the sprite, which lets a patch remove one that an included template
        // set.
        if (path.empty()) {
            out = nullptr;
            return;
        }
        World* w = World::CurrentOrNull();
        out = w ? w->resources.LoadSprite(path) : nullptr;
    }
    template <class E>
    void Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names,
              const char* expected) {
        // Both an unknown name and a value that is no text fall through to the warning, and the
        // old choice stays.
        auto* v = Get(key);
        if (!v) return;
        if (v->is_string()) {
            std::string s = v->get<std::string>();
            for (auto& [n, e] : names)
                if (SameName(s, n)) {
                    out = e;
                    return;
                }
        }
        Bad(key, expected);
    }
};

const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
constexpr const char* kAnchorText = "an alignment such as \"MiddleCenter\"";

template <class T>
void Builtin(std::map<std::string, ComponentType>& m, const char* name,
             std::function<void(T&, Fields&)> read) {
    // Builds the registry entry for T. The reader casts the component to T without a check, so it
    // may be given only a T or a class derived from it.
    ComponentType t;
    t.add = [](Node& n) -> Component* { return n.AddComponent<T>(); };
    t.find = [](Node& n) -> Component* { return n.GetComponent<T>(); };
    // The reader outlives this call and Fields keeps a bare pointer, so the lambda captures its
    // own copy of the name.
    std::string typeName = name;
    t.read = [read, typeName](Component& c, const json& j) {
        Fields f{j, typeName.c_str()};
        // RectMask registers no reader; its fields are ignored and the read counts as good.
        if (read) read(static_cast<T&>(c), f);
        return f.ok;
    };
    m[name] = std::move(t);
}

void ReadGraphic(Graphic& g, Fields& f) {
    f.Col("color", g.color);
    f.Bool("raycast", g.raycast);
}

std::map<std::string, ComponentType> MakeBuiltins() {
    std::map<std::string, ComponentType> m;
    Builtin<Image>(m, "Image", [](Image& c, Fields& f) {
        ReadGraphic(c, f);
        f.Sprite("sprite", c.sprite);
        f.Enum("imageType", c.type, {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}},
               "\"simple\" or \"filled\"");
        f.Enum("fillMethod", c.fillMethod,
               {{"horizontal", Image::FillMethod::Horizontal},
                {"vertical", Image::FillMethod::Vertical},
                {"radial360", Image::FillMethod::Radial360}},
               "\"horizontal\", \"vertical\" or \"radial360\"");
        f.Float("fillAmount", c.fillAmount);
        f.Int("fillOrigin", c.fillOrigin);
        f.Bool("fillClockwise", c.fillClockwise);
        f.Bool("preserveAspect", c.preserveAspect);
        bool native = false;
        f.Bool("nativeSize", native);
        // "nativeSize" is an action carried out once while reading, not a stored setting. It comes
        // after the sprite is read, and ApplyNodeFields has read the node's rect before any
        // component.
        if (native) c.SetNativeSize();
    });
    Builtin<RawImage>(m, "RawImage", [](RawImage& c, Fields& f) {
        ReadGraphic(c, f);
        f.Sprite("texture", c.texture);
        if (auto* v = f.Get("uvRect")) {
            if (v->is_array() && v->size() == 4 &&
                std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); }))
                c.uvRect = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                            (*v)[3].get<float>()};
            else
                f.Bad("uvRect", "[x, y, w, h]");
        }
    });
    Builtin<Text>(m, "Text", [](Text& c, Fields& f) {
        ReadGraphic(c, f);
        f.String("text", c.text);
        f.Float("size", c.fontSize);
        f.Enum("align", c.alignment, kAnchors, kAnchorText);
        f.Bool("wrap", c.wrap);
        f.Bool("rich", c.richText);
        f.Bool("bold", c.bold);
        f.Col("outline", c.outline);
        f.Float("lineSpacing", c.lineSpacing);
    });
    Builtin<Button>(m, "Button", [](Button& c, Fields& f) {
        f.Bool("interactable", c.interactable);
        f.Sprite("pressedSprite", c.look.pressedSprite);
        f.Sprite("disabledSprite", c.look.disabledSprite);
        f.Bool("tint", c.look.tint);
        f.Bool("defaultFocus", c.defaultFocus);
    });
    Builtin<Toggle>(m, "Toggle", [](Toggle& c, Fields& f) {
        // Starts from the present state so that a patch without "isOn" keeps it. InitIsOn sets the
        // flag without telling listeners or touching the group; the paths below are just stored
        // for Awake.
        bool on = c.isOn();
        f.Bool("isOn", on);
        c.InitIsOn(on);
        f.Bool("interactable", c.interactable);
        f.String("graphic", c.graphicPath);
        f.String("group", c.groupPath);
    });
    Builtin<ToggleGroup>(m, "ToggleGroup",
                         [](ToggleGroup& c, Fields& f) { f.Bool("allowSwitchOff", c.allowSwitchOff); });
    auto slider = [](Slider& c, Fields& f) {
        f.Float("min", c.minValue);
        f.Float("max", c.maxValue);
        // Same pattern as the toggle: a missing "value" keeps the present one. InitValue stores
        // the number as written, with no clamping to min and max at this point.
        float v = c.value();
        f.Float("value", v);
        c.InitValue(v);
        f.Bool("wholeNumbers", c.wholeNumbers);
        f.Enum("direction", c.direction,
               {{"LeftToRight", Slider::Direction::LeftToRight},
                {"RightToLeft", Slider::Direction::RightToLeft},
                {"BottomToTop", Slider::Direction::BottomToTop},
                {"TopToBottom", Slider::Direction::TopToBottom}},
               "a direction such as \"LeftToRight\"");
        f.String("fill", c.fillPath);
        f.String("handle", c.handlePath);
        f.Bool("interactable", c.interactable);
    };
    Builtin<Slider>(m, "Slider", slider);
    // A scroll bar takes every slider field plus its size. The shared reader is captured by value
    // because the registry keeps it after MakeBuiltins has returned.
    Builtin<Scrollbar>(m, "Scrollbar", [slider](Scrollbar& c, Fields& f) {
        slider(c, f);
        f.Float("size", c.size);
    });
    Builtin<ScrollRect>(m, "ScrollRect", [](ScrollRect& c, Fields& f) {
        f.String("content", c.contentPath);
        f.String("viewport", c.viewportPath);
        f.String("horizontalScrollbar", c.horizontalScrollbarPath);
        f.String("verticalScrollbar", c.verticalScrollbarPath);
        f.Bool("horizontal", c.horizontal);
        f.Bool("vertical", c.vertical);
        f.Enum("movementType", c.movementType,
               {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                {"elastic", ScrollRect::MovementType::Elastic},
                {"clamped", ScrollRect::MovementType::Clamped}},
               "\"unrestricted\", \"elastic\" or \"clamped\"");
        f.Float("elasticity", c.elasticity);
        f.Bool("inertia", c.inertia);
        f.Float("decelerationRate", c.decelerationRate);
    });
    Builtin<RectMask>(m, "RectMask", {});
    Builtin<CanvasGroup>(m, "CanvasGroup", [](CanvasGroup& c, Fields& f) {
        f.Float("alpha", c.alpha);
        f.Bool("blocksRaycasts", c.blocksRaycasts);
        f.Bool("interactable", c.interactable);
    });
    Builtin<GridLayoutGroup>(m, "GridLayoutGroup", [](GridLayoutGroup& c, Fields& f) {
        f.V2("cellSize", c.cellSize);
        f.V2("spacing", c.spacing);
        f.Pad("padding", c.padding);
        using G = GridLayoutGroup;
        f.Enum("startCorner", c.startCorner,
               {{"UpperLeft", G::Corner::UpperLeft},
                {"UpperRight", G::Corner::UpperRight},
                {"LowerLeft", G::Corner::LowerLeft},
                {"LowerRight", G::Corner::LowerRight}},
               "a corner such as \"UpperLeft\"");
        f.Enum("startAxis", c.startAxis,
               {{"horizontal", G::Axis::Horizontal}, {"vertical", G::Axis::Vertical}},
               "\"horizontal\" or \"vertical\"");
        f.Enum("childAlignment", c.childAlignment, kAnchors, kAnchorText);
        f.Enum("constraint", c.constraint,
               {{"flexible", G::Constraint::Flexible},
                {"fixedColumnCount", G::Constraint::FixedColumnCount},
                {"fixedRowCount", G::Constraint::FixedRowCount}},
               "\"flexible\", \"fixedColumnCount\" or \"fixedRowCount\"");
        f.Int("constraintCount", c.constraintCount);
    });
    auto linear = [](LinearLayoutGroup& c, Fields& f) {
        f.Float("spacing", c.spacing);
        f.Pad("padding", c.padding);
        f.Enum("childAlignment", c.childAlignment, kAnchors, kAnchorText);
        f.Bool("childControlWidth", c.childControlWidth);
        f.Bool("childControlHeight", c.childControlHeight);
    };
    Builtin<HorizontalLayoutGroup>(m, "HorizontalLayoutGroup",
                                   [linear](HorizontalLayoutGroup& c, Fields& f) { linear(c, f); });
    Builtin<VerticalLayoutGroup>(m, "VerticalLayoutGroup",
                                 [linear](VerticalLayoutGroup& c, Fields& f) { linear(c, f); });
    Builtin<ContentSizeFitter>(m, "ContentSizeFitter", [](ContentSizeFitter& c, Fields& f) {
        using F = ContentSizeFitter::Fit;
        f.Enum("horizontalFit", c.horizontalFit,
               {{"unconstrained", F::Unconstrained}, {"preferred", F::PreferredSize}},
               "\"unconstrained\" or \"preferred\"");
        f.Enum("verticalFit", c.verticalFit,
               {{"unconstrained", F::Unconstrained}, {"preferred", F::PreferredSize}},
               "\"unconstrained\" or \"preferred\"");
    });
    Builtin<CanvasScaler>(m, "CanvasScaler", [](CanvasScaler& c, Fields& f) {
        f.V2("referenceResolution", c.referenceResolution);
        f.Float("match", c.matchWidthOrHeight);
    });
    Builtin<Animator>(m, "Animator", [](Animator& c, Fields& f) {
        // Animator and AudioSource read the whole JSON object themselves; just their verdict is
        // passed on, for the warning in ApplyNodeFields.
        if (!c.ReadTemplate(f.j)) f.ok = false;
    });
    Builtin<AudioSource>(m, "AudioSource", [](AudioSource& c, Fields& f) {
        if (!c.ReadTemplate(f.j)) f.ok = false;
    });
    return m;
}

// Created at first use, so a registration that runs during static initialisation finds the
// built-in types already in place. Map entries do not move, so pointers from
// ComponentRegistry::Find survive later registrations.
std::map<std::string, ComponentType>& Registry() {
    static std::map<std::string, ComponentType> m = MakeBuiltins();
    return m;
}

// ---------------------------------------------------------------------------
// Building

struct BuildContext {
    // A stack: BuildInclude pushes a path before building that template and pops it afterwards. A
    // path found here is still being built, so including it again would not end.
    std::vector<std::string> includes;  // templates being built, outermost first
    int depth = 0;
};

// "Scenes/Main" gives "Main"; a path without a slash comes back whole. The result names a
// template's root node unless its JSON has a "name".
std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Changes just the parts that are present, so it can also run over a rectangle that an included
// template has already set. Returns false if any part was malformed; the other parts are still
// applied.
bool ReadRect(const json& j, RectTransform& r) {
    bool ok = true;
    auto stretch = [&](const json& o) {
        // Accepted on the node itself and inside "rect". False changes nothing; it does not undo
        // an earlier stretch.
        if (auto it = o.find("stretch"); it != o.end()) {
            if (!it->is_boolean()) {
                Log::Warning(Where() + ": \"stretch\" should be true or false");
                ok = false;
            } else if (it->get<bool>()) {
                r.anchorMin = {0, 0};
                r.anchorMax = {1, 1};
                r.sizeDelta = {0, 0};
                r.anchoredPosition = {0, 0};
            }
        }
    };
    stretch(j);
    auto it = j.find("rect");
    if (it == j.end()) return ok;
    if (!it->is_object()) {
        Log::Warning(Where() + ": \"rect\" should be an object");
        return false;
    }
    const json& o = *it;
    // Runs before the explicit fields so that they can refine it: stretch with "size" [-20, 0]
    // keeps the anchors at 0 and 1 and sets sizeDelta to -20, 0.
    stretch(o);
    Vec2 anchor;
    bool hadAnchor = o.contains("anchor");
    if (hadAnchor) {
        ok &= Templates::ReadVec2(o, "anchor", anchor);
        r.anchorMin = r.anchorMax = anchor;
    }
    // Read after "anchor", which sets both corners, so a single corner given here replaces its
    // half.
    ok &= Templates::ReadVec2(o, "anchorMin", r.anchorMin);
    ok &= Templates::ReadVec2(o, "anchorMax", r.anchorMax);
    ok &= Templates::ReadVec2(o, "pivot", r.pivot);
    ok &= Templates::ReadVec2(o, "pos", r.anchoredPosition);
    ok &= Templates::ReadVec2(o, "size", r.sizeDelta);
    ok &= Templates::ReadVec2(o, "scale", r.localScale);
    if (auto rot = o.find("rot"); rot != o.end()) {
        if (rot->is_number())
            r.rotation = rot->get<float>();
        else {
            Log::Warning(Where() + ": \"rot\" should be a number of degrees");
            ok = false;
        }
    }
    return ok;
}

// Name, active flag, rectangle and components from `j` onto `n`. With `merge`, a
// component type the node already has gets its fields changed instead of a second copy.
void ApplyNodeFields(Node& n, const json& j, bool merge) {
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            n.SetName(it->get<std::string>());
        else
            Log::Warning(Where() + ": \"name\" should be a text");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            n.SetActive(it->get<bool>());
        else
            Log::Warning(Where() + ": \"active\" should be true or false");
    }
    // The result is not needed, since ReadRect has logged what was wrong. The rectangle comes
    // before the components so that their readers find it set.
    ReadRect(j, n.rect);
    auto comps = j.find("components");
    if (comps == j.end()) return;
    if (!comps->is_array()) {
        Log::Warning(Where() + ": \"components\" of node \"" + n.name() + "\" should be a list");
        return;
    }
    for (const json& c : *comps) {
        // The iterator is compared only after c is known to be an object, as the test below checks
        // that first.
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
            Log::Warning(Where() + ": a component of node \"" + n.name() + "\" has no \"type\"; skipped");
            continue;
        }
        std::string typeName = type->get<std::string>();
        const ComponentType* t = ComponentRegistry::Find(typeName);
        if (!t) {
            Log::Warning(Where() + ": unknown component type \"" + typeName + "\" on node \"" + n.name() +
                         "\"; skipped (a game class needs ZINDORRA_COMPONENT or RegisterComponents)");
            continue;
        }
        // Without merge, listing a type twice adds two components. With merge, the existing one is
        // read over and fields that are not named keep their values.
        Component* comp = merge && t->find ? t->find(n) : nullptr;
        if (!comp) comp = t->add(n);
        if (comp && t->read && !t->read(*comp, c))
            Log::Warning(Where() + ": component " + typeName + " on node \"" + n.name() +
                         "\" kept its defaults for the fields above");
    }
}

std::unique_ptr<Node> BuildNode(const json& j, BuildContext& ctx, const std::string& defaultName);

// The template's parsed JSON (discarded when malformed), kept from its second build on.
std::shared_ptr<const json> Parsed(const Template& t) {
    // Once kept, the parsed tree is used in place of the text, so a later change to t.text would
    // have no effect.
    if (t.parsed) return std::static_pointer_cast<const json>(t.parsed);
    // With exceptions off, malformed text gives a discarded value, which the callers must test for
    // before using it.
    auto j = std::make_shared<const json>(json::parse(t.text, nullptr, false));
    // The first build parses and lets go, the second parses again and keeps, and the third onwards
    // reuses. A template built once thus does not hold its JSON in memory.
    if (++t.builds >= 2) t.parsed = j;
    return j;
}

void AddChildren(Node& n, const json& j, BuildContext& ctx) {
    auto it = j.find("children");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Log::Warning(Where() + ": \"children\" of node \"" + n.name() + "\" should be a list");
        return;
    }
    // A child that could not be built is left out and its siblings still follow. Children have no
    // default name, so one without "name" or "template" has an empty name.
    for (const json& c : *it)
        if (auto child = BuildNode(c, ctx, "")) n.Adopt(std::move(child));
}

std::unique_ptr<Node> BuildInclude(const json& j, BuildContext& ctx) {
    // Indexing a const object needs the key to exist; BuildNode has checked that before calling.
    const json& ref = j["template"];
    if (!ref.is_string()) {
        Log::Warning(Where() + ": \"template\" should be a resource path");
        return nullptr;
    }
    std::string path = ref.get<std::string>();
    // Looks at the templates now being built, so it also catches a loop through others, such as A
    // including B including A. Two siblings may include the same template, because the first is
    // popped by then.
    if (std::find(ctx.includes.begin(), ctx.includes.end(), path) != ctx.includes.end()) {
        Log::Error(Where() + ": template " + path + " includes itself; left out");
        return nullptr;
    }
    World* w = World::CurrentOrNull();
    TemplatePtr t = w ? w->resources.LoadTemplate(path) : nullptr;
    if (!t) {
        Log::Warning(Where() + ": included template " + path + " is missing; left out");
        return nullptr;
    }
    // Holds the JSON for the whole function. On a first build nothing else owns it, and inner
    // refers into it.
    const std::shared_ptr<const json> parsed = Parsed(*t);
    const json& inner = *parsed;
    if (inner.is_discarded() || !inner.is_object()) {
        Log::Error("template " + path + " is not a valid node (malformed JSON); left out of " + Where());
        return nullptr;
    }
    std::unique_ptr<Node> n;
    {
        // The inner scope ends before the including node's own fields are read, so warnings about
        // those name the outer template again.
        ScopedWhere here("template " + path);
        ctx.includes.push_back(path);
        n = BuildNode(inner, ctx, BaseName(path));
        ctx.includes.pop_back();
    }
    if (!n) return nullptr;
    // The including node is layered over the finished template: its fields change the root, its
    // children go in after the template's own, and patches come last. A patch may therefore also
    // name a child added here.
    ApplyNodeFields(*n, j, true);
    AddChildren(*n, j, ctx);
    if (auto p = j.find("patch"); p != j.end()) {
        if (!p->is_object()) {
            Log::Warning(Where() + ": \"patch\" should map child paths to changes");
        } else {
            // Entries are visited in key order, not in the order written, so a patch that renames
            // a node can affect the lookup of a later path.
            for (auto& [childPath, change] : p->items()) {
                Node* target = n->Find(childPath);
                // An empty path is refused; changes to the root belong on the including node
                // itself.
                if (!target || childPath.empty()) {
                    Log::Warning(Where() + ": patch names \"" + childPath + "\", which " + path +
                                 " does not have");
                    continue;
                }
                if (!change.is_object()) {
                    Log::Warning(Where() + ": patch of \"" + childPath + "\" should be an object");
                    continue;
                }
                // A patch covers name, active, rectangle and components. Its "children" are not
                // read.
                ApplyNodeFields(*target, change, true);
            }
        }
    }
    return n;
}

std::unique_ptr<Node> BuildNode(const json& j, BuildContext& ctx, const std::string& defaultName) {
    if (!j.is_object()) {
        Log::Warning(Where() + ": a node should be an object; left out");
        return nullptr;
    }
    // This and the test above return before the depth is raised, which keeps the increment and
    // decrement paired. Root nodes start at depth 0, so 64 levels are built and the 65th is
    // refused.
    if (ctx.depth >= kMaxDepth) {
        Log::Error(Where() + ": nodes nest deeper than " + std::to_string(kMaxDepth) +
                   "; the rest is left out");
        return nullptr;
    }
    ++ctx.depth;
    std::unique_ptr<Node> n;
    if (j.contains("template")) {
        // The default name is not passed on: an included root is named after its template's path,
        // and a "name" on this node then replaces that.
        n = BuildInclude(j, ctx);
    } else {
        n = std::make_unique<Node>(defaultName);
        ApplyNodeFields(*n, j, false);
        AddChildren(*n, j, ctx);
    }
    --ctx.depth;
    return n;
}

std::unique_ptr<Node> BuildRoot(const json& j, const std::string& path, const std::string& where) {
    // Tested before the object check so that the log tells broken JSON from valid JSON of the
    // wrong kind.
    if (j.is_discarded()) {
        Log::Error(where + " is malformed JSON; nothing built");
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error(where + " does not hold a node object; nothing built");
        return nullptr;
    }
    ScopedWhere here(where);
    BuildContext ctx;
    // The root template counts as being built too, so it cannot include itself. Text without a
    // path has nothing to enter here.
    if (!path.empty()) ctx.includes.push_back(path);
    return BuildNode(j, ctx, BaseName(path));
}

}  // namespace

// ---------------------------------------------------------------------------

std::string ComponentTypeName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc. It is copied into a string before being
    // freed, and the raw type name serves when demangling fails.
    char* raw = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : t.name();
    std::free(raw);
    // Drops the namespace: "engine::Image" becomes "Image".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// The last registration of a name wins, built-in names included. The result is true every time, so
// a static variable's initialiser can make the call.
bool ComponentRegistry::Register(const std::string& typeName, ComponentType type) {
    auto& m = Registry();
    m[typeName] = std::move(type);
    return true;
}

// Lets one type's fields be read into a component registered under another name. The caller must
// pass a component that really is of that type or derived from it, because the built-in readers
// cast unchecked.
bool Templates::ReadFieldsAs(const std::string& typeName, Component& c, const json& fields) {
    const ComponentType* t = ComponentRegistry::Find(typeName);
    if (!t || !t->read) {
        Log::Warning(Where() + ": no component type " + typeName + " to read fields as");
        return false;
    }
    return t->read(c, fields);
}

const ComponentType* ComponentRegistry::Find(const std::string& typeName) {
    auto& m = Registry();
    auto it = m.find(typeName);
    return it == m.end() ? nullptr : &it->second;
}

bool Templates::ParseColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checked up front because strtoul would stop quietly at the first bad character and return a
    // partial number.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
    // With eight digits the last two are the alpha: "#ff800080" splits into ff8000 and 0x80 / 255,
    // about 0.5. On failure above, out is untouched.
    out = text.size() == 7 ? Color::Hex(static_cast<uint32_t>(v))
                           : Color::Hex(static_cast<uint32_t>(v >> 8), (v & 0xFF) / 255.f);
    return true;
}

// An absent key counts as success and leaves out alone; false means the key was there but
// malformed. ReadVec2 follows the same rule, so callers can combine results with &=.
bool Templates::ReadColor(const json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_string() && ParseColor(it->get<std::string>(), out)) return true;
    Log::Warning(Where() + ": \"" + key + "\" should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return false;
}

bool Templates::ReadVec2(const json& j, const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }
    Log::Warning(Where() + ": \"" + key + "\" should be a pair of numbers [x, y]");
    return false;
}

std::unique_ptr<Node> Templates::Build(const TemplatePtr& t) {
    if (!t) return nullptr;
    // The temporary shared pointer lives until this whole expression ends, so the JSON outlasts
    // the build even when the template does not keep it.
    return BuildRoot(*Parsed(*t), t->path, "template " + t->path);
}

std::unique_ptr<Node> Templates::BuildFromText(const std::string& text, const std::string& where) {
    // No path is given, so the root gets an empty name unless the text has one; where serves for
    // log lines alone.
    return BuildRoot(json::parse(text, nullptr, false), "", where);
}

Node* Templates::Instantiate(const TemplatePtr& t, Node* parent, int index) {
    if (!t) return nullptr;
    if (!parent) {
        World* w = World::CurrentOrNull();
        if (!w) {
            Log::Error("template " + t->path + " has nowhere to go: no world");
            return nullptr;
        }
        // A null parent means the scene root of the current world.
        parent = &w->sceneRoot();
    }
    // The tree is complete before the parent sees any of it, so a failed build leaves the parent
    // unchanged.
    auto tree = Build(t);
    if (!tree) return nullptr;
    return parent->Adopt(std::move(tree), index);
}

Node* Templates::Instantiate(const std::string& path, Node* parent, int index) {
    // Needed even when a parent is given, because the template is loaded through the world's
    // resources.
    World* w = World::CurrentOrNull();
    if (!w) {
        Log::Error("template " + path + " has nowhere to go: no world");
        return nullptr;
    }
    return Instantiate(w->resources.LoadTemplate(path), parent, index);
}

void Templates::InstallSceneLoader(World& w) {
    w.defaultSceneBuilder = [](World& world, Node& root, const std::string& name) {
        World* prev = World::CurrentOrNull();
        // Building looks up sprites, includes and the log place through the current world, so the
        // world that owns the scene must be current meanwhile.
        World::SetCurrent(&world);
        if (!Instantiate(world.resources.LoadTemplate("Scenes/" + name), &root))
            Log::Error("scene " + name + " could not be built");
        // Puts the earlier world back. If there was none, this one stays current.
        World::SetCurrent(prev ? prev : &world);
    };
}

}  // namespace engine

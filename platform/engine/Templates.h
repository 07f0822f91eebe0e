#pragma once
// Templates: node trees stored as JSON under resources/ (scenes in "Scenes/<Name>",
// popups in "Prefabs/UI/<Class>"). Instantiating one builds the whole tree off-world
// and then adopts it under the parent, so every Awake already sees every node and
// component of the tree.
//
// FORMAT
// A template file holds one node object:
//
//   { "name": "PausePopup",            node name (default: the file's base name for the root, "" else)
//     "active": true,                  default true
//     "rect": {                        all optional; coordinates in canvas pixels, y downwards
//       "anchorMin": [x, y],           fractions of the parent from its top-left, default [0.5, 0.5]
//       "anchorMax": [x, y],           default [0.5, 0.5]
//       "anchor": [x, y],              shorthand: anchorMin = anchorMax
//       "pivot": [x, y],               default [0.5, 0.5]
//       "pos": [x, y],                 anchored position, default [0, 0]
//       "size": [w, h],                size (or, with spread anchors, what is added to the spread), default
//       [100, 100] "scale": [sx, sy],             default [1, 1] "rot": degrees counter-clockwise, default 0
//     },
//     "stretch": true,                 fill the parent: anchors 0..1, size 0 (also accepted inside "rect")
//     "components": [ { "type": "<Type>", ...fields }, ... ],
//     "children": [ <node>, ... ] }
//
// A child may instead include another template:
//
//   { "template": "Prefabs/UI/Button_Green", "name": "start_Button", "active": ..., "rect": ...,
//     "components": [...], "children": [...], "patch": { "<child path>": <override>, ... } }
//
// A scene file ("Scenes/Title") is one such node; it becomes the single top-level node of
// the scene, named after the file unless it names itself, so paths read "Title/start_Button".
//
// The included tree is built and then overridden: "name", "active" and "rect" replace
// those of its root (rect fields one by one); each entry of "components" changes the
// fields it names on the root's first component of that type, or adds the component
// when the root has none; "children" are appended; "patch" applies the same kind of
// override ("active", "rect", "components") to the node at each child path below the
// included root. Includes may nest; a template that includes itself is refused.
//
// Colours are "#rrggbb" or "#rrggbbaa". Sprites, textures and clips are resource
// paths without extension. Node references ("graphic", "fill", "content") are node
// paths resolved in Awake (see Widgets.h, FindNear).
//
// Built-in component types and their fields (every field optional):
//   Image       sprite, color, raycast (true), imageType "simple"|"filled",
//               fillMethod "horizontal"|"vertical"|"radial360", fillAmount, fillOrigin,
//               fillClockwise, preserveAspect, nativeSize (true: size the node to the sprite)
//   RawImage    texture, color, raycast, uvRect [x, y, w, h]
//   Text        text, size, align ("UpperLeft".."LowerRight"), color, wrap, rich, bold,
//               outline, lineSpacing, raycast (false)
//   Button      interactable, pressedSprite, disabledSprite, tint (true)
//   Toggle      isOn, interactable, graphic (node path), group (node path)
//   ToggleGroup allowSwitchOff
//   Slider      min, max, value, wholeNumbers, direction "LeftToRight"|"RightToLeft"|
//               "BottomToTop"|"TopToBottom", fill, handle (node paths), interactable
//   Scrollbar   the Slider's fields (min 0, max 1) and size; a vertical bar that reads
//               1 at the top uses direction "BottomToTop"
//   ScrollRect  content, viewport, horizontalScrollbar, verticalScrollbar (node paths),
//               horizontal, vertical,
//               movementType "unrestricted"|"elastic"|"clamped", elasticity, inertia,
//               decelerationRate
//   RectMask    —
//   CanvasGroup alpha, blocksRaycasts, interactable
//   GridLayoutGroup cellSize [w, h], spacing [x, y], padding [l, r, t, b],
//               startCorner "UpperLeft"|…, startAxis "horizontal"|"vertical",
//               childAlignment, constraint "flexible"|"fixedColumnCount"|"fixedRowCount",
//               constraintCount
//   HorizontalLayoutGroup / VerticalLayoutGroup spacing, padding [l, r, t, b],
//               childAlignment, childControlWidth, childControlHeight
//   ContentSizeFitter horizontalFit, verticalFit: "unconstrained"|"preferred"
//   CanvasScaler referenceResolution [w, h], match
//   Animator    see Animator.h
//   AudioSource clip, volume, loop, mute, playOnAwake
//
// ERRORS
// Loading never throws. Malformed JSON, a missing template or a template that is not
// a node object is logged and yields none. An unknown component type, or a field of
// the wrong kind, is logged with the template's path and skipped; the rest is built.
//
// GAME BEHAVIOURS
// A behaviour registers itself from its .cpp so templates can name it:
//
//   ZINDORRA_COMPONENT(TitleScene)
//
// (or from code with RegisterComponents<TitleScene>(), below, which also keeps a class
// that nothing else references in the link).
//
// Its fields come from the component's JSON object: if the class has a member
// `void ReadTemplate(const nlohmann::json& fields)`, it is called (before Awake) with
// that object; otherwise the object is ignored.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"

namespace engine {

class World;

// How a template names one component type.
struct ComponentType {
    // Adds a fresh component to the node.
    std::function<Component*(Node&)> add;
    // The node's first component of this type, or null.
    std::function<Component*(Node&)> find;
    // Sets the fields the JSON object names; returns false (after logging) on a bad field.
    std::function<bool(Component&, const nlohmann::json&)> read;
};

class ComponentRegistry {
public:
    static bool Register(const std::string& typeName, ComponentType type);
    // Convenience: a component type whose fields are read by `read` (may be empty).
    template <class T>
    static bool Register(const std::string& typeName,
                         std::function<bool(T&, const nlohmann::json&)> read = {}) {
        ComponentType t;
        t.add = [](Node& n) -> Component* { return n.AddComponent<T>(); };
        t.find = [](Node& n) -> Component* { return n.GetComponent<T>(); };
        t.read = [read](Component& c, const nlohmann::json& j) {
            return read ? read(static_cast<T&>(c), j) : true;
        };
        return Register(typeName, std::move(t));
    }
    static const ComponentType* Find(const std::string& typeName);
};

// Calls T::ReadTemplate when T has one.
template <class T>
bool ReadTemplateFields(T& c, const nlohmann::json& j) {
    if constexpr (requires { c.ReadTemplate(j); }) {
        using R = decltype(c.ReadTemplate(j));
        if constexpr (std::is_same_v<R, bool>) {
            return c.ReadTemplate(j);
        } else {
            c.ReadTemplate(j);
            return true;
        }
    } else {
        (void)c;
        (void)j;
        return true;
    }
}

#define ZINDORRA_COMPONENT_CAT2(a, b) a##b
#define ZINDORRA_COMPONENT_CAT(a, b) ZINDORRA_COMPONENT_CAT2(a, b)
// Registers a component class under its own name, from the class's .cpp file.
#define ZINDORRA_COMPONENT(Type)                                              \
    static const bool ZINDORRA_COMPONENT_CAT(zindorraRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Register<Type>(                          \
            #Type, [](Type& c, const ::nlohmann::json& j) { return ::engine::ReadTemplateFields(c, j); })

// The class name without its namespaces ("TitleScene" for game::TitleScene).
std::string ComponentTypeName(const std::type_info& t);

// Registers each type under its class name, from code. A behaviour that only templates
// name, and that nothing else in the game calls into, is dropped by the linker from the
// static game library together with its ZINDORRA_COMPONENT line; listing it once here
// (in the program's start-up) keeps it and registers it either way:
//   engine::RegisterComponents<TitleScene, LobbyScene>();
template <class... T>
void RegisterComponents() {
    (ComponentRegistry::Register<T>(ComponentTypeName(typeid(T)),
                                    [](T& c, const nlohmann::json& j) { return ReadTemplateFields(c, j); }),
     ...);
}

class Templates {
public:
    // Builds the template's tree under `parent` (at the end, or at `index`); returns its
    // root, or null (logged) when the template is missing or malformed.
    static Node* Instantiate(const TemplatePtr& t, Node* parent, int index = -1);
    static Node* Instantiate(const std::string& path, Node* parent, int index = -1);
    // The tree alone, off-world (nothing has woken yet); null on failure.
    static std::unique_ptr<Node> Build(const TemplatePtr& t);
    // Builds from JSON text directly (tests, generated trees); `where` names it in log lines.
    static std::unique_ptr<Node> BuildFromText(const std::string& text, const std::string& where);
    // Makes the world load "Scenes/<name>" for scenes without a builder of their own.
    static void InstallSceneLoader(World& w);

    // Field helpers for ReadTemplate implementations: each leaves `out` unchanged when
    // the field is absent and logs (returning false) when it has the wrong kind.
    static bool ReadColor(const nlohmann::json& j, const char* key, Color& out);
    static bool ReadVec2(const nlohmann::json& j, const char* key, Vec2& out);
    static bool ParseColor(const std::string& text, Color& out);
    // Reads the fields of a registered type into `c`, which must be of that type or
    // derived from it: a game widget built on ScrollRect reads the scroll view's
    // fields with ReadFieldsAs("ScrollRect", *this, j) from its own ReadTemplate.
    static bool ReadFieldsAs(const std::string& typeName, Component& c, const nlohmann::json& fields);
};

}  // namespace engine

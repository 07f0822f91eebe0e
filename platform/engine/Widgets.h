#pragma once
// The interface widgets: what draws (Image, RawImage, Text), what answers the
// pointer (Button, Toggle, Slider, ScrollRect), what arranges children (grid and
// list layouts, the content size fitter), what clips (RectMask) and the canvas
// scaler. Every field here can be set from a template (see Templates.h for the
// JSON names); code sets them directly.
//
// Node references (a toggle's check mark, a slider's fill, a scroll view's content)
// are plain pointers resolved in Awake from the path fields when the template gives
// paths. A path is looked up below the widget's node first, then below each of its
// ancestors in turn, so a toggle can name its group as a sibling ("../" is not
// needed): `"group": "Tabs"` finds the node "Tabs" next to the toggle or above it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"

namespace engine {

// Finds `path` below `from`, then below each ancestor of `from`; null if none holds it.
Node* FindNear(Node* from, const std::string& path);

// ---------------------------------------------------------------------------
// Drawing

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
    // radial 0 = bottom, 1 = right, 2 = top, 3 = left.
    SpritePtr sprite;   // none: a plain rectangle in `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, centred

    // Loads through the world's resources; a missing sprite leaves none (and one log line).
    void SetSprite(const std::string& path);
    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    // Sizes the node to the sprite's own size (anchors are left as they are).
    void SetNativeSize();
    void Populate(DrawContext& ctx) override;
};

class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};  // part of the texture shown, in texture fractions
    void SetTexture(const std::string& path);
    void Populate(DrawContext& ctx) override;
};

class Text : public Graphic {
public:
    Text() { raycast = false; }
    std::string text;  // UTF-8; with richText, <color=#rrggbb>…</color> tags colour parts
    float fontSize = 30;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1;
    Color outline = Color::Clear();  // alpha 0: no outline
    void SetText(std::string t) { text = std::move(t); }
    void Populate(DrawContext& ctx) override;
};

// ---------------------------------------------------------------------------
// Pointer widgets

// Look of a selectable: sprite swap when the sprites are given, otherwise a tint.
struct SelectableLook {
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool tint = true;  // use the tints when no sprite is given for a state
};

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    SelectableLook look;
    Image* targetImage = nullptr;  // the Image on the same node unless set
    UIEvent<> onClick;

    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }
    // What a tap does: the listeners run when the button is interactable and active.
    void Click();

    void Awake() override;
    void OnDisable() override;
    // Catches `interactable` set directly as a field.
    void LateUpdate() override { RefreshLook(); }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    // Applies the look for the current state (normal, pressed, disabled).
    void RefreshLook();

private:
    SpritePtr normalSprite_;
    Color normalColor_ = Color::White();
    bool captured_ = false;
    bool pressed_ = false;
};

class ToggleGroup;

class Toggle : public Behaviour, public IPointerClickHandler {
public:
    ~Toggle() override;
    bool interactable = true;
    Node* graphic = nullptr;       // shown while on (the check mark)
    ToggleGroup* group = nullptr;
    std::string graphicPath;       // resolved in Awake when set
    std::string groupPath;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear about a change unless notify is false.
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* g);
    void SetInteractable(bool on) { interactable = on; }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData&) override;
    // Internal: the initial state from a template, before Awake.
    void InitIsOn(bool on) { isOn_ = on; }

private:
    void ShowGraphic();
    bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff false a tap on the
// toggle that is on keeps it on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    ~ToggleGroup() override;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Called by a toggle that turned on: the others turn off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

class Slider : public Behaviour, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler {
public:
    // Canvas y runs downwards: TopToBottom grows down the screen.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Node* fillRect = nullptr;    // stretched from the start to the value (or its Image filled)
    Node* handleRect = nullptr;  // placed at the value
    std::string fillPath, handlePath;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); listeners hear about a change unless notify is false.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float n, bool notify = true);
    // The value a pointer at this canvas point stands for.
    float ValueAt(Vec2 canvasPoint) const;

    void Awake() override;
    void OnPointerDown(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    virtual void UpdateVisuals();
    // Internal: the initial value from a template, before Awake.
    void InitValue(float v) { value_ = v; }

private:
    float Clean(float v) const;
    float value_ = 0;
};

// A bar whose value (0..1) mirrors a scroll view's position; moving it (by a drag, a
// tap or code) scrolls the view. `size` is the share of the bar the handle covers.
class Scrollbar : public Slider {
public:
    Scrollbar() { maxValue = 1; }
    float size = 0.2f;
    // The handle spans `size` of the bar, placed by the value.
    void UpdateVisuals() override;
};

// A scroll view. `content` is moved inside `viewport` (the scroll view's own node
// unless set) by drags; when the content is larger than the viewport it stops at
// the edges (Clamped), springs back (Elastic) or not at all (Unrestricted). After a
// drag it glides on with inertia. The scroll view's own node clips what it shows
// when it is the viewport; a separate viewport node clips with a RectMask.
//
// Normalised positions: horizontal 0 = the content's left edge at the viewport's
// left, 1 = right edge at right; vertical 1 = the content's top at the viewport's
// top, 0 = its bottom at the bottom.
class ScrollRect : public Behaviour, public IClipper, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Node* content = nullptr;
    Node* viewport = nullptr;
    Scrollbar* horizontalScrollbar = nullptr;  // kept in step with the position both ways
    Scrollbar* verticalScrollbar = nullptr;
    std::string contentPath, viewportPath, horizontalScrollbarPath, verticalScrollbarPath;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to come most of the way back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    bool unscaledTime = true;         // menus scroll while the game is paused
    UIEvent<Vec2> onValueChanged;     // normalised position
    UIEvent<PointerEventData&> onBeginDrag, onDrag, onEndDrag;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    bool clipping() const override;
    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

private:
    void LinkScrollbars();
    void SyncScrollbars();
    Node* view() const { return viewport ? viewport : node(); }
    // How far the content is outside its allowed range (0 when inside).
    Vec2 Overshoot(Vec2 contentPos) const;
    Vec2 ContentSize() const;
    Vec2 ViewSize() const;
    Vec2 ContentOffset() const;  // where the content's top-left corner sits in the viewport
    void SetContentOffset(Vec2 offset);
    Vec2 velocity_{};
    Vec2 dragStartOffset_{};
    Vec2 dragStartPointer_{};
    Vec2 lastOffset_{};
    bool dragging_ = false;
    bool hasLast_ = false;
    bool syncing_ = false;
};

// Clips the node's descendants to its rectangle.
class RectMask : public Component, public IClipper {};

// ---------------------------------------------------------------------------
// Layout

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children in a grid of equal cells, row by row (or column by
// column with startAxis Vertical) from the start corner.
class GridLayoutGroup : public Component, public ILayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows used for n children in a node of this size.
    std::pair<int, int> GridShape(int n, Vec2 size) const;
    void ArrangeChildren(Node& self, Vec2 size) override;
    Vec2 PreferredSize(const Node& self, Vec2 current) const override;
};

// Lines the active children up in a row (Horizontal) or a column (Vertical),
// each with its own size unless the group controls it.
class LinearLayoutGroup : public Component, public ILayoutGroup {
public:
    float spacing = 0;
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;   // set each child's width (row: share; column: fill)
    bool childControlHeight = false;
    void ArrangeChildren(Node& self, Vec2 size) override;
    Vec2 PreferredSize(const Node& self, Vec2 current) const override;

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}

private:
    bool horizontal_;
};
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Makes the node as large as its layout group needs (list and grid contents of
// scroll views), on either axis.
class ContentSizeFitter : public Component, public ISizeFitter {
public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
    void FitSize(Node& self, Vec2 parentSize) override;
};

// Decides the canvas size from the screen: scale = exp(lerp(log(w / refW),
// log(h / refH), match)), canvas = screen / scale. Put it on a scene's root node.
class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    static float ScaleFactor(Vec2 screen, Vec2 reference, float match);
    float scaleFactor() const { return scale_; }
    void Apply();
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float scale_ = 1;
};

// ---------------------------------------------------------------------------
// What the driver and tests ask about a node.

// "button", "toggle", "slider" (scroll bars too), "scroll", "text", "image", "rawimage" or "node".
std::string NodeKind(const Node& n);
// The text of a Text on the node, or of its first Text below (depth-first, active only).
std::string NodeText(const Node& n);
// Active in the hierarchy, its widget interactable, and no canvas group above saying no.
bool NodeInteractable(const Node& n);

}  // namespace engine

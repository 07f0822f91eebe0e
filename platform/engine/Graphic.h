#pragma once
// Base classes for components that draw, that take part in hit tests, or that
// arrange their children. The world's layout pass calls them in tree order.
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Render.h"

namespace engine {

struct DrawContext {
    DrawList* list;
    Rect clip;
    bool hasClip = false;
    float alpha = 1;      // product of the canvas groups above
    float textScale = 1;  // World::textScale
};

class Graphic : public Component, public IRaycastTarget {
public:
    Color color = Color::White();
    bool raycast = true;
    bool raycastTarget() const override { return raycast; }
    // Adds this graphic's commands for its node (already laid out).
    virtual void Populate(DrawContext& ctx) = 0;

protected:
    DrawCommand BaseCommand(const DrawContext& ctx) const;
};

// Arranges the node's children before they are laid out (grid layouts…).
class ILayoutGroup {
public:
    virtual ~ILayoutGroup() = default;
    virtual void ArrangeChildren(Node& self, Vec2 size) = 0;
    // The size the children need (for a content size fitter); `current` where it has no say.
    virtual Vec2 PreferredSize(const Node& /*self*/, Vec2 current) const { return current; }
};

// Sets the node's own size before it is laid out (a list's content follows its children).
class ISizeFitter {
public:
    virtual ~ISizeFitter() = default;
    virtual void FitSize(Node& self, Vec2 parentSize) = 0;
};

// Clips the node's descendants to its rectangle (scroll view viewports).
class IClipper {
public:
    virtual ~IClipper() = default;
    virtual bool clipping() const { return true; }
};

// Multiplies the alpha of everything below (and can make a subtree ignore taps).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine

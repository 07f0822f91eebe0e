#pragma once
// The widgets that draw: images (a sprite, or a plain rectangle in a colour, whole or
// filled in part), raw images (a texture or a part of it) and texts.
#include <string>

#include "platform/engine/Graphic.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
    // radial 0 = bottom, 1 = right, 2 = top, 3 = left.
    SpritePtr sprite;  // none: a plain rectangle in `color`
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

}  // namespace engine

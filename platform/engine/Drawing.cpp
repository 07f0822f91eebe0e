/*
 * Turns images, raw images and texts into draw commands. Each Populate starts from the shared base
 * command, gives up when its colour is fully transparent, adds its own fields and appends at most
 * one command to the context's list. The setters load by path through the current world, and
 * without a world they clear what was shown.
 */
#include "platform/engine/Drawing.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

void Image::SetSprite(const std::string& path) {
    World* w = World::CurrentOrNull();
    sprite = w ? w->resources.LoadSprite(path) : nullptr;
}

void Image::SetNativeSize() {
    if (!sprite || !node()) return;
    node()->rect.sizeDelta = sprite->nativeSize;
}

void Image::Populate(DrawContext& ctx) {
    DrawCommand c = BaseCommand(ctx);
    if (c.color.a <= 0) return;
    if (sprite) {
        c.kind = DrawCommand::Sprite;
        c.sprite = sprite;
        Vec2 ns = sprite->nativeSize;
        // The smaller ratio makes the sprite fit both ways, and the rest is split evenly: a 200 by
        // 100 sprite in a 100 by 100 rectangle gets k = 0.5, so it is 100 by 50 at offset 0, 25.
        // Zero sizes are kept out of the divisions.
        if (preserveAspect && ns.x > 0 && ns.y > 0 && c.local.w > 0 && c.local.h > 0) {
            float k = std::min(c.local.w / ns.x, c.local.h / ns.y);
            float w = ns.x * k, h = ns.y * k;
            c.local = Rect{(c.local.w - w) / 2, (c.local.h - h) / 2, w, h};
        }
    } else {
        c.kind = DrawCommand::Solid;
    }
    if (type == Type::Filled) {
        c.fillAmount = Clamp01(fillAmount);
        if (c.fillAmount <= 0) return;
        c.fill = fillMethod == FillMethod::Horizontal ? DrawCommand::FillHorizontal
                 : fillMethod == FillMethod::Vertical ? DrawCommand::FillVertical
                                                      : DrawCommand::FillRadial360;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
    ctx.list->push_back(std::move(c));
}

void RawImage::SetTexture(const std::string& path) {
    World* w = World::CurrentOrNull();
    texture = w ? w->resources.LoadTexture(path) : nullptr;
}

void RawImage::Populate(DrawContext& ctx) {
    DrawCommand c = BaseCommand(ctx);
    if (c.color.a <= 0) return;
    c.kind = texture ? DrawCommand::Sprite : DrawCommand::Solid;
    c.sprite = texture;
    c.uv = uvRect;
    ctx.list->push_back(std::move(c));
}

void Text::Populate(DrawContext& ctx) {
    if (text.empty()) return;
    DrawCommand c = BaseCommand(ctx);
    if (c.color.a <= 0) return;
    c.kind = DrawCommand::Text;
    c.spans = ParseRichText(text, c.color, richText);
    c.fontSize = fontSize * ctx.textScale;
    // Enlarged text also carries its unscaled size: at font size 30 and scale 1.2, fontSize is 36
    // and fitFloor 30.
    if (ctx.textScale > 1) c.fitFloor = fontSize;
    c.alignment = alignment;
    c.wrap = wrap;
    c.lineSpacing = lineSpacing;
    c.bold = bold;
    c.outline = outline;
    // The outline is copied straight from the field, so the context's alpha is applied here for it
    // to fade too.
    c.outline.a *= ctx.alpha;
    ctx.list->push_back(std::move(c));
}

}  // namespace engine

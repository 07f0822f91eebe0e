#pragma once
// What a frame draws: a list of commands in back-to-front order, built by the
// engine from the node tree after layout. Backends only execute it, so layout,
// clipping and rich text are the same with and without a window.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSpan {
    std::string text;  // UTF-8
    Color color;
};

struct DrawCommand {
    enum Kind { Sprite, Solid, Text } kind = Solid;
    // Where: the node's local rectangle (0,0,w,h) and its transform to the canvas.
    Rect local;
    Affine toCanvas;
    Color color;            // tint for sprites, fill for solids
    Rect clip{0, 0, 0, 0};  // canvas clip rectangle; w == 0 means none
    bool hasClip = false;
    // Sprite
    SpritePtr sprite;
    Rect uv{0, 0, 1, 1};  // texture rectangle (raw images)
    // Filled images: part of the sprite shown. Horizontal/vertical fills cut the
    // rectangle; radial fills are drawn by the backend as a pie.
    enum Fill { FillNone, FillHorizontal, FillVertical, FillRadial360 } fill = FillNone;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Text
    std::vector<TextSpan> spans;
    float fontSize = 30;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;
    Color outline = Color::Clear();  // an outline colour with alpha 0 draws none
    // Above 0: the text is set larger than designed (World::textScale) and may come
    // down to this size, the design's, where the larger one would not fit its box.
    float fitFloor = 0;
};

using DrawList = std::vector<DrawCommand>;

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Draws a frame; `canvas` is the design canvas size in pixels.
    virtual void Draw(const DrawList& list, Vec2 canvas) = 0;
    // Writes the last frame drawn as PNG. False (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& file) = 0;
    // The language of the texts ("ja", "ko", "zh-cn", "zh-tw", or "" for the rest), so
    // each is drawn in the face made for it. Called before every Draw; cheap when unchanged.
    virtual void SetTextLanguage(const std::string& /*lang*/) {}
    // A new scene was loaded: the pictures the old one drew and the new one does not
    // may be let go before the next frame is drawn.
    virtual void SceneChanged() {}
};

// Splits "<color=#rrggbb>…</color>" (and #rrggbbaa) into spans; other text stays as it is.
std::vector<TextSpan> ParseRichText(const std::string& text, Color base, bool richText = true);

}  // namespace engine

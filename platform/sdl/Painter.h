#pragma once
// Executes a draw list on any SDL renderer: the window's, or a software renderer
// over a picture for screenshots. Sprites are rasterised at the pixel size they are
// drawn at (SVG), rendered texts are kept by content, both dropped when unused.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/engine/Render.h"

namespace sdlbackend {

// Canvas to pixels: a uniform scale and the offset of the letterboxed canvas.
struct View {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputW = 0, outputH = 0;
};

// The letterbox of a canvas in an output of w x h pixels.
View FitCanvas(engine::Vec2 canvas, int outputW, int outputH);

// A fingerprint of everything a list draws; equal lists draw the same picture.
uint64_t HashDrawList(const engine::DrawList& list);

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the output (bars and canvas) and draws the list.
    void Paint(const engine::DrawList& list, engine::Vec2 canvas, const View& view);
    // The same in steps (benchmarks time one command): Begin clears, End ends the frame.
    void Begin(engine::Vec2 canvas, const View& view);
    void Execute(const engine::DrawCommand& c);
    void End();

    size_t cachedTexts() const { return texts_.size(); }
    size_t cachedSprites() const { return sprites_.size(); }
    long long textRenders() const { return textRenders_; }
    // Font faces open now (one per pixel size, weight and outline in use lately).
    size_t openFaces() const { return fonts_.size(); }

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
        bool opaque = false;  // every pixel fully covered
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int pad = 0;  // outline margin around the glyph block
        long long lastUsed = 0;
    };
    struct FontKey {
        int px;
        bool bold;
        int outline;
        bool operator<(const FontKey& o) const {
            return px != o.px ? px < o.px : bold != o.bold ? bold < o.bold : outline < o.outline;
        }
    };

    void DrawSprite(const engine::DrawCommand& c);
    void DrawSolid(const engine::DrawCommand& c);
    void DrawText(const engine::DrawCommand& c);
    void SetClip(const engine::DrawCommand& c);
    SpriteTex* SpriteTexture(const engine::Sprite& sprite, float pixelScale);
    TextTex* TextTexture(const engine::DrawCommand& c, int px, int wrapPx, int outlinePx, float spanAlpha);
    TTF_Font* Font(int px, bool bold, int outline);
    void Evict();
    void CloseOldestFace();

    SDL_Renderer* r_;
    View view_;
    engine::Vec2 canvas_;
    long long frame_ = 0;
    std::unordered_map<std::string, SpriteTex> sprites_;
    std::unordered_map<std::string, TextTex> texts_;
    struct OpenFace {
        TTF_Font* font = nullptr;  // null: the face could not be opened (not retried)
        long long lastUsed = 0;
    };
    std::map<FontKey, OpenFace> fonts_;
    struct Churn {
        long long since = 0;   // start of the counting window (frames)
        int count = 0;         // new sizes rasterised in it
        long long until = -1;  // drawn in steps until this frame
    };
    std::unordered_map<std::string, Churn> churn_;
    std::unordered_map<std::string, bool> failed_;  // files that would not load, said once
    SDL_Rect clip_{0, 0, 0, 0};
    bool fontMissing_ = false;
    long long textRenders_ = 0;
    std::string keyBuf_;
};

}  // namespace sdlbackend

#pragma once
// Executes a draw list on any SDL renderer: the window's, or a software renderer
// over a picture for screenshots. Sprites are rasterised at the pixel size they are
// drawn at (SVG), rendered texts are kept by content, both dropped when unused.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Render.h"
#include "platform/sdl/TextMeasure.h"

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
// The same for one command: equal commands draw the same pixels.
uint64_t HashCommand(const engine::DrawCommand& c);

class Painter {
public:
    // `outputFormat` is the pixel format the renderer draws into. Opaque pictures are
    // converted to it once when loaded, so that drawing copies pixels instead of
    // converting each one on every frame. SDL_PIXELFORMAT_UNKNOWN keeps every picture
    // as the image loader made it.
    explicit Painter(SDL_Renderer* renderer, Uint32 outputFormat = SDL_PIXELFORMAT_ARGB8888);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the output (bars and canvas) and draws the list.
    void Paint(const engine::DrawList& list, engine::Vec2 canvas, const View& view);
    // The same in steps (benchmarks time one command): Begin clears, End ends the frame.
    void Begin(engine::Vec2 canvas, const View& view);
    void Execute(const engine::DrawCommand& c);
    void End();
    // Paints only `area` (output pixels) again, over what the output still shows of
    // the last paint of a list as long as this one, at the same canvas and view;
    // `changed` marks the commands that differ from that list. False when it cannot
    // be sure of the picture: the caller then paints the whole list. Only for an
    // output whose pixels stay between frames (the software renderer's window).
    bool PaintArea(const engine::DrawList& list, engine::Vec2 canvas, const View& view, const SDL_Rect& area,
                   const std::vector<bool>& changed);
    // The output pixels each command of the last paint touched (empty: none).
    const std::vector<SDL_Rect>& touched() const { return touched_; }

    size_t cachedTexts() const { return texts_.size(); }
    size_t cachedSprites() const { return sprites_.size(); }
    long long textRenders() const { return textRenders_; }
    // Font faces open now: one per weight in use, whatever the sizes drawn.
    size_t openFaces() const;
    // The language the texts are in ("ja", "ko", "zh-cn", "zh-tw"; "" for the others):
    // Chinese, Japanese and Korean share characters that each writes in its own
    // shapes, so each gets the face made for it. A change closes the faces and drops
    // the texts drawn in the old one.
    void SetLanguage(const std::string& lang);
    // A new scene: the next frame drawn keeps only the pictures it draws itself, so the
    // old scene's pictures and the new one's are not held at once.
    void SceneChanged() { sweep_ = true; }

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
        bool opaque = false;  // every pixel fully covered
        std::string file;     // the picture's file (the key may add a raster size)
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int pad = 0;  // outline margin around the glyph block
        long long lastUsed = 0;
    };

    void DrawSprite(const engine::DrawCommand& c);
    void DrawSolid(const engine::DrawCommand& c);
    void DrawText(const engine::DrawCommand& c);
    void SetClip(const engine::DrawCommand& c);
    void Draw(const engine::DrawCommand& c);
    // What the command now being painted touches, within its own clip.
    void Touch(float x0, float y0, float x1, float y1);
    void Touch(const SDL_FRect& d);
    void Touch(const SDL_Vertex* v, int n);
    SpriteTex* SpriteTexture(const engine::Sprite& sprite, float pixelScale);
    TextTex* TextTexture(const engine::DrawCommand& c, int px, int wrapPx, int outlinePx, float spanAlpha);
    // The face of the weight, set to the pixel size and outline asked for.
    TTF_Font* Font(int px, bool bold, int outline);
    void Evict();
    // Lets go of every picture the list does not draw, and after the frame of every
    // text it did not draw (SceneChanged).
    void Sweep(const engine::DrawList& list);
    // The size a text set larger than designed is drawn at (FittedFontSize), kept per
    // text, box and scale.
    float FittedSize(const engine::DrawCommand& c, engine::Vec2 sf);

    bool Supports(Uint32 format) const;

    std::unique_ptr<TextMeasurer> fitMeasure_;
    std::unordered_map<std::string, float> fitted_;
    SDL_Renderer* r_;
    Uint32 outputFormat_;
    View view_;
    engine::Vec2 canvas_;
    long long frame_ = 0;
    bool sweep_ = false;
    std::unordered_map<std::string, SpriteTex> sprites_;
    std::unordered_map<std::string, TextTex> texts_;
    // One face per weight (regular, bold), resized for each text it rasterises: a face
    // of the CJK font holds a few MB of glyph tables, and a face per pixel size made
    // the shift's scaling signs open dozens of them.
    struct OpenFace {
        std::shared_ptr<SharedFace> face;
        bool tried = false;  // an open that failed is not retried
    };
    OpenFace faces_[2];
    struct Churn {
        long long since = 0;   // start of the counting window (frames)
        int count = 0;         // new sizes rasterised in it
        long long until = -1;  // drawn in steps until this frame
    };
    std::unordered_map<std::string, Churn> churn_;
    std::unordered_map<std::string, bool> failed_;  // files that would not load, said once
    SDL_Rect clip_{0, 0, 0, 0};
    SDL_Rect cmdClip_{0, 0, 0, 0};  // the command's own clip, before the area
    SDL_Rect damage_{0, 0, 0, 0};   // the area a partial paint redraws
    bool partial_ = false;
    static constexpr size_t kNoCommand = static_cast<size_t>(-1);
    size_t cmd_ = kNoCommand;
    std::vector<SDL_Rect> touched_;
    bool fontMissing_ = false;
    std::string lang_;
    long long textRenders_ = 0;
    std::string keyBuf_;
};

}  // namespace sdlbackend

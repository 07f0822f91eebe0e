#include "platform/sdl/Painter.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/TextLayout.h"
#include "platform/sdl/TextMeasure.h"

namespace sdlbackend {

namespace {

// The bars around the canvas and the canvas under everything: a dark, warm charcoal.
constexpr SDL_Color kBars{0x1c, 0x13, 0x0f, 0xff};
constexpr SDL_Color kCanvas{0x2b, 0x1e, 0x18, 0xff};

// Sprites unused for this many frames give their textures back; texts sooner, since
// a counting clock makes a new one every second.
constexpr long long kSpriteKeepFrames = 600;
constexpr long long kTextKeepFrames = 120;
constexpr int kMaxTexture = 4096;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.f)); }
SDL_Color ToSdl(const engine::Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

struct Mapping {
    engine::Affine m;  // local -> output pixels
    bool axisAligned;
};

Mapping MapOf(const engine::DrawCommand& c, const View& v) {
    engine::Affine view{v.scale, 0, 0, v.scale, v.offsetX, v.offsetY};
    engine::Affine m = view * c.toCanvas;
    return {m, std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f};
}

// "Over" of a straight-alpha ARGB8888 picture onto another; SDL's own blit would
// darken the soft glyph edges when the target starts transparent.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            Uint32 sp = s[x];
            Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32 dp = d[tx];
            Uint32 da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[tx] = sp;
                continue;
            }
            // out = src + dst * (1 - srcA), in straight alpha.
            float fa = sa / 255.f, fd = da / 255.f * (1 - fa);
            float oa = fa + fd;
            auto ch = [&](int shift) {
                float sc = ((sp >> shift) & 0xFF), dc = ((dp >> shift) & 0xFF);
                return static_cast<Uint32>(std::lround((sc * fa + dc * fd) / oa)) & 0xFF;
            };
            d[tx] =
                (static_cast<Uint32>(std::lround(oa * 255)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

SDL_Vertex Vertex(const engine::Affine& m, float x, float y, SDL_Color col, float u, float v) {
    engine::Vec2 p = m.Apply({x, y});
    // SDL refuses the whole draw for a coordinate a rounding error puts outside 0..1.
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{engine::Clamp01(u), engine::Clamp01(v)}};
}

void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ULL;
}
void MixF(uint64_t& h, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    Mix(h, u);
}
void MixS(uint64_t& h, const std::string& s) {
    for (unsigned char ch : s) Mix(h, ch);
    Mix(h, s.size());
}
void MixC(uint64_t& h, const engine::Color& c) {
    MixF(h, c.r);
    MixF(h, c.g);
    MixF(h, c.b);
    MixF(h, c.a);
}

}  // namespace

View FitCanvas(engine::Vec2 canvas, int outputW, int outputH) {
    View v;
    v.outputW = outputW;
    v.outputH = outputH;
    if (canvas.x <= 0 || canvas.y <= 0 || outputW <= 0 || outputH <= 0) return v;
    v.scale = std::min(outputW / canvas.x, outputH / canvas.y);
    v.offsetX = std::floor((outputW - canvas.x * v.scale) / 2);
    v.offsetY = std::floor((outputH - canvas.y * v.scale) / 2);
    return v;
}

namespace {
void MixCommand(uint64_t& h, const engine::DrawCommand& c) {
    {
        Mix(h, c.kind);
        for (float f : {c.local.x, c.local.y, c.local.w, c.local.h, c.toCanvas.a, c.toCanvas.b, c.toCanvas.c,
                        c.toCanvas.d, c.toCanvas.tx, c.toCanvas.ty})
            MixF(h, f);
        MixC(h, c.color);
        Mix(h, c.hasClip);
        if (c.hasClip)
            for (float f : {c.clip.x, c.clip.y, c.clip.w, c.clip.h}) MixF(h, f);
        if (c.kind == engine::DrawCommand::Sprite) {
            Mix(h, reinterpret_cast<uintptr_t>(c.sprite.get()));
            if (c.sprite) MixS(h, c.sprite->file);  // a freed sprite's address may come back as another
            for (float f : {c.uv.x, c.uv.y, c.uv.w, c.uv.h, c.fillAmount}) MixF(h, f);
            Mix(h, c.fill);
            Mix(h, static_cast<uint64_t>(c.fillOrigin));
            Mix(h, c.fillClockwise);
        } else if (c.kind == engine::DrawCommand::Text) {
            for (const auto& s : c.spans) {
                MixS(h, s.text);
                MixC(h, s.color);
            }
            MixF(h, c.fontSize);
            Mix(h, static_cast<uint64_t>(c.alignment));
            Mix(h, c.wrap);
            MixF(h, c.lineSpacing);
            Mix(h, c.bold);
            MixC(h, c.outline);
        }
    }
}
}  // namespace

uint64_t HashCommand(const engine::DrawCommand& c) {
    uint64_t h = 0xcbf29ce484222325ULL;
    MixCommand(h, c);
    return h;
}

uint64_t HashDrawList(const engine::DrawList& list) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& c : list) MixCommand(h, c);
    Mix(h, list.size());
    return h;
}

Painter::Painter(SDL_Renderer* renderer, Uint32 outputFormat) : r_(renderer), outputFormat_(outputFormat) {}

bool Painter::Supports(Uint32 format) const {
    SDL_RendererInfo info{};
    if (!r_ || SDL_GetRendererInfo(r_, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

Painter::~Painter() {
    for (auto& [k, s] : sprites_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
}

void Painter::SetLanguage(const std::string& lang) {
    if (lang == lang_) return;
    lang_ = lang;
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    texts_.clear();
    for (auto& f : faces_) f = OpenFace{};
    fontMissing_ = false;
}

size_t Painter::openFaces() const {
    size_t n = 0;
    for (const auto& f : faces_) n += f.face != nullptr;
    return n;
}

void Painter::Paint(const engine::DrawList& list, engine::Vec2 canvas, const View& view) {
    if (!r_) return;
    const bool sweep = std::exchange(sweep_, false);
    if (sweep) Sweep(list);
    Begin(canvas, view);
    touched_.assign(list.size(), SDL_Rect{0, 0, 0, 0});
    for (cmd_ = 0; cmd_ < list.size(); ++cmd_) Execute(list[cmd_]);
    cmd_ = kNoCommand;
    End();
    if (sweep) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.lastUsed != frame_) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
#ifdef __GLIBC__
        // The old scene's nodes and pictures are gone now: their pages go back to the
        // system instead of staying in the heap's free lists, so the next scene's load
        // does not peak on top of them.
        malloc_trim(0);
#endif
    }
}

bool Painter::PaintArea(const engine::DrawList& list, engine::Vec2 canvas, const View& view,
                        const SDL_Rect& area, const std::vector<bool>& changed) {
    if (!r_ || sweep_ || list.size() != touched_.size() || changed.size() != list.size() ||
        !(canvas == canvas_) || view.scale != view_.scale || view.offsetX != view_.offsetX ||
        view.offsetY != view_.offsetY || view.outputW != view_.outputW || view.outputH != view_.outputH ||
        area.w <= 0 || area.h <= 0)
        return false;
    // What stays on screen untouched stays in use: everything the last frame drew is
    // taken over by this one, and what the changed commands no longer draw ages.
    const long long last = frame_++;
    for (auto& [k, st] : sprites_)
        if (st.lastUsed == last) st.lastUsed = frame_;
    for (auto& [k, t] : texts_)
        if (t.lastUsed == last) t.lastUsed = frame_;
    damage_ = area;
    partial_ = true;
    SDL_RenderSetClipRect(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderFillRect(r_, &area);
    SDL_Rect canvasPx{static_cast<int>(view.offsetX), static_cast<int>(view.offsetY),
                      static_cast<int>(std::lround(canvas.x * view.scale)),
                      static_cast<int>(std::lround(canvas.y * view.scale))};
    SDL_SetRenderDrawColor(r_, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
    SDL_RenderFillRect(r_, &canvasPx);
    clip_ = SDL_Rect{-1, -1, -1, -1};
    bool inside = true;
    for (cmd_ = 0; cmd_ < list.size(); ++cmd_) {
        const engine::DrawCommand& c = list[cmd_];
        if (changed[cmd_]) touched_[cmd_] = SDL_Rect{0, 0, 0, 0};
        SetClip(c);
        if (cmdClip_.w <= 0 || cmdClip_.h <= 0) continue;  // draws nothing at all
        // An unchanged command keeps what it touched last time; a changed one that
        // lies wholly outside the area cannot tell where it draws now.
        if (clip_.w <= 0 || clip_.h <= 0) {
            if (changed[cmd_]) inside = false;
            continue;
        }
        Draw(c);
    }
    cmd_ = kNoCommand;
    partial_ = false;
    End();
    for (size_t i = 0; i < list.size() && inside; ++i) {
        if (!changed[i] || touched_[i].w <= 0 || touched_[i].h <= 0) continue;
        SDL_Rect both;
        inside = SDL_IntersectRect(&touched_[i], &area, &both) && SDL_RectEquals(&both, &touched_[i]);
    }
    return inside;
}

void Painter::Touch(float x0, float y0, float x1, float y1) {
    if (cmd_ >= touched_.size()) return;
    // A pixel more on each side: filtered edges reach into the next pixel.
    SDL_Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &cmdClip_, &in)) return;
    SDL_Rect& t = touched_[cmd_];
    if (t.w <= 0 || t.h <= 0)
        t = in;
    else
        SDL_UnionRect(&t, &in, &t);
}

void Painter::Touch(const SDL_FRect& d) {
    Touch(std::min(d.x, d.x + d.w), std::min(d.y, d.y + d.h), std::max(d.x, d.x + d.w),
          std::max(d.y, d.y + d.h));
}

void Painter::Touch(const SDL_Vertex* v, int n) {
    if (n <= 0) return;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        x1 = std::max(x1, v[i].position.x);
        y1 = std::max(y1, v[i].position.y);
    }
    Touch(x0, y0, x1, y1);
}

void Painter::Sweep(const engine::DrawList& list) {
    std::unordered_set<std::string_view> drawn;
    for (const auto& c : list)
        if (c.kind == engine::DrawCommand::Sprite && c.sprite) drawn.insert(c.sprite->file);
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (!drawn.count(it->second.file)) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::Begin(engine::Vec2 canvas, const View& view) {
    ++frame_;
    if (view.scale != view_.scale) {
        // A new window scale: every SVG is rasterised again at its new pixel size.
        for (auto& [k, s] : sprites_)
            if (s.tex) SDL_DestroyTexture(s.tex);
        sprites_.clear();
        for (auto& [k, t] : texts_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        texts_.clear();
    }
    view_ = view;
    canvas_ = canvas;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(r_);
    SDL_Rect canvasPx{static_cast<int>(view.offsetX), static_cast<int>(view.offsetY),
                      static_cast<int>(std::lround(canvas.x * view.scale)),
                      static_cast<int>(std::lround(canvas.y * view.scale))};
    SDL_SetRenderDrawColor(r_, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
    SDL_RenderFillRect(r_, &canvasPx);
    clip_ = SDL_Rect{-1, -1, -1, -1};
}

void Painter::Execute(const engine::DrawCommand& c) {
    SetClip(c);
    if (clip_.w <= 0 || clip_.h <= 0) return;
    Draw(c);
}

void Painter::Draw(const engine::DrawCommand& c) {
    switch (c.kind) {
        case engine::DrawCommand::Sprite:
            DrawSprite(c);
            break;
        case engine::DrawCommand::Solid:
            DrawSolid(c);
            break;
        case engine::DrawCommand::Text:
            DrawText(c);
            break;
    }
}

void Painter::End() {
    SDL_RenderSetClipRect(r_, nullptr);
    clip_ = SDL_Rect{-1, -1, -1, -1};
    if (frame_ % 60 == 0) Evict();
}

void Painter::SetClip(const engine::DrawCommand& c) {
    // Nothing is drawn over the bars, whatever sticks out of the canvas.
    engine::Rect box{0, 0, canvas_.x, canvas_.y};
    if (c.hasClip) box = box.Intersect(c.clip);
    float x0 = std::round(view_.offsetX + box.x * view_.scale),
          y0 = std::round(view_.offsetY + box.y * view_.scale);
    float x1 = std::round(view_.offsetX + (box.x + box.w) * view_.scale);
    float y1 = std::round(view_.offsetY + (box.y + box.h) * view_.scale);
    SDL_Rect px{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0)};
    cmdClip_ = px;
    if (partial_ && !SDL_IntersectRect(&cmdClip_, &damage_, &px)) px = SDL_Rect{0, 0, 0, 0};
    if (SDL_RectEquals(&px, &clip_)) return;
    clip_ = px;
    if (px.w > 0 && px.h > 0) SDL_RenderSetClipRect(r_, &px);
}

void Painter::Evict() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > kSpriteKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------
// Sprites

Painter::SpriteTex* Painter::SpriteTexture(const engine::Sprite& sprite, float pixelScale) {
    if (sprite.file.empty() || failed_.count(sprite.file)) return nullptr;
    engine::Vec2 native = sprite.nativeSize;
    if (native.x <= 0 || native.y <= 0) native = {100, 100};
    std::string key;
    int rasterW = 0;
    if (sprite.isSvg) {
        // Rasterised at the very pixel size it is drawn at, so drawing is a plain copy.
        // A sprite whose size keeps changing (a pulse, a zoom) would make a texture
        // every frame: after a few new sizes in a second it moves to quarter-octave
        // steps (at most 19% larger than drawn) until it settles again.
        float s = std::max(pixelScale, 1.f / 64);
        auto& churn = churn_[sprite.file];
        bool moving = churn.until >= frame_;
        float bucket = moving ? std::exp2(std::ceil(std::log2(s) * 4.f) / 4.f) : s;
        float longest = std::max(native.x, native.y) * bucket;
        if (longest > kMaxTexture) bucket *= kMaxTexture / longest;
        rasterW = std::max(1, static_cast<int>(std::lround(native.x * bucket)));
        key = sprite.file + '@' + std::to_string(rasterW);
        if (!sprites_.count(key)) {
            if (frame_ - churn.since > 60) {
                churn.since = frame_;
                churn.count = 0;
            }
            if (++churn.count > 4 && !moving) {
                churn.until = frame_ + 120;
                bucket = std::exp2(std::ceil(std::log2(s) * 4.f) / 4.f);
                longest = std::max(native.x, native.y) * bucket;
                if (longest > kMaxTexture) bucket *= kMaxTexture / longest;
                rasterW = std::max(1, static_cast<int>(std::ceil(native.x * bucket)));
                key = sprite.file + '@' + std::to_string(rasterW);
            } else if (moving) {
                churn.until = frame_ + 120;
            }
        }
    } else {
        key = sprite.file;
    }
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Surface* surf = nullptr;
    if (sprite.isSvg) {
        if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, rasterW, 0);
            SDL_RWclose(rw);
        }
    } else {
        surf = IMG_Load(sprite.file.c_str());
    }
    if (!surf) {
        engine::Log::Error("image: cannot read " + sprite.file + ": " + IMG_GetError());
        failed_[sprite.file] = true;
        return nullptr;
    }
    // Opaque pictures (backgrounds) are copied without blending: the largest
    // sprites of a frame then cost the least.
    bool opaque = false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        opaque = true;
        for (int y = 0; y < argb->h && opaque; ++y) {
            auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
    }
    // The loader's byte order (ABGR) makes every blit convert pixel by pixel. Opaque
    // pictures, the largest of a frame, are kept in the output's own format and then
    // drawn as plain copies. Blended ones stay as loaded: SDL's blend for pictures
    // in the output's byte order rounds differently (edges move by 1/255), and the
    // game's pictures must not change.
    // Each copy goes as soon as the next exists: a big picture is held twice at most
    // while it loads, never three or four times.
    if (opaque && argb && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && Supports(outputFormat_)) {
        SDL_FreeSurface(surf);
        surf = std::exchange(argb, nullptr);
        if (outputFormat_ != SDL_PIXELFORMAT_ARGB8888) {
            if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surf, outputFormat_, 0)) {
                SDL_FreeSurface(surf);
                surf = same;
            }
        }
    }
    if (argb) SDL_FreeSurface(argb);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    SpriteTex st{tex, surf->w, surf->h, frame_, opaque, sprite.file};
    SDL_FreeSurface(surf);
    if (!tex) {
        engine::Log::Error("image: no texture for " + sprite.file + ": " + SDL_GetError());
        failed_[sprite.file] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return &(sprites_[key] = st);
}

namespace {
// Splits [from, from + length] of a texture axis at whole numbers: each piece is the
// part of the picture it shows (within 0..1) and the share of the drawn length it takes.
struct UvPiece {
    float t0, t1;  // texture fractions within one copy of the picture
    float f0, f1;  // fractions of the drawn rectangle
};
std::vector<UvPiece> WrapAxis(float from, float length) {
    std::vector<UvPiece> out;
    const float to = from + length;
    for (float a = from; a < to - 1e-6f && out.size() < 16;) {
        const float cell = std::floor(a);
        const float b = std::min(to, cell + 1);
        out.push_back({a - cell, b - cell, (a - from) / length, (b - from) / length});
        a = b;
    }
    return out;
}
}  // namespace

void Painter::DrawSprite(const engine::DrawCommand& c) {
    if (!c.sprite || c.color.a <= 0) return;
    if (c.fill != engine::DrawCommand::FillNone && c.fillAmount <= 0) return;
    if (c.local.w == 0 || c.local.h == 0) return;
    // A texture rectangle past the picture's edges repeats the picture, as a scrolling
    // background moves it: drawn as the pieces of the copies it covers.
    const engine::Rect& u = c.uv;
    if (c.fill == engine::DrawCommand::FillNone && u.w > 0 && u.h > 0 && u.w <= 12 && u.h <= 12 &&
        (u.x < 0 || u.y < 0 || u.x + u.w > 1 + 1e-6f || u.y + u.h > 1 + 1e-6f)) {
        for (const UvPiece& px : WrapAxis(u.x, u.w))
            for (const UvPiece& py : WrapAxis(u.y, u.h)) {
                engine::DrawCommand piece = c;
                piece.uv = engine::Rect{px.t0, py.t0, px.t1 - px.t0, py.t1 - py.t0};
                piece.local = engine::Rect{c.local.x + px.f0 * c.local.w, c.local.y + py.f0 * c.local.h,
                                           (px.f1 - px.f0) * c.local.w, (py.f1 - py.f0) * c.local.h};
                DrawSprite(piece);
            }
        return;
    }
    Mapping map = MapOf(c, view_);
    engine::Vec2 sf = map.m.ScaleFactors();
    engine::Vec2 native = c.sprite->nativeSize;
    if (native.x <= 0 || native.y <= 0) native = {100, 100};
    // The pixel size the sprite's whole picture has on screen at this draw.
    float uw = std::max(std::fabs(c.uv.w), 1e-3f), uh = std::max(std::fabs(c.uv.h), 1e-3f);
    float need =
        std::max(std::fabs(c.local.w) * sf.x / uw / native.x, std::fabs(c.local.h) * sf.y / uh / native.y);
    SpriteTex* st = SpriteTexture(*c.sprite, need);
    if (!st) return;
    SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(st->tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(st->tex, col.a);
    SDL_SetTextureBlendMode(st->tex,
                            st->opaque && col.a == 255 && c.fill != engine::DrawCommand::FillRadial360
                                ? SDL_BLENDMODE_NONE
                                : SDL_BLENDMODE_BLEND);

    // The part of the rectangle (and of the picture) a fill keeps. Texture
    // coordinates run from the picture's top-left corner, like the canvas.
    engine::Rect dst = c.local;
    engine::Rect uv = c.uv;
    float amount = engine::Clamp01(c.fillAmount);
    if (c.fill == engine::DrawCommand::FillHorizontal) {
        if (c.fillOrigin == 1) {  // grows from the right edge
            dst.x += dst.w * (1 - amount);
            uv.x += uv.w * (1 - amount);
        }
        dst.w *= amount;
        uv.w *= amount;
    } else if (c.fill == engine::DrawCommand::FillVertical) {
        if (c.fillOrigin == 0) {  // grows from the bottom edge
            dst.y += dst.h * (1 - amount);
            uv.y += uv.h * (1 - amount);
        }
        dst.h *= amount;
        uv.h *= amount;
    } else if (c.fill == engine::DrawCommand::FillRadial360 && amount < 1) {
        // A pie from the centre: the start direction by origin (bottom, right, top,
        // left), swept clockwise or not. The fan's outer points are where the sweep
        // starts and ends plus every corner between, so the edges stay straight.
        const float start[4] = {180, 90, 0, 270};
        float a0 = start[std::clamp(c.fillOrigin, 0, 3)];
        float sweep = 360 * amount * (c.fillClockwise ? 1 : -1);
        engine::Vec2 ctr = c.local.Center();
        float hw = c.local.w / 2, hh = c.local.h / 2;
        auto dirAt = [](float deg) {
            float r = deg * 3.14159265358979f / 180.f;
            return engine::Vec2{std::sin(r), -std::cos(r)};  // 0 = up, 90 = right (y down)
        };
        auto edgePoint = [&](float deg) {
            engine::Vec2 d = dirAt(deg);
            float tx = std::fabs(d.x) > 1e-6f ? std::fabs(hw / d.x) : 1e30f;
            float ty = std::fabs(d.y) > 1e-6f ? std::fabs(hh / d.y) : 1e30f;
            return ctr + d * std::min(tx, ty);
        };
        std::vector<float> angles{a0};
        float cornerDeg[4];
        const engine::Vec2 corners[4] = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
        for (int k = 0; k < 4; ++k)
            cornerDeg[k] =
                std::fmod(std::atan2(corners[k].x, -corners[k].y) * 180.f / 3.14159265358979f + 360.f, 360.f);
        std::vector<float> between;
        for (float cd : cornerDeg) {
            // How far along the sweep this corner lies.
            float along =
                c.fillClockwise ? std::fmod(cd - a0 + 720.f, 360.f) : std::fmod(a0 - cd + 720.f, 360.f);
            if (along > 0 && along < std::fabs(sweep)) between.push_back(along);
        }
        std::sort(between.begin(), between.end());
        for (float along : between) angles.push_back(a0 + (c.fillClockwise ? along : -along));
        angles.push_back(a0 + sweep);
        auto uvOf = [&](engine::Vec2 p) {
            float fx = (p.x - c.local.x) / c.local.w, fy = (p.y - c.local.y) / c.local.h;
            return engine::Vec2{(c.uv.x + fx * c.uv.w), (c.uv.y + fy * c.uv.h)};
        };
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        engine::Vec2 cu = uvOf(ctr);
        v.push_back(Vertex(map.m, ctr.x, ctr.y, col, cu.x, cu.y));
        for (float deg : angles) {
            engine::Vec2 p = edgePoint(deg);
            engine::Vec2 pu = uvOf(p);
            v.push_back(Vertex(map.m, p.x, p.y, col, pu.x, pu.y));
        }
        for (int k = 1; k + 1 < static_cast<int>(v.size()); ++k) idx.insert(idx.end(), {0, k, k + 1});
        SDL_SetTextureColorMod(st->tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(st->tex, 255);
        Touch(v.data(), static_cast<int>(v.size()));
        SDL_RenderGeometry(r_, st->tex, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        return;
    }
    if (dst.w <= 0 || dst.h <= 0) return;

    if (map.axisAligned) {
        engine::Vec2 p0 = map.m.Apply({dst.x, dst.y}), p1 = map.m.Apply({dst.x + dst.w, dst.y + dst.h});
        int flip = SDL_FLIP_NONE;
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip |= SDL_FLIP_VERTICAL;
        }
        SDL_FRect d{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        bool whole = uv.x == 0 && uv.y == 0 && uv.w == 1 && uv.h == 1;
        SDL_Rect src{static_cast<int>(std::lround(uv.x * st->w)), static_cast<int>(std::lround(uv.y * st->h)),
                     std::max(1, static_cast<int>(std::lround(uv.w * st->w))),
                     std::max(1, static_cast<int>(std::lround(uv.h * st->h)))};
        // Within a pixel of the texture's own size: copy it unscaled on whole pixels,
        // which is both sharper and several times faster than a filtered stretch.
        if (std::fabs(d.w - src.w) < 1.f && std::fabs(d.h - src.h) < 1.f) {
            d = SDL_FRect{std::round(d.x + (d.w - src.w) / 2), std::round(d.y + (d.h - src.h) / 2),
                          static_cast<float>(src.w), static_cast<float>(src.h)};
        }
        Touch(d);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, st->tex, whole ? nullptr : &src, &d);
        else
            SDL_RenderCopyExF(r_, st->tex, whole ? nullptr : &src, &d, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned or sheared: two textured triangles, the vertices carry the tint.
    SDL_SetTextureColorMod(st->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(st->tex, 255);
    SDL_Vertex v[4] = {Vertex(map.m, dst.x, dst.y, col, uv.x, uv.y),
                       Vertex(map.m, dst.x + dst.w, dst.y, col, uv.x + uv.w, uv.y),
                       Vertex(map.m, dst.x + dst.w, dst.y + dst.h, col, uv.x + uv.w, uv.y + uv.h),
                       Vertex(map.m, dst.x, dst.y + dst.h, col, uv.x, uv.y + uv.h)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Touch(v, 4);
    SDL_RenderGeometry(r_, st->tex, v, 4, idx, 6);
}

void Painter::DrawSolid(const engine::DrawCommand& c) {
    if (c.color.a <= 0) return;
    Mapping map = MapOf(c, view_);
    SDL_Color col = ToSdl(c.color);
    const engine::Rect& l = c.local;
    if (map.axisAligned) {
        engine::Vec2 p0 = map.m.Apply({l.x, l.y}), p1 = map.m.Apply({l.x + l.w, l.y + l.h});
        SDL_FRect d{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                    std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawBlendMode(r_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
        Touch(d);
        SDL_RenderFillRectF(r_, &d);
        return;
    }
    SDL_Vertex v[4] = {Vertex(map.m, l.x, l.y, col, 0, 0), Vertex(map.m, l.x + l.w, l.y, col, 0, 0),
                       Vertex(map.m, l.x + l.w, l.y + l.h, col, 0, 0),
                       Vertex(map.m, l.x, l.y + l.h, col, 0, 0)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Touch(v, 4);
    SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

// ---------------------------------------------------------------------------
// Text

TTF_Font* Painter::Font(int px, bool bold, int outline) {
    OpenFace& face = faces_[bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        const FaceInfo& info = TextFace(lang_);
        if (!info.file.empty() && InitTtf())
            face.face =
                bold ? OpenSharedFace(info.boldFile, info.boldIndex) : OpenSharedFace(info.file, info.index);
    }
    if (!face.face) {
        fontMissing_ = true;
        return nullptr;
    }
    // The texts themselves stay cached as textures.
    return face.face->At(px, outline);
}

Painter::TextTex* Painter::TextTexture(const engine::DrawCommand& c, int px, int wrapPx, int outlinePx,
                                       float spanAlpha) {
    keyBuf_.clear();
    keyBuf_ += std::to_string(px);
    keyBuf_ += '|';
    keyBuf_ += std::to_string(wrapPx);
    keyBuf_ += '|';
    keyBuf_ += std::to_string(static_cast<int>(c.alignment));
    keyBuf_ += c.bold ? 'b' : 'n';
    keyBuf_ += std::to_string(static_cast<int>(c.lineSpacing * 100));
    keyBuf_ += '|';
    if (outlinePx > 0) {
        SDL_Color o = ToSdl(c.outline);
        keyBuf_.append(reinterpret_cast<const char*>(&o), sizeof o);
        keyBuf_ += std::to_string(outlinePx);
    }
    for (const auto& s : c.spans) {
        engine::Color n = s.color;
        n.a /= spanAlpha;
        SDL_Color col = ToSdl(n);
        keyBuf_ += '\x1f';
        keyBuf_.append(reinterpret_cast<const char*>(&col), sizeof col);
        keyBuf_ += s.text;
    }
    if (auto it = texts_.find(keyBuf_); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }

    TTF_Font* font = Font(px, c.bold, 0);
    TextTex entry{nullptr, 0, 0, outlinePx, frame_};
    if (!font) return &(texts_[keyBuf_] = entry);
    ++textRenders_;
    auto measure = [&](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    std::vector<LayoutLine> lines = BreakLines(c.spans, c.wrap ? wrapPx : 0, measure);
    int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * c.lineSpacing)));
    int height = TTF_FontHeight(font);
    int blockW = 0;
    for (const auto& l : lines) blockW = std::max(blockW, l.width);
    int blockH = static_cast<int>(lines.size() - 1) * skip + height;
    if (blockW <= 0 || blockH <= 0) return &(texts_[keyBuf_] = entry);
    int W = std::min(blockW + 2 * outlinePx, kMaxTexture), H = std::min(blockH + 2 * outlinePx, kMaxTexture);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return &(texts_[keyBuf_] = entry);
    SDL_FillRect(canvas, nullptr, 0);
    int col = static_cast<int>(c.alignment) % 3;  // 0 left, 1 centre, 2 right
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        int lx = col == 0 ? 0 : col == 1 ? (blockW - line.width) / 2 : blockW - line.width;
        int ly = static_cast<int>(li) * skip;
        // Outline of the whole line under its glyphs, so neighbours do not cover each other.
        for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
            // The same face draws the outline and the glyphs, set for each pass.
            TTF_Font* passFont = Font(px, c.bold, pass == 0 ? outlinePx : 0);
            if (!passFont) continue;
            for (const auto& piece : line.pieces) {
                if (piece.text.empty()) continue;
                SDL_Color fg = ToSdl(pass == 0 ? c.outline : piece.color);
                fg.a = 255;
                SDL_Surface* g = TTF_RenderUTF8_Blended(passFont, piece.text.c_str(), fg);
                if (!g) continue;
                SDL_Surface* argb = g->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? g
                                        : SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    float alpha = pass == 0 ? c.outline.a : piece.color.a / spanAlpha;
                    if (alpha < 1) {
                        for (int y = 0; y < argb->h; ++y) {
                            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) +
                                                                  y * argb->pitch);
                            for (int x = 0; x < argb->w; ++x) {
                                Uint32 a = static_cast<Uint32>(std::lround((row[x] >> 24) * alpha));
                                row[x] = (row[x] & 0x00FFFFFF) | (a << 24);
                            }
                        }
                    }
                    int off = pass == 0 ? 0 : outlinePx;
                    BlendOver(argb, canvas, lx + piece.x + off, ly + off);
                    if (argb != g) SDL_FreeSurface(argb);
                }
                SDL_FreeSurface(g);
            }
        }
    }
    entry.tex = SDL_CreateTextureFromSurface(r_, canvas);
    entry.w = W;
    entry.h = H;
    SDL_FreeSurface(canvas);
    if (entry.tex) {
        SDL_SetTextureBlendMode(entry.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.tex, SDL_ScaleModeLinear);
    }
    return &(texts_[keyBuf_] = entry);
}

float Painter::FittedSize(const engine::DrawCommand& c, engine::Vec2 sf) {
    std::string key;
    for (const auto& s : c.spans) key += s.text;
    char dims[160];
    std::snprintf(dims, sizeof dims, "|%g|%g|%g|%g|%g|%g|%d|%d", c.fontSize, c.fitFloor, c.local.w, c.local.h,
                  sf.x, sf.y, c.wrap ? 1 : 0, c.bold ? 1 : 0);
    key += dims;
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (!fitMeasure_) fitMeasure_ = std::make_unique<TextMeasurer>();
    if (fitted_.size() > 4096) fitted_.clear();  // texts that come and go (counters)
    return fitted_[key] = FittedFontSize(*fitMeasure_, c, sf);
}

void Painter::DrawText(const engine::DrawCommand& command) {
    if (command.spans.empty() || fontMissing_) return;
    Mapping map = MapOf(command, view_);
    engine::Vec2 sf = map.m.ScaleFactors();
    if (sf.x <= 0 || sf.y <= 0) return;
    engine::DrawCommand fitted;
    const bool fits = command.fitFloor > 0;
    if (fits) {
        fitted = command;
        fitted.fontSize = FittedSize(command, sf);
    }
    const engine::DrawCommand& c = fits ? fitted : command;
    // Size and line width as the label check measures them (TextMeasure).
    const TextPixels pixels = PixelsOf(c, sf);
    const int px = pixels.px;
    int outlinePx = 0;
    if (c.outline.a > 0) outlinePx = std::max(1, static_cast<int>(std::lround(px * 0.07f)));
    // Texts fade by their colour's alpha (a blinking prompt): the texture keeps the
    // spans relative to the most opaque one and the fade is applied when drawing, so
    // a fading text is rendered once, not every frame.
    float spanAlpha = 0;
    for (const auto& s : c.spans) spanAlpha = std::max(spanAlpha, s.color.a);
    if (spanAlpha <= 0) return;
    TextTex* t = TextTexture(c, px, pixels.wrapPx, outlinePx, spanAlpha);
    if (!t || !t->tex) return;
    // The glyph block in local units, placed in the rectangle by the alignment; the
    // outline margin hangs outside it.
    float bw = (t->w - 2 * t->pad) / sf.x, bh = (t->h - 2 * t->pad) / sf.y;
    int col = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
    float x = c.local.x + (col == 0 ? 0 : col == 1 ? (c.local.w - bw) / 2 : c.local.w - bw);
    float y = c.local.y + (row == 0 ? 0 : row == 1 ? (c.local.h - bh) / 2 : c.local.h - bh);
    float padX = t->pad / sf.x, padY = t->pad / sf.y;
    engine::Rect d{x - padX, y - padY, t->w / sf.x, t->h / sf.y};
    Uint8 alpha = Byte(spanAlpha);
    if (map.axisAligned) {
        engine::Vec2 p0 = map.m.Apply({d.x, d.y});
        // Whole pixels keep small text sharp: the texture was made at this size.
        SDL_FRect r{std::round(p0.x), std::round(p0.y), static_cast<float>(t->w), static_cast<float>(t->h)};
        if (map.m.a < 0) r.x -= t->w;
        if (map.m.d < 0) r.y -= t->h;
        SDL_SetTextureAlphaMod(t->tex, alpha);
        Touch(r);
        SDL_RenderCopyF(r_, t->tex, nullptr, &r);
        return;
    }
    SDL_SetTextureAlphaMod(t->tex, 255);
    SDL_Color vc{255, 255, 255, alpha};
    SDL_Vertex v[4] = {Vertex(map.m, d.x, d.y, vc, 0, 0), Vertex(map.m, d.x + d.w, d.y, vc, 1, 0),
                       Vertex(map.m, d.x + d.w, d.y + d.h, vc, 1, 1),
                       Vertex(map.m, d.x, d.y + d.h, vc, 0, 1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Touch(v, 4);
    SDL_RenderGeometry(r_, t->tex, v, 4, idx, 6);
}

}  // namespace sdlbackend

// Drawing costs through the real renderer on a software surface (what a machine
// without a GPU draws with): a busy frame, one cached text, one sprite.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"

namespace {

// Each benchmark builds its own Target, so it starts with a new painter. The painter draws through
// the renderer and the renderer writes into the surface's pixels, which fixes the order of
// building and the reverse order of teardown.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdlbackend::Painter> painter;
    sdlbackend::View view;
    Target() {
        sdlbackend::InitVideo(true);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<sdlbackend::Painter>(renderer);
        view = sdlbackend::FitCanvas({720, 1280}, 720, 1280);
    }
    ~Target() {
        // Members are destroyed only after this body has run, so without the reset the painter
        // would outlive the renderer it was given.
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The game's own art, so the figures are those of real pictures.
std::vector<engine::SpritePtr> Sprites() {
    std::vector<engine::SpritePtr> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception; callers must then handle an empty list.
    for (auto& e : std::filesystem::recursive_directory_iterator(ZINDORRA_SOURCE_RESOURCES "/Texture", ec)) {
        if (e.path().extension() != ".svg") continue;
        auto size = engine::ReadImageSize(e.path().string());
        if (!size) continue;
        auto s = std::make_shared<engine::Sprite>();
        s->file = e.path().string();
        s->path = e.path().stem().string();
        s->nativeSize = *size;
        s->isSvg = true;
        out.push_back(s);
    }
    return out;
}

// The rectangle stays at its own origin and the position goes into toCanvas, so a caller can
// multiply a rotation or scale onto it afterwards.
engine::DrawCommand SpriteAt(engine::SpritePtr s, float x, float y, float w, float h) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Sprite;
    c.sprite = std::move(s);
    c.local = {0, 0, w, h};
    c.toCanvas = engine::Affine::Translate({x, y});
    return c;
}

engine::DrawCommand TextAt(const std::string& text, float x, float y) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Text;
    c.local = {0, 0, 200, 40};
    c.toCanvas = engine::Affine::Translate({x, y});
    c.spans = {{text, engine::Color::Hex(0x3b2416)}};
    c.fontSize = 26;
    c.alignment = engine::TextAnchor::MiddleCenter;
    return c;
}

// About what a busy shift shows: 150 sprites (a background, some turned, some
// filled) and 30 texts.
engine::DrawList BusyList(const std::vector<engine::SpritePtr>& sprites) {
    // The sprites must not be empty, or the modulo by small.size() below would divide by zero.
    engine::DrawList list;
    // A full-canvas background first, as every scene has, then the pieces on it,
    // each at its own shape.
    for (const auto& s : sprites)
        if (s->nativeSize.x >= 720) {
            list.push_back(SpriteAt(s, 0, 0, 720, 1280));
            break;
        }
    std::vector<engine::SpritePtr> small;
    for (const auto& s : sprites)
        if (s->nativeSize.x < 720) small.push_back(s);
    if (small.empty()) small = sprites;
    // The list's length is also the index, so the total is 150 with or without a background; with
    // one, i starts at 1.
    while (list.size() < 150) {
        int i = static_cast<int>(list.size());
        const auto& s = small[i % small.size()];
        // Width is capped at 160 and height follows the shape: 320 x 240 becomes 160 x 120.
        float w = std::min(s->nativeSize.x, 160.f), h = w * s->nativeSize.y / s->nativeSize.x;
        // Positions come from the index alone, so they repeat from run to run: i = 12 lands at x =
        // 636 % 620 = 16, y = 1164.
        auto c = SpriteAt(s, static_cast<float>((i * 53) % 620), static_cast<float>((i * 97) % 1180), w, h);
        // For i = 13 this is 15 * 6 = 90; for i = 63 it is 0, so that one stays upright.
        if (i % 10 == 3) c.toCanvas = c.toCanvas * engine::Affine::Rotate(15.f * (i % 7));
        if (i % 10 == 5) {
            c.fill = engine::DrawCommand::FillRadial360;
            c.fillAmount = 0.6f;
        }
        if (i % 10 == 7) {
            c.fill = engine::DrawCommand::FillHorizontal;
            c.fillAmount = 0.4f;
        }
        list.push_back(c);
    }
    const char* words[] = {"12,345", "Rare", "ミディアム", "웰던", "x3", "Fever!"};
    for (int i = 0; i < 30; ++i)
        list.push_back(
            TextAt(words[i % 6], static_cast<float>((i * 71) % 520), static_cast<float>((i * 131) % 1240)));
    return list;
}

void BM_BusyFrame(benchmark::State& state) {
    Target t;
    auto sprites = Sprites();
    // SkipWithError does not leave the function, so the return is needed to keep BusyList from an
    // empty list.
    if (sprites.empty()) {
        state.SkipWithError("no SVG art under resources/Texture");
        return;
    }
    auto list = BusyList(sprites);
    t.painter->Paint(list, {720, 1280}, t.view);  // rasterise and render text once
    SDL_RenderFlush(t.renderer);
    for (auto _ : state) {
        t.painter->Paint(list, {720, 1280}, t.view);
        // SDL may queue render calls; flushing makes the software renderer carry them out inside
        // the timed iteration.
        SDL_RenderFlush(t.renderer);
    }
    // These two figures are written by hand and must follow the counts in BusyList.
    state.counters["sprites"] = 150;
    state.counters["texts"] = 30;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The floor of a frame: clearing the 720 x 1280 picture alone.
void BM_ClearOnly(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        t.painter->Paint({}, {720, 1280}, t.view);
        SDL_RenderFlush(t.renderer);
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_CachedText(benchmark::State& state) {
    Target t;
    auto c = TextAt("Touch to start", 260, 600);
    t.painter->Begin({720, 1280}, t.view);
    // The first draw happens before timing, so the loop measures repeat draws only; Begin and End
    // also stay outside it.
    t.painter->Execute(c);
    SDL_RenderFlush(t.renderer);
    for (auto _ : state) {
        t.painter->Execute(c);
        SDL_RenderFlush(t.renderer);
    }
    t.painter->End();
    state.counters["renders"] = static_cast<double>(t.painter->textRenders());  // 1: drawn from the cache
}
BENCHMARK(BM_CachedText)->Unit(benchmark::kMicrosecond);

// A text that changes every frame (a running clock): layout and glyphs each time.
void BM_NewText(benchmark::State& state) {
    Target t;
    int n = 0;
    t.painter->Begin({720, 1280}, t.view);
    for (auto _ : state) {
        // The number differs from the one before on every pass and wraps to 0 after 99999, keeping
        // the text to five digits at most.
        t.painter->Execute(TextAt(std::to_string(n++ % 100000), 260, 600));
        SDL_RenderFlush(t.renderer);
    }
    t.painter->End();
}
BENCHMARK(BM_NewText)->Unit(benchmark::kMicrosecond);

void BM_Sprite(benchmark::State& state) {
    Target t;
    auto sprites = Sprites();
    if (sprites.empty()) {
        state.SkipWithError("no SVG art under resources/Texture");
        return;
    }
    // Directory order is unspecified, so the first sprite may differ between machines; the label
    // set below tells which one was measured.
    auto s = sprites.front();
    // The benchmark's argument is a percentage: 130 gives 1.3, so a 200 x 100 sprite covers 260 x
    // 130 while its local rectangle keeps the native size.
    float scale = state.range(0) / 100.f;
    auto c = SpriteAt(s, 100, 100, s->nativeSize.x, s->nativeSize.y);
    c.toCanvas = c.toCanvas * engine::Affine::Scale({scale, scale});
    t.painter->Begin({720, 1280}, t.view);
    t.painter->Execute(c);
    SDL_RenderFlush(t.renderer);
    for (auto _ : state) {
        t.painter->Execute(c);
        SDL_RenderFlush(t.renderer);
    }
    t.painter->End();
    state.SetLabel(s->path + " at " + std::to_string(state.range(0)) + "%");
}
BENCHMARK(BM_Sprite)->Arg(100)->Arg(130)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "platform/sdl/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/TextLayout.h"

namespace sdlbackend {

TextPixels PixelsOf(const engine::DrawCommand& c, engine::Vec2 sf) {
    TextPixels p;
    p.px = std::clamp(static_cast<int>(std::lround(c.fontSize * sf.y)), 1, 512);
    // The face comes in whole pixel sizes, so the text is drawn a little larger or
    // smaller than the design asks (23 px for 30 at 0.75). Break lines in that same
    // proportion, or a label that fits at one window size wraps at another.
    float rounding = c.fontSize > 0 ? p.px / (c.fontSize * sf.y) : 1.f;
    // Glyph advances are rounded to whole pixels too, more so at small sizes: an eighth
    // of an em of slack keeps a label that just fits the design on one line.
    int wrapPx = static_cast<int>(std::floor(c.local.w * sf.x * rounding + 0.5f)) + p.px / 8;
    p.wrapPx = c.wrap ? std::max(wrapPx, 1) : 0;
    return p;
}

bool FitsBox(const engine::DrawCommand& c, const TextExtent& e, engine::Vec2 sf) {
    const float slack = static_cast<float>(e.pixels.px / 8);
    const bool wide = !c.wrap && e.width > c.local.w * sf.x + slack;
    const bool tall = e.height > c.local.h * sf.y + slack;
    return !wide && !tall && !e.wordCut;
}

float FittedFontSize(TextMeasurer& m, const engine::DrawCommand& c, engine::Vec2 sf) {
    if (c.fitFloor <= 0 || c.fitFloor >= c.fontSize) return c.fontSize;
    engine::DrawCommand t = c;
    // No more lines than as designed: a label on one line stays on one line, larger.
    t.fontSize = c.fitFloor;
    const int designLines = m.Measure(t, sf).lines;
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i) {
        t.fontSize = c.fontSize - (c.fontSize - c.fitFloor) * static_cast<float>(i) / kSteps;
        const TextExtent e = m.Measure(t, sf);
        if (e.lines <= designLines && FitsBox(t, e, sf)) return t.fontSize;
    }
    return c.fitFloor;
}

TextMeasurer::TextMeasurer() {
    const FaceInfo& info = TextFace();
    if (info.file.empty() || !InitTtf()) return;
    faces_[0] = TTF_OpenFontIndex(info.file.c_str(), 30, info.index);
    faces_[1] = TTF_OpenFontIndex(info.boldFile.c_str(), 30, info.boldIndex);
    if (!faces_[1]) faces_[1] = faces_[0];
    sizes_[0] = sizes_[1] = 30;
    for (auto* f : faces_)
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
}

TextMeasurer::~TextMeasurer() {
    if (faces_[1] && faces_[1] != faces_[0]) TTF_CloseFont(faces_[1]);
    if (faces_[0]) TTF_CloseFont(faces_[0]);
}

TTF_Font* TextMeasurer::Face(int px, bool bold) {
    int i = bold ? 1 : 0;
    if (!faces_[i]) return nullptr;
    if (sizes_[i] != px) {
        if (TTF_SetFontSize(faces_[i], px) != 0) return nullptr;
        sizes_[i] = px;
        if (faces_[1] == faces_[0]) sizes_[1 - i] = px;
    }
    return faces_[i];
}

TextExtent TextMeasurer::Measure(const engine::DrawCommand& c, engine::Vec2 sf) {
    TextExtent e;
    e.pixels = PixelsOf(c, sf);
    TTF_Font* font = Face(e.pixels.px, c.bold);
    if (!font || c.spans.empty()) return e;
    auto measure = [&](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    auto lines = BreakLines(c.spans, e.pixels.wrapPx, measure);
    for (const auto& l : lines) e.width = std::max(e.width, l.width);
    e.lines = static_cast<int>(lines.size());
    int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * c.lineSpacing)));
    e.height = (e.lines - 1) * skip + e.pixels.px;
    if (e.pixels.wrapPx > 0) {
        // A word that runs past the line is cut where it must be: the line fits, the
        // word does not read.
        std::string all;
        for (const auto& s : c.spans) all += s.text;
        std::string word;
        bool breaksAnywhere = false;
        auto endWord = [&] {
            if (!word.empty() && !breaksAnywhere && measure(word) > e.pixels.wrapPx) e.wordCut = true;
            word.clear();
            breaksAnywhere = false;
        };
        for (size_t i = 0; i < all.size();) {
            size_t start = i;
            char32_t cp = NextCodePoint(all, i);
            if (cp == U' ' || cp == U'\n' || cp == U'\t') {
                endWord();
                continue;
            }
            breaksAnywhere |= BreaksAnywhere(cp);
            word.append(all, start, i - start);
        }
        endWord();
    }
    return e;
}

}  // namespace sdlbackend

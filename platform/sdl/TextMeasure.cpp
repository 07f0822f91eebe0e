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
    // A label in a box of one line (a button's, with its margins) stays on one line,
    // larger. A wrapping text whose box is made for more lines (a paragraph, a caption:
    // two and a half ems high or more) may take more of them, as far as the box reaches.
    t.fontSize = c.fitFloor;
    const TextExtent design = m.Measure(t, sf);
    const bool moreLines =
        c.wrap && design.lines > 0 &&
        (design.lines > 1 || c.local.h * sf.y >= 2.5f * static_cast<float>(design.pixels.px));
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i) {
        t.fontSize = c.fontSize - (c.fontSize - c.fitFloor) * static_cast<float>(i) / kSteps;
        const TextExtent e = m.Measure(t, sf);
        if ((moreLines || e.lines <= design.lines) && FitsBox(t, e, sf)) return t.fontSize;
    }
    return c.fitFloor;
}

namespace {
// Letters that make up one word with their neighbours of the same kind.
enum class WordKind { None, Latin, Katakana };
WordKind KindOf(char32_t cp) {
    if ((cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
        (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x4FF))
        return WordKind::Latin;
    return Katakana(cp) ? WordKind::Katakana : WordKind::None;
}
char32_t LastCodePoint(const std::string& s) {
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    if (i > 0) --i;
    return i < s.size() ? NextCodePoint(s, i) : 0;
}
}  // namespace

bool WordBrokenAcrossLines(const std::vector<engine::TextSpan>& spans, const std::vector<LayoutLine>& lines) {
    std::string all;
    for (const auto& s : spans) all += s.text;
    // The lines are the text in order, less the spaces and line ends where they broke:
    // a line that goes on at once where the last stopped was broken inside a run.
    size_t at = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string text;
        for (const auto& p : lines[k].pieces) text += p.text;
        size_t found = all.find(text, at);
        if (found == std::string::npos) return false;  // not laid out from this text
        at = found + text.size();
        if (k + 1 == lines.size() || text.empty() || at >= all.size()) continue;
        char c = all[at];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        size_t next = at;
        WordKind before = KindOf(LastCodePoint(text)), after = KindOf(NextCodePoint(all, next));
        if (before != WordKind::None && before == after) return true;
    }
    return false;
}

TextMeasurer::TextMeasurer() {
    const FaceInfo& info = TextFace();
    if (info.file.empty() || !InitTtf()) return;
    faces_[0] = OpenSharedFace(info.file, info.index);
    faces_[1] = OpenSharedFace(info.boldFile, info.boldIndex);
    if (!faces_[1]) faces_[1] = faces_[0];
}

TextMeasurer::~TextMeasurer() = default;

TTF_Font* TextMeasurer::Face(int px, bool bold) {
    const auto& face = faces_[bold ? 1 : 0];
    return face ? face->At(px, 0) : nullptr;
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
    if (e.pixels.wrapPx > 0) e.wordCut = WordBrokenAcrossLines(c.spans, lines);
    return e;
}

}  // namespace sdlbackend

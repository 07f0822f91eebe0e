#pragma once
// How big a text comes out on screen, without drawing it: the same face, pixel size,
// line width and line breaking the painter uses. The label check of the test suite
// measures every text of every screen with it.
#include <SDL_ttf.h>

#include <memory>
#include <vector>

#include "platform/engine/Render.h"
#include "platform/sdl/TextLayout.h"

namespace sdlbackend {

// The whole-pixel face size and the line width (pixels) a text command is set at
// when its node is drawn `scale` output pixels per local unit. wrapPx is 0 for a
// text that does not wrap.
struct TextPixels {
    int px = 1;
    int wrapPx = 0;
};
TextPixels PixelsOf(const engine::DrawCommand& c, engine::Vec2 scale);

// The glyph block of a text, in output pixels.
struct TextExtent {
    TextPixels pixels;
    int width = 0;
    // The lines and the height their glyphs need: a line skip between lines and one
    // em for the last, since the face's full height holds accent room no text uses.
    int lines = 0;
    int height = 0;
    // A line ends inside a word: a Latin word or a katakana word was cut in two
    // (because it is longer than the line).
    bool wordCut = false;
};

class TextMeasurer;
class SharedFace;

// Whether a measured text fits its box as the painter draws it (an eighth of an em of
// slack for advances rounded to whole pixels).
bool FitsBox(const engine::DrawCommand& c, const TextExtent& e, engine::Vec2 scale);

// The size a text is drawn at: its own, or for one set larger than designed
// (fitFloor > 0) the largest of a few steps down to the design's that fits its box:
// a label in a box of one line stays on one line; a wrapping text whose box is made
// for more lines may wrap onto more while the box holds them.
float FittedFontSize(TextMeasurer& m, const engine::DrawCommand& c, engine::Vec2 scale);

// Whether a line of `lines` (laid out from `spans`) ends inside a Latin or katakana
// word, so the word reads in two pieces.
bool WordBrokenAcrossLines(const std::vector<engine::TextSpan>& spans, const std::vector<LayoutLine>& lines);

class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;
    // False when no face could be opened (then every extent is empty).
    bool ok() const { return faces_[0] != nullptr; }
    TextExtent Measure(const engine::DrawCommand& c, engine::Vec2 scale);

private:
    TTF_Font* Face(int px, bool bold);
    std::shared_ptr<SharedFace> faces_[2];
};

}  // namespace sdlbackend

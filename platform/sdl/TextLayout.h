#pragma once
// Line breaking of coloured text, apart from any font library so it can be checked
// with a simple width function: Latin-script and katakana words wrap whole, other CJK
// characters one by one, and a word longer than the line is cut where it must be.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Render.h"

namespace sdlbackend {

struct LayoutPiece {
    std::string text;
    engine::Color color;
    int x = 0;  // from the start of the line
    int width = 0;
};

struct LayoutLine {
    std::vector<LayoutPiece> pieces;
    int width = 0;
};

using MeasureFn = std::function<int(const std::string& utf8)>;

// maxWidth <= 0: lines break only at '\n'.
std::vector<LayoutLine> BreakLines(const std::vector<engine::TextSpan>& spans, int maxWidth,
                                   const MeasureFn& measure);

// Whether a code point is set without spaces between words (kana, hanzi, hangul,
// full-width forms), so a line may break before it.
bool BreaksAnywhere(char32_t cp);

// Katakana and its long-vowel mark. Katakana writes loanwords, so a run of it is one
// word that wraps whole, as a Latin word does, and is cut only when longer than the line.
bool Katakana(char32_t cp);

// Decodes one UTF-8 sequence at text[i], advancing i; a broken byte gives U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& i);

}  // namespace sdlbackend

#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

namespace sdlbackend {

// `i` must be below s.size(). Every return moves it on by at least one byte, so a loop over
// malformed text still ends. Example: for E3 81 82, extra is 2, the lead byte leaves 3, and two
// six-bit shifts make 0x3042.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? c : U'\uFFFD';
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Stops at the offending byte instead of skipping it, as it may start a character
            // itself: C3 41 gives U+FFFD, then "A".
            i += k;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

bool Katakana(char32_t cp) {
    return (cp >= 0x30A1 && cp <= 0x30FA) || (cp >= 0x30FC && cp <= 0x30FF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}

namespace {

// Where East Asian text breaks between any two characters, some may not begin a line
// (closing marks, small kana, the long-vowel mark) and some may not end one (opening
// brackets): they stay with their neighbour.
bool NoLineStart(char32_t cp) {
    static constexpr std::u32string_view kMarks =
        U"、。，．・：；？！ー）」』】〉》〕］｝〙〗〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮ"
        U"ヵヶ…‥々〻～";
    return kMarks.find(cp) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t cp) {
    static constexpr std::u32string_view kMarks = U"（「『【〈《〔［｛〘〖〝‘“";
    return kMarks.find(cp) != std::u32string_view::npos;
}
bool LatinCloser(char32_t cp) {
    // strchr also finds the terminating zero, so cp 0 must be ruled out first; the 0x80 bound
    // keeps the cast to char from losing bits.
    return cp != 0 && cp < 0x80 && std::strchr(".,!?:;)]}%", static_cast<char>(cp)) != nullptr;
}

struct Part {
    std::string text;
    engine::Color color;
};
// The unit that wrapping moves as a whole. It has one part per run of colour, and its width stays
// 0 until BreakLines or CutWord measures it.
struct Token {
    enum Kind { Word, Space, Newline } kind = Word;
    std::vector<Part> parts;
    int width = 0;
};

void Append(Token& t, const std::string& bytes, const engine::Color& c) {
    if (!t.parts.empty() && t.parts.back().color == c)
        t.parts.back().text += bytes;
    else
        t.parts.push_back({bytes, c});
}

std::vector<Token> Tokenize(const std::vector<engine::TextSpan>& spans) {
    std::vector<Token> out;
    bool inWord = false;     // the last token is a word that may continue (also into the next span)
    bool glued = false;      // the last token ends with an opening bracket: the next character joins it
    bool eastAsian = false;  // the last token ends with a character that breaks anywhere
    bool katakana = false;   // the last token ends with katakana: more katakana continues the word
    for (const auto& span : spans) {
        size_t i = 0;
        while (i < span.text.size()) {
            size_t start = i;
            char32_t cp = NextCodePoint(span.text, i);
            std::string bytes = span.text.substr(start, i - start);
            if (cp == U'\r') continue;
            const bool afterWord = !out.empty() && out.back().kind == Token::Word;
            if (cp == U'\n') {
                out.push_back({Token::Newline, {}, 0});
                inWord = glued = eastAsian = katakana = false;
            } else if (cp == U' ' || cp == U'\t' || cp == U'\u3000') {
                Token t{Token::Space, {}, 0};
                Append(t, cp == U'\t' ? std::string(" ") : bytes, span.color);
                out.push_back(std::move(t));
                inWord = glued = eastAsian = katakana = false;
            } else if (BreaksAnywhere(cp)) {
                const bool kana = Katakana(cp);
                if (!(afterWord && (glued || NoLineStart(cp) || (kana && katakana))))
                    out.push_back({Token::Word, {}, 0});
                Append(out.back(), bytes, span.color);
                inWord = false;
                glued = NoLineEnd(cp);
                eastAsian = true;
                katakana = kana;
            } else {
                // A full stop or "!" after East Asian text stays on its line too.
                const bool joins = afterWord && (glued || (eastAsian && LatinCloser(cp)));
                if (!inWord && !joins) out.push_back({Token::Word, {}, 0});
                Append(out.back(), bytes, span.color);
                inWord = true;
                glued = eastAsian = katakana = false;
            }
        }
    }
    return out;
}

int Measure(const Token& t, const MeasureFn& measure) {
    int w = 0;
    for (const auto& p : t.parts) w += measure(p.text);
    return w;
}

// Cuts a word that cannot fit any line into pieces that do, character by character.
std::vector<Token> CutWord(const Token& t, int maxWidth, const MeasureFn& measure) {
    std::vector<Token> out;
    Token cur{Token::Word, {}, 0};
    for (const auto& p : t.parts) {
        size_t i = 0;
        while (i < p.text.size()) {
            size_t start = i;
            NextCodePoint(p.text, i);
            Token trial = cur;
            Append(trial, p.text.substr(start, i - start), p.color);
            // Measures the whole trial piece, since kerning can make joined text differ from the
            // sum of its characters.
            int w = Measure(trial, measure);
            // With maxWidth 25 and characters 10 wide, abcde is cut into ab, cd and e. A single
            // character wider than the limit still forms a piece, so cutting always advances.
            if (w > maxWidth && !cur.parts.empty()) {
                cur.width = Measure(cur, measure);
                out.push_back(std::move(cur));
                cur = Token{Token::Word, {}, 0};
                Append(cur, p.text.substr(start, i - start), p.color);
            } else {
                cur = std::move(trial);
            }
        }
    }
    if (!cur.parts.empty()) {
        cur.width = Measure(cur, measure);
        out.push_back(std::move(cur));
    }
    return out;
}

}  // namespace

std::vector<LayoutLine> BreakLines(const std::vector<engine::TextSpan>& spans, int maxWidth,
                                   const MeasureFn& measure) {
    std::vector<Token> tokens = Tokenize(spans);
    for (auto& t : tokens) t.width = t.kind == Token::Newline ? 0 : Measure(t, measure);

    // Tokens per line first, then pieces of one colour each.
    std::vector<std::vector<const Token*>> lines(1);
    std::deque<Token> cutStore;  // pieces of cut words; a deque keeps their addresses
    int x = 0;
    bool wrapped = false;  // the current line began because the previous one was full
    // The line as drawn: a line is shaped whole, and the widths of its tokens measured
    // one by one can add up to less than that (rounded advances, kerning). Near the
    // edge the whole line is measured, so a line of many short tokens (Hangul, kanji)
    // never runs past its box.
    std::string lineText;
    auto newLine = [&](bool byWrap) {
        auto& line = lines.back();
        while (!line.empty() && line.back()->kind == Token::Space) line.pop_back();
        lines.emplace_back();
        x = 0;
        lineText.clear();
        wrapped = byWrap;
    };
    auto overflows = [&](const Token& t) {
        if (x + t.width <= maxWidth - maxWidth / 16) return false;
        std::string whole = lineText;
        for (const auto& p : t.parts) whole += p.text;
        return std::max(x + t.width, measure(whole)) > maxWidth;
    };
    auto add = [&](const Token* t) {
        lines.back().push_back(t);
        x += t->width;
        for (const auto& p : t->parts) lineText += p.text;
    };
    for (const auto& t : tokens) {
        if (t.kind == Token::Newline) {
            newLine(false);
            continue;
        }
        if (maxWidth > 0) {
            if (t.kind == Token::Space && wrapped && lines.back().empty()) continue;
            if (!lines.back().empty() && t.kind != Token::Space && overflows(t)) newLine(true);
            if (t.kind == Token::Word && t.width > maxWidth && lines.back().empty()) {
                auto pieces = CutWord(t, maxWidth, measure);
                for (size_t k = 0; k < pieces.size(); ++k) {
                    if (k > 0) newLine(true);
                    cutStore.push_back(std::move(pieces[k]));
                    add(&cutStore.back());
                }
                continue;
            }
        }
        add(&t);
    }
    while (!lines.back().empty() && lines.back().back()->kind == Token::Space && maxWidth > 0)
        lines.back().pop_back();

    std::vector<LayoutLine> out;
    out.reserve(lines.size());
    for (const auto& tl : lines) {
        LayoutLine line;
        std::vector<Part> merged;
        for (const Token* t : tl)
            for (const auto& p : t->parts) {
                if (!merged.empty() && merged.back().color == p.color)
                    merged.back().text += p.text;
                else
                    merged.push_back(p);
            }
        int px = 0;
        for (auto& p : merged) {
            int w = measure(p.text);
            line.pieces.push_back({std::move(p.text), p.color, px, w});
            px += w;
        }
        line.width = px;
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace sdlbackend

/*
 * Splits rich text into coloured spans and fills in the draw command fields that graphics have in
 * common. The parser keeps a stack of colours with the base at the bottom and closes the current
 * span at each accepted tag.
 */
#include "platform/engine/Render.h"

#include <cstdlib>

#include "platform/engine/Graphic.h"
#include "platform/engine/Node.h"

namespace engine {

namespace {
bool ParseHexColor(const std::string& hex, Color& out) {
    // Length and digits are checked first because strtoul alone would also accept signs, blanks
    // and a 0x prefix.
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    if (hex.size() == 6) {
        out = Color::Hex(static_cast<uint32_t>(v));
    } else {
        // The last two digits are alpha: ff000080 gives red ff0000 and 128 / 255, about 0.5.
        out = Color::Hex(static_cast<uint32_t>(v >> 8), (v & 0xFF) / 255.f);
    }
    return true;
}
}  // namespace

std::vector<TextSpan> ParseRichText(const std::string& text, Color base, bool richText) {
    std::vector<TextSpan> spans;
    if (!richText) {
        spans.push_back({text, base});
        return spans;
    }
    std::vector<Color> stack{base};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) spans.push_back({cur, stack.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (text.compare(i, 8, "<color=#") == 0) {
                auto close = text.find('>', i);
                Color c;
                if (close != std::string::npos && ParseHexColor(text.substr(i + 8, close - i - 8), c)) {
                    flush();
                    // Coloured parts fade with the whole text: alpha 0.5 in a base of 0.5 gives
                    // 0.25.
                    c.a *= base.a;
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
            } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        // Malformed colour tags and a closing tag with nothing open also land here and stay
        // visible as text.
        cur += text[i++];
    }
    flush();
    return spans;
}

DrawCommand Graphic::BaseCommand(const DrawContext& ctx) const {
    DrawCommand c;
    c.local = Rect{0, 0, node()->localSize().x, node()->localSize().y};
    c.toCanvas = node()->localToCanvas();
    c.color = color;
    c.color.a *= ctx.alpha;
    c.clip = ctx.clip;
    c.hasClip = ctx.hasClip;
    return c;
}

}  // namespace engine

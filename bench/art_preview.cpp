// art_preview OUT.png CELL FILE...: draws each picture into a cell of CELL design
// pixels (keeping its shape) on a 720-wide sheet, with its name underneath, through
// the same renderer the game uses. For artists: what you see is what the game draws.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/sdl/SdlBackend.h"

// Builds one draw list, with the background first and then a sprite and a label per file, and
// renders it offscreen in a single pass. Returns 2 for bad arguments, 1 if the sheet cannot be
// saved, otherwise 0.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: art_preview OUT.png CELL FILE...\n");
        return 2;
    }
    std::string out = argv[1];
    float cell = std::strtof(argv[2], nullptr);
    // Text that is not a number parses as 0 and is turned away here too.
    if (cell < 8 || cell > 1280) {
        std::fprintf(stderr, "art_preview: CELL must be 8..1280 design pixels\n");
        return 2;
    }
    const float label = 26, gap = 12;
    // Each cell brings one gap and the sheet has one extra at the left: for CELL 100, 708 / 112
    // gives 6 per row. A cell wider than the sheet would give 0, hence the minimum of 1, which
    // also keeps the divisions by perRow valid.
    int perRow = std::max(1, static_cast<int>((720 - gap) / (cell + gap)));
    int count = argc - 3;
    // Rounds up: 7 files at 6 per row make 2 rows, and with CELL 100 the height is 12 + 2 * 138 =
    // 288.
    int rows = (count + perRow - 1) / perRow;
    float height = gap + rows * (cell + label + gap);
    engine::DrawList list;
    engine::DrawCommand bg;
    bg.kind = engine::DrawCommand::Solid;
    bg.local = {0, 0, 720, height};
    bg.color = engine::Color::Hex(0x8a8f94);  // neutral grey shows light and dark edges alike
    list.push_back(bg);
    for (int i = 0; i < count; ++i) {
        std::string file = argv[3 + i];
        auto size = engine::ReadImageSize(file);
        if (!size) {
            std::fprintf(stderr, "art_preview: cannot read the size of %s\n", file.c_str());
            // The position comes from i, so a skipped file leaves its cell blank and the others
            // keep their places.
            continue;
        }
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->file = file;
        sprite->path = std::filesystem::path(file).stem().string();
        sprite->nativeSize = *size;
        sprite->isSvg = std::filesystem::path(file).extension() == ".svg";
        // The tighter side decides: 200 x 50 in a cell of 100 scales by 0.5 to 100 x 25, then is
        // centred 37.5 down. Smaller pictures are enlarged.
        float s = std::min(cell / size->x, cell / size->y);
        const int column = i % perRow, row = i / perRow;
        float x = gap + static_cast<float>(column) * (cell + gap),
              y = gap + static_cast<float>(row) * (cell + label + gap);
        engine::DrawCommand c;
        c.kind = engine::DrawCommand::Sprite;
        c.sprite = sprite;
        c.local = {0, 0, size->x * s, size->y * s};
        c.toCanvas = engine::Affine::Translate({x + (cell - size->x * s) / 2, y + (cell - size->y * s) / 2});
        list.push_back(c);
        engine::DrawCommand t;
        t.kind = engine::DrawCommand::Text;
        t.local = {0, 0, cell, label};
        t.toCanvas = engine::Affine::Translate({x, y + cell});
        t.spans = {{sprite->path, engine::Color::Hex(0x1c130f)}};
        t.fontSize = 16;
        t.alignment = engine::TextAnchor::MiddleCenter;
        t.wrap = false;
        list.push_back(t);
    }
    // A fractional CELL can give a fractional height; the image needs whole pixels, while Draw
    // still gets the exact design size.
    int pxH = static_cast<int>(std::lround(height));
    auto r = sdlbackend::MakeOffscreenRenderer(720, pxH);
    r->Draw(list, {720, height});
    return r->SaveScreenshot(out) ? 0 : 1;
}

// Renders the game's icon picture into the PNG sizes a desktop's icon theme wants:
//   icongen SVG OUTDIR APPID SIZE...  ->  OUTDIR/<size>x<size>/apps/APPID.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/SdlBackend.h"

// Checks and renders each requested size in turn, creating its folder first. The first bad size or
// failed render ends the run, and icons written before it stay. It returns 2 for bad arguments and
// 1 for a failed render.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: icongen SVG OUTDIR APPID SIZE...\n");
        return 2;
    }
    const std::string svg = argv[1], out = argv[2], id = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is no number, so this range turns that away too.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icongen: %s is not an icon size\n", argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const auto dir = std::filesystem::path(out) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!sdlbackend::RenderIcon(svg, size, (dir / (id + ".png")).string())) {
            std::fprintf(stderr, "icongen: cannot render %s at %d pixels\n", svg.c_str(), size);
            return 1;
        }
    }
    return 0;
}

// Looks at what another program's window shows, for the window measurements: they
// must know the screen a figure is taken on (the pause menu, the results), and the
// log only tells scene loads.
//   window_look WINDOW_ID X Y [X Y ...]   prints the colour of each window pixel, #rrggbb
//   window_look WINDOW_ID --png FILE      writes the whole window as a PNG
// WINDOW_ID as xdotool prints it (decimal or 0x hex). Exit 1 when the window cannot be
// read, 2 on a wrong command line.
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: window_look WINDOW_ID X Y [X Y ...] | window_look WINDOW_ID --png FILE\n");
    return 2;
}

bool ParseInt(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 0);
    return end != s && *end == '\0';
}

unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long v = (pixel & mask) >> shift, max = mask >> shift;
    return static_cast<unsigned>(v * 255 / max);
}

}  // namespace

int main(int argc, char** argv) {
    long wid = 0;
    if (argc < 3 || !ParseInt(argv[1], wid) || wid <= 0) return Usage();
    const bool png = std::strcmp(argv[2], "--png") == 0;
    if (png ? argc != 4 : (argc - 2) % 2 != 0) return Usage();

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "window_look: no display\n");
        return 1;
    }
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, static_cast<Window>(wid), &attr) || attr.map_state != IsViewable) {
        std::fprintf(stderr, "window_look: window %ld is not shown\n", wid);
        XCloseDisplay(d);
        return 1;
    }
    XImage* img = XGetImage(d, static_cast<Window>(wid), 0, 0, static_cast<unsigned>(attr.width),
                            static_cast<unsigned>(attr.height), AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "window_look: cannot read window %ld\n", wid);
        XCloseDisplay(d);
        return 1;
    }
    auto rgb = [&](long x, long y, unsigned& r, unsigned& g, unsigned& b) {
        unsigned long p = XGetPixel(img, static_cast<int>(x), static_cast<int>(y));
        r = Channel(p, img->red_mask);
        g = Channel(p, img->green_mask);
        b = Channel(p, img->blue_mask);
    };
    int code = 0;
    if (png) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, attr.width, attr.height, 24, SDL_PIXELFORMAT_RGB24);
        if (!s) {
            code = 1;
        } else {
            for (int y = 0; y < attr.height; ++y) {
                auto* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < attr.width; ++x) {
                    unsigned r, g, b;
                    rgb(x, y, r, g, b);
                    row[3 * x] = static_cast<unsigned char>(r);
                    row[3 * x + 1] = static_cast<unsigned char>(g);
                    row[3 * x + 2] = static_cast<unsigned char>(b);
                }
            }
            if (IMG_SavePNG(s, argv[3]) != 0) {
                std::fprintf(stderr, "window_look: cannot write %s: %s\n", argv[3], IMG_GetError());
                code = 1;
            }
            SDL_FreeSurface(s);
        }
    } else {
        for (int i = 2; i + 1 < argc; i += 2) {
            long x = 0, y = 0;
            if (!ParseInt(argv[i], x) || !ParseInt(argv[i + 1], y)) {
                code = Usage();
                break;
            }
            if (x < 0 || y < 0 || x >= attr.width || y >= attr.height) {
                std::fprintf(stderr, "window_look: %ld %ld is outside the %d x %d window\n", x, y, attr.width,
                             attr.height);
                code = 1;
                break;
            }
            unsigned r, g, b;
            rgb(x, y, r, g, b);
            std::printf("#%02x%02x%02x\n", r, g, b);
        }
    }
    XDestroyImage(img);
    XCloseDisplay(d);
    return code;
}

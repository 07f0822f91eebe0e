// The floors of the window's figures: the least the same work costs with nothing
// of the game loaded.
//   bench_bare_window                 opens a window of the game's size with a
//                                     renderer, finds the CJK face the game uses
//                                     (fontconfig), draws one line of text with it,
//                                     presents that frame and exits: the floor of
//                                     start-up to the first presented frame;
//   bench_bare_window --idle S        the same, then S seconds waiting on events as
//                                     a still window does: the floor of idle CPU
//                                     and of memory;
//   bench_bare_window --present-loop S  the same, then S seconds of clearing, drawing
//                                     that line and presenting at 60 frames a second:
//                                     the floor of a screen that changes every frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The face the game draws with: a sans-serif face that has Japanese glyphs.
bool FindFace(std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    bool ok = false;
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
        index = 0;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        ok = true;
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pat);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = 0, loopSeconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) idleSeconds = std::atof(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--present-loop") == 0) loopSeconds = std::atof(argv[2]);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Zindorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    std::string file;
    int index = 0;
    if (!FindFace(file, index) || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 32, index);
    if (!font) return 1;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Touch to start", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(r, line) : nullptr;
    if (!text) return 1;
    SDL_Rect at{(540 - line->w) / 2, 640, line->w, line->h};
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0x1c, 0x13, 0x0f, 0xff);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, text, nullptr, &at);
        SDL_RenderPresent(r);
    };
    frame();
    // The line the game's log says at its first present: what bench_startup waits for.
    std::fputs("window: first frame shown\n", stderr);
    std::fflush(stderr);
    const Uint64 start = SDL_GetTicks64();
    const Uint64 idleEnd = start + static_cast<Uint64>(idleSeconds * 1000);
    for (bool quit = false; !quit && SDL_GetTicks64() < idleEnd;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 1000) && e.type == SDL_QUIT) quit = true;
    }
    // Paced like the game's window where vsync is not real: sleep to the next frame time.
    const Uint64 loopEnd = start + static_cast<Uint64>(loopSeconds * 1000);
    for (Uint64 next = SDL_GetTicks64(), n = 0; SDL_GetTicks64() < loopEnd; ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        frame();
        next = start + (n + 1) * 1000 / 60;
        Uint64 now = SDL_GetTicks64();
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
    }
    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// The game's icon: drawn from its SVG picture for the icon theme (the build's icongen)
// and for the window's own title bar and task switcher.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"

namespace sdlbackend {

// The caller owns the surface and must free it. Null means the file could not be opened or could
// not be drawn; only the second is logged. The SVG loader leaves the stream open, so it is closed
// here on both paths.
SDL_Surface* LoadIconSurface(const std::string& svgFile, int size) {
    SDL_RWops* rw = SDL_RWFromFile(svgFile.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) engine::Log::Warning("icon: cannot draw " + svgFile + ": " + IMG_GetError());
    return s;
}

bool RenderIcon(const std::string& svgFile, int size, const std::string& pngFile) {
    if (!InitVideo(true)) return false;
    SDL_Surface* s = LoadIconSurface(svgFile, size);
    // A surface of any other size counts as a failure and no PNG is written, so true means a file
    // of exactly size by size pixels.
    bool ok = s && s->w == size && s->h == size && IMG_SavePNG(s, pngFile.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    QuitVideo();
    return ok;
}

namespace {
// The box drawn by the game itself, in its own face: SDL's own box needs the X server's
// core fonts or a helper program, which a desktop may lack. False when it cannot open.
bool OwnMessageBox(const std::string& title, const std::string& text) {
    const FaceInfo& face = TextFace();
    // Failing before anything is opened needs no cleanup; the caller then turns to SDL's own box.
    if (face.file.empty() || !InitTtf()) return false;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 17, face.index);
    if (!font) return false;
    constexpr int kW = 520, kPad = 24, kButtonW = 120, kButtonH = 40;
    // Text wraps at 520 - 2 * 24 = 472 pixels, and the window grows with it: a body 60 high gives
    // 60 + 72 + 40 = 172, with the button's top at 108, one padding below the text.
    SDL_Surface* body =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{0x3b, 0x24, 0x16, 255}, kW - 2 * kPad);
    SDL_Surface* ok = TTF_RenderUTF8_Blended(font, "OK", SDL_Color{255, 255, 255, 255});
    const int h = (body ? body->h : 0) + 3 * kPad + kButtonH;
    SDL_Window* window = body && ok ? SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                       SDL_WINDOWPOS_CENTERED, kW, h, SDL_WINDOW_SHOWN)
                                    : nullptr;
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    // A machine without a usable accelerated renderer can still show the box through the software
    // one.
    if (!r) r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    const bool shown = r != nullptr;
    if (shown) {
        SDL_Texture* bodyTex = SDL_CreateTextureFromSurface(r, body);
        SDL_Texture* okTex = SDL_CreateTextureFromSurface(r, ok);
        const SDL_Rect button{(kW - kButtonW) / 2, h - kPad - kButtonH, kButtonW, kButtonH};
        for (bool done = false; !done;) {
            SDL_SetRenderDrawColor(r, 0xff, 0xf3, 0xdc, 255);
            SDL_RenderClear(r);
            const SDL_Rect bodyAt{kPad, kPad, body->w, body->h};
            SDL_RenderCopy(r, bodyTex, nullptr, &bodyAt);
            SDL_SetRenderDrawColor(r, 0x5c, 0xb8, 0x3a, 255);
            SDL_RenderFillRect(r, &button);
            const SDL_Rect okAt{button.x + (kButtonW - ok->w) / 2, button.y + (kButtonH - ok->h) / 2, ok->w,
                                ok->h};
            SDL_RenderCopy(r, okTex, nullptr, &okAt);
            SDL_RenderPresent(r);
            SDL_Event e;
            // The picture is drawn again at least every half second, even when no event arrives.
            if (!SDL_WaitEventTimeout(&e, 500)) continue;
            // Drains what is queued before the next redraw, and stops at the event that closes the
            // box, leaving later ones in the queue.
            do {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                    done = true;
                if (e.type == SDL_KEYDOWN &&
                    (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                     e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE))
                    done = true;
                if (e.type == SDL_MOUSEBUTTONUP) {
                    const SDL_Point p{e.button.x, e.button.y};
                    if (SDL_PointInRect(&p, &button)) done = true;
                }
            } while (!done && SDL_PollEvent(&e));
        }
        if (bodyTex) SDL_DestroyTexture(bodyTex);
        if (okTex) SDL_DestroyTexture(okTex);
    }
    // Any of these may be null, as each step above depends on the one before. Textures go before
    // their renderer, and the renderer before its window.
    if (r) SDL_DestroyRenderer(r);
    if (window) SDL_DestroyWindow(window);
    if (body) SDL_FreeSurface(body);
    if (ok) SDL_FreeSurface(ok);
    TTF_CloseFont(font);
    return shown;
}
}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
    if (!InitVideo(false)) return;
    // SDL's box is tried only when ours could not be shown, and the warning comes only when both
    // failed.
    if (!OwnMessageBox(title, text) &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        engine::Log::Warning(std::string("message box: ") + SDL_GetError());
    QuitVideo();
}

}  // namespace sdlbackend

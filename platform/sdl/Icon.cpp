// The game's icon: drawn from its SVG picture for the icon theme (the build's icongen)
// and for the window's own title bar and task switcher.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"

namespace sdlbackend {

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
    bool ok = s && s->w == size && s->h == size && IMG_SavePNG(s, pngFile.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    QuitVideo();
    return ok;
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        engine::Log::Warning(std::string("message box: ") + SDL_GetError());
}

}  // namespace sdlbackend

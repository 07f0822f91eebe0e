#include "platform/sdl/SdlCommon.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/TextLayout.h"

namespace sdlbackend {

bool InitVideo(bool headless) {
    if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL turns the screensaver off by default; the game asks for it during a shift only.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("video: SDL could not start: ") + SDL_GetError());
        return false;
    }
    return true;
}

void QuitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

namespace {
bool Match(FcConfig* config, const char* pattern, std::string& file, int& index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    bool ok = false;
    if (found) {
        FcChar8* path = nullptr;
        int idx = 0;
        FcBool hasJa = FcFalse;
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch && langs)
            hasJa = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && hasJa) {
            FcPatternGetInteger(found, FC_INDEX, 0, &idx);
            file = reinterpret_cast<const char*>(path);
            index = idx;
            ok = true;
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return ok;
}

FaceInfo FindFace() {
    FaceInfo f;
    if (!FcInit()) return f;
    FcConfig* config = FcConfigGetCurrent();
    // One face for all eight languages: it must carry kana, hanzi and hangul.
    if (!Match(config, "sans-serif:lang=ja", f.file, f.index) &&
        !Match(config, "Noto Sans CJK JP", f.file, f.index))
        return f;
    if (!Match(config, "sans-serif:lang=ja:weight=bold", f.boldFile, f.boldIndex)) {
        f.boldFile = f.file;
        f.boldIndex = f.index;
    }
    return f;
}
}  // namespace

const FaceInfo& TextFace() {
    static const FaceInfo face = [] {
        FaceInfo f = FindFace();
        if (f.file.empty())
            engine::Log::Error(
                "text: no font with Japanese, Chinese and Korean glyphs was found "
                "(install fonts-noto-cjk); texts are not drawn");
        else
            engine::Log::Info("text: face " + f.file + " #" + std::to_string(f.index));
        return f;
    }();
    return face;
}

bool InitTtf() {
    static const bool ok = [] {
        if (TTF_Init() != 0) {
            engine::Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

bool FontCovers(const std::string& utf8) {
    const FaceInfo& face = TextFace();
    if (face.file.empty() || !InitTtf()) return false;
    static TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!font) return false;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x20 || cp == U'\u3000') continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return false;
    }
    return true;
}

}  // namespace sdlbackend

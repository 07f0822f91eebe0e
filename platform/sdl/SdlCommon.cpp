#include "platform/sdl/SdlCommon.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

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
// The face fontconfig picks for `pattern`, when it is made for `lang` (a pattern may
// fall back to a face without it: DejaVu has no kana).
bool Match(FcConfig* config, const std::string& pattern, const char* lang, std::string& file, int& index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    bool ok = false;
    if (found) {
        FcChar8* path = nullptr;
        int idx = 0;
        FcBool hasLang = FcFalse;
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch && langs)
            hasLang = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && hasLang) {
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

// The Noto CJK family made for each language, asked for by name when the desktop's
// own choice for the language is not one (its sans-serif may be another face).
const char* NotoFamily(const std::string& lang) {
    if (lang == "ko") return "Noto Sans CJK KR";
    if (lang == "zh-cn") return "Noto Sans CJK SC";
    if (lang == "zh-tw") return "Noto Sans CJK TC";
    return "Noto Sans CJK JP";
}

FaceInfo FindFace(const std::string& lang) {
    FaceInfo f;
    if (!FcInit()) return f;
    FcConfig* config = FcConfigGetCurrent();
    // Every face must carry the language's own script; the default one serves the
    // Latin languages and must carry kana, hanzi and hangul as well (names of guests
    // and the language list show every script).
    const std::string code = lang.empty() ? "ja" : lang;
    const std::string family = NotoFamily(code);
    if (!Match(config, family, code.c_str(), f.file, f.index) &&
        !Match(config, "sans-serif:lang=" + code, code.c_str(), f.file, f.index))
        return f;
    if (!Match(config, family + ":weight=bold", code.c_str(), f.boldFile, f.boldIndex) &&
        !Match(config, "sans-serif:lang=" + code + ":weight=bold", code.c_str(), f.boldFile, f.boldIndex)) {
        f.boldFile = f.file;
        f.boldIndex = f.index;
    }
    return f;
}
}  // namespace

const FaceInfo& TextFace(const std::string& lang) {
    static std::mutex mutex;
    static std::map<std::string, FaceInfo> faces;
    std::lock_guard<std::mutex> hold(mutex);
    if (auto it = faces.find(lang); it != faces.end()) return it->second;
    FaceInfo f = FindFace(lang);
    if (f.file.empty())
        engine::Log::Error("text: no font with " +
                           std::string(lang.empty() ? "Japanese, Chinese and Korean" : lang) +
                           " glyphs was found (install fonts-noto-cjk); texts are not drawn");
    else
        engine::Log::Info("text: face " + f.file + " #" + std::to_string(f.index) +
                          (lang.empty() ? "" : " for " + lang));
    return faces.emplace(lang, std::move(f)).first->second;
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

SharedFace::~SharedFace() { TTF_CloseFont(font_); }

TTF_Font* SharedFace::At(int px, int outline) {
    if (px_ != px) {
        if (TTF_SetFontSize(font_, px) != 0) {
            engine::Log::Error(std::string("text: cannot size the face to ") + std::to_string(px) +
                               " px: " + TTF_GetError());
            px_ = -1;
            return nullptr;
        }
        px_ = px;
    }
    if (outline_ != outline) {
        TTF_SetFontOutline(font_, outline);
        outline_ = outline;
    }
    return font_;
}

std::shared_ptr<SharedFace> OpenSharedFace(const std::string& file, int index) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::weak_ptr<SharedFace>> open;
    std::lock_guard<std::mutex> hold(mutex);
    auto& slot = open[{file, index}];
    if (auto face = slot.lock()) return face;
    // Opened at the size most texts of a screen use; every user sizes it anyway.
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 30, index);
    if (!font) {
        engine::Log::Error("text: cannot open " + file + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto face = std::make_shared<SharedFace>(font);
    slot = face;
    return face;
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

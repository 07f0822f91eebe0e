#pragma once
// Shared by the backend's files only: starting SDL's parts once, and finding the face.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace sdlbackend {

// Starts the video part of SDL (ref-counted by SDL). With `headless` and no video
// part yet, the dummy driver is used so no window system is needed. False when it
// cannot start (logged).
bool InitVideo(bool headless);
void QuitVideo();

// The CJK-capable face found through fontconfig for a language ("ja", "ko", "zh-cn",
// "zh-tw"; "" = the Japanese face, which also serves the Latin-script languages),
// looked up once per run and language. `file` is empty when there is none.
struct FaceInfo {
    std::string file;
    int index = 0;
    std::string boldFile;
    int boldIndex = 0;
};
const FaceInfo& TextFace(const std::string& lang = "");

// The icon picture drawn at size x size, or null (logged). The caller frees it.
SDL_Surface* LoadIconSurface(const std::string& svgFile, int size);

// Starts SDL_ttf once; false when it cannot.
bool InitTtf();

// A face of the text font, opened once per file and index for everything that sets
// text at the same time (the painter and its fit measure): a face of the CJK font
// holds a few MB of glyph tables. Each user asks for the size and outline it needs
// right before it uses the face, since another may have changed them; a change of
// either empties the face's glyph cache, so only real changes are made.
class SharedFace {
public:
    explicit SharedFace(TTF_Font* font) : font_(font) {}
    ~SharedFace();
    SharedFace(const SharedFace&) = delete;
    SharedFace& operator=(const SharedFace&) = delete;
    // The face at `px` pixels with an outline of `outline` pixels; null (logged) when
    // it cannot take the size.
    TTF_Font* At(int px, int outline);

private:
    TTF_Font* font_;
    int px_ = -1, outline_ = 0;
};

// The open face of `file` #`index` with light hinting, shared while anyone holds it;
// null when it cannot be opened (logged).
std::shared_ptr<SharedFace> OpenSharedFace(const std::string& file, int index);

}  // namespace sdlbackend

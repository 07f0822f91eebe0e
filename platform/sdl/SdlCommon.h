#pragma once
// Shared by the backend's files only: starting SDL's parts once, and finding the face.
#include <SDL.h>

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

}  // namespace sdlbackend

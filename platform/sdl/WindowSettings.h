#pragma once
// What the window remembers between runs, and the size it starts at. Kept apart
// from SDL so the rules can be checked on their own.
#include <optional>
#include <string>

namespace sdlbackend {

struct WindowSettings {
    int width = 0, height = 0;  // the windowed size in screen points; 0 = not known
    bool fullscreen = false;
    // Where the windowed window's top-left corner was, in desktop points.
    bool hasPosition = false;
    int x = 0, y = 0;
};

// "width=540\nheight=960\nfullscreen=0\nx=100\ny=80\n" (x and y once known). Unknown keys are skipped;
// nullopt when the text holds no usable size (a damaged file starts from the defaults).
std::optional<WindowSettings> ParseWindowSettings(const std::string& text);
std::string FormatWindowSettings(const WindowSettings& s);

// Reads <dir>/window.cfg; a missing or damaged file gives nullopt (damage is logged).
std::optional<WindowSettings> LoadWindowSettings(const std::string& dir);
// Writes it through a temporary file, so a crash never leaves half a file.
bool SaveWindowSettings(const std::string& dir, const WindowSettings& s);

// The first window: 9:16 at about 90% of the usable height, narrowed to fit the
// usable width. With an unknown screen, 540 x 960.
struct Size {
    int w, h;
};
Size InitialWindowSize(int usableW, int usableH);
// A remembered size is kept only while it fits the screen and is not tiny.
Size ClampWindowSize(Size remembered, int usableW, int usableH);

}  // namespace sdlbackend

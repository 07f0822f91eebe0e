#pragma once
// What the window remembers between runs, and the size it starts at. Kept apart
// from SDL so the rules can be checked on their own.
#include <optional>
#include <string>

namespace sdlbackend {

struct WindowSettings {
    int width = 0, height = 0;  // the windowed size in screen points; 0 = not known
    bool fullscreen = false;
    bool maximized = false;  // width and height stay the size it returns to
    // Where the windowed window was, in desktop points: the place to ask for when it
    // opens again so that it comes back exactly there. Under a window manager that
    // draws a frame that is the frame's corner, not the picture's (PlaceRequest).
    bool hasPosition = false;
    int x = 0, y = 0;
};

// Under a window manager the window may not land where it was asked to be: one that
// draws a frame puts the frame's corner at the asked place, so the picture lands a
// border and a title bar further in. The offset is learnt from the first placement
// (where it landed minus where it was asked), and a place is stored as the place to
// ask for: where it is minus the offset. Asking for it again lands it there again.
class PlaceRequest {
public:
    // The window was asked to open at (x, y).
    void Asked(int x, int y) { askedX_ = x, askedY_ = y, learning_ = true; }
    // Where it is now; while the first placement is being learnt, this is it.
    void Landed(int x, int y) {
        if (!learning_) return;
        const int dx = x - askedX_, dy = y - askedY_;
        // A window manager that put it somewhere else altogether (off every screen,
        // its own placement) taught nothing about frames.
        if (dx < -kMaxFrame || dx > kMaxFrame || dy < -kMaxFrame || dy > kMaxFrame) return;
        dx_ = dx, dy_ = dy;
    }
    // The first placement is over: from now on the offset stays.
    void Settled() { learning_ = false; }
    bool learning() const { return learning_; }
    // The place to store for a window that is at (x, y).
    int StoreX(int x) const { return x - dx_; }
    int StoreY(int y) const { return y - dy_; }
    int dx() const { return dx_; }
    int dy() const { return dy_; }

private:
    static constexpr int kMaxFrame = 128;
    int askedX_ = 0, askedY_ = 0, dx_ = 0, dy_ = 0;
    bool learning_ = false;
};

// "width=540\nheight=960\nfullscreen=0\nmaximized=0\nx=100\ny=80\n" (x and y once known). Unknown keys are
// skipped; nullopt when the text holds no usable size (a damaged file starts from the defaults).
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

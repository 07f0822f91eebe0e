#pragma once
// The desktop backend: a window that shows the 720 x 1280 canvas letterboxed, the
// renderer that executes the engine's draw list, text, sound and the system services.
// This header names no SDL type, so the program can use it without SDL headers.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Render.h"
#include "platform/engine/Services.h"

namespace engine {
class World;
}

namespace sdlbackend {

struct WindowOptions {
    std::string title = "Zindorra";
    // Folder where the window remembers its size, place and fullscreen state
    // ("window.cfg"): configDir, or dataDir when that is not given (older versions kept
    // it there, and it is still read there once). Both empty: nothing is remembered.
    std::string configDir;
    std::string dataDir;
    // Run this many frames, then return (0: until the player quits).
    int frames = 0;
    // With `frames`: the picture of the last frame is written here as PNG.
    std::string screenshot;
    // Forces the software renderer (what a machine without a GPU wants anyway).
    bool softwareRenderer = false;
};

// Opens the window, runs world.Step(real seconds) until the world's platform reports
// a quit (or `frames` have run) and closes it. The world's renderer is the window's
// for the duration. Returns 0, or 1 when the window could not be opened (logged).
int RunWindowed(engine::World& world, const WindowOptions& options);

// A renderer that draws into a picture of w x h pixels with no window, for
// screenshots of headless runs. Never null: when SDL cannot start it logs and the
// renderer draws nothing (SaveScreenshot then answers false).
std::shared_ptr<engine::IRenderer> MakeOffscreenRenderer(int w, int h);

// Sound through the sound card, mixed by the game (Mixer.h). Returns at once: the
// card is opened on a thread of its own. When there is none, one log line and
// silence that still keeps time, so clips end as they would have.
std::shared_ptr<engine::IAudioDevice> MakeAudioDevice();

// What the desktop offers beside the window: quitting, opening web pages, the
// system locale, and keeping the screen awake (during a shift only).
class DesktopPlatform : public engine::IPlatform {
public:
    void Quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    // Only http and https addresses are opened; anything else is refused with a log line.
    void OpenURL(const std::string& url) override;
    std::string SystemLocale() const override;
    void SetKeepAwake(bool on) override;
    bool keepAwake() const { return keepAwake_; }

private:
    bool quit_ = false;
    bool keepAwake_ = false;
};

// Whether the text face has a glyph for every character of `utf8` (the game checks
// its string table with it and falls back to English rather than draw empty boxes).
// False when no face could be found at all.
bool FontCovers(const std::string& utf8);

// A short message box with an OK button, for what stops the game before its window
// opens (another copy holds the data folder). Returns when the player closes it; with
// no display it only logs.
void ShowMessageBox(const std::string& title, const std::string& text);
// Brings the open window to the front (restored if minimised). Safe from any thread;
// nothing happens while no window is open.
void RequestRaise();

// Draws the icon picture `svgFile` as a size x size PNG at `pngFile` (the build's
// icon theme sizes). False when it cannot be read or written.
bool RenderIcon(const std::string& svgFile, int size, const std::string& pngFile);

}  // namespace sdlbackend

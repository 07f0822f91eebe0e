// The window, its frame loop, and the renderers over SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/FramePacing.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/WindowSettings.h"

namespace sdlbackend {

namespace {

// The encoder's output goes into memory first: writing straight to the file, a full
// disk left an empty picture behind and was still reported as written.
size_t AppendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

// What is at `file`, when it is something a picture must not replace: a link (moving
// over it would drop the link, writing through it would change another file), a
// folder, a device or a pipe. "" for nothing there or a plain file.
std::string NotAPictureFile(const std::string& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is a device, a pipe or a socket";
    return "";
}

// Writes `bytes` to a new file beside `file` (its own name, created here, never
// through a link) and moves it over `file` only when it is complete.
bool WriteWhole(const std::string& file, const std::vector<unsigned char>& bytes) {
    if (std::string why = NotAPictureFile(file); !why.empty()) {
        engine::Log::Error("screenshot: " + file + " is not replaced: " + why);
        return false;
    }
    std::string part = file + ".part-XXXXXX";
    const int fd = ::mkstemp(part.data());
    if (fd < 0) {
        engine::Log::Error("screenshot: cannot write " + file + ": " + std::strerror(errno));
        return false;
    }
    // mkstemp makes a private file; a picture is as readable as any other file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    const int writeErrno = errno;
    ok = ::close(fd) == 0 && ok;
    // Checked again just before the move: the target may have changed meanwhile.
    std::string why = ok ? NotAPictureFile(file) : std::string();
    if (ok && why.empty() && ::rename(part.c_str(), file.c_str()) == 0) {
        engine::Log::Info("screenshot: " + file);
        return true;
    }
    const int moveErrno = errno;
    ::unlink(part.c_str());
    engine::Log::Error("screenshot: cannot write " + file + ": " +
                       (!why.empty() ? why : std::strerror(ok ? moveErrno : writeErrno)));
    return false;
}

bool SavePng(SDL_Surface* s, const std::string& file) {
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        engine::Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    // SDL_AllocRW leaves every callback unset: give each one that answers "cannot".
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops*) { return 0; };
    rw->write = AppendToVector;
    rw->hidden.unknown.data1 = &png;
    const int rc = IMG_SavePNG_RW(s, rw, 0);
    SDL_FreeRW(rw);
    if (rc != 0 || png.empty()) {
        engine::Log::Error("screenshot: cannot encode " + file + ": " + IMG_GetError());
        return false;
    }
    return WriteWhole(file, png);
    engine::Log::Info("screenshot: " + file);
    return true;
}

// ---------------------------------------------------------------------------
class OffscreenRenderer : public engine::IRenderer {
public:
    OffscreenRenderer(int w, int h) {
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
            engine::Log::Error("screenshot: a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels cannot be made");
            return;
        }
        if (!InitVideo(true)) return;
        video_ = true;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            engine::Log::Error(std::string("screenshot: no software renderer: ") + SDL_GetError());
            return;
        }
        painter_ = std::make_unique<Painter>(renderer_);
    }
    ~OffscreenRenderer() override {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (video_) QuitVideo();
    }
    void Draw(const engine::DrawList& list, engine::Vec2 canvas) override {
        if (!painter_) return;
        painter_->Paint(list, canvas, FitCanvas(canvas, surface_->w, surface_->h));
        SDL_RenderFlush(renderer_);
        drawn_ = true;
    }
    void SetTextLanguage(const std::string& lang) override {
        if (painter_) painter_->SetLanguage(lang);
    }
    void SceneChanged() override {
        if (painter_) painter_->SceneChanged();
    }
    bool SaveScreenshot(const std::string& file) override {
        if (!painter_) {
            engine::Log::Error("screenshot: nothing can be drawn without SDL; " + file + " was not written");
            return false;
        }
        if (!drawn_) Draw({}, {720, 1280});
        return SavePng(surface_, file);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    bool video_ = false;
    bool drawn_ = false;
};

// ---------------------------------------------------------------------------
// Draws into the window's back buffer; the loop presents. An unchanged list is not
// drawn again (nothing would change on screen) unless the window asked for it.
class WindowRenderer : public engine::IRenderer {
public:
    // `format`: the window's pixel format, which opaque pictures are kept in.
    WindowRenderer(SDL_Renderer* r, Uint32 format) : r_(r), painter_(r, format) {
        // The software renderer draws into the window's own pixels, which stay as they
        // are between frames: a frame where little changed (the title's prompt fading)
        // paints only that part again. Other renderers' back buffers do not keep them.
        SDL_RendererInfo info;
        keepsPixels_ =
            r && SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    }

    void Draw(const engine::DrawList& list, engine::Vec2 canvas) override {
        uint64_t h = HashDrawList(list);
        if (h == lastHash_ && canvas == lastCanvas_ && !dirty_) return;
        hashes_.resize(list.size());
        changed_.assign(list.size(), false);
        const bool same = list.size() == lastHashes_.size();
        for (size_t i = 0; i < list.size(); ++i) {
            hashes_[i] = HashCommand(list[i]);
            changed_[i] = !same || hashes_[i] != lastHashes_[i];
        }
        const bool partial =
            keepsPixels_ && same && !dirty_ && canvas == lastCanvas_ && PaintChanged(list, canvas);
        lastHash_ = h;
        lastCanvas_ = canvas;
        last_ = list;
        std::swap(lastHashes_, hashes_);
        if (!partial) Paint(list, canvas);
        dirty_ = false;
        needsPresent_ = true;
    }
    bool SaveScreenshot(const std::string& file) override {
        // The back buffer is undefined after a present: draw the last frame again.
        Paint(last_, lastCanvas_);
        needsPresent_ = true;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
        if (!ok) engine::Log::Error(std::string("screenshot: cannot read the window: ") + SDL_GetError());
        ok = ok && SavePng(s, file);
        SDL_FreeSurface(s);
        return ok;
    }
    void SetTextLanguage(const std::string& lang) override {
        if (lang == lang_) return;
        lang_ = lang;
        painter_.SetLanguage(lang);
        dirty_ = true;  // the same list looks different in another face
    }
    void SceneChanged() override { painter_.SceneChanged(); }
    void Invalidate() { dirty_ = true; }
    bool TakePresent() {
        bool p = needsPresent_;
        needsPresent_ = false;
        return p;
    }
    View view() const { return view_; }

private:
    // Paints again only where the changed commands drew last time; false when that
    // cannot give the right picture.
    bool PaintChanged(const engine::DrawList& list, engine::Vec2 canvas) {
        SDL_Rect area{0, 0, 0, 0};
        const auto& touched = painter_.touched();
        if (touched.size() != list.size()) return false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!changed_[i] || touched[i].w <= 0 || touched[i].h <= 0) continue;
            if (area.w <= 0)
                area = touched[i];
            else
                SDL_UnionRect(&area, &touched[i], &area);
        }
        if (area.w <= 0 || area.h <= 0) return false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        const View view = FitCanvas(canvas, w, h);
        if (!painter_.PaintArea(list, canvas, view, area, changed_)) return false;
        view_ = view;
        return true;
    }
    void Paint(const engine::DrawList& list, engine::Vec2 canvas) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        view_ = FitCanvas(canvas, w, h);
        painter_.Paint(list, canvas, view_);
    }
    SDL_Renderer* r_;
    Painter painter_;
    engine::DrawList last_;
    engine::Vec2 lastCanvas_{720, 1280};
    uint64_t lastHash_ = 0;
    std::vector<uint64_t> lastHashes_, hashes_;  // of each command of the last list
    std::vector<bool> changed_;
    bool keepsPixels_ = false;
    bool dirty_ = true;
    bool needsPresent_ = false;
    View view_;
    std::string lang_;
};

bool g_keepAwake = false;
bool g_windowOpen = false;
// A second start asked for the window (RequestRaise, from another thread): an event
// of our own type wakes the window's loop, which brings it forward.
std::atomic<Uint32> g_raiseEvent{0};
std::atomic<bool> g_raiseReady{false};

void ApplyKeepAwake() {
    if (!g_windowOpen) return;
    if (g_keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

using Clock = std::chrono::steady_clock;

// Whether the machine has a GPU the desktop can render with (a DRM render node).
bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// Whether the renderer is OpenGL on a CPU rasteriser.
bool DrawsGlOnTheCpu(const SDL_RendererInfo& info) {
    if (std::string(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    std::string r(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

int SoftwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") return i;
    }
    return -1;
}

// The keyboard's keys the game reads (the rest are its own: Escape, F11, Alt+Enter).
engine::Key MapKey(SDL_Keycode k, Uint16 mod) {
    using engine::Key;
    if (k >= SDLK_1 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
    if (k == SDLK_0 || k == SDLK_KP_0) return Key::Digit0;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F10) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_F12:
            return Key::F12;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return Key::None;
    }
}

engine::Key MapPadButton(Uint8 b) {
    using engine::Key;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return Key::None;
    }
}

// The pads plugged in, opened as they come and closed as they go. The left stick
// acts as the d-pad: a push past the outer mark is one step, and it must come back
// inside the inner mark before the next one, so a resting stick never drifts.
// A remembered place is used only while the window's title bar would be on a screen
// (a monitor unplugged since must not put the window where no one sees it).
bool PositionOnADisplay(int x, int y, Size size) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        const int cx = x + size.w / 2, top = y + 10;
        if (cx >= b.x && cx < b.x + b.w && top >= b.y && top < b.y + b.h) return true;
    }
    return false;
}

class Pads {
public:
    Pads() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            engine::Log::Warning(std::string("gamepad: SDL could not start its pads: ") + SDL_GetError());
            return;
        }
        started_ = true;
    }
    ~Pads() {
        for (auto& p : pads_) SDL_GameControllerClose(p.pad);
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Added(int deviceIndex) {
        if (!started_ || !SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (auto& p : pads_)
            if (p.id == id) {
                SDL_GameControllerClose(c);  // opened twice: SDL counts, one close is due
                return;
            }
        const char* name = SDL_GameControllerName(c);
        engine::Log::Info(std::string("gamepad: ") + (name ? name : "a pad") + " plugged in");
        pads_.push_back({c, id});
    }
    void Removed(SDL_JoystickID id) {
        for (size_t i = 0; i < pads_.size(); ++i)
            if (pads_[i].id == id) {
                SDL_GameControllerClose(pads_[i].pad);
                pads_.erase(pads_.begin() + static_cast<long>(i));
                engine::Log::Info("gamepad: a pad was unplugged");
                return;
            }
    }
    // The step a stick movement makes, or None.
    engine::Key Axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
        constexpr int kOuter = 20000, kInner = 9000;
        Pad* p = Find(id);
        if (!p || axis > SDL_CONTROLLER_AXIS_LEFTY) return engine::Key::None;
        int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? p->heldX : p->heldY;
        if (held != 0) {
            if (std::abs(value) < kInner) held = 0;
            return engine::Key::None;
        }
        if (std::abs(value) < kOuter) return engine::Key::None;
        held = value > 0 ? 1 : -1;
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) return held > 0 ? engine::Key::PadRight : engine::Key::PadLeft;
        return held > 0 ? engine::Key::PadDown : engine::Key::PadUp;
    }

private:
    struct Pad {
        SDL_GameController* pad;
        SDL_JoystickID id;
        int heldX = 0, heldY = 0;
    };
    Pad* Find(SDL_JoystickID id) {
        for (auto& p : pads_)
            if (p.id == id) return &p;
        return nullptr;
    }
    std::vector<Pad> pads_;
    bool started_ = false;
};

}  // namespace

std::shared_ptr<engine::IRenderer> MakeOffscreenRenderer(int w, int h) {
    return std::make_shared<OffscreenRenderer>(w, h);
}

// ---------------------------------------------------------------------------

void DesktopPlatform::OpenURL(const std::string& url) {
    // The address goes to the desktop's opener as one argument; only web pages are
    // opened so that no text can make it start a program or open a local file.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) web = false;
    if (!web) {
        engine::Log::Warning("open: not a web address, not opened: " + url.substr(0, 200));
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning("open: " + url + ": " + SDL_GetError());
}

std::string DesktopPlatform::SystemLocale() const { return engine::LocaleFromEnvironment(); }

void DesktopPlatform::SetKeepAwake(bool on) {
    keepAwake_ = on;
    g_keepAwake = on;
    ApplyKeepAwake();
}

// ---------------------------------------------------------------------------

void RequestRaise() {
    if (!g_raiseReady) return;
    SDL_Event e{};
    e.type = g_raiseEvent;
    SDL_PushEvent(&e);
}

int RunWindowed(engine::World& world, const WindowOptions& o) {
    bool chosen = o.softwareRenderer || SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // No GPU device at all (a server, a virtual display): OpenGL would only be a CPU
    // rasteriser that costs ~90 MB, a slow start and every core; SDL's own software
    // renderer draws this game on one. Both hints are needed, or the window's
    // framebuffer still goes through OpenGL.
    if (o.softwareRenderer || (!chosen && !HasGpuDevice())) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        chosen = true;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!InitVideo(false)) return 1;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    WindowSettings settings;
    Size size = InitialWindowSize(usable.w, usable.h);
    // Settings of an older version were kept in the data folder: read there when the
    // settings folder has none yet; they are written to the settings folder from now on.
    const std::string& settingsDir = o.configDir.empty() ? o.dataDir : o.configDir;
    auto saved = LoadWindowSettings(settingsDir);
    if (!saved && settingsDir != o.dataDir) saved = LoadWindowSettings(o.dataDir);
    if (saved) {
        settings = *saved;
        size = ClampWindowSize({saved->width, saved->height}, usable.w, usable.h);
    }
    settings.width = size.w;
    settings.height = size.h;
    // The place is always asked for in numbers (centred on the usable area the first
    // time), so where the window manager puts it teaches where to ask next time.
    int posX = SDL_WINDOWPOS_CENTERED, posY = SDL_WINDOWPOS_CENTERED;
    if (settings.hasPosition && PositionOnADisplay(settings.x, settings.y, size)) {
        posX = settings.x;
        posY = settings.y;
    } else if (usable.w > 0 && usable.h > 0) {
        posX = usable.x + (usable.w - size.w) / 2;
        posY = usable.y + (usable.h - size.h) / 2;
    }
    PlaceRequest place;
    if (posX != static_cast<int>(SDL_WINDOWPOS_CENTERED)) place.Asked(posX, posY);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.maximized && !settings.fullscreen) flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), posX, posY, size.w, size.h, flags);
    if (!window) {
        engine::Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        QuitVideo();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    // The same picture as the desktop's icon theme shows for the game.
    if (std::string icon = world.resources.FindFile("Icons/zindorra", {".svg"}); !icon.empty()) {
        if (SDL_Surface* s = LoadIconSurface(icon, 128)) {
            SDL_SetWindowIcon(window, s);
            SDL_FreeSurface(s);
        }
    }
    Pads pads;
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!sdlRenderer) {
        engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        QuitVideo();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    if (!chosen && DrawsGlOnTheCpu(info)) {
        // A GPU device is there but OpenGL still runs on the CPU: at least draw on one core.
        engine::Log::Info("window: OpenGL is drawn on the CPU here; using the software renderer");
        SDL_DestroyRenderer(sdlRenderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, SoftwareDriverIndex(), 0);
        if (!sdlRenderer) {
            engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
            SDL_DestroyWindow(window);
            QuitVideo();
            return 1;
        }
        SDL_GetRendererInfo(sdlRenderer, &info);
    }
    // A software renderer presents at once whatever it was asked: pace frames here.
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name) == "software";
    bool vsyncReal = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    engine::Log::Info(std::string("window: ") + std::to_string(size.w) + " x " + std::to_string(size.h) +
                      ", renderer " + info.name + (vsyncReal ? ", vsync" : ", paced"));

    g_windowOpen = true;
    ApplyKeepAwake();
    if (g_raiseEvent == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) g_raiseEvent = type;
    }
    g_raiseReady = g_raiseEvent != 0;
    auto windowRenderer = std::make_shared<WindowRenderer>(sdlRenderer, SDL_GetWindowPixelFormat(window));
    auto previousRenderer = world.services().renderer;
    world.SetRenderer(windowRenderer);

    bool minimized = false;
    int quickFrames = 0;  // frames that presented far faster than the frame time
    int unchanged = 0;    // frames in a row that drew nothing new
    int fingerDown = -1;  // the finger that acts as the pointer
    SDL_FingerID finger = 0;
    int frames = 0;
    bool shown = false;
    auto last = Clock::now();
    auto nextFrame = last;

    auto toCanvas = [&](float px, float py) {
        // Window points -> output pixels (HiDPI) -> canvas, undoing the letterbox.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
        View v = FitCanvas(world.canvasSize(), ow, oh);
        float x = px * ow / std::max(ww, 1), y = py * oh / std::max(wh, 1);
        return engine::Vec2{(x - v.offsetX) / v.scale, (y - v.offsetY) / v.scale};
    };
    // The size and place are written when they change (a moment after the last
    // change, so a drag across the screen is one write), not only on a clean exit.
    auto settingsChanged = Clock::time_point{};
    auto settleAt = Clock::time_point{};
    auto saveSettings = [&] {
        SaveWindowSettings(settingsDir, settings);
        settingsChanged = Clock::time_point{};
    };
    auto noteWindowPlace = [&] {
        if (SDL_GetWindowFlags(window) &
            (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
            return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return;
        place.Landed(x, y);
        x = place.StoreX(x);
        y = place.StoreY(y);
        if (settings.hasPosition && settings.x == x && settings.y == y && settings.width == w &&
            settings.height == h)
            return;
        settings.x = x;
        settings.y = y;
        settings.hasPosition = true;
        settings.width = w;
        settings.height = h;
        settingsChanged = Clock::now();
    };
    auto toggleFullscreen = [&] {
        bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) noteWindowPlace();
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        settings.fullscreen = !full;
        saveSettings();
        windowRenderer->Invalidate();
    };
    // The window's close button may let the game ask first (World::onCloseRequest); a
    // stop signal, which SDL also turns into a quit, never does.
    bool closePressed = false;
    auto handle = [&](const SDL_Event& e) {
        if (g_raiseEvent != 0 && e.type == g_raiseEvent) {
            engine::Log::Info("window: a second start asked for the window; bringing it forward");
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
            SDL_ShowWindow(window);
            SDL_RaiseWindow(window);
            windowRenderer->Invalidate();
            return;
        }
        switch (e.type) {
            case SDL_QUIT:
                if (std::exchange(closePressed, false) && world.onCloseRequest &&
                    !world.onCloseRequest(world))
                    break;
                world.platform().Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closePressed = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: {
                        minimized = false;
                        windowRenderer->Invalidate();
                        // Maximised or not is remembered; the windowed size and place
                        // stay what it goes back to.
                        const Uint32 f = SDL_GetWindowFlags(window);
                        const bool maximized = (f & SDL_WINDOW_MAXIMIZED) != 0;
                        if (!(f & SDL_WINDOW_FULLSCREEN_DESKTOP) && maximized != settings.maximized) {
                            settings.maximized = maximized;
                            settingsChanged = Clock::now();
                        }
                        // Still learning where the window manager puts it: give the
                        // window's return to its place time to arrive.
                        if (place.learning() && settleAt != Clock::time_point{})
                            settleAt = Clock::now() + std::chrono::milliseconds(1000);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world.input.LoseFocus();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world.input.GainFocus();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        noteWindowPlace();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        noteWindowPlace();
                        windowRenderer->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        windowRenderer->Invalidate();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    toggleFullscreen();
                    break;
                }
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    world.input.SetLastDevice(engine::InputDevice::Keyboard);
                    world.input.PressBack();
                    break;
                }
                // Shortcuts of the desktop (Ctrl+Q and the like) are not the game's keys.
                if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;
                engine::Key k = MapKey(e.key.keysym.sym, e.key.keysym.mod);
                if (k != engine::Key::None) world.input.QueueKey(k, engine::InputDevice::Keyboard);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                pads.Added(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                pads.Removed(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                engine::Key k = MapPadButton(e.cbutton.button);
                if (k == engine::Key::PadB) {
                    world.input.SetLastDevice(engine::InputDevice::Gamepad);
                    world.input.PressBack();
                } else if (k != engine::Key::None) {
                    world.input.QueueKey(k, engine::InputDevice::Gamepad);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                engine::Key k = pads.Axis(e.caxis.which, e.caxis.axis, e.caxis.value);
                if (k != engine::Key::None) world.input.QueueKey(k, engine::InputDevice::Gamepad);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as finger events; their mouse echoes are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                world.input.QueuePointer(
                    {e.type == SDL_MOUSEBUTTONDOWN ? engine::RawPointerEvent::Down
                                                   : engine::RawPointerEvent::Up,
                     toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                world.input.QueuePointer(
                    {engine::RawPointerEvent::Move,
                     toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // One finger is the pointer; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown >= 0) break;
                    fingerDown = 1;
                    finger = e.tfinger.fingerId;
                } else if (fingerDown < 0 || e.tfinger.fingerId != finger) {
                    break;
                }
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                engine::Vec2 p = toCanvas(e.tfinger.x * ww, e.tfinger.y * wh);
                auto kind = e.type == SDL_FINGERDOWN ? engine::RawPointerEvent::Down
                            : e.type == SDL_FINGERUP ? engine::RawPointerEvent::Up
                                                     : engine::RawPointerEvent::Move;
                world.input.QueuePointer({kind, p});
                if (e.type == SDL_FINGERUP) fingerDown = -1;
                break;
            }
            default:
                break;
        }
    };

    while (!world.platform().quitRequested()) {
        SDL_Event e;
        if (minimized) {
            // The game clock stands still while nobody can see it.
            if (SDL_WaitEventTimeout(&e, 250)) handle(e);
            while (SDL_PollEvent(&e)) handle(e);
            // The daily reminder is for exactly this player: one who put the game away.
            if (world.whileHidden) world.whileHidden(world);
            last = Clock::now();
            nextFrame = last;
            continue;
        }
        // The picture stands still: sleep until the player does something or the
        // next timer is due, instead of drawing the same frame again.
        double slept = 0;
        if (o.frames == 0 && !world.IsAnimating()) {
            StillState still{unchanged, world.WantsFrame(), world.WaitsEachFrame(), world.time.timeScale > 0,
                             world.SecondsUntilDue()};
            double sleep = IdleSleepSeconds(still);
            if (sleep >= 0) {
                slept = sleep;
                // Whole milliseconds, rounded up so the timer is due when the frame comes.
                if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(sleep * 1000)))) handle(e);
            }
        }
        while (SDL_PollEvent(&e)) handle(e);
        if (world.platform().quitRequested() || minimized) continue;

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (world.stepper)
            world.stepper(world, dt);
        else
            world.Step(dt);
        ++frames;
        const bool lastFrame = o.frames > 0 && frames >= o.frames;
        // The picture is read before the present, which leaves the back buffer undefined.
        if (lastFrame && !o.screenshot.empty()) windowRenderer->SaveScreenshot(o.screenshot);
        bool presented = windowRenderer->TakePresent();
        unchanged = presented ? 0 : unchanged + 1;
        auto before = Clock::now();
        // The last frame is shown too: a run of N frames presents N.
        if (presented) {
            SDL_RenderPresent(sdlRenderer);
            // Said once: what start-up measurements wait for.
            if (!shown) {
                engine::Log::Info("window: first frame shown");
                settleAt = Clock::now() + std::chrono::milliseconds(1000);
            }
            shown = true;
        }
        // The window manager has placed the window by now: what it did is learnt.
        // Opened maximised or fullscreen, the asked place is seen only once the
        // player makes it a window again (the window manager puts it back there).
        if (place.learning() && settleAt != Clock::time_point{} && Clock::now() >= settleAt) {
            if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) {
                settleAt = Clock::now() + std::chrono::milliseconds(1000);
            } else {
                place.Settled();
                engine::Log::Info("window: placed " + std::to_string(place.dx()) + "," +
                                  std::to_string(place.dy()) + " from where it was asked");
            }
        }
        if (o.afterFrame) o.afterFrame(slept, presented);
        if (settingsChanged != Clock::time_point{} &&
            Clock::now() - settingsChanged > std::chrono::milliseconds(500))
            saveSettings();
        if (lastFrame) break;

        int rate = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60;
        auto frameTime =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        if (vsyncReal && presented) {
            // A "vsync" present that returns at once is not one (some drivers): pace then.
            if (Clock::now() - before < frameTime / 4) {
                if (++quickFrames > 10) vsyncReal = false;
            } else {
                quickFrames = 0;
            }
            nextFrame = Clock::now();
            continue;
        }
        nextFrame += frameTime;
        auto t = Clock::now();
        if (nextFrame < t - frameTime) nextFrame = t;  // fell behind: do not race to catch up
        if (nextFrame > t) std::this_thread::sleep_until(nextFrame);
    }

    g_raiseReady = false;
    noteWindowPlace();
    saveSettings();
    world.SetRenderer(previousRenderer);
    windowRenderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    g_windowOpen = false;
    QuitVideo();
    return 0;
}

}  // namespace sdlbackend

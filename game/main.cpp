// The `zindorra` program. The front end lives in Program.cpp; this file only joins
// it to the window backend, which the tests never link.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "game/RegisterGame.h"
#include "platform/sdl/SdlBackend.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures and decode buffers (a window's worth of pixels) are mapped for
    // themselves and given back whole when freed, instead of the heap growing around
    // them and keeping the gaps between scenes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ProgramHooks hooks;
    hooks.registerGame = [](engine::World& w) { game::RegisterGame(w); };
    hooks.runWindowed = [](engine::World& world, const app::ProgramOptions& o,
                           const app::ProgramPaths& paths) {
        sdlbackend::WindowOptions w;
        w.dataDir = paths.dataDir;
        w.configDir = paths.configDir;
        w.frames = static_cast<int>(o.frames);
        w.screenshot = o.screenshot;
        return sdlbackend::RunWindowed(world, w);
    };
    hooks.makeOffscreenRenderer = [](int w, int h) { return sdlbackend::MakeOffscreenRenderer(w, h); };
    hooks.makeAudio = [] { return sdlbackend::MakeAudioDevice(); };
    hooks.makePlatform = [] { return std::make_shared<sdlbackend::DesktopPlatform>(); };
    hooks.showError = [](const std::string& title, const std::string& text) {
        sdlbackend::ShowMessageBox(title, text);
    };
    hooks.raiseWindow = [] { sdlbackend::RequestRaise(); };
    // The game reports its own failures as messages; an exception from a library
    // still must not end a start with an abort and no word of why.
    try {
        return app::RunProgram(args, hooks, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zindorra: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "zindorra: stopped by an unexpected error\n";
    }
    return 1;
}

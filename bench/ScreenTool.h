#pragma once
// What the picture tools share: the game offscreen at WIDTH x HEIGHT in LOCALE (their
// arguments 1-4: OUT_DIR WIDTH HEIGHT LOCALE), pictures written as
// OUT_DIR/<locale>-<W>x<H>-<prefix><name>.png, taps that stop the tool with a message
// when they miss, and a new player's walk from the first start into the lobby.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "game/PlayerWalk.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"

namespace benchgame {

class ScreenTool {
public:
    // `argv` holds at least OUT_DIR WIDTH HEIGHT LOCALE after the program's name.
    ScreenTool(const char* tool, char** argv, const std::string& prefix = "")
        : tool_(tool), game_(MakeOptions(argv)) {
        std::filesystem::create_directories(argv[1]);
        stem_ = std::string(argv[1]) + "/" + argv[4] + "-" + argv[2] + "x" + argv[3] + "-" + prefix;
        game_.Boot();
    }

    headless::HeadlessGame& game() { return game_; }
    const std::string& stem() const { return stem_; }

    void Shot(const std::string& name) {
        if (!game_.world().renderer()->SaveScreenshot(stem_ + name + ".png"))
            Fail("could not write the " + name);
    }
    // Taps, then lets `seconds` of the game pass.
    void Tap(const std::string& path, double seconds) {
        if (!game_.Tap(path).hit) Fail("could not tap " + path);
        game_.StepSeconds(seconds);
    }
    // Intro, title, the terms ticked, the title tapped: the lobby's first visit.
    void ToLobby() {
        game_.StepSeconds(5);
        Tap("Canvas/term/board/checkAll", 1.1);
        Tap("Canvas/start_Button", 2);
        if (game_.world().sceneName() != "Lobby") Fail("the lobby never came");
    }

    // The story read and a waiting quest reward claimed: the lobby's start shows.
    void ReadyToStart() {
        if (!game::walk::ReadyToStart(game_)) Fail("the lobby's start never showed");
    }

    [[noreturn]] void Fail(const std::string& why) const {
        std::fprintf(stderr, "%s: %s\n", tool_, why.c_str());
        std::exit(1);
    }

private:
    static headless::GameOptions MakeOptions(char** argv) {
        engine::Log::SetStderr(false);
        auto o = Options(sdlbackend::MakeOffscreenRenderer(std::atoi(argv[2]), std::atoi(argv[3])));
        o.locale = argv[4];
        return o;
    }

    const char* tool_;
    headless::HeadlessGame game_;
    std::string stem_;
};

}  // namespace benchgame

#pragma once
// A fresh world with its own resource folder and a capture of the log, for the
// engine's tests. Files written with Write() are found by resource path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
protected:
    static zt::TestWorldOptions Options() {
        zt::TestWorldOptions o;
        o.logInfo = false;  // the engine's info lines would bury what a test looks for
        return o;
    }
    zt::TestWorld tw_{Options()};
    engine::World& world_ = tw_.world();
    const std::filesystem::path& dir_ = tw_.dir;
    std::vector<std::string>& logged_ = tw_.logged;

    // Writes a resource file (path relative to the resource root, with extension).
    void Write(const std::string& rel, const std::string& text) { tw_.Write(rel, text); }
    // A small SVG of the given design size.
    void WriteSvg(const std::string& rel, int w, int h) {
        Write(rel, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                       std::to_string(h) + "\"><rect width=\"10\" height=\"10\"/></svg>");
    }
    void Tap(engine::Vec2 p) {
        world_.input.QueuePointer({engine::RawPointerEvent::Down, p});
        world_.input.QueuePointer({engine::RawPointerEvent::Up, p});
        world_.Step(1.f / 60);
    }
    // Presses at `from`, moves in `steps` frames to `to`, releases there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        world_.input.QueuePointer({engine::RawPointerEvent::Down, from});
        world_.Step(1.f / 60);
        for (int i = 1; i <= steps; ++i) {
            world_.input.QueuePointer(
                {engine::RawPointerEvent::Move, engine::Lerp(from, to, float(i) / steps)});
            world_.Step(1.f / 60);
        }
        world_.input.QueuePointer({engine::RawPointerEvent::Up, to});
        world_.Step(1.f / 60);
    }
    int LoggedContaining(const std::string& part) const { return tw_.LoggedContaining(part); }
};

}  // namespace enginetest

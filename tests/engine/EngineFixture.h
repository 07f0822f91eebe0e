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

namespace enginetest {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : world_({}) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zindorra_engine_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        world_.resources.AddRoot(dir_.string());
        engine::World::SetCurrent(&world_);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) logged_.emplace_back(line);
        });
        engine::Log::SetStderr(false);
    }
    ~EngineFixture() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes a resource file (path relative to the resource root, with extension).
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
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
            world_.input.QueuePointer({engine::RawPointerEvent::Move, engine::Lerp(from, to, float(i) / steps)});
            world_.Step(1.f / 60);
        }
        world_.input.QueuePointer({engine::RawPointerEvent::Up, to});
        world_.Step(1.f / 60);
    }
    int LoggedContaining(const std::string& part) const {
        int n = 0;
        for (auto& l : logged_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    engine::World world_;
    std::filesystem::path dir_;
    std::vector<std::string> logged_;
    int sink_ = 0;
};

}  // namespace enginetest

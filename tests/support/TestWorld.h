#pragma once
// One fresh world for a test that needs less than the whole game: its own clock,
// store, platform and scratch resource folder, made current while it lives, and the
// log captured instead of printed. The fixtures of every folder build on it. Only
// engine types are used, so the low layers' tests (which link nothing above the
// engine) can have it too.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/Services.h"
#include "platform/engine/World.h"

namespace zt {

struct TestWorldOptions {
    std::shared_ptr<engine::IPrefsStore> prefs;     // null: a fresh store in memory
    std::shared_ptr<engine::ISaveArchive> archive;  // null: the in-memory twin over `prefs`
    std::shared_ptr<engine::IClock> clock;          // null: a manual clock at 2027-01-01T00:00:00Z
    std::string locale = "en_US";                   // the system language the platform reports
    bool scratch = true;                            // a fresh resource folder, searched first
    bool logInfo = true;                            // keep info lines in `logged` too
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions o = {})
        : prefs(o.prefs ? o.prefs : std::make_shared<engine::MemoryPrefsStore>()) {
        if (o.scratch) {
            static std::atomic<int> counter{0};
            dir = std::filesystem::temp_directory_path() /
                  ("zindorra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }
        engine::WorldServices s;
        s.clock = o.clock ? o.clock : std::make_shared<engine::ManualClock>();
        s.prefs = prefs;
        s.archive = o.archive;
        s.audio = std::make_shared<engine::SilentAudio>();
        s.platform = std::make_shared<engine::NullPlatform>(o.locale);
        world_ = std::make_unique<engine::World>(s);
        if (!dir.empty()) world_->resources.AddRoot(dir.string(), true);
        previous_ = engine::World::CurrentOrNull();
        engine::World::SetCurrent(world_.get());
        engine::Log::SetStderr(false);
        sink_ = engine::Log::AddSink([this, info = o.logInfo](engine::LogLevel level, std::string_view line) {
            if (info || level != engine::LogLevel::Info) logged.emplace_back(line);
        });
    }
    ~TestWorld() {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderr(true);
        world_.reset();
        engine::World::SetCurrent(previous_);
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return *world_; }

    // Writes a file into the scratch folder (path relative to it, with extension).
    void Write(const std::string& rel, const std::string& bytes) {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // How many captured log lines contain `part`.
    int LoggedContaining(const std::string& part) const {
        int n = 0;
        for (auto& l : logged) n += l.find(part) != std::string::npos;
        return n;
    }

    std::shared_ptr<engine::IPrefsStore> prefs;
    std::filesystem::path dir;  // the scratch folder ("" without one)
    std::vector<std::string> logged;

private:
    std::unique_ptr<engine::World> world_;
    engine::World* previous_ = nullptr;
    int sink_ = 0;
};

}  // namespace zt

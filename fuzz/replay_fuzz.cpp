// A replay file comes from the data folder or from anywhere a player found one: any
// bytes must read as a replay or a refusal, never a crash, and a replay read whole
// must write back to one that reads the same. Reading checks the record against the
// pass tables, so it runs in a world of the game (kept for the whole run).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "BuildConfig.h"
#include "app/ShiftReplay.h"
#include "game/RegisterGame.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"

namespace {
headless::HeadlessGame& Game() {
    static std::unique_ptr<headless::HeadlessGame> game = [] {
        headless::GameOptions o;
        o.locale = "en_US";
        o.dataDir = "";
        o.resourceRoots.push_back(build::kGeneratedResources);
        o.resourceRoots.push_back(build::kSourceResources);
        o.setup = [](engine::World& w) { game::RegisterGame(w); };
        return std::make_unique<headless::HeadlessGame>(std::move(o));
    }();
    return *game;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World::SetCurrent(&Game().world());
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto r = app::ReplayFile::Read(input);
    if (r.file.has_value() != (r.refusal == app::ReplayFile::Refusal::None)) std::abort();
    if (r.file) {
        const auto again = app::ReplayFile::Read(r.file->Write());
        if (!again.file || again.file->inputs != r.file->inputs || again.file->frames != r.file->frames ||
            again.file->end != r.file->end || again.file->seed != r.file->seed ||
            again.file->record != r.file->record)
            std::abort();
    }
    return 0;
}

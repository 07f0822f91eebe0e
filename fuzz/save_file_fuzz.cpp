// A save file comes from anywhere the player found it: any bytes must read as a file
// or a refusal, never a crash, and a file read whole must write back to one that
// reads the same. Reading checks the pass lanes against the pass tables, so it runs
// in a world of the game (kept for the whole run, nothing on disk).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "BuildConfig.h"
#include "game/RegisterGame.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/SaveFile.h"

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
    const auto r = Info::SaveFile::Read(input);
    if (r.file.has_value() != (r.refusal == Info::SaveFile::Refusal::None)) std::abort();
    if (r.file) {
        const auto again = Info::SaveFile::Read(r.file->Write());
        if (!again.file || again.file->record.ToJson() != r.file->record.ToJson() ||
            again.file->prefs != r.file->prefs)
            std::abort();
    }
    return 0;
}

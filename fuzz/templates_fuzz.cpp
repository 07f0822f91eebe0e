// Fuzzes the template builder and the animation clip reader: templates and clips are
// files a modder can edit, so no input may crash the game, hang it or throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::World world({});
    engine::World::SetCurrent(&world);
    // Built off-world, then woken in a world and run for a few frames (animators, layouts).
    if (auto tree = engine::Templates::BuildFromText(text, "fuzz input")) {
        world.sceneRoot().Adopt(std::move(tree));
        world.StepFrames(3);
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) (void)engine::AnimationClip::FromJson(j, "fuzz input");
    engine::World::SetCurrent(nullptr);
    return 0;
}

#pragma once
// The game as the benchmarks boot it: headless, English, the build's resources and
// every scene registered. Each benchmark sets its first scene or start-up on top.
#include <memory>

#include "BuildConfig.h"
#include "game/RegisterGame.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"

namespace benchgame {

inline headless::GameOptions Options(std::shared_ptr<engine::IRenderer> renderer = nullptr) {
    headless::GameOptions o;
    o.locale = "en_US";
    o.renderer = std::move(renderer);
    o.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
    o.setup = [](engine::World& w) { game::RegisterGame(w); };
    return o;
}

}  // namespace benchgame

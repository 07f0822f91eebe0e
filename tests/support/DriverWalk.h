#pragma once
// The lobby's start made reachable through a driver session, as a player gets there
// (game/PlayerWalk.h has the same for a game in the process): the story skipped and
// its last words tapped, then a cleared quest's reward claimed (again while a claim
// clears the next quest at once).
#include <functional>
#include <nlohmann/json.hpp>

#include "game/PlayerWalk.h"

namespace zt {

using DriverAsk = std::function<nlohmann::json(const nlohmann::json&)>;

// True when every tap landed and the start shows.
inline bool DriverReadyToStart(const DriverAsk& ask) {
    auto shown = [&](const char* path) {
        return ask({{"cmd", "find"}, {"path", path}}).value("active", false);
    };
    auto tap = [&](const char* path) { return ask({{"cmd", "tap"}, {"path", path}}).value("hit", false); };
    bool ok = true;
    if (shown(game::walk::kStorySkip)) ok = tap(game::walk::kStorySkip) && tap(game::walk::kStory);
    for (int i = 0; ok && i < 20 && shown(game::walk::kQuestReward); ++i) ok = tap(game::walk::kQuestReward);
    ask({{"cmd", "step"}, {"frames", 1}});
    return ok && shown("Canvas/start_Button");
}

}  // namespace zt

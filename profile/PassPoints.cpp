#include "profile/PassPoints.h"

#include "data/ProgressionTables.h"
#include "platform/engine/World.h"

namespace Info {
namespace {
// The pass tracks are read from their files once per run, the first time a check
// needs them; a missing file leaves a track empty and is not read again each frame.
struct PassTracksLoaded {
    bool done = false;
};
}  // namespace

std::vector<int> PassRowPoints(int type) {
    auto& loaded = engine::World::Current().Singleton<PassTracksLoaded>();
    if (!loaded.done) {
        loaded.done = true;
        if (Data::Pass_Data::daily().empty() && Data::Pass_Data::quest().empty()) Data::Pass_Data::Load();
    }
    std::vector<int> points;
    if (type != 0 && type != 1) return points;
    for (const auto& row : type == 0 ? Data::Pass_Data::daily() : Data::Pass_Data::quest())
        points.push_back(row.pass_Point);
    return points;
}

}  // namespace Info

#pragma once
namespace engine {
class World;
}

namespace temple {
// The temple's components, and its totals wired into the shift's TempleLink.
void RegisterTemple(engine::World& world);
}  // namespace temple

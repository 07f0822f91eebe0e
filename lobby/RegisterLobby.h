#pragma once
namespace engine {
class World;
}

namespace lobby {
// The lobby's components and popups, once per world.
void RegisterLobby(engine::World& world);
}  // namespace lobby

#pragma once
namespace engine {
class World;
}

namespace lobby {
// The lobby's components and what it answers in a world.
void RegisterLobby(engine::World& world);
}  // namespace lobby

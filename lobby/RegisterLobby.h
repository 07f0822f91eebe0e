#pragma once
// Joins the lobby layer to a world: its behaviour types become known to templates by
// name. Called by the game's assembly after the application layer's registration.
namespace engine {
class World;
}

namespace lobby {
// The lobby's components and popups, once per world.
void RegisterLobby(engine::World& world);
}  // namespace lobby

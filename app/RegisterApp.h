#pragma once
// Joins the application layer to a fresh world: its scenes, the behaviour types its
// templates name and the managers that outlive scenes. The scene code above it (the
// shift, later the lobby and the temple) registers itself beside it; the game's
// assembly (game/RegisterGame) calls them all once per world.
namespace engine {
class World;
}

namespace app {
void RegisterApp(engine::World& world);
}

#pragma once
// Joins the game to a fresh world: its scenes and the behaviour types its templates
// name. The program and the test harness call it once per world.
namespace engine {
class World;
}

namespace app {
void RegisterGame(engine::World& world);
}

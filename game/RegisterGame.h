#pragma once
// The game's assembly: joins every layer to a fresh world, lowest first. The program,
// the test harness, the tools and the benchmarks call it once per world. A new scene
// layer (the lobby, the temple) adds its one registration call here.
namespace engine {
class World;
}

namespace game {
void RegisterGame(engine::World& world);
}

#pragma once
// Joins the shift to a world: its behaviour types become known to templates by name,
// and the world's events that the shift answers (losing the window focus) are routed
// to it. Called by the game's assembly after the application layer's registration.
namespace engine {
class World;
}

namespace grill {
void RegisterGrill(engine::World& world);
}

#pragma once
// A page frame of the lobby's paged view: builds the page's content from its template
// ("Prefabs/Lobby/<prefab>") inside itself. Each page is its own template, so the
// layer that owns a page replaces its content without touching the lobby scene.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Component.h"

class LobbyPageFrame : public engine::Behaviour {
public:
    std::string prefab;
    bool ReadTemplate(const nlohmann::json& j);
    void Awake() override;
};

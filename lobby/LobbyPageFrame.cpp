/*
 * Instantiates the named page template under this node on waking; a failed build is logged and
 * leaves the frame empty.
 */
#include "lobby/LobbyPageFrame.h"

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

bool LobbyPageFrame::ReadTemplate(const nlohmann::json& j) {
    prefab = j.value("prefab", "");
    // Slashes and dots are refused so that the name stays inside Prefabs/Lobby/.
    if (prefab.empty() || prefab.find_first_of("/\\.") != std::string::npos) {
        engine::Log::Error("LobbyPageFrame: \"prefab\" must be a page template's name");
        return false;
    }
    return true;
}

void LobbyPageFrame::Awake() {
    if (!engine::Templates::Instantiate("Prefabs/Lobby/" + prefab, node()))
        engine::Log::Error("lobby: page " + prefab + " could not be built");
}

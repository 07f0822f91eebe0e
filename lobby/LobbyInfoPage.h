#pragma once
// The shop, upgrade, temple and achievement pages as far as the game has them: each
// shows what the save record already holds (the meat on offer and the stock, the level
// of every part of the restaurant, the next temple building, the records towards each
// achievement). The page's kind is a template field.
#include <nlohmann/json.hpp>
#include <string>

#include "app/LobbyPage.h"
#include "platform/engine/Node.h"

class LobbyInfoPage : public LobbyPage {
public:
    enum class Kind { Shop, Upgrade, Temple, Achieve };
    Kind kind = Kind::Shop;

    bool ReadTemplate(const nlohmann::json& j);
    void Awake() override;
    void Refresh() override;

private:
    // The page's paper, which holds everything it shows.
    engine::Node* board() const { return node() ? node()->Find("board") : nullptr; }
    void RefreshShop();
    void RefreshUpgrade();
    void RefreshTemple();
    void RefreshAchieve();
};

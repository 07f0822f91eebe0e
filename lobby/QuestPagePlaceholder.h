#pragma once
// The quest page until the quest panel lands: the quest number the player stands at
// and what moves it on. Its red dot stays dark, as there is no reward to claim here.
#include "app/LobbyPage.h"
#include "platform/engine/Node.h"

class QuestPagePlaceholder : public LobbyPage {
public:
    void Awake() override { Refresh(); }
    void Refresh() override;

private:
    engine::Node* board() const { return node() ? node()->Find("board") : nullptr; }
};

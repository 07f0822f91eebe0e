#pragma once
// One page of the lobby's paged view (shop, upgrade, quest, temple, achievements).
// The lobby knows its pages only through this: each page's content is its own
// component, from whichever layer builds it (the temple's page comes from the temple
// layer), on the page's node. The lobby asks every page to redraw when it comes back
// from a popup or a shift, and asks each for the red dot of its tab.
//
// A panel of a page that waits for an answer (a confirmation, the temple's screens)
// holds the lobby while it is shown: the hub then takes no taps, keys or flicks
// anywhere but in that panel (tabs, top bar, start and meat buttons, the other pages
// and the rest of its own page stay still), so nothing changes under the question.
// The page keeps answering the back key for its panel, as a popup does.
#include "platform/engine/Component.h"

namespace engine {
class Node;
}

class LobbyHolder {
public:
    virtual ~LobbyHolder() = default;
    // Holds the lobby for `panel` until it is hidden (or released).
    virtual void Hold(engine::Node* panel) = 0;
    virtual void Release(engine::Node* panel) = 0;
    // Whether a panel holds the lobby now.
    virtual bool Held() const = 0;
};

class LobbyPage : public engine::Behaviour {
public:
    // The hub the page sits in; set by the hub (none in a bare test scene).
    LobbyHolder* holder = nullptr;
    void HoldLobby(engine::Node* panel) {
        if (holder) holder->Hold(panel);
    }
    void ReleaseLobby(engine::Node* panel) {
        if (holder) holder->Release(panel);
    }

    // Redraw from the save record and the profile.
    virtual void Refresh() {}
    // Whether the page's tab shows its red dot (something to claim, buy or collect).
    virtual bool HasNotice() { return false; }
};

#pragma once
// One page of the lobby's paged view (shop, upgrade, quest, temple, achievements).
// The lobby knows its pages only through this: each page's content is its own
// component, from whichever layer builds it (the temple's page comes from the temple
// layer), on the page's node. The lobby asks every page to redraw when it comes back
// from a popup or a shift, and asks each for the red dot of its tab.
#include "platform/engine/Component.h"

class LobbyPage : public engine::Behaviour {
public:
    // Redraw from the save record and the profile.
    virtual void Refresh() {}
    // Whether the page's tab shows its red dot (something to claim, buy or collect).
    virtual bool HasNotice() { return false; }
    // Whether the paged view shows this page now (the lobby sets it as pages are
    // chosen): a page that redraws by itself does so only while it is seen, and is
    // redrawn when it is chosen.
    bool shown = true;
};

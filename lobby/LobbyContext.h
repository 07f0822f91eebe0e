#pragma once
// What a lobby visit knows beyond the save record and the profile: the shop page's
// sub-tab (the automatic meat purchase switch is the shift start's, app/ShiftStart.h). It starts afresh with
// every lobby scene (a shift reloads the scene), so none of it is stored. The hub owns it and hands it to the
// parts it starts, as the shift hands its context to the rack and the guests.
#include <string>

struct LobbyContext {
    // 0 buff shop, 1 pass (the shop page's sub-tab).
    int select_Shop_Tab_NO = 0;
};

// What a part may ask of the hub.
class LobbyEvents {
public:
    virtual ~LobbyEvents() = default;
    // A page was chosen (tab tap or a finished swipe): its content is drawn afresh.
    virtual void OnPageShown(int page) = 0;
    // A short note in the lobby's message box.
    virtual void ShowLobbyMessage(const std::string& text) = 0;
};

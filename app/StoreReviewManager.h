#pragma once
// The one invitation to rate the game, once in the installation's life: a small popup
// over the shift's results with a button to the game's page (where players rate it
// and send feedback) and one that closes it. After it has been asked, every later
// call only says so in the log. Whether it was asked is the preference "StoreReview".
#include "app/UIBase.h"

namespace engine {
class Text;
}

class StoreReviewManager {
public:
    static void Open();
    // The stored flag, read from the preference store on first use in a world and
    // kept; the setter writes only when the value changes.
    static bool IsAlreadyReview();
    static void SetIsAlreadyReview(bool on);
};

class StoreReview_Popup : public UIBase {
public:
    ZINDORRA_POPUP(StoreReview_Popup)

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickRate();
};

#pragma once
// The exit question, opened by the back key on the title and in the lobby. While it
// is open the game clock stands still and the back key cannot close it (it is
// locked); its cancel button closes it, its quit button ends the program.
//
// While progress does not reach the disk ("Not saved") it says so: quitting now loses
// what was done since the last save, a "Try again" button commits again on the spot,
// and the quit button reads "Quit anyway". Once the disk takes the save it is the
// plain question again. It also opens when the window's close button is pressed then.
#include "app/UIBase.h"

namespace engine {
class Text;
}

class End_Popup : public UIBase {
public:
    ZINDORRA_POPUP(End_Popup)

    engine::Text* title = nullptr;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void OnClick_GameOver();
    void OnClick_TryAgain();
    bool unsaved() const { return unsaved_; }

private:
    // Shows the question for the store's state now; `stillFailing` after a failed retry.
    void ShowState(bool stillFailing);
    bool unsaved_ = false;
};

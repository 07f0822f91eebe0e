#pragma once
// The exit question, opened by the back key on the title and in the lobby. While it
// is open the game clock stands still and the back key cannot close it (it is
// locked); its cancel button closes it, its quit button ends the program.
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
};

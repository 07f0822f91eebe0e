#pragma once
// What "Export save" and "Import save" have to say, over the options: a message with
// an OK button, or the import's question (what the file holds, that today's progress
// is kept first) with Replace and Cancel. Parameters: [0] the text; [1], for the
// question, a std::function<void()> run when the player answers Replace.
#include <functional>
#include <string>

#include "app/UIBase.h"

namespace engine {
class Text;
}

class SaveFile_Popup : public UIBase {
public:
    ZINDORRA_POPUP(SaveFile_Popup)

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void OnClick_Replace();
    bool asking() const { return static_cast<bool>(onReplace_); }

private:
    engine::Text* text_ = nullptr;
    std::function<void()> onReplace_;
};

#pragma once
// The mailbox: five timed gifts, each shown only while it is ready, claimed at the
// tap. The rules of the slots are in app/Mail.h.
#include <array>
#include <string>

#include "app/UIBase.h"
#include "platform/engine/Routine.h"

namespace engine {
class Text;
class Image;
class Node;
}  // namespace engine

class Mail_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Mail_Popup)
    void Awake() override;
    void Open(const UIParameter& p) override;
    // Back on top: a note whose timer was cut while covered goes.
    void Active(const UIParameter& p) override;
    void OnClickClose() override;
    void OnDestroy() override;

    void Set_Mail_Box();
    void OnClick_Mail_Reward(int index);

    std::string lastMessage;
    // A note in the popup's box, gone after a moment.
    void ShowMessage(const std::string& text);

private:
    struct Slot {
        engine::Node* node = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* text = nullptr;
    };
    std::array<Slot, 5> slots_{};
    engine::Node *empty_ = nullptr, *messageBox_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::RoutineHandle messageRoutine_{};
};

#pragma once
// The lobby's top bar: money, rubies (with the player's thousands separators) and
// the quest number, refreshed every frame; back, mail and option buttons, the mail
// button with its dot while a gift is ready.
#include "platform/engine/Component.h"

namespace engine {
class Text;
class Node;
}  // namespace engine
class UIBase;

class TopUI : public engine::Behaviour {
public:
    engine::Text* levelText = nullptr;
    engine::Text* rubyText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Node* mailDot = nullptr;  // lit while a mail is ready
    UIBase* mail_Popup = nullptr;
    UIBase* option = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override { Refresh(); }
    void Refresh();

    void OnClickBack();
    void OnClickPost();
    void OnClickOption();
    void InActiveUITitle() {}
};

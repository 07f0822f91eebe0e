#pragma once
// The lobby's top bar: money, rubies (with the player's thousands separators) and
// The lobby's top bar: money, rubies (with the player's thousands separators) and
// the quest number, refreshed every frame; back, mail and option buttons, and the
// "+" of each amount, which leads to the shop. The lobby lights the mail button's dot.
#include <functional>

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
    UIBase* mail_Popup = nullptr;
    UIBase* option = nullptr;
    // Set by the scene that has a shop to show (the lobby).
    std::function<void()> onOpenShop;

    void Awake() override;
    void OnDestroy() override;
    void Update() override { Refresh(); }
    void Refresh();

    void OnClickBack();
    void OnClickPost();
    void OnClickOption();
    void OnClickPlus();
    void InActiveUITitle() {}

private:
    float amountSize_ = 26;  // the amounts' font size as designed
};

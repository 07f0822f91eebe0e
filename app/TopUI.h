#pragma once
// The lobby's top bar: money, rubies (with the player's thousands separators) and
// The lobby's top bar: money, rubies (with the player's thousands separators) and
// the quest number, refreshed every frame; back, mail and option buttons, and the
// "+" of each amount, which leads to the shop. The lobby lights the mail button's dot.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Text;
class Node;
}  // namespace engine
class UIBase;
namespace Info {
class Chef_Save_Item;
}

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
    // Follows the record's level and amounts: texts are set only when one changed (or
    // the canvas did, whose width sizes the amounts).
    void Update() override;
    void Refresh();

    void OnClickBack();
    void OnClickPost();
    void OnClickOption();
    void OnClickPlus();
    void InActiveUITitle() {}

private:
    float amountSize_ = 26;  // the amounts' font size as designed
    struct Shown {
        int level = -1;
        long long ruby = -1, money = -1;
        engine::Vec2 canvas{};  // the bar's width follows the canvas
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const;
    Shown shown_;
    mutable const Info::Chef_Save_Item* record_ = nullptr;
};

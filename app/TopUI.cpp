#include "app/TopUI.h"

#include <algorithm>
#include <functional>

#include "app/InputManager.h"
#include "app/UIManager.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

void TopUI::Awake() {
    levelText = view::TextOf(node(), "levelText");
    rubyText = view::TextOf(node(), "rubyText");
    coinText = view::TextOf(node(), "coinText");
    // Read before the first Refresh, because SetAmount changes fontSize and the designed size
    // would be lost. The ruby text is fitted from this size too.
    if (coinText) amountSize_ = coinText->fontSize;
    view::OnClick(node(), "back_Button", [this] { OnClickBack(); });
    view::OnClick(node(), "post_Button", [this] { OnClickPost(); });
    view::OnClick(node(), "option_Button", [this] { OnClickOption(); });
    view::OnClick(node(), "coin/plus_Button", [this] { OnClickPlus(); });
    view::OnClick(node(), "ruby/plus_Button", [this] { OnClickPlus(); });
    // The hook captures this bar, so OnDestroy has to take it back.
    UIManager::Singleton().inActiveUITitle = [this] { InActiveUITitle(); };
    Refresh();
}

void TopUI::OnDestroy() {
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->inActiveUITitle = nullptr;
}

namespace {
// A large amount gets a smaller font instead of running under its icon: digits of
// the bar's bold face are about 0.6 of the font size wide, separators about 0.35.
void SetAmount(engine::Text* t, const std::string& text, float designSize) {
    // Example: "1,234,567" is 7 digits and 2 separators, 4.9 units; in a box 98 wide that allows
    // 98 / 4.9 = 20, so a design size of 26 drops to 20. With no width, the design size stays.
    if (!t) return;
    float units = 0;
    for (unsigned char c : text) units += (c >= '0' && c <= '9') ? 0.6f : 0.35f;
    const float width = t->node()->layoutRect().w;
    float size = designSize;
    if (width > 0 && units > 0) size = std::min(designSize, width / units);
    // The floor comes after the fit, so a very long amount stays at 12 even if it overruns its
    // box.
    size = std::max(12.f, size);
    if (t->fontSize != size) t->fontSize = size;
    if (t->text != text) t->SetText(text);
}
}  // namespace

TopUI::Shown TopUI::Now() const {
    // The record lives as long as the world: found once, not every frame.
    if (!record_) record_ = &Info::Chef_Save_Item::Singleton();
    const auto& record = *record_;
    Shown s;
    s.level = record.quest_Current_Level;  // what My::Quest_Current_Level() reads
    s.ruby = record.save_Ruby;
    s.money = record.save_Money;
    s.canvas = world() ? world()->canvasSize() : engine::Vec2{};
    return s;
}

void TopUI::Update() {
    if (!(Now() == shown_)) Refresh();
}

void TopUI::Refresh() {
    shown_ = Now();
    auto& record = Info::Chef_Save_Item::Singleton();
    view::SetText(levelText, std::to_string(Info::My::Singleton().Quest_Current_Level()));
    SetAmount(rubyText, Format::N0(record.save_Ruby), amountSize_);
    SetAmount(coinText, Format::N0(record.save_Money), amountSize_);
}

// The same as the back key: the newest popup closes, or with none open the game
// asks whether to quit.
void TopUI::OnClickBack() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    InputManager::Singleton().OnBackKey();
}

void TopUI::OnClickPlus() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // Empty in a scene without a shop, and calling an empty std::function throws.
    if (onOpenShop) onOpenShop();
}

void TopUI::OnClickPost() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // Wrapped explicitly so the std::any holds a std::function<void()>; a bare lambda would be
    // stored under its own type, which an any_cast to std::function does not match.
    mail_Popup = UIManager::Singleton().Open("Mail_Popup", UIParameter{std::function<void()>([] {})});
}

void TopUI::OnClickOption() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    option = UIManager::Singleton().Open("Option_Popup", UIParameter{std::function<void()>([] {})});
}

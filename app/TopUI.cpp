#include "app/TopUI.h"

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
    view::OnClick(node(), "back_Button", [this] { OnClickBack(); });
    view::OnClick(node(), "post_Button", [this] { OnClickPost(); });
    view::OnClick(node(), "option_Button", [this] { OnClickOption(); });
    view::OnClick(node(), "coin/plus_Button", [this] { OnClickPlus(); });
    view::OnClick(node(), "ruby/plus_Button", [this] { OnClickPlus(); });
    UIManager::Singleton().inActiveUITitle = [this] { InActiveUITitle(); };
    Refresh();
}

void TopUI::OnDestroy() {
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->inActiveUITitle = nullptr;
}

void TopUI::Refresh() {
    auto& record = Info::Chef_Save_Item::Singleton();
    view::SetText(levelText, std::to_string(Info::My::Singleton().Quest_Current_Level()));
    view::SetText(rubyText, Format::N0(record.save_Ruby));
    view::SetText(coinText, Format::N0(record.save_Money));
}

// The same as the back key: the newest popup closes, or with none open the game
// asks whether to quit.
void TopUI::OnClickBack() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    InputManager::Singleton().OnBackKey();
}

void TopUI::OnClickPlus() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (onOpenShop) onOpenShop();
}

void TopUI::OnClickPost() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    mail_Popup = UIManager::Singleton().Open("Mail_Popup", UIParameter{std::function<void()>([] {})});
}

void TopUI::OnClickOption() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    option = UIManager::Singleton().Open("Option_Popup", UIParameter{std::function<void()>([] {})});
}

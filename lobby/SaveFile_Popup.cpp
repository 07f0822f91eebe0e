/*
 * Shows a message or a question, the difference being whether Open was given a callback: asking()
 * tests onReplace_, and that picks the buttons. Either way out empties onReplace_, so one opening
 * runs it at most once.
 */
#include "lobby/SaveFile_Popup.h"

#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void SaveFile_Popup::Awake() {
    // Over the options, which stay beneath it.
    isOverlap = true;
    text_ = view::TextOf(node(), "board/text");
    view::OnClick(node(), "board/ok_Button", [this] { OnClickClose(); });
    view::OnClick(node(), "board/cancel_Button", [this] { OnClickClose(); });
    view::OnClick(node(), "board/replace_Button", [this] { OnClick_Replace(); });
}

void SaveFile_Popup::Open(const UIParameter& p) {
    UIBase::Open(p);
    view::SetText(text_, p.empty() ? std::string() : std::any_cast<std::string>(p[0]));
    onReplace_ = nullptr;
    // any_cast by value throws on another type, so a caller must wrap a lambda in exactly this
    // std::function type.
    if (p.size() > 1) onReplace_ = std::any_cast<std::function<void()>>(p[1]);
    // asking() reads onReplace_, so the buttons are set after it.
    view::SetActive(view::Child(node(), "board/ok_Button"), !asking());
    view::SetActive(view::Child(node(), "board/cancel_Button"), asking());
    view::SetActive(view::Child(node(), "board/replace_Button"), asking());
}

void SaveFile_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    onReplace_ = nullptr;
    UIBase::OnClickClose();
}

void SaveFile_Popup::OnClick_Replace() {
    auto replace = std::move(onReplace_);
    onReplace_ = nullptr;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIBase::OnClickClose();
    if (replace) replace();
}

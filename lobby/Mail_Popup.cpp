/*
 * Lists the mail slots that are ready and lets the player claim them one by one. Readiness and
 * payment belong to the mail functions; the popup asks them anew on opening and after each claim,
 * then shows or hides the slot nodes to match. The message box is shared by all claims and hidden
 * by a single timed routine.
 */
#include "lobby/Mail_Popup.h"

#include "app/GameManager.h"
#include "app/Mail.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
constexpr float kMessageSeconds = 2.f;
void Click() { SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch); }
engine::Routine HideAfter(engine::Node* box, float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    view::SetActive(box, false);
}
}  // namespace

void Mail_Popup::Awake() {
    for (int i = 0; i < mail::kSlots; ++i) {
        const std::string path = "board/mail_View/Mail_Box_" + std::to_string(i);
        slots_[i].node = view::Child(node(), path);
        slots_[i].icon = view::ImageOf(node(), path + "/icon");
        slots_[i].text = view::TextOf(node(), path + "/item_Text");
        // The slot number is captured by value, because the loop variable is gone by the time a
        // button is tapped.
        view::OnClick(node(), path + "/claim_Button", [this, i] { OnClick_Mail_Reward(i); });
    }
    empty_ = view::Child(node(), "board/empty");
    messageBox_ = view::Child(node(), "board/message");
    messageText_ = view::TextOf(node(), "board/message/text");
    view::OnClick(node(), "board/close_Button", [this] { OnClickClose(); });
    view::SetActive(messageBox_, false);
}

void Mail_Popup::Open(const UIParameter& p) {
    UIBase::Open(p);
    Set_Mail_Box();
}

void Mail_Popup::Set_Mail_Box() {
    bool any = false;
    for (int i = 0; i < mail::kSlots; ++i) {
        const bool ready = mail::IsReady(i);
        any = any || ready;
        view::SetActive(slots_[i].node, ready);
        // A hidden slot keeps its old icon and text; both are set again once it is ready. Slot 4
        // takes icon 0 but keeps its own text key, Mail_Item_Text_4_AD.
        if (!ready) continue;
        // The 10-minute slot shares the first slot's envelope.
        if (slots_[i].icon)
            slots_[i].icon->SetSprite(GameManager::Singleton().Get_Mail_Icon(i == 4 ? 0 : i, true));
        // Keys made from the slot number: listed in content/strings/required_keys.txt.
        const std::string key = "Mail_Item_Text_" + std::to_string(i) + "_AD";
        view::SetText(slots_[i].text, Localization::getString(key));
    }
    view::SetActive(empty_, !any);
}

// An empty answer from Claim shows no note. The slots are redrawn either way, so a claimed one
// goes as soon as IsReady denies it.
void Mail_Popup::OnClick_Mail_Reward(int index) {
    Click();
    const std::string message = mail::Claim(index, engine::World::Current().random);
    if (!message.empty()) ShowMessage(message);
    Set_Mail_Box();
}

void Mail_Popup::Active(const UIParameter&) {
    if (!IsRunning(messageRoutine_)) view::SetActive(messageBox_, false);
}

void Mail_Popup::OnClickClose() {
    Click();
    StopRoutine(messageRoutine_);
    view::SetActive(messageBox_, false);
    UIBase::OnClickClose();
}

void Mail_Popup::OnDestroy() {
    StopRoutine(messageRoutine_);
    UIBase::OnDestroy();
}

void Mail_Popup::ShowMessage(const std::string& text) {
    lastMessage = text;
    // Stops the former timer so that each message gets its full two seconds.
    StopRoutine(messageRoutine_);
    view::SetText(messageText_, text);
    view::SetActive(messageBox_, true);
    messageRoutine_ = StartRoutine(HideAfter(messageBox_, kMessageSeconds));
}

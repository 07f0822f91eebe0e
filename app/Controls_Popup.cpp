/*
 * The page turns on one piece of state, waiting_, where Count means that no row waits.
 * StartBinding sets it and locks the page, Update looks for the next key while it is set, and
 * OnKey clears it and lets keys::Bind decide. Bindings are not kept here: Refresh reads them
 * afresh, so handlers change the state first and redraw last.
 */
#include "app/Controls_Popup.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void Controls_Popup::Awake() {
    engine::Node* b = view::Child(node(), "board");
    view::OnClick(b, "close_Button", [this] { OnClickClose(); });
    view::OnClick(b, "reset_Button", [this] { OnClickReset(); });
    message_ = view::TextOf(b, "message");
    engine::Node* content = view::Child(b, "list/content");
    // The action's number is the index into all three arrays, and Refresh relies on the same
    // numbering.
    for (int i = 0; i < keys::kActionCount; ++i) {
        const auto a = static_cast<keys::Action>(i);
        // Rows are named after the action's preference: row_plate1 for key.plate1.
        engine::Node* row = view::Child(content, "row_" + keys::PrefKey(a).substr(4));
        rows_[static_cast<size_t>(i)] = row;
        labels_[static_cast<size_t>(i)] = view::TextOf(row, "label");
        keyTexts_[static_cast<size_t>(i)] = view::TextOf(row, "key_Button/label");
        view::OnClick(row, "key_Button", [this, a] { StartBinding(a); });
    }
}

void Controls_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    // Saved before the clock stops, so a page opened over an already paused game gives back 0 on
    // closing and the pause holds.
    timeScaleBefore_ = world()->time.timeScale;
    world()->time.timeScale = 0;
    waiting_ = keys::Action::Count;
    view::SetText(message_, "");
    Refresh();
}

void Controls_Popup::Refresh() {
    const keys::Bindings bound = keys::Current();
    for (int i = 0; i < keys::kActionCount; ++i) {
        const auto a = static_cast<keys::Action>(i);
        view::SetText(labels_[static_cast<size_t>(i)], keys::ActionName(a));
        view::SetText(keyTexts_[static_cast<size_t>(i)],
                      a == waiting_ ? "…" : keys::Label(bound[static_cast<size_t>(i)]));
    }
}

// Pressing another row while one waits simply moves the wait to the new row.
void Controls_Popup::StartBinding(keys::Action a) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    waiting_ = a;
    isLock = true;  // Escape gives up the waiting instead of closing the page
    view::SetText(message_, Localization::getString("keys_Press"));
    Refresh();
}

void Controls_Popup::Update() {
    // The lock outlasts the Escape that ended the wait and is lifted only at the following Update.
    if (unlockNextFrame_) {
        unlockNextFrame_ = false;
        isLock = false;
    }
    if (!waiting()) return;
    auto& in = world()->input;
    // Looked at before the scan below, so the back key ends the wait and never reaches OnKey from
    // here.
    if (in.GetBackKeyDown()) {
        waiting_ = keys::Action::Count;
        unlockNextFrame_ = true;
        view::SetText(message_, "");
        Refresh();
        return;
    }
    // One key is taken per call: if two go down in the same frame, the one earlier in the enum is
    // used.
    for (int k = static_cast<int>(engine::Key::None) + 1; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!in.TakeKeyDown(key)) continue;  // taken: the focus does not act on it too
        OnKey(key);
        return;
    }
}

void Controls_Popup::OnKey(engine::Key k) {
    if (!waiting()) return;
    const keys::Action a = waiting_;
    // Cleared before the binding is tried, so a refused key also ends the wait and the row must be
    // pressed again. The action was copied out first for that reason.
    waiting_ = keys::Action::Count;
    isLock = false;
    const keys::BindResult r = keys::Bind(a, k);
    switch (r.refusal) {
        case keys::Refusal::Ok:
            view::SetText(message_,
                          Localization::getStringFormat("keys_Bound", keys::Label(k), keys::ActionName(a)));
            break;
        case keys::Refusal::Reserved:
            view::SetText(message_, Localization::getStringFormat("keys_Reserved", keys::Label(k)));
            break;
        case keys::Refusal::Taken:
            view::SetText(message_, Localization::getStringFormat("keys_Taken", keys::Label(k),
                                                                  keys::ActionName(r.takenBy)));
            break;
    }
    Refresh();
}

void Controls_Popup::OnClickReset() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // A reset also drops a wait in progress, or the next key pressed would still be bound.
    waiting_ = keys::Action::Count;
    isLock = false;
    keys::ResetToDefaults();
    view::SetText(message_, "");
    Refresh();
}

void Controls_Popup::OnClickClose() {
    // The back key while a row waits for its key gives up the waiting only.
    if (waiting() || unlockNextFrame_) {
        // The flag covers the case where Update has already ended the wait and the same key press
        // then arrives here: the page stays open and the lock goes at the next Update.
        waiting_ = keys::Action::Count;
        unlockNextFrame_ = true;
        view::SetText(message_, "");
        Refresh();
        return;
    }
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    isLock = false;
    world()->time.timeScale = timeScaleBefore_;
    UIBase::OnClickClose();
}

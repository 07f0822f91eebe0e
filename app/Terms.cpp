/*
 * Runs the consent panel from two tick images, whose active state is the only record of what was
 * agreed. The box handlers just flip an image; Update polls both each frame and starts the closing
 * wait once they are on together. "Agree to all" starts that wait directly. Disabling the panel
 * clears `completing_`, so a later showing can start a new wait.
 */
#include "app/Terms.h"

#include "app/TermsText_Popup.h"
#include "app/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

void Terms::Awake() {
    checkImg1 = view::Child(node(), "checkImg1");
    checkImg2 = view::Child(node(), "checkImg2");
    view::SetActive(checkImg1, false);
    view::SetActive(checkImg2, false);
    view::OnClick(node(), "check1", [this] { OnClickCheck1(); });
    view::OnClick(node(), "check2", [this] { OnClickCheck2(); });
    view::OnClick(node(), "check11", [this] { OnClickTermsPage(); });
    view::OnClick(node(), "check21", [this] { OnClickPrivacyPage(); });
    view::OnClick(node(), "checkAll", [this] { OnClickCheckAll(); });
}

void Terms::Update() {
    if (checkImg1 && checkImg2 && checkImg1->activeSelf() && checkImg2->activeSelf()) StartCompletion();
}

void Terms::OnClickCheck1() { view::SetActive(checkImg1, !(checkImg1 && checkImg1->activeSelf())); }
void Terms::OnClickCheck2() { view::SetActive(checkImg2, !(checkImg2 && checkImg2->activeSelf())); }

// The texts ship with the game: "View" reads them here, with or without a network.
void Terms::OnClickTermsPage() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIManager::Singleton().Open(TermsText_Popup::kClassName, {TermsText_Popup::Document::Terms});
}
void Terms::OnClickPrivacyPage() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIManager::Singleton().Open(TermsText_Popup::kClassName, {TermsText_Popup::Document::Privacy});
}

void Terms::OnClickCheckAll() {
    view::SetActive(checkImg1, true);
    view::SetActive(checkImg2, true);
    StartCompletion();
}

void Terms::StartCompletion() {
    // One wait at a time: ticking the boxes again while it runs changes nothing, and
    // clearing one does not stop it.
    if (completing_) return;
    completing_ = true;
    StartRoutine(Completion());
}

engine::Routine Terms::Completion() {
    co_await engine::WaitSeconds{kCompletionDelay};
    // Cleared before the callback, while both boxes are still ticked: `completed` has to hide the
    // panel, or the next Update starts another wait and runs it again.
    completing_ = false;
    // Called through a copy, so the callback may replace or clear `completed` while it runs.
    if (auto done = completed) done();
}

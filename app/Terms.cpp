/*
 * Turns two tick marks into one delayed completion. The marks' active state is the record of what
 * is ticked; Update() polls it, and StartCompletion() lets one wait run at a time before
 * `completed` is called.
 */
#include "app/Terms.h"

#include "BuildConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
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

void Terms::OnClickTermsPage() { world()->platform().OpenURL(build::kTermsUrl); }
void Terms::OnClickPrivacyPage() { world()->platform().OpenURL(build::kPrivacyUrl); }

void Terms::OnClickCheckAll() {
    view::SetActive(checkImg1, true);
    view::SetActive(checkImg2, true);
    // Update() would notice the two marks by itself; starting here also finishes the panel when a
    // mark node is missing.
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
    // Cleared before the callback: if the panel stays active with both boxes ticked, a later
    // Update() starts another wait.
    completing_ = false;
    // Runs a copy, so the callback may replace or empty `completed` while it is running.
    if (auto done = completed) done();
}

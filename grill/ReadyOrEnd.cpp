/*
 * Plays the opening or closing sign over the shift and then calls back whoever opened it. Awake
 * picks the layout for the player's language and measures its two clips. Open reads the type and
 * an optional action from its parameters, dresses the sign and starts PlayClip, which waits,
 * unlocks, closes the popup and runs the action. The type's number indexes the sprites, clip names
 * and clip lengths alike, so those arrays must keep the same order.
 */
#include "grill/ReadyOrEnd.h"

#include <utility>

#include "app/UIManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

namespace {
constexpr int kKorean = 2;
const char* const kTypeSprites[] = {"Texture/Game/screens/title_open", "Texture/Game/screens/title_closed"};
const char* const kTypeSprites_e[] = {"Texture/Game/screens/title_open_e",
                                      "Texture/Game/screens/title_closed_e"};

engine::Animator* AnimatorOf(engine::Node* n) { return n ? n->GetComponent<engine::Animator>() : nullptr; }
}  // namespace

// Accepts the enum or a plain int, where 1 means End and any other number means Start. Anything
// else is logged and also plays the start.
ReadyOrEnd::PopupType ReadyOrEnd::TypeOf(const std::any& v) {
    if (const auto* t = std::any_cast<PopupType>(&v)) return *t;
    if (const auto* i = std::any_cast<int>(&v)) return *i == 1 ? PopupType::End : PopupType::Start;
    engine::Log::Warning("===> ReadyOrEnd opened without a type; playing the start");
    return PopupType::Start;
}

void ReadyOrEnd::Awake() {
    engine::Node* n = node();
    ani_Kor = view::Child(n, "ani_Kor");
    ani_Eng = view::Child(n, "ani_Eng");
    animator = AnimatorOf(ani_Kor);
    animator_e = AnimatorOf(ani_Eng);
    typeImage = view::ImageOf(n, "ani_Kor/board/typeImage");
    typeImage_e = view::ImageOf(n, "ani_Eng/board/typeImage");
    label = view::TextOf(n, "ani_Kor/board/label");
    label_e = view::TextOf(n, "ani_Eng/board/label");
    smoke = view::Child(n, "smoke");
    meats = view::Child(n, "meats");
    auto& res = world()->resources;
    for (int i = 0; i < 2; ++i) {
        Images[i] = res.LoadSprite(kTypeSprites[i]);
        Images_e[i] = res.LoadSprite(kTypeSprites_e[i]);
    }
    // The clip lengths of the animator this language uses, read once: the popup
    // waits exactly that long before it lets go.
    korean_ = Info::My::Singleton().lang_Option == kKorean;
    engine::Animator* inUse = korean_ ? animator : animator_e;
    for (int i = 0; i < 2; ++i) {
        const engine::AnimationClip* c = inUse ? inUse->FindClip(aniNameArray[i]) : nullptr;
        if (!c) engine::Log::Error("===> ReadyOrEnd has no clip " + aniNameArray[i]);
        // A missing clip counts as length 0, so the popup still closes and runs its action instead
        // of blocking the shift.
        aniClipLength[i] = c ? c->length : 0.f;
    }
}

void ReadyOrEnd::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    isLock = true;
    type = uiParameter.empty() ? PopupType::Start : TypeOf(uiParameter[0]);
    if (uiParameter.size() >= 2)
        if (const auto* cb = std::any_cast<std::function<void()>>(&uiParameter[1])) callback = *cb;
    const bool start = type == PopupType::Start;
    view::SetActive(smoke, start);
    view::SetActive(meats, start);
    view::SetActive(ani_Kor, korean_);
    view::SetActive(ani_Eng, !korean_);
    engine::Image* title = korean_ ? typeImage : typeImage_e;
    const auto& sprites = korean_ ? Images : Images_e;
    if (title && sprites[static_cast<int>(type)]) {
        title->SetSprite(sprites[static_cast<int>(type)]);
        title->SetNativeSize();
    }
    view::SetText(korean_ ? label : label_e, Localization::getString(start ? "ui_Go" : "ui_GameOver"));
    // Only one PlayClip may be alive: an older one would close the newly opened sign early and use
    // up its action.
    if (IsRunning(routine_)) StopRoutine(routine_);
    routine_ = StartRoutine(PlayClip());
}

void ReadyOrEnd::Active(const UIParameter&) {
    if (!IsRunning(routine_)) routine_ = StartRoutine(PlayClip());
}

// For End, t is 1: the animator gets state 1, plays "SalesEnd", and the wait lasts
// aniClipLength[1]. Without an animator the wait and the close still happen.
engine::Routine ReadyOrEnd::PlayClip() {
    engine::Animator* a = korean_ ? animator : animator_e;
    const int t = static_cast<int>(type);
    if (a) {
        a->SetEnabled(true);
        a->SetInteger("state", t);
        a->Play(aniNameArray[t], 0);
        a->Evaluate();
    }
    co_await engine::WaitSeconds{aniClipLength[t]};
    if (a) a->SetEnabled(false);
    isLock = false;
    // Taken before closing: the action may open this popup again.
    auto done = std::exchange(callback, nullptr);
    UIManager::Singleton().Close();
    // Run last, on a local copy, so it no longer depends on the member a reopened popup may have
    // overwritten.
    if (done) done();
}

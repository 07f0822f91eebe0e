#include "app/StoreReviewManager.h"

#include <optional>

#include "app/ExternalLinks.h"
#include "app/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
constexpr const char* kKey = "StoreReview";

struct ReviewState {
    // Empty until the flag is first read or set in this world; after that the preference is not
    // read again.
    std::optional<bool> asked;
};
ReviewState& State() { return engine::World::Current().Singleton<ReviewState>(); }
}  // namespace

bool StoreReviewManager::IsAlreadyReview() {
    auto& s = State();
    // Only a stored 1 counts as asked; a missing key reads as 0 and gives false.
    if (!s.asked) s.asked = engine::PlayerPrefs::GetInt(kKey, 0) == 1;
    return *s.asked;
}

void StoreReviewManager::SetIsAlreadyReview(bool on) {
    auto& s = State();
    if (s.asked && *s.asked == on) return;
    // The copy changes before the write, so even when the write fails this world does not ask
    // twice.
    s.asked = on;
    if (!engine::PlayerPrefs::SetInt(kKey, on ? 1 : 0))
        engine::Log::Warning("could not store that the review was asked; it may be asked again next start");
}

void StoreReviewManager::Open() {
    if (IsAlreadyReview()) {
        engine::Log::Info("===> A review rating was already requested.");
        return;
    }
    // Without the game's page there is nowhere to rate it: nothing is asked (and the
    // one question stays for a build that has the page).
    if (ExternalLinks::Singleton().project.empty()) {
        engine::Log::Info("===> review: no page to rate the game on is configured; not asked");
        return;
    }
    // Marked first: whatever happens to the popup, the player is asked only once.
    SetIsAlreadyReview(true);
    if (UIManager::Singleton().Open(StoreReview_Popup::kClassName))
        engine::Log::Info("Open Review Popup");
    else
        engine::Log::Error("requestFlowOperation: the review popup could not be opened");
}

void StoreReview_Popup::Awake() {
    // Over the results, which stay visible beneath it.
    isOverlap = true;
    view::OnClick(node(), "board/rate_Button", [this] { OnClickRate(); });
    view::OnClick(node(), "board/close_Button", [this] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        OnClickClose();
    });
}

void StoreReview_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    view::SetActive(view::Child(node(), "board/rate_Button"), !ExternalLinks::Singleton().project.empty());
}

void StoreReview_Popup::OnClickRate() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (const std::string& url = ExternalLinks::Singleton().project; !url.empty())
        world()->platform().OpenURL(url);
    OnClickClose();
}

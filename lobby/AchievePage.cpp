/*
 * Draws one box for each achievement and pays out a reward when its button is tapped. Awake links
 * the views, so it has to run before anything is drawn. Set_Box reads the counter afresh each
 * time; the page itself remembers only the play second it last drew. A tap goes through Take,
 * which pays or refuses and returns the text key that ShowMessage puts up for a moment.
 */
#include "lobby/AchievePage.h"

#include <algorithm>

#include "app/GameManager.h"
#include "lobby/Achievements.h"
#include "platform/engine/Drawing.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
constexpr float kMessageSeconds = 2.f;
engine::Routine HideAfter(engine::Node* box, float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    view::SetActive(box, false);
}
}  // namespace

void AchievePage::Awake() {
    // `boxes_` has six places, so a kCount above six needs a larger array.
    for (int i = 0; i < achievements::kCount; ++i) {
        const std::string path = "achieve_View/box_" + std::to_string(i);
        Box& b = boxes_[i];
        b.text = view::TextOf(node(), path + "/text");
        b.rewardIcon = view::ImageOf(node(), path + "/reward/icon");
        b.rewardCount = view::TextOf(node(), path + "/reward/count");
        b.progress = view::TextOf(node(), path + "/bar/progress");
        b.bar = view::ImageOf(node(), path + "/bar/fill");
        b.button = view::ImageOf(node(), path + "/button");
        b.buttonText = view::TextOf(node(), path + "/button/label");
        view::OnClick(node(), path + "/button", [this, i] { OnClick_Get_Reward(i); });
    }
    messageBox_ = view::Child(node(), "message");
    messageText_ = view::TextOf(node(), "message/text");
    view::SetActive(messageBox_, false);
}

// A waiting HideAfter holds a bare pointer to the message box and must not wake after the page is
// gone.
void AchievePage::OnDestroy() { StopRoutine(messageRoutine_); }

// The play-time box ticks while the page is shown.
void AchievePage::Update() {
    if (!shown) return;  // drawn again when it is chosen
    const int seconds = achievements::Counter(achievements::kPlayTime);
    // The counter is in whole seconds, so the box is redrawn when the second changes, not on every
    // frame.
    if (seconds != shownSeconds_) Set_Box(achievements::kPlayTime);
}

bool AchievePage::HasNotice() { return achievements::AnyReady(); }

void AchievePage::Refresh() {
    for (int i = 0; i < achievements::kCount; ++i) Set_Box(i);
}

void AchievePage::Set_Box(int i) {
    const auto& a = achievements::Get(i);
    Box& b = boxes_[i];
    const bool ready = achievements::IsReady(i);
    // Keys made from the achievement number: listed in content/strings/required_keys.txt.
    const std::string key = "Achiev_Text_" + std::to_string(i);
    view::SetText(b.text, Localization::getString(key));
    auto& gm = GameManager::Singleton();
    // The icon says what the reward is: the pass's ruby, coin and meat pictures.
    if (b.rewardIcon)
        b.rewardIcon->SetSprite(gm.Get_PassIcon(a.reward == achievements::Reward::Rubies  ? 0
                                                : a.reward == achievements::Reward::Money ? 1
                                                                                          : 2));
    view::SetText(b.rewardCount, Format::N0(a.amount));
    view::SetText(b.progress, achievements::ProgressText(i));
    const int counter = achievements::Counter(i);
    // The play-time counter runs in seconds, so its goal does too. A counter can pass its goal
    // until the reward is taken, hence the clamp below: 25 of 100 fills 0.25, 130 of 100 fills 1.
    const float goal = i == achievements::kPlayTime ? static_cast<float>(achievements::kPlayTimeSeconds)
                                                    : static_cast<float>(a.goal);
    // The bar's fill reaches across as far as the counter has come.
    if (b.bar)
        b.bar->node()->SetAnchors({0, 0}, {std::clamp(static_cast<float>(counter) / goal, 0.f, 1.f), 1});
    // Only the looks change: a tap on the grey button still reaches Take, which then pays nothing.
    if (b.button) b.button->SetSprite(ready ? "Texture/UI/btn_green_small" : "Texture/UI/btn_disabled_small");
    view::SetText(b.buttonText,
                  Localization::getString(ready ? "Achiev_Reward_button_2" : "Achiev_Reward_button_1"));
    if (i == achievements::kPlayTime) shownSeconds_ = counter;
}

void AchievePage::OnClick_Get_Reward(int index) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    ShowMessage(achievements::Take(index));
    // Drawn after Take, so the box shows what is left: 130 counted towards a goal of 100 becomes
    // 30.
    Refresh();
}

void AchievePage::ShowMessage(const std::string& key) {
    lastMessage = key;
    // The earlier wait is ended first, or a message shown 1.5 s after another would be hidden by
    // the older routine after half a second.
    StopRoutine(messageRoutine_);
    view::SetText(messageText_, Localization::getString(key));
    view::SetActive(messageBox_, true);
    messageRoutine_ = StartRoutine(HideAfter(messageBox_, kMessageSeconds));
}

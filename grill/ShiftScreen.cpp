#include "grill/ShiftScreen.h"

#include <algorithm>

#include "grill/HpGuage.h"
#include "grill/PlateSystem.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"

namespace {
float Dt() { return engine::World::Current().time.deltaTime; }
const char* const kStores[] = {"rare", "medium", "wellDone"};
const char* const kItems[] = {"scraper", "breakTime", "fullSteak"};
}  // namespace

void ShiftScreen::FindViews() {
    engine::Node* n = node();
    for (auto& shown : storageShown_) shown = {-1, -1, -1};
    meatCountText_ = view::TextOf(n, "SafeArea/bottom/stock/meatCount");
    moneyText_ = view::TextOf(n, "SafeArea/top/money/moneyText");
    questLine_ = view::Child(n, "SafeArea/quest");
    for (int i = 0; i < 3; ++i) {
        storageText_[i] = view::TextOf(n, std::string("SafeArea/stores/") + kStores[i] + "/countText");
        storageIcons_[i] = view::Child(n, std::string("SafeArea/stores/") + kStores[i] + "/icons");
        itemCountText_[i] = view::TextOf(n, std::string("SafeArea/bottom/") + kItems[i] + "/count");
    }
    messageGroup_ = view::Child(n, "message");
    messageText_ = view::TextOf(n, "message/text");
    guestGroup_ = view::Child(n, "guestMessage");
    guestText_ = view::TextOf(n, "guestMessage/text");
}

void ShiftScreen::Clear(bool refusals) {
    if (refusals && IsRunning(messageRoutine_)) StopRoutine(messageRoutine_);
    if (IsRunning(guestRoutine_)) StopRoutine(guestRoutine_);
    guestQueue_.clear();
    if (refusals) view::SetActive(messageGroup_, false);
    view::SetActive(guestGroup_, false);
    view::SetActive(questLine_, true);
}

void ShiftScreen::StopHeartSign() {
    if (heartRoutine_) StopRoutine(heartRoutine_);
}

void ShiftScreen::UpdateMoney() { view::SetText(moneyText_, Format::N0(state_ ? state_->money : 0)); }
void ShiftScreen::UpdateRemainMeatCount() {
    view::SetText(meatCountText_, Format::N0(state_ ? state_->remainMeatCount : 0));
}

void ShiftScreen::UpdateTrays(const std::array<int, 3>& count, int capacity) {
    const auto language = static_cast<long long>(Localization::Singleton().revision());
    for (int i = 0; i < 3; ++i) {
        const std::array<long long, 3> now{count[i], capacity, language};
        if (storageShown_[static_cast<size_t>(i)] == now) continue;
        storageShown_[static_cast<size_t>(i)] = now;
        if (auto* t = storageText_[i]) {
            float x = count[i] == capacity ? 0.f : 1.f;
            t->color = {1, x, x, 1};
            t->SetText(Localization::getStringFormat("InGame3", count[i], capacity));
        }
        if (engine::Node* icons = storageIcons_[i])
            for (int j = 0; j < icons->childCount(); ++j) icons->GetChild(j)->SetActive(j < count[i]);
    }
}

void ShiftScreen::UpdateItemInfo() {
    if (!state_) return;
    const ShiftContext& s = *state_;
    const int owned[] = {s.now_Scraper_Count, s.now_BreakTime_Count, s.now_FullSteak_Count};
    const int up[] = {s.up_Scraper_Count, s.up_BreakTime_Count, s.up_FullSteak_Count};
    const int total[] = {s.total_Scraper_Count, s.total_BreakTime_Count, s.total_FullSteak_Count};
    for (int i = 0; i < 3; ++i) {
        engine::Text* t = itemCountText_[i];
        if (!t) continue;
        t->color = total[i] == 0 ? engine::Color{1, 0, 0, 1} : engine::Color::Black();
        t->SetText(Localization::getStringFormat("InGame17", Format::N0(owned[i]), Format::N0(up[i])));
    }
    // The item buttons follow the same counts.
    if (s.plateSystem)
        for (int i = 0; i < 3; ++i) s.plateSystem->UpdateItemButton(total[i] > 0, i);
}

namespace {
engine::Color Toward(engine::Color c, engine::Color target, float k) {
    return {c.r + (target.r - c.r) * k, c.g + (target.g - c.g) * k, c.b + (target.b - c.b) * k,
            c.a + (target.a - c.a) * k};
}
// The guest banner starts far past full red and is eased back toward it, so it
// reads as a flash; what reaches the screen is kept within the drawable range.
engine::Color Drawable(engine::Color c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}
}  // namespace

engine::Routine ShiftScreen::Banner(engine::Node* group, float time) {
    // Refused actions: text and background fade in white, stay a second, fade out.
    engine::Image* bg = group ? group->GetComponent<engine::Image>() : nullptr;
    engine::Text* text = group ? view::TextOf(group, "text") : nullptr;
    engine::Color c{1, 1, 1, 0};
    auto apply = [&] {
        if (text) text->color = Drawable(c);
        if (bg) bg->color = Drawable(c);
    };
    apply();
    view::SetActive(group, true);
    float t = 0;
    while (t < time) {
        c = Toward(c, engine::Color::White(), std::clamp(t / time, 0.f, 1.f));
        apply();
        co_await engine::WaitFrame{};
        t += Dt();
    }
    c = engine::Color::White();
    apply();
    co_await engine::WaitSeconds{1.f};
    t = 0;
    while (t < 0.2f) {
        c = Toward(c, {1, 1, 1, 0}, std::clamp(5 * t, 0.f, 1.f));
        apply();
        co_await engine::WaitFrame{};
        t += Dt();
    }
    view::SetActive(group, false);
}

engine::Routine ShiftScreen::GuestBanner(engine::Node* group, float time) {
    // What guests bring or take: a red flash that settles, then whitens as it fades.
    // Banners that came while one was showing follow it one by one, each its full
    // course: a gift and the bonus meat of the same sale both get read.
    engine::Text* text = group ? view::TextOf(group, "text") : nullptr;
    for (;;) {
        engine::Color c{255, 0, 0, 1};
        auto apply = [&] {
            if (text) text->color = Drawable(c);
        };
        apply();
        view::SetActive(group, true);
        // The banner takes the quest line's place while it shows.
        view::SetActive(questLine_, false);
        float t = 0;
        while (t < time) {
            c = Toward(c, {1, 0, 0, 1}, std::clamp(t / time, 0.f, 1.f));
            apply();
            co_await engine::WaitFrame{};
            t += Dt();
        }
        co_await engine::WaitSeconds{1.f};
        t = 0;
        while (t < 0.3f) {
            c = Toward(c, {255, 255, 255, 0}, std::clamp(5 * t, 0.f, 1.f));
            apply();
            co_await engine::WaitFrame{};
            t += Dt();
        }
        if (guestQueue_.empty()) break;
        view::SetText(guestText_, guestQueue_.front().first);
        time = guestQueue_.front().second;
        guestQueue_.pop_front();
    }
    view::SetActive(group, false);
    view::SetActive(questLine_, true);
}

void ShiftScreen::OpenIngameMessage(const std::string& message, float time) {
    if (IsRunning(messageRoutine_)) StopRoutine(messageRoutine_);
    view::SetText(messageText_, message);
    messageRoutine_ = StartRoutine(Banner(messageGroup_, time));
}

void ShiftScreen::OpenGuestMessage(const std::string& message, float time) {
    if (IsRunning(guestRoutine_)) {
        // A backlog that long would show news of sales long gone: the oldest waiting
        // one gives way.
        if (guestQueue_.size() >= kGuestQueueMax) guestQueue_.pop_front();
        guestQueue_.emplace_back(message, time);
        return;
    }
    guestQueue_.clear();
    view::SetText(guestText_, message);
    guestRoutine_ = StartRoutine(GuestBanner(guestGroup_, time));
}

engine::Routine ShiftScreen::HeartSign() {
    co_await engine::WaitSeconds{0.75f};
    if (state_ && state_->hearts.view) state_->hearts.view->HideSign();
    heartRoutine_ = {};
}

void ShiftScreen::PlayHeartSign() {
    if (IsRunning(heartRoutine_)) StopRoutine(heartRoutine_);
    heartRoutine_ = StartRoutine(HeartSign());
}

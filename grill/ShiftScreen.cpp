/*
 * Shows a running shift's counts, its two message banners and its hearts box. FindViews caches the
 * nodes and must run first; the update methods and GuestServed then write figures from state_ into
 * them, passing over views that weren't found. Timed effects are routines whose handles are kept,
 * so a later call can stop or restart them: a refusal replaces the one before it, guests' news
 * waits in a queue, and the heart sign is hidden after a delay. The hearts box is a view of its
 * own, fed through Show and ShowSign, and beats by itself while hearts are low.
 */
#include "grill/ShiftScreen.h"

#include <algorithm>
#include <cmath>

#include "grill/HpGuage.h"
#include "grill/PlateSystem.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/ViewLinks.h"

namespace {
float Dt() { return engine::World::Current().time.deltaTime; }
// The order is the index used for trays, texts and icons, and the names are node names in the
// screen's tree; change neither without the other side.
const char* const kStores[] = {"rare", "medium", "wellDone"};
// Same order as the owned, up and total arrays in UpdateItemInfo.
const char* const kItems[] = {"scraper", "breakTime", "fullSteak"};
}  // namespace

void ShiftScreen::FindViews() {
    engine::Node* n = node();
    // No real count is -1, so the first UpdateTrays after this writes all three trays.
    for (auto& shown : storageShown_) shown = {-1, -1, -1};
    meatCountText_ = view::TextOf(n, "SafeArea/bottom/stock/meatCount");
    moneyText_ = view::TextOf(n, "SafeArea/top/money/moneyText");
    questLine_ = view::Child(n, "SafeArea/quest");
    for (int i = 0; i < 3; ++i) {
        storageText_[i] = view::TextOf(n, std::string("SafeArea/stores/") + kStores[i] + "/countText");
        storageIcons_[i] = view::Child(n, std::string("SafeArea/stores/") + kStores[i] + "/icons");
        itemCountText_[i] = view::TextOf(n, std::string("SafeArea/bottom/") + kItems[i] + "/count");
        if (engine::Node* b = view::Child(n, std::string("SafeArea/bottom/") + kItems[i])) {
            itemButtons_[i] = b->GetComponent<engine::Button>();
            itemIcons_[i] = view::ImageOf(b, "icon");
        }
    }
    messageGroup_ = view::Child(n, "message");
    messageText_ = view::TextOf(n, "message/text");
    guestGroup_ = view::Child(n, "guestMessage");
    guestText_ = view::TextOf(n, "guestMessage/text");
}

// With refusals false, a refusal banner that is showing runs on and only the guests' news is
// dropped.
void ShiftScreen::Clear(bool refusals) {
    if (refusals && IsRunning(messageRoutine_)) StopRoutine(messageRoutine_);
    if (IsRunning(guestRoutine_)) StopRoutine(guestRoutine_);
    guestQueue_.clear();
    if (refusals) view::SetActive(messageGroup_, false);
    view::SetActive(guestGroup_, false);
    // A stopped GuestBanner never reaches its last lines, where it would bring the quest line
    // back, so that is done here.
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
        // The language revision is part of what is compared, so a change of language rewrites the
        // text even when the counts stand still.
        const std::array<long long, 3> now{count[i], capacity, language};
        if (storageShown_[static_cast<size_t>(i)] == now) continue;
        storageShown_[static_cast<size_t>(i)] = now;
        if (auto* t = storageText_[i]) {
            // A tray exactly at capacity turns its text red: 5 of 5 gives {1, 0, 0, 1}, 4 of 5
            // stays white.
            float x = count[i] == capacity ? 0.f : 1.f;
            t->color = {1, x, x, 1};
            t->SetText(Localization::getStringFormat("InGame3", count[i], capacity));
        }
        // A count of 3 lights icons 0 to 2 and hides the rest; a count above the number of icons
        // lights them all.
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
        // The colour follows the total, while the text shows the owned and the up counts apart.
        t->color = total[i] == 0 ? engine::Color{1, 0, 0, 1} : engine::Color::Black();
        t->SetText(Localization::getStringFormat("InGame17", Format::N0(owned[i]), Format::N0(up[i])));
    }
    // The item buttons follow the same counts.
    for (int i = 0; i < 3; ++i) UpdateItemButton(total[i] > 0, i);
}

namespace {
// Moves a colour the share k of the way to the target, alpha included: k 0 leaves it, 0.5 goes
// halfway, 1 lands on it.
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
    // Captures c by reference, so each call paints whatever c has become since.
    auto apply = [&] {
        if (text) text->color = Drawable(c);
        if (bg) bg->color = Drawable(c);
    };
    // Painted transparent before the group is switched on, so no frame shows the colour left by
    // the last banner.
    apply();
    view::SetActive(group, true);
    float t = 0;
    while (t < time) {
        // The growing share is applied to the colour already reached, so the fade runs ahead of a
        // straight line: with time 0.5 and frames of 0.1 s, alpha goes 0, 0.2, 0.52, 0.81, 0.96. A
        // time of 0 skips the loop, and with it the division.
        c = Toward(c, engine::Color::White(), std::clamp(t / time, 0.f, 1.f));
        apply();
        co_await engine::WaitFrame{};
        t += Dt();
    }
    // The loop ends before its share reaches 1, so full white is set outright.
    c = engine::Color::White();
    apply();
    co_await engine::WaitSeconds{1.f};
    t = 0;
    while (t < 0.2f) {
        // The factor 5 matches the 0.2 s of the loop: the share would reach 1 just as the loop
        // ends.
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
    // One pass is one message. The group stays active between passes, and the quest line returns
    // only after the last.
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
            // Green and blue aim at 255 and are cut to 1 when drawn, so the text turns white
            // almost at once: a share of 0.08 already gives about 20. Alpha falls more slowly and
            // is 0 from 0.2 s on, which leaves a short blank before the next message.
            c = Toward(c, {255, 255, 255, 0}, std::clamp(5 * t, 0.f, 1.f));
            apply();
            co_await engine::WaitFrame{};
            t += Dt();
        }
        // The queue is read only here, after a full course, so news arriving meanwhile never cuts
        // the current message short.
        if (guestQueue_.empty()) break;
        view::SetText(guestText_, guestQueue_.front().first);
        // Reuses the parameter, so the next pass runs with the waiting message's own time.
        time = guestQueue_.front().second;
        guestQueue_.pop_front();
    }
    view::SetActive(group, false);
    view::SetActive(questLine_, true);
}

void ShiftScreen::OpenIngameMessage(const std::string& message, float time) {
    // Unlike guests' news, refusals don't queue: the newest takes over at once and fades in from
    // the start.
    if (IsRunning(messageRoutine_)) StopRoutine(messageRoutine_);
    view::SetText(messageText_, message);
    messageRoutine_ = StartRoutine(Banner(messageGroup_, time));
}

void ShiftScreen::UpdateItemButton(bool active, int index) {
    if (index < 0 || index > 2) return;
    if (itemButtons_[index]) itemButtons_[index]->SetInteractable(active);
    // The same value goes into alpha, so an item that can't be used is both darker and partly
    // see-through.
    float x = active ? 1.f : 0.6f;
    if (itemIcons_[index]) itemIcons_[index]->color = {x, x, x, x};
}

void ShiftScreen::GuestServed(const std::vector<std::string>& news, bool items, bool heartSign,
                              float hearts) {
    if (!state_) return;
    // The screen's own counters and banners first, the hearts box last.
    if (state_->plateSystem) UpdateTrays(state_->plateSystem->trays, state_->setup.stats.trayCapacity);
    UpdateMoney();
    UpdateRemainMeatCount();
    if (items) UpdateItemInfo();
    // With several lines, the first starts the banner if none is running and the others queue
    // behind it.
    for (const std::string& message : news) OpenGuestMessage(message, 0.5f);
    if (!heartSign) return;
    // Starts the hiding timer; the sign itself is put up by ShowSign below.
    PlayHeartSign();
    if (HpGuageView* view = state_->hearts.view) {
        view->Show(state_->hearts.curHp, state_->hearts.maxHp, false);
        view->ShowSign(hearts);
    }
}

void ShiftScreen::OpenGuestMessage(const std::string& message, float time) {
    if (IsRunning(guestRoutine_)) {
        // A backlog that long would show news of sales long gone: the oldest waiting
        // one gives way.
        if (guestQueue_.size() >= kGuestQueueMax) guestQueue_.pop_front();
        // The message keeps its own time in the queue, since GuestBanner takes both when its turn
        // comes.
        guestQueue_.emplace_back(message, time);
        return;
    }
    guestQueue_.clear();
    view::SetText(guestText_, message);
    guestRoutine_ = StartRoutine(GuestBanner(guestGroup_, time));
}

engine::Routine ShiftScreen::HeartSign() {
    co_await engine::WaitSeconds{0.75f};
    // Checked after the wait, because the shift or its view may have gone in those 0.75 s.
    if (state_ && state_->hearts.view) state_->hearts.view->HideSign();
    heartRoutine_ = {};
}

void ShiftScreen::PlayHeartSign() {
    // Restarting the timer gives a second sale's sign its full 0.75 s, where the old timer would
    // hide it early.
    if (IsRunning(heartRoutine_)) StopRoutine(heartRoutine_);
    heartRoutine_ = StartRoutine(HeartSign());
}

// --- the hearts box ------------------------------------------------------------

std::string HpGuageView::HeartText(float hp) { return Format::Value(Format::Arg(hp), "###.#"); }

void HpGuageView::FindViews() {
    engine::Node* n = node();
    engine::Node* s = n->Find("heartSlider");
    slider = s ? s->GetComponent<engine::Slider>() : nullptr;
    heartText = view::TextOf(n, "heartText");
    heartChange = view::Child(n, "heartChange");
    reputeUnit = {view::Child(n, "heartChange/plus"), view::Child(n, "heartChange/minus")};
    for (int j = 0; j < 5; ++j) numContent[j] = view::ImageOf(n, "heartChange/digits/d" + std::to_string(j));
    // The index is the digit itself, which ShowSign relies on when it picks a sprite.
    for (int d = 0; d < 10; ++d)
        font_Number[d] = world()->resources.LoadSprite("Texture/Game/ui/num_" + std::to_string(d));
    heartIcon_ = view::Child(n, "heartIcon");
    fill_ = view::ImageOf(n, "heartSlider/fillArea/fill");
    // Kept before any low-hearts flash can tint the bar; SetLow and Update put this colour back.
    if (fill_) fillColor_ = fill_->color;
}

void HpGuageView::SetLow(bool on) {
    // Show calls this on each update of the hearts; without this return the beat would start over
    // every time.
    if (on == low_) return;
    low_ = on;
    beat_ = 0;
    // Update does nothing once low_ is off, so the size and colour it may have left in mid-beat
    // are put back here.
    if (!on) {
        if (heartIcon_) heartIcon_->rect.localScale = {1, 1};
        if (fill_) fill_->color = fillColor_;
    }
}

void HpGuageView::Update() {
    if (!low_) return;
    // With reduced motion the heart stays still, larger, and the bar stays pale while
    // low: the size says it as well as the colour.
    if (settings::ReducedMotion()) {
        if (heartIcon_) heartIcon_->rect.localScale = {1.25f, 1.25f};
        if (fill_) fill_->color = engine::Color::Hex(0xfff3dc);
        return;
    }
    beat_ += world()->time.deltaTime;
    // A heartbeat, "lub-dub" every 0.75 s: two quick swells of the heart, the bar
    // flashing pale with the first.
    float t = std::fmod(beat_, 0.75f);
    // A parabola that is 1 at the moment `at` and 0 from 0.08 s either side: 0.04 s away, d is 0.5
    // and the result 0.75.
    auto bump = [](float x, float at) {
        float d = (x - at) / 0.08f;
        return d > -1 && d < 1 ? 1 - d * d : 0.f;
    };
    // The swells cover 0 to 0.16 s and 0.22 to 0.38 s, so they never add up: the heart peaks at
    // 1.32 and then 1.2 times its size, and rests for the remainder of the beat.
    float swell = 0.32f * bump(t, 0.08f) + 0.2f * bump(t, 0.3f);
    if (heartIcon_) heartIcon_->rect.localScale = {1 + swell, 1 + swell};
    if (fill_) fill_->color = t < 0.18f ? engine::Color::Hex(0xfff3dc) : fillColor_;
}

void HpGuageView::Show(float hp, float maxHp, bool setMax) {
    // The last tick takes the hearts below zero as the shift ends; what stays on
    // screen behind the results is an empty meter reading 0, never a negative.
    hp = std::max(hp, 0.f);
    // An empty meter doesn't count as low, so the beat stops when the hearts run out.
    SetLow(hp > 0 && maxHp > 0 && hp <= kLowShare * maxHp);
    // The number is written again only when the hearts moved.
    if (heartText && (hp != shownHp_ || heartText->text.empty())) {
        shownHp_ = hp;
        std::string shown = HeartText(hp);
        // The "###.#" pattern has no compulsory digit, so a zero can come back as empty text; "0"
        // stands in for it.
        heartText->SetText(shown.empty() ? "0" : shown);
    }
    if (slider) {
        // The maximum is changed only on request, and before the value, so the value is set
        // against the new range.
        if (setMax) slider->maxValue = maxHp;
        slider->SetValue(hp, false);
    }
}

void HpGuageView::HideSign() {
    if (heartChange) heartChange->SetActive(false);
}

void HpGuageView::ShowSign(float point) {
    if (reputeUnit[0]) reputeUnit[0]->SetActive(point > 0);
    // A change of exactly 0 takes the minus sign.
    if (reputeUnit[1]) reputeUnit[1]->SetActive(!(point > 0));
    if (heartChange) heartChange->SetActive(true);
    // The fraction is dropped, so 2.5 shows as 2, and the sign is left to the plus and minus
    // nodes.
    int v = std::abs(static_cast<int>(point));
    int power = 10000;
    for (int j = 0; j < 5; ++j, power /= 10) {
        engine::Image* digit = numContent[j];
        if (!digit) continue;
        // Hides leading zeros but keeps inner and final ones: 120 hides the first two places, then
        // shows 1, 12 % 10 = 2 and 120 % 10 = 0. A change smaller than 1 shows no digit at all.
        bool shown = v >= power;
        digit->node()->SetActive(shown);
        if (!shown) continue;
        digit->SetSprite(font_Number[(v / power) % 10]);
        if (digit->sprite) digit->SetNativeSize();
    }
}

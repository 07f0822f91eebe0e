#include "grill/HpGuage.h"

#include <algorithm>
#include <cmath>

#include "app/AD_Shop_System.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/ShiftContext.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Settings.h"
#include "presentation/ViewLinks.h"

void HpGuage::Check_Buff_Heart() { heart_AD_buff_Bonus = ShiftContext::ActiveSetup().buffs.Running(0); }

void HpGuage::Initialize() {
    Check_Buff_Heart();
    const app::ShiftSetup& setup = ShiftContext::ActiveSetup();
    float h = static_cast<float>(heart_AD_buff_Bonus + setup.buffs.dailyPassHeart + setup.buffs.passHeart +
                                 50 + setup.stats.heartBonus);
    maxHp = curHp = overmax = h;
    stratTime = playTime = static_cast<float>(engine::World::Current().time.time);
    minusHp_CheckTime = 1;
    if (view) {
        view->HideSign();
        view->Show(curHp, maxHp, true);
    }
    Update_HpGuage(false, 0);
}

std::string HpGuage::HeartText(float hp) { return Format::Value(Format::Arg(hp), "###.#"); }

void HpGuage::Update_HpGuage(bool satisfied, float point) {
    if (curHp > maxHp) curHp = maxHp;
    if (view) view->Show(curHp, maxHp, false);
    if (satisfied) ShowHeartSign(point);
}

void HpGuage::ShowHeartSign(float point) {
    if (view) view->ShowSign(point);
    if (events) events->PlayHeartSign();
}

// --- the view ------------------------------------------------------------------

void HpGuageView::FindViews() {
    engine::Node* n = node();
    engine::Node* s = n->Find("heartSlider");
    slider = s ? s->GetComponent<engine::Slider>() : nullptr;
    heartText = view::TextOf(n, "heartText");
    heartChange = view::Child(n, "heartChange");
    reputeUnit = {view::Child(n, "heartChange/plus"), view::Child(n, "heartChange/minus")};
    for (int j = 0; j < 5; ++j) numContent[j] = view::ImageOf(n, "heartChange/digits/d" + std::to_string(j));
    for (int d = 0; d < 10; ++d)
        font_Number[d] = world()->resources.LoadSprite("Texture/Game/ui/num_" + std::to_string(d));
    heartIcon_ = view::Child(n, "heartIcon");
    fill_ = view::ImageOf(n, "heartSlider/fillArea/fill");
    if (fill_) fillColor_ = fill_->color;
}

void HpGuageView::SetLow(bool on) {
    if (on == low_) return;
    low_ = on;
    beat_ = 0;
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
    auto bump = [](float x, float at) {
        float d = (x - at) / 0.08f;
        return d > -1 && d < 1 ? 1 - d * d : 0.f;
    };
    float swell = 0.32f * bump(t, 0.08f) + 0.2f * bump(t, 0.3f);
    if (heartIcon_) heartIcon_->rect.localScale = {1 + swell, 1 + swell};
    if (fill_) fill_->color = t < 0.18f ? engine::Color::Hex(0xfff3dc) : fillColor_;
}

void HpGuageView::Show(float hp, float maxHp, bool setMax) {
    // The last tick takes the hearts below zero as the shift ends; what stays on
    // screen behind the results is an empty meter reading 0, never a negative.
    hp = std::max(hp, 0.f);
    SetLow(hp > 0 && maxHp > 0 && hp <= kLowShare * maxHp);
    // The number is written again only when the hearts moved.
    if (heartText && (hp != shownHp_ || heartText->text.empty())) {
        shownHp_ = hp;
        std::string shown = HpGuage::HeartText(hp);
        heartText->SetText(shown.empty() ? "0" : shown);
    }
    if (slider) {
        if (setMax) slider->maxValue = maxHp;
        slider->SetValue(hp, false);
    }
}

void HpGuageView::HideSign() {
    if (heartChange) heartChange->SetActive(false);
}

void HpGuageView::ShowSign(float point) {
    if (reputeUnit[0]) reputeUnit[0]->SetActive(point > 0);
    if (reputeUnit[1]) reputeUnit[1]->SetActive(!(point > 0));
    if (heartChange) heartChange->SetActive(true);
    int v = std::abs(static_cast<int>(point));
    int power = 10000;
    for (int j = 0; j < 5; ++j, power /= 10) {
        engine::Image* digit = numContent[j];
        if (!digit) continue;
        bool shown = v >= power;
        digit->node()->SetActive(shown);
        if (!shown) continue;
        digit->SetSprite(font_Number[(v / power) % 10]);
        if (digit->sprite) digit->SetNativeSize();
    }
}

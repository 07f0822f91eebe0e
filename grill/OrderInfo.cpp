/*
 * Shows one guest's order from values its owner hands in; the patience clock itself runs
 * elsewhere. Awake finds the views and pictures, so it has to run before Initialize, which sets
 * the bubble up and clears what an earlier order left. From then on UpdateStep and ShowAngry
 * change the bar, PlayLackMeat runs Flash, and a tap goes to the stored callback.
 */
#include "grill/OrderInfo.h"

#include <algorithm>
#include <string>

#include "data/Codes.h"
#include "grill/NewBuffSystem.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/ViewLinks.h"

void OrderInfo::Awake() {
    engine::Node* n = node();
    meat_Image = view::ImageOf(n, "meat");
    orderCount = view::TextOf(n, "count");
    timeBar = view::ImageOf(n, "timeBar/fill");
    lackMeat = view::Child(n, "lack");
    angryMark = view::Child(n, "angry");
    auto& res = engine::World::Current().resources;
    // Taken before ShowAngry can swap the sprite; it is the only copy of the calm picture to go
    // back to.
    if (timeBar) calmFill_ = timeBar->sprite;
    angryFill_ = res.LoadSprite("Texture/Game/ui/bar_fill_angry");
    static const char* const kNames[] = {"order_rare", "order_medium", "order_welldone"};
    for (int i = 0; i < 3; ++i) meatSprite[i] = res.LoadSprite(std::string("Texture/Game/meat/") + kNames[i]);
    if (auto* b = n->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClickOrder(); });
}

void OrderInfo::Initialize(int type, int count, int buffCode, std::function<void()> cb) {
    callBack = std::move(cb);
    // A type outside 0 to 2 leaves the picture as it was.
    if (meat_Image && type >= 0 && type < 3) meat_Image->SetSprite(meatSprite[type]);
    if (orderCount) {
        // A beggar is served the whole store (NewBuffSystem::Buff_Order_Count), so the count
        // passed in would be wrong for him.
        orderCount->SetText(Localization::getStringFormat(
            "Customer2", buffCode == Data::GuestBuff::Beggar ? std::string("All") : std::to_string(count)));
        orderCount->color = engine::Color::Black();
    }
    view::SetActive(lackMeat, false);
    // A stopped Flash never reaches its own last lines, so the mark and the black text are
    // restored here by hand.
    if (flash_) StopRoutine(flash_);
    flash_ = {};
    if (timeBar) timeBar->fillAmount = 1;
    ShowAngry(false);
}

void OrderInfo::ShowAngry(bool angry) {
    angry_ = angry;
    view::SetActive(angryMark, angry);
    if (!timeBar) return;
    // The stripes and the mark carry the mood to whoever cannot tell leaf from chili.
    if (angryFill_ && calmFill_) timeBar->SetSprite(angry ? angryFill_ : calmFill_);
    // The red tint stands in only when the striped picture did not load; white leaves a sprite's
    // own colours alone.
    timeBar->color = angry && !angryFill_ ? engine::Color::Hex(0xe0483a) : engine::Color::White();
}

void OrderInfo::UpdateStep(float fill) {
    if (timeBar) timeBar->fillAmount = std::clamp(fill, 0.f, 1.f);
}

void OrderInfo::PlayLackMeat() {
    if (flash_) StopRoutine(flash_);
    flash_ = StartRoutine(Flash());
}

void OrderInfo::OnClickOrder() {
    if (callBack) callBack();
}

engine::Routine OrderInfo::Flash() {
    view::SetActive(lackMeat, true);
    // With reduced motion the count stays red for the second instead of pulsing.
    if (settings::ReducedMotion()) {
        if (orderCount) orderCount->color = engine::Color{1, 0, 0, 1};
        float t = 0;
        while (t < 1) {
            co_await engine::WaitFrame{};
            t += engine::World::Current().time.deltaTime;
        }
        if (orderCount) orderCount->color = engine::Color::Black();
        view::SetActive(lackMeat, false);
        flash_ = {};
        co_return;
    }
    if (orderCount) orderCount->color = engine::Color::Black();
    const engine::Color red{1, 0, 0, 1}, black = engine::Color::Black();
    const engine::Color steps[] = {red, black, red, black};
    for (const auto& target : steps) {
        float t = 0;
        while (t < 0.25f) {
            co_await engine::WaitFrame{};
            // Time advances before the check for the text, so the loop still ends, and the mark
            // still shows for its second, without one.
            t += engine::World::Current().time.deltaTime;
            if (!orderCount) continue;
            // Each frame mixes from the colour already reached. The frame that ends the step has t
            // at 0.25 or more, so f is 1 and the text lands exactly on the target.
            float f = std::clamp(4 * t, 0.f, 1.f);
            auto& c = orderCount->color;
            c = {c.r + (target.r - c.r) * f, c.g + (target.g - c.g) * f, c.b + (target.b - c.b) * f,
                 c.a + (target.a - c.a) * f};
        }
    }
    if (orderCount) orderCount->color = black;
    view::SetActive(lackMeat, false);
    flash_ = {};
}

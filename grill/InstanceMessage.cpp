/*
 * Shows one text note over the screen: Open takes the text from the first parameter and starts
 * Fade, which brings text and background in, holds them and then closes the popup. routine_ tells
 * Open whether a note is still showing.
 */
#include "grill/InstanceMessage.h"

#include <algorithm>
#include <string>

#include "app/UIManager.h"
#include "platform/engine/World.h"
#include "presentation/ViewLinks.h"

void InstanceMessage::Awake() {
    isNonStack = true;
    isOverlap = true;
    backGround = view::ImageOf(node(), "backGround");
    contentText = view::TextOf(node(), "backGround/contentText");
}

void InstanceMessage::Open(const UIParameter& uiParameter) {
    // Asked again while it shows: the note already on screen stays as it is.
    if (IsRunning(routine_)) {
        UIBase::Open(uiParameter);
        return;
    }
    UIBase::Open(uiParameter);
    std::string text;
    if (!uiParameter.empty()) {
        if (const auto* s = std::any_cast<std::string>(&uiParameter[0]))
            text = *s;
        else if (const auto* c = std::any_cast<const char*>(&uiParameter[0]))
            text = *c;
    }
    view::SetText(contentText, text);
    routine_ = StartRoutine(Fade());
}

engine::Routine InstanceMessage::Fade() {
    engine::Color c{1, 1, 1, 0};
    const engine::Color target = engine::Color::White();
    auto apply = [&] {
        if (contentText) contentText->color = c;
        if (backGround) backGround->color = c;
    };
    apply();
    float t = 0;
    while (t < kFadeIn) {
        // The blend starts from the colour already reached, not from the starting one, so the note
        // comes in faster than a straight line: at t = 0.25 k is 0.5, and half of the remaining
        // gap closes in that one frame.
        const float k = std::clamp(2 * t, 0.f, 1.f);
        c = {c.r + (target.r - c.r) * k, c.g + (target.g - c.g) * k, c.b + (target.b - c.b) * k,
             c.a + (target.a - c.a) * k};
        apply();
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    c = target;
    apply();
    co_await engine::WaitSeconds{kHold};
    UIManager::Singleton().Close();
}

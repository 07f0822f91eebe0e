#include "lobby/NestedScrollManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "lobby/LobbyContext.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
// The tab bar is laid out for a 720 px wide canvas, five tabs across it. Every tab keeps one width and one
// place, so a second tap lands where the first did; the chosen one is marked by the slider under it and its
// caption.
constexpr float kTab = 144;
constexpr float kIconRise = 22;  // the chosen tab's icon stands above the others
constexpr float kIconScale = 1.2f;
// Closer than this the glide is done: a fraction of a pixel on any screen.
constexpr float kSettled = 0.0001f;
}  // namespace

void NestedScrollManager::Awake() {
    for (int i = 0; i < SIZE; ++i) pos[i] = distance * static_cast<float>(i);
    content_ = view::Child(node(), "content");
    engine::Node* bar = engine::FindNear(node(), "TabBar");
    if (bar) {
        slider_ = view::Child(bar, "tabSlider");
        for (int i = 0; i < SIZE; ++i) {
            const std::string name = "tab_" + std::to_string(i);
            tabs_[i] = view::Child(bar, name);
            icons_[i] = view::Child(bar, name + "/icon");
            captions_[i] = view::Child(bar, name + "/icon/caption");
            view::OnClick(bar, name, [this, i] { TabOnClick(i); });
        }
    }
    // Needs the page positions and icons found above.
    JumpTo(targetIndex);
}

void NestedScrollManager::Initialize(LobbyContext&, LobbyEvents& events, int page) {
    events_ = &events;
    JumpTo(std::clamp(page, 0, SIZE - 1));
}

// Sets position and icons at once, without a glide and without reporting a page change.
void NestedScrollManager::JumpTo(int n) {
    targetIndex = n;
    targetPos = value_ = curPos = pos[n];
    for (int i = 0; i < SIZE; ++i) {
        if (!icons_[i]) continue;
        icons_[i]->rect.anchoredPosition.y = i == n ? -kIconRise : 0;
        const float s = i == n ? kIconScale : 1;
        icons_[i]->rect.localScale = {s, s};
    }
    Place();
}

// Besides returning the nearest page's position, this makes that page the target.
float NestedScrollManager::SetPos(float value) {
    // The nearest page, so a position exactly between two (or past either end) still
    // settles on a page rather than jumping back to the first.
    const int i = std::clamp(static_cast<int>(std::lround(value / distance)), 0, SIZE - 1);
    targetIndex = i;
    return pos[i];
}

void NestedScrollManager::TabOnClick(int n) {
    if (n < 0 || n >= SIZE || held) return;
    targetIndex = n;
    targetPos = pos[n];
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (events_) events_->OnPageShown(n);
}

void NestedScrollManager::OnBeginDrag(engine::PointerEventData&) {
    ignoredDrag_ = held;
    if (ignoredDrag_) return;
    curPos = SetPos(value_);
    dragStartValue_ = value_;
    lastDx_ = 0;
}

void NestedScrollManager::OnDrag(engine::PointerEventData& e) {
    if (ignoredDrag_) return;
    isDrag = true;
    if (e.delta.x != 0) lastDx_ = e.delta.x;
    const float moved = (e.position.x - e.pressPosition.x) / (PageWidth() * (SIZE - 1));
    value_ = std::clamp(dragStartValue_ - moved, 0.f, 1.f);
}

void NestedScrollManager::OnEndDrag(engine::PointerEventData&) {
    if (std::exchange(ignoredDrag_, false)) return;
    isDrag = false;
    const int before = static_cast<int>(std::lround(curPos / distance));
    targetPos = SetPos(value_);
    if (targetPos == curPos) {
        // Not past half a page: a quick flick still turns one.
        if (lastDx_ > kFlick && curPos - distance >= 0) {
            targetPos = curPos - distance;
            targetIndex = before - 1;
        } else if (lastDx_ < -kFlick && curPos + distance <= 1.01f) {
            targetPos = curPos + distance;
            targetIndex = before + 1;
        }
    }
    if (targetIndex != before && events_) events_->OnPageShown(targetIndex);
}

// The fallback keeps the division in OnDrag valid while the canvas has no width.
float NestedScrollManager::PageWidth() const {
    const float w = world()->canvasSize().x;
    return w > 0 ? w : 720;
}

void NestedScrollManager::Update() {
    moving_ = false;
    if (!isDrag) {
        const float d = targetPos - value_;
        if (std::fabs(d) > kSettled) {
            // Each frame covers a tenth of what is left: from 0 to 0.25 the first steps reach
            // 0.025 and 0.0475. Without the kSettled cutoff the glide would approach its target
            // ever more slowly and keep moving_ set.
            value_ += 0.1f * d;
            moving_ = true;
        } else {
            value_ = targetPos;
        }
    } else {
        moving_ = true;
    }
    for (int i = 0; i < SIZE; ++i) {
        if (!icons_[i]) continue;
        auto& r = icons_[i]->rect;
        const bool on = i == targetIndex;
        const float y = on ? -kIconRise : 0;
        const float s = on ? kIconScale : 1;
        // Height and scale ease together until both are close, then snap to their exact values so
        // that the animation can end.
        if (std::fabs(y - r.anchoredPosition.y) > 0.25f || std::fabs(s - r.localScale.x) > 0.002f) {
            r.anchoredPosition.y += 0.25f * (y - r.anchoredPosition.y);
            r.localScale.x += 0.25f * (s - r.localScale.x);
            r.localScale.y = r.localScale.x;
            moving_ = true;
        } else {
            r.anchoredPosition.y = y;
            r.localScale = {s, s};
        }
    }
    Place();
    if (moving_) world()->RaiseAnimating();
}

void NestedScrollManager::Place() {
    const float w = PageWidth();
    if (content_) {
        content_->rect.anchoredPosition.x = -value_ * (SIZE - 1) * w;
        int i = 0;
        for (auto& page : content_->children()) {
            page->rect.anchoredPosition.x = static_cast<float>(i) * w;
            page->rect.sizeDelta.x = w;
            ++i;
        }
    }
    const float k = w / 720;
    float x = 0;
    for (int i = 0; i < SIZE; ++i) {
        if (!tabs_[i]) continue;
        const float tw = kTab * k;
        tabs_[i]->rect.anchoredPosition.x = x;
        tabs_[i]->rect.sizeDelta.x = tw;
        x += tw;
        view::SetActive(captions_[i], i == targetIndex);
    }
    if (slider_) {
        slider_->rect.anchoredPosition.x = value_ * (SIZE - 1) * kTab * k;
        slider_->rect.sizeDelta.x = kTab * k;
    }
}

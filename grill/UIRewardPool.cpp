#include "grill/UIRewardPool.h"

#include <string>

#include "app/ViewLinks.h"
#include "grill/CustomerSystem.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"

UIRewardPool* UIRewardPool::instance = nullptr;

UIRewardPool& UIRewardPool::Singleton() {
    if (instance) return *instance;
    // A shift scene without a pool still frees its seats: a pool of its own makes
    // the bundles without pictures.
    auto& w = engine::World::Current();
    return *w.sceneRoot().AddChild("UIRewardPool")->AddComponent<UIRewardPool>();
}

void UIRewardPool::Awake() { instance = this; }
void UIRewardPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {
void Line(engine::Node* icon, const char* name, int value, bool isMinus) {
    engine::Node* row = icon->Find(name);
    if (!row) return;
    row->SetActive(value != 0);
    if (value != 0) view::SetText(view::TextOf(row, "value"), (isMinus ? "-" : "+") + Format::N0(value));
}
}  // namespace

void UIRewardPool::InitReward(int slot, int money, int heart, int meat, int time, int ruby, bool isMinus,
                              std::function<void()> onLanded) {
    engine::Node* icon = nullptr;
    if (!free_.empty()) {
        icon = free_.back();
        free_.pop_back();
    } else {
        icon = engine::Templates::Instantiate("Prefabs/UI/UIReward", node());
        if (icon) icon->SetName("UIReward");
    }
    engine::Vec2 from{0, 0};
    if (CustomerSystem* cs = CustomerSystem::Singleton())
        if (slot >= 0 && slot < 4 && cs->spawnPos[slot]) from = cs->spawnPos[slot]->CanvasCenter() - node()->CanvasCenter();
    if (icon) {
        Line(icon, "money", money, false);
        Line(icon, "heart", heart, isMinus);
        Line(icon, "meat", meat, false);
        Line(icon, "time", time, isMinus);
        Line(icon, "ruby", ruby, false);
        icon->SetActive(true);
    }
    ++flying_;
    StartRoutine(Fly(icon, from, std::move(onLanded)));
}

engine::Routine UIRewardPool::Fly(engine::Node* icon, engine::Vec2 from, std::function<void()> onLanded) {
    float t = 0;
    while (t < kFlight) {
        if (icon) icon->rect.anchoredPosition = {from.x, from.y - 40 - 120 * (t / kFlight)};
        co_await engine::WaitFrame{};
        t += engine::World::Current().time.deltaTime;
    }
    if (icon) {
        icon->SetActive(false);
        free_.push_back(icon);
    }
    --flying_;
    if (onLanded) onLanded();
}

#pragma once
// The little bundle that rises from a guest's seat when it leaves: money, hearts,
// bonus meat, seconds and rubies it gave (or the hearts and seconds it cost). The
// seat is free again when the bundle has landed.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

class UIRewardPool : public engine::Behaviour {
public:
    static constexpr float kFlight = 0.75f;
    static UIRewardPool* instance;
    static UIRewardPool& Singleton();

    void Awake() override;
    void OnDestroy() override;
    void InitReward(int slot, int money, int heart, int meat, int time, int ruby, bool isMinus, std::function<void()> onLanded);
    int flying() const { return flying_; }

private:
    engine::Routine Fly(engine::Node* icon, engine::Vec2 from, std::function<void()> onLanded);
    std::vector<engine::Node*> free_;
    int flying_ = 0;
};

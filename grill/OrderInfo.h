#pragma once
// The order bubble over a guest: the doneness it wants (picture and stripe marks),
// how many, and a bar of its patience. Tapping it serves the guest.
#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class OrderInfo : public engine::Behaviour {
public:
    engine::Image* meat_Image = nullptr;
    std::array<engine::SpritePtr, 3> meatSprite{};
    engine::Text* orderCount = nullptr;
    engine::Image* timeBar = nullptr;
    engine::Node* lackMeat = nullptr;
    std::function<void()> callBack;

    void Awake() override;
    void Initialize(int type, int count, int buffCode, std::function<void()> cb);
    void UpdateStep(float fill);
    void PlayLackMeat();
    void OnClickOrder();
    bool flashing() const { return IsRunning(flash_); }

private:
    engine::Routine Flash();
    engine::RoutineHandle flash_;
};

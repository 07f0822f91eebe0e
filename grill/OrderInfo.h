#pragma once
// The order bubble over a guest: the doneness it wants (picture and stripe marks),
// how many, and a bar of its patience (striped, with a mark, once the guest is angry).
// Tapping it serves the guest.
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
    engine::Node* angryMark = nullptr;  // beside the bar while the guest is angry
    std::function<void()> callBack;

    void Awake() override;
    void Initialize(int type, int count, int buffCode, std::function<void()> cb);
    void UpdateStep(float fill);
    void PlayLackMeat();
    // The guest's mood on the bar: chili and striped with the anger mark, or leaf.
    void ShowAngry(bool angry);
    bool angryShown() const { return angry_; }
    void OnClickOrder();
    bool flashing() const { return IsRunning(flash_); }

private:
    engine::Routine Flash();
    engine::SpritePtr calmFill_, angryFill_;
    bool angry_ = false;
    engine::RoutineHandle flash_;
};

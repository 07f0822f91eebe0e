#pragma once
// The little bundles that rise from a guest's seat when it leaves: the money, hearts,
// bonus meat, seconds and rubies it gave (or the hearts and seconds it cost). Five
// are made when the shift scene starts and more when that many are in the air at
// once; the seat is free again when its bundle has landed.
#include <array>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"

namespace engine {
class Image;
}

class UIReward : public engine::Behaviour {
public:
    static constexpr float kFlight = 0.75f;
    enum Part { Money = 0, Repute = 1, Meat = 2, Time = 3, Ruby = 4, PartCount = 5 };

    struct PartView {
        engine::Node* object = nullptr;
        engine::Node* numContent = nullptr;
        std::vector<engine::Image*> digits;  // highest place first; five, more when a value needs them
        engine::Node *plus = nullptr, *minus = nullptr;
    };
    std::array<PartView, PartCount> parts{};
    engine::Node *moneyObject = nullptr, *reputeObject = nullptr, *meatObject = nullptr,
                 *timeObject = nullptr, *rubyObject = nullptr;
    std::array<engine::SpritePtr, 10> numSprite{};
    bool isUse = false;
    std::function<void()> callback;
    engine::Node* target = nullptr;

    void Awake() override;
    // Starts the bundle at `spawn` and flies it to `target` (either may be none: the
    // bundle then rises from where it is).
    void Initialize(engine::Node* spawn, engine::Node* target, int point, int meatCount, int timeCount,
                    int rubyCount, bool reputeDown, int money, std::function<void()> callback);
    // The digits a part shows for `value`, as the player reads them ("1250").
    std::string DigitsShown(Part part) const;

private:
    void ShowPart(Part part, int value, bool minus);
    engine::Routine Fly(engine::Vec2 from, engine::Vec2 to);
    engine::RoutineHandle flight_;
};

class UIRewardPool : public engine::Behaviour {
public:
    static constexpr int kMadeUpFront = 5;
    // The pool of the current world's shift; a shift scene without one gets one.
    static UIRewardPool& Singleton();
    // The pool, or null when the scene has none (nothing is made).
    static UIRewardPool* Find();

    std::vector<UIReward*> rewardList;
    std::array<engine::Node*, 4> spawnPoint{}, targetPoint{};
    // The guests' seats, handed over by the guests' system as a shift starts.
    std::array<engine::Node*, 4> seats{};

    void Awake() override;
    void OnDestroy() override;
    void InitReward(int spawnIndex, int money, int repute, int returnMeat, int timeCount, int rubycount,
                    bool reputeDown, std::function<void()> callBack);
    int flying() const;

private:
    UIReward* Make();
};

#pragma once
// One grill plate and the piece on it: raw until it browns, a rare side that may be
// turned while it is ready, a medium side likewise, well done until it burns. A tap
// turns a ready side or takes the piece off into its store; the auto grill does the
// same by itself up to its target doneness.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/GameplayTables.h"
#include "grill/MeatState.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class SoundWrapper;

// What a plate tells the rack it sits on; the rack sets these as it lays the plates
// out, so a plate never calls into the rack itself.
struct PlateSignals {
    std::function<bool()> takeRaw;                    // a raw piece for the plate (false: none)
    std::function<bool(int tray)> trayHasRoom;        // the tray (0 rare .. 2 well done) has room
    std::function<void(Define::MeatState)> stored;    // a cooked piece landed in its tray
    std::function<void()> burnt;                      // a piece burnt on the plate
    std::function<void()> firstTurn;                  // the first piece moved on: the hint goes
    std::function<void(const std::string&)> refused;  // a white banner
    std::function<void(int plate)> scrape;            // a tap on a burnt plate
};

class PlateItem : public engine::Behaviour {
public:
    static constexpr float kEraserLength = 0.5f;
    // Seconds before a cooked side burns that the plate starts warning: dark smoke
    // rises and blinks over the piece (a shape and a beat, not only a colour).
    static constexpr float kBurnWarnLead = 1.25f;
    static constexpr float kBurnWarnBlinksPerSecond = 2.5f;  // under the three a second a screen may flash

    int index = 0;
    Define::MeatState state = Define::MeatState::None;
    Define::AutoState autoState = Define::AutoState::None;
    bool isAuto = false;
    float cookTime = 0;
    float ripeTime = 0;
    float overCookedTime = 0;
    bool isRipe = false;
    bool isLock = false;
    Data::NewMeatData::Data data{};
    std::array<engine::Node*, 3> moveTarget{};
    PlateSignals signals;
    std::vector<SoundWrapper*> sounds;
    std::array<engine::SpritePtr, 5> meatSprite{};
    std::array<engine::SpritePtr, 4> noticeSprite{};
    std::array<std::string, 3> aniNameArray{};

    bool isBurn() const { return state == Define::MeatState::OverCooked; }
    // Meat on the plate that is still cooking (the grill's sizzle counts these).
    bool sizzling() const {
        return state != Define::MeatState::None && state != Define::MeatState::OverCooked;
    }
    bool noticeShown() const;
    // A cooked side within kBurnWarnLead of burning.
    bool aboutToBurn() const;
    bool burnWarningShown() const;
    bool flying() const { return IsRunning(flightRoutine_); }

    void Awake() override;
    void Initialize(int index, engine::Node* spawnTr, const std::array<engine::Node*, 3>& targets,
                    PlateSignals signals);
    void UpdateStep();
    void OnClickPlate(bool isSelfTouch);
    void SetAutoState(Define::AutoState state, float wait);
    void CleanUpPlate(bool isItem);
    void ShowFirstHint(bool on);

    // Cook-time factor of the kitchen upgrade: 1 - stat / 100.
    static float KitchenFactor();

private:
    void CheckOverCooked();
    void CheckRipe();
    void ChangeMeatState();
    void PlayTurn();
    void MeatSave();
    void SetNoticeTexture();
    void Lock(float seconds);
    void StopSounds();
    void StopPulse();
    void UpdateBurnWarning();
    engine::Routine LockRoutine(float seconds);
    engine::Routine PulseRoutine();
    engine::Routine FlightRoutine(Define::MeatState s);
    engine::Routine EraserRoutine();

    engine::Image *plate_ = nullptr, *meat_ = nullptr, *stock_ = nullptr, *fly_ = nullptr,
                  *noticeImage_ = nullptr;
    engine::Node *notice_ = nullptr, *autoMark_ = nullptr, *firstHint_ = nullptr, *fire_ = nullptr,
                 *smoke_ = nullptr, *eraser_ = nullptr;
    engine::Image* burnWarn_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::RoutineHandle lockRoutine_, pulseRoutine_, flightRoutine_, eraserRoutine_;
    std::array<engine::SpritePtr, 3> stockSprite_{};
};

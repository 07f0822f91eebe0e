#pragma once
// The grill rack: the plates in use for the grill level on their layout, the three
// stores of cooked meat customers are served from, the kitchen skin, the item
// buttons and the auto-grill switches.
#include <array>
#include <functional>
#include <vector>

#include "grill/MeatState.h"
#include "grill/PlateItem.h"
#include "grill/SizzleBed.h"
#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

struct ShiftContext;
class ShiftEvents;

class PlateSystem : public engine::Behaviour {
public:
    // The grill rack of the current world's shift, or null.
    static PlateSystem* Singleton();
    static constexpr int kPlates = 9;

    std::vector<PlateItem*> plateItemList;
    // The three cooked-meat trays (rare, medium, well done) guests are served from.
    std::array<int, 3> trays{};
    int useMeatCount = 0;
    int burntCount = 0;  // pieces burnt this shift

    void Awake() override;
    void OnDestroy() override;

    // Shift start: the rack serves this shift (its plates reach it through shift()).
    void Initialize(ShiftContext& shift, ShiftEvents& events);
    ShiftContext* shift() const { return shift_; }
    ShiftEvents* events() const { return events_; }
    void UpdateStep();
    void SaveMeat(Define::MeatState state);
    void FullChargeMeat(int count);
    void DisablePlates();
    void RemoveOneBurnPlate(int index);
    bool isNotBurn() const;
    void UpdateItemHightLight();
    void UpdateAutoToggle();
    void OnClickAutoToggle(bool isOn, int index);
    void SetAutoProcess(Define::AutoState state);
    void DisableFirstMeatNotice();
    void SetKitchenTexture();
    void SetBtnTexture();
    void SetPlate();

    // Plates in use: grill level + 4.
    static int PlatesInUse();
    // What each store holds at the start of a shift.
    static int StartStoreCount(int questLevel, bool box1Running, int box1Value);
    engine::Toggle* autoToggle(int i) const { return autoToggles_[i]; }
    engine::Button* itemButton(int i) const { return itemButtons_[i]; }
    bool itemHighlighted(int i) const { return itemHighlights_[i] && itemHighlights_[i]->activeSelf(); }
    const SizzleBed& sizzle() const { return sizzle_; }

    // What the item buttons and a tap on a burnt plate ask of the shift; set by the shift.
    std::function<void(int item)> useItem;
    std::function<void(int plate)> scrape;
    // What the plates tell the rack (see PlateSignals).
    PlateSignals Signals();

    // An auto switch set as the player sets it (a replay does).
    void SetAutoSwitch(int index, bool on);

private:
    ShiftContext* shift_ = nullptr;
    ShiftEvents* events_ = nullptr;
    engine::Node* plateContainer_ = nullptr;
    std::array<engine::Node*, 6> plateContents_{};
    std::array<engine::Node*, 3> savePoints_{};
    engine::Image* stand_ = nullptr;
    std::array<engine::Button*, 3> itemButtons_{};
    std::array<engine::Node*, 3> itemHighlights_{};
    std::array<engine::Toggle*, 3> autoToggles_{};
    std::array<engine::Image*, 3> toggleIcons_{};
    std::array<engine::Image*, 3> toggleStates_{};
    std::array<engine::SpritePtr, 2> toggleStateSprite_{};
    bool wired_ = false;
    bool initializing_ = false;
    SizzleBed sizzle_;
};

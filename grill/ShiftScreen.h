#pragma once
// The shift's screen: the counters (raw stock, takings, trays, items), the two banners
// (a refused action in white, what a guest brought or took in red) and the hearts'
// sign. It draws what the shift's state holds when the state's operations or a part
// tell it; it decides nothing. It sits on the shift's node beside InGame.
#include <array>
#include <deque>
#include <string>
#include <utility>

#include "grill/ShiftContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class ShiftScreen : public engine::Behaviour, public ShiftEvents {
public:
    // The state it draws; set by the shift as it starts.
    void Show(const ShiftContext& state) { state_ = &state; }
    void FindViews();

    void OpenIngameMessage(const std::string& message, float time) override;
    void OpenGuestMessage(const std::string& message, float time) override;
    void PlayHeartSign() override;
    void UpdateTrays(const std::array<int, 3>& count, int capacity) override;
    void UpdateRemainMeatCount() override;
    void UpdateMoney() override;
    void UpdateItemInfo() override;

    // The guest banners (and with `refusals` the white one) go, the quest line shows.
    void Clear(bool refusals);
    void StopHeartSign();
    // The guest banner hides the quest line while it shows.
    engine::Node* questLine() const { return questLine_; }

private:
    engine::Routine Banner(engine::Node* group, float time);
    engine::Routine GuestBanner(engine::Node* group, float time);
    engine::Routine HeartSign();

    const ShiftContext* state_ = nullptr;
    engine::RoutineHandle messageRoutine_, guestRoutine_, heartRoutine_;
    engine::Text *meatCountText_ = nullptr, *moneyText_ = nullptr;
    engine::Node* questLine_ = nullptr;
    std::array<engine::Text*, 3> storageText_{};
    std::array<engine::Node*, 3> storageIcons_{};
    // What each tray's label and icons show (count, capacity, language), set again only
    // when one of them moved.
    std::array<std::array<long long, 3>, 3> storageShown_{{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}};
    std::array<engine::Text*, 3> itemCountText_{};
    engine::Node *messageGroup_ = nullptr, *guestGroup_ = nullptr;
    engine::Text *messageText_ = nullptr, *guestText_ = nullptr;
    // Guest banners waiting for the one on screen: text and fade-in time.
    static constexpr size_t kGuestQueueMax = 4;
    std::deque<std::pair<std::string, float>> guestQueue_;
};

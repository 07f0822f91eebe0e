#pragma once
// The shift's screen: the counters (raw stock, takings, trays, items), the two banners
// (a refused action in white, what a guest brought or took in red) and the hearts'
// sign. It draws what the shift's state holds when the state's operations or a part
// tell it; it decides nothing. It sits on the shift's node beside InGame.
#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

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
    void GuestServed(const std::vector<std::string>& news, bool items, bool heartSign, float hearts) override;
    // An item's button: usable or greyed.
    void UpdateItemButton(bool active, int index);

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
    std::array<engine::Button*, 3> itemButtons_{};
    std::array<engine::Image*, 3> itemIcons_{};
    engine::Node *messageGroup_ = nullptr, *guestGroup_ = nullptr;
    engine::Text *messageText_ = nullptr, *guestText_ = nullptr;
    // Guest banners waiting for the one on screen: text and fade-in time.
    static constexpr size_t kGuestQueueMax = 4;
    std::deque<std::pair<std::string, float>> guestQueue_;
};

// The hearts box of the shift scene: slider, number, and the sign of the last change
// drawn in digit pictures. When the hearts run low the heart beats and the bar
// flashes, so the danger is seen where the player looks for it, well before the
// screen's red edge warns of the very end.
class HpGuageView : public engine::Behaviour {
public:
    // Low: at most this share of the shift's hearts (and more than none).
    static constexpr float kLowShare = 0.3f;

    engine::Slider* slider = nullptr;
    engine::Text* heartText = nullptr;
    engine::Node* heartChange = nullptr;
    std::array<engine::Node*, 2> reputeUnit{};  // [0] plus, [1] minus
    std::array<engine::Image*, 5> numContent{};
    std::array<engine::SpritePtr, 10> font_Number{};

    // Finds the parts under the hearts box.
    void FindViews();
    void Show(float hp, float maxHp, bool setMax);
    void ShowSign(float point);
    void HideSign();
    bool low() const { return low_; }
    void Update() override;
    // Hearts as the slider shows them: at most one decimal, no leading zero, empty for 0.
    static std::string HeartText(float hp);

private:
    void SetLow(bool on);
    engine::Node* heartIcon_ = nullptr;
    engine::Image* fill_ = nullptr;
    engine::Color fillColor_{};
    float shownHp_ = -1;  // the hearts the text says
    bool low_ = false;
    float beat_ = 0;
};

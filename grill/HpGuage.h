#pragma once
// The restaurant's reputation in hearts: the maximum of a shift, the clamp, the
// number on the slider and the short plus/minus sign when a guest changes it. The
// numbers belong to the shift (ShiftContext::hearts); HpGuageView shows them.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class ShiftEvents;
class HpGuageView;

class HpGuage {
public:
    float maxHp = 0;
    float curHp = 0;
    float overmax = 0;
    float stratTime = 0;
    float playTime = 0;
    float minusHp_CheckTime = 1;
    float minusHp_perTime = 3;
    int heart_AD_buff_Bonus = 0;

    // Set by the shift: where the hearts are shown and who takes the sign down.
    HpGuageView* view = nullptr;
    ShiftEvents* events = nullptr;

    void Initialize();
    void Check_Buff_Heart();
    void Update_HpGuage(bool satisfied, float point);
    void ShowHeartSign(float point);
    // Hearts as the slider shows them: at most one decimal, no leading zero, empty for 0.
    static std::string HeartText(float hp);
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

private:
    void SetLow(bool on);
    engine::Node* heartIcon_ = nullptr;
    engine::Image* fill_ = nullptr;
    engine::Color fillColor_{};
    float shownHp_ = -1;  // the hearts the text says
    bool low_ = false;
    float beat_ = 0;
};

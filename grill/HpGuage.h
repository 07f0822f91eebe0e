#pragma once
// The restaurant's reputation in hearts: the maximum of a shift, the clamp, the
// number on the slider and the short plus/minus sign when a guest changes it.
#include <array>
#include <string>

#include "platform/engine/Widgets.h"

class HpGuage {
public:
    static HpGuage& Singleton();

    float maxHp = 0;
    float curHp = 0;
    float overmax = 0;
    float stratTime = 0;
    float playTime = 0;
    float minusHp_CheckTime = 1;
    float minusHp_perTime = 3;
    int heart_AD_buff_Bonus = 0;

    // Views, set by the shift scene.
    engine::Slider* slider = nullptr;
    engine::Text* heartText = nullptr;
    engine::Node* heartChange = nullptr;
    std::array<engine::Node*, 2> reputeUnit{};  // [0] plus, [1] minus
    std::array<engine::Image*, 5> numContent{};
    std::array<engine::SpritePtr, 10> font_Number{};

    void Initialize();
    void Check_Buff_Heart();
    void Update_HpGuage(bool satisfied, float point);
    void ShowHeartSign(float point);
    // Hearts as the slider shows them: at most one decimal, no leading zero, empty for 0.
    static std::string HeartText(float hp);
};

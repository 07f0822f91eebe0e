#pragma once
// Buying meat stock: a slider of whole pieces (up to 100, "Max" sets 100), the price
// of the current meat grade, and the switch that buys 50 pieces by itself at the start
// of every shift (the lobby's switch; it lasts for the lobby visit).
#include <string>

#include "app/UIBase.h"
#include "platform/engine/Routine.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

class BuyMeatPopup : public UIBase {
public:
    ZINDORRA_POPUP(BuyMeatPopup)
    static constexpr int kMax = 100;

    int buy_Cost = 0;
    int sell_Cost = 0;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    // Back on top: a note whose timer was cut while covered goes.
    void Active(const UIParameter& uiParameter) override;
    void OnClickClose() override;

    void Slider_Value(float value);
    void OnClick_BuyMeat();
    void OnClick_Auto_BuyMeat();
    void OnClick_Max();
    void OpenBuyMessage(const std::string& message, float time);
    void reset_Slider();

    engine::Slider* slider() const { return slider_BuyMeat; }

private:
    void ReadPrices();
    void ShowStock();
    engine::Routine BuyMessage(std::string message, float time);

    engine::Slider* slider_BuyMeat = nullptr;
    engine::Text* sliderText_MeatCountValue = nullptr;
    engine::Text* sliderText_MeatCostValue = nullptr;
    engine::Text* handle_Text = nullptr;
    engine::Text* currentMeatCountText = nullptr;
    engine::Text* meat_Name_Text = nullptr;
    engine::Text* stat1_Text = nullptr;
    engine::Text* stat2_Text = nullptr;
    engine::Node* Auto_Buy_Cehck = nullptr;
    engine::Node* BuyMeatMessage_Box = nullptr;
    engine::Text* BuyMeatMessageText = nullptr;
    engine::RoutineHandle message_{};
};

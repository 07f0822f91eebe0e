/*
 * Sells meat stock through a slider: moving it redraws count and cost, and the buy button hands
 * the chosen number to ShiftStart::BuyMeat, which decides the outcome. Prices come from the meat
 * table row of the record's grade and are read again at each opening, before the cost is worked
 * out from them. The automatic purchase switch lives in ShiftStart, so the check mark here only
 * mirrors it. Notes share one routine handle: a new note stops the old one's timer, and closing
 * stops it too.
 */
#include "lobby/BuyMeatPopup.h"

#include <algorithm>
#include <cmath>

#include "app/LobbyPage.h"
#include "app/QuestLink.h"
#include "app/ShiftStart.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "lobby/Lobby.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace {
// The meat grade's name key (the key check knows the numbers from the meat table).
std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

void BuyMeatPopup::Awake() {
    engine::Node* b = view::Child(node(), "board");
    if (engine::Node* s = view::Child(b, "slider")) slider_BuyMeat = s->GetComponent<engine::Slider>();
    sliderText_MeatCountValue = view::TextOf(b, "countValue");
    sliderText_MeatCostValue = view::TextOf(b, "costValue");
    handle_Text = view::TextOf(b, "slider/handleArea/handle/text");
    currentMeatCountText = view::TextOf(b, "stock");
    meat_Name_Text = view::TextOf(b, "name");
    stat1_Text = view::TextOf(b, "stat1/value");
    stat2_Text = view::TextOf(b, "stat2/value");
    Auto_Buy_Cehck = view::Child(b, "auto_Button/box/check");
    BuyMeatMessage_Box = view::Child(b, "message");
    BuyMeatMessageText = view::TextOf(b, "message/text");
    view::SetActive(BuyMeatMessage_Box, false);
    view::OnClick(b, "buy_Button", [this] { OnClick_BuyMeat(); });
    view::OnClick(b, "max_Button", [this] { OnClick_Max(); });
    view::OnClick(b, "auto_Button", [this] { OnClick_Auto_BuyMeat(); });
    view::OnClick(b, "close_Button", [this] { OnClickClose(); });
    if (slider_BuyMeat) {
        slider_BuyMeat->minValue = 0;
        slider_BuyMeat->maxValue = kMax;
        slider_BuyMeat->wholeNumbers = true;
        slider_BuyMeat->onValueChanged.AddListener([this](float v) { Slider_Value(v); });
    }
    // Prices first: Slider_Value multiplies by buy_Cost, which is still 0 until ReadPrices has
    // run. The 50 goes to the labels only; the slider's own value is not set here.
    ReadPrices();
    Slider_Value(50);
}

void BuyMeatPopup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    isLock = true;
    // The meat grade may have gone up since the popup was made.
    ReadPrices();
    view::SetActive(Auto_Buy_Cehck, ShiftStart::Singleton().autoBuy);
    // Redraws the cost at the slider's present position, since the price may just have changed
    // while the slider did not move.
    Slider_Value(slider_BuyMeat ? slider_BuyMeat->value() : 0);
    // Opened by a start that lacked meat: why it opened.
    if (uiParameter.size() >= 2)
        if (const auto* note = std::any_cast<std::string>(&uiParameter[1])) OpenBuyMessage(*note, 1.f);
}

void BuyMeatPopup::Active(const UIParameter&) {
    if (!IsRunning(message_)) view::SetActive(BuyMeatMessage_Box, false);
}

// Without a table row for the grade both prices become 0 and the name label keeps its former text,
// while the stock is shown all the same.
void BuyMeatPopup::ReadPrices() {
    auto& record = Info::Chef_Save_Item::Singleton();
    const Data::MeatGradeRow* row = Data::NewMeatData::Singleton().GetData(record.meat_Level);
    buy_Cost = row ? row->meat_BuyPrice : 0;
    sell_Cost = row ? row->meat_SellPrice : 0;
    const std::string coins = Localization::getString("unit_Text_money");
    // With a spelled-out unit ("coins") the number needs its space.
    view::SetText(stat1_Text, Format::Thousands(buy_Cost) + " " + coins);
    view::SetText(stat2_Text, Format::Thousands(sell_Cost) + " " + coins);
    if (row)
        view::SetText(meat_Name_Text,
                      Localization::getStringFormat(Key("Item_Name_Meat_", row->meat_Name), row->meat_Lv));
    ShowStock();
}

void BuyMeatPopup::ShowStock() {
    const int stock = Info::Chef_Save_Item::Singleton().meat_SaveCount;
    view::SetText(currentMeatCountText, Localization::getString("unit_Text_curCount") + "  : " +
                                            Format::ThousandsOrZero(stock) + " " +
                                            Localization::getString("unit_Text_item"));
}

// Only writes the labels, so it can be called without a slider. The fraction is cut off, and the
// price is widened before multiplying so a large product does not overflow an int: a price of 30
// and a value of 50 give a cost of 1500.
void BuyMeatPopup::Slider_Value(float value) {
    const int n = static_cast<int>(value);
    view::SetText(sliderText_MeatCountValue,
                  Localization::getStringFormat("AbilityFormat2", std::to_string(n)));
    const long long total = static_cast<long long>(buy_Cost) * n;
    view::SetText(
        sliderText_MeatCostValue,
        Localization::getStringFormat("AbilityFormat8", Format::ThousandsOrZero(static_cast<double>(total))));
    view::SetText(handle_Text, std::to_string(n) + " " + Localization::getString("unit_Text_item"));
}

// Each result other than NoMoney and Bought ends here without a note. After a purchase the stock
// label is written from the record, which is read after BuyMeat has returned, together with the
// number just bought; the plain stock text returns with the next ReadPrices.
void BuyMeatPopup::OnClick_BuyMeat() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    const int quantity = slider_BuyMeat ? static_cast<int>(std::trunc(slider_BuyMeat->value())) : 0;
    const auto bought = ShiftStart::BuyMeat(quantity);
    if (bought.result == ShiftStart::MeatPurchase::NoMoney)
        OpenBuyMessage(Localization::getString("BuyMeatMessage_Fail"), 0.6f);
    if (bought.result != ShiftStart::MeatPurchase::Bought) return;
    auto& record = Info::Chef_Save_Item::Singleton();
    const long long price = bought.price;
    OpenBuyMessage(
        Localization::getString("BuyMeatMessage_OK") +
            Localization::getStringFormat("BuyMeatMessage1", quantity) + ", " +
            Localization::getStringFormat("BuyMeatMessage2", Format::Thousands(static_cast<double>(price))),
        0.6f);
    view::SetText(
        currentMeatCountText,
        Localization::getStringFormat("BuyMeatMessage4", Format::Thousands(record.meat_SaveCount), quantity));
    auto& my = Info::My::Singleton();
    // Only a value of 1 or less leads to this call, so a later purchase does not put a further
    // stage back to 2.
    if (my.firstPlay <= 1) my.FirstPlay(2);
    record.MarkChanged();
    // The quest page lies under this popup and would otherwise keep what it drew before the
    // purchase. Both the lobby and its page may be absent.
    if (Lobby* lobby = Lobby::Singleton())
        if (LobbyPage* quests = lobby->page(Lobby::Quest)) quests->Refresh();
}

void BuyMeatPopup::OnClick_Auto_BuyMeat() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    auto& start = ShiftStart::Singleton();
    start.autoBuy = !start.autoBuy;
    view::SetActive(Auto_Buy_Cehck, start.autoBuy);
}

void BuyMeatPopup::OnClick_Max() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // Slider_Value is called directly afterwards, so the labels show 100 even when there is no
    // slider to report the change.
    if (slider_BuyMeat) slider_BuyMeat->SetValue(kMax, false);
    Slider_Value(kMax);
}

void BuyMeatPopup::OpenBuyMessage(const std::string& message, float time) {
    // The old routine must stop first, or its end would hide the box while the new note is still
    // showing.
    if (IsRunning(message_)) StopRoutine(message_);
    message_ = StartRoutine(BuyMessage(message, time));
}

engine::Routine BuyMeatPopup::BuyMessage(std::string message, float time) {
    view::SetText(BuyMeatMessageText, message);
    view::SetActive(BuyMeatMessage_Box, true);
    if (BuyMeatMessageText) BuyMeatMessageText->color = engine::Color::White();
    // Real time: the note shows and goes while nothing else in the lobby runs.
    co_await engine::WaitSecondsRealtime{time + 1.f};
    view::SetActive(BuyMeatMessage_Box, false);
}

// Run on closing, so the next opening starts from 0 pieces rather than the last choice.
void BuyMeatPopup::reset_Slider() {
    if (slider_BuyMeat) slider_BuyMeat->SetValue(0, false);
    Slider_Value(0);
}

void BuyMeatPopup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    isLock = false;
    reset_Slider();
    if (IsRunning(message_)) StopRoutine(message_);
    // A stopped routine never reaches its own hiding line, so the box is hidden by hand.
    view::SetActive(BuyMeatMessage_Box, false);
    UIBase::OnClickClose();
}

#include "grill/HpGuage.h"

#include <cmath>

#include "data/GameplayTables.h"
#include "grill/AD_Shop_System.h"
#include "grill/InGame.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "profile/Chef_Save_Item.h"
#include "data/GlobalDefine.h"

HpGuage& HpGuage::Singleton() { return engine::World::Current().Singleton<HpGuage>(); }

void HpGuage::Check_Buff_Heart() { heart_AD_buff_Bonus = AD_Shop_System::Singleton().RunningValue(0); }

void HpGuage::Initialize() {
    Check_Buff_Heart();
    auto& save = Info::Chef_Save_Item::Singleton();
    int upgrade = 0;
    if (auto* row = Data::CoinRubyUpItem::Singleton().GetData(Data::ItemType::Heart, save.heart_Level)) upgrade = row->item_Stat1;
    float h = static_cast<float>(heart_AD_buff_Bonus + save.daily_Pass_Heart + save.pass_Heart + 50 + upgrade);
    maxHp = curHp = overmax = h;
    stratTime = playTime = static_cast<float>(engine::World::Current().time.time);
    minusHp_CheckTime = 1;
    if (heartChange) heartChange->SetActive(false);
    if (slider) {
        slider->maxValue = maxHp;
        slider->SetValue(curHp, false);
    }
    Update_HpGuage(false, 0);
}

std::string HpGuage::HeartText(float hp) { return Format::Value(Format::Arg(hp), "###.#"); }

void HpGuage::Update_HpGuage(bool satisfied, float point) {
    if (curHp > maxHp) curHp = maxHp;
    if (heartText) heartText->SetText(HeartText(curHp));
    if (slider) slider->SetValue(curHp, false);
    if (satisfied) ShowHeartSign(point);
}

void HpGuage::ShowHeartSign(float point) {
    if (reputeUnit[0]) reputeUnit[0]->SetActive(point > 0);
    if (reputeUnit[1]) reputeUnit[1]->SetActive(!(point > 0));
    if (heartChange) heartChange->SetActive(true);
    int v = std::abs(static_cast<int>(point));
    int power = 10000;
    for (int j = 0; j < 5; ++j, power /= 10) {
        engine::Image* digit = numContent[j];
        if (!digit) continue;
        bool shown = v >= power;
        digit->node()->SetActive(shown);
        if (!shown) continue;
        digit->SetSprite(font_Number[(v / power) % 10]);
        if (digit->sprite) digit->SetNativeSize();
    }
    if (auto* game = InGame::Singleton()) game->PlayHeartSign();
}

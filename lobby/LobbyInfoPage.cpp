/*
 * Fills one of four lobby pages with text and pictures taken from the save record. The template's
 * kind must be read before Awake, which wires the shop's buy button and draws the page once; after
 * that the hub calls Refresh whenever the page has to be redrawn. Refresh picks the drawing method
 * by kind. Nothing from the record is kept here, so each redraw starts from its present values.
 */
#include "lobby/LobbyInfoPage.h"

#include <algorithm>

#include "data/GameplayTables.h"
#include "lobby/Lobby.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"

namespace {
constexpr int kUpgradeRows = 11;  // item codes 1 (meat grade) to 11 (oil)
constexpr int kAchieveRows = 6;
constexpr int kTempleUnits = 20;

// A key numbered at run time (its numbers are listed for the key check).
std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }
// Rows in the template are numbered from 0, whatever numbering the data behind them uses.
std::string Row(int i) { return "list/row_" + std::to_string(i); }
}  // namespace

// An absent or unknown kind is logged and refused, and the field keeps the value it had.
bool LobbyInfoPage::ReadTemplate(const nlohmann::json& j) {
    const std::string k = j.value("kind", "");
    if (k == "shop")
        kind = Kind::Shop;
    else if (k == "upgrade")
        kind = Kind::Upgrade;
    else if (k == "temple")
        kind = Kind::Temple;
    else if (k == "achieve")
        kind = Kind::Achieve;
    else {
        engine::Log::Error("LobbyInfoPage: \"kind\" is shop, upgrade, temple or achieve, not \"" + k + "\"");
        return false;
    }
    return true;
}

void LobbyInfoPage::Awake() {
    if (kind == Kind::Shop)
        view::OnClick(board(), "card/buy_Button", [] {
            // The hub is looked up at the tap and not stored, so the button does nothing when
            // there is no lobby.
            if (Lobby* lobby = Lobby::Singleton()) lobby->OnClick_BuyMeat();
        });
    Refresh();
}

void LobbyInfoPage::Refresh() {
    switch (kind) {
        case Kind::Shop:
            RefreshShop();
            break;
        case Kind::Upgrade:
            RefreshUpgrade();
            break;
        case Kind::Temple:
            RefreshTemple();
            break;
        case Kind::Achieve:
            RefreshAchieve();
            break;
    }
}

void LobbyInfoPage::RefreshShop() {
    auto& record = Info::Chef_Save_Item::Singleton();
    const Data::MeatGradeRow* row = Data::NewMeatData::Singleton().GetData(record.meat_Level);
    // Without a row for the current meat grade the card keeps what it showed before.
    if (!row) return;
    view::SetText(view::TextOf(board(), "card/name"),
                  Localization::getStringFormat(Key("Item_Name_Meat_", row->meat_Name), row->meat_Lv));
    const std::string coins = Localization::getString("unit_Text_money");
    view::SetText(view::TextOf(board(), "card/buy"), Localization::getString("Item_Meat_Stat_1") + "  " +
                                                         Format::N0(row->meat_BuyPrice) + " " + coins);
    view::SetText(view::TextOf(board(), "card/sell"), Localization::getString("Item_Meat_Stat_2") + "  " +
                                                          Format::N0(row->meat_SellPrice) + " " + coins);
    view::SetText(
        view::TextOf(board(), "card/stock"),
        Localization::getStringFormat("BuyMeatMessage3", Format::ThousandsOrZero(record.meat_SaveCount)));
    if (engine::Image* icon = view::ImageOf(board(), "card/icon"))
        icon->sprite = world()->resources.LoadSprite("Texture/Icon/MeatGrade_" +
                                                     std::to_string(std::clamp(row->meat_Image, 1, 9)));
}

void LobbyInfoPage::RefreshUpgrade() {
    auto& record = Info::Chef_Save_Item::Singleton();
    for (int i = 0; i < kUpgradeRows; ++i) {
        // Item codes start at 1 and rows at 0, so row_0 shows code 1 and row_10 shows code 11. The
        // same code picks both the name and the level.
        const int code = i + 1;
        view::SetText(view::TextOf(board(), Row(i) + "/name"),
                      Localization::getString(Key("Item_Name_", code)));
        view::SetText(view::TextOf(board(), Row(i) + "/value"),
                      "Lv." + std::to_string(record.Get_Item_Leve(code)));
    }
}

void LobbyInfoPage::RefreshTemple() {
    auto& record = Info::Chef_Save_Item::Singleton();
    // The step serves directly as the number of the next building's name. Once it reaches 20 the
    // clamp holds it at 19, so the page goes on showing the last name instead of asking for a key
    // beyond the list.
    const int next = std::clamp(record.temple_Open_Step, 0, kTempleUnits - 1);
    view::SetText(
        view::TextOf(board(), "next"),
        Localization::getStringFormat("lobby_Temple_Next", Localization::getString(Key("Tem_Name_", next))));
}

void LobbyInfoPage::RefreshAchieve() {
    auto& record = Info::Chef_Save_Item::Singleton();
    // Here the row number is used unshifted, both in the name's key and as the index into the
    // counts, so save_achieve_Now_Count needs at least kAchieveRows entries.
    for (int i = 0; i < kAchieveRows; ++i) {
        view::SetText(view::TextOf(board(), Row(i) + "/name"),
                      Localization::getString(Key("Achiev_Text_", i)));
        view::SetText(view::TextOf(board(), Row(i) + "/value"),
                      Format::ThousandsOrZero(record.save_achieve_Now_Count[static_cast<size_t>(i)]));
    }
}

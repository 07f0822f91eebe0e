#include "lobby/UpgradePage.h"

#include <algorithm>

#include "app/InputManager.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "lobby/Lobby.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Selectables.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/ShiftHistory.h"

namespace {

constexpr float kMessageSeconds = 2.f;

void Click() { SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch); }

// Tabs: coins (meat, grill, scraper, break time), rubies (kitchen, trays, heart,
// interior), missions (auto grill, full steak, oil).
constexpr int kLayout[UpgradePage::kTabs][UpgradePage::kBoxes] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, -1}};

// Item 0 changes its picture with nameNumber, held to 1..9 so that the path stays within nine
// pictures: 12 still gives MeatGrade_9. Types without a case of their own build the path from
// their name part.
std::string IconPath(const upgrades::Offer& o) {
    switch (o.itemType) {
        case 0:
            return "Texture/Icon/MeatGrade_" + std::to_string(std::clamp(o.nameNumber, 1, 9));
        case 2:
            return "Texture/Icon/upgrade_BurnCleaner";
        case 3:
            return "Texture/Icon/upgrade_BreakTime";
        case 5:
            return "Texture/Icon/upgrade_FoodDlift";
        case 7:
            return "Texture/Icon/upgrade_Interior";
        default:
            return std::string("Texture/Lobby/Upgrade/") + upgrades::NamePart(o.itemType) + "Icon";
    }
}

std::string UnitIconPath(const upgrades::Offer& o) {
    // The top level is tested before the way of paying, since an item that cannot go higher should
    // show no currency.
    if (o.atMax) return "Texture/Lobby/Upgrade/icon_Max";
    switch (o.pay) {
        case upgrades::Pay::Money:
            return "Texture/Icon/icon_Sora";
        case upgrades::Pay::Ruby:
            return "Texture/Icon/icon_Ruby";
        default:
            return "Texture/Lobby/Upgrade/icon_Quest";
    }
}

std::string NameText(const upgrades::Offer& o) {
    return Localization::getStringFormat(
        std::string("Item_Name_") + upgrades::NamePart(o.itemType) + std::to_string(o.nameNumber), o.level);
}

// What the next level still needs; a kitchen level already reached needs no line.
std::string RequireText(const upgrades::Offer& o) {
    if (o.atMax || o.require <= 0 || Info::Chef_Save_Item::Singleton().kitchen_Level >= o.require) return "";
    return Localization::getString("Item_Require") + " " +
           Localization::getStringFormat("Item_Kitchen", o.require);
}

// What the buy button says: the price, the mission item's "3 / 3 missions" state,
// or the top level.
std::string CostText(const upgrades::Offer& o) {
    if (o.atMax) return Localization::getString("Item_MaxLevel");
    if (o.pay == upgrades::Pay::Missions) {
        int done = 0;
        for (int m = 0; m < 3; ++m) done += upgrades::MissionDone(o.itemType, m) ? 1 : 0;
        return std::to_string(done) + " / 3";
    }
    return Format::N0(o.cost);
}

// Beside a coin price the player cannot pay yet: about how many shifts of their recent
// takings it is ("about 6 shifts"); "" when it can be paid or there is no takings to go by.
std::string WhenText(const upgrades::Offer& o) {
    if (o.atMax || o.pay != upgrades::Pay::Money) return "";
    const auto& record = Info::Chef_Save_Item::Singleton();
    const std::int64_t missing = static_cast<std::int64_t>(o.cost) - record.save_Money;
    if (missing <= 0) return "";
    const int shifts = Info::ShiftsToEarn(record, missing);
    if (shifts < 0) return "";
    if (shifts == 1) return Localization::getString("upg_AboutOneShift");
    return Localization::getStringFormat("upg_AboutShifts", Format::N0(shifts));
}

// The sprite is only a hint. OnClick_Upgrade_Item asks for the refusal again at the tap, so an
// orange button still answers, with the reason.
std::string ButtonSprite(const upgrades::Offer& o) {
    if (o.atMax) return "Texture/UI/btn_disabled_small";
    return upgrades::Refusal(o).empty() ? "Texture/UI/btn_green_small" : "Texture/UI/btn_orange_small";
}

engine::Routine HideAfter(engine::Node* box, float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    view::SetActive(box, false);
}

}  // namespace

// Maps a box to its item type: tab 1, box 2 is item 6. The empty fourth place of the mission tab
// and any index out of range give -1, which callers must test before asking for an offer.
int UpgradePage::ItemOf(int tab, int box) {
    if (tab < 0 || tab >= kTabs || box < 0 || box >= kBoxes) return -1;
    return kLayout[tab][box];
}

void UpgradePage::Awake() {
    for (int t = 0; t < kTabs; ++t) {
        const std::string path = "tabs/tab_" + std::to_string(t);
        tabMarks_[t] = view::Child(node(), path + "/selected");
        view::OnClick(node(), path, [this, t] { OnClick_Upgrade_Tab(t); });
    }
    for (int k = 0; k < kBoxes; ++k) {
        const std::string path = "boxes/box_" + std::to_string(k);
        Box& b = boxes_[k];
        b.node = view::Child(node(), path);
        b.selected = view::Child(node(), path + "/selected");
        b.icon = view::ImageOf(node(), path + "/icon");
        b.name = view::TextOf(node(), path + "/name");
        b.desc = view::TextOf(node(), path + "/desc");
        b.stat = view::TextOf(node(), path + "/stat");
        b.require = view::TextOf(node(), path + "/require");
        b.next = view::TextOf(node(), path + "/next");
        b.button = view::ImageOf(node(), path + "/button");
        b.unit = view::ImageOf(node(), path + "/button/unit");
        b.cost = view::TextOf(node(), path + "/button/cost");
        b.when = view::TextOf(node(), path + "/when");
        b.lack = view::Child(node(), path + "/lack");
        view::OnClick(node(), path, [this, k] { OnClick_Select_ItemBox(k); });
        view::OnClick(node(), path + "/button", [this, k] { OnClick_Upgrade_Item(k); });
    }
    missionArea_ = view::Child(node(), "missions");
    for (int m = 0; m < 3; ++m) {
        const std::string path = "missions/mission_" + std::to_string(m);
        missions_[m].title = view::TextOf(node(), path + "/title");
        missions_[m].text = view::TextOf(node(), path + "/text");
        missions_[m].count = view::TextOf(node(), path + "/count");
        missions_[m].clear = view::Child(node(), path + "/clear");
    }
    messageBox_ = view::Child(node(), "message");
    messageText_ = view::TextOf(node(), "message/text");
    confirm_ = view::Child(node(), "confirm");
    popName_ = view::TextOf(node(), "confirm/board/name");
    popIcon_ = view::ImageOf(node(), "confirm/board/icon");
    popTip_ = view::TextOf(node(), "confirm/board/tip");
    popStat_ = view::TextOf(node(), "confirm/board/stat");
    popRequire_ = view::TextOf(node(), "confirm/board/require");
    popUnit_ = view::ImageOf(node(), "confirm/board/upgrade_Button/unit");
    popCost_ = view::TextOf(node(), "confirm/board/upgrade_Button/cost");
    popButtonImage_ = view::ImageOf(node(), "confirm/board/upgrade_Button");
    if (engine::Node* b = view::Child(node(), "confirm/board/upgrade_Button"))
        popButton_ = b->GetComponent<engine::Button>();
    popupMessageBox_ = view::Child(node(), "confirm/board/message");
    popupMessageText_ = view::TextOf(node(), "confirm/board/message/text");
    view::OnClick(node(), "confirm/board/upgrade_Button", [this] { OnClick_Upgrade(); });
    view::OnClick(node(), "confirm/board/close_Button", [this] { OnClick_Close(); });
    view::SetActive(messageBox_, false);
    view::SetActive(confirm_, false);
}

void UpgradePage::Start() { Draw_Item_Info(); }

// The hide routines hold plain node pointers and the escape action holds this page, so all three
// have to go before the page does.
void UpgradePage::OnDestroy() {
    StopRoutine(messageRoutine_);
    StopRoutine(popupRoutine_);
    ReleaseBackKey();
}

// Redraws everything from the current selection: tab marks, boxes, the mission area and an open
// panel. Each handler that changes the selection calls it afterwards instead of touching single
// nodes.
void UpgradePage::Draw_Item_Info() {
    for (int t = 0; t < kTabs; ++t) view::SetActive(tabMarks_[t], t == select_Tab_NO);
    bool missionItemShown = false;
    for (int k = 0; k < kBoxes; ++k) {
        const int item = ItemOf(select_Tab_NO, k);
        view::SetActive(boxes_[k].node, item >= 0);
        if (item < 0) continue;
        Set_Box(k, item);
        view::SetActive(boxes_[k].selected, select_Item_NO[select_Tab_NO] == k);
        // Relies on the mission items having the highest type numbers, so that anything from
        // AutoGrill up is one of them.
        missionItemShown = missionItemShown || item >= Data::ItemType::AutoGrill;
    }
    view::SetActive(missionArea_, missionItemShown);
    if (missionItemShown)
        for (int m = 0; m < 3; ++m) Set_MissionBox(m);
    // An open panel is refilled too, so after a purchase it shows the next level's price and stats
    // at once.
    if (sel_Item_Type >= 0) Set_Popup();
}

void UpgradePage::Set_Box(int k, int itemType) {
    const upgrades::Offer o = upgrades::OfferFor(itemType);
    Box& b = boxes_[k];
    if (b.icon) b.icon->SetSprite(IconPath(o));
    view::SetText(b.name, NameText(o));
    view::SetText(b.desc,
                  Localization::getString(std::string("Item_Description_") + upgrades::NamePart(itemType) +
                                          std::to_string(o.nameNumber)));
    view::SetText(b.stat, upgrades::StatLine(o));
    view::SetText(b.require, RequireText(o));
    view::SetText(b.next,
                  o.atMax ? Localization::getString("Item_MaxLevel") : "Lv." + std::to_string(o.level + 1));
    view::SetText(b.cost, CostText(o));
    view::SetText(b.when, WhenText(o));
    if (b.button) b.button->SetSprite(ButtonSprite(o));
    // An upgrade out of reach is orange, and marked too: orange and green are close
    // for a red-green eye. The top level says "max" instead.
    view::SetActive(b.lack, !o.atMax && !upgrades::Refusal(o).empty());
    if (b.unit) b.unit->SetSprite(UnitIconPath(o));
}

void UpgradePage::Set_MissionBox(int index) {
    // Always the selected mission item, whichever row is drawn.
    const int item = ItemOf(2, select_Item_NO[2]);
    if (item < Data::ItemType::AutoGrill) return;
    const int row = item - Data::ItemType::AutoGrill;
    const int level = *upgrades::LevelField(item);
    const auto& table = Data::Mission_Item_Data::Singleton();
    MissionBox& mb = missions_[index];
    // Keys made from the item and mission number: listed in content/strings/required_keys.txt.
    const std::string titleKey = "Mission_Title_" + std::to_string(row + 1);
    view::SetText(mb.title, Localization::getString(titleKey) + "\n" +
                                Localization::getString("unit_Mission_Text") + std::to_string(index + 1));
    const int value = table.Get_Mission_Count(item, level, index);
    const int counter = std::max(0, Info::My::Singleton().Get_Mission_Count(row, index));
    if (value < 0 || level >= Data::GlobalDefine::Data_Define::MaxLevelOfItemType(item)) {
        // The top level has no missions left.
        view::SetText(mb.text, Localization::getString("Item_MaxLevel"));
        view::SetText(mb.count, "");
        view::SetActive(mb.clear, true);
        return;
    }
    // Auto grill missions are texts 1..3, full steak 4..6, oil 7..9 (7 names a guest).
    const int textNumber = index + 1 + 3 * row;
    const std::string textKey = "Mission_Box_Text" + std::to_string(textNumber);
    std::string text;
    if (item == Data::ItemType::Oil && index == 0) {
        const std::string guestKey =
            "guest_" + std::to_string(std::max(0, table.Get_Mission_Type(item, level, 0)));
        text = Localization::getStringFormat(textKey, Localization::getString(guestKey),
                                             Format::Thousands(value));
    } else {
        text = Format::Composite(Localization::getStringCount(textKey, value), {Format::Thousands(value)});
    }
    view::SetText(mb.text, "Lv." + std::to_string(level + 1) + " " + text);
    // Counted past the goal, a mission still reads as done: "3 / 3", not "5 / 3".
    view::SetText(mb.count, Format::N0(std::min(counter, value)) + " / " + Format::N0(value));
    view::SetActive(mb.clear, counter >= value);
}

// Changes only the tab. Each tab keeps its own selected box, which is marked again when the player
// returns.
void UpgradePage::OnClick_Upgrade_Tab(int tab) {
    Click();
    if (tab == select_Tab_NO || tab < 0 || tab >= kTabs) return;
    select_Tab_NO = tab;
    Draw_Item_Info();
}

void UpgradePage::OnClick_Select_ItemBox(int index) {
    Click();
    select_Item_NO[select_Tab_NO] = index;
    Draw_Item_Info();
}

void UpgradePage::OnClick_Upgrade_Item(int index) {
    Click();
    const int item = ItemOf(select_Tab_NO, index);
    select_Item_NO[select_Tab_NO] = index;
    if (item >= 0) {
        const std::string refusal = upgrades::Refusal(upgrades::OfferFor(item));
        if (!refusal.empty()) {
            ShowMessage(refusal);
        } else {
            sel_Item_Type = item;
            view::SetActive(confirm_, true);
            view::SetActive(popupMessageBox_, false);
            HoldBackKey();
            HoldLobby(confirm_);
        }
    }
    Draw_Item_Info();
}

void UpgradePage::Set_Popup() {
    const upgrades::Offer o = upgrades::OfferFor(sel_Item_Type);
    // At the top there is nothing left to upgrade: the title is the item as it stands.
    view::SetText(popName_, o.atMax ? NameText(o)
                                    : Localization::getStringFormat("Item_Upgrade_Popup_Name", NameText(o)));
    if (popIcon_) popIcon_->SetSprite(IconPath(o));
    view::SetText(popTip_, Localization::getString("Item_Popup_Tip_Title") +
                               Localization::getString(std::string("Item_Tip_") +
                                                       upgrades::NamePart(o.itemType) + "1"));
    view::SetText(popStat_, upgrades::StatLine(o));
    view::SetText(popRequire_, RequireText(o));
    view::SetText(popCost_, CostText(o));
    if (popUnit_) popUnit_->SetSprite(UnitIconPath(o));
    // At the top level, or while the kitchen is too small for the next one, the
    // button shows it cannot buy; a lack of coins or rubies still says why on a tap.
    const bool blocked = o.atMax || Info::Chef_Save_Item::Singleton().kitchen_Level < o.require;
    if (popButton_) popButton_->SetInteractable(true);  // the normal look first, then its sprite
    if (popButtonImage_)
        popButtonImage_->SetSprite(blocked ? "Texture/UI/btn_disabled" : "Texture/UI/btn_green");
    if (popButton_) popButton_->SetInteractable(!blocked);
}

void UpgradePage::OnClick_Upgrade() {
    if (sel_Item_Type < 0) return;
    // The result is a text key for success and refusal alike, so both go to the same message box.
    // The panel stays open, which lets the player buy several levels in a row.
    const std::string result = upgrades::Buy(sel_Item_Type);
    // The page's own click is left out on success. The comparison needs the key spelled exactly as
    // it is here.
    if (result != "Upgrade_Sucess") Click();
    ShowPopupMessage(result);
    // Other pages (the quest line, the top bar's coins) redraw when the panel closes.
    Draw_Item_Info();
}

void UpgradePage::OnClick_Close() {
    Click();
    sel_Item_Type = -1;
    view::SetActive(confirm_, false);
    ReleaseBackKey();
    ReleaseLobby(confirm_);
    // As when a popup closes over the lobby: the quest line, the notices and the
    // other pages show what the purchases changed.
    if (Lobby* lobby = Lobby::Singleton())
        lobby->OnReturnLobby();
    else
        Draw_Item_Info();
}

// While the panel is open the back key closes it, as it closes a popup.
void UpgradePage::HoldBackKey() {
    // Only one index is remembered, so a second call while the key is held must not add another
    // action.
    if (escapeIndex_ >= 0) return;
    auto& input = InputManager::Singleton();
    // The size before adding is the place the new action takes at the end: with 2 entries on the
    // stack it is index 2.
    escapeIndex_ = static_cast<int>(input.escapeStack.size());
    input.AddEscapeAction([this] { OnClick_Close(); });
}

void UpgradePage::ReleaseBackKey() {
    if (escapeIndex_ < 0) return;
    // A scene change clears the stack; take out only what is still ours.
    auto& stack = InputManager::Singleton().escapeStack;
    // With index 2 and three entries, entry 2 is removed; on an emptied stack 0 > 2 fails and
    // nothing is touched. Erasing by index, not from the end, leaves actions added later in place.
    if (static_cast<int>(stack.size()) > escapeIndex_) stack.erase(stack.begin() + escapeIndex_);
    // Back to -1, so a repeated release does nothing and the next opening can take the key again.
    escapeIndex_ = -1;
}

void UpgradePage::ShowMessage(const std::string& key) {
    // Keeps the text key, not the translated text, so the value is the same in every language.
    lastMessage = key;
    StopRoutine(messageRoutine_);
    view::SetText(messageText_, Localization::getString(key));
    view::SetActive(messageBox_, true);
    messageRoutine_ = StartRoutine(HideAfter(messageBox_, kMessageSeconds));
}

void UpgradePage::ShowPopupMessage(const std::string& key) {
    lastPopupMessage = key;
    // The panel's message has its own routine, so stopping this timer leaves the page's message to
    // run out by itself.
    StopRoutine(popupRoutine_);
    view::SetText(popupMessageText_, Localization::getString(key));
    view::SetActive(popupMessageBox_, true);
    popupRoutine_ = StartRoutine(HideAfter(popupMessageBox_, kMessageSeconds));
}

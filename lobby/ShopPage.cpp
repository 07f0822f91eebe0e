/*
 * Runs the shop's two tabs, the timed buff boxes and the reward pass, drawing them from the save
 * record and the AD_Shop_System singleton. The boxes and pass rows send their clicks up to
 * ShopPage, which grants the goods, writes the record, marks it changed and redraws. Awake finds
 * the nodes and gives the boxes their index and page; Start then loads the pass tables and draws.
 * pass_Tab selects the track for both drawing and claiming, and a PassItem's open flags, set by
 * its last Init, decide whether a lane's click gets through.
 */
#include "lobby/ShopPage.h"

#include <algorithm>
#include <climits>

#include "app/AD_Shop_System.h"
#include "app/GameManager.h"
#include "app/QuestLink.h"
#include "app/Rewards.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Selectables.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/TimeText.h"

namespace {

constexpr float kMessageSeconds = 2.f;
constexpr Info::DateTime kBuffSeconds = 3600;
constexpr int kItemBoxIndex = 4;  // the box that also hands out two of each item
// Applied in two places that must agree: the count PassItem::Init shows and the count
// OnClickPassLane grants.
constexpr int kLeftLaneMultiple = 2;

void Click() { SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch); }

// What the shop reports to quest, mission and achievement tracking: a box or a left
// lane counts as one free reward (what the goods count toward, rewards::Grant reports).
void ReportFreeReward() { QuestLink::Singleton().Check_Free_Reward(); }

const engine::Color kRewardTextReached{88 / 255.f, 82 / 255.f, 73 / 255.f, 1};

}  // namespace

// ------------------------------------------------------------------ buff boxes

void Shop_Buff_Box::Awake() { Link(); }

// Called from Awake and from Set_Box, so the box is ready whichever runs first. The linked_ guard
// keeps the second call from adding another click listener, which would make one click count
// twice.
void Shop_Buff_Box::Link() {
    if (linked_) return;
    linked_ = true;
    shop_Buff_Image = view::ImageOf(node(), "icon");
    shop_Buff_Title_Text = view::TextOf(node(), "title");
    shop_Buff_Desc_Text = view::TextOf(node(), "desc");
    ad_Image = view::Child(node(), "take");
    time_Text = view::Child(node(), "running");
    shop_Buff_Time_Text = view::TextOf(node(), "running/time");
    if (auto* b = node()->GetComponent<engine::Button>())
        b->onClick.AddListener([this] {
            // ShopPage::Awake sets page and index; a click before that does nothing.
            if (page) page->OnClick_Buff_Box(index);
        });
}

// n counts from 1, as the icons and text keys do, while the shop's arrays count from 0: box 3 uses
// Buff_Icon_3 and buff_Value[2]. Check_Buff_Time comes before ad_Box_Buff_On is read, here as
// elsewhere on this page.
void Shop_Buff_Box::Set_Box(int n) {
    Link();
    auto& shop = AD_Shop_System::Singleton();
    shop.Check_Buff_Time();
    const int k = n - 1;
    if (shop_Buff_Image) shop_Buff_Image->SetSprite(GameManager::Singleton().Get_Shop_Buff_Icon(n, true));
    // Keys made from the box number: listed in content/strings/required_keys.txt.
    const std::string title = "Buff_Icon_" + std::to_string(n), desc = "Buff_Desc_" + std::to_string(n);
    view::SetText(shop_Buff_Title_Text, Localization::getStringFormat(title, 2));
    int value = shop.buff_Value[static_cast<size_t>(k)][0];
    // The head start tells what a tray really starts with, the early quests' help included.
    if (n == 2)
        value = AD_Shop_System::TrayStartPieces(Info::Chef_Save_Item::Singleton().quest_Current_Level, value);
    view::SetText(shop_Buff_Desc_Text, Localization::getStringFormat(desc, value));
    const bool running = shop.ad_Box_Buff_On[static_cast<size_t>(k)];
    view::SetActive(ad_Image, !running);
    view::SetActive(time_Text, running);
    if (running)
        view::SetText(shop_Buff_Time_Text,
                      ShopPage::EndTimeText(Info::My::Singleton().Get_ADBox_Buff_Time(k)));
}

// ------------------------------------------------------------------ pass rows

void PassItem::Awake() { Link(); }

// Index 0 is the left lane and 1 the right in each of these arrays; the claimed IDs in the record
// and the lane argument of OnClickPassLane use the same order.
void PassItem::Link() {
    if (linked_) return;
    linked_ = true;
    on_ = view::Child(node(), "on");
    off_ = view::Child(node(), "off");
    tier_ = view::TextOf(node(), "tier");
    pass_Point_ = view::TextOf(node(), "point");
    for (int i = 0; i < 2; ++i) {
        const std::string lane = i == 0 ? "left" : "right";
        box_[i] = view::ImageOf(node(), lane);
        icon_[i] = view::ImageOf(node(), lane + "/icon");
        count_[i] = view::TextOf(node(), lane + "/count");
        check_[i] = view::Child(node(), lane + "/check");
        lock_[i] = view::Child(node(), lane + "/lock");
        ani_[i] = view::Child(node(), lane + "/glow");
    }
    view::OnClick(node(), "left", [this] { OnClickADPass(); });
    view::OnClick(node(), "right", [this] { OnClickPass(); });
}

// Draws one table row into this item and works out whether its lanes can be claimed. Items are
// reused as pages and tracks change, so whatever an earlier row set has to be set again here. The
// item keeps the address of data, which must therefore outlive its use.
void PassItem::Init(const Data::Pass_Data& data, int type, ShopPage* owner) {
    Link();
    pass = &data;
    owner_ = owner;
    auto& record = Info::Chef_Save_Item::Singleton();
    const int points = record.getPassPoint(type);
    const auto* claimed = record.getPass(type);
    // Having exactly the points a row asks for is enough.
    const bool reached = points >= data.pass_Point;
    view::SetActive(on_, reached);
    view::SetActive(off_, !reached);
    view::SetText(tier_, std::to_string(data.pass_ID));

    static const char* const kBox[] = {"Texture/Lobby/Pass/lane_locked", "Texture/Lobby/Pass/lane_ready",
                                       "Texture/Lobby/Pass/lane_claimed"};
    for (size_t i = 0; i < 2; ++i) {
        open[i] = false;
        view::SetActive(ani_[i], false);
        if (count_[i]) count_[i]->color = engine::Color::White();
        // The record keeps just the highest claimed pass_ID per lane, so claims go in order. With
        // 3 claimed and enough points for 5, row 3 shows the tick, row 4 glows and opens, and row
        // 5 looks ready but stays shut until 4 is taken. Without a claim record the count starts
        // from 0, which makes row 1 the first to open.
        const int last = claimed ? (*claimed)[i] : 0;
        int sprite = 0;
        if (last < data.pass_ID) {
            view::SetActive(check_[i], false);
            if (reached) {
                sprite = 1;
                if (count_[i]) count_[i]->color = kRewardTextReached;
                if (data.pass_ID == last + 1) {
                    open[i] = true;
                    view::SetActive(ani_[i], true);
                }
            }
        } else {
            view::SetActive(check_[i], true);
            sprite = 2;
        }
        if (box_[i]) box_[i]->SetSprite(kBox[sprite]);
        // Locked, ready and claimed differ by more than their colour: a lock, nothing, a tick.
        view::SetActive(lock_[i], sprite == 0);
    }
    auto& gm = GameManager::Singleton();
    if (icon_[0]) icon_[0]->SetSprite(gm.Get_PassIcon(data.pass_Left_Reward_Type));
    if (icon_[1]) icon_[1]->SetSprite(gm.Get_PassIcon(data.pass_Right_Reward_Type));
    // The left lane shows what will really be granted: a table count of 50 reads as 100.
    view::SetText(count_[0], ShopPage::RewardText(data.pass_Left_Reward_Type,
                                                  kLeftLaneMultiple * data.pass_Left_Reward_Count));
    view::SetText(count_[1], ShopPage::RewardText(data.pass_Right_Reward_Type, data.pass_Right_Reward_Count));
    // The points a row needs; the line above the rows says whose points they are.
    view::SetText(pass_Point_, Format::Thousands(data.pass_Point));
    // UpdatePass hides the items a short page doesn't need, so one that gets a row again must be
    // switched back on.
    node()->SetActive(true);
}

// open[0] is recomputed when the claim redraws the page, so a second click on the same lane finds
// it shut and grants nothing.
void PassItem::OnClickADPass() {
    if (open[0] && owner_) owner_->OnClickPassLane(*this, 0);
}
void PassItem::OnClickPass() {
    if (open[1] && owner_) owner_->OnClickPassLane(*this, 1);
}

// ------------------------------------------------------------------ the page

void ShopPage::Awake() {
    buff_View = view::Child(node(), "buff_View");
    pass_View = view::Child(node(), "pass_View");
    rows_ = view::Child(node(), "pass_View/rows");
    pointsText_ = view::TextOf(node(), "pass_View/lanes/points");
    messageBox_ = view::Child(node(), "message");
    messageText_ = view::TextOf(node(), "message/text");
    view::SetActive(messageBox_, false);
    for (int t = 0; t < 2; ++t) {
        shopTabs_[t] = view::Child(node(), t == 0 ? "tabs/buff_Tab" : "tabs/pass_Tab");
        view::OnClick(node(), t == 0 ? "tabs/buff_Tab" : "tabs/pass_Tab", [this, t] { OnClick_Shop_Tab(t); });
        passTabs_[t] = view::Child(node(), t == 0 ? "pass_View/tracks/daily" : "pass_View/tracks/quest");
        view::OnClick(node(), t == 0 ? "pass_View/tracks/daily" : "pass_View/tracks/quest",
                      [this, t] { OnClick_PassTab(t); });
    }
    // Two dots belong to the tracks, the third to the shop's pass tab, where it stands for either
    // of them.
    passNotice_[0] = view::Child(node(), "pass_View/tracks/daily/dot");
    passNotice_[1] = view::Child(node(), "pass_View/tracks/quest/dot");
    passNotice_[2] = view::Child(node(), "tabs/pass_Tab/dot");
    for (int p = 0; p < kPages; ++p) {
        const std::string path = "pass_View/pages/page_" + std::to_string(p);
        pageButtons_[p] = view::Child(node(), path);
        view::OnClick(node(), path, [this, p] { OnClickSubTab(p); });
    }
    if (buff_View)
        for (int k = 0; k < kBoxes; ++k) {
            auto* n = view::Child(buff_View, "box_" + std::to_string(k));
            auto* box = n ? n->GetComponent<Shop_Buff_Box>() : nullptr;
            // A box missing from the layout is skipped, so a position in boxes_ need not match the
            // box number; use box->index for that.
            if (!box) continue;
            box->index = k;
            box->page = this;
            boxes_.push_back(box);
        }
}

void ShopPage::Start() { Shop_Init(); }

// The routine holds a bare pointer to the message node, so it must not run on after the page is
// gone.
void ShopPage::OnDestroy() { StopRoutine(messageRoutine_); }

// The pass tables are loaded before the first draw because UpdatePass reads its rows from them.
// The dots start hidden and get their real state from Notice_Pass_Check at the end of that draw.
void ShopPage::Shop_Init() {
    view::SetActive(buff_View, true);
    view::SetActive(pass_View, false);
    for (auto* n : passNotice_) view::SetActive(n, false);
    AD_Shop_System::Singleton().Check_Buff_Time();
    Data::Pass_Data::Load();
    Draw_Shop_Pannel(select_Shop_Tab_NO);
}

// True when there is something to collect: a buff box that isn't running, or a pass the record
// reports as claimable. It reads the singletons and no nodes, so the answer doesn't depend on what
// the page has drawn.
bool ShopPage::HasNotice() {
    auto& shop = AD_Shop_System::Singleton();
    shop.Check_Buff_Time();
    const bool freeBox =
        std::any_of(shop.ad_Box_Buff_On.begin(), shop.ad_Box_Buff_On.end(), [](bool on) { return !on; });
    auto& record = Info::Chef_Save_Item::Singleton();
    return freeBox || record.checkDailyPass() || record.checkQuestPass();
}

void ShopPage::OnClick_Shop_Tab(int tab) {
    Click();
    // The range is tested before shopTabs_ is indexed. A click on the current tab makes its sound
    // and changes nothing.
    if (tab == select_Shop_Tab_NO || tab < 0 || tab > 1) return;
    view::SetActive(view::Child(shopTabs_[select_Shop_Tab_NO], "selected"), false);
    view::SetActive(view::Child(shopTabs_[tab], "selected"), true);
    select_Shop_Tab_NO = tab;
    Draw_Shop_Pannel(tab);
}

void ShopPage::Draw_Shop_Pannel(int tab) {
    for (int t = 0; t < 2; ++t) view::SetActive(view::Child(shopTabs_[t], "selected"), t == tab);
    view::SetActive(buff_View, tab == 0);
    view::SetActive(pass_View, tab == 1);
    if (tab == 0)
        Draw_Buff_Shop();
    else
        UpdatePass();
    // Needed for the buff tab, whose drawing doesn't touch the dots; UpdatePass has already set
    // them for the pass tab.
    Notice_Pass_Check();
}

void ShopPage::Draw_Buff_Shop() {
    for (auto* box : boxes_) box->Set_Box(box->index + 1);
}

// Starts a box's buff unless it is already running. The item box also hands out its goods, and
// does so past the running test, so they come once per start.
void ShopPage::OnClick_Buff_Box(int index) {
    Click();
    if (index < 0 || index >= kBoxes) return;
    auto& shop = AD_Shop_System::Singleton();
    shop.Check_Buff_Time();
    if (shop.ad_Box_Buff_On[static_cast<size_t>(index)]) {
        ShowMessage(Localization::getString("msg_AD_Already"));
        return;
    }
    auto& record = Info::Chef_Save_Item::Singleton();
    if (index == kItemBoxIndex) {
        rewards::Grant(rewards::Kind::Scrapers, 2);
        rewards::Grant(rewards::Kind::BreakTimes, 2);
        rewards::Grant(rewards::Kind::FullSteaks, 2);
    }
    // The end is counted from the click: a box taken at 12:00 UTC runs until 13:00. Set_Box shows
    // this stored time through EndTimeText.
    Info::My::Singleton().Set_AdBox_Buff_Time(index, Info::UtcNow() + kBuffSeconds);
    ReportFreeReward();
    shop.Check_Buff_Time();
    record.MarkChanged();
    // Redraws the buff tab, so the box just taken changes from its offer to its end time.
    Draw_Shop_Pannel(0);
}

// ------------------------------------------------------------------ pass

void ShopPage::Notice_Pass_Check() {
    auto& record = Info::Chef_Save_Item::Singleton();
    const bool daily = record.checkDailyPass(), quest = record.checkQuestPass();
    view::SetActive(passNotice_[0], daily);
    view::SetActive(passNotice_[1], quest);
    view::SetActive(passNotice_[2], daily || quest);
}

void ShopPage::OnClick_PassTab(int index) {
    Click();
    if (index == pass_Tab || index < 0 || index > 1) return;
    pass_Tab = index;
    for (int t = 0; t < 2; ++t) view::SetActive(view::Child(passTabs_[t], "selected"), t == pass_Tab);
    if (pass_Tab == 0) {
        UpdatePass();
        return;
    }
    // The quest track opens on the page of the row being worked towards.
    const auto* step = Data::Pass_Data::getStep(1, Info::Chef_Save_Item::Singleton().getPassPoint(1));
    // Row IDs count from 1, hence the minus one: ID kRowsPerPage is the last row of page 0 and the
    // next ID opens page 1. Without a step the track opens on page 0, and the clamp keeps a high
    // ID on the last page.
    const int page = step ? std::clamp((step->pass_ID - 1) / kRowsPerPage, 0, kPages - 1) : 0;
    // With -1 as the current page, OnClickSubTab neither plays a second click sound nor returns
    // early when the page is the one shown last time.
    subTab[1] = -1;
    OnClickSubTab(page);
}

void ShopPage::OnClickSubTab(int index) {
    // -1 marks a call from OnClick_PassTab, which has already played the sound.
    if (subTab[static_cast<size_t>(pass_Tab)] != -1) Click();
    if (index < 0 || index >= kPages || index == subTab[static_cast<size_t>(pass_Tab)]) return;
    subTab[static_cast<size_t>(pass_Tab)] = index;
    UpdatePass();
}

// Redraws the whole pass view from pass_Tab, subTab and the record. It runs after a change of
// track or page and after a claim, so callers change the state first and then call it.
void ShopPage::UpdatePass() {
    Notice_Pass_Check();
    for (int t = 0; t < 2; ++t) view::SetActive(view::Child(passTabs_[t], "selected"), t == pass_Tab);
    // A track whose page is still -1 is drawn at page 0.
    const int page = std::max(0, subTab[static_cast<size_t>(pass_Tab)]);
    for (int p = 0; p < kPages; ++p) view::SetActive(view::Child(pageButtons_[p], "selected"), p == page);
    view::SetText(pointsText_,
                  Localization::getStringFormat(
                      pass_Tab == 1 ? "pass_Now_Quest" : "pass_Now_Daily",
                      Format::Thousands(Info::Chef_Save_Item::Singleton().getPassPoint(pass_Tab))));
    if (!rows_) return;
    const auto& track = pass_Tab == 1 ? Data::Pass_Data::quest() : Data::Pass_Data::daily();
    // The items are made once, at the first draw, and refilled from then on. If the template can't
    // be made the draw stops here, since the loop below needs a full set.
    while (static_cast<int>(items_.size()) < kRowsPerPage) {
        engine::Node* n = engine::Templates::Instantiate("Prefabs/UI/PassItem", rows_);
        auto* item = n ? n->GetComponent<PassItem>() : nullptr;
        if (n) n->SetName("row_" + std::to_string(items_.size()));  // one path per row for the driver
        if (!item) {
            engine::Log::Error("the pass has no row template Prefabs/UI/PassItem");
            return;
        }
        items_.push_back(item);
    }
    for (int i = 0; i < kRowsPerPage; ++i) {
        // Item i of page p shows table row i + kRowsPerPage * p. Past the end of the track the
        // item is hidden instead.
        const size_t row = static_cast<size_t>(i + kRowsPerPage * page);
        if (row < track.size())
            items_[static_cast<size_t>(i)]->Init(track[row], pass_Tab, this);
        else
            items_[static_cast<size_t>(i)]->node()->SetActive(false);
    }
}

// Reached through an open lane of a PassItem. The left lane is granted at its multiple and
// reported as a free reward; the right lane is granted once and not reported.
void ShopPage::OnClickPassLane(PassItem& item, int lane) {
    Click();
    AD_Shop_System::Singleton().Check_Buff_Time();
    if (lane == 1) {
        Get_Pass(item, 1, 1);
    } else {
        Get_Pass(item, 0, kLeftLaneMultiple);
        ReportFreeReward();
    }
}

// Grants the goods, then records the row's ID as the lane's last claimed. The redraw comes last,
// because Init reads that ID to tick this row and open the next one.
void ShopPage::Get_Pass(PassItem& item, int lane, int multiple) {
    if (!item.pass) return;
    const auto& row = *item.pass;
    const bool left = lane == 0;
    Get_Pass_Item(left ? row.pass_Left_Reward_Type : row.pass_Right_Reward_Type,
                  multiple * (left ? row.pass_Left_Reward_Count : row.pass_Right_Reward_Count));
    auto& record = Info::Chef_Save_Item::Singleton();
    if (auto* claimed = record.getPass(pass_Tab)) (*claimed)[static_cast<size_t>(lane)] = row.pass_ID;
    record.MarkChanged();
    UpdatePass();
}

// Goods that rewards::FromPassTable recognises go through rewards::Grant. The other known types
// add to a lasting bonus in the record, and pass_Tab picks which pass's field grows, so it must
// still be the track the row came from.
void ShopPage::Get_Pass_Item(int itemType, int count) {
    rewards::Kind kind;
    if (rewards::FromPassTable(itemType, kind)) {
        rewards::Grant(kind, count);
        return;
    }
    // The pass's lasting bonuses (the pass tables' reward columns past the goods), each
    // pass its own share.
    enum { kPassTime = 6, kPassHearts, kPassCoinBonus, kPassRubyBonus, kPassPatience };
    auto& r = Info::Chef_Save_Item::Singleton();
    const bool quest = pass_Tab == 1;
    switch (itemType) {
        case kPassTime:
            (quest ? r.pass_Time : r.daily_Pass_Time) += count;
            break;
        case kPassHearts:
            (quest ? r.pass_Heart : r.daily_Pass_Heart) += count;
            break;
        case kPassCoinBonus:
            (quest ? r.pass_Coin_Bonus : r.daily_Pass_CoinBonus) += count;
            break;
        case kPassRubyBonus:
            (quest ? r.pass_Ruby_Bonus : r.daily_Pass_RubyBonus) += count;
            break;
        case kPassPatience:
            (quest ? r.pass_WaitTime : r.pass_Daily_WaitTime) += count;
            break;
        default:
            // An unknown type changes no bonus, so the record isn't marked from here.
            return;
    }
    r.MarkChanged();
}

// Builds the text under a reward's icon. Goods read as a count with "x", bonuses as a name with
// "+"; a type without a case gives an empty text.
std::string ShopPage::RewardText(int itemType, int count) {
    static const std::string kNoBreak = "\u00A0";
    const std::string n = Format::Thousands(count);
    auto L = [](const char* key) { return Localization::getString(key); };
    switch (itemType) {
        case 0:
            return "x " + n + " " + L("unit_Text_ruby");
        case 1:
            return "x " + n + " " + L("unit_Text_money");
        // The icon says which item; "x 2" reads right in every language, "x 1 pcs" does not.
        case 2:
            return "x " + n + " " + L("unit_Text_meat");
        case 3:
        case 4:
        case 5:
            return "x " + n;
        // A bonus reads as what it raises and by how much; the number keeps its unit on
        // its line (a no-break space).
        case 6:
            return L("unit_Text_PlayTime") + " +" + n + kNoBreak + L("unit_Text_time");
        case 7:
            return L("unit_Text_Heart") + " +" + n;
        case 8:
            return L("unit_Text_CoinBonus") + " +" + n + kNoBreak + L("unit_Text_plus_per");
        case 9:
            return L("unit_Text_RubyBonus") + " +" + n + kNoBreak + L("unit_Text_plus_per");
        case 10:
            return L("unit_Text_WaitTime") + " +" + n + kNoBreak + L("unit_Text_plus_per");
        default:
            return "";
    }
}

// Turns a UTC end time in seconds into the player's local time of day, without the date.
std::string ShopPage::EndTimeText(long long endUtc) {
    const long long local = endUtc + engine::World::Current().clock().LocalOffsetSeconds();
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -3600 becomes 82800, which is 23:00. A value already in range is unchanged.
    const long long daySeconds = ((local % 86400) + 86400) % 86400;
    char buf[16];
    // 47130 seconds into the day gives 13 hours and 785 % 60 = 5 minutes, shown as "~ 13:05"; the
    // seconds are dropped.
    std::snprintf(buf, sizeof buf, "~ %02lld:%02lld", daySeconds / 3600, daySeconds / 60 % 60);
    return buf;
}

namespace {
// Waits in real time, so the message goes away on schedule even if game time is slowed or paused.
engine::Routine HideAfter(engine::Node* box, float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    view::SetActive(box, false);
}
}  // namespace

void ShopPage::ShowMessage(const std::string& text) {
    lastMessage = text;
    // The earlier message's timer must stop first. With a message at 0 s and another at 1.5 s, the
    // old timer would hide the new text at 2 s; restarted, it stays until 3.5 s.
    StopRoutine(messageRoutine_);
    view::SetText(messageText_, text);
    view::SetActive(messageBox_, true);
    messageRoutine_ = StartRoutine(HideAfter(messageBox_, kMessageSeconds));
}

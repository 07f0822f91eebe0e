/*
 * Draws the temple screen in the lobby with its construction, level and offering views, and turns
 * taps into calls of the temple actions. Awake finds the nodes and wires the buttons; a tap books
 * through an action and then redraws from the save record, while Update catches changes made
 * elsewhere and the passing seconds. Which view is open is kept in the nodes' active flags, which
 * Draw, OnBack and HoldBackKey read. The confirmation box is shared: gaugeConfirm_, confirmUnit_
 * and confirmFinish_ say what OK will do. An offerResult of 0 or more locks the offering view
 * until it is collected. A view is made active before HoldBackKey is called, and CloseSubViews
 * undoes both.
 */
#include "temple/TemplePage.h"

#include <algorithm>
#include <cstdint>

#include "app/GameManager.h"
#include "app/InputManager.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "temple/TempleActions.h"
#include "temple/TempleQuestReports.h"
#include "temple/Temple_Buff_System.h"

namespace temple {

namespace {
constexpr float kMessageSeconds = 1.5f;
// Compared with the zero-based step, so the guide shows for steps 0 to 12 and is gone at step 13.
constexpr int kAngelTips = 13;  // the guide speaks up to the thirteenth unit
// Indexed by reward slot, in the same order as kRewardUnit.
const char* const kRewardUnitKey[3] = {"unit_Text_money", "unit_Text_meat", "unit_Text_ruby"};
// Indexed by offering box. Entry 0 is empty because that box's icon depends on the tab, and
// DrawOffer takes it from CurrencyIcon instead.
const char* const kBoxIcon[5] = {"", "Texture/Icon/MeatGrade_1", "Texture/Icon/upgrade_BurnCleaner",
                                 "Texture/Icon/upgrade_BreakTime", "Texture/Icon/upgrade_FoodDlift"};

std::string L(const std::string& key) { return Localization::getString(key); }
// Zero and negative values both come out as a plain "0"; only positive ones go through the
// thousands format.
std::string Num(int v) { return v > 0 ? Format::Thousands(v) : "0"; }
// The picture is named after the row's code; without a row it falls back to the unit number plus
// one, so unit 3 asks for picture 4.
std::string UnitSprite(int unit) {
    const auto* row = Data::Temple_Data::Singleton().GetData(unit);
    return "Texture/Lobby/Temple/" + std::to_string(row ? row->code : unit + 1) + "_Base";
}
// Any non-zero currency means rubies. DrawOffer also passes the offering tab here, since tab 0
// lays down money and tab 1 rubies.
std::string CurrencyIcon(int currency) {
    return currency != 0 ? "Texture/Icon/icon_Ruby" : "Texture/Icon/icon_Sora";
}
void Play(SoundType t) { SoundContainer::Singleton().PlaySound(t); }
void SetSprite(engine::Image* img, const std::string& path) {
    if (img) img->SetSprite(path);
}
// The tip for the construction of a unit: one or two texts, as the unit opens
// something new (a reward slot, the offering, a bonus).
std::string BuildTip(int step) {
    // The single steps are tested before the range that contains them, so the order matters: step
    // 12 must be caught before the "up to 13" line, or it would lose its second text. Step 12
    // gives tips 2 and 5, step 13 tip 2 alone. Whatever lies past 18 gets the last pair.
    auto two = [](const char* a, const char* b) { return L(a) + L(b); };
    if (step == 0) return two("Tem_Tip_1", "Tem_Tip_4");
    if (step <= 8) return L("Tem_Tip_1");
    if (step == 9) return two("Tem_Tip_2", "Tem_Tip_4");
    if (step == 12) return two("Tem_Tip_2", "Tem_Tip_5");
    if (step <= 13) return L("Tem_Tip_2");
    if (step == 14) return two("Tem_Tip_3", "Tem_Tip_6");
    if (step <= 17) return L("Tem_Tip_3");
    if (step == 18) return two("Tem_Tip_3", "Tem_Tip_7");
    return two("Tem_Tip_3", "Tem_Tip_8");
}
// Keeps the raw node pointer across the wait, so the page has to stop this routine before the
// nodes go away (OnDestroy) and before another message starts (Message).
engine::Routine HideAfter(engine::Node* box, float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    view::SetActive(box, false);
}
}  // namespace

// Finds the fixed nodes once and ties each button to its handler. The paths must match the scene's
// node names, and board_ has to be found first because the other lookups start from it. The
// handlers capture this, and the loop indices are captured by value because the loops are long
// over when a tap comes.
void TemplePage::Awake() {
    board_ = view::Child(node(), "board");
    view_ = view::Child(board_, "temple_View");
    for (int i = 0; i < kUnitCount; ++i) {
        units_[static_cast<size_t>(i)] = view::Child(view_, "unit_" + std::to_string(i));
        unitImages_[static_cast<size_t>(i)] = view::ImageOf(view_, "unit_" + std::to_string(i));
    }
    gauge_ = view::Child(board_, "Build_Guage");
    buildView_ = view::Child(board_, "build_View");
    lvView_ = view::Child(board_, "lv_View");
    offerView_ = view::Child(board_, "offer_View");
    confirm_ = view::Child(lvView_, "confirm_View");
    view::OnClick(board_, "build_Button", [this] { OnClick_Build_Button(); });
    view::OnClick(board_, "Build_Guage/main_Button", [this] { OnClick_Guage_Build(); });
    view::OnClick(board_, "build_View/ok_Button", [this] { OnClick_Build_OK(); });
    view::OnClick(board_, "build_View/close_Button", [this] {
        Play(SoundType::Vrl_Effect_BtnTouch);
        CloseSubViews();
    });
    for (int k = 0; k < 3; ++k)
        view::OnClick(board_, "reward_" + std::to_string(k), [this, k] { OnClick_Get_Temple_Reward(k); });
    for (int t = 0; t < 4; ++t)
        view::OnClick(lvView_, "tab_" + std::to_string(t), [this, t] { OnClick_Lv_Tab(t); });
    for (int s = 0; s < 5; ++s)
        view::OnClick(lvView_, "list/box_" + std::to_string(s) + "/button", [this, s] { OnClick_LvUp(s); });
    view::OnClick(lvView_, "close_Button", [this] {
        Play(SoundType::Vrl_Effect_BtnTouch);
        CloseSubViews();
    });
    view::OnClick(confirm_, "ok_Button", [this] { OnClick_Confirm_OK(); });
    view::OnClick(confirm_, "cancel_Button", [this] {
        Play(SoundType::Vrl_Effect_BtnTouch);
        view::SetActive(confirm_, false);
        gaugeConfirm_ = false;
        confirmUnit_ = -1;
    });
    view::OnClick(board_, "offering_Button", [this] { OnClick_Offering_Button(); });
    for (int t = 0; t < 2; ++t)
        view::OnClick(offerView_, "tab_" + std::to_string(t), [this, t] { OnClick_Offer_Tab(t); });
    for (int b = 0; b < 5; ++b) {
        const std::string box = "boxes/box_" + std::to_string(b);
        view::OnClick(offerView_, box + "/left", [this, b] { OnClick_Offer_Box(b, false); });
        view::OnClick(offerView_, box + "/right", [this, b] { OnClick_Offer_Box(b, true); });
    }
    view::OnClick(offerView_, "start_Button", [this] { OnClick_Start_Offering(); });
    view::OnClick(offerView_, "result_View/collect_Button", [this] { OnClick_Reward_Button(); });
    view::OnClick(offerView_, "close_Button", [this] {
        if (offerResult >= 0) return;  // a drawn result waits to be collected
        Play(SoundType::Vrl_Effect_BtnTouch);
        CloseSubViews();
    });
}

// The message routine and the back action both reach into this page, so both are taken away before
// it is gone; a back action left on the stack would call into a destroyed page.
void TemplePage::OnDestroy() {
    StopRoutine(messageRoutine_);
    ReleaseBackKey();
}

// Call it after the view has been made active, because only active views take hold of the lobby.
// Repeated calls add no second back action: escapeIndex_ is -1 while none is registered.
void TemplePage::HoldBackKey() {
    // The screens sit over the temple view; the whole lobby waits for them.
    for (engine::Node* screen : {buildView_, lvView_, offerView_})
        if (screen && screen->activeSelf()) HoldLobby(screen);
    if (escapeIndex_ >= 0) return;
    auto& input = InputManager::Singleton();
    // The size before the push is the index the new entry will have: with two actions on the
    // stack, ours becomes number 2.
    escapeIndex_ = static_cast<int>(input.escapeStack.size());
    input.AddEscapeAction([this] { OnBack(); });
}

// Releases the three views without asking whether they are active, since CloseSubViews has already
// switched them off by the time it calls this. Without a registered back action it stops after
// that.
void TemplePage::ReleaseBackKey() {
    for (engine::Node* screen : {buildView_, lvView_, offerView_}) ReleaseLobby(screen);
    if (escapeIndex_ < 0) return;
    // The scene change clears the stack; only take out what is still ours.
    auto& stack = InputManager::Singleton().escapeStack;
    // Taken out by position rather than popped, so an action pushed above ours stays. If the stack
    // was cleared meanwhile, for example index 2 with size 0, nothing is erased and just the index
    // is reset.
    if (static_cast<int>(stack.size()) > escapeIndex_) stack.erase(stack.begin() + escapeIndex_);
    escapeIndex_ = -1;
}

// Goes back one level at a time. A level-up question closes alone and leaves the list open; the
// construction's finish-now question has no list behind it, so it closes together with the view.
void TemplePage::OnBack() {
    if (offerView_ && offerView_->activeSelf() && offerResult >= 0) return;  // collect first
    Play(SoundType::Vrl_Effect_BtnTouch);
    if (confirm_ && confirm_->activeSelf() && !gaugeConfirm_) {
        view::SetActive(confirm_, false);
        confirmUnit_ = -1;
        // Drawn at once so that the list's Close button, hidden while the question was open, comes
        // back.
        DrawLvView();
        return;
    }
    CloseSubViews();
}

// Takes the values the page was drawn from. Apart from the second, these are the fields Update
// compares one by one, so a field added here must be added to that comparison too, or its change
// goes unnoticed.
TemplePage::DrawnFrom TemplePage::Now() const {
    const auto& save = Info::Chef_Save_Item::Singleton();
    DrawnFrom d;
    d.second = Info::UtcNow();
    d.money = save.save_Money;
    d.ruby = save.save_Ruby;
    d.openStep = save.temple_Open_Step;
    d.open = save.isTemple_Open;
    d.levels = save.temple_Unit_Level;
    d.lvUp = save.isLvUp_Temple_Unit;
    d.rewardTimes = save.temple_Get_Reward_Time;
    d.lvUpTimes = save.save_Temple_LvUp_Time;
    return d;
}

void TemplePage::Update() {
    // The timers count whole seconds: the page is drawn again when the clock's second
    // or the temple's record moved, not every frame. What a tap changes it draws at once.
    if (!shown || !node()->activeInHierarchy()) return;  // drawn again when it is chosen
    const auto& save = Info::Chef_Save_Item::Singleton();
    const DrawnFrom& d = drawn_;
    // Compared in place: the clock texts are not copied every frame.
    const bool sameRecord = everDrawn_ && d.money == save.save_Money && d.ruby == save.save_Ruby &&
                            d.openStep == save.temple_Open_Step && d.open == save.isTemple_Open &&
                            d.levels == save.temple_Unit_Level && d.lvUp == save.isLvUp_Temple_Unit &&
                            d.rewardTimes == save.temple_Get_Reward_Time &&
                            d.lvUpTimes == save.save_Temple_LvUp_Time;
    // This also holds on the very first pass, when everDrawn_ is still false and drawn_ means
    // nothing yet. Spending money or rubies on another screen lands here as well, since both are
    // part of the comparison.
    if (!sameRecord) {
        Refresh();
    } else if (d.second != Info::UtcNow()) {
        // Only the clock moved: the timers are drawn again, the quest line has nothing new.
        Draw();
    }
}

// Used after a booked action or a changed record; the redraw for a passing second calls Draw
// alone, so the quest side is not told every second.
void TemplePage::Refresh() {
    Draw();
    quest::TempleSeen();
}

void TemplePage::Draw() {
    // Taken before the drawing, so that Update finds nothing changed on the next frame and does
    // not draw the same state again.
    drawn_ = Now();
    everDrawn_ = true;
    auto& buff = Temple_Buff_System::Singleton();
    // The flag serves as an output: it is lowered first, and what Initialize leaves in it is
    // copied to isLvUpReady. Without the reset an old "ready" could outlive the level-up that
    // raised it. Initialize also has to come before the drawing below, which reads the bonus
    // totals and unit rows from this object.
    buff.isTemple_LvUp = false;
    buff.Initialize();
    isLvUpReady = buff.isTemple_LvUp;
    DrawTemple();
    if (buildView_ && buildView_->activeSelf()) DrawBuildView();
    if (lvView_ && lvView_->activeSelf()) DrawLvView();
    if (offerView_ && offerView_->activeSelf()) DrawOffer();
}

// Answers without touching a node of the page. A notice is due when a reward slot holds more than
// 1000 (1000 itself is not enough, 1001 is), when the construction can be completed, or when a
// level-up can be collected.
bool TemplePage::HasNotice() {
    for (int k = 0; k < 3; ++k)
        if (RewardWaiting(k) > 1000) return true;
    if (ConstructionReady()) return true;
    auto& buff = Temple_Buff_System::Singleton();
    // Same reset as in Draw, for the same reason. The page keeps its own copy in isLvUpReady, so
    // asking here does not disturb what is drawn.
    buff.isTemple_LvUp = false;
    buff.Set_Temple_Lv_Data();
    return buff.isTemple_LvUp;
}

// ---------------------------------------------------------------- the temple view

void TemplePage::DrawTemple() {
    const auto& save = Info::Chef_Save_Item::Singleton();
    // This is 20 once all units stand. No unit index equals it then, and the lookups by step below
    // are guarded by range.
    const int step = NextUnit();
    const bool running = ConstructionRunning();
    for (int i = 0; i < kUnitCount; ++i) {
        auto* img = unitImages_[static_cast<size_t>(i)];
        if (!img) continue;
        // Built units stand in full colour, the one going up is half there, the rest
        // are pale outlines of what is to come.
        const bool built = save.temple_Unit_Level[static_cast<size_t>(i)] >= 1;
        img->color = built                    ? engine::Color::White()
                     : (running && i == step) ? engine::Color{1, 1, 1, 0.75f}
                                              : engine::Color{0.35f, 0.3f, 0.28f, 0.35f};
    }
    engine::Node* hammer = view::Child(view_, "hammer");
    view::SetActive(hammer, running);
    // The hammer is placed relative to the unit being built. A step out of range or a missing unit
    // node gives null, and the hammer stays where it was.
    if (running && hammer)
        if (engine::Node* at = step >= 0 && step < kUnitCount ? units_[static_cast<size_t>(step)] : nullptr)
            hammer->rect.anchoredPosition = at->rect.anchoredPosition + engine::Vec2{60, -6};
    view::SetActive(gauge_, running);
    if (running) DrawGauge();

    engine::Node* name = view::Child(board_, "building_Name");
    engine::Node* angel = view::Child(board_, "angel");
    view::SetActive(name, running);
    // The guide and the building's name exclude each other: the name shows during a construction,
    // the guide between constructions.
    view::SetActive(angel, !running && step < kAngelTips);
    if (running) view::SetText(view::TextOf(name, ""), L("Tem_Name_" + std::to_string(step)));
    if (!running && step < kAngelTips)
        view::SetText(view::TextOf(angel, "tip"), L("Angel_Text_" + std::to_string(step)));

    // The hint to build for the first time: it goes away as soon as unit 0 is under construction,
    // not just when it stands.
    view::SetActive(view::Child(board_, "build_Button/notice_Group"),
                    save.temple_Unit_Level[0] == 0 && !running);
    view::SetActive(view::Child(board_, "build_Button/Notice_Image"), isLvUpReady);
    // Follows the same AllBuilt test that OnClick_Build_Button branches on, so the caption names
    // the view that the tap opens.
    view::SetText(view::TextOf(board_, "build_Button/caption"),
                  L(AllBuilt() ? "Tem_Lv_Menu_Text" : "Tem_Build_Menu_Text"));
    DrawRewards();
}

void TemplePage::DrawGauge() {
    const auto* row = Data::Temple_Data::Singleton().GetData(NextUnit());
    if (!row) return;
    const auto start = Info::My::Singleton().Temple_Open_Time();
    const auto now = Info::UtcNow();
    const bool ready = ConstructionReady();
    const double total = row->build_Time * 60.0;
    // The share of the build time that has passed, held between 0 and 1. A 10 minute build after
    // 150 seconds gives 150 / 600 = 0.25, a fill 100 wide out of 400. The lower bound of one
    // second on the divisor avoids dividing by zero for a build time of 0.
    const double part = ready ? 1.0 : std::clamp((now - start) / std::max(1.0, total), 0.0, 1.0);
    if (engine::Node* fill = view::Child(gauge_, "bar/fill"))
        fill->SetSize({static_cast<float>(400.0 * part), fill->rect.sizeDelta.y});
    view::SetText(view::TextOf(gauge_, "bar/time"),
                  ready ? L("Menu_Complete") : GaugeTimeText(start, row->build_Time, now, L("Time_Minute")));
    SetSprite(view::ImageOf(gauge_, "main_Button"), ready ? "Texture/UI/btn_red" : "Texture/UI/btn_green");
    view::SetActive(view::Child(gauge_, "main_Button/clear"), ready);
    view::SetActive(view::Child(gauge_, "main_Button/ing"), !ready);
    view::SetActive(view::Child(gauge_, "main_Button/ruby_icon"), !ready);
    view::SetText(view::TextOf(gauge_, "main_Button/ing"), Num(ConstructionFinishPrice()));
}

void TemplePage::DrawRewards() {
    auto& buff = Temple_Buff_System::Singleton();
    // Slot 0 belongs to unit 0, and units are built in order, so this slot being active stands for
    // the temple having any bonus to show.
    const bool any = RewardActive(0);
    engine::Node* group = view::Child(board_, "buff_Group");
    view::SetActive(group, any);
    if (any) {
        view::SetText(view::TextOf(group, "time"), L("Quest_TimeTitle_Txt") + " : + " +
                                                       std::to_string(buff.total_Time_Bonus) + " " +
                                                       L("Time_Second"));
        view::SetText(view::TextOf(group, "coin"),
                      Localization::getStringFormat("Temple_Coin_Buff", buff.total_Coin_Bonus));
        view::SetText(view::TextOf(group, "ruby"),
                      Localization::getStringFormat("Temple_Ruby_Buff", buff.total_Ruby_Bonus));
    }
    for (int k = 0; k < 3; ++k) {
        engine::Node* slot = view::Child(board_, "reward_" + std::to_string(k));
        const bool active = RewardActive(k);
        view::SetActive(slot, active);
        if (!active) continue;
        const int amount = RewardWaiting(k);
        view::SetText(view::TextOf(slot, "amount"), Num(amount));
        // Marks light up from m0 upwards: a result of 4 shows m0 to m3 and hides m4 to m10.
        const int marks = FillMarks(amount);
        for (int j = 0; j < 11; ++j)
            view::SetActive(view::Child(slot, "fill/m" + std::to_string(j)), j < marks);
    }
    view::SetActive(view::Child(board_, "offering_Button"), Temple_Buff_System::Built(kOfferingUnit));
}

// ---------------------------------------------------------------- messages

void TemplePage::Message(engine::Node* box, const std::string& text) {
    lastMessage = text;
    // The old timer must be stopped first, or it would cut the new message short: one shown at 0 s
    // and the next at 1 s in the same box would vanish together at 1.5 s instead of 2.5 s.
    StopRoutine(messageRoutine_);
    // One message at a time on the page: a new one replaces the one showing.
    for (engine::Node* b : {view::Child(board_, "message"), view::Child(buildView_, "message"),
                            view::Child(lvView_, "message"), view::Child(offerView_, "message")})
        view::SetActive(b, false);
    view::SetText(view::TextOf(box, "text"), text);
    view::SetActive(box, true);
    messageRoutine_ = StartRoutine(HideAfter(box, kMessageSeconds));
}

// Puts the page back to the bare temple view from whatever state it is in, including a half-asked
// question. Clearing offerResult loses no payment, because the result was booked when it was
// drawn.
void TemplePage::CloseSubViews() {
    view::SetActive(buildView_, false);
    view::SetActive(lvView_, false);
    view::SetActive(offerView_, false);
    view::SetActive(confirm_, false);
    confirmUnit_ = -1;
    gaugeConfirm_ = false;
    offerResult = -1;
    ReleaseBackKey();
}

// ---------------------------------------------------------------- construction

void TemplePage::OnClick_Build_Button() {
    Play(SoundType::Vrl_Effect_BtnTouch);
    if (AllBuilt()) {
        lvTab = std::clamp(lvTab, 0, 3);
        view::SetActive(lvView_, true);
        // The confirmation is a child of this view, so it is switched off to make the view open on
        // the list.
        view::SetActive(confirm_, false);
        HoldBackKey();
        DrawLvView();
        return;
    }
    if (ConstructionRunning()) {
        Message(view::Child(board_, "message"), L("Tem_Message_1"));
        return;
    }
    view::SetActive(buildView_, true);
    HoldBackKey();
    DrawBuildView();
}

void TemplePage::DrawBuildView() {
    const int step = NextUnit();
    const auto* row = Data::Temple_Data::Singleton().GetData(step);
    // With no row for the step, as can be once there is nothing left to build, the view keeps its
    // previous contents.
    if (!row) return;
    SetSprite(view::ImageOf(buildView_, "temple_Icon"), UnitSprite(step));
    view::SetText(view::TextOf(buildView_, "temple_Name"), L("Tem_Name_" + std::to_string(step)) + " Lv.1");
    view::SetText(view::TextOf(buildView_, "temple_Tip"), BuildTip(step));
    // The table holds minutes and the clock format takes seconds: 90 becomes 5400. Widening before
    // the multiplication keeps it from overflowing an int.
    view::SetText(view::TextOf(buildView_, "temple_Build_Time"),
                  Format::Clock(std::int64_t{row->build_Time} * 60));
    view::SetText(view::TextOf(buildView_, "temple_Cost"), Num(row->open_Cost));
    SetSprite(view::ImageOf(buildView_, "temple_Cost_Icon"), CurrencyIcon(row->unit));
}

// A shortage leaves the view open with a message. Any other refusal changes nothing and says
// nothing.
void TemplePage::OnClick_Build_OK() {
    const Outcome r = StartConstruction();
    if (r == Outcome::NoRuby || r == Outcome::NoMoney) {
        Play(SoundType::Vrl_Effect_BtnTouch);
        Message(view::Child(buildView_, "message"), L(r == Outcome::NoRuby ? "msg_NoRuby" : "msg_NoMoney"));
        return;
    }
    if (r != Outcome::Ok) return;
    Play(SoundType::Vrl_Effect_offering);
    // Closed before Refresh, so that Draw passes over the view that is going away.
    CloseSubViews();
    Refresh();
}

// One button with two meanings: a finished construction is completed for nothing, a running one
// leads to the question about paying rubies. Nothing is paid here.
void TemplePage::OnClick_Guage_Build() {
    Play(SoundType::Vrl_Effect_BtnTouch);
    if (ConstructionReady()) {
        if (CompleteConstruction() == Outcome::Ok) {
            Message(view::Child(board_, "message"), L("msg_Build_Success"));
            Refresh();
        }
        return;
    }
    const int price = ConstructionFinishPrice();
    // Only spares the player a question that could not be answered with OK; the payment itself is
    // decided in FinishConstructionNow.
    if (Info::Chef_Save_Item::Singleton().save_Ruby < price) {
        Message(view::Child(board_, "message"), L("msg_NoRuby"));
        return;
    }
    // The finish-now confirmation is the level screen's one, shown over the page.
    gaugeConfirm_ = true;
    // No unit belongs to this question. OnClick_Confirm_OK looks at gaugeConfirm_ first and never
    // gets as far as this value.
    confirmUnit_ = -1;
    // The confirmation sits inside the level view, so that view has to be active for it to be
    // seen, although its list is not wanted and is hidden below.
    view::SetActive(lvView_, true);
    HoldBackKey();
    view::SetActive(view::Child(lvView_, "list"), false);
    view::SetActive(confirm_, true);
    view::SetText(view::TextOf(confirm_, "question"), L("Tem_Finish_Now"));
    SetSprite(view::ImageOf(confirm_, "unit"), "Texture/Icon/icon_Ruby");
    view::SetText(view::TextOf(confirm_, "cost"), Num(price));
}

// Runs after the views have been closed, which is why its messages go to the board's box and not
// to the level view's.
void TemplePage::OnClick_Sub_Now_OK() {
    // The price is taken again now: it can only have dropped since the question.
    const Outcome r = FinishConstructionNow();
    if (r == Outcome::NoRuby) {
        Message(view::Child(board_, "message"), L("msg_NoRuby"));
        return;
    }
    if (r != Outcome::Ok) return;
    Play(SoundType::Vrl_Effect_offering);
    Message(view::Child(board_, "message"), L("msg_Build_Success"));
    Refresh();
}

// ---------------------------------------------------------------- rewards

void TemplePage::OnClick_Get_Temple_Reward(int slot) {
    Play(SoundType::Vrl_Effect_BtnTouch);
    // A negative amount means that nothing was booked and the slot's clock runs on; otherwise the
    // clock has restarted, and the Refresh below shows the slot filling anew.
    const int amount = CollectReward(slot);
    if (amount < 0) {
        Message(view::Child(board_, "message"), L("Temple_NoReward_Message"));
    } else {
        // The clamp keeps the lookup inside the three-entry key table.
        Message(
            view::Child(board_, "message"),
            Localization::getStringFormat("Temple_Reward_Message", L(kRewardUnitKey[std::clamp(slot, 0, 2)]),
                                          Format::Thousands(amount)));
    }
    Refresh();
}

// ---------------------------------------------------------------- level screen

void TemplePage::OnClick_Lv_Tab(int tab) {
    Play(SoundType::Vrl_Effect_BtnTouch);
    lvTab = std::clamp(tab, 0, 3);
    DrawLvView();
}

void TemplePage::DrawLvView() {
    // The view has two modes. With the finish-now question for a construction, the list, tabs and
    // title are hidden and only the cost is kept current; otherwise the list is drawn, with or
    // without a level-up question over it.
    const bool confirming = confirm_ && confirm_->activeSelf();
    // The construction's finish-now question has nothing to do with the level list.
    view::SetActive(view::Child(lvView_, "list"), !(confirming && gaugeConfirm_));
    // The question has its own answer ("Cancel"): no second way out beside it.
    view::SetActive(view::Child(lvView_, "close_Button"), !confirming);
    for (int t = 0; t < 4; ++t) {
        view::SetActive(view::Child(lvView_, "tab_" + std::to_string(t)), !gaugeConfirm_);
        view::SetActive(view::Child(lvView_, "tab_" + std::to_string(t) + "/selected"), t == lvTab);
    }
    view::SetActive(view::Child(lvView_, "title"), !gaugeConfirm_);
    if (gaugeConfirm_) {
        // Finishing a construction: the price counts down while the question is open.
        view::SetText(view::TextOf(confirm_, "cost"), Num(ConstructionFinishPrice()));
        return;
    }
    auto& buff = Temple_Buff_System::Singleton();
    const auto now = Info::UtcNow();
    for (const auto& u : buff.temple_Unit_Data) {
        // A unit's row says which tab and which of the five boxes it belongs to; rows for other
        // tabs or without a valid box are passed over.
        if (u.tab != lvTab || u.tab_Index < 0 || u.tab_Index > 4) continue;
        engine::Node* box = view::Child(lvView_, "list/box_" + std::to_string(u.tab_Index));
        if (!box) continue;
        SetSprite(view::ImageOf(box, "icon"), UnitSprite(u.index));
        view::SetText(view::TextOf(box, "name"),
                      L("Tem_Name_" + std::to_string(u.index)) + " Lv." + std::to_string(u.temple_Lv));
        // Shows the bonus now and after the next level: a current 12 with a step of 3 reads 12 >
        // 15.
        view::SetText(view::TextOf(box, "stat1"),
                      L("Tem_Stat_0") + " : + " + std::to_string(u.lv_Plus_Time) + " " + L("Time_Second") +
                          "  >  " + std::to_string(u.lv_Plus_Time + u.plus_Time) + " " + L("Time_Second"));
        // Only stats 1 to 3 have a second line. For the others an empty text is written on
        // purpose, since the boxes are shared by the tabs and would keep the previous unit's line.
        const bool rewards = u.stat >= 1 && u.stat <= 3;
        view::SetText(view::TextOf(box, "stat2"),
                      rewards ? L("Tem_Stat_" + std::to_string(u.stat)) + " : + " +
                                    std::to_string(u.lv_Stat_Point) + "  >  " +
                                    std::to_string(u.lv_Stat_Point + u.stat_Point) + " / " + L("Time_Minute")
                              : "");
        engine::Text* title = view::TextOf(box, "button/title");
        auto* button = view::ImageOf(box, "button");
        // A finished level is collected for nothing: no price beside "Collect".
        const bool ready = u.is_LvUp != 0 && u.rest_Time <= 0;
        view::SetActive(view::Child(box, "button/unit"), !ready);
        view::SetActive(view::Child(box, "button/cost"), !ready);
        // Three states per box: no level-up running (price and duration), running (ruby price and
        // countdown), and finished (collect, with price and icon hidden above).
        if (u.is_LvUp == 0) {
            SetSprite(button, "Texture/UI/btn_green");
            view::SetText(title, L("Tem_Lv_Up_1"));
            SetSprite(view::ImageOf(box, "button/unit"), CurrencyIcon(u.unit));
            view::SetText(view::TextOf(box, "button/cost"), Num(u.lv_Up_Cost));
            view::SetText(view::TextOf(box, "time"),
                          L("Tem_Build_Time") + " " + Format::Clock(std::int64_t{u.lv_LvUp_Time} * 60));
        } else if (u.rest_Time > 0) {
            SetSprite(button, "Texture/UI/btn_orange");
            view::SetText(title, L("Tem_Lv_Up_3"));
            SetSprite(view::ImageOf(box, "button/unit"), "Texture/Icon/icon_Ruby");
            // 100 rubies for each unit of rest_Time, so 5 left cost 500. The product is formed in
            // 64 bits and capped, because from 21474837 upwards it would no longer fit an int.
            view::SetText(view::TextOf(box, "button/cost"),
                          Num(static_cast<int>(std::min<long long>(u.rest_Time * 100LL, INT32_MAX))));
            view::SetText(
                view::TextOf(box, "time"),
                L("Tem_Build_Time") + " " + LevelTimeText(SecondsLeft(u.start_Time, u.lv_LvUp_Time, now)));
        } else {
            SetSprite(button, "Texture/UI/btn_red");
            view::SetText(title, L("Tem_Lv_Up_2"));
            view::SetText(view::TextOf(box, "time"), L("Menu_Complete"));
        }
    }
}

namespace {
// Turns a tapped box back into a unit by the same tab and box numbers DrawLvView places it with,
// so the tap reaches the unit on show. An unoccupied box gives -1, and the tap is dropped.
int UnitAt(int tab, int slot) {
    for (const auto& u : Temple_Buff_System::Singleton().temple_Unit_Data)
        if (u.tab == tab && u.tab_Index == slot) return u.index;
    return -1;
}
}  // namespace

void TemplePage::OnClick_LvUp(int slot) {
    Play(SoundType::Vrl_Effect_BtnTouch);
    const int unit = UnitAt(lvTab, slot);
    if (unit < 0) return;
    // Collecting costs nothing and needs no question, so it is done at once; starting and
    // finishing early both cost something and go through the confirmation.
    if (LevelUpReady(unit)) {
        if (CollectLevelUp(unit) == Outcome::Ok) {
            Play(SoundType::Vrl_Effect_offering);
            Message(view::Child(lvView_, "message"), L("msg_Clear_lvUp"));
        }
        Refresh();
        return;
    }
    // Addressed by unit number, which needs the rows to be in unit order with one for each unit.
    const auto& u = Temple_Buff_System::Singleton().temple_Unit_Data[static_cast<size_t>(unit)];
    confirmUnit_ = unit;
    // The choice is fixed when the question is asked. OK then carries out what the player read,
    // even if the level-up's state has moved on meanwhile.
    confirmFinish_ = LevelUpRunning(unit);
    gaugeConfirm_ = false;
    view::SetActive(confirm_, true);
    // The list stays in sight under the question, out of reach while it is asked.
    HoldLobby(confirm_);
    view::SetText(view::TextOf(confirm_, "question"), L(confirmFinish_ ? "Tem_Finish_Now" : "Tem_Lv_Up_1"));
    SetSprite(view::ImageOf(confirm_, "unit"),
              confirmFinish_ ? "Texture/Icon/icon_Ruby" : CurrencyIcon(u.unit));
    view::SetText(view::TextOf(confirm_, "cost"),
                  Num(confirmFinish_ ? LevelUpFinishPrice(unit) : u.lv_Up_Cost));
}

void TemplePage::OnClick_Confirm_OK() {
    if (gaugeConfirm_) {
        // Closing first clears gaugeConfirm_ and uncovers the board, where the outcome is then
        // reported.
        CloseSubViews();
        OnClick_Sub_Now_OK();
        return;
    }
    // No question is pending, for instance after a second tap on OK: nothing is paid.
    if (confirmUnit_ < 0) return;
    const Outcome r = confirmFinish_ ? FinishLevelUpNow(confirmUnit_) : StartLevelUp(confirmUnit_);
    engine::Node* box = view::Child(lvView_, "message");
    if (r == Outcome::NoRuby || r == Outcome::NoMoney) {
        Play(SoundType::Vrl_Effect_BtnTouch);
        Message(box, L(r == Outcome::NoRuby ? "msg_NoRuby" : "msg_NoMoney"));
        return;  // the question stays open
    }
    view::SetActive(confirm_, false);
    // Cleared before Refresh, while confirmFinish_ is left alone because the message below still
    // needs it. Refusals other than a shortage also close the question, without a message.
    confirmUnit_ = -1;
    if (r == Outcome::Ok) {
        Play(SoundType::Vrl_Effect_offering);
        Message(box, L(confirmFinish_ ? "msg_Clear_lvUp" : "msg_Start_lvUp"));
    }
    Refresh();
}

// ---------------------------------------------------------------- offering

void TemplePage::OnClick_Offering_Button() {
    Play(SoundType::Vrl_Effect_BtnTouch);
    if (!Temple_Buff_System::Built(kOfferingUnit)) return;
    // Each visit starts with an empty offer; only the tab is carried over, and the remaining
    // fields take their defaults.
    offer = Offer{.tab = offer.tab};
    offerResult = -1;
    view::SetActive(offerView_, true);
    HoldBackKey();
    DrawOffer();
}

void TemplePage::OnClick_Offer_Tab(int tab) {
    Play(SoundType::Vrl_Effect_BtnTouch);
    tab = std::clamp(tab, 0, 1);
    // Tapping the tab already chosen keeps the offer being prepared.
    if (tab == offer.tab) return;
    // Switching drops the offer being prepared, and a drawn result with it.
    offer = Offer{.tab = tab};
    offerResult = -1;
    DrawOffer();
}

void TemplePage::OnClick_Offer_Box(int box, bool up) {
    if (offerResult >= 0) return;
    if (up) {
        // A refused step leaves the offer as it was, so the redraw below shows the same count
        // beside the message.
        if (!RaiseBox(offer, box)) Message(view::Child(offerView_, "message"), L("Offering_lack_Text"));
    } else {
        LowerBox(offer, box);
    }
    DrawOffer();
}

void TemplePage::DrawOffer() {
    // Worked out anew at each drawing, so the range follows every box step and a changed meat
    // price.
    range = OfferingRange(offer, MeatPrice());
    for (int t = 0; t < 2; ++t)
        view::SetActive(view::Child(offerView_, "tab_" + std::to_string(t) + "/selected"), t == offer.tab);
    view::SetText(view::TextOf(offerView_, "toolTip"), L("Offer_Tip_Text_" + std::to_string(offer.tab)));
    // The gain is the opposite of what the tab lays down: money brings rubies on tab 0, rubies
    // bring money on tab 1.
    const std::string gain = offer.tab == 0 ? "Texture/Icon/icon_Ruby" : "Texture/Icon/icon_Sora";
    SetSprite(view::ImageOf(offerView_, "unit_Icon"), gain);
    view::SetText(view::TextOf(offerView_, "range"),
                  Localization::getStringFormat("Offering_Min_Max_Text", Num(range.min), Num(range.max)));
    for (int b = 0; b < 5; ++b) {
        engine::Node* n = view::Child(offerView_, "boxes/box_" + std::to_string(b));
        SetSprite(view::ImageOf(n, "icon"), b == 0 ? CurrencyIcon(offer.tab) : kBoxIcon[b]);
        view::SetText(view::TextOf(n, "stock"), Num(BoxStock(offer.tab, b)));
        view::SetText(view::TextOf(n, "count"), Num(BoxField(offer, b)));
    }
    // This local hides the page's member of the same name, which Update tests. Here it means that
    // a drawn result is on show in place of the boxes.
    const bool shown = offerResult >= 0;
    view::SetActive(view::Child(offerView_, "boxes"), !shown);
    view::SetActive(view::Child(offerView_, "result_View"), shown);
    // A drawn result waits to be collected: no Close that does nothing beside Collect.
    view::SetActive(view::Child(offerView_, "close_Button"), !shown);
    view::SetActive(view::Child(offerView_, "start_Button"), !shown);
    view::SetActive(view::Child(offerView_, "range"), !shown);
    view::SetActive(view::Child(offerView_, "unit_Icon"), !shown);
    if (shown) {
        SetSprite(view::ImageOf(offerView_, "result_View/icon"), gain);
        view::SetText(view::TextOf(offerView_, "result_View/count"), Num(offerResult));
        view::SetText(view::TextOf(offerView_, "result_View/range"),
                      Localization::getStringFormat("Offering_Min_Max_Text", Num(range.min), Num(range.max)));
    }
}

void TemplePage::OnClick_Start_Offering() {
    // A second tap while a result is showing must not draw and book again.
    if (offerResult >= 0) return;
    range = OfferingRange(offer, MeatPrice());
    // An empty offer, or one too small to bring even 1, is turned down before anything is drawn.
    if (range.max < 1) {
        Play(SoundType::Vrl_Effect_BtnTouch);
        Message(view::Child(offerView_, "message"), L("Offering_lack_Text"));
        return;
    }
    // Drawn and booked in one go: the offer leaves the stock as the result is shown,
    // so nothing spent elsewhere afterwards can be offered twice.
    const int drawn = world()->random.Range(range.min, std::min(range.max, INT32_MAX - 1) + 1);
    // Refused when the stock has shrunk since the boxes were filled. The draw is thrown away
    // unpaid and the offer emptied, so the player starts again from the stock as it is now.
    if (!BookOffering(offer, drawn)) {
        Play(SoundType::Vrl_Effect_BtnTouch);
        Message(view::Child(offerView_, "message"), L("Offering_lack_Text"));
        offer = Offer{.tab = offer.tab};
        DrawOffer();
        return;
    }
    Play(SoundType::Vrl_Effect_offering);
    // Set only after the booking went through, as this value switches the view to the result and
    // locks the boxes. The offer itself is kept until collecting, because the range beside the
    // result is worked out from it.
    offerResult = drawn;
    DrawOffer();
}

void TemplePage::OnClick_Reward_Button() {
    // The result was booked when drawn: collecting puts the offering table back.
    if (offerResult < 0) return;
    Play(SoundType::Vrl_Effect_BtnTouch);
    offer = Offer{.tab = offer.tab};
    offerResult = -1;
    DrawOffer();
    Refresh();
}

}  // namespace temple

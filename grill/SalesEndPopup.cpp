#include "grill/SalesEndPopup.h"

#include "app/DailySpecial.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/ShiftReplay.h"
#include "app/ShiftStart.h"
#include "app/UIManager.h"
#include "data/Codes.h"
#include "grill/ShiftLinks.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/Localize.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

namespace {
int IntAt(const UIParameter& p, size_t i) {
    if (i >= p.size()) return 0;
    if (const auto* v = std::any_cast<int>(&p[i])) return *v;
    return 0;
}
constexpr int kReviewQuestLevel = 5;
}  // namespace

void SalesEndPopup::Awake() {
    engine::Node* n = node();
    const std::string rows = "board/rows/";
    revenueGold_Text = view::TextOf(n, rows + "revenueGold/value");
    highGold_Text = view::TextOf(n, rows + "highGold/value");
    bonus_Money_Text = view::TextOf(n, rows + "bonus_Money/value");
    ruby_Text = view::TextOf(n, rows + "ruby/value");
    spawnCount_Text = view::TextOf(n, rows + "spawnCount/value");
    safeCount_Text = view::TextOf(n, rows + "safeCount/value");
    angryCount_Text = view::TextOf(n, rows + "angryCount/value");
    useMeat_Text = view::TextOf(n, rows + "useMeat/value");
    bonus_Meat_Text = view::TextOf(n, rows + "bonus_Meat/value");
    reason_Text = view::TextOf(n, "board/reason");
    assist_Text = view::TextOf(n, "board/assist");
    view::OnClick(n, "board/restart_Button", [this] { OnClickRestart(); });
    view::OnClick(n, "board/lobby_Button", [this] { OnClick_ReturnLobby(); });
    view::OnClick(n, "board/watch_Button", [this] { OnClick_Watch(); });
}

void SalesEndPopup::OnClick_Watch() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    auto& recorder = app::ShiftRecorder::Singleton();
    if (!recorder.CanWatchLast()) return;
    if (!recorder.watch(recorder.lastFile())) engine::Log::Warning("===> the replay could not be opened");
}

void SalesEndPopup::Open(const UIParameter& uiParameter) {
    isLock = true;
    UIBase::Open(uiParameter);
    world()->time.timeScale = 0;

    // The shift just played, again in this window (not from inside a replay).
    view::SetActive(view::Child(node(), "board/watch_Button"),
                    app::ShiftRecorder::Singleton().CanWatchLast());
    revenueGold = IntAt(uiParameter, 0);
    highGold = IntAt(uiParameter, 1);
    bonus_Money = IntAt(uiParameter, 2);
    ruby = IntAt(uiParameter, 3);
    spawnCount = IntAt(uiParameter, 4);
    safeCount = IntAt(uiParameter, 5);
    useMeat = IntAt(uiParameter, 6);
    bonus_Meat = IntAt(uiParameter, 7);
    angryCount = spawnCount - safeCount;
    int reason = IntAt(uiParameter, 8);
    assisted_ = IntAt(uiParameter, 9) != 0;
    again_ = nullptr;
    if (uiParameter.size() > 10)
        if (const auto* f = std::any_cast<std::function<void()>>(&uiParameter[10])) again_ = *f;
    endReason = reason >= 1 && reason <= 3 ? static_cast<EndReason>(reason) : EndReason::None;
    // Then whether the shift was the daily special (1), and its day.
    const bool daily = IntAt(uiParameter, 11) != 0;
    daily_ = daily;
    day_.clear();
    if (uiParameter.size() > 12)
        if (const auto* d = std::any_cast<std::string>(&uiParameter[12])) day_ = *d;
    ShowDaily(daily);
    Refresh();
    // The daily special counts for no quest and is no step of the first play.
    if (daily) return;
    auto& quest = QuestLink::Singleton();
    auto& my = Info::My::Singleton();
    quest.ShiftClosed();
    if (my.isFirstPlay()) my.isFirstPlay(false);
    if (my.firstPlay <= 1) my.FirstPlay(100);
    if (quest.shown().nQuestLevel == kReviewQuestLevel) ReviewLink::Open();
}

// None has no text of its own. The null result tells Refresh to hide the line.
const char* SalesEndPopup::ReasonKey(EndReason reason) {
    switch (reason) {
        case EndReason::Hearts:
            return "ui_Result_End_Hearts";
        case EndReason::Clock:
            return "ui_Result_End_Clock";
        case EndReason::Closed:
            return "ui_Result_End_Closed";
        case EndReason::None:
            break;
    }
    return nullptr;
}

std::string SalesEndPopup::ValueText(int value, const std::string& unitKey) {
    // Zero is written as "0", as every amount of the game is; an empty number in
    // front of its unit would read as a missing value.
    return Format::ThousandsOrZero(value) + " " + Localization::getString(unitKey);
}

void SalesEndPopup::Refresh() {
    const char* key = ReasonKey(endReason);
    view::SetText(reason_Text, key ? Localization::getString(key) : "");
    if (reason_Text) reason_Text->node()->SetActive(key != nullptr);
    // A daily special's panel says it under the day's best, where it matters most.
    if (assist_Text) assist_Text->node()->SetActive(assisted_ && !daily_);
    view::SetText(revenueGold_Text, ValueText(revenueGold, "unit_Text_money"));
    view::SetText(highGold_Text, ValueText(highGold, "unit_Text_money"));
    view::SetText(bonus_Money_Text, ValueText(bonus_Money, "unit_Text_money"));
    // Counts read as the row's label says what they count: no "1 guests" or "1 rubies". Languages
    // that write a counter after a number ("8人") put it in the format.
    auto count = [](int value, const char* key) {
        return Localization::getStringFormat(key, Format::ThousandsOrZero(value));
    };
    view::SetText(ruby_Text, count(ruby, "ui_Result_RubyCount"));
    view::SetText(spawnCount_Text, count(spawnCount, "ui_Result_GuestCount"));
    view::SetText(safeCount_Text, count(safeCount, "ui_Result_GuestCount"));
    view::SetText(angryCount_Text, count(angryCount, "ui_Result_GuestCount"));
    view::SetText(useMeat_Text, count(useMeat, "ui_Result_MeatCount"));
    view::SetText(bonus_Meat_Text, count(bonus_Meat, "ui_Result_MeatCount"));
}

void SalesEndPopup::ShowDaily(bool daily) {
    engine::Node* n = node();
    view::SetActive(view::Child(n, "board/restart_Button"), !daily);
    view::SetActive(view::Child(n, "history"), !daily);
    view::SetActive(view::Child(n, "daily"), daily);
    // Alone, the lobby button takes the middle.
    if (engine::Node* lobby = view::Child(n, "board/lobby_Button"))
        lobby->rect.anchoredPosition.x = daily ? 0.f : 130.f;
    if (engine::Node* title = view::Child(n, "board/title"))
        if (auto* key = title->GetComponent<Localize>()) key->Set(daily ? "daily_Title" : "ui_Results");
    if (!daily) return;
    const auto& last = app::daily::Last(*world());
    std::string day = day_;
    std::string best = Localization::getString("daily_Result_NoBest"), note;
    if (last) {
        day = last->day;
        if (last->best)
            best = Localization::getStringFormat("daily_Result_Best", Format::N0(last->best->money),
                                                 Format::N0(last->best->served));
        if (last->assisted) {
            note = Localization::getString("daily_Result_Assist");
            if (last->assistedBest)
                note += "\n" + Localization::getStringFormat("daily_Result_AssistBest",
                                                             Format::N0(last->assistedBest->money),
                                                             Format::N0(last->assistedBest->served));
        } else if (last->newBest) {
            note = Localization::getString("daily_Result_NewBest");
        }
    }
    view::SetText(view::TextOf(n, "daily/day"), day);
    view::SetText(view::TextOf(n, "daily/best"), best);
    view::SetText(view::TextOf(n, "daily/note"), note);
    view::SetText(view::TextOf(n, "daily/free"), Localization::getString("daily_Result_Free"));
}

void SalesEndPopup::OnClickRestart() {
    // The lobby's rules: the automatic purchase, then at least 30 meat. Short of meat
    // the results stay and the meat purchase opens over them.
    ShiftStart::Singleton().Start(
        [this] {
            isLock = false;
            // The popups go with the resources below (at once when this runs between
            // frames): what is still needed of this one is taken first.
            const std::function<void()> again = again_;
            engine::World* w = world();
            UIManager::Singleton().Close();
            w->time.timeScale = 1;
            UIManager::Singleton().ReleaseAllUIResources();
            InputManager::Singleton().RemoveAllAction();
            if (again) again();
        },
        [](const std::string& note) {
            UIManager::Singleton().Open("BuyMeatPopup", UIParameter{std::function<void()>([] {}), note});
        });
}

void SalesEndPopup::OnClick_ReturnLobby() {
    // This popup goes with the resources (at once when this runs between frames), so
    // it is done with itself first.
    isLock = false;
    Show(false);
    engine::World* w = world();
    UIManager::Singleton().ReleaseAllUIResources();
    InputManager::Singleton().RemoveAllAction();
    auto& sound = SoundContainer::Singleton();
    sound.StopBGM();
    sound.StopAllSound();
    sound.PlaySound(SoundType::Vrl_Effect_BtnTouch);
    w->time.timeScale = 1;
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    GameManager::LoadScene("Lobby");
}

#include "lobby/Lobby.h"

#include <algorithm>

#include "app/DailySpecial.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/LobbyPage.h"
#include "app/Mail.h"
#include "app/QuestLink.h"
#include "app/ShiftStart.h"
#include "app/TopUI.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "lobby/NestedScrollManager.h"
#include "lobby/QuestPage.h"
#include "lobby/QuestTutorial.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace {
// How much of the lobby shows through while a panel waits for an answer.
constexpr float kHeldAlpha = 0.6f;

// Moves each channel the fraction k of the way without clamping, so a color may carry values far
// above 1; Clamped cuts them for display only.
engine::Color Toward(engine::Color c, engine::Color to, float k) {
    return {c.r + (to.r - c.r) * k, c.g + (to.g - c.g) * k, c.b + (to.b - c.b) * k, c.a + (to.a - c.a) * k};
}
engine::Color Clamped(engine::Color c) {
    auto f = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}
}  // namespace

// Can be null, as there is no lobby to find without a current world; callers test the result, as
// the shop page's buy button does.
Lobby* Lobby::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<Lobby>() : nullptr;
}

void Lobby::Awake() {
    world()->slots.Bind(this);
    _isInit = false;
    world()->time.timeScale = 1;
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    scroll_ = node()->GetComponentInChildren<NestedScrollManager>(true);
    for (int i = 0; i < kPages; ++i)
        tabDots_[i] = view::Child(node(), "TabBar/tab_" + std::to_string(i) + "/dot");
    mailDot_ = view::Child(node(), "TopUI/post_Button/dot");
    messageBox_ = view::Child(node(), "getReward_Message_Box");
    messageText_ = view::TextOf(node(), "getReward_Message_Box/text");
    meatText_ = view::TextOf(node(), "meat_Button/count");
    view::SetActive(messageBox_, false);
    startButton_ = view::Child(node(), "start_Button");
    view::OnClick(node(), "start_Button", [this] { OnClick_Start_MaingGame(); });
    dailyButton_ = view::Child(node(), "daily_Button");
    dailyBest_ = view::TextOf(node(), "daily_Button/best");
    view::OnClick(node(), "daily_Button", [this] { OnClick_Daily(); });
    // The automatic purchase lasts for one lobby visit (and the shifts begun from it).
    ShiftStart::Singleton().autoBuy = false;
    view::OnClick(node(), "meat_Button", [this] { OnClick_BuyMeat(); });
    UIManager::Singleton().onReturnLobby = [this] { OnReturnLobby(); };
    if (auto* top = node()->GetComponentInChildren<TopUI>()) top->onOpenShop = [this] { OnClick_Shop(); };
}

void Lobby::Start() { Initialize(); }

void Lobby::Hold(engine::Node* panel) {
    if (!panel) return;
    for (const HoldEntry& h : holds_)
        if (h.panel == panel) return;
    HoldEntry entry{panel, {}};
    // Everything beside the panel's line of parents, up to the lobby's own node, takes
    // no taps and no focus: the panel is all the player can reach.
    for (engine::Node* at = panel; at && at != node() && at->parent(); at = at->parent()) {
        for (auto& sibling : at->parent()->children()) {
            if (sibling.get() == at) continue;
            Still& still = stills_[sibling.get()];
            if (!still.group) still.group = sibling->AddComponent<engine::CanvasGroup>();
            ++still.holds;
            still.group->interactable = false;
            still.group->alpha = kHeldAlpha;  // dimmed: plainly out of reach for now
            entry.stilled.push_back(sibling.get());
        }
    }
    holds_.push_back(std::move(entry));
    if (scroll_) scroll_->held = true;
}

void Lobby::Release(engine::Node* panel) {
    for (auto it = holds_.begin(); it != holds_.end(); ++it) {
        if (it->panel != panel) continue;
        for (engine::Node* n : it->stilled) {
            Still& still = stills_[n];
            if (--still.holds > 0 || !still.group) continue;
            still.group->interactable = true;
            still.group->alpha = 1;
        }
        holds_.erase(it);
        break;
    }
    if (scroll_) scroll_->held = !holds_.empty();
}

void Lobby::ReleaseHidden() {
    // A panel hidden by whatever way its page closed it lets go of the lobby.
    for (size_t i = holds_.size(); i-- > 0;)
        if (!holds_[i].panel->activeInHierarchy()) Release(holds_[i].panel);
}

// UIManager's callback holds a raw pointer to this lobby, so it is cleared here, or calling it
// later would reach a destroyed object. The lookups allow for a world or manager that is already
// gone.
void Lobby::OnDestroy() {
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->onReturnLobby = nullptr;
    world()->slots.Unbind(this);
}

void Lobby::Reset() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_MainScreen);
    QuestLink::Singleton().Initialize();
    // Every page's content is its own component, somewhere under its page node.
    if (engine::Node* content = view::Child(node(), "PageView/content")) {
        int i = 0;
        for (auto& child : content->children()) {
            if (i >= kPages) break;
            pages_[i] = child->GetComponentInChildren<LobbyPage>(true);
            if (pages_[i]) pages_[i]->holder = this;
            if (auto* quest = dynamic_cast<lobby::QuestPage*>(pages_[i]))
                quest->onStart = [this] { OnClick_Start_MaingGame(); };
            if (!pages_[i]) engine::Log::Warning("lobby: page " + std::to_string(i) + " has no content");
            ++i;
        }
    }
    // The story is read on the quest page: the lobby opens there until it is over.
    if (!lobby::TutorialSystem::Finished()) Info::My::Singleton().lobby_Tab_Number = Quest;
    const int tab = Info::My::Singleton().lobby_Tab_Number;
    for (int i = 0; i < kPages; ++i)
        if (pages_[i]) pages_[i]->shown = i == tab;
    if (scroll_) scroll_->Initialize(*this, *this, tab);
    OnReturnLobby();
    _isInit = true;
}

void Lobby::Update() {
    ReleaseHidden();
    if (!_isInit) return;
    Notice_Check();
    RefreshBottom();
}

void Lobby::OnReturnLobby() {
    ++returns;
    // The quest page first: what it shows (the quest, the stock) others may read.
    for (int i : {Quest, Upgrade, Shop, Achieve, Temple}) {
        if (i == Shop) {
            Shop_Init();
            continue;
        }
        if (pages_[i]) pages_[i]->Refresh();
    }
    if (auto* top = node()->GetComponentInChildren<TopUI>()) top->Refresh();
    RefreshBottom();
    RefreshDaily();
}

void Lobby::RefreshDaily() {
    // Shown once the first steps are learnt: before that the start button is the one way on.
    view::SetActive(dailyButton_, lobby::TutorialSystem::Finished());
    const auto loaded = app::daily::Load(*world());
    const app::daily::Day* today = loaded.history.Find(app::daily::Today(*world()));
    view::SetText(dailyBest_, today && today->best ? Localization::getStringFormat(
                                                         "daily_Best", Format::N0(today->best->money))
                                                   : Localization::getString("daily_New"));
}

// The reset comes first so that the shop page is drawn from the renewed daily pass and not from
// the expired one.
void Lobby::Shop_Init() {
    today_Check();
    if (pages_[Shop]) pages_[Shop]->Refresh();
}

void Lobby::OnPageShown(int page) {
    if (page < 0 || page >= kPages) return;
    Info::My::Singleton().lobby_Tab_Number = page;
    for (int i = 0; i < kPages; ++i)
        if (pages_[i]) pages_[i]->shown = i == page;
    if (page == Shop)
        Shop_Init();
    else if (pages_[page])
        pages_[page]->Refresh();
}

void Lobby::Notice_Check() {
    // During the story the lobby shows the way to it (the quest tab's dot), not what
    // to collect.
    if (!lobby::TutorialSystem::Finished()) {
        for (int i = 0; i < kPages; ++i) {
            tabNotice_[i] = i == Quest;
            view::SetActive(tabDots_[i], tabNotice_[i]);
        }
        mailNotice_ = false;
        view::SetActive(mailDot_, false);
        noticesFrom_.reset();
        return;
    }
    // What the dots read lies in the store (the record is in it from the frame that
    // changed it on) and in the clock, whose reminders count whole seconds: they are
    // asked again when one of those moved, or when a page was shown or a popup closed.
    const NoticesFrom from{world()->prefs().revision(), Info::UtcNow(), returns,
                           Info::My::Singleton().lobby_Tab_Number};
    if (noticesFrom_ && *noticesFrom_ == from) return;
    noticesFrom_ = from;
    for (int i = 0; i < kPages; ++i) {
        tabNotice_[i] = pages_[i] && pages_[i]->HasNotice();
        view::SetActive(tabDots_[i], tabNotice_[i]);
    }
    mailNotice_ = Notice_Check_Mail();
    view::SetActive(mailDot_, mailNotice_);
}

bool Lobby::Notice_Check_Mail() { return mail::AnyReady(); }

bool Lobby::today_Check() { return ShiftStart::DailyReset(); }

void Lobby::OnClick_Start_MaingGame() {
    if (leaving_) return;
    ShiftStart::Singleton().Start(
        [this] {
            leaving_ = true;
            Exit_Lobby();
            GameManager::Singleton().mode = GameManager::GameMode::InGame;
            GameManager::ChangeScene("InGame");
        },
        [this](const std::string& note) {
            Open_Lobby_Message(note);
            RefreshBottom();
        });
}

void Lobby::OnClick_Daily() {
    if (leaving_) return;
    app::daily::Start(*world(), [this] {
        leaving_ = true;
        Exit_Lobby();
        GameManager::Singleton().mode = GameManager::GameMode::InGame;
        GameManager::ChangeScene("InGame");
    });
}

void Lobby::OnClick_BuyMeat() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIManager::Singleton().Open("BuyMeatPopup", UIParameter{std::function<void()>([] {})});
}

void Lobby::OnClick_Shop() {
    if (scroll_) scroll_->TabOnClick(Shop);
}

void Lobby::Exit_Lobby() {
    UIManager::Singleton().AllCloseUI();
    UIManager::Singleton().ReleaseAllUIResources();
    InputManager::Singleton().RemoveAllAction();
    // A running note may sit in a page's box instead of the lobby's own, so that box is hidden
    // too.
    if (IsRunning(message_)) {
        StopRoutine(message_);
        view::SetActive(messageShownIn_, false);
    }
    view::SetActive(messageBox_, false);
}

std::string Lobby::GetThousandCommaText(double data) { return Format::ThousandsOrZero(data); }

void Lobby::RefreshBottom() {
    // The stock's text is made again only when the stock changed.
    if (!record_) record_ = &Info::Chef_Save_Item::Singleton();  // lives as long as the world
    const int meat = record_->meat_SaveCount;
    if (meat != shownMeat_ || !meatText_ || meatText_->text.empty()) {
        shownMeat_ = meat;
        view::SetText(meatText_, GetThousandCommaText(meat));
    }
    // The start waits while the story is read (the quest page says how to go on) and
    // while a cleared quest's reward waits (the quest box shows its claim button then).
    view::SetActive(startButton_,
                    lobby::TutorialSystem::Finished() && !QuestLink::Singleton().shown().bQuest_Clear);
}

void Lobby::Open_Lobby_Message(const std::string& message) {
    Open_Lobby_Message(message, messageBox_, messageText_);
}

void Lobby::Open_Lobby_Message(const std::string& message, engine::Node* box, engine::Text* text, float) {
    // A new note replaces the one showing at once, wherever that one was.
    if (IsRunning(message_)) {
        StopRoutine(message_);
        view::SetActive(messageShownIn_, false);
    }
    // Kept because a stopped LobbyMessage never reaches its last line, which hides the box;
    // whoever stops it must do that instead.
    messageShownIn_ = box;
    message_ = StartRoutine(LobbyMessage(message, box, text));
}

void Lobby::Open_Achiev_Message(const std::string& message, engine::Node* box, engine::Text* text, float) {
    if (IsRunning(achieveMessage_)) StopRoutine(achieveMessage_);
    achieveMessage_ = StartRoutine(LobbyMessage(message, box, text));
}

engine::Routine Lobby::LobbyMessage(std::string message, engine::Node* box, engine::Text* text) {
    if (!text) co_return;
    // Warm yellow brightening to white, held, then faded out.
    engine::Color c{54, 17, 0, 1};
    // The start color lies far above the display range: 54, 17, 0 is clamped to 1, 1, 0, which is
    // yellow.
    text->color = Clamped(c);
    view::SetText(text, message);
    view::SetActive(box, true);
    float t = 0;
    while (t < 0.8f) {
        // Only blue visibly changes, as red and green stay above 1: it goes 0, 0.5, 0.75 and so
        // on, halving the distance to white at every frame.
        c = Toward(c, engine::Color::White(), 0.5f);
        text->color = Clamped(c);
        world()->RaiseAnimating();
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    co_await engine::WaitSeconds{0.3f};
    t = 0;
    while (t < 0.2f) {
        // Red, green and blue climb past 1 and stay white once clamped, while alpha keeps nine
        // tenths per frame: 1, 0.9, 0.81. Hiding the box ends whatever is left of the fade.
        c = Toward(c, engine::Color{255, 255, 255, 0}, 0.1f);
        text->color = Clamped(c);
        world()->RaiseAnimating();
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    view::SetActive(box, false);
}

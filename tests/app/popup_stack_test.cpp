// The popup stack and the back key, with small popups from this folder's fixtures
// that write down what they are told.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/End_Popup.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/UIManager.h"
#include "lobby/Lobby.h"
#include "platform/engine/Templates.h"

namespace {

// One log for all test popups, so a test can check the order of calls across popups and not only
// within one.
std::vector<std::string> g_events;

// A single class plays every test popup. Its template gives it a name and flags, so PopA, PopNS,
// PopOver and PopLocked differ in data only.
class TestPopup : public UIBase {
public:
    std::string name;
    // Kept apart from isLock and copied there on each opening, so a test that unlocks the popup
    // does not change what the next opening does.
    bool lockOnOpen = false;
    // A key the template leaves out falls back to an unnamed, stacked, non-overlapping, unlocked
    // popup. A key of the wrong type makes the JSON library throw.
    bool ReadTemplate(const nlohmann::json& j) {
        name = j.value("className", "");
        isNonStack = j.value("nonStack", false);
        isOverlap = j.value("overlap", false);
        lockOnOpen = j.value("lock", false);
        return true;
    }
    std::string ClassName() const override { return name; }
    // The lock is set after the base has opened, so the template's value is the one that stays.
    void Open(const UIParameter& p) override {
        UIBase::Open(p);
        isLock = lockOnOpen;
        g_events.push_back("open " + name);
    }
    // The first parameter must hold a std::string. Anything else, a plain literal included, makes
    // any_cast throw, which is why the tests wrap their arguments in std::string.
    void Active(const UIParameter& p) override {
        std::string arg = p.empty() ? "" : std::any_cast<std::string>(p[0]);
        g_events.push_back("active " + name + " " + arg);
    }
    void Close() override {
        UIBase::Close();
        g_events.push_back("close " + name);
    }
};

// Registration happens while the program's globals are initialised, before any test runs, so the
// templates can name this class as soon as a harness opens one.
const bool g_registered = engine::ComponentRegistry::Register<TestPopup>(
    "TestPopup", [](TestPopup& c, const nlohmann::json& j) { return c.ReadTemplate(j); });

class PopupStack : public ::testing::Test {
protected:
    // The harness member is built before SetUp() runs, so clearing here also drops anything logged
    // while the scene was starting.
    void SetUp() override {
        (void)g_registered;
        g_events.clear();
    }
    zt::GameHarness h{apptest::On("Lobby")};
    // Asks for the manager on each call and keeps no reference, because one test disposes of it
    // and goes on with its successor.
    UIManager& ui() { return UIManager::Singleton(); }
    // False both for a popup the manager does not know and for one it knows but has hidden.
    bool shown(const std::string& type) {
        UIBase* p = ui().FindUI(type);
        return p && p->node()->activeInHierarchy();
    }
    int returns() { return h.Find("Canvas")->GetComponent<Lobby>()->returns; }
    // Popup nodes of that name still in the scene (a released one may be gone at once
    // or only marked until the end of the frame; either way it no longer counts).
    int liveNodes(const std::string& name) {
        int n = 0;
        for (const auto& child : h.world().sceneRoot().children())
            n += child->name() == name && !child->destroyed();
        return n;
    }
};

// PopA is hidden and not closed while PopB covers it, so on its return it gets Active() with its
// first parameter and no second Open(). The lobby's counter rises with each close that removes a
// popup.
TEST_F(PopupStack, OpeningHidesTheOneBelowAndClosingBringsItBackActive) {
    ui().Open("PopA", {std::string("a-param")});
    ui().Open("PopB", {std::string("b-param")});
    EXPECT_FALSE(shown("PopA"));
    EXPECT_TRUE(shown("PopB"));
    ASSERT_EQ(ui().uiStack.size(), 2u);

    ui().Close();
    EXPECT_TRUE(shown("PopA"));
    EXPECT_FALSE(shown("PopB"));
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"open PopA", "open PopB", "close PopB", "active PopA a-param"}));
    EXPECT_EQ(returns(), 1);  // the lobby refreshed its panels

    ui().Close();
    EXPECT_TRUE(UIManager::isZeroStack());
    EXPECT_EQ(returns(), 2);
    ui().Close();  // nothing open: nothing happens
    EXPECT_EQ(returns(), 2);
}

// PopNS is closed before PopB opens, so it leaves no entry behind and a single Close() empties the
// stack.
TEST_F(PopupStack, NonStackPopupBelowIsClosedForGood) {
    ui().Open("PopNS");
    ui().Open("PopB");
    EXPECT_EQ(g_events, (std::vector<std::string>{"open PopNS", "close PopNS", "open PopB"}));
    ui().Close();
    EXPECT_TRUE(UIManager::isZeroStack());
    EXPECT_FALSE(shown("PopNS"));
}

// The stack holds groups of popups. An overlapping popup joins the newest group, giving one group
// of two, and Close() takes off just the newest member.
TEST_F(PopupStack, OverlapOpensInTheSameGroupWithoutHiding) {
    ui().Open("PopA");
    ui().Open("PopOver");
    ASSERT_EQ(ui().uiStack.size(), 1u);
    EXPECT_EQ(ui().uiStack.back().size(), 2u);
    EXPECT_TRUE(shown("PopA"));
    EXPECT_TRUE(shown("PopOver"));
    ui().Close();
    EXPECT_TRUE(shown("PopA"));
    EXPECT_FALSE(shown("PopOver"));
    EXPECT_EQ(ui().uiStack.size(), 1u);
}

// Each open popup has its own back-key action. A locked one keeps both itself and its action, so
// the count stays at 2 after the first key.
TEST_F(PopupStack, BackKeyClosesTheNewestUnlessLocked) {
    ui().Open("PopA");
    ui().Open("PopLocked");
    h.Back();
    EXPECT_TRUE(shown("PopLocked"));
    EXPECT_EQ(InputManager::Singleton().escapeStack.size(), 2u);

    ui().FindUI("PopLocked")->isLock = false;
    h.Back();
    EXPECT_FALSE(shown("PopLocked"));
    EXPECT_TRUE(shown("PopA"));
    h.Back();
    EXPECT_TRUE(UIManager::isZeroStack());
    EXPECT_TRUE(InputManager::Singleton().escapeStack.empty());
    InputManager::Singleton().RemoveEscapeAction();  // empty: nothing happens
    EXPECT_TRUE(InputManager::Singleton().escapeStack.empty());
}

TEST_F(PopupStack, BackKeyWithNothingOpenFollowsTheMode) {
    struct Case {
        GameManager::GameMode mode;
        const char* opens;
    };
    for (Case c :
         {Case{GameManager::GameMode::Lobby, "End_Popup"}, Case{GameManager::GameMode::Title, "End_Popup"},
          Case{GameManager::GameMode::InGame, "PauseMenuPopup"}}) {
        SCOPED_TRACE(c.opens);
        GameManager::Singleton().mode = c.mode;
        h.Back();
        EXPECT_TRUE(shown(c.opens));
        // The exit question opens locked, so it is unlocked before it is closed from here.
        ui().FindUI(c.opens)->isLock = false;
        ui().Close();
        // The exit question stops the clock. Setting it running by hand lets each mode begin
        // alike.
        h.world().time.timeScale = 1;
        EXPECT_TRUE(UIManager::isZeroStack());
    }
}

// After the release the manager must forget the popup at once, though its node may last until the
// frame ends. Opening it again has to yield a new node that the scene finds under the same name.
TEST_F(PopupStack, ReleasedPopupsAreMadeAgainFromTheirTemplates) {
    UIBase* first = ui().Open("PopA");
    ASSERT_NE(first, nullptr);
    ui().ReleaseAllUIResources();
    EXPECT_EQ(liveNodes("PopA"), 0);
    EXPECT_EQ(ui().FindUI("PopA"), nullptr);
    EXPECT_TRUE(UIManager::isZeroStack());
    h.StepFrames(1);  // the old node goes at the end of the frame
    UIBase* again = ui().Open("PopA");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->node()->activeInHierarchy());
    EXPECT_EQ(h.world().sceneRoot().Find("PopA"), again->node());
    EXPECT_EQ(liveNodes("PopA"), 1) << "the released popup is gone, not kept beside the new one";
}

TEST_F(PopupStack, PopupsGoneWithTheirSceneAreForgotten) {
    // A scene change that skips the release must not leave the stack pointing at
    // popups that no longer exist.
    ui().Open("PopA");
    // Loads the scene directly, with no ReleaseAllUIResources() first, so the manager itself has
    // to notice that its popups are gone.
    h.world().LoadScene("InGame");
    h.StepFrames(2);
    EXPECT_EQ(ui().FindUI("PopA"), nullptr);
    // (The shift scene opens its own opening sign; none of the old entries is left.)
    for (const auto& group : ui().uiStack)
        for (const auto& info : group) EXPECT_NE(info.UIType, "PopA");
    EXPECT_NE(ui().Open("PopA"), nullptr);
}

// A failed opening must change nothing: PopA is neither hidden nor covered by an empty group, and
// the log names the template that was not found.
TEST_F(PopupStack, AClassWithoutATemplateOpensNothing) {
    ui().Open("PopA");
    EXPECT_EQ(ui().Open("NoSuchPopup"), nullptr);
    EXPECT_TRUE(shown("PopA"));
    EXPECT_EQ(ui().uiStack.size(), 1u);
    EXPECT_TRUE(h.Logged("Prefabs/UI/NoSuchPopup"));
}

TEST_F(PopupStack, DisposeForgetsTheManager) {
    ASSERT_NE(ui().Open("PopA"), nullptr);
    UIManager::Dispose();
    // Looks the manager up without ui(), which would supply a new one and hide whether the old one
    // went.
    EXPECT_EQ(h.world().FindSingleton<UIManager>(), nullptr);
    EXPECT_EQ(liveNodes("PopA"), 0) << "the old manager's popups go with it";
    h.StepFrames(1);
    EXPECT_TRUE(UIManager::isZeroStack());
    EXPECT_EQ(ui().FindUI("PopA"), nullptr);
}

// Goes through the three answers in turn: the back key, cancel and ok. The first two must set the
// clock running again; only ok asks to quit.
TEST_F(PopupStack, ExitQuestionPausesAndQuits) {
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    h.Back();
    ASSERT_TRUE(shown("End_Popup"));
    EXPECT_TRUE(ui().FindUI("End_Popup")->isLock);
    EXPECT_EQ(h.world().time.timeScale, 0.f);
    EXPECT_EQ(h.Text("End_Popup/board/title"), "Do you want to quit the game?");
    // Its own close handler unlocks it, so a second back key answers "no".
    h.Back();
    EXPECT_FALSE(shown("End_Popup"));
    EXPECT_EQ(h.world().time.timeScale, 1.f);

    h.Back();
    ASSERT_TRUE(h.Tap("End_Popup/board/cancel_Button"));
    EXPECT_FALSE(shown("End_Popup"));
    EXPECT_EQ(h.world().time.timeScale, 1.f);
    EXPECT_FALSE(h.game().quitRequested());

    h.Back();
    ASSERT_TRUE(h.Tap("End_Popup/board/ok_Button"));
    EXPECT_TRUE(h.game().quitRequested());
    // Accepting also puts the mode, set to Lobby at the top, back to Title.
    EXPECT_EQ(GameManager::Singleton().mode, GameManager::GameMode::Title);
}

}  // namespace

// Playing with keys only: the menus' focus (Tab, arrows, Enter), the shift's own keys
// (plates, seats, items, auto switches, pause), and a whole run from the title through
// a shift and its results back to the lobby without a single tap.
#include <gtest/gtest.h>

#include <set>

#include "ShiftFixture.h"
#include "app/Controls_Popup.h"
#include "app/KeyBindings.h"
#include "app/UIManager.h"
#include "grill/InGame.h"
#include "grill/PauseMenuPopup.h"
#include "grill/SalesEndPopup.h"
#include "lobby/QuestTutorial.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Selectables.h"
#include "support/GameHarness.h"

namespace {

using engine::Key;

template <class T>
T* Shown() {
    auto* p = UIManager::Singleton().FindUI<T>();
    return p && p->shown() ? p : nullptr;
}

void Press(zt::GameHarness& h, Key k, engine::InputDevice from = engine::InputDevice::Keyboard) {
    h.world().input.QueueKey(k, from);
    h.StepFrames(1);
}

engine::Node* Focused(zt::GameHarness& h) { return h.world().focus.Current(h.world()); }

// Tabs until the node at `path` has the focus (as a player would look for it), then
// presses Enter. False when Tab never reaches it.
bool TabToAndEnter(zt::GameHarness& h, const std::string& path, Key next = Key::Tab, Key press = Key::Enter,
                   engine::InputDevice from = engine::InputDevice::Keyboard) {
    engine::Node* target = h.Find(path);
    if (!target) {
        ADD_FAILURE() << "no " << path;
        return false;
    }
    for (int i = 0; i < 40 && Focused(h) != target; ++i) Press(h, next, from);
    if (Focused(h) != target) {
        ADD_FAILURE() << path << " never took the focus; it stays on "
                      << (Focused(h) ? Focused(h)->Path() : std::string("nothing"));
        return false;
    }
    Press(h, press, from);
    return true;
}

TEST(KeyboardPlay, TitleShiftResultsAndLobbyWithKeysOnly) {
    zt::GameHarness h;
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
    h.StepFrames(2);
    ASSERT_TRUE(TabToAndEnter(h, "Canvas/term/board/checkAll"));
    h.StepSeconds(1);
    ASSERT_TRUE(TabToAndEnter(h, "Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 3));
    h.StepFrames(2);
    auto& save = Info::Chef_Save_Item::Singleton();
    save.play_Time = 8;
    save.Save_Start();

    // A new player's lobby focuses the story and Enter reads it on; once it is over the
    // focus is on the start, and Enter opens the shop at once.
    EXPECT_FALSE(h.Find("Canvas/start_Button")->activeInHierarchy());
    EXPECT_EQ(Focused(h), h.Find("Canvas/PageView/content/page_2/QuestPage/tutorial_Box"));
    for (int i = 0; i < 20 && !lobby::TutorialSystem::Finished(); ++i) Press(h, Key::Enter);
    ASSERT_TRUE(lobby::TutorialSystem::Finished());
    h.StepFrames(1);
    EXPECT_EQ(Focused(h), h.Find("Canvas/start_Button"));
    ASSERT_TRUE(TabToAndEnter(h, "Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "InGame"; }, 2));
    h.StepFrames(1);  // the opening sign
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    // Space pauses; the pause menu's first button has the focus, and Enter resumes.
    Press(h, Key::Space);
    ASSERT_NE(Shown<PauseMenuPopup>(), nullptr);
    ASSERT_NE(Focused(h), nullptr);
    EXPECT_EQ(Focused(h)->Path().rfind(Shown<PauseMenuPopup>()->node()->Path(), 0), 0u)
        << "the focus stayed under the popup, on " << Focused(h)->Path();
    ASSERT_TRUE(TabToAndEnter(h, Shown<PauseMenuPopup>()->node()->Path() + "/board/resume_Button"));
    h.StepFrames(1);
    EXPECT_TRUE(UIManager::isZeroStack());
    ASSERT_TRUE(h.StepUntil([&] { return Shown<SalesEndPopup>() != nullptr; }, 10));
    ASSERT_TRUE(TabToAndEnter(h, Shown<SalesEndPopup>()->node()->Path() + "/board/lobby_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 2));
}

class ShiftKeysTest : public shifttest::Shift {};

TEST_F(ShiftKeysTest, NumberKeysPressThePlatesInScreenOrderAndHintsFollowTheDevice) {
    h.StepFrames(2);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    // The plates in use, in reading order, are what keys 1.. press.
    std::vector<engine::Node*> plates;
    for (PlateItem* p : rack().plateItemList)
        if (p->node()->activeInHierarchy()) plates.push_back(p->node());
    ASSERT_GE(plates.size(), 2u);
    std::stable_sort(plates.begin(), plates.end(), [](engine::Node* a, engine::Node* b) {
        auto pa = a->CanvasCenter(), pb = b->CanvasCenter();
        return std::fabs(pa.y - pb.y) > 12 ? pa.y < pb.y : pa.x < pb.x;
    });
    int clicked = -1;
    for (size_t i = 0; i < plates.size(); ++i)
        plates[i]->GetComponent<engine::Button>()->onClick.AddListener(
            [&clicked, i] { clicked = static_cast<int>(i); });
    Press(h, Key::Digit2);
    EXPECT_EQ(clicked, 1);
    Press(h, Key::Digit1);
    EXPECT_EQ(clicked, 0);

    // Keys shown while keys are in use, gone after a tap.
    auto texts = [&] {
        std::set<std::string> out;
        for (auto& c : h.world().drawList())
            if (c.kind == engine::DrawCommand::Text && c.spans.size() == 1) out.insert(c.spans[0].text);
        return out;
    };
    h.world().Layout(true);
    auto keyed = texts();
    for (const char* k : {"1", "2", "Q", "W", "E", "R", "A", "S", "D"}) EXPECT_TRUE(keyed.count(k)) << k;
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
    UIManager::Singleton().Close();
    h.StepFrames(1);
    EXPECT_EQ(h.world().input.lastDevice(), engine::InputDevice::Pointer);
    EXPECT_FALSE(h.world().focus.visible(h.world()));
}

TEST_F(ShiftKeysTest, ItemAutoAndPauseKeysActOnlyWhileTheShiftRuns) {
    h.StepFrames(2);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    engine::Button* scraper = rack().itemButton(0);
    ASSERT_NE(scraper, nullptr);
    int used = 0;
    scraper->onClick.AddListener([&] { ++used; });
    scraper->SetInteractable(true);
    Press(h, Key::A);
    EXPECT_EQ(used, 1);

    // P pauses; inside the pause menu the shift's keys do nothing.
    Press(h, Key::P);
    ASSERT_NE(Shown<PauseMenuPopup>(), nullptr);
    Press(h, Key::A);
    EXPECT_EQ(used, 1);
    // The pad's B is the back key: it closes the menu; Start opens it again.
    h.Back();
    h.StepFrames(1);
    EXPECT_EQ(Shown<PauseMenuPopup>(), nullptr);
    Press(h, Key::PadStart, engine::InputDevice::Gamepad);
    EXPECT_NE(Shown<PauseMenuPopup>(), nullptr);
}

TEST_F(ShiftKeysTest, F1ShowsTheKeysWithTheShiftStandingStill) {
    h.StepFrames(2);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    const float clock = game().state.play_Time;
    Press(h, Key::F1);
    auto* keys = UIManager::Singleton().FindUI("Controls_Popup");
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->shown());
    EXPECT_EQ(h.Text(keys->node()->Path() + "/board/list/content/row_seat1/key_Button/label"), "Q");
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(game().state.play_Time, clock);
    // Its OK button has the focus: Enter closes it and the shift goes on.
    Press(h, Key::Enter);
    EXPECT_FALSE(keys->shown());
    h.StepSeconds(1);
    EXPECT_LT(game().state.play_Time, clock);
}

TEST(MenuFocus, ArrowsMoveToTheNeighbourAndTheQuitQuestionAcceptsEnter) {
    zt::GameHarness h;
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
    h.StepFrames(2);
    ASSERT_TRUE(TabToAndEnter(h, "Canvas/term/board/checkAll"));
    h.StepSeconds(1);
    // Escape on the title asks whether to quit; its first button (yes) has the focus.
    h.Back();
    h.StepFrames(1);
    ASSERT_FALSE(UIManager::isZeroStack());
    ASSERT_NE(Focused(h), nullptr);
    EXPECT_NE(Focused(h)->Path().find("ok"), std::string::npos) << Focused(h)->Path();
    Press(h, Key::Enter);
    EXPECT_TRUE(h.platform().quitRequested());
}

// Rebinding in the controls page, with keys only: a free key or pad button is taken,
// one the menus need or another action has is refused with a message and changes
// nothing, Escape gives up the waiting, and the shift and its hints follow the keys.
TEST_F(ShiftKeysTest, KeysAreReboundInTheControlsPageAndTheShiftFollows) {
    h.StepFrames(2);
    ASSERT_TRUE(h.StepUntil([&] { return UIManager::isZeroStack(); }, 3));
    Press(h, Key::F1);
    auto* page = Shown<Controls_Popup>();
    ASSERT_NE(page, nullptr);
    const std::string rows = page->node()->Path() + "/board/list/content/";
    auto message = [&] { return h.Text(page->node()->Path() + "/board/message"); };
    // A row far down the list, reached with Tab (the list scrolls along) and Enter.
    ASSERT_TRUE(TabToAndEnter(h, rows + "row_item1/key_Button"));
    EXPECT_TRUE(page->waiting());
    EXPECT_EQ(h.Text(rows + "row_item1/key_Button/label"), "…");

    struct Case {
        Key key;
        engine::InputDevice from;
        const char* says;  // in the message
        Key item1After;
    };
    const Case cases[] = {
        {Key::Tab, engine::InputDevice::Keyboard, "menus", Key::A},      // kept for the menus
        {Key::W, engine::InputDevice::Keyboard, "Seat 2", Key::A},       // another action's
        {Key::PadX, engine::InputDevice::Gamepad, "Item 1", Key::PadX},  // free: bound
        {Key::K, engine::InputDevice::Keyboard, "Item 1", Key::K},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keys::Label(c.key));
        page->StartBinding(keys::Action::Item1);
        Press(h, c.key, c.from);
        EXPECT_FALSE(page->waiting());
        EXPECT_NE(message().find(c.says), std::string::npos) << message();
        EXPECT_EQ(keys::KeyOf(keys::Action::Item1), c.item1After);
        EXPECT_EQ(keys::KeyOf(keys::Action::Seat2), Key::W) << "a refusal changes nothing";
        EXPECT_TRUE(page->shown());
    }
    EXPECT_EQ(h.PrefInt("key.item1"), static_cast<int>(Key::K)) << "kept in the preferences";
    EXPECT_EQ(h.Text(rows + "row_item1/key_Button/label"), "K");

    // Escape while waiting gives up and leaves the page open; the next Escape closes it.
    page->StartBinding(keys::Action::Plate1);
    h.Back();
    h.StepFrames(1);
    EXPECT_FALSE(page->waiting());
    EXPECT_TRUE(page->shown());
    EXPECT_EQ(keys::KeyOf(keys::Action::Plate1), Key::Digit1);
    h.Back();
    h.StepFrames(1);
    EXPECT_FALSE(page->shown());

    // The shift takes K for the first item and shows K beside it; A does nothing now.
    engine::Button* scraper = rack().itemButton(0);
    ASSERT_NE(scraper, nullptr);
    int used = 0;
    scraper->onClick.AddListener([&] { ++used; });
    scraper->SetInteractable(true);
    Press(h, Key::A);
    EXPECT_EQ(used, 0);
    Press(h, Key::K);
    EXPECT_EQ(used, 1);
    h.world().Layout(true);
    bool hinted = false;
    for (auto& cmd : h.world().drawList())
        if (cmd.kind == engine::DrawCommand::Text && cmd.spans.size() == 1 && cmd.spans[0].text == "K")
            hinted = true;
    EXPECT_TRUE(hinted);

    // Reset: every key as it was, nothing left in the preferences.
    Press(h, Key::F1);
    ASSERT_TRUE(TabToAndEnter(h, page->node()->Path() + "/board/reset_Button"));
    EXPECT_EQ(keys::Current(), keys::Defaults());
    EXPECT_FALSE(h.PrefInt("key.item1").has_value());
}

// Preferences changed by hand: a key out of range, one the menus need or one taken
// twice falls back to the default, never to a binding the page would refuse.
TEST(KeyBindings, StoredNonsenseFallsBackToTheDefaults) {
    zt::GameHarness h;
    h.StepFrames(1);
    auto& prefs = h.world().prefs();
    prefs.SetInt("key.plate1", 9999);
    prefs.SetInt("key.plate2", static_cast<int>(Key::Tab));
    prefs.SetInt("key.seat1", static_cast<int>(Key::K));
    prefs.SetInt("key.seat2", static_cast<int>(Key::K));
    const keys::Bindings b = keys::Current();
    EXPECT_EQ(b[static_cast<size_t>(keys::Action::Plate1)], Key::Digit1);
    EXPECT_EQ(b[static_cast<size_t>(keys::Action::Plate2)], Key::Digit2);
    EXPECT_EQ(b[static_cast<size_t>(keys::Action::Seat1)], Key::K);
    EXPECT_EQ(b[static_cast<size_t>(keys::Action::Seat2)], Key::W);
    std::set<Key> distinct(b.begin(), b.end());
    EXPECT_EQ(distinct.size(), b.size()) << "no key does two things";
}

}  // namespace

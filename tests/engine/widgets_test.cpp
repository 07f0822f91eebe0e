// Pointer widgets as a player meets them: taps land on what is on top, drags
// scroll, toggles and sliders follow the finger.
#include "platform/engine/Widgets.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Templates.h"

using namespace engine;

// Builds small widget trees from JSON, plays pointer events on them and checks the clicks, values
// and rectangles that follow. Build puts a tree into the world; the tests then use Tap and Drag,
// or queue raw events and step the world themselves when they need to look between press and
// release. Most rectangles are anchored and pivoted at 0,0, the top left corner with y growing
// downward, so canvas positions can be added up from the JSON. A scroll view's content therefore
// moves to negative positions as the list advances. Tests that build one tree after another
// destroy each and step the world before the next.
class WidgetTest : public enginetest::EngineFixture {
protected:
    // Returns null when the text gives no tree, so callers assert on the result before using it.
    // The scene root takes the tree over, and the pointer returned is only borrowed.
    Node* Build(const std::string& json) {
        auto tree = Templates::BuildFromText(json, "test tree");
        if (!tree) return nullptr;
        Node* n = world_.sceneRoot().Adopt(std::move(tree));
        // Works out the rectangles now, so that a tap sent straight after Build has something to
        // hit.
        world_.Layout();
        return n;
    }
};

namespace {
// Gives a "rect" member without a trailing comma, for pasting into an object. With anchor and
// pivot at 0,0, x and y are the top left corner inside the parent: RectAt(0, 600, 300, 200) covers
// y from 600 to 800.
std::string RectAt(int x, int y, int w, int h) {
    return "\"rect\":{\"anchor\":[0,0],\"pivot\":[0,0],\"pos\":[" + std::to_string(x) + "," +
           std::to_string(y) + "],\"size\":[" + std::to_string(w) + "," + std::to_string(h) + "]}";
}
// The name is pasted in unescaped, so it must not contain quotes or backslashes.
std::string ButtonNode(const std::string& name, int x, int y, int w, int h) {
    return "{\"name\":\"" + name + "\"," + RectAt(x, y, w, h) +
           ",\"components\":[{\"type\":\"Image\"},{\"type\":\"Button\"}]}";
}
}  // namespace

TEST_F(WidgetTest, TapsGoToTheTopmostTargetAndNotThroughItOrOutsideAClip) {
    // Back covers 100 to 300 both ways and Front 150 to 350, so they share 150 to 300. The scroll
    // window spans y 600 to 800; Inside lands at 650 to 700, within it, and Below at 1050 to 1100,
    // beyond it.
    Node* root = Build(
        "{\"name\":\"Root\",\"stretch\":true,\"children\":[" + ButtonNode("Back", 100, 100, 200, 200) + "," +
        ButtonNode("Front", 150, 150, 200, 200) + "," + "{\"name\":\"Scroll\"," + RectAt(0, 600, 300, 200) +
        ",\"components\":[{\"type\":\"Image\"},{\"type\":\"ScrollRect\",\"content\":\"Content\"}],"
        "\"children\":[{\"name\":\"Content\",\"rect\":{\"anchor\":[0,0],\"pivot\":[0,0],\"size\":[300,800]},"
        "\"children\":[" +
        ButtonNode("Inside", 0, 50, 100, 50) + "," + ButtonNode("Below", 0, 450, 100, 50) + "]}]}]}");
    ASSERT_NE(root, nullptr);
    Node* back = root->Find("Back");
    Node* front = root->Find("Front");
    Node* below = root->Find("Scroll/Content/Below");
    int backClicks = 0, frontClicks = 0, belowClicks = 0, insideClicks = 0;
    back->GetComponent<Button>()->onClick.AddListener([&] { ++backClicks; });
    front->GetComponent<Button>()->onClick.AddListener([&] { ++frontClicks; });
    below->GetComponent<Button>()->onClick.AddListener([&] { ++belowClicks; });
    root->Find("Scroll/Content/Inside")->GetComponent<Button>()->onClick.AddListener([&] { ++insideClicks; });

    Tap({200, 200});  // where both overlap
    // Front comes later among the siblings and so lies on top. It takes the tap alone; Back must
    // not hear it as well.
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    Tap({120, 120});  // only the back one is there
    EXPECT_EQ(backClicks, 1);

    // The driver asks what a tap at a node's centre would hit.
    EXPECT_EQ(world_.TapTarget(front), front);
    // Together with the new position this puts Back at 160 to 260 both ways, inside Front's 150 to
    // 350.
    back->rect.sizeDelta = {100, 100};  // now wholly under Front
    back->rect.anchoredPosition = {160, 160};
    // The answer is the node that would be hit, not a yes or no, so a covered node is recognised
    // by getting a different one back.
    EXPECT_EQ(world_.TapTarget(back), front);

    // "Below" lies outside the scroll view's window: the view clips it.
    EXPECT_EQ(world_.TapTarget(below), nullptr);
    // The centre is at (50, 1075). The node has a place on the canvas even though the view hides
    // it, and a tap there must not reach it.
    Tap(below->CanvasCenter());
    EXPECT_EQ(belowClicks, 0);
    // The middle of Inside: 600 for the view, 50 for its place in the content and 25 for half its
    // height.
    Tap({50, 675});
    EXPECT_EQ(insideClicks, 1);
}

TEST_F(WidgetTest, ShortMovesStillTapButLongerOnesDragTheScrollView) {
    // Item fills the whole view, so each drag below starts on a button and the test can tell a
    // click from a scroll. Inertia is off so that the content stays exactly where the finger left
    // it.
    Node* root = Build(
        "{\"name\":\"Scroll\"," + (RectAt(0, 0, 300, 400)) +
        ",\"components\":[{\"type\":\"Image\"},{\"type\":\"ScrollRect\",\"content\":\"Content\","
        "\"horizontal\":false,\"inertia\":false}],"
        "\"children\":[{\"name\":\"Content\",\"rect\":{\"anchor\":[0,0],\"pivot\":[0,0],\"size\":[300,1000]},"
        "\"children\":[" +
        ButtonNode("Item", 0, 0, 300, 400) + "]}]}");
    ASSERT_NE(root, nullptr);
    auto* scroll = root->GetComponent<ScrollRect>();
    Node* content = root->Find("Content");
    int clicks = 0, begins = 0, ends = 0;
    root->Find("Content/Item")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    scroll->onBeginDrag.AddListener([&](PointerEventData&) { ++begins; });
    scroll->onEndDrag.AddListener([&](PointerEventData&) { ++ends; });

    Drag({150, 200}, {150, 194});  // 6 px: under the threshold
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(begins, 0);
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 0);

    Drag({150, 300}, {150, 150});  // 150 px up: a drag
    // The finger is still over Item when it lifts, but once a drag has begun the release no longer
    // counts as a click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // The content follows the finger from where the drag began (threshold included).
    float moved = content->rect.anchoredPosition.y;
    // The finger travels 150 px and the content 120. The first 30 went into starting the drag and
    // are not made up afterwards.
    EXPECT_FLOAT_EQ(moved, -120);
    // The content can travel 1000 - 400 = 600 px, and 1 means the top of the list, so -120 gives 1
    // - 0.2 = 0.8.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 + moved / 600, 1e-4);
}

TEST_F(WidgetTest, ScrollViewStopsOrSpringsBackAtTheEnds) {
    struct Case {
        const char* movement;
        // Whether the content may leave its end position while the finger still holds it.
        bool overshootWhileHeld;
    };
    for (Case c : {Case{"clamped", false}, Case{"elastic", true}}) {
        SCOPED_TRACE(c.movement);
        Node* root =
            Build("{\"name\":\"Scroll\"," + (RectAt(0, 0, 300, 400)) +
                  ",\"components\":[{\"type\":\"Image\"},{\"type\":\"ScrollRect\",\"content\":\"Content\","
                  "\"horizontal\":false,\"movementType\":\"" +
                  c.movement +
                  "\"}],"
                  "\"children\":[{\"name\":\"Content\",\"rect\":{\"anchor\":[0,0],\"pivot\":[0,0],\"size\":["
                  "300,1000]}}]}");
        ASSERT_NE(root, nullptr);
        Node* content = root->Find("Content");
        auto* scroll = root->GetComponent<ScrollRect>();
        // Pull the top of the list 300 px down and hold it there.
        world_.input.QueuePointer({RawPointerEvent::Down, {150, 50}});
        // The press gets a frame of its own, so the moves arrive one per frame as they would from
        // a real finger.
        world_.Step(1.f / 60);
        // Eight moves, from y 70 to 350, with the press at 50: 300 px in all. No release is sent
        // yet, because the next checks are about the held state.
        for (int y = 70; y <= 350; y += 40) {
            world_.input.QueuePointer({RawPointerEvent::Move, {150, float(y)}});
            world_.Step(1.f / 60);
        }
        float held = content->rect.anchoredPosition.y;
        if (c.overshootWhileHeld) {
            // The list was already at its top, so whatever shows here is overshoot. It must be
            // plain to see, yet less than the 300 px the finger moved.
            EXPECT_GT(held, 20);
            EXPECT_LT(held, 300) << "an overstretched list moves less than the finger";
        } else {
            EXPECT_FLOAT_EQ(held, 0);
        }
        world_.input.QueuePointer({RawPointerEvent::Up, {150, 350}});
        // Time for the elastic list to spring back to the top. The clamped one is there already
        // and must not drift away.
        world_.StepSeconds(1.5);
        EXPECT_NEAR(content->rect.anchoredPosition.y, 0, 0.5);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);

        scroll->SetVerticalNormalizedPosition(0);  // the bottom of the list at the bottom of the view
        // 400 - 1000 = -600, the furthest the content goes.
        EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, -600);
        // The next case builds its view at the same place, so this one has to be gone before new
        // events are sent.
        root->Destroy();
        world_.Step(1.f / 60);
    }
}

TEST_F(WidgetTest, ScrollViewGlidesOnAfterAFlick) {
    // Inertia is not switched off here, and 4000 px of content leave the glide plenty of room.
    Node* root = Build("{\"name\":\"Scroll\"," + (RectAt(0, 0, 300, 400)) +
                       ",\"components\":[{\"type\":\"Image\"},{\"type\":\"ScrollRect\",\"content\":"
                       "\"Content\",\"horizontal\":false}],"
                       "\"children\":[{\"name\":\"Content\",\"rect\":{\"anchor\":[0,0],\"pivot\":[0,0],"
                       "\"size\":[300,4000]}}]}");
    Node* content = root->Find("Content");
    Drag({150, 390}, {150, 90}, 4);
    // Read after the finger has lifted, so movement from here on is the glide and not the drag.
    float atRelease = content->rect.anchoredPosition.y;
    world_.StepSeconds(0.5);
    float later = content->rect.anchoredPosition.y;
    // Onward means more negative: at least another 50 px within half a second.
    EXPECT_LT(later, atRelease - 50);
    world_.StepSeconds(5);
    float rest = content->rect.anchoredPosition.y;
    world_.StepSeconds(1);
    // Compared as equal, not as near, so the speed has to reach zero and not merely shrink.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, rest) << "the glide comes to a stop";
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    // The group sits on the root, and the toggles refer to it by that node's name. Each "graphic"
    // is looked up below its own toggle, which is why all three can use "Check". Only t0 starts
    // switched on.
    Node* root = Build(R"({"name":"Tabs","stretch":true,"components":[{"type":"ToggleGroup"}],"children":[
        {"name":"t0","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0],"size":[100,100]},
         "components":[{"type":"Image"},{"type":"Toggle","isOn":true,"group":"Tabs","graphic":"Check"}],
         "children":[{"name":"Check"}]},
        {"name":"t1","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[200,0],"size":[100,100]},
         "components":[{"type":"Image"},{"type":"Toggle","group":"Tabs","graphic":"Check"}],
         "children":[{"name":"Check"}]},
        {"name":"t2","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[400,0],"size":[100,100]},
         "components":[{"type":"Image"},{"type":"Toggle","group":"Tabs","graphic":"Check"}],
         "children":[{"name":"Check"}]}]})");
    ASSERT_NE(root, nullptr);
    auto* group = root->GetComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) t[i] = root->Find("t" + std::to_string(i))->GetComponent<Toggle>();
    // All three toggles have joined the group just by being built; no code adds them.
    ASSERT_EQ(group->toggles().size(), 3u);
    std::vector<std::string> heard;
    // Listeners are added after the build, so the starting state is not heard. The index is
    // captured by value because the loop variable is gone by the time a listener runs. Entries
    // read like "0-" for tab 0 going off and "1+" for tab 1 going on.
    for (int i = 0; i < 3; ++i)
        t[i]->onValueChanged.AddListener(
            [&, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    EXPECT_TRUE(root->Find("t0/Check")->activeSelf());
    EXPECT_FALSE(root->Find("t1/Check")->activeSelf());

    // The middle of t1, which covers x 200 to 300.
    Tap({250, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));  // the old tab hears first
    EXPECT_EQ(group->ActiveToggle(), t[1]);
    EXPECT_FALSE(root->Find("t0/Check")->activeSelf());
    EXPECT_TRUE(root->Find("t1/Check")->activeSelf());

    heard.clear();
    Tap({250, 50});  // tapping the one that is on keeps it on
    // Code is held to the same rule as the player: while the group must keep one on, switching off
    // the last one is refused, and listeners are not told.
    t[1]->SetIsOn(false);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(t[1]->isOn());

    // Off until now. With it on, the same tap that did nothing before leaves the group with no
    // toggle on.
    group->allowSwitchOff = true;
    Tap({250, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"1-"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderTakesItsValueFromWhereItIsTapped) {
    struct Case {
        const char* direction;
        float tapFraction;  // of the slider's length, from its left or top edge
        // What the slider should report after rounding. In the reversed directions the tap counts
        // from the other end: 0.26 becomes 0.74, so 7.4 and then 7.
        float value;
    };
    // min 0, max 10, whole numbers: 2.6 rounds to 3.
    for (Case c :
         {Case{"LeftToRight", 0.26f, 3}, Case{"RightToLeft", 0.26f, 7}, Case{"TopToBottom", 0.26f, 3},
          Case{"BottomToTop", 0.26f, 7}, Case{"LeftToRight", 1.2f, 10}}) {
        SCOPED_TRACE(std::string(c.direction) + " at " + std::to_string(c.tapFraction));
        std::string d = c.direction;
        bool vertical = d == "TopToBottom" || d == "BottomToTop";
        // 400 long, 40 thick, at (100, 100); the fill and handle areas cover it.
        std::string size = vertical ? "[40,400]" : "[400,40]";
        // Both areas are stretched over the slider, so a fraction of its 400 px is the same
        // fraction of theirs. The handle's image has raycast off and so does not take the taps.
        Node* root = Build(
            std::string(R"({"name":"Slider","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[100,100],"size":)") +
            size +
            R"(},"components":[{"type":"Image"},{"type":"Slider","min":0,"max":10,"wholeNumbers":true,
                           "direction":")" +
            c.direction + R"(","fill":"FillArea/Fill","handle":"HandleArea/Handle"}],
                           "children":[{"name":"FillArea","stretch":true,"children":[{"name":"Fill","stretch":true,
                           "components":[{"type":"Image"}]}]},{"name":"HandleArea","stretch":true,"children":[{"name":"Handle",
                           "rect":{"size":[20,20]},"components":[{"type":"Image","raycast":false}]}]}]})");
        ASSERT_NE(root, nullptr);
        auto* slider = root->GetComponent<Slider>();
        // Outside the slider's range, so a listener that is never called shows up in the check
        // below.
        float heard = -1;
        slider->onValueChanged.AddListener([&](float v) { heard = v; });
        // For 0.26 this is 104 px, so the tap goes to 204 along the slider and 120 across it, the
        // middle of its thickness.
        float along = 400 * c.tapFraction;
        Vec2 p = vertical ? Vec2{120, 100 + along} : Vec2{100 + along, 120};
        // A fraction of 1.2 lies at x 580, past the slider's end at 500, where a plain tap would
        // miss it. The press point below fits a horizontal slider, so a vertical case past the end
        // would need its own.
        if (c.tapFraction > 1) {
            // Pressed inside, dragged past the end: the value stops at the maximum.
            world_.input.QueuePointer({RawPointerEvent::Down, {300, 120}});
            world_.input.QueuePointer({RawPointerEvent::Move, p});
            world_.input.QueuePointer({RawPointerEvent::Up, p});
            world_.Step(1.f / 60);
        } else {
            Tap(p);
        }
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(heard, c.value);
        // Fill and handle follow the value, from the slider's start.
        float n = c.value / 10;
        Node* fill = root->Find("FillArea/Fill");
        Node* handle = root->Find("HandleArea/Handle");
        // Reversed sliders start at the right or the bottom, so their fill grows from anchor 1
        // back toward 0.
        bool rev = d == "RightToLeft" || d == "BottomToTop";
        float fMin = vertical ? fill->rect.anchorMin.y : fill->rect.anchorMin.x;
        float fMax = vertical ? fill->rect.anchorMax.y : fill->rect.anchorMax.x;
        // With value 3 from left to right the fill spans 0 to 0.3 and the handle sits at 0.3. With
        // value 7 from right to left the fill spans 0.3 to 1 and the handle is again at 0.3.
        EXPECT_NEAR(fMin, rev ? 1 - n : 0, 1e-5);
        EXPECT_NEAR(fMax, rev ? 1 : n, 1e-5);
        EXPECT_NEAR(vertical ? handle->rect.anchorMin.y : handle->rect.anchorMin.x, rev ? 1 - n : n, 1e-5);
        root->Destroy();
        world_.Step(1.f / 60);
    }
}

TEST_F(WidgetTest, ButtonShowsItsStateAndOnlyAnInteractableOneClicks) {
    // All three pictures must exist before the button is built, since it names them in its
    // template.
    WriteSvg("Texture/UI/btn.svg", 200, 80);
    WriteSvg("Texture/UI/btn_pressed.svg", 200, 80);
    WriteSvg("Texture/UI/btn_off.svg", 200, 80);
    Node* b = Build(R"({"name":"OK","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,0]},
        "components":[{"type":"Image","sprite":"Texture/UI/btn","nativeSize":true},
                      {"type":"Button","pressedSprite":"Texture/UI/btn_pressed","disabledSprite":"Texture/UI/btn_off"}]})");
    ASSERT_NE(b, nullptr);
    // The rect gives no size; "nativeSize" takes it from the sprite.
    EXPECT_EQ(b->rect.sizeDelta, (Vec2{200, 80}));
    auto* img = b->GetComponent<Image>();
    auto* button = b->GetComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Press and release are stepped apart here, because Tap would leave no moment to see the
    // pressed picture.
    world_.input.QueuePointer({RawPointerEvent::Down, {100, 40}});
    world_.Step(1.f / 60);
    EXPECT_EQ(img->sprite->path, "Texture/UI/btn_pressed");
    world_.input.QueuePointer({RawPointerEvent::Up, {100, 40}});
    world_.Step(1.f / 60);
    EXPECT_EQ(img->sprite->path, "Texture/UI/btn");
    EXPECT_EQ(clicks, 1);

    button->interactable = false;  // set as a field, as game code does
    // Setting the plain field tells nobody, so the picture changes only when the world steps.
    world_.Step(1.f / 60);
    EXPECT_EQ(img->sprite->path, "Texture/UI/btn_off");
    Tap({100, 40});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // No step in between: unlike the field, SetInteractable changes the picture at once.
    EXPECT_EQ(img->sprite->path, "Texture/UI/btn");

    // A listener may close the popup the button sits on.
    button->onClick.AddListener([&] { b->Destroy(); });
    Tap({100, 40});
    // The counting listener still runs on the click that destroys the button, so the click must
    // get through while its own node is being closed.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(world_.Find("OK"), nullptr);
}

TEST_F(WidgetTest, ScrollBarAndPagedViewMoveTogether) {
    // Five 300-wide pages in a 300-wide view, as the lobby lays them out.
    Node* root = Build(R"({"name":"Pages","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,400]},
        "components":[{"type":"Image"},{"type":"ScrollRect","content":"Content","vertical":false,"inertia":false,
                       "horizontalScrollbar":"Bar"}],
        "children":[{"name":"Content","rect":{"anchor":[0,0],"pivot":[0,0],"size":[1500,400]}},
                    {"name":"Bar","rect":{"anchor":[0,0],"pivot":[0,0],"pos":[0,420],"size":[300,20]},
                     "components":[{"type":"Image"},{"type":"Scrollbar","handle":"Area/Handle"}],
                     "children":[{"name":"Area","stretch":true,"children":[{"name":"Handle","stretch":true}]}]}]})");
    ASSERT_NE(root, nullptr);
    auto* scroll = root->GetComponent<ScrollRect>();
    auto* bar = root->Find("Bar")->GetComponent<Scrollbar>();
    // "Bar" in the template is a node name, resolved to the Scrollbar on that node.
    ASSERT_EQ(scroll->horizontalScrollbar, bar);
    Node* content = root->Find("Content");

    bar->SetValue(0.5f);  // code moves the bar: the view follows
    // The content can travel 1500 - 300 = 1200 px, and half of that is 600.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.x, -600);
    world_.Step(1.f / 60);
    // The handle's share of the bar is view over content, 300 / 1500. It is read after a step
    // because the view sets it as part of the frame.
    EXPECT_FLOAT_EQ(bar->size, 0.2f);
    Node* handle = root->Find("Bar/Area/Handle");
    // The handle leaves 0.8 of the bar free, and value 0.5 puts its start halfway along that, at
    // 0.4. Adding its size gives 0.6.
    EXPECT_NEAR(handle->rect.anchorMin.x, 0.4f, 1e-5);
    EXPECT_NEAR(handle->rect.anchorMax.x, 0.6f, 1e-5);

    Drag({200, 200}, {50, 200});  // the player drags the pages: the bar follows
    // As with the vertical list, 120 of the 150 px dragged reach the content.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.x, -600 - 120);
    EXPECT_NEAR(bar->value(), 720.f / 1200, 1e-5);
}

TEST_F(WidgetTest, NodesGoneSinceTheLastLayoutAreNotHit) {
    // Both buttons cover the same square, and Popup, the later sibling, is on top.
    Node* root =
        Build("{\"name\":\"Root\",\"stretch\":true,\"children\":[" + ButtonNode("Under", 0, 0, 200, 200) +
              "," + ButtonNode("Popup", 0, 0, 200, 200) + "]}");
    int under = 0;
    root->Find("Under")->GetComponent<Button>()->onClick.AddListener([&] { ++under; });
    // Closed between frames (by the driver, say) and at the very end of a frame (a routine).
    root->Find("Popup")->Destroy();
    // No layout is asked for after the Destroy, so the last one still knew Popup. The tap has to
    // pass the dead node by and reach Under.
    Tap({100, 100});
    EXPECT_EQ(under, 1);
    // Does nothing itself; a routine needs a behaviour to run on.
    struct Closer : Behaviour {};
    auto* closer = root->AddComponent<Closer>();
    Node* again = root->AddChild("Again");
    // Copies the whole rectangle, so Again covers Under exactly.
    again->rect = root->Find("Under")->rect;
    again->AddComponent<Image>();
    again->AddComponent<Button>();
    // Again must be part of a layout before it goes away, or the tap would reach Under for the
    // wrong reason.
    world_.Layout();
    // The node is passed as a parameter and not captured. Parameters are copied into the
    // coroutine, while captures live in the lambda object, which is gone once this statement ends
    // and before the routine resumes.
    closer->StartRoutine([](Node* n) -> Routine {
        co_await WaitEndOfFrame{};
        n->Destroy();
    }(again));
    // The routine resumes at the very end of this step and destroys Again, after the frame's work
    // is done.
    world_.Step(1.f / 60);
    Tap({100, 100});
    EXPECT_EQ(under, 2);
}

namespace {
// A vertical list inside a horizontal pager that hands sideways drags to the pager, the
// way the lobby's pages are built on the scroll view.
struct PagedList : ScrollRect {
    // Looked up at the first drag and kept from then on; null until that happens. Not owned.
    ScrollRect* pager = nullptr;
    // Chosen once when a drag begins and kept to its end, so one drag never changes hands halfway.
    bool toPager = false;
    // Reads the same template fields as a plain ScrollRect, such as "content" and "inertia", so a
    // PagedList needs no list of its own.
    bool ReadTemplate(const nlohmann::json& j) { return Templates::ReadFieldsAs("ScrollRect", *this, j); }
    void OnBeginDrag(PointerEventData& e) override {
        // The search starts at the parent because this list is a ScrollRect too. Finding itself
        // would make the calls below go round without end.
        if (!pager) pager = node()->parent()->GetComponentInParent<ScrollRect>();
        Vec2 d = e.position - e.pressPosition;
        // Measured from the press. A perfect diagonal stays with the list, as only a strictly
        // larger sideways part goes to the pager.
        toPager = std::fabs(d.x) > std::fabs(d.y);
        if (toPager)
            pager->OnBeginDrag(e);
        else
            ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override { toPager ? pager->OnDrag(e) : ScrollRect::OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override { toPager ? pager->OnEndDrag(e) : ScrollRect::OnEndDrag(e); }
};
// Makes the type known to templates under its class name; without it the "PagedList" below would
// not be built.
ZINDORRA_COMPONENT(PagedList);
}  // namespace

TEST_F(WidgetTest, NestedListHandsSidewaysDragsToItsPager) {
    // Three pages' width of content gives the pager 600 px to travel, and the list has 800 px of
    // its own. The list fills the first page, so both drags below start on it and it decides who
    // gets them.
    Node* root = Build(R"({"name":"Pager","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,400]},
        "components":[{"type":"Image"},{"type":"ScrollRect","content":"Pages","vertical":false,"inertia":false}],
        "children":[{"name":"Pages","rect":{"anchor":[0,0],"pivot":[0,0],"size":[900,400]},"children":[
          {"name":"List","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,400]},
           "components":[{"type":"Image"},{"type":"PagedList","content":"Items","horizontal":false,"inertia":false}],
           "children":[{"name":"Items","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,1200]}}]}]}]})");
    ASSERT_NE(root, nullptr);
    Node* pages = root->Find("Pages");
    Node* items = root->Find("Pages/List/Items");
    ASSERT_NE(root->Find("Pages/List")->GetComponent<PagedList>(), nullptr);
    Drag({250, 200}, {100, 210});  // mostly sideways: the pager moves
    EXPECT_FLOAT_EQ(pages->rect.anchoredPosition.x, -120);
    // The finger also moved 10 px down, and none of that may reach the list.
    EXPECT_FLOAT_EQ(items->rect.anchoredPosition.y, 0);
    // The pages now sit 120 px to the left, so the list covers x up to 180 and the press at 150
    // still lands on it. The choice is made anew, and the pager must stay where the first drag
    // left it.
    Drag({150, 350}, {140, 150});  // mostly up: the list scrolls
    EXPECT_FLOAT_EQ(pages->rect.anchoredPosition.x, -120);
    EXPECT_LT(items->rect.anchoredPosition.y, -100);
}

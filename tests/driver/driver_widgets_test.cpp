// The driver reads widgets as a player sees them: what a node is, what it says,
// and whether it takes a tap now.
#include <gtest/gtest.h>

#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"
#include "platform/headless/Driver.h"
#include "platform/headless/Inspect.h"

namespace {

using Json = nlohmann::ordered_json;

// Both anchors are the same point, so r gives the exact size, and its position counts from the
// parent's zero corner, not from the screen's.
engine::Node* Place(engine::Node* parent, const std::string& name, engine::Rect r) {
    engine::Node* n = parent->AddChild(name);
    n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
    n->rect.anchoredPosition = {r.x, r.y};
    n->rect.sizeDelta = {r.w, r.h};
    return n;
}

TEST(DriverWidgets, ListFindAndTextReadTheWidgets) {
    headless::GameOptions g;
    g.firstScene = "Widgets";
    // Filled in by the scene builder, so it is null until Boot has loaded the scene. That is why
    // the click listener is added after Boot and not here.
    engine::Button* start = nullptr;
    int clicks = 0;
    g.setup = [&](engine::World& w) {
        w.RegisterScene("Widgets", [&](engine::World&, engine::Node& root) {
            engine::Node* b = Place(&root, "start_Button", {100, 100, 300, 100});
            b->AddComponent<engine::Image>();
            start = b->AddComponent<engine::Button>();
            // The text sits on a child node, which is what separates a node's own text from the
            // text it is read as.
            Place(b, "Label", {0, 0, 300, 100})->AddComponent<engine::Text>()->text = "Start";
            engine::Node* off = Place(&root, "off_Button", {100, 300, 300, 100});
            off->AddComponent<engine::Image>();
            off->AddComponent<engine::Button>()->interactable = false;
            // The colour tags are part of the expected text: the driver reports the string as it
            // is set, not as it looks when drawn.
            Place(&root, "Title", {0, 600, 720, 80})->AddComponent<engine::Text>()->text =
                "<color=#ff0000>Zin</color>dorra";
        });
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    start->onClick.AddListener([&] { ++clicks; });
    headless::Driver driver(game);

    struct Case {
        const char* path;
        const char* kind;
        bool interactable;
        Json text;
    };
    const Case cases[] = {
        {"start_Button", "button", true, nullptr},  // the label is its child, not its own text
        {"start_Button/Label", "text", false, "Start"},
        {"off_Button", "button", false, nullptr},
        {"Title", "text", false, "<color=#ff0000>Zin</color>dorra"},
    };
    Json list = driver.Handle(R"({"cmd":"list"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Stays null when no listed node has the path, and the is_object check then fails for that
        // case.
        Json found;
        for (auto& n : list["nodes"])
            if (n["path"] == c.path) found = n;
        ASSERT_TRUE(found.is_object());
        EXPECT_EQ(found["kind"], c.kind);
        EXPECT_EQ(found["interactable"], c.interactable);
        // Asking contains first treats a missing text like a null one and avoids operator[], which
        // would add the key to found.
        EXPECT_EQ(found.contains("text") ? found["text"] : Json(nullptr), c.text);
        // Building the request as an object and dumping it leaves the quoting of the path to the
        // JSON library.
        Json one = driver.Handle(Json{{"cmd", "find"}, {"path", c.path}}.dump());
        EXPECT_EQ(one["kind"], c.kind);
        EXPECT_EQ(one["interactable"], c.interactable);
    }
    // The text command looks further than list does: the same button has no text of its own in the
    // table above.
    EXPECT_EQ(driver.Handle(R"({"cmd":"text","path":"start_Button"})")["text"], "Start")
        << "a button reads its label";

    EXPECT_EQ(driver.Handle(R"({"cmd":"tap","path":"start_Button"})")["hit"], true);
    EXPECT_EQ(clicks, 1);
}

TEST(DriverWidgets, OneRuleSaysWhatANodeIsAndWhetherItTakesInput) {
    engine::World world({});
    // Made current before the tree is built from text, as there is no game here to set up a world.
    engine::World::SetCurrent(&world);
    // Each child stands for one kind of widget or one way of losing input. The group g switches
    // input off for the button inside it, while see only lets rays through, so its button still
    // takes input.
    auto tree = engine::Templates::BuildFromText(R"({"name":"Root","children":[
        {"name":"b","components":[{"type":"Image"},{"type":"Button"}],"children":[{"name":"Label","components":[{"type":"Text","text":"Start"}]}]},
        {"name":"off","components":[{"type":"Image"},{"type":"Button","interactable":false}]},
        {"name":"disabled","components":[{"type":"Image"},{"type":"Button"}]},
        {"name":"hidden","active":false,"components":[{"type":"Image"},{"type":"Button"}]},
        {"name":"g","components":[{"type":"CanvasGroup","interactable":false}],"children":[{"name":"b2","components":[{"type":"Button"}]}]},
        {"name":"see","components":[{"type":"CanvasGroup","blocksRaycasts":false}],"children":[{"name":"b3","components":[{"type":"Button"}]}]},
        {"name":"tog","components":[{"type":"Toggle"}]},
        {"name":"togOff","components":[{"type":"Toggle","interactable":false}]},
        {"name":"sl","components":[{"type":"Slider"}]},
        {"name":"bar","components":[{"type":"Scrollbar"}]},
        {"name":"sv","components":[{"type":"Image"},{"type":"ScrollRect"}]},
        {"name":"t","components":[{"type":"Text","text":"Hello"}]},
        {"name":"tRay","components":[{"type":"Text","text":"Tap me","raycast":true}]},
        {"name":"i","components":[{"type":"Image"}]},
        {"name":"r","components":[{"type":"RawImage"}]},
        {"name":"n"}]})",
                                                 "widgets");
    ASSERT_NE(tree, nullptr);
    // Ownership moves into the scene and tree is empty from here on, so the rest of the test works
    // through the returned pointer.
    engine::Node* root = world.sceneRoot().Adopt(std::move(tree));
    // The third way to switch a button off, by its component, beside interactable false and an
    // inactive node. It is done on the live tree, after building.
    root->Find("disabled")->GetComponent<engine::Button>()->SetEnabled(false);
    struct Case {
        const char* path;
        const char* kind;
        // own is the text on the node itself, and reads may come from a label below it. For b, own
        // has no value while reads is "Start".
        std::optional<std::string> own, reads;
        bool input;
    };
    // The widget decides the kind before the picture under it does: a button or scroll view with
    // an Image is not an "image". Being switched off or hidden changes input but not the kind, and
    // a Scrollbar counts as a slider.
    const Case cases[] = {
        {"b", "button", std::nullopt, "Start", true},  // a button reads its label
        {"b/Label", "text", "Start", "Start", false},
        {"off", "button", std::nullopt, std::nullopt, false},
        {"disabled", "button", std::nullopt, std::nullopt, false},
        {"hidden", "button", std::nullopt, std::nullopt, false},
        {"g/b2", "button", std::nullopt, std::nullopt, false},   // a canvas group turns input off
        {"see/b3", "button", std::nullopt, std::nullopt, true},  // seen through is not switched off
        {"tog", "toggle", std::nullopt, std::nullopt, true},
        {"togOff", "toggle", std::nullopt, std::nullopt, false},
        {"sl", "slider", std::nullopt, std::nullopt, true},
        {"bar", "slider", std::nullopt, std::nullopt, true},
        {"sv", "scroll", std::nullopt, std::nullopt, true},
        {"t", "text", "Hello", "Hello", false},  // a plain text takes no taps
        {"tRay", "text", "Tap me", "Tap me", false},
        {"i", "image", std::nullopt, std::nullopt, false},
        {"r", "rawimage", std::nullopt, std::nullopt, false},
        {"n", "node", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Node* n = root->Find(c.path);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(headless::Kind(*n), c.kind);
        EXPECT_EQ(headless::OwnText(*n), c.own);
        EXPECT_EQ(headless::ReadText(*n), c.reads);
        EXPECT_EQ(headless::TakesInput(*n), c.input);
        // Inspect has to agree with the single functions above. Its text is the node's own, so b
        // has none here although it reads as "Start".
        headless::NodeInfo info = headless::Inspect(*n);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.text, c.own);
        EXPECT_EQ(info.interactable, c.input);
    }
    // Cleared while world still exists, since world is a local and the pointer would dangle once
    // the test returns.
    engine::World::SetCurrent(nullptr);
}

}  // namespace

namespace {

TEST(DriverWidgets, ReportsWhatWidgetsShowBesideTheirText) {
    headless::GameOptions g;
    g.firstScene = "Looks";
    g.setup = [&](engine::World& w) {
        w.RegisterScene("Looks", [&](engine::World& world, engine::Node& root) {
            engine::Node* t = Place(&root, "auto", {0, 0, 100, 100});
            t->AddComponent<engine::Image>();
            t->AddComponent<engine::Toggle>()->InitIsOn(true);
            engine::Node* s = Place(&root, "volume", {0, 200, 300, 40});
            auto* slider = s->AddComponent<engine::Slider>();
            slider->InitValue(0.25f);
            engine::Node* f = Place(&root, "patience", {0, 300, 300, 40});
            auto* fill = f->AddComponent<engine::Image>();
            // Only a filled image reports its fillAmount as a value. The Image on "auto" keeps its
            // default type and so must report none.
            fill->type = engine::Image::Type::Filled;
            fill->fillAmount = 0.4f;
            engine::Node* m = Place(&root, "meat", {0, 400, 100, 100});
            auto sprite = std::make_shared<engine::Sprite>();
            // Only the last part of the path is expected in the answer, "meat_medium", without the
            // folders.
            sprite->path = "Texture/Game/meat/meat_medium";
            m->AddComponent<engine::Image>()->SetSprite(sprite);
            (void)world;
        });
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    headless::Driver driver(game);

    Json list = driver.Handle(R"({"cmd":"list"})");
    // Returns a copy of the entry, so indexing it with [] cannot change list. For an unknown path
    // it returns null, and looking up a field in that gives null again, which matches no expected
    // value.
    auto listed = [&](const std::string& path) {
        for (auto& n : list["nodes"])
            if (n["path"] == path) return n;
        return Json();
    };
    struct Case {
        const char* path;
        const char* field;
        Json value;
    };
    // 0.25 is exact in binary but 0.4 is not: 0.4f widened to double is about 0.400000006. The
    // fill case therefore passes only if the answer carries the short decimal and not the raw
    // widened float.
    const Case cases[] = {
        {"auto", "on", true},
        {"volume", "value", 0.25},
        {"patience", "value", 0.4},
        {"meat", "sprite", "meat_medium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(listed(c.path)[c.field], c.value);
        EXPECT_EQ(driver.Handle(Json{{"cmd", "find"}, {"path", c.path}}.dump())[c.field], c.value);
    }
    EXPECT_FALSE(listed("volume").contains("on"));
    EXPECT_FALSE(listed("auto").contains("value")) << "a plain image is no fill";

    // The toggle's state follows a tap.
    EXPECT_EQ(driver.Handle(R"({"cmd":"tap","path":"auto"})")["hit"], true);
    // Asked anew with find, because list was taken before the tap and still shows the toggle as
    // on.
    EXPECT_EQ(driver.Handle(R"({"cmd":"find","path":"auto"})")["on"], false);
}

TEST(DriverWidgets, NamesakesHaveOnePathEachAndThePlainNameIsTheOneShown) {
    // A seat that has held two guest types: the first guest is hidden, the second shown.
    headless::GameOptions g;
    g.firstScene = "Seat";
    int taps[3] = {0, 0, 0};
    g.setup = [&](engine::World& w) {
        w.RegisterScene("Seat", [&](engine::World&, engine::Node& root) {
            engine::Node* seat = Place(&root, "seat", {0, 0, 720, 400});
            for (int i = 0; i < 3; ++i) {
                // The three guests start at x 100, 300 and 500 and are 150 wide, so none covers
                // another and each tap can reach only one of them.
                engine::Node* guest = Place(seat, "guest", {100.f + 200.f * i, 100, 150, 150});
                guest->AddComponent<engine::Image>();
                // i is captured by value, so each button keeps its own index, while taps is shared
                // by reference.
                guest->AddComponent<engine::Button>()->onClick.AddListener([&taps, i] { ++taps[i]; });
                Place(guest, "name", {0, 0, 150, 40})->AddComponent<engine::Text>()->text =
                    "guest " + std::to_string(i);
                guest->SetActive(i != 0);
            }
        });
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    headless::Driver driver(game);

    std::vector<std::string> paths;
    const Json list = driver.Handle(R"({"cmd":"list"})");
    for (auto& n : list["nodes"])
        if (n["name"] == "guest") paths.push_back(n["path"]);
    // Numbers start at 1 and count the hidden guest too. The list leaves that one out but does not
    // renumber the others, so a path keeps its meaning when guests are shown or hidden.
    ASSERT_EQ(paths, (std::vector<std::string>{"seat/guest#2", "seat/guest#3"}));

    // Three numberings meet here: guest i counts in taps[i], is listed at paths[i - 1] and has the
    // path number i + 1. For i = 1 that is "seat/guest#2" with the text "guest 1".
    for (int i : {1, 2}) {
        SCOPED_TRACE(paths[i - 1]);
        Json found = driver.Handle(Json{{"cmd", "find"}, {"path", paths[i - 1]}}.dump());
        EXPECT_EQ(found["path"], paths[i - 1]);
        EXPECT_EQ(found["active"], true);
        EXPECT_EQ(driver.Handle(Json{{"cmd", "text"}, {"path", paths[i - 1]}}.dump())["text"],
                  "guest " + std::to_string(i));
        Json tap = driver.Handle(Json{{"cmd", "tap"}, {"path", paths[i - 1]}}.dump());
        EXPECT_EQ(tap["hit"], true) << tap.dump();
        EXPECT_EQ(taps[i], 1);
    }
    // The plain name reaches the first namesake shown; the hidden one only by its number.
    EXPECT_EQ(driver.Handle(R"({"cmd":"tap","path":"seat/guest"})")["hit"], true);
    // This was the second tap on that guest, after the one by its numbered path.
    EXPECT_EQ(taps[1], 2);
    EXPECT_EQ(taps[0], 0);
    Json hidden = driver.Handle(R"({"cmd":"find","path":"seat/guest#1"})");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["path"], "seat/guest#1");
    // There are only three namesakes, so number 4 is an error and does not fall back to another
    // guest.
    EXPECT_EQ(driver.Handle(R"({"cmd":"find","path":"seat/guest#4"})")["ok"], false);
    // A tap at a point names what it found by the same scheme.
    Json center = driver.Handle(R"({"cmd":"find","path":"seat/guest#2"})")["center"];
    // The centre goes back in just as find gave it. For this guest it is (375, 175), above the
    // name text, which covers y 100 to 140, so the guest itself is the target.
    EXPECT_EQ(driver.Handle(Json{{"cmd", "tap"}, {"at", center}}.dump())["target"], "seat/guest#2");
}

}  // namespace

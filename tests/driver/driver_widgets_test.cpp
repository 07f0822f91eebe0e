// The driver reads widgets as a player sees them: what a node is, what it says,
// and whether it takes a tap now.
#include <gtest/gtest.h>

#include "platform/engine/Widgets.h"
#include "platform/headless/Driver.h"
#include "platform/headless/Inspect.h"

namespace {

using Json = nlohmann::ordered_json;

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
    engine::Button* start = nullptr;
    int clicks = 0;
    g.setup = [&](engine::World& w) {
        w.RegisterScene("Widgets", [&](engine::World&, engine::Node& root) {
            engine::Node* b = Place(&root, "start_Button", {100, 100, 300, 100});
            b->AddComponent<engine::Image>();
            start = b->AddComponent<engine::Button>();
            Place(b, "Label", {0, 0, 300, 100})->AddComponent<engine::Text>()->text = "Start";
            engine::Node* off = Place(&root, "off_Button", {100, 300, 300, 100});
            off->AddComponent<engine::Image>();
            off->AddComponent<engine::Button>()->interactable = false;
            Place(&root, "Title", {0, 600, 720, 80})->AddComponent<engine::Text>()->text = "<color=#ff0000>Zin</color>dorra";
        });
    };
    headless::HeadlessGame game(std::move(g));
    game.Boot();
    start->onClick.AddListener([&] { ++clicks; });
    headless::Driver driver(game);

    struct Case { const char* path; const char* kind; bool interactable; Json text; };
    const Case cases[] = {
        {"start_Button", "button", true, nullptr},  // the label is its child, not its own text
        {"start_Button/Label", "text", false, "Start"},
        {"off_Button", "button", false, nullptr},
        {"Title", "text", false, "<color=#ff0000>Zin</color>dorra"},
    };
    Json list = driver.Handle(R"({"cmd":"list"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Json found;
        for (auto& n : list["nodes"])
            if (n["path"] == c.path) found = n;
        ASSERT_TRUE(found.is_object());
        EXPECT_EQ(found["kind"], c.kind);
        EXPECT_EQ(found["interactable"], c.interactable);
        EXPECT_EQ(found.contains("text") ? found["text"] : Json(nullptr), c.text);
        Json one = driver.Handle(Json{{"cmd", "find"}, {"path", c.path}}.dump());
        EXPECT_EQ(one["kind"], c.kind);
        EXPECT_EQ(one["interactable"], c.interactable);
    }
    EXPECT_EQ(driver.Handle(R"({"cmd":"text","path":"start_Button"})")["text"], "Start") << "a button reads its label";

    EXPECT_EQ(driver.Handle(R"({"cmd":"tap","path":"start_Button"})")["hit"], true);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// Templates: what a scene or popup file builds, and what a damaged one does not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"

using namespace engine;

// Turns JSON templates into node trees and checks what comes out, for sound input and for damaged
// input. A tree comes either from text held in the test or from a file written with Write and then
// named to Instantiate without its .json ending. Instantiate hangs the result under the world's
// scene root and gives back a plain pointer, while BuildFromText returns an owner that has to
// outlive the pointers taken from it. Complaints are read from logged_, so a test clears it before
// counting the lines of one step. The last test builds no tree and checks the sizes read from
// picture files.
class TemplateTest : public enginetest::EngineFixture {};

TEST_F(TemplateTest, BuildsNodesRectanglesAndWidgets) {
    // Written before the build because the Image below looks this sprite up while the tree is
    // made. The 64 by 32 given here comes back as the sprite's nativeSize.
    WriteSvg("Texture/UI/panel_cream.svg", 64, 32);
    auto owner = Templates::BuildFromText(R"({"name":"Popup","stretch":true,"children":[
        {"name":"Board","active":false,"rect":{"anchor":[0.5,0],"pivot":[0.5,0],"pos":[0,40],"size":[600,300],"scale":[2,2],"rot":90},
         "components":[{"type":"Image","sprite":"Texture/UI/panel_cream","color":"#ff000080","imageType":"filled",
                        "fillMethod":"radial360","fillAmount":0.25}]},
        {"name":"Title","components":[{"type":"Text","text":"Hi","size":44,"align":"MiddleCenter","color":"#3b2416","bold":true}]}]})",
                                          "popup");
    Node* n = owner.get();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name(), "Popup");
    // Popup has no "rect", so this upper anchor of 1,1 is the work of "stretch".
    EXPECT_EQ(n->rect.anchorMax, (Vec2{1, 1}));
    Node* board = n->Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(board->rect.anchorMin, (Vec2{0.5f, 0}));
    EXPECT_EQ(board->rect.anchoredPosition, (Vec2{0, 40}));
    EXPECT_EQ(board->rect.localScale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(board->rect.rotation, 90);
    auto* img = board->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->sprite->nativeSize, (Vec2{64, 32}));
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_EQ(img->fillMethod, Image::FillMethod::Radial360);
    // The last two hex digits of the colour are its alpha: 80 is 128, so 128/255, about 0.5.
    EXPECT_NEAR(img->color.a, 128 / 255.f, 1e-6);
    auto* text = n->Find("Title")->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hi");
    // In a Text component "size" is the font size, whereas in a "rect" it is width and height.
    EXPECT_FLOAT_EQ(text->fontSize, 44);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(text->bold);
    // The JSON does not mention raycast, so this is what a Text built from a template starts with.
    EXPECT_FALSE(text->raycast);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(TemplateTest, IncludesAreOverriddenAndPatched) {
    Write("Prefabs/UI/Button_Green.json", R"({"rect":{"size":[240,90]},
        "components":[{"type":"Image","color":"#00ff00"},{"type":"Button"}],
        "children":[{"name":"Label","components":[{"type":"Text","text":"OK","size":30}]}]})");
    // The first child overrides its include in four ways: new rect keys, components matched by
    // type, a "patch" addressed to the child named Label, and an extra child. The second child
    // includes the same file with no changes, for comparison.
    Write("Prefabs/UI/Shop.json", R"({"children":[
        {"template":"Prefabs/UI/Button_Green","name":"buy_Button","rect":{"pos":[10,20]},
         "components":[{"type":"Button","interactable":false},{"type":"CanvasGroup","alpha":0.5}],
         "patch":{"Label":{"components":[{"type":"Text","text":"Buy"}]}},
         "children":[{"name":"Badge"}]},
        {"template":"Prefabs/UI/Button_Green"}]})");
    Node* shop = Templates::Instantiate("Prefabs/UI/Shop", &world_.sceneRoot());
    ASSERT_NE(shop, nullptr);
    Node* buy = shop->Find("buy_Button");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->rect.sizeDelta, (Vec2{240, 90}));  // kept from the included file
    // The override names only "pos". It merges into the included rect key by key, which is why the
    // size above survives.
    EXPECT_EQ(buy->rect.anchoredPosition, (Vec2{10, 20}));
    int buttons = 0;
    // Counted by hand, since GetComponent returns a single button and would hide a duplicate.
    for (auto& c : buy->components()) buttons += dynamic_cast<Button*>(c.get()) != nullptr;
    EXPECT_EQ(buttons, 1) << "an override changes the included button, it does not add another";
    EXPECT_FALSE(buy->GetComponent<Button>()->interactable);
    // The included file has no CanvasGroup, so here the override adds a component instead of
    // changing one.
    ASSERT_NE(buy->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(buy->Find("Label")->GetComponent<Text>()->text, "Buy");
    // The patch gives only the text, and the font size of 30 from the included file stays.
    EXPECT_FLOAT_EQ(buy->Find("Label")->GetComponent<Text>()->fontSize, 30);
    EXPECT_NE(buy->Find("Badge"), nullptr);
    // The plain include is named after its file and keeps its own label.
    Node* plain = shop->Find("Button_Green");
    ASSERT_NE(plain, nullptr);
    // The patch for buy_Button must not leak into another use of the same file.
    EXPECT_EQ(plain->Find("Label")->GetComponent<Text>()->text, "OK");
    EXPECT_TRUE(logged_.empty());
}

TEST_F(TemplateTest, DamagedTemplatesAreLoggedAndBuildWhatTheyCan) {
    // The closing bracket and brace are left out, so the text does not parse and nothing is built,
    // not even the sound child "a".
    Write("Prefabs/UI/Broken.json", R"({"name":"Broken","children":[ {"name":"a"} )");
    Write("Prefabs/UI/List.json", R"([1, 2, 3])");
    // The include inside is refused, yet the outer node is still returned. Without that check the
    // build would never end.
    Write("Prefabs/UI/Loop.json", R"({"children":[{"template":"Prefabs/UI/Loop"}]})");
    // Four separate faults: an unknown component type, a font size that is not a number, an
    // include with no file, and a child that is not an object. Each costs only its own part of the
    // tree.
    Write("Prefabs/UI/Odd.json", R"({"name":"Odd","components":[
        {"type":"NoSuchWidget","x":1},
        {"type":"Text","text":"kept","size":"big"},
        {"type":"Image"}],
      "children":[{"template":"Prefabs/UI/Missing"},{"name":"after"},7]})");
    struct Case {
        const char* path;
        bool builds;
        const char* logged;  // a part of the line that says what went wrong
    };
    for (Case c :
         {Case{"Prefabs/UI/Broken", false, "malformed JSON"}, Case{"Prefabs/UI/List", false, "node object"},
          Case{"Prefabs/UI/Nowhere", false, "missing template resource: Prefabs/UI/Nowhere"},
          Case{"Prefabs/UI/Loop", true, "includes itself"}, Case{"Prefabs/UI/Odd", true, "NoSuchWidget"}}) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the count of one below belongs to this path alone.
        logged_.clear();
        Node* n = Templates::Instantiate(c.path, &world_.sceneRoot());
        EXPECT_EQ(n != nullptr, c.builds);
        EXPECT_EQ(LoggedContaining(c.logged), 1);
        if (n) n->Destroy();
    }
    // What was sound in the odd template is there; the bad field kept its default.
    Node* odd = Templates::Instantiate("Prefabs/UI/Odd", &world_.sceneRoot());
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponent<Text>()->text, "kept");
    EXPECT_FLOAT_EQ(odd->GetComponent<Text>()->fontSize, 30);
    EXPECT_NE(odd->GetComponent<Image>(), nullptr);
    EXPECT_NE(odd->Find("after"), nullptr);
    // The missing include and the 7 leave no empty nodes behind, so "after" is the only child.
    EXPECT_EQ(odd->childCount(), 1);
    // A missing resource is reported once, not on every use.
    logged_.clear();
    // The loop above has already asked for this path and had it reported, so this second request
    // must be silent.
    Templates::Instantiate("Prefabs/UI/Nowhere", &world_.sceneRoot());
    EXPECT_EQ(LoggedContaining("Prefabs/UI/Nowhere"), 0);
}

TEST_F(TemplateTest, MissingSpriteLeavesNoneWithOneLogLine) {
    // The template is made in memory, without a file. Two images name the same absent sprite, and
    // that must still give one line, not two.
    Node* n = Templates::Instantiate(std::make_shared<Template>(Template{"t", R"({"children":[
        {"name":"a","components":[{"type":"Image","sprite":"Texture/Icon/gone"}]},
        {"name":"b","components":[{"type":"Image","sprite":"Texture/Icon/gone"}]}]})"}),
                                     &world_.sceneRoot());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Find("a")->GetComponent<Image>()->sprite, nullptr);
    EXPECT_EQ(LoggedContaining("Texture/Icon/gone"), 1);
    world_.Layout();  // a plain rectangle is drawn instead
    // One entry for each of the two images; the nodes without widgets add nothing.
    EXPECT_EQ(world_.drawList().size(), 2u);
}

namespace game {
// A component from outside the engine's namespace. Templates call it by its class name alone,
// "CookTimer", without "game".
struct CookTimer : Behaviour {
    float seconds = 0;
    void ReadTemplate(const nlohmann::json& j) { seconds = j.value("seconds", 0.f); }
};
}  // namespace game

TEST_F(TemplateTest, GameClassesRegisteredFromCodeAreBuilt) {
    // Has to come before Instantiate: a type that is not registered when the tree is built is
    // logged and left out.
    RegisterComponents<game::CookTimer>();
    Node* n = Templates::Instantiate(
        std::make_shared<Template>(Template{"t", R"({"components":[{"type":"CookTimer","seconds":12.5}]})"}),
        &world_.sceneRoot());
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->GetComponent<game::CookTimer>(), nullptr);
    EXPECT_FLOAT_EQ(n->GetComponent<game::CookTimer>()->seconds, 12.5f);
}

TEST_F(TemplateTest, ImageSizesComeFromTheFileItself) {
    // The length is passed because the bytes contain zeros, and a plain C string would end at the
    // first one. Width and height are the last eight bytes, high byte first: 01 2c is 256 + 44 =
    // 300.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x96", 24);
    struct Case {
        const char* name;
        std::string bytes;
        // Empty when the file gives no usable size.
        std::optional<engine::Vec2> size;
    };
    // Width and height count only on the svg tag itself, in either order and either kind of
    // quotes, with spaces and a px ending allowed. Names that merely end the same way, such as
    // stroke-width and data-height, must not match. A zero width, or no width and height at all,
    // falls back on the last two viewBox numbers, so "0,0,8,4" gives 8 by 4. A width alone with no
    // viewBox gives no size.
    const Case cases[] = {
        {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)",
         engine::Vec2{64, 32}},
        {"spaced.svg", "<svg width = '40.5'\n height='20'>", engine::Vec2{40.5f, 20}},
        {"stroke.svg", R"(<svg stroke-width="3" width="10" height="12">)", engine::Vec2{10, 12}},
        {"box.svg", R"(<?xml version="1.0"?><svg viewBox="0 0 300 150"><rect width="5" height="5"/></svg>)",
         engine::Vec2{300, 150}},
        {"zero.svg", R"(<svg width="0" height="5" viewBox="0,0,8,4">)", engine::Vec2{8, 4}},
        {"bare.svg", "<svg><rect width=\"5\" height=\"5\"/></svg>",
         std::nullopt},  // a child's size is not the picture's
        {"half.svg", R"(<svg width="10">)", std::nullopt},
        {"units.svg", R"(<svg width="100px" height="40px">)", engine::Vec2{100, 40}},
        {"lines.svg", "<svg\n  height=\"30\"\n  width=\"60\"\n>", engine::Vec2{60, 30}},
        {"lookalike.svg", R"(<svg data-height="9" width="20" height="10">)", engine::Vec2{20, 10}},
        {"pic.png", png, engine::Vec2{300, 150}},
        {"text.svg", "hello", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        auto size = engine::ReadImageSize((dir_ / c.name).string());
        // An assertion, not an expectation: the lines below read c.size, which is only allowed
        // when both sides hold a value.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x);
            EXPECT_FLOAT_EQ(size->y, c.size->y);
        }
    }
}

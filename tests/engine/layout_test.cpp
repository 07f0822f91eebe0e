// Where things end up: canvas size from the screen, grids and lists, coloured text.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"

using namespace engine;

class LayoutTest : public enginetest::EngineFixture {
protected:
    Node* Build(const std::string& json) {
        auto tree = Templates::BuildFromText(json, "test tree");
        return tree ? world_.sceneRoot().Adopt(std::move(tree)) : nullptr;
    }
};

// The scale is the screen's ratio to the 720 x 1280 design, blended on a log scale from width
// (match 0) to height (match 1), and the canvas is the screen divided by it. 1080 / 720 gives 1.5,
// so 1280 becomes 853.333; at match 1 the scale is 1280 / 1280 and the screen size stays. For 1280
// x 720 at match 1 it is 0.5625, and 1280 / 0.5625 = 2275.556.
TEST_F(LayoutTest, CanvasScalerFollowsTheMatchRule) {
    struct Case {
        Vec2 screen;
        float match;
        Vec2 canvas;
    };
    for (Case c : {Case{{720, 1280}, 0, {720, 1280}},       // the design size itself
                   Case{{1440, 2560}, 0.5f, {720, 1280}},   // same shape, twice as large
                   Case{{1080, 1280}, 0, {720, 853.333f}},  // wider: width decides
                   Case{{1080, 1280}, 1, {1080, 1280}},     // wider: height decides
                   Case{{720, 720}, 0.5f, {960, 960}},      // square: exp(lerp(0, log 0.5625, 0.5)) = 0.75
                   Case{{1280, 720}, 1, {2275.556f, 1280}}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                     std::to_string(c.match));
        world_.screenSize = c.screen;
        Node* n = world_.CreateNode("Canvas");
        auto* s = n->AddComponent<CanvasScaler>();
        s->matchWidthOrHeight = c.match;
        s->Apply();
        EXPECT_NEAR(world_.canvasSize().x, c.canvas.x, 0.01);
        EXPECT_NEAR(world_.canvasSize().y, c.canvas.y, 0.01);
        n->Destroy();
    }
    world_.screenSize = {0, 0};  // a minimised window keeps the last canvas
    // The last loop case left the canvas 2275.556 wide; a zero screen gives no usable ratio, so
    // Apply must leave that value alone.
    auto* s = world_.CreateNode("Canvas")->AddComponent<CanvasScaler>();
    s->Apply();
    EXPECT_NEAR(world_.canvasSize().x, 2275.556f, 0.01);
}

// Flexible fits as many columns as it can: 3 x 100 plus 2 x 10 is 320 of the 330 left inside the
// padding, so the fourth cell wraps to y 5 + 50 + 10 = 65. UpperRight fills the same two columns
// from the right. Vertical fills down before across. UpperCenter shifts the 210 wide block by half
// of the spare 120, from x 10 to 70.
TEST_F(LayoutTest, GridPlacesActiveChildrenFromItsStartCorner) {
    struct Case {
        const char* fields;
        std::vector<Vec2> topLefts;  // canvas positions of the five cells, in child order
    };
    // A 340 x 300 grid at the canvas origin, cells 100 x 50, spacing 10, padding 10 left and 5 top;
    // five children, the third inactive and so skipped.
    const Case cases[] = {
        {R"("constraint":"flexible")", {{10, 5}, {120, 5}, {230, 5}, {10, 65}}},
        {R"("constraint":"fixedColumnCount","constraintCount":2)", {{10, 5}, {120, 5}, {10, 65}, {120, 65}}},
        {R"("constraint":"fixedColumnCount","constraintCount":2,"startCorner":"UpperRight")",
         {{120, 5}, {10, 5}, {120, 65}, {10, 65}}},
        {R"("constraint":"fixedRowCount","constraintCount":2,"startAxis":"vertical")",
         {{10, 5}, {10, 65}, {120, 5}, {120, 65}}},
        {R"("constraint":"fixedColumnCount","constraintCount":2,"childAlignment":"UpperCenter")",
         {{70, 5}, {180, 5}, {70, 65}, {180, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string kids;
        for (int i = 0; i < 5; ++i)
            kids += std::string(i ? "," : "") + "{\"name\":\"c" + std::to_string(i) + "\"" +
                    (i == 2 ? ",\"active\":false" : "") + "}";
        Node* g = Build(R"({"name":"Grid","rect":{"anchor":[0,0],"pivot":[0,0],"size":[340,300]},
            "components":[{"type":"GridLayoutGroup","cellSize":[100,50],"spacing":[10,10],"padding":[10,0,5,0],)" +
                        std::string(c.fields) + "}],\"children\":[" + kids + "]}");
        ASSERT_NE(g, nullptr);
        world_.Layout();
        // k counts placed cells and i counts children; they part at the inactive child, which has
        // no entry in topLefts.
        int k = 0;
        for (int i = 0; i < 5; ++i) {
            if (i == 2) continue;
            Rect r = g->Find("c" + std::to_string(i))->layoutRect();
            EXPECT_EQ((Vec2{r.x, r.y}), c.topLefts[k]) << "child " << i;
            EXPECT_EQ((Vec2{r.w, r.h}), (Vec2{100, 50}));
            ++k;
        }
        g->Destroy();
    }
}

TEST_F(LayoutTest, ListContentGrowsWithItsItemsAndScrollsToTheEnd) {
    // Content is anchored across the view's full width with no extra size, so it is 300 wide, and
    // childControlWidth stretches the 50 wide items to match. Its height starts at 0 and comes
    // from the fitter.
    Node* root = Build(R"({"name":"List","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,400]},
        "components":[{"type":"Image"},{"type":"ScrollRect","content":"Content","horizontal":false}],
        "children":[{"name":"Content","rect":{"anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],"size":[0,0]},
          "components":[{"type":"VerticalLayoutGroup","spacing":10,"padding":[0,0,20,20],"childControlWidth":true},
                        {"type":"ContentSizeFitter","verticalFit":"preferred"}]}]})");
    ASSERT_NE(root, nullptr);
    Node* content = root->Find("Content");
    for (int i = 0; i < 6; ++i) {
        Node* item = content->AddChild("Item" + std::to_string(i));
        item->rect.sizeDelta = {50, 100};
    }
    world_.Layout();
    // 20 + 6 * 100 + 5 * 10 + 20
    EXPECT_FLOAT_EQ(content->localSize().y, 690);
    EXPECT_FLOAT_EQ(content->localSize().x, 300);
    // Two items of 100, each followed by a gap of 10, come before it: 20 + 2 * 110 = 240.
    Rect third = content->Find("Item2")->layoutRect();
    EXPECT_EQ(third, (Rect{0, 240, 300, 100}));

    auto* scroll = root->GetComponent<ScrollRect>();
    // 0 is the bottom of the list. The content's end then meets the view's at 400, and the 20 of
    // bottom padding lies between it and the last item.
    scroll->SetVerticalNormalizedPosition(0);
    world_.Layout();
    Rect last = content->Find("Item5")->layoutRect();
    EXPECT_FLOAT_EQ(last.y + last.h + 20, 400) << "the last item ends at the bottom of the view";

    content->Find("Item5")->SetActive(false);
    content->Find("Item4")->SetActive(false);
    world_.Layout();
    // Hidden items give up their gaps as well: 690 - 2 * 110 = 470.
    EXPECT_FLOAT_EQ(content->localSize().y, 470);
}

// Six hex digits mean opaque, eight carry alpha. A closing tag goes back to the colour outside it,
// not to the base, as the c after the nested b shows. An unclosed tag colours the rest, and a
// closing tag without a valid opening one stays text, so the broken case is a single span.
TEST_F(LayoutTest, RichTextColourTags) {
    Color base = Color::Hex(0x3b2416);
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, uint32_t>> spans;  // text and colour (0xRRGGBBAA)
    };
    const Case cases[] = {
        {"plain", {{"plain", 0x3b2416ff}}},
        {"Earn <color=#ff0000>500</color> coins",
         {{"Earn ", 0x3b2416ff}, {"500", 0xff0000ff}, {" coins", 0x3b2416ff}}},
        {"<color=#00ff0080>half</color>", {{"half", 0x00ff0080}}},
        {"<color=#0000ff>a<color=#ff0000>b</color>c</color>",
         {{"a", 0x0000ffff}, {"b", 0xff0000ff}, {"c", 0x0000ffff}}},
        // Broken tags stay as text rather than eating what follows.
        {"<color=#zz>x</color>", {{"<color=#zz>x</color>", 0x3b2416ff}}},
        {"<color=#ff0000>open", {{"open", 0xff0000ff}}},
    };
    auto hex = [](const Color& c) {
        // Rounding rather than truncating brings a byte back exactly, even if 128 / 255 held as a
        // float and multiplied by 255 falls just under 128.
        auto b = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
        return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto spans = ParseRichText(c.text, base);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].first);
            EXPECT_EQ(hex(spans[i].color), c.spans[i].second);
        }
    }
    // A Text with rich text off shows the tags.
    Node* n = Build(
        R"({"name":"T","components":[{"type":"Text","text":"<color=#ff0000>x</color>","rich":false}]})");
    world_.Layout();
    ASSERT_EQ(world_.drawList().size(), 1u);
    EXPECT_EQ(world_.drawList()[0].spans.at(0).text, "<color=#ff0000>x</color>");
    n->Destroy();
}

namespace {
// Counts how often the layout pass reaches its node.
struct CountingFitter : Component, ISizeFitter {
    int* passes;
    explicit CountingFitter(int* p) : passes(p) {}
    void FitSize(Node&, Vec2) override { ++*passes; }
};
struct NullRenderer : IRenderer {
    int frames = 0;
    size_t commands = 0;
    void Draw(const DrawList& list, Vec2) override {
        ++frames;
        commands = list.size();
    }
    bool SaveScreenshot(const std::string&) override { return false; }
};
}  // namespace

TEST_F(LayoutTest, WithoutARendererTheTreeIsLaidOutOnlyWhenAPlacementIsAskedFor) {
    int passes = 0;
    Node* box = world_.CreateNode("Box");
    box->AddComponent<CountingFitter>(&passes);
    box->AddComponent<Image>();
    box->rect.sizeDelta = {200, 100};
    world_.StepFrames(120);
    EXPECT_EQ(passes, 0) << "no one asked: frames lay nothing out";

    EXPECT_FLOAT_EQ(box->layoutRect().w, 200);
    EXPECT_EQ(passes, 1);
    box->localSize();
    box->CanvasCenter();
    EXPECT_EQ(passes, 1) << "placements are kept until the next frame";

    // What changed since is seen by the next ask after a frame, also by a tap.
    box->rect.sizeDelta = {300, 100};
    // Kept placements expire with the frame, not with the change to rect, so the Step is needed
    // before asking for the new width.
    world_.Step(1.f / 60);
    EXPECT_FLOAT_EQ(box->localSize().x, 300);
    EXPECT_EQ(passes, 2);
    world_.Step(1.f / 60);
    // 140 right of the centre lies within the new half width of 150 but outside the old 100. The
    // frame before it dropped the placements, so the hit test itself causes the third pass.
    EXPECT_EQ(world_.HitTest({360 + 140, 640}), box);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(world_.drawList().size(), 1u);

    // With a renderer every frame is laid out and drawn, as before.
    auto renderer = std::make_shared<NullRenderer>();
    world_.SetRenderer(renderer);
    // Counting starts afresh, so five frames must give exactly five passes: drawing uses the
    // frame's one layout rather than adding its own.
    passes = 0;
    world_.StepFrames(5);
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(renderer->frames, 5);
    EXPECT_EQ(renderer->commands, 1u);
}

// The motion and layout helpers: what each does to its node over time, and that a
// still one leaves the world's "animating" hint clear.
#include "presentation/Motion.h"

#include <gtest/gtest.h>

#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "presentation/Settings.h"
#include "support/GameHarness.h"
#include "support/TestWorld.h"

namespace {

constexpr float kFrame = 1.f / 60;

class Motion : public ::testing::Test {
protected:
    zt::TestWorld tw_;
    engine::World& w = tw_.world();
    engine::Node* Make(const char* name) { return w.CreateNode(name); }
};

TEST_F(Motion, ScalerMatchesHeightOnTallScreensUnlessForced) {
    struct Case {
        engine::Vec2 screen;
        bool force;
        float match;
    };
    // The scaler starts at 0.5 so "left alone" is visible.
    for (Case c : {Case{{1080, 2400}, false, 1}, Case{{1080, 1920}, false, 1}, Case{{1200, 1920}, false, 0},
                   Case{{1080, 2400}, true, 0.5f}, Case{{1200, 1920}, true, 0.5f}}) {
        w.screenSize = c.screen;
        engine::Node* n = Make("Canvas");
        auto* scaler = n->AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;
        auto* d = new DynamicUIResolution;
        d->force = c.force;
        n->AttachComponent(std::unique_ptr<engine::Component>(d), typeid(DynamicUIResolution));
        w.Step(kFrame);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match)
            << c.screen.x << "x" << c.screen.y << " " << c.force;
        EXPECT_FLOAT_EQ(d->ratio, c.screen.y / c.screen.x);
        n->Destroy();
        w.Step(kFrame);
    }
}

TEST_F(Motion, ScalerFollowsAWindowResize) {
    w.screenSize = {1080, 2400};
    engine::Node* n = Make("Canvas");
    auto* scaler = n->AddComponent<engine::CanvasScaler>();
    n->AddComponent<DynamicUIResolution>();
    w.Step(kFrame);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    w.screenSize = {1600, 1000};  // the player made the window wide
    w.Step(kFrame);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    // The scale is the one for the new match in the same frame, not a frame late.
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), engine::CanvasScaler::ScaleFactor({1600, 1000}, {720, 1280}, 0));
}

TEST_F(Motion, GridCellsGrowWithTheGridsRectangle) {
    engine::Node* n = Make("Grid");
    n->SetSize({1770, 630});
    auto* grid = n->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {200, 100};
    grid->spacing = {20, 10};
    auto* d = n->AddComponent<DynamicGridLand>();
    EXPECT_EQ(grid->cellSize, (engine::Vec2{300, 150}));
    EXPECT_EQ(grid->spacing, (engine::Vec2{30, 15}));
    // Each axis on its own; and from the designed sizes, not from the last result.
    n->SetSize({1180, 840});
    w.StepFrames(2);  // the new rectangle is laid out at the end of the frame it was set in
    EXPECT_EQ(d->screenRect, (engine::Vec2{1180, 840}));
    EXPECT_EQ(grid->cellSize, (engine::Vec2{200, 200}));
    EXPECT_EQ(grid->spacing, (engine::Vec2{20, 20}));

    engine::Node* p = Make("Portrait");
    p->SetSize({310, 1660});
    auto* pg = p->AddComponent<engine::GridLayoutGroup>();
    pg->cellSize = {100, 100};
    p->AddComponent<DynamicGridPotrait>();
    EXPECT_EQ(pg->cellSize, (engine::Vec2{50, 200}));
}

TEST_F(Motion, ScrollingTextureWrapsAndTheHintFollowsMovement) {
    w.SetCanvasSize({1000, 2000});
    engine::Node* n = Make("Background");
    auto* raw = n->AddComponent<engine::RawImage>();
    auto* uv = n->AddComponent<UVAnimation>();
    uv->speed = {0.6f, 0};
    uv->width = 0.5f;
    // 0.6 a second for 2 s is 1.2, which shows as 0.2.
    for (int i = 0; i < 4; ++i) uv->Advance(0.5f);
    EXPECT_NEAR(uv->offset.x, 0.2f, 1e-5f);
    EXPECT_NEAR(raw->uvRect.x, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(raw->uvRect.h, 1.f);  // 0.5 wide on a 1:2 canvas
    uv->speed = {-0.6f, 0};
    for (int i = 0; i < 4; ++i) uv->Advance(0.5f);
    EXPECT_NEAR(uv->offset.x, -1.f, 1e-5f);  // -1 itself stays
    uv->Advance(0.5f);
    EXPECT_NEAR(uv->offset.x, -0.3f, 1e-5f);
    uv->ratio = false;
    uv->Advance(0);
    EXPECT_FLOAT_EQ(raw->uvRect.h, 1.f);

    w.Step(kFrame);
    EXPECT_TRUE(w.IsAnimating());
    uv->speed = {};
    w.Step(kFrame);
    EXPECT_FALSE(w.IsAnimating());
    uv->speed = {0.1f, 0};
    w.time.timeScale = 0;  // a paused game moves nothing
    w.Step(kFrame);
    EXPECT_FALSE(w.IsAnimating());
    w.time.timeScale = 1;
    n->SetActive(false);
    w.Step(kFrame);
    EXPECT_FALSE(w.IsAnimating());
}

TEST_F(Motion, PingPongScaleGrowsShrinksAndRestarts) {
    engine::Node* n = Make("Badge");
    auto* s = n->AddComponent<ScaleAnimation>();
    s->start = {1, 1};
    s->end = {1.2f, 1.2f};
    s->duration = 0.5f;
    struct Step {
        float dt;
        float scale;
    };
    // 0.25 s in: halfway up; 0.5 s: top (the way back begins); 0.75 s: halfway down;
    // 1 s: back to 1 and the count starts over.
    for (Step st :
         {Step{0.25f, 1.1f}, Step{0.25f, 1.2f}, Step{0.25f, 1.1f}, Step{0.25f, 1.f}, Step{0.25f, 1.1f}}) {
        s->Advance(st.dt);
        EXPECT_NEAR(n->rect.localScale.x, st.scale, 1e-5f);
    }
    EXPECT_NEAR(s->t, 0.5f, 1e-5f);
    s->SetPlay(false);
    EXPECT_EQ(n->rect.localScale, s->start);
    w.Step(kFrame);
    EXPECT_FALSE(w.IsAnimating());
    EXPECT_EQ(n->rect.localScale, s->start);
}

TEST_F(Motion, FadeRunsOnceThenHidesOrRepeats) {
    engine::Node* n = Make("Flash");
    auto* img = n->AddComponent<engine::Image>();
    auto* f = n->AddComponent<FadeAnimation>();
    f->duration = 1;
    f->ac.keys = {{0, 1}, {1, 0}};
    f->Advance(0.25f);
    EXPECT_FLOAT_EQ(img->color.a, 0.75f);
    f->Advance(1.f);  // past the end: starts over, still shown
    EXPECT_EQ(f->t, 0);
    EXPECT_TRUE(n->activeSelf());
    f->trunOff = true;
    f->Advance(1.5f);
    EXPECT_FALSE(n->activeSelf());

    n->SetActive(true);
    f->Advance(0.5f);
    f->SetPlay(false);
    EXPECT_EQ(img->color, engine::Color::White());
    f->SetPlay(true);
    EXPECT_EQ(f->t, 0);
}

TEST_F(Motion, TweenMovesByItsOffsetAndRotationTurns) {
    engine::Node* n = Make("Arrow");
    n->SetAnchoredPosition({10, 20});
    auto* t = n->AddComponent<TweenAnimation>();
    t->offset = {0, -40};
    auto* r = n->AddComponent<RotateAnimation>();
    w.Step(0.25f);  // Start reads the position; the first update moves a quarter of the way
    EXPECT_EQ(t->end, (engine::Vec2{10, -20}));
    EXPECT_NEAR(n->rect.anchoredPosition.y, 10.f, 1e-4f);
    EXPECT_NEAR(n->rect.rotation, -7.5f, 1e-4f);  // -30 a second turns clockwise
    t->Advance(0.8f);                             // past the end: this frame only starts over
    EXPECT_EQ(t->t, 0);
    EXPECT_NEAR(n->rect.anchoredPosition.y, 10.f, 1e-4f);
    t->TurnOn(false);
    EXPECT_FALSE(n->activeSelf());
    (void)r;
}

// With reduced motion every helper holds its node at rest for as long as it would have
// moved it: the pattern, the pulse, the turn and the glide stand still, a fade is shown
// whole (and a one-time one still goes when its time is up).
TEST_F(Motion, ReducedMotionHoldsEveryHelperAtRest) {
    engine::World::SetCurrent(&w);
    settings::SetReducedMotion(true);
    engine::Node* bg = Make("Background");
    bg->AddComponent<engine::RawImage>();
    auto* uv = bg->AddComponent<UVAnimation>();
    uv->speed = {0.6f, 0};
    engine::Node* badge = Make("Badge");
    auto* pulse = badge->AddComponent<ScaleAnimation>();
    pulse->start = {1, 1};
    pulse->end = {1.2f, 1.2f};
    pulse->duration = 0.5f;
    engine::Node* wheel = Make("Wheel");
    wheel->AddComponent<RotateAnimation>();
    engine::Node* arrow = Make("Arrow");
    arrow->SetAnchoredPosition({10, 20});
    arrow->AddComponent<TweenAnimation>()->offset = {0, -40};
    engine::Node* flash = Make("Flash");
    auto* img = flash->AddComponent<engine::Image>();
    auto* fade = flash->AddComponent<FadeAnimation>();
    fade->duration = 1;
    fade->trunOff = true;
    fade->ac.keys = {{0, 0}, {0.5f, 1}, {1, 0}};
    for (int f = 0; f < 50; ++f) {  // most of a second
        w.Step(kFrame);
        EXPECT_EQ(uv->offset.x, 0.f);
        EXPECT_EQ(badge->rect.localScale, (engine::Vec2{1, 1}));
        EXPECT_EQ(wheel->rect.rotation, 0.f);
        EXPECT_EQ(arrow->rect.anchoredPosition, (engine::Vec2{10, 20}));
        EXPECT_EQ(img->color.a, 1.f);
    }
    w.Step(0.5f);
    EXPECT_FALSE(flash->activeSelf()) << "a one-time fade still ends";
    settings::SetReducedMotion(false);
    w.Step(0.25f);
    EXPECT_NE(wheel->rect.rotation, 0.f) << "moves again with the setting off";
}

TEST_F(Motion, SidewaysDragsInAListGoToThePagedView) {
    // Pages: a sideways scroll view; in it, a vertical list with more content than fits.
    w.SetCanvasSize({720, 1280});
    engine::Node* pages = Make("NestedScrollManager");
    pages->Stretch();
    pages->AddComponent<engine::Image>();
    auto* outer = pages->AddComponent<engine::ScrollRect>();
    outer->vertical = false;
    engine::Node* strip = pages->AddChild("Strip");
    strip->SetAnchors({0, 0}, {0, 1});
    strip->rect.pivot = {0, 0.5f};
    strip->SetSize({2160, 0});
    outer->content = strip;
    engine::Node* list = strip->AddChild("List");
    list->SetAnchors({0, 0}, {0, 1});
    list->rect.pivot = {0, 0.5f};
    list->SetSize({720, 0});
    list->AddComponent<engine::Image>();
    engine::Node* items = list->AddChild("Items");
    items->SetAnchors({0, 0}, {1, 0});
    items->rect.pivot = {0.5f, 0};
    items->SetSize({0, 4000});
    auto* inner = new ScrollScript;
    inner->horizontal = false;
    inner->content = items;
    list->AttachComponent(std::unique_ptr<engine::Component>(inner), typeid(ScrollScript));
    ASSERT_EQ(inner->pagedView(), pages);

    auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
        w.input.QueuePointer({engine::RawPointerEvent::Down, from});
        w.Step(kFrame);
        for (int i = 1; i <= 5; ++i) {
            w.input.QueuePointer({engine::RawPointerEvent::Move, engine::Lerp(from, to, i / 5.f)});
            w.Step(kFrame);
        }
        w.input.QueuePointer({engine::RawPointerEvent::Up, to});
        w.Step(kFrame);
    };
    const float stripX = strip->rect.anchoredPosition.x;
    const float itemsY = items->rect.anchoredPosition.y;
    drag({500, 600}, {200, 650});  // mostly sideways
    EXPECT_LT(strip->rect.anchoredPosition.x, stripX);
    EXPECT_EQ(items->rect.anchoredPosition.y, itemsY);
    outer->StopMovement();
    const float stripAfter = strip->rect.anchoredPosition.x;
    drag({300, 900}, {330, 500});  // mostly up
    EXPECT_NE(items->rect.anchoredPosition.y, itemsY);
    EXPECT_NEAR(strip->rect.anchoredPosition.x, stripAfter, 60.f);  // only the elastic settling
    EXPECT_FALSE(inner->passingToParent());
}

TEST_F(Motion, ImageToggleSwitchesItsTwoLists) {
    engine::Node* n = Make("Sound");
    auto* toggle = n->AddComponent<engine::Toggle>();
    auto* on = n->AddChild("On")->AddComponent<engine::Image>();
    auto* off = n->AddChild("Off")->AddComponent<engine::Image>();
    auto* v = new VorrelToggle;
    v->activePaths = {"On", "Missing"};
    v->hidePaths = {"Off"};
    n->AttachComponent(std::unique_ptr<engine::Component>(v), typeid(VorrelToggle));
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
}

}  // namespace

namespace {

// The title fades in and then stands still: nothing keeps the window awake.
TEST(MotionInScenes, TitleFadesInThenLetsTheWindowSleep) {
    zt::HarnessOptions o;
    o.firstScene = "Title";
    zt::GameHarness h(o);
    h.StepFrames(2);
    EXPECT_TRUE(h.world().IsAnimating());
    engine::Node* fade = h.Find("Canvas/fadeIn");
    ASSERT_TRUE(fade);
    h.StepSeconds(0.6);
    EXPECT_FALSE(fade->activeSelf());
    h.StepFrames(1);
    EXPECT_FALSE(h.world().IsAnimating());
}

}  // namespace

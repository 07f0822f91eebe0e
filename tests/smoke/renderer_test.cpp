// What the renderer puts into pixels, on a software surface (no display needed).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/engine/Log.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCommon.h"

namespace {

using engine::Color;
using engine::DrawCommand;

// A 72 x 128 picture of the 720 x 1280 canvas: one pixel is ten design pixels.
class RendererTest : public ::testing::Test {
protected:
    // Runs before each test. The order matters: the software renderer draws straight into the
    // surface's memory, and the painter works through that renderer, so each is built on the one
    // before. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(sdlbackend::InitVideo(true));
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 72, 128, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        painter_ = std::make_unique<sdlbackend::Painter>(renderer_);
        // The process id in the name keeps test processes that run side by side from writing into,
        // or removing, each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("zindorra-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // Takes things down in the reverse of the order SetUp made them: the painter while its
    // renderer still lives, then the renderer, and the surface it draws into after that.
    void TearDown() override {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        sdlbackend::QuitVideo();
        std::filesystem::remove_all(dir_);
    }
    // Paints the whole list at one tenth of the design size: 72 / 720 and 128 / 1280 are both 0.1,
    // so no bars are left over. SDL may queue draw calls, so the flush is needed before At() reads
    // the surface's memory.
    void Paint(const engine::DrawList& list) {
        painter_->Paint(list, {720, 1280}, sdlbackend::FitCanvas({720, 1280}, surface_->w, surface_->h));
        SDL_RenderFlush(renderer_);
    }
    // The pitch is in bytes and a pixel takes four of them, hence the division by 4. The mask
    // drops the alpha byte, so results compare directly with 0xRRGGBB values.
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xFFFFFF;
    }
    // A white square SVG of 100 x 100 design pixels.
    engine::SpritePtr WhiteSquare() {
        auto file = dir_ / "white.svg";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before a painter tries to load it. White is useful because multiplying it by a tint
        // gives exactly the tint.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                               "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>";
        auto s = std::make_shared<engine::Sprite>();
        s->file = file.string();
        s->path = "white";
        s->nativeSize = {100, 100};
        s->isSvg = true;
        return s;
    }
    // The box itself starts at (0, 0) and only the transform moves it into place. A test can
    // therefore replace toCanvas to turn or scale the same box without touching its size.
    static DrawCommand Solid(engine::Rect r, Color c) {
        DrawCommand d;
        d.kind = DrawCommand::Solid;
        d.local = {0, 0, r.w, r.h};
        d.toCanvas = engine::Affine::Translate({r.x, r.y});
        d.color = c;
        return d;
    }
    // Builds on Solid for the box, position and colour, then changes the kind. The colour acts as
    // the sprite's tint, and white leaves the picture as it is.
    static DrawCommand SpriteCmd(engine::SpritePtr s, engine::Rect r, Color tint = Color::White()) {
        DrawCommand d = Solid(r, tint);
        d.kind = DrawCommand::Sprite;
        d.sprite = std::move(s);
        return d;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Reset by hand in TearDown, since members are destroyed only after TearDown has already freed
    // the renderer.
    std::unique_ptr<sdlbackend::Painter> painter_;
    std::filesystem::path dir_;
};

TEST_F(RendererTest, SolidsAndSpritesBlendAndClip) {
    // Covers pixel rows 0 to 31, and the faded sprite below it covers rows 32 to 63, so the probes
    // at rows 10 and 50 hit one each. Half of 255 rounds to 128, which is 0x80.
    auto half = Solid({0, 0, 720, 320}, Color::Hex(0xffffff, 0.5f));
    // An opaque picture faded by its tint still blends.
    auto faded = SpriteCmd(WhiteSquare(), {0, 320, 720, 320}, Color::Hex(0xffffff, 0.5f));
    auto clipped = Solid({0, 640, 720, 640}, Color::Hex(0x00ff00));
    clipped.hasClip = true;
    // The clip is given in canvas units, like the rectangle. It keeps the left 360 of 720 units,
    // pixel columns 0 to 35, so column 10 is green and column 60 stays black.
    clipped.clip = {0, 640, 360, 640};
    // Commands are painted in list order, so the black rectangle has to come first: it gives the
    // half-transparent ones a known colour to blend with.
    Paint({Solid({0, 0, 720, 1280}, Color::Hex(0x000000)), half, faded, clipped});
    EXPECT_EQ(At(36, 10), 0x808080u);  // white at half alpha over black
    EXPECT_EQ(At(36, 50), 0x808080u);
    EXPECT_EQ(At(10, 100), 0x00ff00u);  // inside the clip
    EXPECT_EQ(At(60, 100), 0x000000u);  // outside it
}

TEST_F(RendererTest, FillsKeepTheRightPartOfTheSprite) {
    auto sq = WhiteSquare();
    struct Case {
        const char* what;
        DrawCommand::Fill fill;
        float amount;
        // What the number means depends on the kind of fill. In the cases below, 0 is left and 1
        // is right for horizontal, 0 is bottom and 1 is top for vertical, and radial starts from
        // the bottom at 0 and from the top at 2.
        int origin;
        bool clockwise;
        std::vector<std::pair<int, int>> on, off;  // pixel probes in the 40 x 40 sprite area at (10,10)
    };
    // The sprite covers pixels 10 to 49 both ways, with its centre at (30, 30). A quarter from the
    // left is columns 10 to 19, so 12 is lit and 40 is not. A clockwise quarter from the top is
    // the upper right part, holding (40, 20). Three quarters clockwise from the bottom pass lower
    // left, upper left and upper right, leaving only the lower right, where (40, 40) lies.
    const std::vector<Case> cases = {
        {"horizontal from the left", DrawCommand::FillHorizontal, 0.25f, 0, true, {{12, 30}}, {{40, 30}}},
        {"horizontal from the right", DrawCommand::FillHorizontal, 0.25f, 1, true, {{47, 30}}, {{20, 30}}},
        {"vertical from the bottom", DrawCommand::FillVertical, 0.25f, 0, true, {{30, 47}}, {{30, 20}}},
        {"vertical from the top", DrawCommand::FillVertical, 0.25f, 1, true, {{30, 12}}, {{30, 40}}},
        {"radial from the top, clockwise",
         DrawCommand::FillRadial360,
         0.25f,
         2,
         true,
         {{40, 20}},
         {{20, 20}, {40, 40}}},
        {"radial from the top, counter-clockwise",
         DrawCommand::FillRadial360,
         0.25f,
         2,
         false,
         {{20, 20}},
         {{40, 20}}},
        {"radial three quarters from the bottom",
         DrawCommand::FillRadial360,
         0.75f,
         0,
         true,
         {{20, 40}, {20, 20}, {40, 20}},
         {{40, 40}}},
        {"radial nothing", DrawCommand::FillRadial360, 0.f, 0, true, {}, {{30, 30}}},
    };
    for (const auto& c : cases) {
        // The red tint on a white sprite makes a kept pixel exactly 0xff0000. The black background
        // is painted again for each case, so nothing lit by an earlier case can satisfy a later
        // probe.
        auto d = SpriteCmd(sq, {100, 100, 400, 400}, Color::Hex(0xff0000));
        d.fill = c.fill;
        d.fillAmount = c.amount;
        d.fillOrigin = c.origin;
        d.fillClockwise = c.clockwise;
        Paint({Solid({0, 0, 720, 1280}, Color::Hex(0x000000)), d});
        for (auto [x, y] : c.on) EXPECT_EQ(At(x, y), 0xff0000u) << c.what << " at " << x << "," << y;
        for (auto [x, y] : c.off) EXPECT_EQ(At(x, y), 0x000000u) << c.what << " at " << x << "," << y;
    }
}

TEST_F(RendererTest, TurnedSpriteCoversItsTurnedRectangle) {
    // A 600 x 100 bar turned a quarter around its centre stands upright.
    auto d = SpriteCmd(WhiteSquare(), {0, 0, 600, 100}, Color::Hex(0x0000ff));
    // The rightmost transform applies first: the bar's centre moves to the origin, the bar turns
    // there, and then goes to the canvas centre. It ends up over x 310 to 410 and y 340 to 940, or
    // pixel columns 31 to 40 and rows 34 to 93. The probe at (10, 64) would be blue if the bar
    // were moved but not turned.
    d.toCanvas = engine::Affine::Translate({360, 640}) * engine::Affine::Rotate(90) *
                 engine::Affine::Translate({-300, -50});
    Paint({Solid({0, 0, 720, 1280}, Color::Hex(0x000000)), d});
    EXPECT_EQ(At(36, 40), 0x0000ffu);
    EXPECT_EQ(At(36, 88), 0x0000ffu);
    EXPECT_EQ(At(10, 64), 0x000000u);
}

TEST_F(RendererTest, LetterboxBarsAndCanvasNeverOverlap) {
    // A wide window: the canvas sits in the middle, bars on both sides stay bars
    // even under a rectangle that sticks out of the canvas.
    auto v = sdlbackend::FitCanvas({720, 1280}, 400, 320);
    // The smaller ratio wins: 400 / 720 is about 0.56 and 320 / 1280 is 0.25. The canvas is then
    // 180 pixels wide, and half of the remaining 220 gives the offset of 110.
    EXPECT_FLOAT_EQ(v.scale, 0.25f);
    EXPECT_FLOAT_EQ(v.offsetX, 110);
    EXPECT_FLOAT_EQ(v.offsetY, 0);
    // Calls the painter directly because the fixture's Paint always fits the canvas to the full
    // surface. In 72 x 64 the scale is 0.05, so the canvas takes columns 18 to 53. The rectangle
    // runs from -1000 to 2000 and would cover columns 2 and 70 too if it were not cut at the
    // canvas edge.
    painter_->Paint({Solid({-1000, 0, 3000, 1280}, Color::Hex(0xffffff))}, {720, 1280},
                    sdlbackend::FitCanvas({720, 1280}, 72, 64));
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(At(36, 30), 0xffffffu);
    EXPECT_NE(At(2, 30), 0xffffffu);
    EXPECT_NE(At(70, 30), 0xffffffu);
}

TEST_F(RendererTest, TextIsDrawnOnceAndThenFromItsCache) {
    // The text tests depend on a font installed on the machine, so without one they are skipped
    // rather than failed.
    if (sdlbackend::TextFace().file.empty()) GTEST_SKIP() << "no CJK face installed";
    DrawCommand t;
    t.kind = DrawCommand::Text;
    t.local = {0, 0, 720, 400};
    t.toCanvas = engine::Affine::Translate({0, 0});
    t.spans = {{"ジンドラ 진도라", Color::Hex(0xffffff)}};
    t.fontSize = 120;
    t.alignment = engine::TextAnchor::MiddleCenter;
    auto bg = Solid({0, 0, 720, 1280}, Color::Hex(0x000000));
    Paint({bg, t});
    // Counts every pixel that is not black in the top 40 rows, which is where the 400 unit high
    // text box lands. A count does not tie the test to the glyph shapes of one font.
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 72; ++x) lit += At(x, y) != 0;
    EXPECT_GT(lit, 20);  // glyphs, not empty boxes or nothing
    // The same text again, fading (a blinking prompt): no new rendering.
    for (float a : {1.f, 0.6f, 0.2f, 1.f}) {
        t.spans[0].color.a = a;
        Paint({bg, t});
    }
    // Five paints with three different alphas, yet one rendering: the alpha must not be part of
    // what identifies a cached text, or a fading label would be rendered anew at each step.
    EXPECT_EQ(painter_->textRenders(), 1);
    EXPECT_EQ(painter_->cachedTexts(), 1u);
}

// A window that keeps its pixels repaints only where the changed commands drew: after
// each change the picture must equal a whole paint of the same list, and a change the
// area cannot hold (a command that appears or moves away) must be refused.
TEST_F(RendererTest, PaintingOnlyTheChangedAreaGivesTheWholePicture) {
    if (sdlbackend::TextFace().file.empty()) GTEST_SKIP() << "no CJK face installed";
    // A second surface of the same size and format, painted in full after every step, serves as
    // the expected picture.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 72, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* wholeR = SDL_CreateSoftwareRenderer(whole);
    ASSERT_NE(wholeR, nullptr);
    {
        // The inner block ends this painter's life before its renderer is destroyed below.
        sdlbackend::Painter reference(wholeR);
        const auto view = sdlbackend::FitCanvas({720, 1280}, 72, 128);
        DrawCommand text;
        text.kind = DrawCommand::Text;
        text.local = {0, 0, 720, 200};
        text.toCanvas = engine::Affine::Translate({0, 700});
        text.spans = {{"Touch to start", Color::Hex(0xffffff)}};
        text.fontSize = 90;
        text.alignment = engine::TextAnchor::MiddleCenter;
        auto turned = SpriteCmd(WhiteSquare(), {0, 0, 300, 100}, Color::Hex(0x00ff00));
        turned.toCanvas = engine::Affine::Translate({360, 300}) * engine::Affine::Rotate(30) *
                          engine::Affine::Translate({-150, -50});
        engine::DrawList list{SpriteCmd(WhiteSquare(), {0, 0, 720, 1280}, Color::Hex(0x806040)),
                              Solid({100, 1000, 200, 100}, Color::Hex(0x0000ff)), turned, text};
        // The first full paint matters: PaintArea builds on the pixels it leaves, and the loop
        // reads the touched rectangles it records.
        Paint(list);
        struct Step {
            const char* what;
            std::function<void(engine::DrawList&)> change;
            // What PaintArea is expected to return: true when repainting the area was enough,
            // false when the caller must paint everything.
            bool partial;
        };
        // The steps build on each other, so their order counts. The text can come back only
        // because the step before took it out, and having drawn nothing then, it has no old area
        // to be repainted in.
        const Step steps[] = {
            {"the text fades", [](auto& l) { l[3].spans[0].color.a = 0.5f; }, true},
            {"the text goes out", [](auto& l) { l[3].spans[0].color.a = 0; }, true},
            {"the text comes back", [](auto& l) { l[3].spans[0].color.a = 0.8f; }, false},
            {"the turned bar changes colour", [](auto& l) { l[2].color = Color::Hex(0xff0000); }, true},
            {"the box moves out of what it covered",
             [](auto& l) {
                 // A move of ten units is one pixel. The box covered columns 10 to 29 and rows 100
                 // to 109 and now needs column 30 and row 110 as well, which lie outside the area
                 // it touched before, so even this small move is refused.
                 l[1].toCanvas = engine::Affine::Translate({110, 1010});
             },
             false},
            {"the box moves away",
             [](auto& l) {
                 l[1].toCanvas = engine::Affine::Translate({500, 100});
             },
             false},
            {"the background is tinted", [](auto& l) { l[0].color = Color::Hex(0x204060); }, true},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            engine::DrawList next = list;
            step.change(next);
            std::vector<bool> changed(next.size());
            SDL_Rect area{0, 0, 0, 0};
            for (size_t i = 0; i < next.size(); ++i) {
                // Compares commands by position, which works because every step edits a command in
                // place and the list keeps its length and order.
                changed[i] = sdlbackend::HashCommand(next[i]) != sdlbackend::HashCommand(list[i]);
                // This is where the command drew in the previous paint, not where it will draw
                // next. That is why a command that moves out of its old place cannot be handled by
                // the area alone.
                const SDL_Rect& t = painter_->touched()[i];
                if (!changed[i] || t.w <= 0) continue;
                // The first rectangle found becomes the area, and later ones stretch it to the box
                // around them all.
                if (area.w <= 0)
                    area = t;
                else
                    SDL_UnionRect(&area, &t, &area);
            }
            // On false the full paint below must follow, since the picture does not yet show the
            // new list. Either way the painter's pixels and touched rectangles then belong to this
            // list, ready for the next step.
            const bool partial = painter_->PaintArea(next, {720, 1280}, view, area, changed);
            EXPECT_EQ(partial, step.partial);
            if (!partial) painter_->Paint(next, {720, 1280}, view);
            SDL_RenderFlush(renderer_);
            reference.Paint(next, {720, 1280}, view);
            SDL_RenderFlush(wholeR);
            // All 72 x 128 pixels are compared, not only the area, so damage outside it shows up
            // as well.
            int differ = 0;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 72; ++x)
                    differ +=
                        At(x, y) !=
                        (static_cast<const uint32_t*>(whole->pixels)[y * whole->pitch / 4 + x] & 0xFFFFFF);
            EXPECT_EQ(differ, 0);
            // The next step's hashes have to be compared with the list that was painted last, the
            // same one the touched rectangles describe.
            list = next;
        }
    }
    SDL_DestroyRenderer(wholeR);
    SDL_FreeSurface(whole);
}

TEST_F(RendererTest, ScalingLabelKeepsOneFaceOpenAndStillDraws) {
    // A sign that grows frame by frame asks for a new pixel size nearly every frame;
    // faces of the CJK font are large, so one face is resized rather than one opened
    // per size.
    if (sdlbackend::TextFace().file.empty()) GTEST_SKIP() << "no CJK face installed";
    DrawCommand t;
    t.kind = DrawCommand::Text;
    t.local = {0, 0, 720, 400};
    t.spans = {{"영업 시작", Color::Hex(0xffffff)}};
    t.fontSize = 40;
    t.alignment = engine::TextAnchor::MiddleCenter;
    auto bg = Solid({0, 0, 720, 1280}, Color::Hex(0x000000));
    size_t most = 0;
    for (int step = 0; step < 60; ++step) {
        const float k = 1 + step * 0.4f;  // grows about the box's centre
        // Moves the centre of the 720 x 400 box to the origin, scales there and moves it back, so
        // the text stays centred at (360, 200). The factor runs from 1 to 24.6, which takes the 40
        // unit font from 4 to about 98 pixels.
        t.toCanvas = engine::Affine::Translate({360, 200}) * engine::Affine::Scale({k, k}) *
                     engine::Affine::Translate({-360, -200});
        Paint({bg, t});
        // Keeps the highest count seen after any paint, so faces that pile up for a while and are
        // closed later still fail the test.
        most = std::max(most, painter_->openFaces());
    }
    EXPECT_EQ(most, 1u);
    int lit = 0;
    // Scans the whole surface, as the enlarged text is no longer held within the first 40 rows.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 72; ++x) lit += At(x, y) != 0;
    EXPECT_GT(lit, 20);  // the last, largest size was still drawn
}

TEST_F(RendererTest, SvgIsRasterisedForTheSizeItIsDrawnAtAndReused) {
    auto sq = WhiteSquare();
    // The same sprite at the same size twice: the second paint has to find the first one's entry,
    // leaving a single one in the cache.
    Paint({SpriteCmd(sq, {0, 0, 100, 100})});
    Paint({SpriteCmd(sq, {0, 0, 100, 100})});
    EXPECT_EQ(painter_->cachedSprites(), 1u);
    Paint({SpriteCmd(sq, {0, 0, 700, 700})});  // seven times larger: a sharper texture
    EXPECT_EQ(painter_->cachedSprites(), 2u);
    // A sprite that grows a little every frame (a pulse) must not make a texture per
    // frame: it settles on a few size steps.
    for (int i = 0; i < 60; ++i) Paint({SpriteCmd(sq, {0, 0, 300.f + i * 5, 300.f + i * 5})});
    // The loop asks for 60 sizes, from 300 to 595 units. Two entries were there before it, so the
    // limit allows at most 12 new ones for all 60.
    EXPECT_LT(painter_->cachedSprites(), 15u);
}

TEST_F(RendererTest, BrokenOrMissingPictureIsSaidOnceAndDrawsNothing) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed before that vector
    // goes out of scope. It is taken off right after the paints, before the checks.
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    // The markup stops in the middle of a path, so this file exists but is not a complete picture.
    // The other sprite names a file that is never created, which makes two different ways to fail.
    std::ofstream(dir_ / "broken.svg") << "<svg><path d=\"M 0 0 L";
    auto bad = std::make_shared<engine::Sprite>();
    bad->file = (dir_ / "gone.png").string();
    bad->nativeSize = {10, 10};
    auto broken = std::make_shared<engine::Sprite>();
    broken->file = (dir_ / "broken.svg").string();
    broken->nativeSize = {10, 10};
    broken->isSvg = true;
    auto bg = Solid({0, 0, 720, 1280}, Color::Hex(0x000000));
    // Three paints, because a message repeated on each frame would not show up with one. Both
    // sprites span the canvas, so anything drawn in their place would show at the centre probe.
    for (int i = 0; i < 3; ++i)
        Paint({bg, SpriteCmd(bad, {0, 0, 720, 1280}), SpriteCmd(broken, {0, 0, 720, 1280})});
    engine::Log::RemoveSink(sink);
    int said = 0;
    // Counts only the lines that name the missing file, so other log output, such as messages
    // about the broken one, does not disturb the result.
    for (auto& l : lines) said += l.find("gone.png") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(At(36, 64) & 0xFFFFFF, 0x000000u);
}

TEST(OffscreenRenderer, WritesThePictureAsPng) {
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Does without the fixture: the offscreen renderer is made by a single call, and its picture
    // is read back from the saved file instead of from a surface.
    auto r = sdlbackend::MakeOffscreenRenderer(72, 128);
    engine::DrawCommand d;
    d.kind = engine::DrawCommand::Solid;
    d.local = {0, 0, 720, 1280};
    d.color = engine::Color::Hex(0x336699);
    r->Draw({d}, {720, 1280});
    auto file = (dir / "shot.png").string();
    ASSERT_TRUE(r->SaveScreenshot(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // The loader picks the pixel format from the file and may give three bytes per pixel.
    // Converting first makes the four-byte indexing below valid.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 72);
    EXPECT_EQ(static_cast<uint32_t*>(argb->pixels)[64 * argb->pitch / 4 + 36] & 0xFFFFFF, 0x336699u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    // The parent folder does not exist, and saving has to report that by returning false.
    EXPECT_FALSE(r->SaveScreenshot((dir / "no/such/folder/shot.png").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Needs an answer for the string as a whole: in the last check "ok" can be drawn, but one
// character without a glyph is enough to make the result false.
TEST(TextFace, CoversTheGamesLanguagesAndSaysWhenNot) {
    if (sdlbackend::TextFace().file.empty()) GTEST_SKIP() << "no CJK face installed";
    for (const char* covered :
         {"Grill shift", "ジンドラのグリル", "진도라 그릴", "烤肉店", "燒烤店", "Größe", "Año", "Ü€"})
        EXPECT_TRUE(sdlbackend::FontCovers(covered)) << covered;
    // A private-use character has no glyph in any face: the game must hear "no".
    EXPECT_FALSE(sdlbackend::FontCovers("ok \xEE\x80\x80"));
}

// Chinese (both scripts), Japanese and Korean share characters drawn in different
// shapes: each language gets the face made for it, regular and bold.
TEST(TextFace, EachCjkLanguageHasItsOwnFace) {
    // The test opens fonts through SDL_ttf itself, which works only after the library has been
    // initialised.
    ASSERT_TRUE(sdlbackend::InitTtf());
    if (sdlbackend::TextFace().file.empty()) GTEST_SKIP() << "no CJK face installed";
    struct Case {
        const char* lang;
        const char* family;
    };
    // Holds file and index together because one font file can contain several faces. Two languages
    // may share a file and still have different faces.
    std::set<std::pair<std::string, int>> seen;
    for (const Case& c : {Case{"ja", "JP"}, Case{"ko", "KR"}, Case{"zh-cn", "SC"}, Case{"zh-tw", "TC"}}) {
        const auto& face = sdlbackend::TextFace(c.lang);
        ASSERT_FALSE(face.file.empty()) << c.lang;
        for (bool bold : {false, true}) {
            // File and index must come from the same weight, as the index only has meaning within
            // its own file.
            TTF_Font* f = TTF_OpenFontIndex((bold ? face.boldFile : face.file).c_str(), 20,
                                            bold ? face.boldIndex : face.index);
            ASSERT_NE(f, nullptr) << c.lang;
            // The name can be null, and a std::string must not be built from null. It is copied
            // here because the text belongs to the font, which is closed on the next line.
            const std::string family = TTF_FontFaceFamilyName(f) ? TTF_FontFaceFamilyName(f) : "";
            TTF_CloseFont(f);
            EXPECT_NE(family.find(std::string("CJK ") + c.family), std::string::npos)
                << c.lang << (bold ? " bold" : "") << ": " << family;
        }
        seen.insert({face.file, face.index});
    }
    EXPECT_EQ(seen.size(), 4u);
    // The Latin languages keep the face that carries every script.
    EXPECT_EQ(sdlbackend::TextFace("").index, sdlbackend::TextFace("ja").index);
}

}  // namespace

// A label exactly as wide as its text at the design size must stay on one line when
// the window is smaller and the face is drawn at a rounded pixel size (30 -> 23 px at
// 0.75): the top bar's amounts once broke into "1,00" over "0".
TEST(TextAtWindowScale, LabelThatFitsTheDesignStaysOnOneLine) {
    ASSERT_TRUE(sdlbackend::InitVideo(true));
    ASSERT_TRUE(sdlbackend::InitTtf());
    const auto& face = sdlbackend::TextFace();
    if (face.file.empty()) GTEST_SKIP() << "no CJK face installed";
    for (const char* label : {"1,000", "20,000", "Open Shop"}) {
        // Measures the label at the same size it is drawn at below, 26, so the box gets exactly
        // the text's width with nothing to spare.
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), 26, face.index);
        ASSERT_NE(f, nullptr);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, label, &w, &h);
        TTF_CloseFont(f);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            sdlbackend::Painter painter(renderer);
            DrawCommand bg;
            bg.kind = DrawCommand::Solid;
            bg.local = {0, 0, 720, 1280};
            bg.color = Color::Hex(0x000000);
            DrawCommand t;
            t.kind = DrawCommand::Text;
            t.local = {0, 0, static_cast<float>(w), 200};
            t.toCanvas = engine::Affine::Translate({20, 20});
            t.spans = {{label, Color::Hex(0xffffff)}};
            t.fontSize = 26;
            t.alignment = engine::TextAnchor::MiddleLeft;
            // Wrapping has to be on, or the label could not break and the test would prove
            // nothing.
            t.wrap = true;
            // 540 / 720 and 960 / 1280 are both 0.75, so the 26 unit font comes to 19.5 pixels. A
            // face rounded up to 20 is slightly wider than the scaled box, which is the situation
            // under test.
            painter.Paint({bg, t}, {720, 1280}, sdlbackend::FitCanvas({720, 1280}, 540, 960));
            SDL_RenderFlush(renderer);
        }
        // The starting values lie the wrong way round on purpose: if no pixel is lit, bottom stays
        // below top and the first check reports that nothing was drawn.
        int top = 1 << 30, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 540; ++x)
                if ((static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF) !=
                    0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(bottom, top) << label << ": nothing drawn";
        // One line of 26 design pixels is under 30 window pixels tall; two would be ~40.
        EXPECT_LT(bottom - top, 30) << label << " broke into lines (" << bottom - top << " px tall)";
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    sdlbackend::QuitVideo();
}

// Pictures are converted to the output's pixel format once, when loaded. Whatever a
// draw does with them (scaled, tinted, faded, turned, mirrored, filled, a part of
// the picture), the result must be the very pixels drawn from the loader's format,
// on the offscreen picture (ARGB8888) and on a window-like output without alpha.
TEST(TextureFormat, ConvertedPicturesDrawTheSamePixels) {
    ASSERT_TRUE(sdlbackend::InitVideo(true));
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-format-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Writes a 100 x 80 SVG with the given body and returns a sprite for it. The folder is removed
    // at the end of the test, so the files must be loaded before then.
    auto svg = [&](const char* name, const char* body) {
        auto file = dir / name;
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">"
                            << body << "</svg>";
        auto s = std::make_shared<engine::Sprite>();
        s->file = file.string();
        s->nativeSize = {100, 80};
        s->isSvg = true;
        return s;
    };
    // The full-size rectangle leaves no transparent pixel here, while the next picture has a
    // see-through fill and empty corners. Together they cover conversion with and without alpha
    // that matters.
    auto opaque =
        svg("opaque.svg",
            "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#c8401a\"/>"
            "<stop offset=\"1\" stop-color=\"#2a9d4f\"/></linearGradient></defs>"
            "<rect width=\"100\" height=\"80\" fill=\"url(#g)\"/><circle cx=\"30\" cy=\"40\" r=\"20\" "
            "fill=\"#ffe08a\"/>");
    auto soft =
        svg("soft.svg",
            "<circle cx=\"50\" cy=\"40\" r=\"36\" fill=\"#3b6fd1\" fill-opacity=\"0.7\" stroke=\"#1c130f\" "
            "stroke-width=\"5\"/>");
    std::vector<DrawCommand> draws;
    for (const auto& sprite : {opaque, soft}) {
        // Captures the loop's sprite by reference, so it is made anew for each picture and used
        // only within that round.
        auto at = [&](engine::Affine m, Color tint = Color::White()) {
            DrawCommand d;
            d.kind = DrawCommand::Sprite;
            d.sprite = sprite;
            d.local = {0, 0, 100, 80};
            d.toCanvas = m;
            d.color = tint;
            return d;
        };
        using engine::Affine;
        draws.push_back(at(Affine::Translate({20, 30})));                                   // as it is
        draws.push_back(at(Affine::Translate({150, 30}) * Affine::Scale({2.6f, 1.7f})));    // stretched
        draws.push_back(at(Affine::Translate({420, 30}), Color::Hex(0x80ff40, 0.5f)));      // tinted, faded
        draws.push_back(at(Affine::Translate({100, 300}) * Affine::Rotate(30)));            // turned
        // A negative x scale makes the picture grow to the left of its position: from 560 it
        // reaches back 130 units to 430, still on the canvas.
        draws.push_back(at(Affine::Translate({560, 300}) * Affine::Scale({-1.3f, 1.3f})));  // mirrored
        auto part = at(Affine::Translate({40, 600}) * Affine::Scale({3, 3}));
        part.uv = {0.25f, 0.1f, 0.5f, 0.6f};  // a part of the picture
        draws.push_back(part);
        auto pie = at(Affine::Translate({400, 600}) * Affine::Scale({2, 2}), Color::Hex(0xffffff, 0.8f));
        pie.fill = DrawCommand::FillRadial360;
        pie.fillAmount = 0.6f;
        draws.push_back(pie);
        // The bar is 600 units wide when full, and 0.45 of it leaves 270, so the fill cuts through
        // the picture rather than at its edge.
        auto bar = at(Affine::Translate({40, 1000}) * Affine::Scale({6, 1.5f}));
        bar.fill = DrawCommand::FillHorizontal;
        bar.fillAmount = 0.45f;
        draws.push_back(bar);
    }
    DrawCommand bg;
    bg.kind = DrawCommand::Solid;
    bg.local = {0, 0, 720, 1280};
    bg.color = Color::Hex(0x6a4a3a);
    // Each draw alone over the background, both ways, pixel for pixel.
    auto paint = [&](Uint32 output, Uint32 keep, const DrawCommand& d) {
        // Stays empty if the surface or the renderer cannot be made. The caller checks for that,
        // since two empty results would otherwise count as equal.
        std::vector<uint32_t> px;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, output);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return px;
        {
            // The second argument is the pixel format pictures are converted to, and
            // SDL_PIXELFORMAT_UNKNOWN leaves them in the loader's format. The block destroys the
            // painter before its renderer goes.
            sdlbackend::Painter painter(renderer, keep);
            painter.Paint({bg, d}, {720, 1280}, sdlbackend::FitCanvas({720, 1280}, 540, 960));
            SDL_RenderFlush(renderer);
        }
        // RGB888 has four bytes per pixel with the top one carrying no meaning, so it is set to
        // the same value in both results. For ARGB8888 nothing is added, and real alpha is
        // compared too.
        const uint32_t noAlpha = output == SDL_PIXELFORMAT_ARGB8888 ? 0 : 0xFF000000u;  // unused byte
        for (int y = 0; y < surface->h; ++y) {
            // Steps from row to row by the pitch in bytes, because a row may be padded beyond its
            // visible pixels. The result holds only the visible ones, 540 to a row.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) +
                                                          y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) px.push_back(row[x] | noAlpha);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return px;
    };
    for (Uint32 output : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (size_t i = 0; i < draws.size(); ++i) {
            auto loaded = paint(output, SDL_PIXELFORMAT_UNKNOWN, draws[i]);
            auto converted = paint(output, output, draws[i]);
            ASSERT_FALSE(loaded.empty());
            // Must stop the test on a mismatch, as the loop below indexes both vectors with the
            // same position.
            ASSERT_EQ(loaded.size(), converted.size());
            // The first differing position is kept to make a failure easy to find. Position 1085,
            // for example, is reported as x 5, y 2, since rows are 540 pixels long.
            size_t differ = 0, first = 0;
            for (size_t p = 0; p < loaded.size(); ++p)
                if (loaded[p] != converted[p] && differ++ == 0) first = p;
            EXPECT_EQ(differ, 0u) << "draw " << i << " onto " << SDL_GetPixelFormatName(output)
                                  << ": first at x " << first % 540 << ", y " << first / 540;
        }
    }
    std::filesystem::remove_all(dir);
    sdlbackend::QuitVideo();
}

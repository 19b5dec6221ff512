// Pixels on the GL backend: bars at 25 percent in each direction, the track
// trailing then meeting the fill, a radial bar, the clip box's stencil over
// its half-transparent colour (and inverted), the background pattern
// centred and repeating, the border colour of clamp to border, and the
// nine-slice box: corners kept, middle stretched, its dimming over the
// whole screen.
#include <GLES2/gl2.h>

#include <cstring>
#include <string>

#include "engine/scene/Layer.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"

namespace containers_test {
namespace {

constexpr int kW = 320, kH = 240;
const engine::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kBlack(0, 0, 0, 255);

const char* kForms = R"([{"name": "gl", "elements": [
    {"name": "gl", "rect": [0, 0, 320, 240]},
    {"name": "ltr", "rect": [80, 100, 160, 40]}, {"name": "rtl", "rect": [80, 100, 160, 40]},
    {"name": "ttb", "rect": [140, 40, 40, 160]}, {"name": "btt", "rect": [140, 40, 40, 160]},
    {"name": "track", "rect": [80, 100, 160, 40]},
    {"name": "radial", "rect": [128, 88, 64, 64]},
    {"name": "pattern", "rect": [10, 20, 300, 200]},
    {"name": "border", "rect": [10, 20, 300, 200]},
    {"name": "nine", "rect": [80, 60, 160, 120]},
    {"name": "dim", "rect": [120, 90, 80, 60]}]},
  {"name": "glclip", "elements": [{"name": "glclip", "rect": [0, 0, 320, 240]},
    {"name": "clip", "rect": [96, 56, 128, 128]},
    {"name": "member", "father": "clip", "rect": [96, 56, 64, 128]}]},
  {"name": "glinv", "elements": [{"name": "glinv", "rect": [0, 0, 320, 240]},
    {"name": "clip", "rect": [96, 56, 128, 128]},
    {"name": "member", "father": "clip", "rect": [96, 56, 64, 128]}]}])";
// Bars: anchor, enter, out, picture, percent, colour, direction, x, y, track,
// track picture, track colour, frames, decoration behind, radial, -, -, source.
const char* kControls = R"([{"name": "gl", "controls": [
    {"element": "ltr", "type": "T4", "values": [0, -1, -1, "bar.png", 25, 4294901760, 0]},
    {"element": "rtl", "type": "T4", "values": [0, -1, -1, "bar.png", 25, 4294901760, 1]},
    {"element": "ttb", "type": "T4", "values": [0, -1, -1, "tall.png", 25, 4294901760, 2]},
    {"element": "btt", "type": "T4", "values": [0, -1, -1, "tall.png", 25, 4294901760, 3]},
    {"element": "track", "type": "T4", "values": [0, -1, -1, "bar.png", 75, 4294901760, 0, 0, 0, 1, "bar.png",
                                                   4278255360, 10, 0, 0, 0.0, 0.0, 0]},
    {"element": "radial", "type": "T4", "values": [0, -1, -1, "square.png", 25, 4294901760, 0, 0, 0, 0, "",
                                                    0, 0, 0, 1, 0.0, 0.0, 0]},
    {"element": "pattern", "type": "T22", "values": [-1, -1, "pattern.png", 0, 0, 0]},
    {"element": "border", "type": "T22", "values": [-1, -1, "pattern.png", 3, 3, 4278255360]},
    {"element": "nine", "type": "T18", "values": [-1, -1, "nine.png", 8, 16, 12, 20, 0, 0, -1]},
    {"element": "dim", "type": "T18", "values": [-1, -1, "nine.png", 8, 16, 12, 20, 2164195328, 0, -1]}]},
  {"name": "glclip", "controls": [
    {"element": "clip", "type": "T20", "values": [0.5, 2164195328, -1, -1, "disc.png", 0]},
    {"element": "member", "type": "T18", "values": [-1, -1, "blue.png"]}]},
  {"name": "glinv", "controls": [
    {"element": "clip", "type": "T20", "values": [0.5, 2164195328, -1, -1, "disc.png", 1]},
    {"element": "member", "type": "T18", "values": [-1, -1, "blue.png"]}]}])";

class BoxesGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::startDirector(engine::RenderBackend::Kind::GL, "boxes", kW, kH))
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer = std::make_unique<engine::Renderer>();
        root.write("bar.png", picture(160, 40, "[255, 255, 255, 255]"));
        root.write("tall.png", picture(40, 160, "[255, 255, 255, 255]"));
        root.write("square.png", picture(64, 64, "[255, 255, 255, 255]"));
        root.write("blue.png", picture(16, 16, "[0, 0, 255, 255]"));
        root.write("disc.png", disc(128));
        // Blue with a red top-left quarter.
        root.write("pattern.png", picture(64, 64, "[0, 0, 255, 255]",
                                          R"([{"rect": [0, 0, 32, 32], "color": [255, 0, 0, 255]}])"));
        // 48 x 48 in nine parts by the insets left 8, right 16, top 12 and
        // bottom 20: a corner colour each, green edges, and a middle of four
        // quarters (blue, cyan over navy, teal) that shows how it stretched.
        root.write("nine.png", picture(48, 48, "[0, 0, 255, 255]", R"([
            {"rect": [8, 0, 24, 12], "color": [0, 255, 0, 255]}, {"rect": [8, 28, 24, 20], "color": [0, 255, 0, 255]},
            {"rect": [0, 12, 8, 16], "color": [0, 255, 0, 255]}, {"rect": [32, 12, 16, 16], "color": [0, 255, 0, 255]},
            {"rect": [0, 0, 8, 12], "color": [255, 0, 0, 255]}, {"rect": [32, 0, 16, 12], "color": [255, 255, 0, 255]},
            {"rect": [0, 28, 8, 20], "color": [255, 0, 255, 255]},
            {"rect": [32, 28, 16, 20], "color": [255, 255, 255, 255]},
            {"rect": [20, 12, 12, 8], "color": [0, 255, 255, 255]}, {"rect": [8, 20, 12, 8], "color": [0, 0, 128, 255]},
            {"rect": [20, 20, 12, 8], "color": [0, 128, 128, 255]}])"));
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        saved = config->designSize;
        config->designSize = engine::Size(kW, kH);
        kx::registerUIDefaultCreater();
        loadBoxes(kForms, kControls);
        stage = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(stage);
        et::step(1);
    }
    void TearDown() override {
        kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize = saved;
        ui()->clearUIData();
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    UIBase* put(const char* name) {
        UIBase* w = ui()->createUIControlByName<UIBase*>("gl", name, false);
        EXPECT_NE(w, nullptr) << name;
        if (w) stage->addChild(w);
        return w;
    }
    engine::Color4B draw(int x, int y) { return renderer->readPixel(x, y); }
    void frame() { renderer->drawScene(stage); }

    std::unique_ptr<engine::Renderer> renderer;
    engine::testing::TempAssetRoot root;
    engine::Scene* stage = nullptr;
    engine::Size saved;
};

TEST_F(BoxesGLTest, BarsAtAQuarterShowTheirStartingQuarterInEachDirection) {
    struct Row {
        const char* name;
        int inX, inY, outX, outY;
    };
    // Horizontal bars span x 80..240 at y 100..140; vertical ones x 140..180
    // at y 40..200 (y up).
    const Row rows[] = {{"ltr", 90, 120, 130, 120},
                        {"rtl", 230, 120, 190, 120},
                        {"ttb", 160, 190, 160, 150},
                        {"btt", 160, 50, 160, 90}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIBase* bar = put(row.name);
        frame();
        EXPECT_COLOR_WITHIN(draw(row.inX, row.inY), kRed, 2);
        EXPECT_COLOR_WITHIN(draw(row.outX, row.outY), kBlack, 2);
        bar->removeFromParent();
    }
}

TEST_F(BoxesGLTest, TheTrackTrailsBehindTheFillThenMeetsIt) {
    auto* bar = dynamic_cast<kx::UIProgressBar*>(put("track"));
    ASSERT_NE(bar, nullptr);
    bar->setPercent(25, false);
    frame();
    EXPECT_COLOR_WITHIN(draw(100, 120), kRed, 2);    // the fill, over the track
    EXPECT_COLOR_WITHIN(draw(150, 120), kGreen, 2);  // the track still at 75
    EXPECT_COLOR_WITHIN(draw(190, 120), kGreen, 2);
    et::step(5);  // half way: 50
    frame();
    EXPECT_COLOR_WITHIN(draw(150, 120), kGreen, 2);
    EXPECT_COLOR_WITHIN(draw(170, 120), kBlack, 2);
    et::step(5);
    frame();
    EXPECT_COLOR_WITHIN(draw(110, 120), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(130, 120), kBlack, 2);
}

TEST_F(BoxesGLTest, ARadialBarAtAQuarterFillsTheQuarterFromTwelveToThree) {
    put("radial");
    frame();
    // The square spans 128..192 x 88..152.
    EXPECT_COLOR_WITHIN(draw(176, 136), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(144, 136), kBlack, 2);
    EXPECT_COLOR_WITHIN(draw(176, 104), kBlack, 2);
    EXPECT_COLOR_WITHIN(draw(144, 104), kBlack, 2);
}

TEST_F(BoxesGLTest, AClipBoxShowsItsMembersOverHalfRedOnlyInsideTheCircleOrOnlyOutsideWhenInverted) {
    // The block spans 96..224 x 56..184, the disc fills it; the member
    // covers its left half.
    const engine::Color4B halfRed(128, 0, 0, 255);
    struct Row {
        const char* name;
        bool inverted;
    };
    for (const Row row : {Row{"glclip", false}, Row{"glinv", true}}) {
        SCOPED_TRACE(row.name);
        UIBase* form = ui()->createFormByName(row.name, false);
        ASSERT_NE(form, nullptr);
        stage->addChild(form);
        et::step(1);  // the member moves under the clipping node
        frame();
        const engine::Color4B insideLeft = draw(130, 120), insideRight = draw(190, 120);
        const engine::Color4B cornerLeft = draw(100, 60), cornerRight = draw(220, 60);
        EXPECT_COLOR_WITHIN(insideLeft, row.inverted ? kBlack : kBlue, 2);
        EXPECT_COLOR_WITHIN(insideRight, row.inverted ? kBlack : halfRed, 3);
        EXPECT_COLOR_WITHIN(cornerLeft, row.inverted ? kBlue : kBlack, 2);
        EXPECT_COLOR_WITHIN(cornerRight, row.inverted ? halfRed : kBlack, 3);
        EXPECT_COLOR_WITHIN(draw(20, 20), kBlack, 2);  // outside the block
        form->removeFromParent();
    }
}

TEST_F(BoxesGLTest, ThePatternRepeatsWithItsCentreAtTheBlocksCentre) {
    put("pattern");
    frame();
    // Block centre (160, 120): the red quarter lies up and left of it, and
    // again every 64 pixels.
    EXPECT_COLOR_WITHIN(draw(144, 136), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(176, 136), kBlue, 2);
    EXPECT_COLOR_WITHIN(draw(144, 104), kBlue, 2);
    EXPECT_COLOR_WITHIN(draw(80, 136), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(208, 200), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(272, 72), kRed, 2);
    EXPECT_COLOR_WITHIN(draw(5, 5), kBlack, 2);  // outside the block
}

TEST_F(BoxesGLTest, ClampToBorderShowsTheBorderColourOutsideThePicture) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || (!std::strstr(extensions, "GL_OES_texture_border_clamp") &&
                        !std::strstr(extensions, "GL_EXT_texture_border_clamp")))
        GTEST_SKIP() << "this device clamps to the edge instead of the border";
    put("border");
    frame();
    EXPECT_COLOR_WITHIN(draw(144, 136), kRed, 2);  // the picture itself, centred
    EXPECT_COLOR_WITHIN(draw(40, 40), kGreen, 2);  // beyond it: the border colour
    EXPECT_COLOR_WITHIN(draw(290, 200), kGreen, 2);
}

TEST_F(BoxesGLTest, ANineSliceBoxKeepsItsCornersAndStretchesItsMiddle) {
    put("nine");
    frame();
    // The block spans x 80..240, y 60..180 (y up). Unstretched, the corners
    // take 8 (left) and 16 (right) pixels across, 12 (top) and 20 (bottom)
    // down; stretched by the block's 160 / 48 and 120 / 48 they would reach
    // the points just past them. The middle, x 88..224 and y 80..168, is
    // its 24 x 16 pixels stretched: its quarters meet at (156, 124).
    const engine::Color4B kYellow(255, 255, 0, 255), kMagenta(255, 0, 255, 255), kWhite(255, 255, 255, 255),
        kCyan(0, 255, 255, 255), kNavy(0, 0, 128, 255), kTeal(0, 128, 128, 255);
    struct Point {
        int x, y;
        engine::Color4B want;
    };
    const Point points[] = {
        {84, 174, kRed},   {232, 174, kYellow}, {84, 70, kMagenta}, {232, 70, kWhite},  // corners
        {96, 174, kGreen}, {216, 174, kGreen},  {96, 70, kGreen},   {216, 70, kGreen},  // top, bottom
        {84, 160, kGreen}, {84, 88, kGreen},    {232, 160, kGreen}, {232, 88, kGreen},  // left, right
        {96, 160, kBlue},  {216, 160, kCyan},   {96, 88, kNavy},    {216, 88, kTeal},   // the middle
        {148, 132, kBlue}, {164, 132, kCyan},   {148, 116, kNavy},  {164, 116, kTeal},  // its centre
        {40, 40, kBlack},  {250, 190, kBlack}};                                         // outside
    for (const Point& p : points) {
        SCOPED_TRACE("at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_COLOR_WITHIN(draw(p.x, p.y), p.want, 3);
    }
}

TEST_F(BoxesGLTest, ADimmingBoxColoursTheWholeScreenUnderItsPicture) {
    stage->addChild(engine::LayerColor::create(kBlue, kW, kH));
    put("dim");
    frame();
    // Half-transparent red over the blue screen, everywhere but the block
    // (x 120..200, y 90..150), which shows the picture's middle over it.
    const engine::Color4B dimmed(128, 0, 127, 255);
    for (const engine::Vec2& p : {engine::Vec2(2, 2), engine::Vec2(317, 237), engine::Vec2(2, 237),
                                  engine::Vec2(317, 2), engine::Vec2(160, 40), engine::Vec2(60, 120)}) {
        SCOPED_TRACE("at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_COLOR_WITHIN(draw(static_cast<int>(p.x), static_cast<int>(p.y)), dimmed, 3);
    }
    EXPECT_COLOR_WITHIN(draw(140, 130), kBlue, 2);  // the middle's blue quarter
    EXPECT_COLOR_WITHIN(draw(124, 146), kRed, 2);   // the top-left corner
}

}  // namespace
}  // namespace containers_test

/*
 * Checks which part of its picture a LoadingBar shows for a percentage and where that part sits in
 * the bar. A plain bar cuts the sprite's texture rectangle, while a nine-slice bar changes the
 * preferred size and leaves the caps alone. The parameterised cases run the plain cut over a whole
 * file, an atlas frame and a rotated frame, and a drawing test confirms it in real pixels. Further
 * tests cover odd percentages, stretching, failed loads, subclass hooks and clones. Textures are
 * registered by name before a bar asks for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LoadingBar.h"

namespace ui_test {

using engine::Rect;
using engine::Size;
using engine::ui::LoadingBar;
using engine::ui::TextureResType;
using Direction = LoadingBar::Direction;

// The part of the picture a bar shows, in the picture's texture and on
// screen (the bar's own space).
struct CutCase {
    const char* name;
    const char* source;  // "file", "frame" (inside an atlas) or "rotated" (a rotated atlas frame)
    Direction direction;
    float percent;
    Rect textureRect;
    float shownMinX, shownWidth;  // the plain sprite's box in the bar
    float texMin, texMax;         // u (v for the rotated frame) of the shown part, left to right
};
// googletest finds this by argument-dependent lookup, so it must stay in CutCase's namespace.
// Failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class LoadingBarCut : public UiTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // A 100 x 20 picture: a file of its own, or inside a 200 x 200 atlas at
    // (50, 10) or stored turned at (10, 20) (covering 20 x 100 texels).
    LoadingBar* barFor(const std::string& source) {
        if (source == "file") {
            addTexture("bar.png", 100, 20);
            return LoadingBar::create("bar.png");
        }
        // At 200 texels a side, a texel position divided by 200 gives the expected texture
        // coordinate, for example 125 / 200 = 0.625.
        engine::Texture2D* atlas = addTexture("atlas.png", 200, 200);
        bool rotated = source == "rotated";
        // The rectangle of a rotated frame keeps the size of the upright picture, 100 x 20,
        // although the frame covers 20 x 100 texels of the atlas.
        Rect rect = rotated ? Rect(10, 20, 100, 20) : Rect(50, 10, 100, 20);
        auto* frame =
            engine::SpriteFrame::createWithTexture(atlas, rect, rotated, engine::Vec2::ZERO, Size(100, 20));
        // Registered under a name because a PLIST bar looks its picture up in the frame cache, not
        // among the files.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "bar_frame");
        return LoadingBar::create("bar_frame", TextureResType::PLIST);
    }
};

TEST_P(LoadingBarCut, ShowsTheShareOfThePictureFromItsStartSide) {
    const CutCase& c = GetParam();
    LoadingBar* bar = barFor(c.source);
    ASSERT_NE(bar, nullptr);
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);

    // The widget keeps the picture's size; only what is shown shrinks.
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    engine::Sprite* sprite = bar->getBarSprite();
    EXPECT_EQ(bar->getVirtualRenderer(), sprite);
    EXPECT_TRUE(sprite->isVisible());
    // A cut from the right moves the origin past the hidden share: at 25 percent the atlas frame
    // starts at 50 + 75 = 125. For the rotated frame the length of the picture runs along the
    // atlas's y, so the shift goes there: 20 + 75 = 95, with the size still given upright.
    EXPECT_EQ(sprite->getTextureRect(), c.textureRect);
    EXPECT_EQ(sprite->getScaleX(), 1.0f) << "cut, not squeezed";
    Rect shown = sprite->getBoundingBox();
    EXPECT_FLOAT_EQ(shown.getMinX(), c.shownMinX);
    EXPECT_FLOAT_EQ(shown.size.width, c.shownWidth);
    EXPECT_FLOAT_EQ(shown.size.height, 20);

    // An empty cut has no left and right side to compare, so the texture coordinates are checked
    // only when something is shown.
    if (c.shownWidth > 0) {
        const auto& q = sprite->getQuad();
        // In a rotated frame the way from left to right on screen follows v instead of u. A left
        // cut of 25 therefore runs from 20 / 200 = 0.1 to 45 / 200 = 0.225.
        bool rotated = std::string(c.source) == "rotated";
        EXPECT_FLOAT_EQ(rotated ? q.bl.texCoords.v : q.bl.texCoords.u, c.texMin);
        EXPECT_FLOAT_EQ(rotated ? q.br.texCoords.v : q.br.texCoords.u, c.texMax);
    }
}

// The generator at the end turns the case name into the test's suffix, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingBarCut,
    ::testing::Values(
        CutCase{"left_0", "file", Direction::LEFT, 0, Rect(0, 0, 0, 20), 0, 0, 0, 0},
        CutCase{"left_25", "file", Direction::LEFT, 25, Rect(0, 0, 25, 20), 0, 25, 0, 0.25f},
        CutCase{"left_100", "file", Direction::LEFT, 100, Rect(0, 0, 100, 20), 0, 100, 0, 1},
        CutCase{"right_0", "file", Direction::RIGHT, 0, Rect(100, 0, 0, 20), 100, 0, 0, 0},
        CutCase{"right_25", "file", Direction::RIGHT, 25, Rect(75, 0, 25, 20), 75, 25, 0.75f, 1},
        CutCase{"right_100", "file", Direction::RIGHT, 100, Rect(0, 0, 100, 20), 0, 100, 0, 1},
        CutCase{"atlas_left_25", "frame", Direction::LEFT, 25, Rect(50, 10, 25, 20), 0, 25, 0.25f, 0.375f},
        CutCase{"atlas_right_25", "frame", Direction::RIGHT, 25, Rect(125, 10, 25, 20), 75, 25, 0.625f,
                0.75f},
        CutCase{"rotated_left_25", "rotated", Direction::LEFT, 25, Rect(10, 20, 25, 20), 0, 25, 0.1f, 0.225f},
        CutCase{"rotated_right_25", "rotated", Direction::RIGHT, 25, Rect(10, 95, 25, 20), 75, 25, 0.475f,
                0.6f}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, LoadingBarDrawsOnlyTheCutPartOfItsPicture) {
    // The checks below read drawn pixels back, which this test does only with a GL backend.
    if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
        GTEST_SKIP() << "no GL backend on this machine";
    // 100 x 20: green for the first quarter, red in the middle, blue for the
    // last quarter.
    std::vector<unsigned char> px(100 * 20 * 4);
    // The rows are identical, so it does not matter which way up the picture is stored or drawn.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            unsigned char* p = &px[(y * 100 + x) * 4];
            p[0] = x >= 25 && x < 75 ? 255 : 0;
            p[1] = x < 25 ? 255 : 0;
            p[2] = x >= 75 ? 255 : 0;
            p[3] = 255;
        }
    auto* texture = engine::Texture2D::create();
    texture->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, 100, 20, Size(100, 20));
    // Placed in the cache under a file name, so the bar finds the picture without a file on disk.
    engine::TextureCache::getInstance()->addTexture(texture, "tricolour.png");

    LoadingBar* bar = LoadingBar::create("tricolour.png", 25);
    bar->setAnchorPoint(engine::Vec2::ZERO);
    bar->setPosition(engine::Vec2(100, 100));  // covers x 100..200, y 100..120 on screen
    scene->addChild(bar);
    engine::Renderer renderer;
    // Black is not one of the picture's colours, so a black probe means that nothing was drawn
    // there.
    renderer.setClearColor(engine::Color4F(0, 0, 0, 1));

    struct Probe {
        int x;
        engine::Color4B color;
    };
    const engine::Color4B black(0, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    struct Shot {
        Direction direction;
        Probe probes[3];
    };
    // At 25 percent a left bar covers screen x 100 to 125 and a right bar 175 to 200. The probe at
    // 150 lies in the red middle, which neither may show; a squeezed picture would bring red or a
    // wrong colour into the visible part.
    const Shot shots[] = {
        {Direction::LEFT, {{110, green}, {150, black}, {190, black}}},
        {Direction::RIGHT, {{110, black}, {150, black}, {190, blue}}},
    };
    for (const Shot& shot : shots) {
        bar->setDirection(shot.direction);
        renderer.drawScene(scene);
        for (const Probe& p : shot.probes) {
            // y 110 is halfway up the bar, clear of its edges.
            engine::Color4B got = renderer.readPixel(p.x, 110);
            EXPECT_EQ(got, p.color) << "direction " << static_cast<int>(shot.direction) << ", x " << p.x
                                    << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
}

TEST_F(UiTest, LoadingBarPercentIsClampedAndNaNIsIgnored) {
    addTexture("bar.png", 100, 20);
    struct Step {
        float set;
        float expected;
    };
    LogCapture logs;
    LoadingBar* bar = LoadingBar::create("bar.png", 250);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "create clamps too";
    // The steps build on one another: NaN expects 0 only because -5 was clamped to 0 just before
    // and NaN leaves the value as it was. Infinity is clamped like any large number.
    const Step steps[] = {{40, 40},       {150, 100},
                          {-5, 0},        {std::numeric_limits<float>::quiet_NaN(), 0},
                          {12.5f, 12.5f}, {std::numeric_limits<float>::infinity(), 100}};
    for (const Step& s : steps) {
        bar->setPercent(s.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), s.expected) << "after setting " << s.set;
        // The picture is 100 texels wide, so the width of the cut in texels equals the percentage.
        EXPECT_FLOAT_EQ(bar->getBarSprite()->getTextureRect().size.width, s.expected);
    }
    // Only NaN is reported; clamping a value that is out of range logs no such warning.
    EXPECT_EQ(logs.count(engine::LogLevel::Warn, "NaN"), 1);
}

TEST_F(UiTest, LoadingBarStretchedToAContentSizeCutsTheStretchedPicture) {
    addTexture("bar.png", 100, 20);
    LoadingBar* bar = LoadingBar::create("bar.png", 50);
    // The picture is stretched by 3 across and 2 upwards. The cut stays in texels, 50 to 100, and
    // appears on screen as 150 to 300.
    bar->setContentSize(Size(300, 40));
    bar->setDirection(Direction::RIGHT);
    Rect shown = bar->getBarSprite()->getBoundingBox();
    EXPECT_EQ(bar->getBarSprite()->getTextureRect(), Rect(50, 0, 50, 20));
    EXPECT_FLOAT_EQ(shown.getMinX(), 150);
    EXPECT_FLOAT_EQ(shown.size.width, 150);
    EXPECT_FLOAT_EQ(shown.size.height, 40);
}

TEST_F(UiTest, LoadingBarNineSliceWidthFollowsThePercentAndKeepsTheInsets) {
    addTexture("bar.png", 100, 20);
    LoadingBar* bar = LoadingBar::create("bar.png");
    bar->setScale9Enabled(true);
    // The rectangle is the stretchable middle in picture coordinates. What remains of 100 x 20
    // around it gives caps of 10 at the left and right and 5 at the top and bottom.
    bar->setCapInsets(Rect(10, 5, 80, 10));
    bar->setContentSize(Size(300, 40));
    engine::Scale9Sprite* nine = bar->getBarScale9();
    EXPECT_EQ(bar->getVirtualRenderer(), nine);
    EXPECT_TRUE(nine->isVisible());
    EXPECT_FALSE(bar->getBarSprite()->isVisible());

    struct Step {
        Direction direction;
        float percent;
        float minX, width;
    };
    // The width is 300 times the percentage, and a right bar starts at 300 minus that width. The
    // last step asks for 15 points, less than the two side caps together (20), to check that the
    // insets are not shrunk to fit.
    const Step steps[] = {{Direction::LEFT, 50, 0, 150},
                          {Direction::LEFT, 100, 0, 300},
                          {Direction::RIGHT, 25, 225, 75},
                          {Direction::RIGHT, 0, 300, 0},
                          {Direction::LEFT, 5, 0, 15}};
    for (const Step& s : steps) {
        bar->setDirection(s.direction);
        bar->setPercent(s.percent);
        SCOPED_TRACE(testing::Message() << "percent " << s.percent);
        EXPECT_EQ(bar->getContentSize(), Size(300, 40));
        EXPECT_EQ(nine->getPreferredSize(), Size(s.width, 40));
        Rect shown = nine->getBoundingBox();
        EXPECT_FLOAT_EQ(shown.getMinX(), s.minX);
        EXPECT_FLOAT_EQ(shown.size.width, s.width);
        // The caps are the picture's, whatever the width.
        EXPECT_FLOAT_EQ(nine->getInsetLeft(), 10);
        EXPECT_FLOAT_EQ(nine->getInsetRight(), 10);
        EXPECT_FLOAT_EQ(nine->getInsetTop(), 5);
        EXPECT_FLOAT_EQ(nine->getInsetBottom(), 5);
    }

    // Back to plain: the picture's own size and a cut.
    bar->setScale9Enabled(false);
    // The 300 x 40 set earlier is given up when nine-slice goes off. The percentage and direction
    // survive from the last step, 5 from the left, hence the cut of 5 texels.
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    EXPECT_EQ(bar->getBarSprite()->getTextureRect(), Rect(0, 0, 5, 20));
}

TEST_F(UiTest, LoadingBarPictureThatDoesNotLoadKeepsTheOldOne) {
    addTexture("bar.png", 100, 20);
    LogCapture logs;
    LoadingBar* bar = LoadingBar::create("bar.png", 50);
    EXPECT_FALSE(bar->loadTexture("missing.png"));
    EXPECT_FALSE(bar->loadTexture("no_such_frame", TextureResType::PLIST));
    EXPECT_FALSE(bar->loadTexture(""));
    EXPECT_FALSE(bar->loadTexture(nullptr));
    EXPECT_EQ(bar->getTextureFile(), "bar.png");
    EXPECT_EQ(bar->getBarSprite()->getTextureRect(), Rect(0, 0, 50, 20));
    // A lower bound, as one refused load may log more than one such warning.
    EXPECT_GE(logs.count(engine::LogLevel::Warn, "keeps its picture"), 4);

    LoadingBar* empty = LoadingBar::create("missing.png", 30);
    // A bar whose first picture is missing is still created: it hides its sprite and remembers the
    // percentage.
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->getBarSprite()->isVisible());
    EXPECT_FLOAT_EQ(empty->getPercent(), 30);
}

// A bar that grows upwards: what a subclass does through the hooks.
class UpwardBar : public LoadingBar {
public:
    static UpwardBar* create() {
        auto* b = new UpwardBar();
        b->init();
        b->autorelease();
        return b;
    }
    // Counts the calls of the hook, including those made before any picture is loaded.
    int updates = 0;

protected:
    void updateProgressBar() override {
        ++updates;
        // The hook can run while the bar has no texture, and then there is nothing to cut.
        if (!_barTexture) return;
        Rect r = _barTextureRect;
        float kept = r.size.height * _percent / 100.0f;
        // Texture y grows downwards, so keeping the bottom of the picture means moving the origin
        // down. For a height of 100 at 40 percent, 40 rows are kept, starting at 100 - 40 = 60.
        _barRenderer->setTextureRect(Rect(r.origin.x, r.getMaxY() - kept, r.size.width, kept));
    }
    void layoutForDirection() override {
        // Pins the sprite by the middle of its bottom edge, so a shorter cut stays on the floor of
        // the bar instead of shrinking towards its centre.
        _barRenderer->setAnchorPoint(engine::Vec2(0.5f, 0));
        _barRenderer->setPosition(engine::Vec2(_contentSize.width * 0.5f, 0));
    }
    // Lets clone() start from an object of this class; the cast in the test below relies on it.
    Widget* createCloneInstance() override { return UpwardBar::create(); }
};

TEST_F(UiTest, LoadingBarSubclassHooksDecideTheCutAndClonesKeepTheKind) {
    addTexture("gauge.png", 20, 100);
    UpwardBar* bar = UpwardBar::create();
    bar->loadTexture("gauge.png");
    // Loading may already have run the hook, so the test compares with this count instead of
    // expecting a fixed number.
    int before = bar->updates;
    bar->setPercent(40);
    EXPECT_GT(bar->updates, before) << "setPercent goes through the subclass";
    EXPECT_EQ(bar->getBarSprite()->getTextureRect(), Rect(0, 60, 20, 40));
    Rect shown = bar->getBarSprite()->getBoundingBox();
    EXPECT_FLOAT_EQ(shown.getMinY(), 0);
    EXPECT_FLOAT_EQ(shown.size.height, 40);

    auto* copy = dynamic_cast<UpwardBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getPercent(), 40);
    EXPECT_EQ(copy->getTextureFile(), "gauge.png");
    // The same cut on the copy shows that it was made by the subclass's hook and not by the base
    // class's sideways one.
    EXPECT_EQ(copy->getBarSprite()->getTextureRect(), Rect(0, 60, 20, 40));
}

TEST_F(UiTest, LoadingBarCloneCopiesDirectionNineSliceAndPercent) {
    addTexture("bar.png", 100, 20);
    LoadingBar* bar = LoadingBar::create("bar.png", 30);
    bar->setDirection(Direction::RIGHT);
    bar->setScale9Enabled(true);
    bar->setCapInsets(Rect(10, 5, 80, 10));
    bar->setContentSize(Size(200, 20));
    bar->setName("hp");

    auto* copy = dynamic_cast<LoadingBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "hp");
    EXPECT_EQ(copy->getDirection(), Direction::RIGHT);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getCapInsets(), Rect(10, 5, 80, 10));
    EXPECT_EQ(copy->getContentSize(), Size(200, 20));
    // 30 percent of 200 is 60, and a right bar then starts at 200 - 60 = 140. The copy is
    // therefore laid out already, not merely given the same settings.
    EXPECT_EQ(copy->getBarScale9()->getPreferredSize(), Size(60, 20));
    EXPECT_FLOAT_EQ(copy->getBarScale9()->getBoundingBox().getMinX(), 140);
}

}  // namespace ui_test

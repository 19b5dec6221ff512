// Geometry of the nine-slice sprite, the progress timer and the draw node.

#include <algorithm>
#include <cmath>
#include <vector>

#include "AtlasFixture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace sprites_test;

namespace {

// Builds nodes in memory, sets their inputs and reads back the vertices they would draw. The
// nine-slice cases reduce quads to sorted edge positions; the progress and draw-node cases pair a
// summed triangle area with bounds, because equal areas can lie in different places. The
// parameterised suites derive from this fixture and take their numbers from tables of cases.
// Positions have y pointing up, while insets and texture v count down from the top, so a top inset
// appears at the high end of the y edges.
class Shapes : public NullSpritesTest {};

// --- nine-slice ---------------------------------------------------------------

// Column edges (x) and row edges (y) of the quads, sorted and unique.
std::vector<float> edges(const std::vector<V3F_C4B_T2F_Quad>& quads, bool x) {
    // The bottom-left and top-right corners hold both extremes of an upright quad, so the other
    // two corners would add no new edge.
    std::vector<float> e;
    for (const auto& q : quads)
        for (const V3F_C4B_T2F* v : {&q.bl, &q.tr}) e.push_back(x ? v->vertices.x : v->vertices.y);
    std::sort(e.begin(), e.end());
    // std::unique drops only neighbouring equals, hence the sort before it. The comparison is
    // exact: quads that share an edge must hold the identical float there, or the edge is counted
    // twice and the size check in expectEdges fails.
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

void expectEdges(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops the loop from reading past the shorter list. A fatal assertion in a helper returns
    // from the helper alone, so the calling test goes on to its next check.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "edge " << i;
}

struct SliceCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the suite and
    // hold only letters, digits or underscores.
    const char* name;
    // The rectangle is the stretchable centre, not four margins: x and y are the left and top
    // caps, and the right and bottom caps are what remains of 30 and 20.
    Rect insets;  // cap insets of a 30 x 20 picture
    Size preferred;
    std::vector<float> xs, ys;  // expected edges
    // Slices without width or height are not expected as quads, so this is (edges in x - 1) *
    // (edges in y - 1), for example 2 * 3 = 6 when the middle column vanishes.
    size_t quads;
};

class NineSlice : public Shapes, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(NineSlice, CornersKeepTheirSizeEdgesAndCentreStretch) {
    const SliceCase& c = GetParam();
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(solidTexture(kRed, 30, 20), Rect(0, 0, 30, 20)), c.insets);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(30, 20));
    s->setPreferredSize(c.preferred);
    EXPECT_EQ(s->getContentSize(), c.preferred);
    EXPECT_EQ(s->getQuads().size(), c.quads);
    // Both directions come from the same quads; the count alone would not notice a cap that was
    // stretched along with the centre.
    expectEdges(edges(s->getQuads(), true), c.xs);
    expectEdges(edges(s->getQuads(), false), c.ys);
}

// Grown keeps its caps at 100 x 50: the right one starts at 100 - 10 = 90 and the top one at 50 -
// 4 = 46. In SmallerThanTheCaps the caps 5 and 10 share a width of 6, so both scale by 6 / 15 to 2
// and 4, and the only inner edge is at 2. DefaultThirds has caps of 30 / 3 = 10 and 20 / 3.
// Clamping (-5, -5, 60, 60) leaves the whole picture as the centre, hence a single quad.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineSlice,
    ::testing::Values(
        // left 5, top 4, right 30 - 5 - 15 = 10, bottom 20 - 4 - 10 = 6
        SliceCase{"Grown", Rect(5, 4, 15, 10), Size(100, 50), {0, 5, 90, 100}, {0, 6, 46, 50}, 9},
        SliceCase{"Natural", Rect(5, 4, 15, 10), Size(30, 20), {0, 5, 20, 30}, {0, 6, 16, 20}, 9},
        // Narrower than both caps: they shrink in proportion, the middle goes.
        SliceCase{"SmallerThanTheCaps", Rect(5, 4, 15, 10), Size(6, 20), {0, 2, 6}, {0, 6, 16, 20}, 6},
        // Rect::ZERO: the middle third.
        SliceCase{"DefaultThirds",
                  Rect::ZERO,
                  Size(60, 40),
                  {0, 10, 50, 60},
                  {0, 20.0f / 3, 40 - 20.0f / 3, 40},
                  9},
        // Insets beyond the picture are clamped into it.
        SliceCase{"ClampedInsets", Rect(-5, -5, 60, 60), Size(40, 40), {0, 40}, {0, 40}, 1}),
    [](const ::testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

TEST_F(Shapes, NineSliceTextureCoordinatesFollowTheInsetsAndSimpleModeIsOneStretchedQuad) {
    // A 30 x 20 picture at (10, 0) of a 40 x 20 texture.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(solidTexture(kRed, 40, 20), Rect(10, 0, 30, 20)), Rect(5, 4, 15, 10));
    s->setPreferredSize(Size(100, 50));
    // The top-left corner quad: picture (0..5, 0..4) -> texture x 10..15 of 40, y 0..4 of 20.
    const V3F_C4B_T2F_Quad* topLeft = nullptr;
    // Finds the quad by position, so the test does not depend on the order in which the slices are
    // stored. The top edge is y = 50 because positions count upwards.
    for (const auto& q : s->getQuads())
        if (q.tl.vertices.x == 0 && q.tl.vertices.y == 50) topLeft = &q;
    // Must be fatal: the checks below dereference the pointer.
    ASSERT_NE(topLeft, nullptr);
    EXPECT_FLOAT_EQ(topLeft->tl.texCoords.u, 10.0f / 40);
    EXPECT_FLOAT_EQ(topLeft->tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(topLeft->br.texCoords.u, 15.0f / 40);
    EXPECT_FLOAT_EQ(topLeft->br.texCoords.v, 4.0f / 20);
    // The corner keeps its picture size: 5 to the right of x = 0 and 4 below y = 50.
    EXPECT_EQ(topLeft->br.vertices, Vec3(5, 46, 0));

    // Turning slicing off keeps the preferred size of 100 x 50 but spreads the frame's full width
    // over it, u from 10 / 40 = 0.25 to 40 / 40 = 1. The stored quads are replaced, so topLeft
    // must not be used after this call.
    s->setScale9Enabled(false);
    ASSERT_EQ(s->getQuads().size(), 1u);
    EXPECT_EQ(s->getQuads()[0].tr.vertices, Vec3(100, 50, 0));
    EXPECT_FLOAT_EQ(s->getQuads()[0].tr.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(s->getQuads()[0].bl.texCoords.u, 0.25f);
}

TEST_F(Shapes, NineSliceInsetsSetOneByOneGiveTheSameSlicesInAnyOrder) {
    auto make = [] {
        return Scale9Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(solidTexture(kRed, 30, 20), Rect(0, 0, 30, 20)));
    };
    Scale9Sprite* a = make();
    // A left inset of 25 beside a right one of a third, 10, would make 35 of a 30 wide picture.
    // Clamping each value against its neighbour as it arrives would therefore make the result
    // depend on the order; the two sprites set the same four values in opposite orders to rule
    // that out.
    a->setInsetLeft(25);
    a->setInsetRight(2);
    a->setInsetTop(3);
    a->setInsetBottom(15);
    Scale9Sprite* b = make();
    b->setInsetBottom(15);
    b->setInsetTop(3);
    b->setInsetRight(2);
    b->setInsetLeft(25);
    for (Scale9Sprite* s : {a, b}) {
        s->setContentSize(Size(60, 40));
        // The centre is what the four insets leave: 30 - 25 - 2 = 3 wide and 20 - 3 - 15 = 2 high.
        EXPECT_EQ(s->getCapInsets(), Rect(25, 3, 3, 2));
        // Exact comparison works here because the edges are whole numbers: the right cap starts at
        // 60 - 2 = 58, and below, the top cap starts at 40 - 3 = 37.
        EXPECT_EQ(edges(s->getQuads(), true), (std::vector<float>{0, 25, 58, 60}));
        EXPECT_EQ(edges(s->getQuads(), false), (std::vector<float>{0, 15, 37, 40}));
    }
}

TEST_F(Shapes, NineSliceOfAMissingFileIsNullAndTheColourIsPremultipliedLikeASprite) {
    // Must exist before the failing calls, since their error lines are what it is there to count.
    LogCapture log;
    EXPECT_EQ(Scale9Sprite::create("img/none.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("none.png"), nullptr);
    EXPECT_GE(log.errors("none.png"), 2) << log.all();

    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(solidTexture(kRed), Rect(0, 0, 4, 4)));
    // The vertex colour carries the node's tint, not the texture's red: white at opacity 102
    // premultiplies to 102 in each channel.
    s->setOpacity(102);
    for (const auto& q : s->getQuads()) EXPECT_EQ(q.tl.colors, Color4B(102, 102, 102, 102));
}

// --- progress timer -------------------------------------------------------------

float minOf(const std::vector<V3F_C4B_T2F>& v, bool x) {
    // An empty list returns this start value, far outside the small shapes tested here, so a
    // bounds check on nothing fails instead of passing by chance.
    float m = 1e9f;
    for (const auto& p : v) m = std::min(m, x ? p.vertices.x : p.vertices.y);
    return m;
}
float maxOf(const std::vector<V3F_C4B_T2F>& v, bool x) {
    float m = -1e9f;
    for (const auto& p : v) m = std::max(m, x ? p.vertices.x : p.vertices.y);
    return m;
}

struct RadialCase {
    const char* name;
    float percent;
    bool reverse;
    Vec2 midpoint;
    // A share of 40 * 20 = 800, so 25 percent gives 200. It cannot tell a sweep from its mirror
    // image, which is what the bounds are for.
    float area;   // of a 40 x 20 sprite
    Rect bounds;  // of the drawn shape
};

class Radial : public Shapes, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(Radial, SweepsClockwiseFromTwelveOClockOrBackwardsWhenReversed) {
    const RadialCase& c = GetParam();
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(solidTexture(kRed, 40, 20)));
    ASSERT_NE(t, nullptr);
    // Radial is the type a new timer starts with; the bar tests have to switch it.
    EXPECT_EQ(t->getType(), ProgressTimer::Type::RADIAL);
    t->setReverseDirection(c.reverse);
    t->setMidpoint(c.midpoint);
    t->setPercentage(c.percent);
    const auto& v = t->getVertices();
    EXPECT_NEAR(triangleArea(v), c.area, 0.01f);
    // With nothing drawn there are no bounds to compare, and minOf and maxOf would return their
    // start values.
    if (c.area == 0) return;
    EXPECT_NEAR(minOf(v, true), c.bounds.getMinX(), 1e-3f);
    EXPECT_NEAR(maxOf(v, true), c.bounds.getMaxX(), 1e-3f);
    EXPECT_NEAR(minOf(v, false), c.bounds.getMinY(), 1e-3f);
    EXPECT_NEAR(maxOf(v, false), c.bounds.getMaxY(), 1e-3f);
}

// Quarter and QuarterReversed have the same area and differ in bounds; Quarter and Eighth have the
// same bounds and differ in area. Eighth is the triangle (20, 10), (20, 20), (40, 20) with area 20
// * 10 / 2 = 100. FromTheBottomLeftCorner turns the same eighth about (0, 0): the triangle (0, 0),
// (0, 20), (40, 20) has area 400, half the sprite for 12.5 percent, so a percentage is a share of
// the turn and matches a share of the area only about the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, Radial,
    ::testing::Values(RadialCase{"Quarter", 25, false, Vec2(0.5f, 0.5f), 200, Rect(20, 10, 20, 10)},
                      RadialCase{"QuarterReversed", 25, true, Vec2(0.5f, 0.5f), 200, Rect(0, 10, 20, 10)},
                      RadialCase{"Half", 50, false, Vec2(0.5f, 0.5f), 400, Rect(20, 0, 20, 20)},
                      // Angles are those of the picture squeezed to a square: an eighth
                      // reaches the top-right corner of any picture.
                      RadialCase{"Eighth", 12.5f, false, Vec2(0.5f, 0.5f), 100, Rect(20, 10, 20, 10)},
                      RadialCase{"Full", 100, false, Vec2(0.5f, 0.5f), 800, Rect(0, 0, 40, 20)},
                      RadialCase{"AboveFullIsFull", 180, false, Vec2(0.5f, 0.5f), 800, Rect(0, 0, 40, 20)},
                      RadialCase{"Nothing", 0, false, Vec2(0.5f, 0.5f), 0, Rect()},
                      RadialCase{"FromTheBottomLeftCorner", 12.5f, false, Vec2(0, 0), 400,
                                 Rect(0, 0, 40, 20)}),
    [](const ::testing::TestParamInfo<RadialCase>& info) { return info.param.name; });

struct BarCase {
    const char* name;
    // The midpoint is a fraction of the sprite from its bottom left. A rate of 1 lets an axis
    // follow the percentage, and a rate of 0 shows that axis in full.
    Vec2 midpoint, rate;
    bool reverse;
    float percent;
    Rect shown;  // of a 40 x 20 sprite
};

class Bar : public Shapes, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bar, GrowsFromTheMidpointAlongTheChangingAxes) {
    const BarCase& c = GetParam();
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(solidTexture(kRed, 40, 20)));
    t->setType(ProgressTimer::Type::BAR);
    t->setMidpoint(c.midpoint);
    t->setBarChangeRate(c.rate);
    t->setReverseDirection(c.reverse);
    t->setPercentage(c.percent);
    const auto& v = t->getVertices();
    // Two triangles, without shared vertices.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(minOf(v, true), c.shown.getMinX(), 1e-3f);
    EXPECT_NEAR(maxOf(v, true), c.shown.getMaxX(), 1e-3f);
    EXPECT_NEAR(minOf(v, false), c.shown.getMinY(), 1e-3f);
    EXPECT_NEAR(maxOf(v, false), c.shown.getMaxY(), 1e-3f);
    // Texture coordinates follow the positions: u = x / 40 on a whole-texture sprite.
    for (const auto& p : v) EXPECT_NEAR(p.texCoords.u, p.vertices.x / 40, 1e-5f);
}

// A bar of 25 percent is 10 of 40 wide and leaves 30 free; the midpoint says how much of that lies
// before it, so 0 starts it at 0 and 1 starts it at 30. Reversing mirrors the result, which is why
// two cases expect the same rectangle. FromTheCentreBothWays halves both axes: 20 x 10 centred on
// (20, 10), which is a quarter of the area at 50 percent.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bar,
    ::testing::Values(
        BarCase{"LeftToRight", Vec2(0, 0.5f), Vec2(1, 0), false, 25, Rect(0, 0, 10, 20)},
        BarCase{"RightToLeftByReversing", Vec2(0, 0.5f), Vec2(1, 0), true, 25, Rect(30, 0, 10, 20)},
        BarCase{"RightToLeftByMidpoint", Vec2(1, 0.5f), Vec2(1, 0), false, 25, Rect(30, 0, 10, 20)},
        BarCase{"BottomToTop", Vec2(0.5f, 0), Vec2(0, 1), false, 50, Rect(0, 0, 40, 10)},
        BarCase{"FromTheCentreBothWays", Vec2(0.5f, 0.5f), Vec2(1, 1), false, 50, Rect(10, 5, 20, 10)}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return info.param.name; });

TEST_F(Shapes, ProgressTimerClampsItsInputsAndTakesColourFromItselfAndItsSprite) {
    LogCapture log;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(log.errors("without a sprite"), 1);

    Sprite* sprite = Sprite::createWithTexture(solidTexture(kRed, 40, 20));
    ProgressTimer* t = ProgressTimer::create(sprite);
    EXPECT_EQ(t->getContentSize(), Size(40, 20));
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0);
    t->setPercentage(250);
    EXPECT_EQ(t->getPercentage(), 100);
    // Each component is clamped by itself: -1 becomes 0 and 2 becomes 1.
    t->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(t->getMidpoint(), Vec2(0, 1));

    // The sprite is tinted after the timer was created, so the timer has to pick up later changes.
    // The tints multiply per channel, and 128 * 51 / 255 = 25.6 ends up as 25, not 26.
    sprite->setColor(Color3B(255, 0, 255));
    t->setColor(Color3B(128, 255, 255));
    t->setOpacity(51);
    // (128, 0, 255) at 51, premultiplied.
    EXPECT_EQ(t->getVertices().front().colors, Color4B(25, 0, 51, 51));
}

// --- draw node --------------------------------------------------------------------

TEST_F(Shapes, DrawNodeFillsConcavePolygonsExactlyAndOutlinesWithItsLineWidth) {
    DrawNode* d = DrawNode::create();
    EXPECT_EQ(d->getLineWidth(), 2.0f);
    // An L of area 3 x 1 + 1 x 2 = 5, given clockwise.
    const Vec2 l[] = {Vec2(0, 0), Vec2(0, 3), Vec2(1, 3), Vec2(1, 1), Vec2(3, 1), Vec2(3, 0)};
    d->drawSolidPoly(l, 6, Color4F(1, 1, 1, 1));
    // A simple polygon of n corners splits into n - 2 triangles, here 6 - 2.
    EXPECT_EQ(d->getTriangleCount(), 4u);
    // The sum counts overlaps twice, so the exact area also shows that no two triangles cover the
    // same part of the L.
    EXPECT_NEAR(triangleArea(d->getVertices()), 5.0f, 1e-4f);
    // Every triangle lies inside the L: none covers the missing corner.
    for (const auto& v : d->getVertices()) EXPECT_FALSE(v.vertices.x > 1.0001f && v.vertices.y > 1.0001f);

    // Shapes accumulate in the node, so without clearing, the next area would include the L.
    d->clear();
    EXPECT_TRUE(d->isEmpty());
    d->setLineWidth(4);
    d->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 0, 0, 1));
    // Length 10 times width 4: the ends are not extended, and the width lies half on either side
    // of the line, down to y = -2.
    EXPECT_NEAR(triangleArea(d->getVertices()), 40.0f, 1e-4f);
    EXPECT_NEAR(minOf(d->getVertices(), false), -2.0f, 1e-5f);

    d->clear();
    d->drawSolidRect(Vec2(1, 1), Vec2(5, 3), Color4F(0, 1, 0, 0.5f));
    EXPECT_NEAR(triangleArea(d->getVertices()), 8.0f, 1e-4f);
    // The alpha 0.5 * 255 = 127.5 is stored as 128, and green stays at 255 because premultiplying
    // waits until the node is drawn.
    EXPECT_EQ(d->getVertices()[0].colors, Color4B(0, 255, 0, 128));  // kept as given

    d->clear();
    d->drawRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 1, 1, 1));  // four 10 x 4 bands
    // The bands overlap at the corners of the square, and the sum counts those parts twice.
    EXPECT_NEAR(triangleArea(d->getVertices()), 160.0f, 1e-4f);
    d->drawDot(Vec2(50, 50), 5, Color4F(1, 1, 1, 1));
    // The dot was added to the outline, whose 160 is taken off again. A disc of radius 5 has an
    // area of about 78.5; the tolerance of 3 leaves room for a polygon in place of a true circle.
    EXPECT_NEAR(triangleArea(d->getVertices()) - 160.0f, 3.14159f * 25, 3.0f);
}

TEST_F(Shapes, DrawNodeDrawsOneTriangleCommandTintedByItsDisplayedColour) {
    Scene* scene = Scene::create();
    DrawNode* d = DrawNode::create();
    d->drawTriangle(Vec2(0, 0), Vec2(4, 0), Vec2(0, 4), Color4F(1, 1, 1, 1));
    d->drawSolidRect(Vec2(10, 10), Vec2(20, 20), Color4F(1, 1, 1, 1));
    // Set after the shapes were added, so the tint must be applied when drawing and not when a
    // shape is stored.
    d->setOpacity(128);
    d->setColor(Color3B(255, 0, 0));
    scene->addChild(d);
    scene->addChild(DrawNode::create());  // empty: no command
    drawFrame(scene);
    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->type, RenderCommand::Type::TRIANGLES);
    // Both shapes share one command: 3 vertices for the triangle and 6 for the rectangle.
    EXPECT_EQ(cmds[0]->vertices.size(), 9u);
    // Tinted, then premultiplied for the default blend.
    EXPECT_EQ(cmds[0]->vertices[0].colors, Color4B(128, 0, 0, 128));
    EXPECT_EQ(cmds[0]->blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // Additive blending leaves the rgb unmultiplied, so red stays at 255 with alpha 128. The
    // change needs another frame, because a command holds the vertices of the frame it was made
    // for.
    d->setBlendFunc(BlendFunc::ADDITIVE);
    drawFrame(scene);
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->vertices[0].colors, Color4B(255, 0, 0, 128));
}

}  // namespace

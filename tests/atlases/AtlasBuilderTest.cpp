// The atlas kinds of the content builder: how frames are laid out on the
// page, what each shape draws, the property list the frame cache reads, and
// the sources it refuses.
#include <ostream>
#include <string>
#include <vector>

#include "AtlasTestSupport.h"
#include "engine/base/Value.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/TempFiles.h"

namespace {

using atlas_test::built;
using atlas_test::Picture;
using atlas_test::Pixel;
using atlas_test::str;
using engine::Rect;

// A source of fill frames of the given sizes, named f0, f1, ...
std::string fillAtlas(int pageWidth, const std::vector<std::pair<int, int>>& sizes) {
    std::string frames;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i) frames += ",";
        // The red channel differs per frame: 10, 50, 90 and so on. A channel ends at 255, so this
        // works for up to seven frames (the seventh gets 250); an eighth would ask for 290 and the
        // builder would refuse the source.
        frames += R"({"name": "f)" + std::to_string(i) + R"(", "size": [)" + std::to_string(sizes[i].first) +
                  ", " + std::to_string(sizes[i].second) + R"(], "color": [)" + std::to_string(40 * i + 10) +
                  ", 0, 0]}";
    }
    return R"({"texture": "page.png", "width": )" + std::to_string(pageWidth) + R"(, "frames": [)" + frames +
           "]}";
}

// Parses a built "atlas" result back into a map, so that the tests compare values and not the
// exact text of the property list.
engine::ValueMap plistOf(const atlas_test::Bytes& bytes) {
    return engine::PlistReader::readValueMapFromData(reinterpret_cast<const char*>(bytes.data()),
                                                     bytes.size());
}

// Looks a key up without inserting it. A missing key yields a static empty value, so the returned
// reference is valid either way; a found value lives inside the map, which must therefore outlive
// the reference. That is why the tests keep the parsed atlas in a local variable.
const engine::Value& get(const engine::ValueMap& m, const std::string& key) {
    static const engine::Value none;
    auto it = m.find(key);
    return it == m.end() ? none : it->second;
}

struct LayoutCase {
    const char* what;
    int pageWidth;
    // Width and height of each frame; entry i becomes the frame "f" plus i, and rects below is in
    // the same order.
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> rects;  // "{{x,y},{w,h}}" per frame
    const char* pageSize;
};

// GoogleTest finds this by the argument's namespace and prints the description in place of the raw
// bytes of the case, so it has to stay in the same namespace as the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class AtlasLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AtlasLayout, PacksFramesInRowsTwoPixelsApartAndSizesThePageToThem) {
    const LayoutCase& c = GetParam();
    const std::string source = fillAtlas(c.pageWidth, c.sizes);
    const engine::ValueMap atlas = plistOf(built("atlas", source));
    const engine::ValueMap& frames = get(atlas, "frames").asValueMap();
    // This has to stop the test on a mismatch, as the loop relies on one entry per requested
    // frame.
    ASSERT_EQ(frames.size(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i)
        EXPECT_EQ(get(get(frames, "f" + std::to_string(i)).asValueMap(), "frame").asString(), c.rects[i])
            << "frame " << i;
    EXPECT_EQ(get(get(atlas, "metadata").asValueMap(), "size").asString(), c.pageSize);

    // The property list and the picture are built by two separate calls from one source. Their
    // sizes must agree, or the frame rectangles would cut the wrong pixels.
    const Picture page(built("atlaspage", source));
    ASSERT_TRUE(page.ok());
    EXPECT_EQ("{" + std::to_string(page.width()) + "," + std::to_string(page.height()) + "}", c.pageSize);
}

// In the last case f1 starts at 8 + 2 = 10 and ends at 18. f2 would start at 20 and no longer
// fits, so it opens a row at 6 + 2 = 8, below the taller f1 and not below f0. The next rows start
// at 8 + 3 + 2 = 13 and 13 + 2 + 2 = 17, and the page ends at 17 + 5 = 22 with no gap after the
// last row.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasLayout,
    ::testing::Values(LayoutCase{"one frame is the whole page", 8, {{8, 5}}, {"{{0,0},{8,5}}"}, "{8,5}"},
                      LayoutCase{"a frame that ends exactly at the edge stays in the row",
                                 20,
                                 {{8, 4}, {10, 4}},
                                 {"{{0,0},{8,4}}", "{{10,0},{10,4}}"},
                                 "{20,4}"},
                      LayoutCase{"rows wrap below the tallest frame of the row above",
                                 20,
                                 {{8, 4}, {8, 6}, {8, 3}, {20, 2}, {5, 5}},
                                 {"{{0,0},{8,4}}", "{{10,0},{8,6}}", "{{0,8},{8,3}}", "{{0,13},{20,2}}",
                                  "{{0,17},{5,5}}"},
                                 "{20,22}"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "case" + std::to_string(info.index); });

TEST(AtlasPlist, EveryFrameCarriesTheFormatTwoKeysAndTheMetadataNamesThePage) {
    // The names hold an ampersand, angle brackets and quotes, which have a meaning of their own in
    // XML. They come back unchanged only if the builder escapes them.
    const engine::ValueMap atlas = plistOf(built("atlas", R"({"texture": "a&b.png", "width": 16, "frames": [
        {"name": "img/<odd> & \"name\".png", "size": [3, 2], "color": [1, 2, 3]},
        {"name": "two", "size": [4, 5], "color": [1, 2, 3]}]})"));
    const engine::ValueMap& frames = get(atlas, "frames").asValueMap();
    ASSERT_EQ(frames.size(), 2u);
    const engine::ValueMap& odd = get(frames, "img/<odd> & \"name\".png").asValueMap();
    // Exactly five keys: the ones checked below and no others.
    EXPECT_EQ(odd.size(), 5u);
    EXPECT_EQ(get(odd, "frame").asString(), "{{0,0},{3,2}}");
    EXPECT_EQ(get(odd, "offset").asString(), "{0,0}");
    // The type is checked apart from the value, so that neither a missing key nor the text "false"
    // can pass for a boolean.
    EXPECT_EQ(get(odd, "rotated").getType(), engine::Value::Type::Bool);
    EXPECT_FALSE(get(odd, "rotated").asBool());
    EXPECT_EQ(get(odd, "sourceColorRect").asString(), "{{0,0},{3,2}}");
    EXPECT_EQ(get(odd, "sourceSize").asString(), "{3,2}");
    const engine::ValueMap& two = get(frames, "two").asValueMap();
    // The second frame starts after the first one's 3 pixels and the gap of 2.
    EXPECT_EQ(get(two, "frame").asString(), "{{5,0},{4,5}}");
    // This rectangle is relative to the frame itself and not to the page, so it starts at 0,0
    // although the frame sits at x = 5.
    EXPECT_EQ(get(two, "sourceColorRect").asString(), "{{0,0},{4,5}}");

    const engine::ValueMap& metadata = get(atlas, "metadata").asValueMap();
    EXPECT_EQ(get(metadata, "format").getType(), engine::Value::Type::Int);
    EXPECT_EQ(get(metadata, "format").asInt(), 2);
    EXPECT_EQ(get(metadata, "textureFileName").asString(), "a&b.png");
    // The width is the 16 the source asks for, although the frames end at x = 9. Only the height
    // follows the content: 5, from the taller frame.
    EXPECT_EQ(get(metadata, "size").asString(), "{16,5}");
}

struct ShapeCase {
    const char* what;
    const char* frame;  // an "atlasframe" source
    int width, height;
    // Sample points only, chosen close to the borders of a shape; pixels not listed here are not
    // checked.
    std::vector<std::pair<std::pair<int, int>, Pixel>> points;  // (x, y) from the top left -> colour
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class AtlasShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(AtlasShape, DrawsItsColoursWhereTheShapeSaysAndLeavesTheRestAsTold) {
    const ShapeCase& c = GetParam();
    // "atlasframe" takes the description of a single frame, with no page, name or texture around
    // it.
    const Picture picture(built("atlasframe", c.frame));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
    for (const auto& p : c.points)
        EXPECT_EQ(picture.at(p.first.first, p.first.second), p.second)
            << c.what << " at (" << p.first.first << ", " << p.first.second << "): got "
            << str(picture.at(p.first.first, p.first.second)) << ", want " << str(p.second);
}

// Comparison covers all four channels, so an untouched pixel has to be zero in its colour as well
// as in its alpha.
const Pixel kClear{0, 0, 0, 0};
const Pixel kWhite{255, 255, 255, 255};

// A pixel belongs to a shape by its centre. For the circle of radius 3 about (10, 5), pixel (12,
// 5) has its centre 2.5 right and 0.5 down, about 2.55 away and inside; pixel (10, 1) is about
// 3.54 away and stays clear. White at alpha 128 over black gives 255 * 128 / 255 = 128, and the
// block stays opaque. Stripes share the side equally: 9 rows in three colours change at rows 3 and
// 6, 10 columns in two colours at column 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasShape,
    ::testing::Values(
        ShapeCase{"fill (opaque when the colour has no alpha)",
                  R"({"size": [4, 3], "color": [10, 20, 30]})",
                  4,
                  3,
                  {{{0, 0}, {10, 20, 30, 255}}, {{3, 2}, {10, 20, 30, 255}}}},
        ShapeCase{"fill keeps a translucent colour straight",
                  R"({"size": [2, 2], "shape": "fill", "color": [200, 100, 50, 90]})",
                  2,
                  2,
                  {{{1, 1}, {200, 100, 50, 90}}}},
        // Radius 5: the corner pixel's centre is outside the rounding, the
        // middle of an edge inside; the highlight band is rows 2 to 6
        // between columns 2 and 17.
        ShapeCase{"block with an opaque highlight",
                  R"({"size": [20, 20], "shape": "block", "color": [0, 0, 200], "radius": 5,
                      "highlight": [255, 255, 255]})",
                  20,
                  20,
                  {{{0, 0}, kClear},
                   {{19, 19}, kClear},
                   {{19, 0}, kClear},
                   {{0, 10}, {0, 0, 200, 255}},
                   {{10, 12}, {0, 0, 200, 255}},
                   {{10, 4}, kWhite},
                   {{2, 2}, kWhite},
                   {{1, 4}, {0, 0, 200, 255}},
                   {{10, 7}, {0, 0, 200, 255}}}},
        ShapeCase{
            "block highlight laid over at its alpha",
            R"({"size": [16, 16], "shape": "block", "color": [0, 0, 0], "highlight": [255, 255, 255, 128]})",
            16,
            16,
            {{{8, 3}, {128, 128, 128, 255}}, {{8, 12}, {0, 0, 0, 255}}}},
        ShapeCase{"block of radius 0 is a square",
                  R"({"size": [6, 6], "shape": "block", "color": [9, 9, 9], "radius": 0})",
                  6,
                  6,
                  {{{0, 0}, {9, 9, 9, 255}}, {{5, 5}, {9, 9, 9, 255}}}},
        // Radius 10 about (10, 10); the highlight disc, radius 3, sits about
        // (7, 6.5).
        ShapeCase{
            "circle on a background, with a highlight",
            R"({"size": [20, 20], "shape": "circle", "color": [200, 0, 0], "background": [255, 255, 255],
                      "highlight": [0, 255, 0]})",
            20,
            20,
            {{{0, 0}, kWhite},
             {{10, 10}, {200, 0, 0, 255}},
             {{14, 14}, {200, 0, 0, 255}},
             {{6, 6}, {0, 255, 0, 255}},
             {{0, 10}, {200, 0, 0, 255}},
             {{19, 19}, kWhite}}},
        ShapeCase{
            "circle of a given radius, transparent around it",
            R"({"size": [20, 10], "shape": "circle", "color": [0, 90, 0], "radius": 3})",
            20,
            10,
            {{{10, 5}, {0, 90, 0, 255}}, {{10, 1}, kClear}, {{4, 5}, kClear}, {{12, 5}, {0, 90, 0, 255}}}},
        ShapeCase{
            "three horizontal stripes, first on top",
            R"({"size": [6, 9], "shape": "stripes", "colors": [[255, 0, 0], [0, 255, 0], [0, 0, 255]]})",
            6,
            9,
            {{{0, 0}, {255, 0, 0, 255}},
             {{5, 2}, {255, 0, 0, 255}},
             {{0, 3}, {0, 255, 0, 255}},
             {{5, 5}, {0, 255, 0, 255}},
             {{2, 6}, {0, 0, 255, 255}},
             {{2, 8}, {0, 0, 255, 255}}}},
        ShapeCase{
            "two vertical stripes, first on the left",
            R"({"size": [10, 4], "shape": "stripes", "direction": "vertical", "colors": [[1, 2, 3], [4, 5, 6]]})",
            10,
            4,
            {{{0, 0}, {1, 2, 3, 255}},
             {{4, 3}, {1, 2, 3, 255}},
             {{5, 0}, {4, 5, 6, 255}},
             {{9, 3}, {4, 5, 6, 255}}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });

// The pictures a game also opens as files are drawn by "atlasframe" from the
// same description as the atlas frame: both must give the same pixels.
TEST(AtlasFrame, DrawsAFrameAloneExactlyAsItsPageDoes) {
    // Only the members, without the braces, so that the same text can be wrapped alone or joined
    // to a name in the page's frame list.
    const std::string frame =
        R"("size": [14, 11], "shape": "block", "color": [30, 140, 220], "highlight": [255, 255, 255, 90])";
    const Picture alone(built("atlasframe", "{" + frame + "}"));
    // The 9 pixel wide circle comes first to push the block away from the page's corner: it starts
    // at 9 + 2 = 11. A shape drawn by page coordinates instead of its own would show up as a
    // difference.
    const Picture page(built("atlaspage", R"({"texture": "p.png", "width": 40, "frames": [
        {"name": "first", "size": [9, 9], "shape": "circle", "color": [1, 1, 1]},
        {"name": "block", )" + frame + "}]}"));
    ASSERT_TRUE(alone.ok());
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(alone.width(), 14);
    ASSERT_EQ(alone.height(), 11);
    // An assertion and not an expectation, so a shifted shape reports its first wrong pixel and
    // not up to 154 of them.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(alone.at(x, y), page.at(11 + x, y)) << "(" << x << ", " << y << ")";
    // The gap between the two frames and the page below the short one stay empty.
    EXPECT_EQ(page.at(9, 0), kClear);
    EXPECT_EQ(page.at(10, 5), kClear);
    // The circle ends at row 8, but the 11 rows of the block make the page taller, so row 10
    // exists below it.
    EXPECT_EQ(page.at(4, 10), kClear);
}

struct BadSource {
    const char* what;
    const char* json;
    // Matched as a substring: the text around it may change, but the path to the faulty member,
    // such as "frames[0].color[1]", is part of what most cases pin down.
    const char* error;  // a part of the error text
};

void PrintTo(const BadSource& c, std::ostream* os) { *os << c.what; }

class AtlasBadSource : public ::testing::TestWithParam<BadSource> {};

TEST_P(AtlasBadSource, IsRefusedWithThePlaceOfTheFaultAndWritesNothing) {
    const BadSource& c = GetParam();
    // Both kinds read the same source, so each has to refuse it with the same message; otherwise a
    // property list could be written without its page.
    for (const char* kind : {"atlas", "atlaspage"}) {
        // Filled beforehand, so that the check for an empty result proves the builder cleared it
        // and did not merely leave it alone.
        atlas_test::Bytes out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(content::buildContent(kind, c.json, out, error)) << kind << ": " << c.what;
        EXPECT_TRUE(out.empty()) << kind << ": " << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos)
            << kind << ": " << c.what << ": \"" << error << "\"";
    }
}

// The limits are tested just past their edge where that is cheap: a frame of 9 on a page of 8, or
// radius 4 on a 10 by 6 block, whose shorter side allows 3. In the last case each frame is within
// 4096 by itself, but the second starts at 3000 + 2 = 3002 and would end at 6002, so the fault is
// reported at frames[1]. Test names use the index because the descriptions contain spaces, which
// test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasBadSource,
    ::testing::Values(
        BadSource{"no frames", R"({"texture": "p.png"})", "frames: missing"},
        BadSource{"an empty frame list", R"({"texture": "p.png", "frames": []})", "at least one frame"},
        BadSource{"no page name", R"({"frames": [{"name": "a", "size": [1, 1], "color": [0, 0, 0]}]})",
                  "texture: missing"},
        BadSource{"an empty page name",
                  R"({"texture": "", "frames": [{"name": "a", "size": [1, 1], "color": [0, 0, 0]}]})",
                  "texture: the page needs a file name"},
        BadSource{
            "a page of no width",
            R"({"texture": "p.png", "width": 0, "frames": [{"name": "a", "size": [1, 1], "color": [0, 0, 0]}]})",
            "width: a page is 1 to 4096 pixels wide"},
        BadSource{"a frame without a name",
                  R"({"texture": "p.png", "frames": [{"size": [1, 1], "color": [0, 0, 0]}]})",
                  "frames[0].name: missing"},
        BadSource{"two frames of one name", R"({"texture": "p.png", "frames": [
                      {"name": "a", "size": [1, 1], "color": [0, 0, 0]},
                      {"name": "a", "size": [1, 1], "color": [0, 0, 0]}]})",
                  "frames[1]: a second frame named \"a\""},
        BadSource{
            "a frame wider than the page",
            R"({"texture": "p.png", "width": 8, "frames": [{"name": "a", "size": [9, 1], "color": [0, 0, 0]}]})",
            "frames[0]: 9 pixels wide, the page only 8"},
        BadSource{"a frame of no height",
                  R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 0], "color": [0, 0, 0]}]})",
                  "frames[0].size: a frame is 1 to 4096 pixels on each side"},
        BadSource{
            "an unknown shape",
            R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4], "shape": "star", "color": [0, 0, 0]}]})",
            "frames[0].shape"},
        BadSource{"a channel above 255",
                  R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4], "color": [0, 300, 0]}]})",
                  "frames[0].color[1]: a channel is 0 to 255"},
        BadSource{"a colour of two numbers",
                  R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4], "color": [0, 0]}]})",
                  "frames[0].color: a colour is"},
        BadSource{
            "one stripe",
            R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4], "shape": "stripes", "colors": [[0, 0, 0]]}]})",
            "frames[0].colors: two or three colours"},
        BadSource{"four stripes",
                  R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4], "shape": "stripes",
                      "colors": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]}]})",
                  "frames[0].colors: two or three colours"},
        BadSource{"stripes running diagonally",
                  R"({"texture": "p.png", "frames": [{"name": "a", "size": [4, 4],
                      "shape": "stripes", "direction": "diagonal", "colors": [[0, 0, 0], [1, 1, 1]]}]})",
                  "frames[0].direction"},
        BadSource{"a corner radius beyond half the side", R"({"texture": "p.png", "frames": [{"name": "a",
                      "size": [10, 6], "shape": "block", "color": [0, 0, 0], "radius": 4}]})",
                  "frames[0].radius: 0 to half the shorter side (3)"},
        BadSource{"a page taller than 4096 pixels", R"({"texture": "p.png", "width": 10, "frames": [
                      {"name": "a", "size": [10, 3000], "color": [0, 0, 0]},
                      {"name": "b", "size": [10, 3000], "color": [0, 0, 0]}]})",
                  "frames[1]: the page grows beyond 4096 pixels"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return "case" + std::to_string(info.index); });

// Writes built files to a temporary asset root and loads them through the sprite frame cache,
// which the base fixture supplies. The root is a member so that it lasts for the whole test, since
// the page is read again after the cache has loaded it.
class AtlasRoundTrip : public atlas_test::AtlasTest {
protected:
    engine::testing::TempAssetRoot root;
};

// What the builder writes, loaded the way the boot loads the sample pack's
// atlases: the frames cut the page where the builder drew them.
TEST_F(AtlasRoundTrip, TheFrameCacheCutsThePageWhereTheBuilderDrewEachFrame) {
    // The first row holds red at 0 and green at 10 + 2 = 12, ending at 24. The flag would need 26
    // to 38 on a page of 32, so it wraps to y = 10 + 2 = 12, and the bubble follows it at x = 12 +
    // 2 = 14.
    const std::string source = R"({"texture": "set.png", "width": 32, "frames": [
        {"name": "img/red.png", "size": [10, 10], "shape": "block", "color": [220, 30, 30], "radius": 2},
        {"name": "img/green.png", "size": [12, 8], "color": [30, 200, 60]},
        {"name": "flag/XX@2x.png", "size": [12, 6], "shape": "stripes", "colors": [[0, 0, 0], [250, 250, 250]]},
        {"name": "bubble.png", "size": [9, 9], "shape": "circle", "color": [20, 20, 240]}]})";
    root.write("plist/set.plist", built("atlas", source));
    // The source names the page just "set.png". It has to lie beside the property list, because
    // the cache looks for it in that folder, as the texture key "plist/set.png" below shows.
    root.write("plist/set.png", built("atlaspage", source));

    atlas_test::LogCapture log;
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/set.plist"));
    // The message after the check is evaluated only on failure, when there is at least one line,
    // so front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 4u);

    engine::Texture2D* page = engine::TextureCache::getInstance()->getTextureForKey("plist/set.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 32);
    // The tallest frame of the first row, the gap, and the tallest of the second row: 21 rows.
    EXPECT_EQ(page->getPixelsHigh(), 10 + 2 + 9);

    struct Expected {
        const char* name;
        Rect rect;
        std::pair<int, int> inside;  // a point of the frame, from its top left
        Pixel color;
    };
    // Two of the points are picked for their position: (11, 7) is the last pixel of the 12 by 8
    // green frame, and (6, 4) lies in the flag's lower stripe, which covers its rows 3 to 5.
    const Expected expected[] = {
        {"img/red.png", Rect(0, 0, 10, 10), {5, 5}, {220, 30, 30, 255}},
        {"img/green.png", Rect(12, 0, 12, 8), {11, 7}, {30, 200, 60, 255}},
        {"flag/XX@2x.png", Rect(0, 12, 12, 6), {6, 4}, {250, 250, 250, 255}},
        {"bubble.png", Rect(14, 12, 9, 9), {4, 4}, {20, 20, 240, 255}},
    };
    // The picture is opened by its path, apart from the texture in the cache, to compare the
    // cache's rectangles with the pixels that were really written.
    const Picture pixels("plist/set.png");
    ASSERT_TRUE(pixels.ok());
    for (const Expected& e : expected) {
        engine::SpriteFrame* frame = cache()->getSpriteFrameByName(e.name);
        ASSERT_NE(frame, nullptr) << e.name;
        // Frames of one atlas share a single texture object; a second copy of the page would fail
        // here.
        EXPECT_EQ(frame->getTexture(), page) << e.name;
        EXPECT_EQ(frame->getRect(), e.rect) << e.name;
        // The builder trims nothing, so the size before packing equals the rectangle on the page
        // and the offset stays zero.
        EXPECT_EQ(frame->getOriginalSize(), e.rect.size) << e.name;
        EXPECT_EQ(frame->getOffset(), engine::Vec2(0, 0)) << e.name;
        EXPECT_FALSE(frame->isRotated()) << e.name;
        // Turns the point inside the frame into a page position: for green, (12 + 11, 0 + 7) is
        // (23, 7).
        const int x = static_cast<int>(e.rect.origin.x) + e.inside.first;
        const int y = static_cast<int>(e.rect.origin.y) + e.inside.second;
        EXPECT_EQ(pixels.at(x, y), e.color) << e.name << ": got " << str(pixels.at(x, y));
    }
    // The flag starts at y = 12 and its upper stripe fills rows 12 to 14. The parentheses keep the
    // macro from splitting the braces at their commas.
    EXPECT_EQ(pixels.at(1, 13), (Pixel{0, 0, 0, 255})) << "the flag's top stripe";
    EXPECT_EQ(pixels.at(0, 0), kClear) << "the red block's rounded corner";
    EXPECT_EQ(pixels.at(10, 4), kClear) << "the gap after the first frame";
    // Green ends at column 23, so the columns from there to the page's edge at 32 were never drawn
    // on.
    EXPECT_EQ(pixels.at(30, 4), kClear) << "the rest of the first row";
    // The first row of frames fills rows 0 to 9 and the second starts at 12, which leaves rows 10
    // and 11 empty.
    EXPECT_EQ(pixels.at(5, 11), kClear) << "the gap between the rows";
}

}  // namespace

// Reading texture atlases in the common text layout.

#include "SkeletonFixture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

using namespace engine;
using namespace engine::skeleton;
using skeleton_test::LogCapture;

namespace {

// Checks that atlas text turns into pages and regions with the right pixel positions, texture
// coordinates and trim values, and that a region then lays out a correct quad. Valid text arrives
// either through createFromFile, on files the base fixture writes under its temp asset root, or
// through createFromText with a literal and a texture folder. Malformed text comes from a table
// and must give null plus one logged error. Page textures live in the shared TextureCache, which
// the fixture empties after each case so that cases do not see each other's entries.
class AtlasTest : public skeleton_test::SkeletonTest {};

TEST_F(AtlasTest, PageAttributesAndRegionGeometryAreRead) {
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const AtlasPage& page = *atlas->getPages()[0];
    EXPECT_EQ(page.name, "hero.png");
    EXPECT_EQ(page.textureKey, "EFFECT/hero.png");
    EXPECT_EQ(page.width, 32);
    EXPECT_EQ(page.height, 16);
    EXPECT_EQ(page.format, PixelFormat::RGBA8888);
    EXPECT_EQ(page.minFilter, gl::NEAREST);
    EXPECT_EQ(page.magFilter, gl::NEAREST);
    EXPECT_EQ(page.wrapS, gl::CLAMP_TO_EDGE);
    ASSERT_TRUE(page.texture);
    EXPECT_EQ(page.texture->getTexParameters().minFilter, gl::NEAREST);

    ASSERT_EQ(atlas->getRegions().size(), 4u);
    const AtlasRegion* arm = atlas->findRegion("arm_en");
    ASSERT_TRUE(arm);
    // Regions hold a plain pointer to their page, so this compares addresses and not contents.
    EXPECT_EQ(arm->page, &page);
    EXPECT_EQ(arm->x, 8);
    EXPECT_EQ(arm->y, 0);
    // Coordinates are pixels divided by the page size: x 8 of 32 gives 0.25, and the right edge at
    // 16 of 32 gives 0.5. The lower edge is 8 of 16, also 0.5.
    EXPECT_FLOAT_EQ(arm->u, 0.25f);
    EXPECT_FLOAT_EQ(arm->v, 0.0f);
    EXPECT_FLOAT_EQ(arm->u2, 0.5f);
    EXPECT_FLOAT_EQ(arm->v2, 0.5f);
    EXPECT_FALSE(arm->rotate);
    EXPECT_EQ(arm->index, -1);
    EXPECT_EQ(arm->texture.get(), page.texture.get());

    // Stored turned: 4 x 8 pixels take an 8 x 4 block.
    const AtlasRegion* gem = atlas->findRegion("gem");
    ASSERT_TRUE(gem);
    EXPECT_TRUE(gem->rotate);
    EXPECT_EQ(gem->degrees, 90);
    EXPECT_EQ(gem->width, 4);
    EXPECT_EQ(gem->height, 8);
    EXPECT_EQ(gem->originalWidth, 6);
    EXPECT_EQ(gem->originalHeight, 10);
    EXPECT_FLOAT_EQ(gem->offsetX, 1.0f);
    EXPECT_FLOAT_EQ(gem->offsetY, 2.0f);
    EXPECT_EQ(gem->index, 2);
    // Width and height keep the picture's own 4 x 8, while the coordinates span the turned block:
    // 24 + 8 = 32 across and 0 + 4 = 4 down. Using width for the horizontal span would give u2 =
    // 28 / 32.
    EXPECT_FLOAT_EQ(gem->u, 24.0f / 32);
    EXPECT_FLOAT_EQ(gem->u2, 32.0f / 32);
    EXPECT_FLOAT_EQ(gem->v2, 4.0f / 16);

    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST_F(AtlasTest, PageTexturesAreCachedUnderTheirFolderAndCanBeUnloadedByThatKey) {
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    ASSERT_TRUE(atlas);
    TextureCache* cache = TextureCache::getInstance();
    // The key is the atlas's folder joined to the page name, so pages called hero.png in two
    // folders get separate entries.
    EXPECT_EQ(cache->getTextureForKey("EFFECT/hero.png"), atlas->getPages()[0]->texture.get());
    EXPECT_TRUE(cache->removeTextureForKey("EFFECT/hero.png"));
    EXPECT_EQ(cache->getTextureForKey("EFFECT/hero.png"), nullptr);
    // The atlas keeps its own reference until it goes.
    EXPECT_TRUE(atlas->getPages()[0]->texture->isValid());
}

TEST_F(AtlasTest, NewerLayoutWithBoundsAndOffsetsReadsTheSame) {
    // Here bounds replaces xy and size, offsets carries the trim offset followed by the untrimmed
    // size, and rotate is a number of degrees. Nothing is indented, so the reader cannot rely on
    // indentation to tell attributes from names.
    const char* text =
        "hero.png\n"
        "size:32,16\n"
        "filter:Linear,Linear\n"
        "repeat:xy\n"
        "body\n"
        "bounds:0,0,8,8\n"
        "gem\n"
        "bounds:24,0,4,8\n"
        "offsets:1,2,6,10\n"
        "rotate:90\n";
    std::unique_ptr<Atlas> atlas = Atlas::createFromText(text, "EFFECT/", false, "newer");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getPages()[0]->wrapS, gl::REPEAT);
    EXPECT_EQ(atlas->getPages()[0]->wrapT, gl::REPEAT);
    const AtlasRegion* gem = atlas->findRegion("gem");
    ASSERT_TRUE(gem);
    EXPECT_TRUE(gem->rotate);
    EXPECT_EQ(gem->originalWidth, 6);
    EXPECT_FLOAT_EQ(gem->offsetY, 2.0f);
    EXPECT_FLOAT_EQ(gem->v2, 4.0f / 16);
    const AtlasRegion* body = atlas->findRegion("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->originalWidth, 8);  // no offsets line: untrimmed
}

TEST_F(AtlasTest, RegionsOfSeveralPagesPointAtTheirOwnPage) {
    // Each page starts after a blank line. With the third argument false, creation must succeed
    // even though neither a.png nor b.png is among the fixture's files.
    const char* text =
        "\na.png\nsize: 8,8\nfilter: Linear,Linear\nrepeat: none\none\n  xy: 0, 0\n  size: 8, 8\n"
        "\nb.png\nsize: 16,16\nfilter: Linear,Linear\nrepeat: none\ntwo\n  xy: 8, 8\n  size: 8, 8\n";
    std::unique_ptr<Atlas> atlas = Atlas::createFromText(text, "", false, "two pages");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->findRegion("one")->page, atlas->getPages()[0].get());
    EXPECT_EQ(atlas->findRegion("two")->page, atlas->getPages()[1].get());
    // Region "two" starts at x 8 on a page 16 wide, giving 0.5. Dividing by the first page's width
    // of 8 would give 1.
    EXPECT_FLOAT_EQ(atlas->findRegion("two")->u, 0.5f);
}

// One row of the failure table. The name goes into both the file path and the test's name, so it
// must be unique and use only letters, digits and underscores, as GoogleTest requires. The reason
// is a fragment of the expected message, not the whole line.
struct BadAtlas {
    const char* name;
    const char* text;  // null: no file at all
    bool writePage;
    const char* reason;
};

class AtlasFailure : public skeleton_test::SkeletonTest, public ::testing::WithParamInterface<BadAtlas> {};

TEST_P(AtlasFailure, GivesNullWithOneLineNamingTheFileAndTheReason) {
    const BadAtlas& c = GetParam();
    const std::string path = std::string("EFFECT/bad_") + c.name + ".atlas";
    // A null text leaves the file unwritten, which is how the "missing" row differs from rows with
    // unusable content.
    if (c.text) assets.write(path, c.text);
    LogCapture log;
    EXPECT_EQ(Atlas::createFromFile(path), nullptr);
    // Requiring exactly one match rejects both a silent failure and the same error logged at two
    // levels of the reader.
    EXPECT_EQ(log.count(LogLevel::Error, {path, c.reason}), 1) << log.all();
}

// The two "cut" rows imitate files that end early: one stops after the first xy value, the other
// leaves its regions without any xy. The "no_page_image" row is well-formed text and fails only
// because the fixture writes no missing.png.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasFailure,
    ::testing::Values(
        BadAtlas{"missing", nullptr, false, "file not found"}, BadAtlas{"empty", "", false, "empty"},
        BadAtlas{"cut_in_a_number", "hero.png\nsize: 32,16\nbody\n  xy: 0,", false, "bad xy"},
        BadAtlas{"cut_after_a_name", "hero.png\nsize: 32,16\nbody\n  rotate: false\narm", false,
                 "lacks its xy"},
        BadAtlas{"bad_size", "hero.png\nsize: a,b\n", false, "bad page size"},
        BadAtlas{"bad_filter", "hero.png\nsize: 32,16\nfilter: Sharp,Linear\n", false, "bad page filter"},
        BadAtlas{"attribute_first", "size: 32,16\nhero.png\n", false, "expected a page image name"},
        BadAtlas{"no_page_image", "missing.png\nsize: 8,8\nr\n  xy: 0,0\n  size: 8,8\n", false,
                 "cannot be loaded"}),
    [](const ::testing::TestParamInfo<BadAtlas>& info) { return std::string(info.param.name); });

TEST_F(AtlasTest, UnknownAttributesAreSkippedWithOneLine) {
    // The unknown pma belongs to the page and split to the region. Both must end up in the same
    // warning, and the atlas must still be made.
    const char* text = "hero.png\nsize: 32,16\npma: true\nbody\n  xy: 0,0\n  size: 8,8\n  split: 1,1,1,1\n";
    LogCapture log;
    std::unique_ptr<Atlas> atlas = Atlas::createFromText(text, "EFFECT/", true, "extras");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(log.count(LogLevel::Warn, {"extras", "skipped", "pma", "split"}), 1) << log.all();
}

TEST_F(AtlasTest, ARotatedTrimmedRegionPutsItsPixelsWhereTheyWereInThePicture) {
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    ASSERT_TRUE(atlas);
    const AtlasRegion* gem = atlas->findRegion("gem");
    ASSERT_TRUE(gem);
    // The untrimmed picture is 6 x 10 on the bone, centred; the stored 4 x 8
    // pixels start 1 right and 2 up from its bottom-left corner.
    RegionAttachment a("gem");
    // The untrimmed size is set before setRegion, because the offsets read below are worked out
    // from it without a separate updateOffset call.
    a.width = 6;
    a.height = 10;
    a.setRegion(*gem);
    // Half the untrimmed size is subtracted, then the trim added: left is -3 + 1 = -2 and bottom
    // is -5 + 2 = -3. Adding the stored 4 x 8 gives right 2 and top 5.
    const float corners[8] = {-2, -3, -2, 5, 2, 5, 2, -3};  // bottom-left, top-left, top-right, bottom-right
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(a.getOffsets()[i], corners[i]) << i;
    // Stored turned counter-clockwise: the picture's bottom-left is the
    // block's bottom-right, its top-left the block's bottom-left, and so on.
    const float u = gem->u, v = gem->v, u2 = gem->u2, v2 = gem->v2;
    // The pairs follow the same corner order as the offsets, so index i in one array describes the
    // same corner as index i in the other.
    const float uvs[8] = {u2, v2, u, v2, u, v, u2, v};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(a.getUVs()[i], uvs[i]) << i;

    // Placement on the bone: moved, then turned about the bone's origin.
    a.x = 10;
    a.rotation = 90;
    // The offsets are stored results, so a change to x or rotation needs this call before they are
    // read again.
    a.updateOffset();
    EXPECT_NEAR(a.getOffsets()[0], 10 + 3, 1e-4);  // (-2, -3) turned a quarter is (3, -2)
    EXPECT_NEAR(a.getOffsets()[1], -2, 1e-4);
}

TEST_F(AtlasTest, AliasParametersReachEveryPageTexture) {
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    ASSERT_TRUE(atlas);
    // The fixture's page starts out as NEAREST, so smoothing has to be switched on first.
    // Otherwise the second check would pass even if setAliasTexParameters did nothing.
    atlas->setAntiAliasTexParameters();
    EXPECT_EQ(atlas->getPages()[0]->texture->getTexParameters().magFilter, gl::LINEAR);
    atlas->setAliasTexParameters();
    EXPECT_EQ(atlas->getPages()[0]->texture->getTexParameters().magFilter, gl::NEAREST);
}

}  // namespace

// The texture cache: add, get and remove by key.

#include "RenderFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"

using namespace engine;

namespace {

// A 1 x 1 opaque red PNG, encoded by the engine (the decoder has its own
// hand-written fixtures).
std::vector<unsigned char> redPng() {
    const unsigned char px[4] = {255, 0, 0, 255};
    RefPtr<Image> image(Image::create());
    image->initWithRawData(px, sizeof px, 1, 1);
    std::vector<unsigned char> bytes;
    image->encodePNG(&bytes);
    return bytes;
}

class TextureCacheTest : public render_test::NullRenderTest {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, FileIsLoadedOnceAndFoundByItsPathOrFullPath) {
    engine::testing::TempAssetRoot root;
    std::string full = root.write("pics/a.png", redPng());

    Texture2D* t = cache()->addImage("pics/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 1);
    EXPECT_EQ(cache()->addImage("pics/a.png"), t);
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), t);
    EXPECT_EQ(cache()->getTextureForKey(full), t);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureKey(t), "pics/a.png");
}

TEST_F(TextureCacheTest, DecodedImageIsStoredUnderAnyKeyAndTheFirstEntryStays) {
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(white, sizeof white, 2, 2));

    Texture2D* t = cache()->addImage(image.get(), "/white_2x2");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(cache()->getTextureForKey("/white_2x2"), t);

    RefPtr<Image> other(Image::create());
    ASSERT_TRUE(other->initWithRawData(white, 4, 1, 1));
    EXPECT_EQ(cache()->addImage(other.get(), "/white_2x2"), t);
    EXPECT_EQ(cache()->addImage(nullptr, "/white_2x2"), t);
    EXPECT_EQ(cache()->addImage(nullptr, "none yet"), nullptr);
}

TEST_F(TextureCacheTest, RemoveByKeyDropsOnlyTheCachesReference) {
    engine::testing::TempAssetRoot root;
    root.write("EFFECT/page.png", redPng());
    root.write("EFFECT/other.png", redPng());
    Texture2D* t = cache()->addImage("EFFECT/page.png");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(cache()->addImage("EFFECT/other.png"), nullptr);
    RefPtr<Texture2D> held(t);  // a sprite still showing it

    EXPECT_TRUE(cache()->removeTextureForKey("EFFECT/page.png"));
    EXPECT_EQ(cache()->getTextureForKey("EFFECT/page.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("EFFECT/other.png"), nullptr);
    EXPECT_FALSE(cache()->removeTextureForKey("EFFECT/page.png"));
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_TRUE(held->isValid());
    // Asking again loads a new texture.
    Texture2D* again = cache()->addImage("EFFECT/page.png");
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, held.get());
}

TEST_F(TextureCacheTest, RemovalByFullPathFindsAnEntryStoredByRelativePath) {
    engine::testing::TempAssetRoot root;
    std::string full = root.write("b.png", redPng());
    ASSERT_NE(cache()->addImage("b.png"), nullptr);
    EXPECT_TRUE(cache()->removeTextureForKey(full));
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveAllAndRemoveUnused) {
    engine::testing::TempAssetRoot root;
    root.write("a.png", redPng());
    root.write("b.png", redPng());
    RefPtr<Texture2D> kept(cache()->addImage("a.png"));
    ASSERT_NE(cache()->addImage("b.png"), nullptr);

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), kept.get());

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_TRUE(kept->isValid());
}

TEST_F(TextureCacheTest, MissingOrBrokenFileGivesNullWithALogLineAndAddsNothing) {
    render_test::LogCapture logs;
    engine::testing::TempAssetRoot root;
    std::vector<unsigned char> cut = redPng();
    cut.resize(cut.size() / 2);
    root.write("cut.png", cut);

    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage("cut.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(logs.count(LogLevel::Error, "no texture for \"missing.png\""), 1) << logs.all();
    EXPECT_EQ(logs.count(LogLevel::Error, "no texture for \"cut.png\""), 1) << logs.all();
    EXPECT_EQ(logs.count(LogLevel::Error, "empty path"), 1) << logs.all();
}

TEST_F(TextureCacheTest, CachedTextureFromAFileHasPremultipliedAlphaFromThePng) {
    engine::testing::TempAssetRoot root;
    const unsigned char px[4] = {255, 0, 0, 128};
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(px, sizeof px, 1, 1));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(image->encodePNG(&bytes));
    root.write("half.png", bytes);

    Texture2D* t = cache()->addImage("half.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getDefaultBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace

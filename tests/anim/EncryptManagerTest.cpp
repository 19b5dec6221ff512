/*
 * Builds packed image files in memory and checks how EncryptManager turns them back into PNG data
 * and textures. A packed file is a header of two big-endian 32-bit numbers, body length and kind,
 * followed by the body. The first tests call the static functions on plain bytes; the fixture
 * tests write .bin files to a temporary asset root, ask for the .png name and look in the texture
 * cache. The engine's file, texture and director objects are shared, so the fixture restores or
 * drops them after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

#include "AnimTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/EncryptManager.h"
#include "qorCore/base/SingletonT.h"

namespace {

using animtest::Bytes;
using animtest::hex;
using kx::EncryptManager;

// Counts the reads of each file, passing them on to the disk.
class CountingReader : public engine::FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, engine::Data& out) const override {
        // The count is kept under the bare file name. With no slash in the path, rfind gives npos,
        // and npos + 1 wraps to 0, so the whole path is the name.
        ++reads[fullPath.substr(fullPath.rfind('/') + 1)];
        return engine::FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
    }
    bool exists(const std::string& fullPath) const override {
        return engine::FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    // Mutable because the read that counts is a const override.
    mutable std::map<std::string, int> reads;  // by file name
};

// A PNG made by the engine's own encoder, so the packing under test and the
// picture come from different code.
Bytes pngOf(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height) * 4, 0x80);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // Bytes does not allow.
    EXPECT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), width, height));
    Bytes png;
    EXPECT_TRUE(image->encodePNG(&png));
    return png;
}

// Writes both numbers with the highest byte first, so a length of 100 becomes 00 00 00 64.
Bytes header(int32_t length, int32_t kind) {
    Bytes out;
    for (int32_t v : {length, kind})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
    return out;
}

// Kind 0 stores the picture without its 8-byte PNG signature and its 12-byte end chunk; kind 1
// stores it whole. The length in the header counts the body alone, not the header. The PNG must
// have at least 20 bytes for the cut to be valid.
Bytes packed(const Bytes& png, int kind) {
    const Bytes body = kind == 0 ? Bytes(png.begin() + 8, png.end() - 12) : png;
    Bytes out = header(static_cast<int32_t>(body.size()), kind);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A path with no dot is its own key; no extension is added to it.
TEST(PackedImages, KeyReplacesEverythingFromTheLastDot) {
    struct Case {
        const char* path;
        const char* key;
    };
    const Case cases[] = {
        {"vfs/a.png", "vfs/a.bin"},
        {"vfs/a.b.png", "vfs/a.b.bin"},
        {"vfs/noext", "vfs/noext"},
        // The last dot of the whole path counts, even in a folder name.
        {"dir.old/pic", "dir.bin"},
        {".png", ".bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncryptManager::packedImageKey(c.path), c.key) << c.path;
}

TEST(PackedImages, KindZeroGetsItsSignatureAndEndChunkBack) {
    Bytes file = header(100, 0);
    file.resize(file.size() + 100, 0x5a);
    Bytes png;
    std::string error;
    ASSERT_TRUE(EncryptManager::unpackImageData(file.data(), file.size(), png, error)) << error;
    // 120 is the 8-byte signature, the 100 stored bytes and the 12-byte end chunk. The body is
    // filler rather than a picture, so unpacking succeeds without decoding it.
    ASSERT_EQ(png.size(), 120u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), hex("89 50 4E 47 0D 0A 1A 0A"));
    EXPECT_EQ(Bytes(png.end() - 12, png.end()), hex("00000000 49454E44 AE426082"));
    EXPECT_EQ(png[8], 0x5a);
}

TEST(PackedImages, DamagedHeadersAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes tenBytes = header(10, 0);
    tenBytes.resize(tenBytes.size() + 10);
    // Claims eleven bytes but holds ten, one past the exact fit accepted at the end of this test.
    Bytes oneShort = header(11, 0);
    oneShort.resize(oneShort.size() + 10);
    // The length near INT_MAX would overflow an int once the 20 restored bytes were added. The
    // unknown kind has a length that fits, so the kind alone is at fault.
    const Case cases[] = {
        {"negative length", header(-5, 0)},
        {"length past the end", oneShort},
        {"length near INT_MAX", header(INT_MAX - 10, 0)},
        {"unknown kind", header(0, 2)},
        {"shorter than the header", hex("00 00 00")},
    };
    for (const Case& c : cases) {
        // Starts with a byte in it, so the check below proves that a refusal empties the output.
        Bytes out = hex("01");
        std::string error;
        EXPECT_FALSE(EncryptManager::unpackImageData(c.file.data(), c.file.size(), out, error)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    Bytes out;
    EXPECT_TRUE(EncryptManager::unpackImageData(tenBytes.data(), tenBytes.size(), out, error)) << "exact fit";
}

class PackedImageFiles : public ::testing::Test {
protected:
    void TearDown() override {
        engine::FileUtils::getInstance()->setDelegate(previous);
        engine::TextureCache::destroyInstance();
        engine::Director::reset();  // drains the autorelease pool the images went to
    }
    // Keeps the delegate that was installed before, for TearDown to put back. In tests that don't
    // call this, previous stays null and TearDown hands that on.
    void countReads() { previous = engine::FileUtils::getInstance()->setDelegate(reader); }
    EncryptManager* manager() { return kx::SingletonT<EncryptManager>::getInstance(); }

    engine::testing::TempAssetRoot root;
    std::shared_ptr<CountingReader> reader = std::make_shared<CountingReader>();
    std::shared_ptr<engine::FileUtilsDelegate> previous;
};

TEST_F(PackedImageFiles, BothKindsDecodeToATextureCachedUnderTheBinName) {
    root.write("vfs/body.bin", packed(pngOf(6, 4), 0));
    root.write("vfs/whole.bin", packed(pngOf(3, 5), 1));
    struct Case {
        const char* path;
        const char* key;
        int width, height;
    };
    // Only the .bin files exist on disk, yet the .png name is what callers pass. The two pictures
    // differ in size, so a mix-up would show.
    for (const Case& c :
         {Case{"vfs/body.png", "vfs/body.bin", 6, 4}, Case{"vfs/whole.png", "vfs/whole.bin", 3, 5}}) {
        engine::Texture2D* texture = manager()->addEncryptImage(c.path);
        ASSERT_TRUE(texture) << c.path;
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(c.key), texture);
    }
}

TEST_F(PackedImageFiles, ThePackedFileIsReadOnce) {
    root.write("vfs/once.bin", packed(pngOf(2, 2), 0));
    countReads();
    engine::Texture2D* first = manager()->addEncryptImage("vfs/once.png");
    ASSERT_TRUE(first);
    // The same pointer means the second request was answered from the cache rather than decoded
    // into a new texture.
    EXPECT_EQ(manager()->addEncryptImage("vfs/once.png"), first);
    EXPECT_EQ(reader->reads["once.bin"], 1);
}

TEST_F(PackedImageFiles, FailuresGiveNullAndCacheNothing) {
    root.write("vfs/kind.bin", header(0, 7));
    // Length 3 and kind 1 match the three bytes that follow, so the header passes and the failure
    // comes from decoding them as a picture.
    root.write("vfs/garbage.bin", Bytes{0, 0, 0, 3, 0, 0, 0, 1, 9, 9, 9});
    Bytes truncated = packed(pngOf(2, 2), 0);
    // The header still states the full length, so the body now ends five bytes early.
    truncated.resize(truncated.size() - 5);
    root.write("vfs/cut.bin", truncated);
    animtest::LogCapture log;
    for (const char* path : {"vfs/missing.png", "vfs/kind.png", "vfs/garbage.png", "vfs/cut.png"}) {
        EXPECT_EQ(manager()->addEncryptImage(path), nullptr) << path;
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(EncryptManager::packedImageKey(path)),
                  nullptr)
            << path;
    }
    EXPECT_TRUE(log.contains("LoadFile :vfs/missing.bin Failed!"));
    EXPECT_TRUE(log.contains("vfs/kind.bin"));
}

}  // namespace

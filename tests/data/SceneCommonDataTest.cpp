/*
 * Feeds a hand-written scene configuration, spelled as hex text, through a memory stream into the
 * manager behind common(), then questions its getters. The builder supplies one good image whose
 * two counts can be replaced, and load() turns the text into bytes and hands them over under a
 * fixed name. The tests look up classes, clip textures and additive images, then check that a
 * failed load logs its error and leaves the earlier classes readable.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/InputStream.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using datatest::LogCapture;
using datatest::str;

// Header (fifth value: 3 classes); classes "a" (flag off), "bb" and "c"
// (flags on); one clip-texture record; two image records, "a.png" additive.
std::string sceneConfig(const std::string& textureCount = "00 01", const std::string& imageCount = "00 02") {
    // Two-byte counts have the high byte first, so "00 03" is 3. The first byte of a class record
    // is its flag, and the last byte of an image record marks it additive.
    return "00 01 00 00 00 00 00 00 | 00 03"
           "| 00 01 00 00 " +
           str("a") + "| 01 00 00 00 " + str("bb") + "| 01 02 FF 7F " + str("c") + "|" + textureCount + "|" +
           str("t0") + str("t1") + str("t2") + str("t3") + "|" + imageCount + "|" + str("a.png") + "01 |" +
           str("b.png") + "00";
}

class SceneCommonDataTest : public datatest::DataTest {
protected:
    bool load(const std::string& text) {
        // The stream is built from a pointer and a size, so the bytes sit in a named local that
        // lives until parsing has finished.
        Bytes bytes = hex(text);
        kx::InputStream s(bytes.data(), bytes.size());
        return common()->initWithStream(s, "Scene/scene.config");
    }
};

TEST_F(SceneCommonDataTest, ClassesNameTheirAnimationFiles) {
    ASSERT_TRUE(load(sceneConfig()));
    auto* d = common();
    EXPECT_EQ(d->getClassCount(), 3);
    EXPECT_EQ(d->getAniFileNameByClassID(0), "a");
    EXPECT_EQ(d->getAniFileNameByClassID(1), "bb");
    EXPECT_EQ(d->getAniFileNameByClassID(-1), "__cantFind__");
    EXPECT_EQ(d->getAniFileNameByClassID(3), "__cantFind__");
    EXPECT_EQ(d->getClassIDByAniFileName("bb"), 1);
    EXPECT_EQ(d->getClassIDByAniFileName("zz"), -1);
    // The type is the second byte of the record: class 2 has "01 02 FF 7F", hence 2.
    EXPECT_EQ(d->getClassResType(2), 2);
    EXPECT_FALSE(d->getClassFlag(0));
    EXPECT_TRUE(d->getClassFlag(1));
    // Flags {false, true, true}: running numbers 0 and 1 name classes 1 and 2.
    EXPECT_EQ(d->getFlaggedClasses(), (std::unordered_map<int, int>{{0, 1}, {1, 2}}));
    EXPECT_EQ(d->getFlaggedClass(2), -1);
}

TEST_F(SceneCommonDataTest, TexturesAndAdditiveImages) {
    ASSERT_TRUE(load(sceneConfig()));
    auto* d = common();
    EXPECT_EQ(d->getClipTextureCount(), 1);
    EXPECT_EQ(d->getClipTextureString(0, 0), "t0");
    EXPECT_EQ(d->getClipTextureString(3, 0), "t3");
    // The first argument picks one of the record's four strings and the second picks the record;
    // one past the end of either gives an empty string.
    EXPECT_EQ(d->getClipTextureString(4, 0), "");
    EXPECT_EQ(d->getClipTextureString(0, 1), "");
    // Images are looked up under "vfs/" plus the name in the file, so the bare name misses.
    EXPECT_TRUE(d->isImageNeedBlendAdditive("vfs/a.png"));
    EXPECT_FALSE(d->isImageNeedBlendAdditive("a.png"));
    EXPECT_FALSE(d->isImageNeedBlendAdditive("vfs/b.png"));
    EXPECT_EQ(d->getTextureTableIndex("vfs/a.png"), 0);
    EXPECT_EQ(d->getTextureTableIndex("vfs/b.png"), -1);

    EXPECT_FALSE(d->isClipAnimationTextureFullPathExist("x.png"));
    // Asking for the full path is what records it: the existence check is false before this call
    // and true after it.
    EXPECT_EQ(d->getClipAnimationTextureFullPath("x.png"), "vfs/x.png");
    EXPECT_TRUE(d->isClipAnimationTextureFullPathExist("x.png"));
    EXPECT_EQ(&d->getClipAnimationTextureFullPath("x.png"), &d->getClipAnimationTextureFullPath("x.png"));
}

TEST_F(SceneCommonDataTest, NoImageRecordsWhenTheirCountIsNotPositive) {
    std::string text = sceneConfig("00 01", "FF FF");
    text = text.substr(0, text.find("FF FF") + 5);  // nothing follows a negative count
    // "FF FF" is -1 as a signed count. An attempt to read a record here would run out of data and
    // fail the load.
    ASSERT_TRUE(load(text));
    EXPECT_FALSE(common()->isImageNeedBlendAdditive("vfs/a.png"));
}

TEST_F(SceneCommonDataTest, DamagedFilesChangeNothing) {
    const std::string good = sceneConfig();
    // Unlike the image count, a texture count with the high bit set is refused. A count of 9 is
    // plausible by itself but only one record follows it.
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"texture count with the high bit set", sceneConfig("80 01")},
        {"texture count beyond the data", sceneConfig("00 09")},
        {"cut in an image record", good.substr(0, good.size() - 3)},
        {"cut in the header", "00 01 00"},
        {"class count beyond the data", "00 00 00 00 00 00 00 00 FF FF 00"},
    };
    // A good load comes first so that each failed one has earlier data to preserve, seen in class
    // 1 still being "bb".
    ASSERT_TRUE(load(good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(load(c.text));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("Scene/scene.config: truncated or malformed data"));
        EXPECT_EQ(common()->getAniFileNameByClassID(1), "bb");
    }
}

TEST_F(SceneCommonDataTest, MissingFileLeavesEveryClassUnknown) {
    engine::testing::TempAssetRoot root;
    LogCapture log;
    EXPECT_FALSE(common()->initWithFile("Scene/scene.config"));
    EXPECT_TRUE(log.contains("LoadFile :Scene/scene.config Failed!"));
    EXPECT_EQ(common()->getAniFileNameByClassID(0), "__cantFind__");
    EXPECT_FALSE(common()->isImageNeedBlendAdditive("vfs/a.png"));
}

}  // namespace

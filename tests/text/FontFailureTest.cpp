// Fonts that are missing or broken: a log line naming the file, null from
// the create functions, and labels that keep what they had.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TextFixture.h"
#include "engine/render/FontFreeType.h"
#include "engine/scene/TextMeasure.h"
#include "engine/testing/TempFiles.h"

using namespace engine;

namespace {

// Reads the working sans face whole, so that the cases below can cut a real font at chosen
// lengths. The stream iterators copy raw bytes; formatted reading would skip those that look like
// white space. The file has to open: from an empty vector, a later resize would pad with zeros
// instead of cutting.
std::vector<unsigned char> sansBytes() {
    std::ifstream in(text_test::kSans, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct BrokenTTFCase {
    // Becomes the last part of the test's name, so gtest wants it unique and made of letters,
    // digits or underscores.
    const char* name;
    // Bytes written as fonts/broken.ttf; not written when null.
    std::vector<unsigned char> (*bytes)();
    // Words of the error that tell this breakage from the others; the file name is checked apart
    // from them.
    const char* logged;
};

class BrokenTTF : public text_test::TextTest, public ::testing::WithParamInterface<BrokenTTFCase> {};

TEST_P(BrokenTTF, CreateGivesNullWithALogLine) {
    const BrokenTTFCase& c = GetParam();
    engine::testing::TempAssetRoot root;
    // With null `bytes` nothing is written and the lookup itself has to fail. The Empty case does
    // write a file, of zero bytes, and so fails at a later step with another message.
    if (c.bytes) root.write("fonts/broken.ttf", c.bytes());
    text_test::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("text", "fonts/broken.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/broken.ttf", 20), "text"), nullptr);
    // Two creates, so at least two matches: if the second try at the same path failed silently,
    // the count could stay at 1.
    EXPECT_GE(log.count(LogLevel::Error, c.logged), 2) << log.all();
    EXPECT_GE(log.count(LogLevel::Error, "broken.ttf"), 2) << log.all();
}

// The lambdas capture nothing and so convert to the plain function pointer in BrokenTTFCase. The
// bytes are therefore built when a case runs, not while the tests are being registered.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenTTF,
                         ::testing::Values(BrokenTTFCase{"Missing", nullptr, "not found"},
                                           BrokenTTFCase{"Empty", [] { return std::vector<unsigned char>(); },
                                                         "could not be read"},
                                           BrokenTTFCase{
                                               "Garbage",
                                               [] {
                                                   // These 46 characters are more than the 12 bytes of
                                                   // a font header, so the text is refused for its
                                                   // content and not for its length.
                                                   const std::string s =
                                                       "this is not a font file at all, only some text";
                                                   return std::vector<unsigned char>(s.begin(), s.end());
                                               },
                                               "not a font FreeType can read"},
                                           BrokenTTFCase{"HeaderOnly",
                                                         [] {
                                                             auto b = sansBytes();
                                                             // A TrueType file opens with 12 bytes: a 4-byte
                                                             // version, a 2-byte table count and three 2-byte
                                                             // search fields. Six bytes end right after the table
                                                             // count.
                                                             b.resize(6);
                                                             return b;
                                                         },
                                                         "shorter than a font header"},
                                           BrokenTTFCase{"TruncatedToHalf",
                                                         [] {
                                                             auto b = sansBytes();
                                                             // Half of a real font still has its header and table
                                                             // directory; what is lost is table data that the
                                                             // directory places beyond the new end.
                                                             b.resize(b.size() / 2);
                                                             return b;
                                                         },
                                                         "is corrupt"},
                                           BrokenTTFCase{"TruncatedTableDirectory",
                                                         [] {
                                                             auto b = sansBytes();
                                                             // The 12-byte header, one whole directory entry of
                                                             // 16 bytes and 12 bytes of the next make 40, so the
                                                             // file ends inside its directory.
                                                             b.resize(40);
                                                             return b;
                                                         },
                                                         "table directory is cut short"}),
                         [](const auto& info) { return std::string(info.param.name); });

class FontFailure : public text_test::TextTest {};

TEST_F(FontFailure, AFailedFontChangeKeepsTheLabelAsItWas) {
    Label* label = Label::createWithTTF("Kept", text_test::kSans, 20);
    ASSERT_NE(label, nullptr);
    // Kept to compare by pointer: after the failure the label must hold this very font, not a
    // reloaded equal one.
    Font* font = label->getFont();
    const Size size = label->getContentSize();
    text_test::LogCapture log;
    // Path and size both differ from the label's own (30 against 20), so a config applied in part
    // would show in the content size or in the path checked below.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("fonts/nowhere.ttf", 30)));
    EXPECT_EQ(label->getFont(), font);
    EXPECT_EQ(label->getContentSize(), size);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, text_test::kSans);
    EXPECT_GE(log.count(LogLevel::Error, "fonts/nowhere.ttf"), 1) << log.all();
}

TEST_F(FontFailure, SizesThatAreNotPositiveAreLoggedAndReplaced) {
    text_test::LogCapture log;
    // A bad size, unlike a bad file, does not cost the caller the label: 0 here and -5 below both
    // turn into 12.
    Label* label = Label::createWithTTF("Sized", text_test::kSans, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 12);
    EXPECT_GE(log.count(LogLevel::Warn, "not positive"), 1);
    label = Label::createWithSystemFont("Sized", "Arial", -5);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12);
}

TEST_F(FontFailure, TheFaceOfAGoodFileStillLoadsAfterABrokenOne) {
    engine::testing::TempAssetRoot root;
    auto half = sansBytes();
    half.resize(half.size() / 2);
    root.write("fonts/half.ttf", half);
    text_test::LogCapture log;
    // Called on the font class itself, with no label in between, so the null comes straight from
    // loading the face. The good file is then opened after that failure, which must leave nothing
    // behind that spoils the next load.
    EXPECT_EQ(FontFreeType::create("fonts/half.ttf", 20), nullptr);
    RefPtr<FontFreeType> good(FontFreeType::create(text_test::kSans, 20));
    ASSERT_TRUE(good);
    EXPECT_GT(good->getAdvance('W'), 0);
    EXPECT_TRUE(good->hasGlyph('W'));
    EXPECT_FALSE(good->hasGlyph(0xE000));  // private use: the face has none
}

TEST_F(FontFailure, MeasuringWithAnUnloadableFontGivesZeroSizeButTheCount) {
    engine::testing::TempAssetRoot root;
    root.write("fonts/junk.ttf", std::string("junk junk junk junk"));
    text_test::LogCapture log;
    FreeTypeTextMeasurer measurer;
    TextStyle style;
    style.font = "fonts/junk.ttf";
    TextMetrics m = measurer.measure("abc", style);
    // The metrics are returned by value, so there is no null to signal failure with: the width
    // drops to 0 while the three characters of "abc" are still counted.
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.glyphCount, 3);
    EXPECT_GE(log.count(LogLevel::Error, "junk.ttf"), 1);
}

}  // namespace

// --- glyphs too large for the atlas ----------------------------------------

namespace {

// Each row: the bitmap offered to a 64-texel atlas; whether it fits with its
// one-texel gap all round.
struct AtlasFitCase {
    int width, height;
    bool fits;
};

TEST(GlyphAtlas, ABitmapLargerThanAPageIsRefusedAndOpensNoPage) {
    // The largest side that fits is 64 - 2 * 1 = 62, and 63 would need 65 texels. The two lopsided
    // rows each break one side only, so a check that forgot width or height would let one of them
    // through.
    const AtlasFitCase cases[] = {{62, 62, true}, {63, 10, false}, {10, 63, false}, {4000, 4000, false}};
    for (const AtlasFitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new atlas for each row: the page count starts at 0, and only this row's bitmap can
        // have opened a page.
        FontAtlas atlas(64);
        std::vector<uint8_t> px(static_cast<size_t>(c.width) * c.height, 255);
        text_test::LogCapture log;
        FontAtlas::Slot slot = atlas.add(px.data(), c.width, c.height);
        // A refused bitmap is told by a negative page in the slot.
        EXPECT_EQ(slot.page >= 0, c.fits);
        // Checked apart from the slot, since a page opened before the size test would stay behind
        // empty even though the slot says refused.
        EXPECT_EQ(atlas.getPageCount(), c.fits ? 1 : 0);
        EXPECT_EQ(log.errors("larger than a 64x64 glyph page"), c.fits ? 0 : 1);
        for (int page = 0; page < atlas.getPageCount(); ++page) {
            EXPECT_EQ(atlas.getPageWidth(page), 64);
            EXPECT_EQ(atlas.getPageHeight(page), 64);
        }
    }
}

class HugeGlyphs : public text_test::NullDrawTest {};

// At an enormous size every glyph is larger than an atlas page: they are not
// drawn, no page is opened (each glyph once had a page of its own, over a
// gigabyte for a line), the font says so once, and the label still lays out.
TEST_F(HugeGlyphs, AreNotDrawnOpenNoPageAndAreReportedOnce) {
    text_test::LogCapture log;
    Label* huge = Label::createWithTTF("WMWMWM", text_test::kSans, 3000);
    ASSERT_NE(huge, nullptr);
    scene->addChild(huge);
    drawFrame();
    EXPECT_TRUE(frameQuads().empty());
    // Layout goes by the letters' advances and needs no bitmaps, so six wide capitals still add up
    // to more than 3000.
    EXPECT_GT(huge->getContentSize().width, 3000);
    // Asked for with the label's own file and size: the page count says something about the frame
    // above only if this is the font the label drew with.
    FontFreeType* font = FontCache::getInstance()->getTTF(text_test::kSans, 3000);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPageCount(), 0);
    EXPECT_EQ(log.count(LogLevel::Warn, "larger than a 512x512 glyph page"), 1) << log.all();

    // A blur wider than a page at a plain size: the same bound.
    FontFreeType* plain = FontCache::getInstance()->getTTF(text_test::kSans, 20);
    ASSERT_NE(plain, nullptr);
    // The oversized blurred image gets page -1, yet the plain image of the same letter succeeds
    // two lines below: one image is refused, not the letter or the font.
    EXPECT_EQ(plain->getGlyphImage('W', 0, 1000).page, -1);
    EXPECT_EQ(plain->getPageCount(), 0);
    EXPECT_GE(plain->getGlyphImage('W').page, 0);
    EXPECT_EQ(plain->getPageCount(), 1);
    EXPECT_EQ(plain->getPageWidth(0), 512);
    // The same log capture is still running. The 20-point font adds one warning to that of the
    // 3000-point font, so "once" holds for each font and not for the whole run.
    EXPECT_EQ(log.count(LogLevel::Warn, "larger than a 512x512 glyph page"), 2) << log.all();
}

}  // namespace

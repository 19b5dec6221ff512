// The content builder's bitmap fonts: the description reads back with the
// engine's parser, every glyph lies on the page, and a label draws with it.
#include "engine/render/FontFNT.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

// Drops what the pictures and labels leave behind.
class BitmapFontContent : public ::testing::Test {
protected:
    // The pool is emptied before the font cache goes, so autoreleased labels and images are let go
    // while the cache they drew from still exists.
    void TearDown() override {
        engine::AutoreleasePool::instance().clear();
        engine::FontCache::destroyInstance();
    }
};

// Both the description and the page are built from this one source, so glyph rectangles and
// picture have to agree. It asks for four characters; the é takes two bytes in UTF-8 but counts as
// one glyph.
const char* kSource = R"({"face": "DejaVuSans.ttf", "size": 20, "chars": "09+é", "page": "fonts/tiny.png"})";

TEST_F(BitmapFontContent, TheDescriptionNamesThePageAndPlacesEveryGlyphOnIt) {
    const testsupport::Bytes fntBytes = testsupport::built("fnt", kSource);
    const testsupport::Bytes page = testsupport::built("fntpage", kSource);
    engine::FntConfig config;
    std::string error;
    ASSERT_TRUE(engine::FntConfig::parse(std::string(fntBytes.begin(), fntBytes.end()), &config, &error))
        << error;
    EXPECT_EQ(config.fontSize, 20);
    // The source gives the page as fonts/tiny.png, but the description keeps just the file name.
    // The label test below therefore writes the page into the same folder as the description.
    ASSERT_EQ(config.pageFiles, std::vector<std::string>{"tiny.png"});
    EXPECT_EQ(config.chars.size(), 5u);  // the space comes with every font
    for (char32_t c : {U'0', U'9', U'+', U'\u00e9', U' '}) ASSERT_EQ(config.chars.count(c), 1u);
    EXPECT_GT(config.lineHeight, 20);
    EXPECT_GT(config.base, 0);
    EXPECT_LT(config.base, config.lineHeight);

    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(page.data(), page.size()));
    EXPECT_EQ(image->getWidth(), config.scaleW);
    EXPECT_EQ(image->getHeight(), config.scaleH);
    for (const auto& [code, glyph] : config.chars) {
        // x + width is one past the glyph's last column, so a glyph may touch the page's edge and
        // still lie on it.
        EXPECT_LE(glyph.x + glyph.width, config.scaleW);
        EXPECT_LE(glyph.y + glyph.height, config.scaleH);
        // A space has no ink and may be zero wide, yet it still has to move the pen, hence the
        // advance check for it too.
        if (code != U' ') {
            EXPECT_GT(glyph.width, 0);
        }
        EXPECT_GT(glyph.xadvance, 0);
    }
    // The glyphs are drawn in white with their coverage as alpha.
    const engine::FntChar& zero = config.chars.at(U'0');
    int opaque = 0;
    for (int y = zero.y; y < zero.y + zero.height; ++y)
        for (int x = zero.x; x < zero.x + zero.width; ++x) {
            // Four bytes per pixel and rows without padding: pixel (x, y) starts at (y * width +
            // x) * 4. For a page 64 wide, pixel (3, 2) would start at byte 524.
            const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
            // Byte 3 is the alpha and byte 0 the red channel. Edge pixels with partial coverage
            // are left out of the count.
            if (p[3] == 255 && p[0] == 255) ++opaque;
        }
    EXPECT_GT(opaque, 10);
}

TEST_F(BitmapFontContent, ALabelDrawsWithTheBuiltFont) {
    engine::testing::TempAssetRoot root;
    // The files get the very paths the label asks for, and they must exist before createWithBMFont
    // reads them.
    root.write("fonts/tiny.fnt", testsupport::built("fnt", kSource));
    root.write("fonts/tiny.png", testsupport::built("fntpage", kSource));
    engine::RefPtr<engine::Label> label(engine::Label::createWithBMFont("fonts/tiny.fnt", "90+9"));
    ASSERT_NE(label.get(), nullptr);
    EXPECT_GT(label->getContentSize().width, 30);
}

TEST_F(BitmapFontContent, BadSourcesAreRefused) {
    // Each entry spoils one thing in an otherwise usable source: a face outside the font folder,
    // an unknown face, a size of 2, a quote in the page name, and no characters.
    const char* bad[] = {
        R"({"face": "../../etc/passwd", "size": 20, "chars": "1", "page": "a.png"})",
        R"({"face": "NoSuchFace.ttf", "size": 20, "chars": "1", "page": "a.png"})",
        R"({"face": "DejaVuSans.ttf", "size": 2, "chars": "1", "page": "a.png"})",
        R"({"face": "DejaVuSans.ttf", "size": 20, "chars": "1", "page": "a\".png"})",
        R"({"face": "DejaVuSans.ttf", "size": 20, "page": "a.png"})",
    };
    for (const char* source : bad) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(testsupport::buildError("fnt", source).empty());
    }
    // The byte C3 opens a two-byte UTF-8 sequence that never gets its second byte. An ordinary
    // literal is needed because a raw one would keep the escape as four plain characters.
    const std::string truncated =
        "{\"face\": \"DejaVuSans.ttf\", \"size\": 20, \"chars\": \"\xc3\", \"page\": \"a.png\"}";
    EXPECT_NE(testsupport::buildError("fntpage", truncated), "");
}

}  // namespace
}  // namespace textwidgets_test

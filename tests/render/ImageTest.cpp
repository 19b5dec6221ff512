// PNG and JPEG decoding: hand-written files, a file written with libpng, damaged files.

#include <png.h>

#include <cstdio>
#include <cstring>

#include "RenderFixture.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"
#include "tests/support/JpegFixtures.h"

using namespace engine;

namespace {

// 2 x 2, 8-bit RGBA, no filter: (255,0,0,255) (0,255,0,128) / (0,0,255,0) (255,255,255,255).
// Chunks laid out by hand: signature, IHDR, IDAT (zlib stream), IEND, each
// with its CRC.
const std::vector<unsigned char> kRGBA2x2 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0xc0, 0x34, 0x10, 0x00, 0x00, 0x3f, 0xd7, 0x08, 0x79, 0x5f, 0xc7, 0x6d,
    0xb1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// 2 x 1, 8-bit palette (10,20,30) (200,100,50) with tRNS alphas 255, 64; pixels 0, 1.
const std::vector<unsigned char> kPalette2x1 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0x0a, 0x14, 0x1e, 0xc8, 0x64, 0x32, 0x77, 0xa0, 0xb3, 0x9c,
    0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x40, 0x93, 0x6b, 0x71, 0xda, 0x00, 0x00, 0x00,
    0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0x2c,
    0xde, 0x48, 0xad, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Copies getDataLen() bytes from getData(), so comparing the result checks length and content at
// once. The tests call it only after a successful load, since getData() is null after a failed
// one.
std::vector<unsigned char> pixels(const Image& image) {
    return std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLen());
}

// Writes an RGB PNG with libpng's own writer (rows top first).
bool writeRGBPng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
    // Binary mode keeps platforms with text translation from altering bytes that look like line
    // ends, which would break the PNG.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp. The direct call returns 0 and
    // writing goes on; when a png_ call below fails, control comes back here with a nonzero value,
    // and the branch frees libpng's structs and closes the file before returning false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Three channels of 8 bits make each row w * 3 bytes, which is the stride the row loop uses.
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie in rgb without padding. In a 3 x 2 picture row 0 starts at byte 0 and row 1 at byte
    // 9, so rgb must hold w * h * 3 bytes.
    for (int y = 0; y < h; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * w * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a failure here means the file may be incomplete
    // and counts as a failed write.
    return std::fclose(f) == 0;
}

class ImageDecode : public render_test::NullRenderTest {
protected:
    // The premultiplication switch is static and so outlives a test. It is put back here rather
    // than at the end of each test body, because a failed ASSERT leaves the body early.
    void TearDown() override {
        Image::setPNGPremultipliedAlphaEnabled(true);
        NullRenderTest::TearDown();
    }
};

TEST_F(ImageDecode, HandWrittenRGBAPngDecodesWithColoursPremultiplied) {
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(kRGBA2x2.data(), kRGBA2x2.size()));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Each colour is scaled by its alpha: green 255 at alpha 128 becomes 255 * 128 / 255 = 128.
    // The blue pixel has alpha 0, so all its colour is lost and it reads 0, 0, 0, 0.
    EXPECT_EQ(pixels(*image),
              (std::vector<unsigned char>{255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(ImageDecode, StraightAlphaIsKeptWhenPremultiplicationIsOff) {
    // The switch has to be off before the decode, as it is the decode that multiplies the colours.
    Image::setPNGPremultipliedAlphaEnabled(false);
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(kRGBA2x2.data(), kRGBA2x2.size()));
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    // These are the file's own values, including the blue 255 under alpha 0 that premultiplying
    // would have wiped out.
    EXPECT_EQ(pixels(*image),
              (std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255}));
}

// The two one-byte indices must come out as two four-byte pixels, with alpha taken from tRNS.
// Entry 0 is opaque and keeps its colour; entry 1 has alpha 64 and is premultiplied.
TEST_F(ImageDecode, PaletteWithTransparencyExpandsToRGBA) {
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(kPalette2x1.data(), kPalette2x1.size()));
    EXPECT_TRUE(image->hasAlpha());
    // 200 * 64 / 255 = 50.2, 100 * 64 / 255 = 25.1, 50 * 64 / 255 = 12.5 (rounded up).
    EXPECT_EQ(pixels(*image), (std::vector<unsigned char>{10, 20, 30, 255, 50, 25, 13, 64}));
}

TEST_F(ImageDecode, FileWrittenWithLibpngIsReadThroughFileUtils) {
    engine::testing::TempAssetRoot root;
    std::vector<unsigned char> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ASSERT_TRUE(writeRGBPng(root.path() + "pic.png", 3, 2, rgb));

    RefPtr<Image> image(Image::create());
    // Only the bare name is passed, so the file must be found through the temporary asset root,
    // and getFilePath() must still give the name as passed.
    ASSERT_TRUE(image->initWithImageFile("pic.png"));
    EXPECT_EQ(image->getFilePath(), "pic.png");
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_FALSE(image->hasAlpha());
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    std::vector<unsigned char> want;
    // The image holds four bytes a pixel even for a file without alpha, so each triple gains an
    // opaque 255: 1, 2, 3 becomes 1, 2, 3, 255.
    for (size_t i = 0; i < rgb.size(); i += 3) want.insert(want.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    EXPECT_EQ(pixels(*image), want);
}

struct BadFile {
    const char* name;
    size_t keep;  // bytes of kRGBA2x2 kept; 0 for other bytes
    const char* logged;
};

class ImageBadFile : public render_test::NullRenderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImageBadFile, GivesNoImageAndOneClearLine) {
    render_test::LogCapture logs;
    // In kRGBA2x2 the signature takes 8 bytes and the whole IHDR chunk 25, so IDAT begins at 33
    // and its payload at 41. Keeping 20 stops right after the width field; keeping 50 leaves a
    // whole header and 9 of the 20 payload bytes.
    std::vector<unsigned char> bytes(kRGBA2x2.begin(), kRGBA2x2.begin() + static_cast<long>(GetParam().keep));
    // With keep at 0 the range above is empty, and the file gets a GIF signature under its .png
    // name instead.
    if (GetParam().keep == 0) bytes = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    engine::testing::TempAssetRoot root;
    root.write("bad.png", bytes);

    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithImageFile("bad.png"));
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(logs.count(LogLevel::Error, GetParam().logged), 1) << logs.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageBadFile,
                         ::testing::Values(BadFile{"signatureOnly", 8, "bad PNG header"},
                                           BadFile{"cutInsideTheHeader", 20, "bad PNG header"},
                                           BadFile{"cutInsideTheData", 50, "damaged or truncated"},
                                           BadFile{"notAPng", 0, "is not a PNG file"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the list and use only letters, digits and underscores, as
                             // googletest requires.
                             return std::string(info.param.name);
                         });

TEST_F(ImageDecode, MissingFileGivesNoImageAndOneLine) {
    render_test::LogCapture logs;
    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithImageFile("nowhere/none.png"));
    // The message has to quote the path as the caller gave it.
    EXPECT_EQ(logs.count(LogLevel::Error, "\"nowhere/none.png\" not found"), 1) << logs.all();
}

TEST_F(ImageDecode, SavedPngHoldsStraightAlphaAndReadsBackTheSame) {
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(kRGBA2x2.data(), kRGBA2x2.size()));
    engine::testing::TempDir dir;
    ASSERT_TRUE(image->saveToFile(dir.fullPath("out.png")));
    // The same image has just been saved as .png, so the refusal comes down to the .jpg name.
    EXPECT_FALSE(image->saveToFile(dir.fullPath("out.jpg")));

    // Reading back with the switch off shows what the file really holds; left on, the load would
    // multiply the colours again and hide whether saving had divided them.
    Image::setPNGPremultipliedAlphaEnabled(false);
    RefPtr<Image> straight(Image::create());
    ASSERT_TRUE(straight->initWithImageFile(dir.fullPath("out.png")));
    // Saving divides the alpha out again: green 128 at alpha 128 returns to 255. The transparent
    // pixel stays 0, 0, 0, 0, because its blue was already lost when the image was first decoded.
    EXPECT_EQ(pixels(*straight),
              (std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(ImageDecode, HandWrittenJPEGDecodesToOpaqueRGBA) {
    const std::vector<unsigned char> file = testsupport::jpegReddish1x1();
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(file.data(), file.size()));
    EXPECT_EQ(image->getWidth(), 1);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_FALSE(image->hasAlpha());
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    ASSERT_EQ(image->getDataLen(), 4u);
    // With Cr 64 above its midpoint of 128, red is 128 + 1.402 * 64 = 217.7 and green 128 - 0.714
    // * 64 = 82.3, while blue stays at 128 because Cb is at its midpoint. The tolerance of 1
    // leaves room for the decoder's rounding.
    const unsigned char* px = image->getData();
    // Y 128, Cb 128, Cr 192.
    EXPECT_NEAR(px[0], 218, 1);
    EXPECT_NEAR(px[1], 82, 1);
    EXPECT_NEAR(px[2], 128, 1);
    EXPECT_EQ(px[3], 255);
}

TEST_F(ImageDecode, TheFormatComesFromTheBytesNotTheName) {
    engine::testing::TempAssetRoot root;
    root.write("photo.jpg", testsupport::jpegReddish1x1());
    root.write("named.png", testsupport::jpegReddish1x1());
    root.write("named.jpg", kRGBA2x2);
    // photo.jpg is named rightly and named.png is a JPEG in disguise; both must load alike. The
    // JPEG is 1 pixel wide and the PNG 2, so the width tells which picture was decoded.
    for (const char* name : {"photo.jpg", "named.png"}) {
        RefPtr<Image> image(Image::create());
        ASSERT_TRUE(image->initWithImageFile(name)) << name;
        EXPECT_EQ(image->getWidth(), 1) << name;
        EXPECT_FALSE(image->hasAlpha()) << name;
    }
    RefPtr<Image> png(Image::create());
    ASSERT_TRUE(png->initWithImageFile("named.jpg"));
    EXPECT_EQ(png->getWidth(), 2);
}

TEST_F(ImageDecode, RawDataThatIsTooShortIsRefused) {
    render_test::LogCapture logs;
    unsigned char px[12] = {};
    RefPtr<Image> image(Image::create());
    // At four bytes a pixel, 2 x 2 needs 16 bytes and only 12 are given. The same 12 bytes are
    // exactly enough for 3 x 1, so the next call must succeed and add no second line to the log.
    EXPECT_FALSE(image->initWithRawData(px, sizeof px, 2, 2));
    EXPECT_TRUE(image->initWithRawData(px, sizeof px, 3, 1));
    EXPECT_EQ(logs.count(LogLevel::Error, "needs 16 bytes"), 1);
}

}  // namespace

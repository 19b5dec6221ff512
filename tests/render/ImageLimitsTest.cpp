// The decoders' bounds: headers that claim more pixels than may be decoded,
// or more than their data can hold, are refused before pixel memory is taken.

#include <GLES2/gl2.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LargestAllocation.h"
#include "RenderFixture.h"
#include "engine/render/Image.h"
#include "tests/support/HexBytes.h"
#include "tests/support/JpegFixtures.h"

using namespace engine;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::hexByte;

namespace {

constexpr size_t kOneMiB = size_t{1} << 20;

std::string hex32(uint32_t v) { return hexByte(v >> 24) + hexByte(v >> 16) + hexByte(v >> 8) + hexByte(v); }

// One PNG chunk: length, type, payload, CRC of type and payload.
Bytes chunk(const std::string& type, const Bytes& payload) {
    Bytes typeAndPayload(type.begin(), type.end());
    typeAndPayload.insert(typeAndPayload.end(), payload.begin(), payload.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, typeAndPayload.data(), typeAndPayload.size()));
    Bytes out = hex(hex32(static_cast<uint32_t>(payload.size())));
    out.insert(out.end(), typeAndPayload.begin(), typeAndPayload.end());
    const Bytes tail = hex(hex32(crc));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Signature, an 8-bit RGBA header of w x h, one IDAT, IEND.
Bytes rgbaPng(uint32_t w, uint32_t h, const Bytes& idat) {
    Bytes out = hex("89 50 4E 47 0D 0A 1A 0A");
    for (const Bytes& c :
         {chunk("IHDR", hex(hex32(w) + hex32(h) + "08 06 00 00 00")), chunk("IDAT", idat), chunk("IEND", {})})
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A zlib stream header and then nothing a picture could come from.
Bytes idatOf(size_t bytes) {
    Bytes data(bytes, 0);
    data[0] = 0x78;
    data[1] = 0xDA;
    return data;
}

int textureLimit() { return RenderBackend::get()->maxTextureSize(); }

struct PNGCase {
    const char* name;
    uint32_t width, height;  // 0: one more than the renderer's texture size limit
    bool cutInsideTheData;
    const char* logged;
};

class ImageLimitsPNG : public render_test::NullRenderTest, public ::testing::WithParamInterface<PNGCase> {};

TEST_P(ImageLimitsPNG, IsRefusedWithOneLineBeforeThePixelsAreAllocated) {
    const PNGCase& c = GetParam();
    const uint32_t limit = static_cast<uint32_t>(textureLimit());
    Bytes file = rgbaPng(c.width ? c.width : limit + 1, c.height ? c.height : limit + 1, idatOf(85));
    if (c.cutInsideTheData) file.resize(file.size() - 12 - 40);  // IEND gone, IDAT cut short
    render_test::LogCapture logs;
    RefPtr<Image> image(Image::create());
    {
        render_test::LargestAllocation largest;
        EXPECT_FALSE(image->initWithImageData(file.data(), file.size()));
        EXPECT_LT(largest.bytes(), kOneMiB);
    }
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(logs.count(LogLevel::Error), 1) << logs.all();
    EXPECT_EQ(logs.count(LogLevel::Error, c.logged), 1) << logs.all();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ImageLimitsPNG,
    ::testing::Values(
        PNGCase{"A142ByteFileClaiming16384x16384", 16384, 16384, false, "more than the decoding budget"},
        PNGCase{"OneRowMoreThanTheBudget", 4096, 4097, false, "more than the decoding budget"},
        PNGCase{"WiderThanTheTextureLimit", 0, 1, false, "larger than the renderer's texture size limit"},
        PNGCase{"TallerThanTheTextureLimit", 1, 0, false, "larger than the renderer's texture size limit"},
        PNGCase{"DataTooShortForTheClaimedPixels", 2048, 2048, false, "too short for the pixels"},
        PNGCase{"ChunkRunningPastTheEnd", 2048, 2048, true, "runs past the end"}),
    [](const ::testing::TestParamInfo<PNGCase>& info) { return std::string(info.param.name); });

TEST(ImageLimitsPNGFixture, TheSmallestFileFixtureIs142Bytes) {
    EXPECT_EQ(rgbaPng(16384, 16384, idatOf(85)).size(), 142u);
}

class ImageLimits : public render_test::NullRenderTest {};

// The length check must not refuse what deflate really achieves: a picture
// of one colour compresses near deflate's best ratio.
TEST_F(ImageLimits, APictureNearDeflatesBestRatioStillDecodes) {
    const uint32_t side = 1024;
    Bytes raw(static_cast<size_t>(side) * (1 + side * 4), 0);  // filter byte 0, then transparent black
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, raw.data(), raw.size(), 9), Z_OK);
    packed.resize(packedSize);
    ASSERT_GT(raw.size() / packed.size(), 900u) << "the fixture must come close to deflate's best";
    const Bytes file = rgbaPng(side, side, packed);
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageData(file.data(), file.size()));
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getDataLen(), size_t{1024} * 1024 * 4);
}

TEST_F(ImageLimits, AJPEGHeaderClaimingTooManyPixelsIsRefusedBeforeThePixelsAreAllocated) {
    const unsigned limit = static_cast<unsigned>(textureLimit());
    struct Case {
        unsigned width, height;
        const char* logged;
    };
    const Case cases[] = {{16384, 16384, "more than the decoding budget"},
                          {limit + 1, 8, "larger than the renderer's texture size limit"}};
    for (const Case& c : cases) {
        const Bytes file = hex(testsupport::jpegTables() + testsupport::jpegColourFrame(c.width, c.height) +
                               "| 0A 07 | FF D9");
        render_test::LogCapture logs;
        RefPtr<Image> image(Image::create());
        {
            render_test::LargestAllocation largest;
            EXPECT_FALSE(image->initWithImageData(file.data(), file.size())) << c.width;
            EXPECT_LT(largest.bytes(), kOneMiB) << c.width;
        }
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(logs.count(LogLevel::Error), 1) << logs.all();
        EXPECT_EQ(logs.count(LogLevel::Error, c.logged), 1) << logs.all();
    }
}

// libjpeg pads a file that ends early with grey and calls it a success; the
// image loader does not.
TEST_F(ImageLimits, AJPEGThatEndsEarlyFails) {
    const Bytes whole = testsupport::jpegReddish1x1();
    const Bytes truncated[] = {
        Bytes(whole.begin(), whole.end() - 2),     // no end marker
        Bytes(whole.begin(), whole.end() - 3),     // the scan's last byte gone
        Bytes(whole.begin(), whole.end() - 4),     // no scan data at all
        Bytes(whole.begin(), whole.begin() + 40),  // inside the tables
        // 64 x 64 needs 64 blocks a component; the end marker comes after one.
        hex(testsupport::jpegTables() + testsupport::jpegColourFrame(64, 64) + "| 0A 07 | FF D9"),
    };
    for (const Bytes& file : truncated) {
        render_test::LogCapture logs;
        RefPtr<Image> image(Image::create());
        EXPECT_FALSE(image->initWithImageData(file.data(), file.size())) << file.size() << " bytes";
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(logs.count(LogLevel::Error, "JPEG data is damaged or truncated"), 1) << logs.all();
    }
}

class ImageLimitsGL : public render_test::GLRenderTest {};

TEST_F(ImageLimitsGL, TheLimitIsTheDevicesOwn) {
    GLint reported = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
    EXPECT_EQ(textureLimit(), reported);
    EXPECT_GE(textureLimit(), 64);
    const Bytes file = rgbaPng(static_cast<uint32_t>(textureLimit()) + 1, 1, idatOf(85));
    render_test::LogCapture logs;
    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithImageData(file.data(), file.size()));
    EXPECT_EQ(logs.count(LogLevel::Error, "larger than the renderer's texture size limit"), 1) << logs.all();
}

}  // namespace

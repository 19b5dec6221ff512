/*
 * Pins how InputStream decodes binary data from memory buffers and files, with hand-written bytes
 * as input. Each test builds a buffer, opens a stream over it, reads in sequence and then compares
 * the value, the cursor from tell() and the failed() flag. Reads share one cursor, so the order of
 * the calls in a test has to follow the layout of its bytes. The later tests cover damaged
 * lengths, clamped skips and the conditions under which a stream counts as valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "DataTestSupport.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/InputStream.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using kx::InputStream;

struct IntCase {
    const char* name;
    const char* bytes;
    // Widening every result to long long lets signed, unsigned and bool readers share one table
    // and still exposes a wrong sign: 0xFFFE arrives as -2 from a signed reader and as 65534 from
    // an unsigned one.
    std::function<long long(InputStream&)> read;
    long long expected;
    uint64_t consumed;
};

class InputStreamIntegers : public ::testing::TestWithParam<IntCase> {};

TEST_P(InputStreamIntegers, ReadsTheValueAndAdvancesByItsSize) {
    const IntCase& c = GetParam();
    Bytes bytes = hex(c.bytes);
    InputStream s(bytes.data(), bytes.size());
    EXPECT_EQ(c.read(s), c.expected);
    EXPECT_EQ(s.tell(), c.consumed);
    EXPECT_FALSE(s.failed());
}

// The J readers take the high byte first and the plain ones the low byte first: FF FE is 0xFFFE,
// or -2, for ReadJInt16 but 0xFEFF, or -257, for ReadInt16. A bool is true for the byte 1 and
// false for 2 and FF. The last lambda turns the name into part of the test's name, so names must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputStreamIntegers,
    ::testing::Values(
        IntCase{"JInt16Negative", "FF FE", [](InputStream& s) { return s.ReadJInt16(); }, -2, 2},
        IntCase{"JUInt16", "FF FE", [](InputStream& s) { return s.ReadJUInt16(); }, 65534, 2},
        IntCase{"Int16LittleEndian", "FF FE", [](InputStream& s) { return s.ReadInt16(); }, -257, 2},
        IntCase{"JInt32", "FF FF FF FE", [](InputStream& s) { return s.ReadJInt32(); }, -2, 4},
        IntCase{"JUInt32", "80 00 00 01", [](InputStream& s) { return s.ReadJUInt32(); }, 2147483649LL, 4},
        IntCase{"Int32LittleEndian", "01 02 03 04", [](InputStream& s) { return s.ReadInt32(); }, 0x04030201,
                4},
        IntCase{"JInt64", "00 00 00 01 00 00 00 02", [](InputStream& s) { return s.ReadJInt64(); },
                0x100000002LL, 8},
        IntCase{"Int64LittleEndian", "FE FF FF FF FF FF FF FF", [](InputStream& s) { return s.ReadInt64(); },
                -2, 8},
        IntCase{"Int8", "80", [](InputStream& s) { return s.ReadInt8(); }, -128, 1},
        IntCase{"UInt8", "80", [](InputStream& s) { return s.ReadUInt8(); }, 128, 1},
        IntCase{"BoolOne", "01", [](InputStream& s) { return s.ReadBool(); }, 1, 1},
        IntCase{"BoolTwoIsFalse", "02", [](InputStream& s) { return s.ReadBool(); }, 0, 1},
        IntCase{"BoolFFIsFalse", "FF", [](InputStream& s) { return s.ReadBool(); }, 0, 1}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

// One exponent byte comes first, then a signed big-endian 32-bit number: 03 FF FF FF FE is -2 /
// 10^3 = -0.002, and 02 00 00 00 96 is 150 / 10^2 = 1.5.
TEST(InputStreamTest, DecimalFloatDividesByAPowerOfTen) {
    struct {
        const char* bytes;
        float expected;
    } cases[] = {{"03 FF FF FF FE", -0.002f}, {"02 00 00 00 96", 1.5f}, {"00 00 00 00 07", 7.0f}};
    for (const auto& c : cases) {
        Bytes bytes = hex(c.bytes);
        InputStream s(bytes.data(), bytes.size());
        EXPECT_FLOAT_EQ(s.ReadJFloat(), c.expected) << c.bytes;
        EXPECT_EQ(s.tell(), 5u);
    }
}

TEST(InputStreamTest, StringsKeepTheirBytesAsTheyAre) {
    // Each string is a two-byte big-endian length and then its bytes. The length counts bytes, not
    // characters, so the single character C3 A9 has length 2.
    Bytes bytes = hex("00 00 | 00 03 41 00 42 | 00 02 C3 A9");
    InputStream s(bytes.data(), bytes.size());
    EXPECT_EQ(s.ReadStringUTF8(), "");
    EXPECT_EQ(s.tell(), 2u);
    // The explicit length 3 is needed because a plain literal would end at the embedded zero byte.
    EXPECT_EQ(s.ReadStringUTF8(), std::string("A\0B", 3));
    EXPECT_EQ(s.ReadStringUTF8(), "\xC3\xA9");
    EXPECT_TRUE(s.isEnd());
    EXPECT_FALSE(s.failed());
}

// Every exponent byte divides by the power taken in double precision and
// then narrowed, the rounding the editor's values were made with.
TEST(InputStreamTest, DecimalFloatRoundsEveryExponentLikeTheEditor) {
    // The exponent byte is unsigned, so 255 means 10^255 and not 10^-1. From 39 on the power
    // exceeds the float range and narrows to infinity, which makes the expected value 0.
    for (int e = 0; e < 256; ++e) {
        Bytes bytes = {static_cast<unsigned char>(e), 0x07, 0x5B, 0xCD, 0x15};  // 123456789
        InputStream s(bytes.data(), bytes.size());
        const float expected = 123456789.0f / static_cast<float>(std::pow(10.0, e));
        // Exact comparison is deliberate here: a power computed in float could differ in the last
        // bit, which EXPECT_FLOAT_EQ would let through.
        EXPECT_EQ(s.ReadJFloat(), expected) << "exponent " << e;
    }
}

// A view reads the string's bytes in place: the same bytes as the copy, the
// same cursor, the same failures.
TEST(InputStreamTest, StringViewReadsTheStringInPlace) {
    Bytes bytes = hex("00 03 41 00 42 | 00 00 | 00 02 C3 A9");
    InputStream s(bytes.data(), bytes.size());
    const std::string_view first = s.ReadStringView();
    EXPECT_EQ(first, std::string_view("A\0B", 3));
    // The view starts right after the two length bytes, inside the caller's buffer. The buffer
    // must therefore outlive every view taken from it.
    EXPECT_EQ(static_cast<const void*>(first.data()), static_cast<const void*>(bytes.data() + 2));
    EXPECT_TRUE(s.ReadStringView().empty());
    EXPECT_EQ(s.ReadStringView(), "\xC3\xA9");
    EXPECT_TRUE(s.isEnd());
    EXPECT_FALSE(s.failed());

    // The three inputs are a length of 5 with one byte left, a negative length, and half a length
    // field.
    for (const char* damaged : {"00 05 41", "80 00 41", "00"}) {
        Bytes data = hex(damaged);
        InputStream t(data.data(), data.size());
        // A second stream over the same bytes gives the copying reader its own cursor, so the two
        // end positions can be compared.
        InputStream u(data.data(), data.size());
        EXPECT_TRUE(t.ReadStringView().empty()) << damaged;
        EXPECT_TRUE(t.failed()) << damaged;
        u.ReadStringUTF8();
        EXPECT_EQ(t.tell(), u.tell()) << damaged;
    }
}

TEST(InputStreamTest, ScrambledStringXorsEveryByteWithItsOwnKey) {
    // length 3, a free byte, key 0x20, then "ABC" XOR 0x20 ("abc").
    Bytes bytes = hex("00 03 | 99 | 20 | 61 62 63");
    InputStream s(bytes.data(), bytes.size());
    EXPECT_EQ(s.ReadEncryptStringUTF8(), "ABC");
    // The cursor passes 2 length bytes, the free byte, the key and 3 text bytes, 7 in all.
    EXPECT_EQ(s.tell(), 7u);
}

TEST(InputStreamTest, ArraysFollowTheirCounts) {
    // Counts are two bytes wide even for int elements. The first group is 2 rows: one of 1 element
    // (5), then one of 0 elements. The second holds 2 shorts, the third 1 int.
    Bytes bytes = hex("00 02 00 01 00 05 00 00 | 00 02 FF FF 00 07 | 00 01 00 00 00 09");
    InputStream s(bytes.data(), bytes.size());
    EXPECT_EQ(s.ReadArray2Int16(), (std::vector<std::vector<short>>{{5}, {}}));
    EXPECT_EQ(s.ReadArray1Int16(), (std::vector<short>{-1, 7}));
    EXPECT_EQ(s.ReadArray1Int32(), (std::vector<int>{9}));
    EXPECT_TRUE(s.isEnd());

    Bytes two = hex("00 01 00 02 00 00 00 01 FF FF FF FF");
    InputStream t(two.data(), two.size());
    EXPECT_EQ(t.ReadArray2Int32(), (std::vector<std::vector<int>>{{1, -1}}));
    EXPECT_FALSE(t.failed());
}

// These readers find no count in the data; the size of the vector passed in decides how many bytes
// are taken.
TEST(InputStreamTest, ByteArraysFillTheSizeTheCallerGave) {
    Bytes bytes = hex("01 FF 03");
    InputStream s(bytes.data(), bytes.size());
    std::vector<signed char> signedBytes(2);
    s.ReadInt8Array(signedBytes);
    EXPECT_EQ(signedBytes, (std::vector<signed char>{1, -1}));
    std::vector<unsigned char> rest(1);
    s.ReadUInt8Array(rest);
    EXPECT_EQ(rest, (std::vector<unsigned char>{3}));
    EXPECT_FALSE(s.failed());

    // Asking for more than is left copies nothing and gives zeros.
    s.reset();
    // The 0xAA filler proves that the failed read writes the zeros itself. Four bytes are asked
    // for and three exist.
    std::vector<unsigned char> tooMany(4, 0xAA);
    s.ReadUInt8Array(tooMany);
    EXPECT_EQ(tooMany, (std::vector<unsigned char>(4, 0)));
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.tell(), 0u);
}

// Every read past the end gives a zero value, consumes nothing and fails
// the stream for good.
TEST(InputStreamTest, ReadsPastTheEndGiveZeroAndStickyFailure) {
    Bytes bytes = hex("12 34 56");
    InputStream s(bytes.data(), bytes.size());
    EXPECT_EQ(s.ReadJInt32(), 0);
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.tell(), 0u);
    // A read that would fit now still reports the earlier failure.
    EXPECT_EQ(s.ReadJInt16(), 0x1234);
    EXPECT_TRUE(s.failed());
    // reset() rewinds the cursor but leaves the failure flag set, so a caller can check failed()
    // once after a whole series of reads.
    s.reset();
    EXPECT_TRUE(s.failed());

    struct {
        const char* name;
        const char* bytes;
        std::function<bool(InputStream&)> readIsEmpty;
    } cases[] = {
        {"string longer than the data", "00 05 41",
         [](InputStream& s) { return s.ReadStringUTF8().empty(); }},
        {"negative string length", "80 00 41", [](InputStream& s) { return s.ReadStringUTF8().empty(); }},
        {"scrambled string without its key", "00 01 00",
         [](InputStream& s) { return s.ReadEncryptStringUTF8().empty(); }},
        {"negative scrambled length", "FF FF 00 00",
         [](InputStream& s) { return s.ReadEncryptStringUTF8().empty(); }},
        {"array count beyond the data", "7F FF 00 01",
         [](InputStream& s) { return s.ReadArray1Int16().empty(); }},
        {"negative array count", "FF FE 00 01", [](InputStream& s) { return s.ReadArray1Int32().empty(); }},
        {"row of a 2D array cut short", "00 02 00 01 00 05 00 03 00",
         [](InputStream& s) { return s.ReadArray2Int16().empty(); }},
        {"negative row count", "80 01", [](InputStream& s) { return s.ReadArray2Int32().empty(); }},
        {"float cut short", "02 00 00", [](InputStream& s) { return s.ReadJFloat() == 0.0f; }},
        {"empty data", "", [](InputStream& s) { return s.ReadInt8() == 0; }},
    };
    for (const auto& c : cases) {
        Bytes data = hex(c.bytes);
        InputStream t(data.data(), data.size());
        EXPECT_TRUE(c.readIsEmpty(t)) << c.name;
        EXPECT_TRUE(t.failed()) << c.name;
    }
}

TEST(InputStreamTest, SkipAndReadStayInsideTheData) {
    Bytes bytes = hex("01 02 03 04");
    InputStream s(bytes.data(), bytes.size());
    // Forward 3 and back 2 leaves the cursor at 1, so the next byte read is 02.
    s.Skip(3);
    s.Skip(-2);
    EXPECT_EQ(s.ReadUInt8(), 2);
    EXPECT_FALSE(s.failed());

    s.Skip(-10);  // before the start: stops at the start
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.tell(), 0u);

    InputStream t(bytes.data(), bytes.size());
    t.Skip(10);  // past the end: stops at the end
    EXPECT_TRUE(t.failed());
    EXPECT_TRUE(t.isEnd());

    InputStream u(bytes.data(), bytes.size());
    // The first read leaves two bytes. Asking for six then fails and zeroes the whole destination,
    // including the two bytes filled before.
    unsigned char out[6] = {9, 9, 9, 9, 9, 9};
    u.read(out, 2);
    EXPECT_EQ(out[1], 2);
    u.read(out, 6);
    EXPECT_TRUE(u.failed());
    for (unsigned char b : out) EXPECT_EQ(b, 0);
}

TEST(InputStreamTest, BufferStreamIsValidAndMissingFileIsNot) {
    Bytes bytes = hex("00");
    // A buffer stream needs a non-null pointer and a length above zero to be valid.
    EXPECT_TRUE(InputStream(bytes.data(), bytes.size()).valid());
    EXPECT_TRUE(InputStream(bytes.data(), 0).invalid());
    EXPECT_TRUE(InputStream(nullptr, 4).invalid());

    engine::testing::TempAssetRoot root;
    // The length is passed because the content starts with a zero byte, at which a plain literal
    // would end. 00 2A then reads back as 42.
    root.write("present.bin", std::string("\x00\x2A", 2));
    root.write("empty.bin", std::string());
    InputStream present("present.bin");
    EXPECT_TRUE(present.valid());
    EXPECT_EQ(present.getLength(), 2u);
    EXPECT_EQ(present.ReadJInt16(), 42);
    EXPECT_TRUE(present.isFileExist("present.bin"));
    EXPECT_FALSE(present.isFileExist("absent.bin"));

    InputStream missing(std::string("absent.bin"));
    EXPECT_TRUE(missing.invalid());
    EXPECT_EQ(missing.getLength(), 0u);
    EXPECT_EQ(missing.ReadJInt32(), 0);
    // An empty file is treated like an empty buffer: it exists but gives an invalid stream.
    EXPECT_TRUE(InputStream("empty.bin").invalid());
}

TEST(InputStreamTest, CanHoldRejectsNegativeAndOversizedCounts) {
    Bytes bytes(10);
    InputStream s(bytes.data(), bytes.size());
    // The arguments are an element count and an element size: 5 * 2 fills the 10 bytes exactly, 6
    // * 2 needs 12. Elements of size 0 take no room, so any non-negative count such as 1000
    // passes.
    EXPECT_TRUE(s.canHold(5, 2));
    EXPECT_FALSE(s.canHold(6, 2));
    EXPECT_FALSE(s.canHold(-1, 1));
    EXPECT_TRUE(s.canHold(1000, 0));
}

}  // namespace

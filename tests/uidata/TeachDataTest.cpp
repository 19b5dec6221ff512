/*
 * Feeds hand-written bytes to the teach data manager and checks what its getters give back, for
 * good files, damaged files and a missing one. teachFile() spells the bytes as hex text, hex()
 * turns them into a buffer, and load() passes that through a stream into the manager. The manager
 * is a singleton shared by the whole process, so the fixture empties it around each test. Loads
 * add to what is already held, which the tests on damaged and later files use by loading a good
 * file first.
 */
#include <gtest/gtest.h>

#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/TeachDataManager.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::Bytes;
using testsupport::hex;
using testsupport::str;

// Type 0 has one position of every kind 1 to 8; type 1 a single kind-8
// position; type 2 a kind-9 position (no data) before an int.
std::string teachFile() {
    // Two-byte counts come first, then each type's name and element kinds, then the teaches with
    // their steps; a step is a type id, a value count and the values. Fractions are stored in
    // hundredths: 0x96 is 150 and reads as 1.5, 0xFA as 2.5 and FFFFFF9C as -1. Kinds 6 and 8 take
    // two bytes where kind 1 takes four, so a changed kind list moves everything after it.
    return "00 03 |" + str("all") + "00 08 | 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08" +  //
           "|" + str("one") + "00 01 | 00 08" +                                                  //
           "|" + str("odd") + "00 02 | 00 09 00 01" +                                            //
           "| 00 02"                                                                             //
           "| 00 02"                                                                             // teach 0
           "| 00 00 00 08 | 00 00 00 05 |" +
           str("tip") +                                                                               //
           "| 00 00 00 0A 00 00 00 14 00 00 00 1E 00 00 00 28 | 00 00 00 96 | 00 01 00 02 | FF FE" +  //
           "| 00 00 00 FA FF FF FF 9C | 00 05"                                                        //
           "| 00 01 00 03 | 00 05"        // two positions past E
           "| 00 02"                      // teach 1
           "| 00 02 00 02 | 00 00 00 07"  //
           "| 00 00 00 02 | 00 00 00 05 |" +
           str("tip");
}

class TeachDataTest : public ::testing::Test {
protected:
    // Clearing before as well as after keeps a test from seeing teaches that other code in the
    // process left in the singleton.
    void SetUp() override { teach()->clear(); }
    void TearDown() override { teach()->clear(); }
    static kx::TeachDataManager* teach() { return kx::SingletonT<kx::TeachDataManager>::getInstance(); }
    // The stream is built over the caller's buffer, which outlives the call. The file name passed
    // along is what the damaged-file test looks for in the log.
    static bool load(const Bytes& bytes) {
        kx::InputStream stream(bytes.data(), bytes.size());
        return teach()->initWithStream(stream, "teachData.bin");
    }
};

TEST_F(TeachDataTest, EveryKindReadsAsLaidOut) {
    ASSERT_TRUE(load(hex(teachFile())));
    EXPECT_EQ(teach()->getSourceTypes().size(), 3u);
    EXPECT_EQ(teach()->getTeachDataCount(), 2);
    EXPECT_EQ(teach()->getTeachDataCountByIndex(0), 2);
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(0, 1), 1);
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 0), 5);
    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 1), "tip");
    EXPECT_EQ(teach()->getTeachRectDataBy(0, 0, 2), engine::Rect(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(teach()->getTeachFloatDataBy(0, 0, 3), 1.5f);
    EXPECT_EQ(teach()->getTeachAniDataBy(0, 0, 4), (std::vector<int>{1, 2}));
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 5), -2);
    EXPECT_EQ(teach()->getTeachVec2DataBy(0, 0, 6), engine::Vec2(2.5f, -1.0f));
    // The list and action getters both accept a kind-8 position and give the same number.
    EXPECT_EQ(teach()->getTeachListDataBy(0, 0, 7), 5);
    EXPECT_EQ(teach()->getTeachActionDataBy(0, 0, 7), 5);
    EXPECT_EQ(teach()->getTeachIntDataBy(1, 0, 1), 7) << "a kind outside 1 to 8 reads no bytes";
}

TEST_F(TeachDataTest, EqualValuesShareOnePoolIndex) {
    ASSERT_TRUE(load(hex(teachFile())));
    // A step's values are indexes into pools, not the values themselves, so equal indexes mean one
    // shared entry. Kind 1 stores 5 in four bytes and kind 8 in two, yet both end up on the same
    // one.
    const kx::TeachData& first = teach()->getTeachDataByIndex(0, 0);
    EXPECT_EQ(teach()->getTeachDataByIndex(0, 1).values[0], first.values[0])
        << "int 5 as kind 1 and as kind 8";
    EXPECT_EQ(teach()->getTeachDataByIndex(1, 1).values[1], first.values[1]) << "the same string";
    EXPECT_EQ(teach()->getTeachDataByIndex(1, 1).values[0], first.values[0]);
}

// Positions past the type's elements exist but carry nothing; neither they
// nor a position read with another kind's getter may show some other
// value of the pool.
TEST_F(TeachDataTest, GettersGiveTheirDefaultForPositionsOfAnotherKind) {
    ASSERT_TRUE(load(hex(teachFile())));
    const kx::TeachData& step = teach()->getTeachDataByIndex(0, 1);
    // Only the first 0 is a real index, that of the int 5; the other two fill the positions past
    // the type's single element. Nothing in the number tells them apart, so a getter has to go by
    // the element kind, which is 0 for such a position.
    EXPECT_EQ(step.values, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(teach()->getTeachListDataBy(0, 1, 1), -1);
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 1, 2), 0);
    EXPECT_EQ(teach()->getElementKind(0, 1, 1), 0);

    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 0), "") << "an int position";
    EXPECT_EQ(teach()->getTeachIntDataBy(0, 0, 1), 0) << "a string position";
    EXPECT_EQ(teach()->getTeachFloatDataBy(0, 0, 0), 0.0f);
    EXPECT_EQ(teach()->getTeachRectDataBy(0, 0, 6), engine::Rect::ZERO);
    EXPECT_EQ(teach()->getTeachVec2DataBy(0, 0, 2), engine::Vec2::ZERO);
    EXPECT_EQ(teach()->getTeachAniDataBy(0, 0, 0), (std::vector<int>{-1, -1}));
    EXPECT_EQ(teach()->getTeachIntDataBy(1, 0, 0), 0) << "a kind-9 position";
}

TEST_F(TeachDataTest, IndexesOutOfRangeGiveTheDefaults) {
    ASSERT_TRUE(load(hex(teachFile())));
    struct Case {
        int teach, step, value;
        bool valid;
    };
    // The file has two teaches, teach 0 has two steps and its step 0 has eight values, so 2, 2 and
    // 8 are the first indexes past each end.
    const Case cases[] = {{0, 0, 0, true},  {0, 0, 7, true},   {0, 0, 8, false},  {0, 2, 0, false},
                          {2, 0, 0, false}, {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(teach()->checkIndexVaild(c.teach, c.step, c.value), c.valid)
            << c.teach << "," << c.step << "," << c.value;
        if (c.valid) continue;
        EXPECT_EQ(teach()->getTeachListDataBy(c.teach, c.step, c.value), -1);
        EXPECT_EQ(teach()->getTeachActionDataBy(c.teach, c.step, c.value), -1);
        EXPECT_EQ(teach()->getTeachIntDataBy(c.teach, c.step, c.value), 0);
        EXPECT_EQ(teach()->getTeachStringDataBy(c.teach, c.step, c.value), "");
        EXPECT_EQ(teach()->getTeachAniDataBy(c.teach, c.step, c.value), (std::vector<int>{-1, -1}));
    }
    EXPECT_EQ(teach()->getTeachDataCountByIndex(-1), -1);
    EXPECT_EQ(teach()->getTeachDataCountByIndex(2), -1);
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(0, 2), -1);
    EXPECT_EQ(teach()->getTeachDataByIndex(5, 0).sourceType, -1);
    EXPECT_TRUE(teach()->getTeachDataByIndex(5, 0).values.empty());
}

TEST_F(TeachDataTest, BadStepsAndTruncationRefuseTheFileAndKeepTheData) {
    ASSERT_TRUE(load(hex(teachFile())));
    // One type with a single kind-1 element. The cases below append a teach section to it, except
    // the cut file and the one whose element count is itself negative.
    const std::string types = "00 01 |" + str("t") + "00 01 | 00 01";
    Bytes cut = hex(teachFile());
    cut.resize(cut.size() - 2);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"type id past the types", hex(types + "| 00 01 | 00 01 | 00 09 00 01 | 00 00 00 05")},
        {"negative type id", hex(types + "| 00 01 | 00 01 | FF FF 00 00")},
        {"negative value count", hex(types + "| 00 01 | 00 01 | 00 00 FF FF")},
        {"truncated", cut},
        {"step count beyond the bytes", hex(types + "| 00 01 | 7F FF | 00 00")},
        {"negative element count", hex("00 01 |" + str("t") + "FF FF | 00 00")},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_FALSE(load(c.bytes)) << c.name;
        EXPECT_TRUE(log.contains("teachData.bin")) << c.name;
        // The first load's two teaches must survive each refusal, so nothing read before the bad
        // spot may be kept.
        EXPECT_EQ(teach()->getTeachDataCount(), 2) << c.name;
        EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 1), "tip") << c.name;
    }
}

// A later file adds its types and teaches after the earlier ones: its step
// type ids index the whole type list, and a damaged later file adds nothing.
TEST_F(TeachDataTest, LaterFilesAppendTheirTeaches) {
    ASSERT_TRUE(load(hex(teachFile())));
    // One type "late" (id 3 after the three types above) of one string, and
    // one teach of one step of it.
    const std::string late =
        "00 01 |" + str("late") + "00 01 | 00 02 | 00 01 | 00 01 | 00 03 00 01 |" + str("next");
    ASSERT_TRUE(load(hex(late)));
    EXPECT_EQ(teach()->getSourceTypes().size(), 4u);
    ASSERT_EQ(teach()->getTeachDataCount(), 3);
    EXPECT_EQ(teach()->getTeachStringDataBy(0, 0, 1), "tip");
    EXPECT_EQ(teach()->getTeachIntDataBy(1, 0, 1), 7);
    EXPECT_EQ(teach()->getTeachDataSourceTypeByIndex(2, 0), 3);
    EXPECT_EQ(teach()->getTeachStringDataBy(2, 0, 0), "next");

    Bytes cut = hex(late);
    // One byte less ends the string "next" early, after the type has been read in full; the type
    // count below shows that it was not added either.
    cut.pop_back();
    testsupport::LogCapture log;
    EXPECT_FALSE(load(cut));
    EXPECT_EQ(teach()->getTeachDataCount(), 3);
    EXPECT_EQ(teach()->getSourceTypes().size(), 4u);

    // The same file a second time reads its teaches again after the others.
    ASSERT_TRUE(load(hex(teachFile())));
    // Two, one and two teaches. The repeated file's type ids 0 to 2 still land on the first three
    // types, which have the same elements.
    ASSERT_EQ(teach()->getTeachDataCount(), 5);
    EXPECT_EQ(teach()->getTeachStringDataBy(3, 0, 1), "tip");
    EXPECT_EQ(teach()->getTeachRectDataBy(3, 0, 2), engine::Rect(10, 20, 30, 40));
    EXPECT_EQ(teach()->getTeachIntDataBy(4, 0, 1), 7);
    EXPECT_EQ(teach()->getTeachStringDataBy(2, 0, 0), "next");
}

TEST_F(TeachDataTest, MissingFileLeavesNoTutorials) {
    engine::testing::TempAssetRoot root;
    testsupport::LogCapture log;
    EXPECT_FALSE(teach()->initWithFile("teachData.bin"));
    EXPECT_TRUE(log.contains("LoadFile :teachData.bin Failed!")) << log.all();
    EXPECT_EQ(teach()->getTeachDataCount(), 0);
    // An empty manager answers index 0 like an index out of range.
    EXPECT_EQ(teach()->getTeachListDataBy(0, 0, 0), -1);
}

}  // namespace

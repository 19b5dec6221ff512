/*
 * Loads game tables and system variables from hex text and checks what EditorDataManager returns
 * for them. The table tests share one fixture, kTables, and cover typed cells, shared pool
 * entries, links, lookups out of range and damaged input, where a rejected file must leave the
 * earlier tables in place. The variable tests cover kinds, 16-bit values, skipped records and the
 * moment at which listeners run. Most tests read from memory; those for missing, empty and real
 * files go through a temporary asset root.
 */
#include <gtest/gtest.h>

#include <array>

#include "DataTestSupport.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/InputStream.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using datatest::LogCapture;

// Two table types, laid out field by field:
//   type 0 "ab": columns of kinds 0 (string), 1 (int32), 2 (pair), 4 (int16), 9 (nothing)
//   type 1 "":   one column of kind 5, no rows
// Row 0 of type 0 links to (type 1, row 0, 7, -1); row 1 repeats the text and
// the pair, and holds in its int16 cell the value of row 0's int32 cell.
const char* kTables =
    "00 02"
    "| 00 02 61 62 | 00 05 | 00 00 00 00 | 00 01 00 00 | 00 02 00 00 | 00 04 00 00 | 00 09 00 00"
    "| 00 00 | 00 01 | 00 05 00 00"
    "| 00 00"
    "| 00 02"
    "|   00 01 | 00 01 00 00 00 07 FF FF | 00 05 | 00 02 68 69 | 00 00 00 07 | 00 03 FF FC | FF FE"
    "|   00 00 | 00 05 | 00 02 68 69 | 00 01 86 A0 | 00 03 FF FC | 00 07"
    "| 00 00";

class EditorDataTest : public datatest::DataTest {
protected:
    // Can be called repeatedly within a test, each time with a fresh stream. The name passed along
    // opens no file; it is what the log line of a rejected load begins with.
    bool load(const Bytes& bytes) {
        kx::InputStream s(bytes.data(), bytes.size());
        return editor()->initGameDataWithStream(s, "gamedata.bin");
    }
    bool loadVars(const Bytes& bytes) {
        kx::InputStream s(bytes.data(), bytes.size());
        return editor()->initSystemVariatesWithStream(s, "Scene/questvar.bin");
    }
};

// The third index is the column's position, not its kind: column 3 has kind 4, and its bytes FF FE
// are read as the signed value -2.
TEST_F(EditorDataTest, ReadsTypedCellsByTypeRowAndColumn) {
    ASSERT_TRUE(load(hex(kTables)));
    auto* d = editor();
    EXPECT_EQ(d->getDataCountByType(0), 2);
    EXPECT_EQ(d->getDataCountByType(1), 0);
    EXPECT_EQ(d->getElementCountByType(0), 5);
    EXPECT_EQ(d->getElementCountByType(1), 0);  // no rows
    EXPECT_EQ(d->getGameDataTypes()[0].name, "ab");

    EXPECT_EQ(d->getString(0, 0, 0), "hi");
    EXPECT_EQ(d->getValue<int>(0, 0, 1), 7);
    EXPECT_EQ(d->getVector<int>(0, 0, 2), (std::vector<int>{3, -4}));
    EXPECT_EQ(d->getValue<int>(0, 0, 3), -2);
    EXPECT_EQ(d->getValue<int>(0, 1, 1), 100000);
    EXPECT_EQ(d->getValue<int>(0, 1, 3), 7);
    // The template argument only converts the result; the cell still holds an integer.
    EXPECT_EQ(d->getValue<float>(0, 1, 1), 100000.0f);

    // A kind-9 column carries nothing and reads as no value.
    EXPECT_EQ(d->getData(0, 0, 4), nullptr);
    EXPECT_EQ(d->getValue<int>(0, 0, 4), 0);
    // getData returns an untyped pointer to the pool entry, so the caller must cast by the
    // column's kind: std::string for kind 0, int for kind 1.
    EXPECT_EQ(*static_cast<const std::string*>(d->getData(0, 0, 0)), "hi");
    EXPECT_EQ(*static_cast<const int*>(d->getData(0, 1, 1)), 100000);
}

TEST_F(EditorDataTest, EqualValuesShareOnePoolEntryAcrossKinds) {
    ASSERT_TRUE(load(hex(kTables)));
    auto* d = editor();
    EXPECT_EQ(d->getData(0, 0, 0), d->getData(0, 1, 0));  // the same text
    EXPECT_EQ(d->getData(0, 0, 2), d->getData(0, 1, 2));  // the same pair
    // Integers of both widths are widened to int and share one pool. The pointer therefore tells
    // nothing about which column a value came from, and writing through it would change other
    // cells too.
    EXPECT_EQ(d->getData(0, 0, 1), d->getData(0, 1, 3));  // int32 7 and int16 7
    EXPECT_NE(d->getData(0, 0, 1), d->getData(0, 0, 3));
}

TEST_F(EditorDataTest, LookupsOutOfRangeOrOfTheWrongKindGiveDefaults) {
    ASSERT_TRUE(load(hex(kTables)));
    auto* d = editor();
    EXPECT_EQ(d->getValue<int>(0, 0, 0), 0);  // string column
    EXPECT_EQ(d->getString(0, 0, 1), "");     // integer column
    EXPECT_TRUE(d->getVector<int>(0, 0, 3).empty());
    // Each position breaks one coordinate, just below or beyond its range. Type 0 has 2 rows and 5
    // columns, so row 2 and column 5 are the first indexes past the end.
    for (auto at : {std::array<int, 3>{-1, 0, 1}, {5, 0, 1}, {0, -1, 1}, {0, 2, 1}, {0, 0, -1}, {0, 0, 5}}) {
        EXPECT_EQ(d->getValue<int>(at[0], at[1], at[2]), 0);
        EXPECT_EQ(d->getString(at[0], at[1], at[2]), "");
        EXPECT_EQ(d->getData(at[0], at[1], at[2]), nullptr);
    }
    EXPECT_EQ(d->getDataCountByType(-1), 0);
    EXPECT_EQ(d->getDataCountByType(2), 0);
    EXPECT_EQ(d->getElementCountByType(9), 0);
}

// Link fields are signed 16-bit numbers, so FF FF reads as -1 and not 65535. A count of 0 means
// the row exists without links, while -1 means there is no such row.
TEST_F(EditorDataTest, LinksAreSignExtendedAndCheckedByIndex) {
    ASSERT_TRUE(load(hex(kTables)));
    auto* d = editor();
    EXPECT_EQ(d->getLinkDataCount(0, 0), 1);
    EXPECT_EQ(d->getLinkDataType(0, 0, 0), 1);
    EXPECT_EQ(d->getLinkDataIndex(0, 0, 0), 0);
    EXPECT_EQ(d->getLinkDataValue1(0, 0, 0), 7);
    EXPECT_EQ(d->getLinkDataValue2(0, 0, 0), -1);
    EXPECT_EQ(d->getLinkDataCount(0, 1), 0);
    EXPECT_EQ(d->getLinkDataCount(0, 2), -1);  // beyond the last row
    EXPECT_EQ(d->getLinkDataCount(3, 0), -1);
    EXPECT_EQ(d->getLinkDataType(0, 0, 1), -1);  // beyond the row's links
    EXPECT_EQ(d->getLinkDataIndex(0, 1, 0), -1);
}

TEST_F(EditorDataTest, MissingOrEmptyFileLogsAndLeavesTablesEmpty) {
    engine::testing::TempAssetRoot root;
    // Only empty.bin is written, so gamedata.bin stands for the missing file. Both must end in the
    // same message.
    root.write("empty.bin", std::string());
    for (const char* name : {"gamedata.bin", "empty.bin"}) {
        LogCapture log;
        EXPECT_FALSE(editor()->initGameDataWithFile(name));
        EXPECT_TRUE(log.contains(std::string("LoadFile :") + name + " Failed!")) << name;
        EXPECT_EQ(editor()->getDataCountByType(0), 0);
    }
    LogCapture log;
    EXPECT_FALSE(editor()->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin"));
    EXPECT_TRUE(log.contains("LoadFile :Scene/questvar.bin Failed!"));
    EXPECT_EQ(editor()->getSystemVariateCount(), 0);
}

TEST_F(EditorDataTest, ReadsTheFileThroughTheFileUtilities) {
    engine::testing::TempAssetRoot root;
    root.write("gamedata.bin", hex(kTables));
    EXPECT_TRUE(editor()->initGameDataWithFile("gamedata.bin"));
    EXPECT_EQ(editor()->getString(0, 1, 0), "hi");
}

// A damaged file logs one line and changes nothing: the tables loaded before
// stay as they were.
TEST_F(EditorDataTest, DamagedTablesAreRejectedWhole) {
    const std::string good = kTables;
    // Works on the hex text before it is parsed, and changes the first match only. The pieces of
    // kTables join without a space between them, so patterns that span two pieces must be written
    // that way, as in "00 02|". Editing the layout or spacing of kTables can break these patterns.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"negative type count", replace("00 02|", "80 02|")},
        {"negative column count", replace("00 02 61 62 | 00 05", "00 02 61 62 | FF FB")},
        {"fewer cells than columns",
         replace("| 00 05 | 00 02 68 69 | 00 00", "| 00 04 | 00 02 68 69 | 00 00")},
        {"more cells than columns",
         replace("| 00 05 | 00 02 68 69 | 00 01", "| 00 06 | 00 02 68 69 | 00 01")},
        {"negative row count", replace("| 00 02|   00 01", "| FF FE|   00 01")},
        {"negative link count", replace("00 01 | 00 01 00 00", "FF FF | 00 01 00 00")},
        {"string longer than the file", replace("00 02 68 69 | 00 01", "7F 00 68 69 | 00 01")},
        {"cut in the last row", good.substr(0, good.rfind("00 07"))},
        {"cut before the last table", good.substr(0, good.rfind("| 00 00"))},
    };
    // Loaded first so that there is something to lose: after every damaged copy the two rows and
    // "hi" must still be there.
    ASSERT_TRUE(load(hex(kTables)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(load(hex(c.text)));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("gamedata.bin: truncated or malformed data"));
        EXPECT_EQ(editor()->getDataCountByType(0), 2);
        EXPECT_EQ(editor()->getString(0, 0, 0), "hi");
    }
}

// One table of four int32 columns holding `rows` x 4 distinct values.
Bytes distinctIntegers(int rows) {
    // Appends the low n bytes of v, highest first: 258 with n = 2 becomes 01 02.
    auto be = [](Bytes& out, uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // One type with an empty name and four columns of kind 1. Four columns keep the row count
    // small: 65537 values in a single column would need more rows than a positive 16-bit count can
    // express.
    Bytes out = hex("00 01 | 00 00 | 00 04 | 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 | 00 00");
    be(out, static_cast<uint32_t>(rows), 2);
    for (int r = 0; r < rows; ++r) {
        be(out, 0, 2);  // no links
        be(out, 4, 2);
        // Numbers the cells through, row by row, so no value repeats: row 16383, column 3 holds
        // 16383 * 4 + 3 = 65535.
        for (int c = 0; c < 4; ++c) be(out, static_cast<uint32_t>(r * 4 + c), 4);
    }
    return out;
}

// A cell holds a 16-bit pool index: 65536 distinct values fit, one more
// would wrap the index onto another value.
TEST_F(EditorDataTest, APoolHoldsAtMost65536DistinctValues) {
    // 16384 rows of four cells hold the values 0 to 65535, which fills the integer pool exactly.
    ASSERT_TRUE(load(distinctIntegers(16384)));
    EXPECT_EQ(editor()->getValue<int>(0, 16383, 3), 65535);
    EXPECT_EQ(editor()->getValue<int>(0, 0, 1), 1);
    LogCapture log;
    // One more row brings 65540 distinct values, so the load must fail, and the 16384 rows loaded
    // before must survive it.
    EXPECT_FALSE(load(distinctIntegers(16385)));
    EXPECT_TRUE(log.contains("more than 65536 distinct integers"));
    EXPECT_EQ(editor()->getDataCountByType(0), 16384);
}

TEST_F(EditorDataTest, ColumnsOfUnknownKindsHoldNoValue) {
    // One type with columns of kinds -3 and 7 (no bytes) and 4; one row.
    ASSERT_TRUE(
        load(hex("00 01 | 00 00 | 00 03 | FF FD 00 00 | 00 07 00 00 | 00 04 00 00 | 00 00"
                 "| 00 01 | 00 00 | 00 03 | 00 2A")));
    // The row counts three cells but has bytes only for the last one, 00 2A. If an unknown kind
    // took any bytes, column 2 would not read as 42. The kind itself is kept as stored, so FF FD
    // comes back as -3.
    EXPECT_EQ(editor()->getData(0, 0, 0), nullptr);
    EXPECT_EQ(editor()->getData(0, 0, 1), nullptr);
    EXPECT_EQ(editor()->getValue<int>(0, 0, 0), 0);
    EXPECT_EQ(editor()->getValue<int>(0, 0, 2), 42);
    EXPECT_EQ(editor()->getElementType(0, 0), -3);
}

TEST_F(EditorDataTest, SystemVariablesTakeTheirKindsFromTheFile) {
    // n = 3; pairs (0, 2), (2, 1), (1, 0).
    ASSERT_TRUE(loadVars(hex("00 03 | 00 02 | 02 01 | 01 00")));
    auto* d = editor();
    ASSERT_EQ(d->getSystemVariateCount(), 3);
    EXPECT_EQ(d->getSystemVariateKind(0), 2);
    EXPECT_EQ(d->getSystemVariateKind(1), 0);
    EXPECT_EQ(d->getSystemVariateKind(2), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d->getSystemVariateValue(i), 0);

    // With kinds 2, 0 and 1 for variables 0, 1 and 2, the reset touches variable 0 alone.
    for (int i = 0; i < 3; ++i) d->setSystemVariateValue(i, 5);
    d->resetLocalLSystemVariates();  // kinds above 1 go back to 0
    EXPECT_EQ(d->getSystemVariateValue(0), 0);
    EXPECT_EQ(d->getSystemVariateValue(1), 5);
    EXPECT_EQ(d->getSystemVariateValue(2), 5);

    // A second file resizes the list and keeps the values there are.
    ASSERT_TRUE(loadVars(hex("00 04 | 03 02 | 00 00 | 01 00 | 02 00")));
    EXPECT_EQ(d->getSystemVariateCount(), 4);
    EXPECT_EQ(d->getSystemVariateValue(1), 5);
    EXPECT_EQ(d->getSystemVariateValue(3), 0);
    EXPECT_EQ(d->getSystemVariateKind(3), 2);
}

TEST_F(EditorDataTest, SystemVariableRecordsOutsideTheListAreSkipped) {
    LogCapture log;
    // The list has three variables, so index 05 is outside it, and so is FF whether taken as -1 or
    // as 255. The record (0, 1) still counts, and the two skipped ones share a single log line.
    ASSERT_TRUE(loadVars(hex("00 03 | 00 01 | 05 02 | FF 01")));
    EXPECT_EQ(editor()->getSystemVariateKind(0), 1);
    EXPECT_EQ(editor()->getSystemVariateKind(1), 0);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("2 of 3 variable records"));

    // A negative count, a count of 3 followed by only two pairs, and half a count. Unlike a record
    // outside the list, each of these rejects the file and keeps the three variables.
    for (const char* bad : {"FF FF", "00 03 | 00 02 | 02 01", "00"}) {
        LogCapture badLog;
        EXPECT_FALSE(loadVars(hex(bad))) << bad;
        EXPECT_EQ(badLog.lines.size(), 1u) << bad;
        EXPECT_EQ(editor()->getSystemVariateCount(), 3) << bad;
    }
}

TEST_F(EditorDataTest, SystemVariableValuesAreSixteenBits) {
    ASSERT_TRUE(loadVars(hex("00 01 | 00 00")));
    auto* d = editor();
    // Only the low 16 bits are kept, so 0x12345 becomes 0x2345. Below, 32767 + 1 wraps round to
    // -32768 instead of stopping at the maximum.
    d->setSystemVariateValue(0, 0x12345);
    EXPECT_EQ(d->getSystemVariateValue(0), 0x2345);
    d->setSystemVariateValue(0, 32767);
    d->changeSystemVariateValue(0, 1);
    EXPECT_EQ(d->getSystemVariateValue(0), -32768);
    d->clearAllSystemVariates();
    EXPECT_EQ(d->getSystemVariateValue(0), 0);

    // Out of range: -1 and no effect.
    d->setSystemVariateValue(1, 3);
    d->changeSystemVariateValue(-1, 3);
    EXPECT_EQ(d->getSystemVariateValue(1), -1);
    EXPECT_EQ(d->getSystemVariateValue(-1), -1);
}

TEST_F(EditorDataTest, ListenersRunBeforeAfterOrInTheNextFrame) {
    // A destructor does the reset so that it also happens when an ASSERT leaves the test early.
    // Otherwise a callback queued for the next frame could outlive the test whose locals it uses.
    struct DirectorReset {
        ~DirectorReset() { engine::Director::reset(); }
    } resetAfterwards;
    ASSERT_TRUE(loadVars(hex("00 03 | 00 00 | 01 00 | 02 00")));
    auto* d = editor();
    std::vector<std::string> seen;
    // Builds a listener that also notes the value stored at the moment of the call. This is what
    // tells the modes apart: "before" still sees the old value, "after" sees the new one.
    auto record = [&](const char* who, int index) {
        return [&seen, d, who, index](int oldValue, int newValue) {
            seen.push_back(std::string(who) + " " + std::to_string(oldValue) + "->" +
                           std::to_string(newValue) + " stored " +
                           std::to_string(d->getSystemVariateValue(index)));
        };
    };
    d->setSystemVariateListener(0, 0, record("before", 0));
    d->setSystemVariateListener(1, 1, record("after", 1));
    d->setSystemVariateListener(2, 2, record("queued", 2));
    d->setSystemVariateValue(0, 4);
    d->setSystemVariateValue(1, 5);
    d->setSystemVariateValue(2, 6);
    // Only two calls have arrived although three values were set; the queued one waits for the
    // frame stepped below.
    EXPECT_EQ(seen, (std::vector<std::string>{"before 0->4 stored 0", "after 0->5 stored 5"}));
    engine::testing::step(1);
    EXPECT_EQ(seen.back(), "queued 0->6 stored 6");
    EXPECT_EQ(seen.size(), 3u);

    // Passing nullptr removes the listener, so the next set is silent and the count stays at 3.
    d->setSystemVariateListener(0, 0, nullptr);
    d->setSystemVariateValue(0, 1);
    d->changeSystemVariateValue(1, 1);  // tells no listener
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace

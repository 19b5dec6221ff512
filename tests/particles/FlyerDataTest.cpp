/*
 * Feeds hand-written bytes of the flyer format to a particle data manager and checks the groups it
 * holds afterwards, for whole and for damaged input. The data is made of big-endian 16-bit numbers
 * and length-prefixed names: a head table that is read past, then the groups with their units.
 * kFlyer and kFlyerJson describe the same content, so reader and builder are held to the same
 * bytes.
 */
#include "ParticleTestSupport.h"
#include "qorCore/data/InputStream.h"

namespace {

using particle_test::built;
using particle_test::Bytes;
using particle_test::hex;
using particle_test::str;

class FlyerDataTest : public particle_test::ParticleDataTest {
protected:
    static kx::ParticleDataManager* m() { return particle_test::flyerManager(); }
    // The path given here is the name that a failed load puts in the log; the data itself comes
    // from `bytes`.
    static bool load(const Bytes& bytes) {
        kx::InputStream s(bytes.data(), bytes.size());
        return m()->initWithStream(s, "Scene/flyer.bin");
    }
};

// A head table of two entries of three triples each (42 bytes, skipped),
// then two groups: one of two units, one empty.
const std::string kFlyer =
    "0002"
    "0003 | 0001 0002 0003 | 0004 0005 0006 | 0007 0008 0009"
    "0003 | 000a 000b 000c | 000d 000e 000f | 0010 0011 0012"
    "0002"  // groups
    "0002"  // units of the first
    "0011" +
    str("spark") +
    "0001 0002 0003 0004 0005 0006 0007 0008 0009 000a 000b 000c 000d 000e 000f ffff"
    "0000" +
    str("") +
    "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    "0000";  // the second group has no units

// The second unit leaves out its name, which the builder has to write as an empty string. The
// first of the 17 values goes before the name in the bytes, the other 16 after it.
const char* const kFlyerJson = R"({
  "heads": [[[1, 2, 3], [4, 5, 6], [7, 8, 9]], [[10, 11, 12], [13, 14, 15], [16, 17, 18]]],
  "groups": [[{"name": "spark", "values": [17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1]},
              {"values": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}], []]})";

TEST_F(FlyerDataTest, TheHeadTableIsSkippedAndTheUnitsKeepTheirValuesInFileOrder) {
    // Checks the test data itself before the reader: 42 bytes up to the end of the heads, 125 in
    // all.
    ASSERT_EQ(hex(kFlyer).size(), 2 + 2 * (2 + 3 * 6) + 2 + 2 + 2 * (2 * 17 + 2) + 5 + 2u);
    ASSERT_TRUE(load(hex(kFlyer)));
    EXPECT_EQ(m()->getGroupCount(), 2);
    ASSERT_EQ(m()->getGroups().size(), 2u);
    const auto& units = m()->getGroups()[0];
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].name, "spark");
    EXPECT_EQ(units[0].values,
              (std::vector<int16_t>{17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1}));
    EXPECT_EQ(units[1].name, "");
    EXPECT_EQ(units[1].values.size(), 17u);
    EXPECT_TRUE(m()->getGroups()[1].empty());
}

TEST_F(FlyerDataTest, TheBuilderWritesTheBytesTheFormatDescribes) {
    EXPECT_EQ(built("flyer", kFlyerJson), hex(kFlyer));
}

TEST_F(FlyerDataTest, ABadFileLeavesTheGroupsAsTheyWere) {
    ASSERT_TRUE(load(hex(kFlyer)));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The count 7fff promises 32767 items with two bytes or none behind it, and a single byte
    // cannot even fill the first count.
    const Case cases[] = {
        {"cut in a unit", kFlyer.substr(0, kFlyer.size() / 2)},
        {"head triples beyond the data", "0001 | 7fff | 0001"},
        {"unit count beyond the data", "0000 | 0001 | 7fff"},
        {"a single byte", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        particle_test::LogCapture log;
        EXPECT_FALSE(load(hex(c.bytes)));
        EXPECT_TRUE(log.contains("Scene/flyer.bin"));
        EXPECT_EQ(m()->getGroupCount(), 2);
        EXPECT_EQ(m()->getGroups()[0].size(), 2u);
    }
}

TEST_F(FlyerDataTest, ANegativeGroupCountIsAnEmptyList) {
    // No heads, then a group count of ffff, which as a signed 16-bit number is -1. The load still
    // succeeds.
    ASSERT_TRUE(load(hex("0000 | ffff")));
    EXPECT_EQ(m()->getGroupCount(), 0);
    EXPECT_TRUE(m()->getGroups().empty());
}

TEST_F(FlyerDataTest, AMissingFileIsLoggedAndLeavesNoGroups) {
    particle_test::LogCapture log;
    m()->initWithFile("Scene/none.bin");
    EXPECT_TRUE(log.contains("LoadFile :Scene/none.bin Failed!"));
    EXPECT_EQ(m()->getGroupCount(), 0);
}

TEST_F(FlyerDataTest, TheSamplePackFlyerFileLoads) {
    kx::InputStream s(std::string(GAME_ASSETS_DIR) + "/Scene/flyer.bin");
    // Tells an asset that cannot be opened apart from one that opens but does not parse.
    ASSERT_TRUE(s.valid());
    EXPECT_TRUE(m()->initWithStream(s, "Scene/flyer.bin"));
    EXPECT_GE(m()->getGroupCount(), 1);
}

}  // namespace

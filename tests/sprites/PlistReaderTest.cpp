// Property lists to Values.

#include <string>

#include "SpritesFixture.h"
#include "engine/platform/PlistReader.h"

using namespace engine;
using sprites_test::LogCapture;

namespace {

// Feeds property-list text to PlistReader and checks the Value tree that comes back: the type each
// kind of element gets, how nesting is kept, and what remains of misplaced or broken input. The
// helper here parses from memory, and plist() wraps a body in a full document where a test wants
// one; the last test reads from a temporary asset root instead. Tests that expect log lines create
// their LogCapture before the call that should log, since the counts are taken from it afterwards.
Value read(const std::string& xml) { return PlistReader::readData(xml.data(), xml.size()); }

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(PlistReader, ReadsEveryKindIntoItsValueType) {
    Value root =
        read(plist("<dict>"
                   "<key>s</key><string>a &amp; b</string>"
                   "<key>empty</key><string/>"
                   "<key>i</key><integer> -42 </integer>"
                   "<key>big</key><integer>8589934592</integer>"
                   "<key>r</key><real>2.5</real>"
                   "<key>t</key><true/>"
                   "<key>f</key><false/>"
                   "<key>d</key><date>2020-01-02T03:04:05Z</date>"
                   "<key>data</key><data>\n  SGVs\n  bG8=\n</data>"
                   "</dict>"));
    ASSERT_EQ(root.getType(), Value::Type::Map);
    const ValueMap& m = root.asValueMap();
    EXPECT_EQ(m.size(), 9u);
    EXPECT_EQ(m.at("s").getType(), Value::Type::String);
    EXPECT_EQ(m.at("s").asString(), "a & b");
    EXPECT_EQ(m.at("empty").getType(), Value::Type::String);
    EXPECT_EQ(m.at("empty").asString(), "");
    EXPECT_EQ(m.at("i").getType(), Value::Type::Int);
    EXPECT_EQ(m.at("i").asInt(), -42);
    // 8589934592 is 2 to the 33rd, too large for 32 bits, so it has to be read with asInt64.
    EXPECT_EQ(m.at("big").asInt64(), 8589934592LL);
    EXPECT_EQ(m.at("r").getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(m.at("r").asDouble(), 2.5);
    EXPECT_EQ(m.at("t").getType(), Value::Type::Bool);
    EXPECT_TRUE(m.at("t").asBool());
    EXPECT_FALSE(m.at("f").asBool());
    // Dates have no Value type of their own here and stay as their text.
    EXPECT_EQ(m.at("d").asString(), "2020-01-02T03:04:05Z");
    // The base64 text is kept undecoded. Only the line breaks and indentation go, which joins the
    // two chunks into one string.
    EXPECT_EQ(m.at("data").asString(), "SGVsbG8=");
}

TEST(PlistReader, NestsDictionariesAndArraysAndAcceptsABareRoot) {
    Value root = read(
        "<dict><key>frames</key><dict><key>a.png</key><dict><key>x</key><integer>3</integer></dict>"
        "</dict><key>list</key><array><integer>1</integer><array><string>in</string></array>"
        "<dict/></array></dict>");
    const ValueMap& m = root.asValueMap();
    EXPECT_EQ(m.at("frames").asValueMap().at("a.png").asValueMap().at("x").asInt(), 3);
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asValueVector().at(0).asString(), "in");
    EXPECT_EQ(list[2].getType(), Value::Type::Map);
    EXPECT_TRUE(list[2].asValueMap().empty());
}

TEST(PlistReader, MisplacedPiecesAreSkippedWithAWarningAndTheRestKept) {
    LogCapture log;
    // The unknown element stands between the key b and its value. It is skipped whole, with its
    // child and text, and b still receives the 2 that follows. The key "dangling" meets another
    // key instead of a value, so no entry is made for it.
    Value root =
        read(plist("<dict>"
                   "<string>no key</string>"
                   "<key>a</key><integer>1</integer>"
                   "<key>dangling</key>"
                   "<key>b</key><weird><x/>text</weird><integer>2</integer>"
                   "<key>n</key><integer>12abc</integer>"
                   "<key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>"
                   "</dict>"));
    const ValueMap& m = root.asValueMap();
    EXPECT_EQ(m.at("a").asInt(), 1);
    EXPECT_EQ(m.at("b").asInt(), 2);
    EXPECT_EQ(m.count("dangling"), 0u);
    // Not a whole number: kept as the text, so nothing is lost.
    EXPECT_EQ(m.at("n").getType(), Value::Type::String);
    EXPECT_EQ(m.at("n").asString(), "12abc");
    // For a repeated key the later value wins.
    EXPECT_EQ(m.at("dup").asInt(), 2);
    EXPECT_GE(log.count(LogLevel::Warn, "without its key"), 1) << log.all();
    EXPECT_GE(log.count(LogLevel::Warn, "\"dangling\" has no value"), 1) << log.all();
    EXPECT_GE(log.count(LogLevel::Warn, "<weird>"), 1) << log.all();
}

struct BrokenCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    const char* text;
};

class PlistBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PlistBroken, GivesNullOrEmptyAndSaysSo) {
    LogCapture log;
    std::string text = GetParam().text;
    // The last case, an array root, is well formed, but a map was asked for, so it too must give
    // an empty map and an error. The third argument is the name the log line has to carry.
    EXPECT_TRUE(PlistReader::readValueMapFromData(text.data(), text.size(), "broken.plist").empty());
    EXPECT_GE(log.errors("broken.plist"), 1) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, PlistBroken,
                         ::testing::Values(BrokenCase{"Truncated", "<plist><dict><key>frames</key><dict>"},
                                           BrokenCase{"Garbage", "\x89PNG\r\n\x1a\n not a property list"},
                                           BrokenCase{"Mismatched", "<plist><dict></array></plist>"},
                                           BrokenCase{"ArrayRoot", "<plist><array/></plist>"}),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(PlistReader, FilesGoThroughFileUtilsAndAMissingOneIsNamed) {
    engine::testing::TempAssetRoot root;
    root.write("p/a.plist", plist("<array><string>x</string></array>"));
    ValueVector v = PlistReader::readValueVectorFromFile("p/a.plist");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].asString(), "x");

    LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("p/none.plist").isNull());
    EXPECT_GE(log.errors("p/none.plist"), 1) << log.all();
}

}  // namespace

/*
 * Turns JSON sources into binary content with content::buildContent and checks the bytes in two
 * ways. Some tests compare them with a hex layout written by hand; the others wrap them in an
 * InputStream, load them into the matching data singleton and read the values back through its
 * getters. A mistake made alike by builder and loader would pass a read-back, which is why the
 * game tables and the system variables are also compared byte for byte. The last test feeds the
 * builder sources it must refuse and checks the message and the emptied output.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "qorCore/data/InputStream.h"
#include "tools/content/ContentKinds.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using datatest::str;

// Uses EXPECT, so a failed build is reported with the builder's message and the test then runs on
// with whatever is in the buffer. Look at the first failure in the log, as later ones may only
// follow from it.
Bytes build(const std::string& kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << error;
    return out;
}

class BuilderRoundTripTest : public datatest::DataTest {};

// The builder's output for a source equal to a hand-written fixture is that
// fixture, byte for byte.
TEST_F(BuilderRoundTripTest, GameTablesMatchTheHandWrittenLayout) {
    // The source mixes the accepted spellings. A column kind is a name or a number, with string,
    // int, pair and short standing for 0, 1, 2 and 4. A row is an object with cells and links, or
    // a bare array of cells, which gets a link count of 0. The second table leaves out its rows
    // and gets a row count of 0.
    const char* json = R"({"tables": [
        {"name": "ab",
         "columns": [{"kind": "string"}, {"kind": "int"}, {"kind": "pair"}, {"kind": "short"}, {"kind": 9}],
         "rows": [{"cells": ["hi", 7, [3, -4], -2, null], "links": [[1, 0, 7, -1]]},
                  ["hi", 100000, [3, -4], 7, null]]},
        {"name": "", "columns": [{"kind": 5}]}]})";
    // Numbers are big-endian: -4 is FF FC and 100000 is 00 01 86 A0. The null cell of the kind-9
    // column adds no bytes, yet it counts in the row's cell count of 5.
    Bytes expected =
        hex("00 02"
            "| 00 02 61 62 | 00 05 | 00 00 00 00 | 00 01 00 00 | 00 02 00 00 | 00 04 00 00 | 00 09 00 00"
            "| 00 00 | 00 01 | 00 05 00 00 | 00 00 | 00 02"
            "| 00 01 | 00 01 00 00 00 07 FF FF | 00 05 | 00 02 68 69 | 00 00 00 07 | 00 03 FF FC | FF FE"
            "| 00 00 | 00 05 | 00 02 68 69 | 00 01 86 A0 | 00 03 FF FC | 00 07 | 00 00");
    EXPECT_EQ(build("gamedata", json), expected);
}

TEST_F(BuilderRoundTripTest, GameTablesReadBackAsWritten) {
    // Here links name their table by text: "module" becomes type index 0, the position of that
    // table in the list. A link may stop after the row index, as ["module", 1] does, or carry two
    // more values, of which the second link's last is the 5 read back below.
    Bytes bytes = build("gamedata", R"({"tables": [
        {"name": "module", "columns": [{"name": "ids", "kind": "string"}], "rows": [["1,2"], ["3"]]},
        {"name": "strategy", "columns": [{"kind": "string"}, {"kind": "int"}, {"kind": "pair"}],
         "rows": [{"cells": ["0,10", -5, [1, 2]], "links": [["module", 1], ["module", 0, 4, 5]]}]}]})");
    kx::InputStream s(bytes.data(), bytes.size());
    ASSERT_TRUE(editor()->initGameDataWithStream(s, "gamedata.bin"));
    auto* d = editor();
    EXPECT_EQ(d->getGameDataTypes()[1].name, "strategy");
    EXPECT_EQ(d->getString(0, 1, 0), "3");
    EXPECT_EQ(d->getValue<int>(1, 0, 1), -5);
    EXPECT_EQ(d->getVector<int>(1, 0, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(d->getLinkDataCount(1, 0), 2);
    EXPECT_EQ(d->getLinkDataType(1, 0, 0), 0);
    EXPECT_EQ(d->getLinkDataIndex(1, 0, 0), 1);
    EXPECT_EQ(d->getLinkDataValue2(1, 0, 1), 5);
}

// The records are pairs of one index byte and one kind byte, written in source order and not
// sorted by index: (0, 2), (2, 1), (1, 0).
TEST_F(BuilderRoundTripTest, SystemVariablesMatchTheHandWrittenLayout) {
    EXPECT_EQ(
        build("questvar", R"({"count": 3, "variables": [{"index": 0, "kind": 2}, {"index": 2, "kind": 1},
                                                              {"index": 1, "kind": 0}]})"),
        hex("00 03 | 00 02 | 02 01 | 01 00"));
}

TEST_F(BuilderRoundTripTest, SceneConfigReadsBack) {
    // Class "b" gives neither flag nor resKind, so both are optional. Clip textures are looked up
    // by position within the entry first and by entry second, so (3, 0) is "z". Images are listed
    // by bare file name, but the queries below pass a path with a directory.
    Bytes bytes = build("sceneconfig", R"({"header": [1, 2, 3, 4],
        "classes": [{"stem": "a", "flag": true, "resKind": 2}, {"stem": "b"}],
        "clipTextures": [["lvl", "x", "y", "z"]],
        "images": [{"name": "glow.png", "additive": true}, {"name": "flat.png"}]})");
    // The fifth header value is the class count.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), hex("00 01 00 02 00 03 00 04 00 02"));
    kx::InputStream s(bytes.data(), bytes.size());
    ASSERT_TRUE(common()->initWithStream(s, "Scene/scene.config"));
    EXPECT_EQ(common()->getAniFileNameByClassID(1), "b");
    EXPECT_EQ(common()->getFlaggedClass(0), 0);
    EXPECT_EQ(common()->getClassResType(0), 2);
    EXPECT_EQ(common()->getClipTextureString(3, 0), "z");
    EXPECT_TRUE(common()->isImageNeedBlendAdditive("vfs/glow.png"));
    EXPECT_FALSE(common()->isImageNeedBlendAdditive("vfs/flat.png"));
}

TEST_F(BuilderRoundTripTest, AIDataReadsBack) {
    // Loading replaces values by indexes into pools shared by conditions and actions. The
    // condition stores 70000 as int 0, "near" as string 0, -3 as int 1 and [1, 2] as list 0, and
    // null leaves no index, giving {0, 0, 1, 0}. The action goes on counting with list 1, string 1
    // and int 2, giving {1, 1, 2}.
    Bytes bytes = build("aidata", R"({
        "conditions": [{"id": 1, "kinds": [0, 1, 2, 5, 9]}],
        "actions": [{"id": 2, "kinds": [6, 3, 4]}],
        "types": [{"name": "guard", "states": [{"name": "idle", "blocks": [{
            "conditions": [{"flag": -1, "id": 1, "values": [70000, "near", -3, [1, 2], null]}],
            "secondActions": [{"id": 2, "values": [[5, 6, 7], "run", 9]}]}]}]}]})");
    auto* ai = kx::SingletonT<kx::AIDataManager>::getInstance();
    kx::InputStream s(bytes.data(), bytes.size());
    ASSERT_TRUE(ai->initWithStream(s, "ai.bin"));
    const kx::AICondActionBlock& block = ai->getAITypes().at(0).states.at(0).blocks.at(0);
    EXPECT_EQ(block.conds.at(0).flag, -1);
    EXPECT_EQ(block.conds[0].values, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(ai->getIntValue(0), 70000);
    EXPECT_EQ(ai->getIntValue(1), -3);
    EXPECT_EQ(ai->getStringValue(0), "near");
    EXPECT_TRUE(block.firstActions.empty());
    EXPECT_EQ(block.secondActions.at(0).values, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(ai->getListValue(1), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(ai->getStringValue(1), "run");
    EXPECT_EQ(ai->getIntValue(2), 9);
}

TEST_F(BuilderRoundTripTest, SceneFileReadsBack) {
    // The header string index runs one ahead of the "strings" array: index 2 gives "b", which is
    // element 1 there. Actor values keep their position, so value 7 is 120.
    Bytes bytes = build("scene", R"({"title": "t", "value": 9, "strings": ["a", "b", "c"],
        "classes": [{"aiId": 3, "aiType": 1, "flag": 1, "name": "tree"}],
        "actors": [{"values": [0, 0, 0, 0, 0, 0, 0, 120, 80], "dataType": 4}]})");
    auto* scene = kx::SingletonT<kx::SceneDataManager>::getInstance();
    kx::InputStream s(bytes.data(), bytes.size());
    ASSERT_TRUE(scene->initWithStream(s, "Scene/t.sc"));
    EXPECT_EQ(scene->getHeaderString(2), "b");
    EXPECT_EQ(scene->getObjectClassName(0), "tree");
    EXPECT_EQ(scene->getObjectClassAIID(0), 3);
    EXPECT_EQ(scene->getObjectBaseInfo(0, 7), 120);
    EXPECT_EQ(scene->getObjectDataTypeByActorID(0), 4);
}

TEST(BuilderErrorsTest, RefusesWhatTheFormatCannotHold) {
    // 40000 is above 32767, the most a signed 16-bit number holds. The same number serves as the
    // short cell that must be refused.
    const std::string tooLong(40000, 'x');
    struct {
        const char* kind;
        std::string json;
        const char* error;
    } cases[] = {
        {"nosuchkind", "{}", "unknown kind"},
        {"gamedata", "{\"tables\": [", "malformed JSON"},
        {"gamedata", "[]", "expected an object"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": "int"}], "rows": [[1, 2]]}]})",
         "2 cells for 1 columns"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": "short"}], "rows": [[40000]]}]})",
         "tables[0].rows[0][0]"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": "pair"}], "rows": [[[1]]]}]})", "a pair has two"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": "number"}]}]})", "unknown column kind"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": 9}], "rows": [[3]]}]})", "holds nothing"},
        {"gamedata",
         R"({"tables": [{"columns": [{"kind": 0}], "rows": [{"cells": ["a"], "links": [["x", 0]]}]}]})",
         "no table of that name"},
        {"gamedata", R"({"tables": [{"columns": [{"kind": 0}], "rows": [[")" + tooLong + R"("]]}]})",
         "string length"},
        {"questvar", R"({"count": 2, "variables": [{"index": 0, "kind": 1}]})", "one record per variable"},
        {"questvar", R"({"variables": [{"index": 3, "kind": 1}]})", "outside the variables"},
        {"sceneconfig", R"({"header": [1, 2]})", "four integers"},
        {"aidata", R"({"actions": [{"id": 2, "kinds": [0]}], "types": [{"states": [{"blocks": [
                      {"firstActions": [{"id": 3}]}]}]}]})",
         "no definition 3"},
        {"aidata", R"({"actions": [{"id": 2, "kinds": [0]}], "types": [{"states": [{"blocks": [
                      {"firstActions": [{"id": 2, "values": ["x"]}]}]}]}]})",
         "expected an integer"},
        {"scene", R"({"actors": [{"values": [1, 2], "dataType": 300}]})", "does not fit"},
    };
    // The expected text only has to occur somewhere in the message, so its wording around that
    // part can change without breaking a case.
    for (const auto& c : cases) {
        // The buffer starts with one byte so that the last check proves a refusal empties it, not
        // merely that nothing was written.
        Bytes out{1};
        std::string error;
        EXPECT_FALSE(content::buildContent(c.kind, c.json, out, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\", got: " << error;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace

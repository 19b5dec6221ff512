// The piece shapes of "data/ModesRowCol.json": hand-written fixtures, the
// sample pack's file, and damaged variants that must leave the table alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/testing/TempFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using testsupport::LogCapture;
using testsupport::player;

// The same relative path serves three places: load() writes it through the temporary asset root,
// the sample pack test appends it to GAME_ASSETS_DIR, and the missing-file case expects it spelled
// out in the log line.
const char* kFile = "data/ModesRowCol.json";

// An expected square in the order of the loaded table, not of the JSON: the pair x = 3, y = -2 is
// written {2, 3} here.
struct Cell {
    int row, col;
};

class PlayerDataShapes : public ::testing::Test {
protected:
    // Goes through a real file, so reading and parsing are both under test. The result lands in
    // the player's shapes, where expectShape looks for it.
    bool load(const std::string& json) {
        assets.write(kFile, json);
        return player()->loadJewelsData();
    }
    // A failed ASSERT leaves only this helper, not the calling test. The size checks come first
    // because the loop indexes both vectors. Both offsets belong to the whole shape, so each of
    // its cells must carry the same pair.
    static void expectShape(size_t id, const std::vector<Cell>& cells, float offsetX, float offsetY) {
        SCOPED_TRACE("shape " + std::to_string(id));
        ASSERT_LT(id, player()->shapes.size());
        const std::vector<RowColData>& shape = player()->shapes[id];
        ASSERT_EQ(shape.size(), cells.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            EXPECT_EQ(shape[k].row, cells[k].row) << "cell " << k;
            EXPECT_EQ(shape[k].col, cells[k].col) << "cell " << k;
            EXPECT_FLOAT_EQ(shape[k].offsetX, offsetX) << "cell " << k;
            EXPECT_FLOAT_EQ(shape[k].offsetY, offsetY) << "cell " << k;
        }
    }

    testsupport::PlayerDataWorld world;
    engine::testing::TempAssetRoot assets;
};

// A pair x, y becomes col = x and row = -y. Each offset is minus half the sum of the smallest and
// largest value on its axis: in the fourth shape x runs from -1 to 0, giving 0.5, and y from 0 to
// 1, giving -0.5.
TEST_F(PlayerDataShapes, ElementsFromOneAreShapesWithRowsUpsideDownAndCentringOffsets) {
    // Element 0 is never read; each other one is [first, n, x1, y1, ...].
    ASSERT_TRUE(load(R"([ "not read",
        [0, 1, 0, 0],
        [1, 2, 0, 0, 1, 0],
        [2, 3, 0, 0, 0, -1, 0, -2],
        [3, 2, 0, 0, -1, 1],
        [4, 2, 0, 0, 3, -2, 99, 99],
        [5, 9, 0,0, 1,0, 2,0, 0,-1, 1,-1, 2,-1, 0,-2, 1,-2, 2,-2]
    ])"));
    // Seven elements give six shapes: element k becomes shape k - 1.
    ASSERT_EQ(player()->shapes.size(), 6u);
    expectShape(0, {{0, 0}}, 0.0f, 0.0f);
    expectShape(1, {{0, 0}, {0, 1}}, -0.5f, 0.0f);
    // y grows upward, rows downward.
    expectShape(2, {{0, 0}, {1, 0}, {2, 0}}, 0.0f, 1.0f);
    // The extremes are taken together with 0.
    expectShape(3, {{0, 0}, {-1, -1}}, 0.5f, -0.5f);
    // Values past the n pairs are not read.
    expectShape(4, {{0, 0}, {2, 3}}, -1.5f, 1.0f);
    // Nine cells are the largest count the loader accepts, and they keep the order of the file.
    expectShape(5, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, -1.0f, 1.0f);
}

TEST_F(PlayerDataShapes, TheSamplePacksFileLoadsWhole) {
    // Binary mode hands the bytes on unchanged, without newline translation.
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/" + kFile, std::ios::binary);
    ASSERT_TRUE(in) << "the sample pack has no " << kFile;
    std::stringstream text;
    text << in.rdbuf();
    // Must exist before the load, since a successful load is expected to log nothing.
    LogCapture log;
    ASSERT_TRUE(load(text.str()));
    EXPECT_TRUE(log.lines.empty()) << log.all();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_TRUE(doc.IsArray());
    // The file is parsed a second time, apart from the loader, to get a count to compare with.
    // Element 0 is not a shape, hence the minus one.
    EXPECT_EQ(player()->shapes.size(), doc.Size() - 1);
    for (const auto& shape : player()->shapes) {
        ASSERT_FALSE(shape.empty());
        EXPECT_EQ(shape[0].row, 0);  // every shape's first square is its anchor
        EXPECT_EQ(shape[0].col, 0);
    }
}

TEST_F(PlayerDataShapes, ARootWithNothingAfterElementZeroGivesNoShapes) {
    // Two leftover shapes are planted first, so an empty table proves that the load replaced the
    // old content.
    player()->shapes.assign(2, {RowColData{}});
    ASSERT_TRUE(load("[[]]"));
    EXPECT_TRUE(player()->shapes.empty());
    ASSERT_TRUE(load("[]"));
    EXPECT_TRUE(player()->shapes.empty());
}

TEST_F(PlayerDataShapes, AFileThatIsNotWholeIsRejectedWithOneLineAndTheShapesStay) {
    const std::string good = "[0, [0, 1, 0, 0], [1, 2, 0, 0, 1, 0]]";
    // One damaged file and what it must log. Matching only a part of the line lets a case name the
    // reason, the element index or both.
    struct Case {
        std::string name;
        std::string json;  // "" for no file at all
        std::string line;  // a part of the one error line
    };
    // Where values are missing, the count is what decides: three cells need six values after the
    // count but only four follow. The last case puts two good elements before the bad one, so a
    // loader that filled the table as it went would be caught.
    const std::vector<Case> cases = {
        {"no file", "", "LoadFile :data/ModesRowCol.json Failed!"},
        {"not JSON", "[[0, 1, 0, 0],", "is not JSON"},
        {"an object root", R"({"shapes": []})", "root is not an array"},
        {"a number element", "[0, [0, 1, 0, 0], 5]", "element 2 is not an array"},
        {"an object element", R"([0, {"n": 1}])", "element 1 is not an array"},
        {"a float value", "[0, [0, 1, 0.5, 0]]", "element 1 holds a value that is not a 32-bit integer"},
        {"a string value", R"([0, [0, 1, "0", 0]])", "not a 32-bit integer"},
        {"a nested array", "[0, [0, 1, [0], 0]]", "not a 32-bit integer"},
        {"a 64-bit value", "[0, [0, 1, 5000000000, 0]]", "not a 32-bit integer"},
        {"a boolean", "[0, [0, 1, true, 0]]", "not a 32-bit integer"},
        {"an empty element", "[0, [0, 1, 0, 0], []]", "element 2 has no cell count"},
        {"no cell count", "[0, [7]]", "has no cell count"},
        {"no cells", "[0, [0, 0]]", "cell count outside 1 to 9"},
        {"ten cells", "[0, [0, 10, 0,0, 1,0, 2,0, 3,0, 4,0, 5,0, 6,0, 7,0, 8,0, 9,0]]",
         "cell count outside 1 to 9"},
        {"a negative count", "[0, [0, -1, 0, 0]]", "cell count outside 1 to 9"},
        {"too few values", "[0, [0, 3, 0, 0, 1, 0]]", "fewer values than its cell count needs"},
        {"half a pair", "[0, [0, 2, 0, 0, 1]]", "fewer values than its cell count needs"},
        {"a bad last element", "[0, [0, 1, 0, 0], [1, 2, 0, 0, 1, 0], [2, 2, 0]]", "element 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(good));
        ASSERT_EQ(player()->shapes.size(), 2u);
        // The good load has just written the file, so the missing-file case has to delete it.
        if (c.json.empty()) std::remove(assets.fullPath(kFile).c_str());
        // Created after the good load, so the count below covers the damaged one alone.
        LogCapture log;
        // The missing-file case calls the loader directly, because load() would write the file
        // again.
        EXPECT_FALSE(c.json.empty() ? player()->loadJewelsData() : load(c.json));
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        // The table is the one loaded before, untouched.
        expectShape(0, {{0, 0}}, 0.0f, 0.0f);
        expectShape(1, {{0, 0}, {0, 1}}, -0.5f, 0.0f);
        EXPECT_EQ(player()->shapes.size(), 2u);
    }
}

TEST_F(PlayerDataShapes, ExtremeValuesNeitherOverflowNorStopTheLoad) {
    // The row of the first cell is not compared: negating -2147483648 gives a value outside the
    // 32-bit range.
    ASSERT_TRUE(load("[0, [0, 2, 2147483647, -2147483648, -2147483648, 2147483647]]"));
    ASSERT_EQ(player()->shapes.size(), 1u);
    const std::vector<RowColData>& s = player()->shapes[0];
    EXPECT_EQ(s[0].col, 2147483647);
    EXPECT_EQ(s[1].row, -2147483647);
    // The x extremes add up to -1, so the offset is 0.5. Summed as floats they would cancel to 0,
    // because 2147483647 rounds up to 2147483648.
    EXPECT_FLOAT_EQ(s[0].offsetX, 0.5f);
}

}  // namespace

/*
 * Feeds JSON to the shared DailyChallengeMapData object and reads the result back through its
 * getters. Type 1 input fills a table of maps, type 2 a table of block shapes, and both tables are
 * addressed by position in the array. Most tests hand over parsed text through the fixture's
 * helper; the file tests write into a temporary asset root and call loadFile. Loads append, so the
 * fixture empties the object before and after each test. The last test loads the game's own two
 * files and proves that the pieces listed for each map really build its solution.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "AnimTestSupport.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TempFiles.h"

namespace {

using Block = DailyChallengeMapData::BlockData;
using Cells = std::vector<std::pair<int, int>>;

// The object under test is a singleton that outlives each test, so leftover entries would shift
// the indices and counts that the next test checks.
class ChallengeMaps : public ::testing::Test {
protected:
    void SetUp() override { data()->clear(); }
    void TearDown() override { data()->clear(); }
    static DailyChallengeMapData* data() { return DailyChallengeMapData::getinstance(); }
    // The document dies when this helper returns, so what the getters answer afterwards cannot
    // lean on it. Parse errors are not checked here: broken text reaches data()->parse as a
    // document holding null, which one test relies on.
    static void parse(const std::string& json, int type) {
        rapidjson::Document document;
        document.Parse(json.c_str());
        data()->parse(document, type);
    }
};

TEST_F(ChallengeMaps, AMapKeepsItsFieldsAndGroupsItsSolutionByValue) {
    // Value 3 occurs in two separate places; it is still one solution piece.
    parse(R"([{"version": 2, "id": 7, "type": 1, "mode": 4, "pieces": [5, -1, 2],
               "page": [[0, 1], [0, 0, 9]], "terrain": "0010",
               "tangram": [0, 3, 3, 0, 2, 0, 0, 0, 0, 0, 0, 3]}])",
          1);
    ASSERT_EQ(data()->getMapCount(), 1);
    const DailyChallengeMapData::MapData* map = data()->getMapData(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->version, 2);
    EXPECT_EQ(map->id, 7);
    EXPECT_EQ(map->mode, 4);
    EXPECT_EQ(map->pieces, (std::vector<int>{5, -1, 2}));
    // Rows keep their own lengths; a short row is not padded to the width of the board.
    EXPECT_EQ(map->page, (std::vector<std::vector<int>>{{0, 1}, {0, 0, 9}}));
    EXPECT_EQ(map->terrain, (std::vector<int>{0, 0, 1, 0}));

    // The tangram list is read row by row with ten cells to a row, so index i is cell (i / 10, i %
    // 10). Value 3 at indices 1, 2 and 11 gives (0, 1), (0, 2) and (1, 1); value 2 at index 4
    // gives (0, 4). Zero belongs to no piece, and pieces come in the order their values first
    // appear, which puts 3 before 2.
    const std::vector<Block> solution = data()->getSolution(0);
    ASSERT_EQ(solution.size(), 2u);
    EXPECT_EQ(solution[0].value, 3);
    EXPECT_EQ(solution[0].count, 3);
    EXPECT_EQ(solution[0].cells, (Cells{{0, 1}, {0, 2}, {1, 1}}));
    EXPECT_EQ(solution[1].value, 2);
    EXPECT_EQ(solution[1].cells, (Cells{{0, 4}}));
}

TEST_F(ChallengeMaps, MissingMembersReadAsZeroOrEmpty) {
    // An empty object still counts as a map. The second entry has terrain but no tangram, so its
    // solution must be empty too.
    parse(R"([{}, {"terrain": "00"}])", 1);
    ASSERT_EQ(data()->getMapCount(), 2);
    const DailyChallengeMapData::MapData* map = data()->getMapData(0);
    EXPECT_EQ(map->version, 0);
    EXPECT_TRUE(map->pieces.empty());
    EXPECT_TRUE(map->page.empty());
    EXPECT_TRUE(map->terrain.empty());
    EXPECT_TRUE(data()->getSolution(1).empty());
}

TEST_F(ChallengeMaps, MalformedMapsStayInsideTheBoardAndTheHolders) {
    // The board is ten by ten, and every list here is longer than its holder: 120 terrain
    // characters, twelve rows of twelve, 105 tangram numbers and nine pieces.
    std::string longTerrain(120, '0');
    std::string page = "[";
    for (int r = 0; r < 12; ++r) page += std::string(r ? "," : "") + "[1,1,1,1,1,1,1,1,1,1,1,1]";
    page += "]";
    std::string tangram = "[";
    // The fours fill indices 98 to 104, across the end of the board. Only 98 and 99 are cells, (9,
    // 8) and (9, 9).
    for (int j = 0; j < 105; ++j) tangram += std::string(j ? "," : "") + (j >= 98 ? "4" : "0");
    tangram += "]";
    // The capture has to exist before the parse, because the warnings are written while the maps
    // are read.
    animtest::LogCapture log;
    parse(
        "[{\"terrain\": \"" + longTerrain + "\", \"page\": " + page + ", \"tangram\": " + tangram +
            ", \"pieces\": [1,2,3,4,5,6,7,8,9]},"
            R"({"terrain": "0a 9", "pieces": 5, "page": [3, [1, "x", 2.7]], "tangram": "x", "version": "two"},
                  7, {"tangram": [null, 1, true, 1.9]}])",
        1);
    // The bare 7 takes number 2, so the tangram entry after it is still map 3.
    ASSERT_EQ(data()->getMapCount(), 4) << "an entry that is not a map keeps its number";
    const DailyChallengeMapData::MapData* big = data()->getMapData(0);
    EXPECT_EQ(big->terrain.size(), 100u);
    ASSERT_EQ(big->page.size(), 10u);
    for (const auto& row : big->page) EXPECT_EQ(row.size(), 10u);
    EXPECT_EQ(big->pieces.size(), 8u);
    const std::vector<Block> cut = data()->getSolution(0);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].cells, (Cells{{9, 8}, {9, 9}})) << "cells past the hundredth are dropped";

    const DailyChallengeMapData::MapData* odd = data()->getMapData(1);
    // Characters that are not digits are outside the board, never a cell of it.
    EXPECT_EQ(odd->terrain, (std::vector<int>{0, 1, 1, 9}));
    EXPECT_TRUE(odd->pieces.empty());
    // A row that is not an array becomes an empty row and keeps its place. Inside a row the string
    // reads as 0 and 2.7 is cut to 2.
    EXPECT_EQ(odd->page, (std::vector<std::vector<int>>{{}, {1, 0, 2}}));
    EXPECT_EQ(odd->version, 0);
    EXPECT_TRUE(data()->getMapData(2)->terrain.empty());
    EXPECT_EQ(data()->getSolution(3).size(), 1u);
    // Neither null nor true is a number, so both read as 0 and leave their cells free. 1.9 is cut
    // to 1 and joins the plain 1, giving one piece on cells 1 and 3.
    EXPECT_EQ(data()->getSolution(3)[0].cells, (Cells{{0, 1}, {0, 3}}));
    EXPECT_FALSE(log.lines.empty());
}

// A member named twice is read the first time only, whatever its type;
// containers where a number belongs read as 0; numbers outside int clamp.
TEST_F(ChallengeMaps, TheFirstOfAMemberNamedTwiceIsTheOneRead) {
    parse(R"([{"id": 3, "id": 4, "pieces": 1, "pieces": [5], "page": [[1, [2], 3]], "page": [[7]],
               "terrain": 5, "terrain": "11", "version": 4294967296, "mode": [1], "type": -3000000000},
              {"pieces": [2, [9, 9], {"a": 1}, 3e9, -3e9, 2.9, -1.5], "tangram": [[1], {"b": 2}, 2]}])",
          1);
    ASSERT_EQ(data()->getMapCount(), 2);
    const DailyChallengeMapData::MapData* first = data()->getMapData(0);
    EXPECT_EQ(first->id, 3);
    // The first "pieces" is a number, so the list stays empty; the valid array that follows is not
    // used as a fallback.
    EXPECT_TRUE(first->pieces.empty());
    EXPECT_EQ(first->page, (std::vector<std::vector<int>>{{1, 0, 3}}));
    EXPECT_TRUE(first->terrain.empty());
    // 4294967296 is 2 to the 32nd, which plain narrowing to 32 bits would turn into 0. INT_MAX
    // shows that the value is clamped instead.
    EXPECT_EQ(first->version, INT_MAX);
    EXPECT_EQ(first->mode, 0);
    EXPECT_EQ(first->type, INT_MIN);
    const DailyChallengeMapData::MapData* second = data()->getMapData(1);
    // Fractions are cut toward zero, so 2.9 gives 2 and -1.5 gives -1. The nested array and object
    // read as 0 but keep their positions.
    EXPECT_EQ(second->pieces, (std::vector<int>{2, 0, 0, INT_MAX, INT_MIN, 2, -1}));
    const std::vector<Block> solution = data()->getSolution(1);
    ASSERT_EQ(solution.size(), 1u);
    EXPECT_EQ(solution[0].cells, (Cells{{0, 2}}));
}

// A file that stops being JSON part of the way adds nothing, and says
// nothing about the maps before the fault.
TEST_F(ChallengeMaps, AFileBrokenLateAddsAndWarnsNothing) {
    engine::testing::TempAssetRoot root;
    // The terrain of the first map holds a character that is not a digit, so there is something to
    // complain about before the text breaks off in the third map.
    root.write("Json/late.json", std::string(R"([{"terrain": "0a"}, {"id": 1}, {"id": )"));
    animtest::LogCapture log;
    data()->loadFile("Json/late.json", 1);
    EXPECT_EQ(data()->getMapCount(), 0);
    EXPECT_TRUE(log.contains("not JSON"));
    EXPECT_FALSE(log.contains("terrain"));
}

TEST_F(ChallengeMaps, ShapesAreHeaderThenSquarePairs) {
    // A shape is its value, its square count, then pairs of offsets. Entries that are too short or
    // not arrays still take a number, so the string at the end is shape 5.
    parse(R"([[7, 2, 0, 0, 1, 0], [1, 1, 0, 0, 5], [3], [], [4, 4, 0, 0, 0, 1, 1, 0, 1, -1], "x"])", 2);
    ASSERT_EQ(data()->getBlockCount(), 6);
    struct Case {
        int id, value, count;
        Cells cells;
    };
    // Offsets may be negative, as in the last square of shape 4.
    const Case cases[] = {
        {0, 7, 2, {{0, 0}, {1, 0}}},
        {1, 1, 1, {{0, 0}}},  // the unpaired last number is ignored
        {2, 3, 0, {}},
        {3, 0, 0, {}},
        {4, 4, 4, {{0, 0}, {0, 1}, {1, 0}, {1, -1}}},
        {5, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const Block* block = data()->getBlockData(c.id);
        ASSERT_TRUE(block) << c.id;
        EXPECT_EQ(block->value, c.value) << c.id;
        EXPECT_EQ(block->count, c.count) << c.id;
        EXPECT_EQ(block->cells, c.cells) << c.id;
    }
}

// Four inputs are turned away: an object at the top, an empty array, an unknown type and text that
// fails to parse. The type 3 text would be a valid shape under type 2, so the type number alone
// decides.
TEST_F(ChallengeMaps, OnlyANonEmptyArrayOfTheRightTypeIsRead) {
    parse(R"({"a": 1})", 1);
    parse("[]", 2);
    parse(R"([[1, 1, 0, 0]])", 3);
    parse("not json", 1);
    EXPECT_EQ(data()->getMapCount(), 0);
    EXPECT_EQ(data()->getBlockCount(), 0);
}

TEST_F(ChallengeMaps, GettersOutsideTheTablesAnswerNothing) {
    parse(R"([{"tangram": [1]}])", 1);
    parse(R"([[1, 1, 0, 0]])", 2);
    // Each table holds one entry, so 1 is the first index past the end and -1 the last before the
    // start.
    for (int i : {-1, 1, 5, 100}) {
        EXPECT_EQ(data()->getMapData(i), nullptr) << i;
        EXPECT_TRUE(data()->getSolution(i).empty()) << i;
        EXPECT_EQ(data()->getBlockData(i), nullptr) << i;
    }
    EXPECT_TRUE(data()->getMapData(0));
    EXPECT_TRUE(data()->getBlockData(0));
}

TEST_F(ChallengeMaps, FilesAreReadThroughTheFileUtilitiesAndAppend) {
    engine::testing::TempAssetRoot root;
    root.write("Json/maps.json", std::string(R"([{"id": 1}, {"id": 2}])"));
    root.write("Json/broken.json", std::string("[{\"id\": "));
    animtest::LogCapture log;
    data()->loadFile("Json/missing.json", 1);
    EXPECT_TRUE(log.contains("Json/missing.json"));
    data()->loadFile("Json/broken.json", 1);
    EXPECT_TRUE(log.contains("Json/broken.json"));
    EXPECT_EQ(data()->getMapCount(), 0);
    data()->loadFile("Json/maps.json", 1);
    data()->loadFile("Json/maps.json", 1);
    ASSERT_EQ(data()->getMapCount(), 4) << "a second load appends a second copy";
    // Index 3 is the last entry of the second copy; the ids now run 1, 2, 1, 2.
    EXPECT_EQ(data()->getMapData(3)->id, 2);
}

// Map files may come from the download folder: one nested 600,000 deep is
// refused with one line instead of running the parser off the stack.
TEST_F(ChallengeMaps, AFileNestedTooDeepLoadsNothing) {
    engine::testing::TempAssetRoot root;
    // The brackets balance, so the text is valid JSON and only its depth can be the reason for
    // refusing it.
    root.write("Json/deep.json", std::string(600000, '[') + std::string(600000, ']'));
    animtest::LogCapture log;
    data()->loadFile("Json/deep.json", 1);
    EXPECT_TRUE(log.contains("nested deeper than")) << log.all();
    EXPECT_EQ(data()->getMapCount(), 0);
}

// Editors may save a byte-order mark; the text after it is what is read.
TEST_F(ChallengeMaps, AByteOrderMarkBeforeTheTextIsSkipped) {
    engine::testing::TempAssetRoot root;
    // The opening bracket is not a hexadecimal digit, so it ends the last escape and the mark is
    // exactly three bytes.
    root.write("Json/marked.json", std::string("\xEF\xBB\xBF[{\"id\": 5}]"));
    data()->loadFile("Json/marked.json", 1);
    ASSERT_EQ(data()->getMapCount(), 1);
    EXPECT_EQ(data()->getMapData(0)->id, 5);
}

// The cells a shape covers when its first square sits on (row, column).
std::set<std::pair<int, int>> placed(const Block& shape, int row, int column) {
    std::set<std::pair<int, int>> out;
    // A square's first number counts columns to the right and its second counts rows upward, hence
    // the minus. With (row, column) at (3, 5), the square (1, -1) covers (4, 6).
    for (const auto& square : shape.cells) out.emplace(row - square.second, column + square.first);
    return out;
}

TEST_F(ChallengeMaps, EverySampleMapIsSolvedByItsOwnPieces) {
    engine::testing::TempAssetRoot root;  // puts the search roots back afterwards
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    data()->loadFile("Json/sevenqiaobaner.json", 1);
    data()->loadFile("Json/Puz.json", 2);
    ASSERT_EQ(data()->getMapCount(), 100) << "map numbers 0 to 99 are drawn";
    std::set<std::string> distinct;
    for (int m = 0; m < data()->getMapCount(); ++m) {
        SCOPED_TRACE(m);
        const DailyChallengeMapData::MapData* map = data()->getMapData(m);
        // This must stop the test on failure, since the loop below indexes terrain up to 99
        // without a bounds check.
        ASSERT_EQ(map->terrain.size(), 100u);
        std::set<std::pair<int, int>> open;  // board cells without a stone
        for (int i = 0; i < 100; ++i) {
            const bool stone = map->page.at(i / 10).at(i % 10) != 0;
            if (map->terrain[i] == 0 && !stone) open.emplace(i / 10, i % 10);
        }
        const std::vector<Block> solution = data()->getSolution(m);
        ASSERT_EQ(solution.size(), map->pieces.size());
        std::set<std::pair<int, int>> covered;
        for (const Block& piece : solution) {
            // Solution values count from 1 and pick an entry of the map's piece list, which in
            // turn holds the shape number. Value 1 uses pieces[0].
            const Block* shape = data()->getBlockData(map->pieces.at(piece.value - 1));
            ASSERT_TRUE(shape);
            const std::set<std::pair<int, int>> cells(piece.cells.begin(), piece.cells.end());
            bool fits = false;
            // Nothing says which covered cell is the shape's origin, so each is tried in turn. The
            // sets must match exactly; a shape that merely overlaps the piece does not fit.
            for (const auto& anchor : cells)
                fits = fits || placed(*shape, anchor.first, anchor.second) == cells;
            EXPECT_TRUE(fits) << "solution piece " << piece.value;
            covered.insert(cells.begin(), cells.end());
        }
        // Equality works both ways: no open cell is left bare, and no piece lies on a stone or on
        // blocked terrain.
        EXPECT_EQ(covered, open);
        std::string terrain;
        for (int t : map->terrain) terrain += static_cast<char>('0' + t);
        distinct.insert(terrain);
    }
    // The hundred maps share five terrains, so the same board comes back with different stones or
    // pieces.
    EXPECT_EQ(distinct.size(), 5u);
}

}  // namespace

/*
 * Loads the sample content pack and checks that its tables agree with each other and with the
 * shape list. SetUp() points the file search at the pack, loads the editor data, the system
 * variables, the scene config and the run data in that order, and then parses the shapes. The
 * tests use the position in the shape list as the id that strategies and guide steps refer to. The
 * guide test replays each step's placement with a local copy of the board's fit rule.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <set>

#include "DataTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataTables.h"

namespace {

using Cell = std::pair<int, int>;  // (row, column)
using Shape = std::vector<Cell>;

// The sample content pack as the build wrote it: the tables the game boots
// with must hold what the board, the producer and the guide rely on.
class SamplePackTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The search paths belong to a process-wide object, so they are saved before being
        // replaced and restored in TearDown(). GoogleTest runs TearDown() even when an ASSERT in
        // here fails, and skips the test body in that case.
        _savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
        ASSERT_TRUE(editor()->initGameDataWithFile("gamedata.bin"));
        ASSERT_TRUE(editor()->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin"));
        ASSERT_TRUE(common()->initWithFile("Scene/scene.config"));
        // Builds from the game data loaded above, so it has to come after it.
        ASSERT_TRUE(run()->initDatas());
        readShapes();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(_savedRoots);
        DataTest::TearDown();
    }
    static qor::RunDataManager* run() { return kx::SingletonT<qor::RunDataManager>::getInstance(); }

    // [first, n, x1, y1, ...] per shape from element 1; row = -y, column = x.
    void readShapes() {
        rapidjson::Document doc;
        std::string text = engine::FileUtils::getInstance()->getStringFromFile("data/ModesRowCol.json");
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.HasParseError());
        ASSERT_TRUE(doc.IsArray());
        // Element 0 is skipped, so element i becomes shape id i - 1.
        for (rapidjson::SizeType i = 1; i < doc.Size(); ++i) {
            const auto& e = doc[i];
            ASSERT_TRUE(e.IsArray() && e.Size() >= 2) << i;
            const int n = e[1].GetInt();
            // A shape of n = 2 cells needs 2 + 2 * 2 = 6 entries. The check keeps the coordinate
            // reads below inside the array.
            ASSERT_EQ(e.Size(), static_cast<rapidjson::SizeType>(2 + 2 * n)) << i;
            Shape shape;
            // The coordinates are stored as x, y with y pointing up: x = 0, y = -1 becomes row 1,
            // column 0.
            for (int k = 0; k < n; ++k) shape.emplace_back(-e[2 + 2 * k + 1].GetInt(), e[2 + 2 * k].GetInt());
            shapes.push_back(shape);
        }
    }
    // The board's fit rule for a shape turned by a quarter-turn count.
    static bool fits(const Shape& shape, Cell anchor, int rotation, const std::set<Cell>& filled) {
        for (const Cell& d : shape) {
            Cell t;
            // The rotation is in degrees. For the offset (1, 0) at anchor (5, 5), 0 gives (6, 5),
            // 90 gives (5, 4), 180 gives (4, 5) and 270 gives (5, 6). The offset (0, 0) stays on
            // the anchor in every case.
            switch (rotation) {
                case 90:
                    t = {anchor.first + d.second, anchor.second - d.first};
                    break;
                case 180:
                    t = {anchor.first - d.first, anchor.second - d.second};
                    break;
                case 270:
                    t = {anchor.first - d.second, anchor.second + d.first};
                    break;
                default:
                    t = {anchor.first + d.first, anchor.second + d.second};
                    break;
            }
            // The board has 10 rows and 10 columns, 0 to 9. One cell outside it or on a filled
            // cell rejects the whole placement.
            if (t.first < 0 || t.first > 9 || t.second < 0 || t.second > 9 || filled.count(t)) return false;
        }
        return true;
    }

    std::vector<Shape> shapes;
    std::vector<std::string> _savedRoots;
};

TEST_F(SamplePackTest, ShapeTableHoldsTheUsualPieces) {
    ASSERT_EQ(shapes.size(), 35u);
    // Cells are compared as sets, so the same shape listed in another cell order still counts as a
    // repeat.
    std::set<std::set<Cell>> distinct;
    for (size_t id = 0; id < shapes.size(); ++id) {
        const Shape& s = shapes[id];
        ASSERT_FALSE(s.empty()) << id;
        // The first cell must be the origin, because fits() treats the anchor as the place of
        // offset (0, 0).
        EXPECT_EQ(s[0], Cell(0, 0)) << id;
        EXPECT_LE(s.size(), 9u) << id;
        distinct.insert(std::set<Cell>(s.begin(), s.end()));
    }
    EXPECT_EQ(distinct.size(), shapes.size());  // no shape twice
    auto isBlock = [&](int id, int rows, int cols) {
        std::set<Cell> want;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) want.insert({r, c});
        return std::set<Cell>(shapes[id].begin(), shapes[id].end()) == want;
    };
    EXPECT_TRUE(isBlock(0, 1, 1));
    EXPECT_TRUE(isBlock(17, 2, 2));
    EXPECT_TRUE(isBlock(25, 3, 3));
    // Column lines 1, 3, 18, 20 and row lines 2, 4, 19, 21, of 2 to 5 cells;
    // 20 and 21 are the long lines of five.
    const int columns[] = {1, 3, 18, 20}, rows[] = {2, 4, 19, 21};
    // Length is k + 2: k = 0 checks ids 1 and 2 with two cells, k = 3 checks ids 20 and 21 with
    // five.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(isBlock(columns[k], k + 2, 1)) << columns[k];
        EXPECT_TRUE(isBlock(rows[k], 1, k + 2)) << rows[k];
    }
}

TEST_F(SamplePackTest, StrategiesDealOnlyShapesThatExist) {
    const qor::RDStrategy* t = run()->getTable<qor::RDStrategy>();
    ASSERT_GE(t->strategies.size(), 2u);
    std::vector<int> base = t->getBaseModuleBlockId();
    std::sort(base.begin(), base.end());
    std::vector<int> all(shapes.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    // Equality after sorting rules out missing, repeated and unknown ids at once.
    EXPECT_EQ(base, all);  // the base pool holds every shape once
    for (const qor::Strategy& s : t->strategies) {
        // Upper bounds are exclusive, so a range with equal ends could never match.
        EXPECT_LT(s.minScore, s.maxScore);
        EXPECT_LT(s.minEmptyCells, s.maxEmptyCells);
        ASSERT_FALSE(s.modules.empty());
        for (const qor::BlockModule& m : s.modules)
            for (const auto* list : {&m.firstIds, &m.secondIds, &m.thirdIds}) {
                // An empty list contributes no id, and a deal would then have fewer than three
                // pieces.
                ASSERT_FALSE(list->empty());
                for (int id : *list) EXPECT_TRUE(id >= 0 && id < static_cast<int>(shapes.size())) << id;
            }
    }
    // Neighbouring values such as 599 and 600 or 39 and 40 test both sides of a possible range
    // edge, and 100 is the fully empty board.
    for (int score : {0, 599, 600, 2999, 3000, 100000})
        for (int empty : {0, 39, 40, 100}) EXPECT_EQ(t->getModuleBlockId(score, empty).size(), 3u);
}

TEST_F(SamplePackTest, AwardsAndItemsNameKnownAnimations) {
    const auto* awards = run()->getTable<qor::RDScoreAward>();
    ASSERT_EQ(awards->scoreAwards.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const qor::ScoreAwardInfo* a = awards->getScoreAwardInfo(i);
        ASSERT_NE(a, nullptr);
        // Scores must rise strictly from row to row; the first row has no predecessor to compare
        // with.
        if (i > 0) {
            EXPECT_GT(a->score, awards->getScoreAwardInfo(i - 1)->score);
        }
        for (const kx::AnimationID* id : {&a->boxAni, &a->secondAni, &a->thirdAni})
            EXPECT_NE(common()->getAniFileNameByClassID(id->classId), "__cantFind__");
    }
    const auto* items = run()->getTable<qor::RDItem>();
    ASSERT_EQ(items->items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The type equals the row position, so a type from 0 to 3 can serve as the index of its
        // item.
        EXPECT_EQ(items->items[static_cast<size_t>(i)].type, i);  // coin, hammer, bomb, box
        EXPECT_NE(common()->getAniFileNameByClassID(items->items[static_cast<size_t>(i)].icon.classId),
                  "__cantFind__");
    }
    EXPECT_EQ(editor()->getSystemVariateCount(), 4);
}

TEST_F(SamplePackTest, EveryGuideStepCanBePlayed) {
    const auto* guides = run()->getTable<qor::RDGuideModel>();
    ASSERT_FALSE(guides->guideDatas.empty());
    ASSERT_FALSE(guides->challengeGuideDatas.empty());
    for (const qor::GuideData& stage : guides->guideDatas) {
        ASSERT_FALSE(stage.steps.empty());
        // Steps do not add to this set, so each one is checked against the stage's starting grid
        // and not against the pieces placed before it.
        std::set<Cell> filled(stage.grid.begin(), stage.grid.end());
        for (const qor::GuideStep& step : stage.steps) {
            // A step's own ids replace the stage's hand; an empty list falls back to the stage.
            const std::vector<int>& hand = step.modeIds.empty() ? stage.modeIds : step.modeIds;
            ASSERT_TRUE(step.holderIndex >= 0 && step.holderIndex < static_cast<int>(hand.size()));
            // A hand may contain -1, as in {-1, 2, -1}. The holder index must then be 1, which
            // gives shape 2; the range check below rejects the other two.
            const int id = hand[static_cast<size_t>(step.holderIndex)];
            ASSERT_TRUE(id >= 0 && id < static_cast<int>(shapes.size()));
            ASSERT_FALSE(step.targetCells.empty());
            EXPECT_EQ(step.maskImages.size(), step.maskControls.size());
            // The step's piece fits at its first anchor, turned when the step
            // points the finger at a control to turn it first.
            bool anyFit = false;
            for (int rotation : {0, 90, 180, 270})
                anyFit =
                    anyFit || fits(shapes[static_cast<size_t>(id)], step.targetCells[0], rotation, filled);
            EXPECT_TRUE(anyFit) << "stage " << stage.stage;
            // Works in both directions: without a finger control the piece must fit unturned, and
            // with one it must not, or the turn would be pointless.
            EXPECT_EQ(fits(shapes[static_cast<size_t>(id)], step.targetCells[0], 0, filled),
                      step.fingerControl.empty());
        }
    }
}

}  // namespace

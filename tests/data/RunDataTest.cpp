/*
 * Checks how the run data tables for strategies, score awards, guides and items are built from
 * decoded game data and how their lookups behave. Each test fills an in-memory GameData through
 * small cell, row and link helpers, and build() serializes it, loads it into the editor data and
 * has the manager construct its tables from that. The tests then query the tables through the
 * manager. Both the editor data and the manager outlive a single build() call, so a test may
 * change its data, build again and must then fetch its tables anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "DataTestSupport.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/data/InputStream.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataTables.h"
#include "tools/content/GameDataWriter.h"

namespace {

using content::GameCell;
using content::GameData;
using content::GameLink;
using content::GameRow;
using content::GameTable;
using datatest::LogCapture;

GameCell S(const std::string& text) {
    GameCell c;
    c.text = text;
    return c;
}
// A single number goes into the cell's first value; the second keeps its default.
GameCell I(long long v) {
    GameCell c;
    c.a = v;
    return c;
}
GameCell P(long long a, long long b) {
    GameCell c;
    c.a = a;
    c.b = b;
    return c;
}
GameRow row(std::vector<GameCell> cells, std::vector<GameLink> links = {}) {
    GameRow r;
    r.cells = std::move(cells);
    r.links = std::move(links);
    return r;
}
// type is the number of the target table and index the row in it, so link(5, 1) points at the
// second row of table 5.
GameLink link(int type, int index) {
    GameLink l;
    l.type = type;
    l.row = index;
    return l;
}

// Tables are written with the content builder's writer; the decoder itself is
// pinned by the hand-written fixtures of the editor-data tests.
class RunDataTest : public datatest::DataTest {
protected:
    // Nine tables make the numbers 0 to 8 usable. The vector is not resized afterwards, so
    // references returned by table() stay valid while other tables are filled.
    RunDataTest() { data.tables.resize(9); }
    // Sets the column kinds and leaves existing rows alone. Here kind 0 goes with text cells, 2
    // with pairs, and 1 and 4 with single numbers. The table number is not range-checked.
    GameTable& table(int type, std::vector<int> kinds) {
        data.tables[static_cast<size_t>(type)].kinds = std::move(kinds);
        return data.tables[static_cast<size_t>(type)];
    }
    // The editor data has to be loaded before initDatas(), which builds from it. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void build() {
        content::BinaryWriter out;
        content::writeGameData(data, out);
        kx::InputStream s(out.bytes().data(), out.size());
        ASSERT_TRUE(editor()->initGameDataWithStream(s, "gamedata.bin"));
        ASSERT_TRUE(manager()->initDatas());
    }
    static qor::RunDataManager* manager() { return kx::SingletonT<qor::RunDataManager>::getInstance(); }
    // Fetched on every call, so the result stays right after a rebuild.
    static qor::RDStrategy* strategies() { return manager()->getTable<qor::RDStrategy>(); }

    // Strategy rows (table 2) each linking to one module row (table 1).
    void strategyTables(const std::vector<std::pair<std::string, std::string>>& ranges,
                        const std::vector<std::array<std::string, 3>>& modules) {
        GameTable& m = table(1, {0, 0, 0});
        for (const auto& ids : modules) m.rows.push_back(row({S(ids[0]), S(ids[1]), S(ids[2])}));
        GameTable& s = table(2, {0, 0});
        // Range i links to module row i, so modules needs at least as many entries as ranges.
        for (size_t i = 0; i < ranges.size(); ++i)
            s.rows.push_back(row({S(ranges[i].first), S(ranges[i].second)}, {link(1, static_cast<int>(i))}));
    }

    GameData data;
};

TEST_F(RunDataTest, StrategyIsTheFirstWhoseRangesHoldScoreAndEmptyCells) {
    strategyTables({{"0,100", "0,101"}, {"100,1000", "0,101"}}, {{"1", "1", "1"}, {"2", "2", "2"}});
    build();
    const qor::RDStrategy* t = strategies();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->strategies.size(), 2u);
    // Score 100 lies outside 0 to 100 and inside 100 to 1000, so the second strategy is chosen.
    EXPECT_EQ(t->getStrategy(100, 50), &t->strategies[1]);  // upper bounds are exclusive
    EXPECT_EQ(t->getStrategy(99, 100), &t->strategies[0]);
    EXPECT_EQ(t->getStrategy(5000, 50), &t->strategies[0]);  // no match: the first
    EXPECT_EQ(t->getStrategy(50, 101), &t->strategies[0]);
    // All three lists hold only 2, which keeps the result independent of the shuffled order.
    EXPECT_EQ(t->getModuleBlockId(500, 10), (std::vector<int>{2, 2, 2}));
    // The base pool names 1 once although all three lists of the first module hold it, and the
    // second strategy's 2 is not in it.
    EXPECT_EQ(t->getBaseModuleBlockId(), std::vector<int>{1});
}

TEST_F(RunDataTest, ADealTakesOneIdOfEachListInAnOrderFromTheClock) {
    strategyTables({{"0,100", "0,101"}}, {{"7", "8", "9"}});
    build();
    std::set<std::vector<int>> orders;
    for (int64_t t = 0; t < 400; ++t) {
        // The clock is held for one pass of the loop, so both calls below see the same instant;
        // the next pass moves on by 7919.
        engine::testing::ScopedClock clock(1700000000000000LL + t * 7919);
        std::vector<int> ids = strategies()->getModuleBlockId(0, 0);
        EXPECT_EQ(ids, strategies()->getModuleBlockId(0, 0));  // the same instant, the same order
        // Recorded before the sort, which would make all orders look alike.
        orders.insert(ids);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{7, 8, 9}));
    }
    // Three different ids have 3 * 2 * 1 = 6 orders.
    EXPECT_EQ(orders.size(), 6u);  // every order turns up
}

TEST_F(RunDataTest, IdListsDropEmptyPiecesAndRangesDefaultMissingNumbers) {
    strategyTables({{"5", ""}}, {{"1,2,", ",3", ""}});
    // Must exist before build(), since the warning is logged while the ranges are parsed.
    LogCapture log;
    build();
    const qor::Strategy& s = strategies()->strategies[0];
    EXPECT_EQ(s.minScore, 5);
    // "5" supplies only the lower bound, and the missing upper one becomes 0.
    EXPECT_EQ(s.maxScore, 0);
    EXPECT_EQ(s.minEmptyCells, 0);
    EXPECT_TRUE(log.contains("fewer than two numbers"));
    EXPECT_EQ(s.modules[0].firstIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.modules[0].secondIds, std::vector<int>{3});
    EXPECT_TRUE(s.modules[0].thirdIds.empty());
    // An empty list gives no id instead of a division by zero.
    std::vector<int> ids = strategies()->getModuleBlockId(0, 0);
    // Score 0 is below the minimum of 5, so the fallback to the first strategy applies. Two of its
    // three lists have ids, which gives two results: 3 for certain, and 1 or 2.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(std::count(ids.begin(), ids.end(), 3) == 1);
}

TEST_F(RunDataTest, EmptyOrModulelessStrategiesGiveEmptyDeals) {
    // The table object exists even without rows, but it has no first strategy to fall back on, so
    // getStrategy() returns null.
    build();  // no strategy table at all
    ASSERT_NE(strategies(), nullptr);
    EXPECT_EQ(strategies()->getStrategy(0, 0), nullptr);
    EXPECT_TRUE(strategies()->getModuleBlockId(0, 0).empty());
    EXPECT_TRUE(strategies()->getBaseModuleBlockId().empty());

    table(2, {0, 0}).rows.push_back(row({S("0,10"), S("0,10")}));  // no links
    build();
    // A strategy without links is still found; it just has no modules to deal from.
    EXPECT_NE(strategies()->getStrategy(0, 0), nullptr);
    EXPECT_TRUE(strategies()->getModuleBlockId(0, 0).empty());
    EXPECT_TRUE(strategies()->getBaseModuleBlockId().empty());
}

TEST_F(RunDataTest, ScoreAwardsAreLookedUpByIndexWithinTheRows) {
    GameTable& t = table(3, {1, 2, 2, 0, 2});
    t.rows.push_back(row({I(200), P(0, 0), P(0, 1), S("ignored"), P(0, 2)}));
    t.rows.push_back(row({I(400), P(1, 0), P(1, 1), S(""), P(1, 2)}));
    build();
    auto* awards = manager()->getTable<qor::RDScoreAward>();
    ASSERT_NE(awards, nullptr);
    const qor::ScoreAwardInfo* first = awards->getScoreAwardInfo(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->score, 200);
    // The row's text cell holds "ignored", yet the field stays empty: that column is not taken
    // over.
    EXPECT_EQ(first->text, "");
    EXPECT_EQ(first->secondAni.classId, 0);
    EXPECT_EQ(first->secondAni.actionId, 1);
    EXPECT_EQ(first->thirdAni.actionId, 2);
    // The pair cell supplies only the class and action ids; the sequence, self-update and play
    // state checked here have no column of their own.
    EXPECT_EQ(first->boxAni.sequenceId, 0);
    EXPECT_TRUE(first->boxAni.selfUpdate);
    EXPECT_EQ(first->boxAni.playState, kx::AniPlayStateLoop);
    EXPECT_EQ(awards->getScoreAwardInfo(1)->boxAni.classId, 1);
    EXPECT_EQ(awards->getScoreAwardInfo(2), nullptr);  // only two rows
    EXPECT_EQ(awards->getScoreAwardInfo(3), nullptr);
    EXPECT_EQ(awards->getScoreAwardInfo(-1), nullptr);
}

TEST_F(RunDataTest, ItemsReadTypeIconAndNameAndAnIconWithoutPairIsMinusOne) {
    GameTable& t = table(4, {0, 4, 4});  // column 2 is not a pair column
    t.rows.push_back(row({S("coin"), I(0), P(3, 0)}));
    t.rows.push_back(row({S("hammer"), I(1), P(4, 5)}));
    build();
    auto* items = manager()->getTable<qor::RDItem>();
    ASSERT_EQ(items->items.size(), 2u);
    EXPECT_EQ(items->items[1].name, "hammer");
    EXPECT_EQ(items->items[1].type, ItemTypeHammer);
    EXPECT_EQ(items->items[1].icon.classId, -1);
    EXPECT_EQ(items->items[1].icon.actionId, -1);

    // Only the column kind changes, the rows stay. The same cell P(4, 5) that gave -1 is now read
    // as a pair, so the kind decides how a cell is decoded.
    data.tables[4].kinds = {0, 4, 2};
    build();
    items = manager()->getTable<qor::RDItem>();
    EXPECT_EQ(items->items[1].icon.classId, 4);
    EXPECT_EQ(items->items[1].icon.actionId, 5);
}

TEST_F(RunDataTest, GuideStagesAndStepsComeFromTheirRowsAndLinks) {
    const std::vector<int> stepKinds = {0, 4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4};
    // The cells follow the column order: mode ids, holder, the tip, hint and done texts, mask
    // controls, target cells, finger control, mask images, a flag, button name and another flag.
    // Only the holder varies, which tells the steps apart.
    auto step = [](int holder) {
        return row({S("5,6"), I(holder), S("tip"), S("hint"), S("done"), S("or1,or2"), S("9_4,8_3"), S("bt2"),
                    S("ninepath,circle"), I(1), S("bt3"), I(1)});
    };
    table(5, stepKinds).rows = {step(1), step(2)};
    // The links give the stage its steps, and their order is the order of play: steps[1] has
    // holder 2, from the second row of table 5.
    table(6, {0, 0, 4}).rows = {row({S("-1,2,-1"), S("9_0,9_1"), I(1)}, {link(5, 0), link(5, 1)})};
    table(7, stepKinds).rows = {step(3)};
    table(8, {0, 0, 4}).rows = {row({S(""), S(""), I(2)}, {link(7, 0)})};
    build();
    auto* guides = manager()->getTable<qor::RDGuideModel>();
    ASSERT_EQ(guides->guideDatas.size(), 1u);
    const qor::GuideData& g = guides->guideDatas[0];
    EXPECT_EQ(g.stage, 1);
    EXPECT_EQ(g.modeIds, (std::vector<int>{-1, 2, -1}));
    // Cells are written as two numbers joined by an underscore: "9_0,9_1" becomes {9, 0} and {9,
    // 1}.
    EXPECT_EQ(g.grid, (std::vector<std::pair<int, int>>{{9, 0}, {9, 1}}));
    ASSERT_EQ(g.steps.size(), 2u);
    const qor::GuideStep& s = g.steps[1];
    EXPECT_EQ(s.holderIndex, 2);
    EXPECT_EQ(s.targetCells, (std::vector<std::pair<int, int>>{{9, 4}, {8, 3}}));
    EXPECT_EQ(s.tipText, "tip");
    EXPECT_EQ(s.hintText, "hint");
    EXPECT_EQ(s.doneText, "done");
    EXPECT_EQ(s.modeIds, (std::vector<int>{5, 6}));
    EXPECT_EQ(s.maskControls, (std::vector<std::string>{"or1", "or2"}));
    EXPECT_EQ(s.fingerControl, "bt2");
    EXPECT_EQ(s.maskImages, (std::vector<std::string>{"ninepath", "circle"}));
    EXPECT_EQ(s.onTop, 1);
    EXPECT_EQ(s.buttonName, "bt3");
    EXPECT_EQ(s.touchEnabled, 1);
    EXPECT_TRUE(s.showTip);

    // The challenge's steps read fewer columns; the rest keep their defaults.
    ASSERT_EQ(guides->challengeGuideDatas.size(), 1u);
    // at() throws when the steps are missing, where plain indexing would be undefined.
    const qor::GuideStep& c = guides->challengeGuideDatas[0].steps.at(0);
    EXPECT_EQ(guides->challengeGuideDatas[0].stage, 2);
    EXPECT_EQ(c.holderIndex, 3);
    EXPECT_EQ(c.fingerControl, "bt2");
    EXPECT_EQ(c.maskControls.size(), 2u);
    EXPECT_TRUE(c.maskImages.empty());
    EXPECT_EQ(c.onTop, 0);
    EXPECT_EQ(c.buttonName, "");
    EXPECT_EQ(c.touchEnabled, 0);
    EXPECT_TRUE(c.showTip);
}

TEST_F(RunDataTest, TablesAreBuiltOnceInTheirOrderAndRebuiltOnRequest) {
    build();
    const auto& tables = manager()->getTables();
    // The positions are fixed, as the casts below check; other callers find a table by its type
    // through getTable().
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_NE(dynamic_cast<qor::RDStrategy*>(tables[0]), nullptr);
    EXPECT_NE(dynamic_cast<qor::RDScoreAward*>(tables[1]), nullptr);
    EXPECT_NE(dynamic_cast<qor::RDGuideModel*>(tables[2]), nullptr);
    EXPECT_NE(dynamic_cast<qor::RDItem*>(tables[3]), nullptr);
    manager()->initDatas();
    // Initializing again replaces the tables. Appending would give eight.
    EXPECT_EQ(manager()->getTables().size(), 4u);
    manager()->clear();
    EXPECT_EQ(manager()->getTable<qor::RDItem>(), nullptr);
}

}  // namespace

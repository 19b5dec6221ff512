// Whole games played by the auto-player with real touches on the fixture
// board, clock and seeds fixed: every drag lands on the cell it was aimed
// at, the board afterwards is the board before with the piece added and the
// full lines emptied, the combo and the score follow the drop table, a game
// ends only when no held piece fits (and then every held piece is grey), and
// one seed plays the same game twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/board/BoardFixture.h"
#include "tests/support/AutoPlayer.h"

namespace boardtest {
namespace {

using testsupport::AutoDrop;
using testsupport::AutoPlayer;

// Enough for any game the fixture's strategy deals: the hard phase from 500
// points soon brings a hand that fits nowhere.
constexpr int kMaxDrops = 1000;

// The clear multiplier by full lines in one drop.
int multiplier(int lines) {
    static const int kTable[] = {0, 1, 1, 2, 3, 4, 5};
    return kTable[std::min(lines, 6)];
}

class BoardAutoPlay : public BoardTest {
protected:
    // A new install's first game, the guide skipped, rand() seeded with
    // `seed`.
    void freshGame(unsigned seed) {
        form = nullptr;
        layer = nullptr;
        ui()->resetSceneState();
        world.reset();
        world = std::make_unique<testsupport::PlayerDataWorld>();
        ui()->initUISystem(world->scene);
        player()->load();
        useBaseList(kBaseList);
        guide()->skip();
        engine::seedRandom(seed);
        build();
    }

    // Occupancy, row by row.
    std::vector<char> board() const {
        std::vector<char> cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) cells.push_back(layer->isEmptyCell(r, c) ? 0 : 1);
        return cells;
    }

    // The board after placing `cells` on `before` and emptying the rows and
    // columns of its squares that are then full; the lines counted.
    // Drops with a combo bonus and drops of two lines or more, over every
    // game played by playCheckedGame.
    int comboDrops = 0, multiLineDrops = 0;

    static std::vector<char> expectedBoard(std::vector<char> before, const std::vector<IntCoord>& cells,
                                           int& lines, int& cleared) {
        for (const IntCoord& at : cells) before[static_cast<size_t>(at.row * 10 + at.col)] = 1;
        std::vector<int> rows, cols;
        for (const IntCoord& at : cells) {
            bool row = true, col = true;
            for (int i = 0; i < 10; ++i) {
                row = row && before[static_cast<size_t>(at.row * 10 + i)];
                col = col && before[static_cast<size_t>(i * 10 + at.col)];
            }
            if (row && std::find(rows.begin(), rows.end(), at.row) == rows.end()) rows.push_back(at.row);
            if (col && std::find(cols.begin(), cols.end(), at.col) == cols.end()) cols.push_back(at.col);
        }
        lines = static_cast<int>(rows.size() + cols.size());
        std::vector<char> after = before;
        for (int r : rows)
            for (int i = 0; i < 10; ++i) after[static_cast<size_t>(r * 10 + i)] = 0;
        for (int c : cols)
            for (int i = 0; i < 10; ++i) after[static_cast<size_t>(i * 10 + c)] = 0;
        cleared = 0;
        for (size_t i = 0; i < after.size(); ++i) cleared += before[i] && !after[i] ? 1 : 0;
        return after;
    }

    // One whole game by the auto-player, every drop checked against the
    // board before it; the drops' log lines.
    std::vector<std::string> playCheckedGame(uint32_t playerSeed) {
        AutoPlayer autoPlayer(layer, playerSeed);
        std::vector<std::string> log;
        int combo = 0, totalLines = 0, longest = 0;
        for (int n = 0; n < kMaxDrops; ++n) {
            autoPlayer.settle();
            const std::vector<char> before = board();
            const int score = layer->getScore();
            std::optional<AutoDrop> drop = autoPlayer.playOne();
            if (!drop) break;
            SCOPED_TRACE("drop " + std::to_string(n) + ": " + drop->text());
            EXPECT_TRUE(drop->placed) << "the piece went back to its holder";
            EXPECT_EQ(drop->snapped, drop->move.anchor) << "the drag landed elsewhere";
            int lines = 0, cleared = 0;
            const std::vector<char> want = expectedBoard(before, drop->move.cells, lines, cleared);
            EXPECT_EQ(board(), want);
            EXPECT_EQ(drop->move.lines, lines);
            combo = lines > 0 ? combo + 1 : 0;
            EXPECT_EQ(layer->getCombo(), combo);
            const int bonus = combo >= 2 ? 10 * combo - 10 : 0;
            const int points = static_cast<int>(drop->move.cells.size()) +
                               (lines > 0 ? cleared * multiplier(lines) + bonus : 0);
            EXPECT_EQ(drop->scoreBefore, score);
            EXPECT_EQ(drop->scoreAfter - drop->scoreBefore, points);
            if (lines == 0) {
                for (const IntCoord& at : drop->move.cells)
                    EXPECT_EQ(layer->getJewel(at)->getKind(), drop->move.shapeId);
            }
            totalLines += lines;
            comboDrops += combo >= 2 ? 1 : 0;
            multiLineDrops += lines >= 2 ? 1 : 0;
            longest = std::max(longest, combo);
            log.push_back(drop->text());
            if (::testing::Test::HasFailure()) break;
        }
        EXPECT_LT(static_cast<int>(log.size()), kMaxDrops) << "the game did not end";
        EXPECT_GT(totalLines, 0);
        // The game ends when nothing held fits anywhere: the layer greys
        // every held piece.
        int held = 0;
        for (int k = 0; k < GameLayer::kHolderCount; ++k) {
            ObjMode* piece = layer->getMode(k);
            if (!piece) continue;
            ++held;
            for (const ObjJewel* square : piece->getJewels())
                EXPECT_TRUE(square->getGreySprite()->isVisible());
        }
        EXPECT_GT(held, 0);
        log.push_back("end: score " + std::to_string(layer->getScore()) + ", lines " +
                      std::to_string(totalLines) + ", longest combo " + std::to_string(longest));
        return log;
    }
};

TEST_F(BoardAutoPlay, WholeGamesLandWhereAimedAndScoreByTheDropTable) {
    const struct {
        unsigned randSeed;
        uint32_t playerSeed;
    } games[] = {{7, 20260610u}, {11, 11u}};  // the second one passes 500 points
    for (const auto& g : games) {
        SCOPED_TRACE("rand seed " + std::to_string(g.randSeed) + ", player seed " +
                     std::to_string(g.playerSeed));
        freshGame(g.randSeed);
        const std::vector<std::string> log = playCheckedGame(g.playerSeed);
        EXPECT_GT(log.size(), 10u);
        // The score the layer ends on is the one it saved when it settled.
        EXPECT_EQ(player()->GameScore, layer->getScore());
        if (HasFailure()) return;
    }
    // The seeds bring combo bonuses and multi-line drops, so the table is
    // checked beyond single lines.
    EXPECT_GT(comboDrops, 0);
    EXPECT_GT(multiLineDrops, 0);
    EXPECT_GT(layer->getScore(), 500) << "the second game reaches the hard phase";
}

TEST_F(BoardAutoPlay, OneSeedPlaysTheSameGameTwice) {
    freshGame(7);
    const std::vector<std::string> first = playCheckedGame(20260610u);
    freshGame(7);
    const std::vector<std::string> second = playCheckedGame(20260610u);
    EXPECT_EQ(first, second);
    // Another player seed plays another game: the log depends on the seed.
    freshGame(7);
    EXPECT_NE(playCheckedGame(5u), first);
}

}  // namespace
}  // namespace boardtest

#pragma once

// A player of the classic board for the tests and the benchmarks (never part
// of the game). It reads the board only through the layer's queries (cells,
// held pieces, their turns, the fit search), picks a legal placement
// greedily, and drags the piece there with real touches through the GL view,
// as a person would: down on the holder, frames until the piece has grown to
// full size, moves that bring the first square's centre onto the chosen cell
// (the lift above the finger and the holder floor counted), up; then frames
// until the drop has settled.
//
// Turning a piece takes the rotating coin. By default the player places
// every piece at the turn its holder has now. With `setTurnsWithCoin(true)`
// it turns pieces while the coin is armed (the board arms it by itself when
// nothing fits unturned and the player has coins): taps on the holder, one a
// quarter turn, each turn waited for, then the drag, which with a prop armed
// first holds the finger down until the piece is picked up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "board/IntCoord.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/base/Geometry.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"

namespace testsupport {

// The player's own generator (xorshift32), so a seeded player picks alike on
// every standard library.
class AutoPlayerRandom {
public:
    explicit AutoPlayerRandom(uint32_t seed) : _state(seed != 0 ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in 0 to n - 1 (0 when n < 2), rejecting the top values that
    // would favour small results.
    uint32_t below(uint32_t n) {
        if (n < 2) return 0;
        const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
        uint32_t v = next();
        while (v >= limit) v = next();
        return v % n;
    }

private:
    uint32_t _state;
};

// One legal placement and what it would do to the board.
struct AutoMove {
    int holder = -1;
    int shapeId = -1;
    int rotation = 0;             // the turn the piece is placed at
    int turns = 0;                // quarter turns (taps with the coin armed) before the drag
    IntCoord anchor{-1, -1};      // the cell under the piece's first square
    std::vector<IntCoord> cells;  // the cells its squares cover, in shape order
    int lines = 0;                // full rows plus full columns once it is placed
    int clearedCells = 0;         // distinct cells of those lines
};

// One drop as it went.
struct AutoDrop {
    AutoMove move;
    IntCoord snapped{-1, -1};  // the layer's snapped cell at the release
    bool placed = false;       // the holder emptied at the release
    int scoreBefore = 0;
    int scoreAfter = 0;  // once settled
    int comboAfter = 0;
    int settleFrames = 0;  // frames stepped after the release

    // "holder 1 shape 17 r0 at (4, 6) lines 1: 120 -> 134"
    std::string text() const {
        char line[128];
        std::snprintf(line, sizeof line, "holder %d shape %d r%d at (%d, %d) lines %d: %d -> %d", move.holder,
                      move.shapeId, move.rotation, move.anchor.row, move.anchor.col, move.lines, scoreBefore,
                      scoreAfter);
        return line;
    }
};

class AutoPlayer {
public:
    // Moments of a drag a caller can act on (a test that kills the process,
    // a benchmark that pauses its clock).
    enum class Moment {
        Moved,     // the finger is down and has made its moves; not yet lifted
        Released,  // lifted; no frame has run since
        Settled,   // the frames after the release have run out
    };
    using Watcher = std::function<void(Moment, const AutoMove&)>;

    static constexpr int kMovesPerDrag = 4;
    // Enough for the pick-up held back half a second while a prop is armed,
    // and the growth after it.
    static constexpr int kMaxFramesToGrow = 60;
    static constexpr int kMaxFramesToTurn = 30;
    static constexpr int kMaxFramesToSettle = 600;

    AutoPlayer(GameLayer* layer, uint32_t seed) : _layer(layer), _random(seed) {}

    void setWatcher(Watcher watcher) { _watcher = std::move(watcher); }
    // Whether the player turns pieces while the rotating coin is armed.
    void setTurnsWithCoin(bool turns) { _turnsWithCoin = turns; }
    GameLayer* layer() const { return _layer; }

    // Every placement of every held piece at its holder's turn (at every
    // turn while the player turns with the armed coin) that the layer's fit
    // search allows and the drag can reach; holders in order, then turns,
    // anchors in the search's order.
    std::vector<AutoMove> legalMoves() const {
        std::vector<AutoMove> moves;
        const int maxTurns = _turnsWithCoin && _layer->isUseRotating() ? 3 : 0;
        for (int k = 0; k < GameLayer::kHolderCount; ++k) {
            ObjMode* piece = _layer->getMode(k);
            if (!piece) continue;
            for (int turns = 0; turns <= maxTurns; ++turns) {
                const int rotation = (_layer->getModeRotation(k) + 90 * turns) % 360;
                std::vector<IntCoord> anchors;
                _layer->calculateCanFillToMapIntCoord(anchors, piece->getShapeId(), rotation);
                for (const IntCoord& anchor : anchors) {
                    AutoMove move;
                    move.holder = k;
                    move.shapeId = piece->getShapeId();
                    move.rotation = rotation;
                    move.turns = turns;
                    move.anchor = anchor;
                    for (const RowColData& square : shape(piece->getShapeId()))
                        move.cells.push_back(GameLayer::newIntCoordByRotate(anchor, rotation, square));
                    if (!reachable(move)) continue;
                    predictLines(move);
                    moves.push_back(std::move(move));
                }
            }
        }
        return moves;
    }

    // The move that completes the most lines; ties are drawn from the
    // player's generator. None when no held piece fits anywhere.
    std::optional<AutoMove> choose() {
        std::vector<AutoMove> moves = legalMoves();
        if (moves.empty()) return std::nullopt;
        int best = -1;
        for (const AutoMove& m : moves) best = std::max(best, m.lines);
        std::vector<const AutoMove*> top;
        for (const AutoMove& m : moves)
            if (m.lines == best) top.push_back(&m);
        return *top[_random.below(static_cast<uint32_t>(top.size()))];
    }

    // Turns the move's piece as it asks, drags it onto its anchor with
    // touches and lets it go; no frame runs after the release.
    void drag(const AutoMove& move) {
        namespace et = engine::testing;
        ObjMode* piece = _layer->getMode(move.holder);
        if (!piece) return;
        const engine::Vec2 start = _layer->getModePosition(move.holder);
        for (int t = 0; t < move.turns; ++t) {
            // A tap with the coin armed turns the piece a quarter; the turn
            // starts in the next frame and takes touch away while it runs.
            et::tap(start);
            et::step(1);
            for (int i = 0; i < kMaxFramesToTurn && _layer->isRotating(); ++i) et::step(1);
        }
        const engine::Vec2 rest = piece->getPosition();
        et::touchDown(start);
        for (int i = 0; i < kMaxFramesToGrow && (!_layer->isPickedUp() || piece->getScale() < 1.0f); ++i)
            et::step(1);
        const engine::Vec2 end = start + fingerOffset(move, rest);
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            const float t = static_cast<float>(i) / kMovesPerDrag;
            et::touchMove(start + (end - start) * t);
            et::step(1);
        }
        notify(Moment::Moved, move);
        et::touchUp(end);
        notify(Moment::Released, move);
    }

    // Frames until no drop is being handled and no held piece is still
    // popping in or flying back; the frames run.
    int settle() {
        int frames = 0;
        while (frames < kMaxFramesToSettle && busy()) {
            engine::testing::step(1);
            ++frames;
        }
        return frames;
    }

    // Chooses, drags and settles one drop; none when no held piece fits.
    std::optional<AutoDrop> playOne() {
        settle();
        std::optional<AutoMove> move = choose();
        if (!move) return std::nullopt;
        AutoDrop drop;
        drop.move = *move;
        drop.scoreBefore = _layer->getScore();
        drag(*move);
        drop.snapped = _layer->getSnappedCell();
        drop.placed = _layer->getMode(move->holder) == nullptr;
        drop.settleFrames = settle();
        drop.scoreAfter = _layer->getScore();
        drop.comboAfter = _layer->getCombo();
        notify(Moment::Settled, *move);
        return drop;
    }

    // Drops until no held piece fits anywhere, or `maxDrops`.
    std::vector<AutoDrop> playGame(int maxDrops) {
        std::vector<AutoDrop> drops;
        while (static_cast<int>(drops.size()) < maxDrops) {
            std::optional<AutoDrop> drop = playOne();
            if (!drop) break;
            drops.push_back(std::move(*drop));
        }
        return drops;
    }

    // Whether a drop is being handled or a held piece still moves or turns.
    bool busy() const {
        if (_layer->isDropInProgress() || _layer->isPickedUp() || _layer->isRotating() ||
            _layer->isReplacing())
            return true;
        for (int k = 0; k < GameLayer::kHolderCount; ++k)
            if (ObjMode* piece = _layer->getMode(k))
                if (piece->getNumberOfRunningActions() > 0) return true;
        return false;
    }

private:
    static const std::vector<RowColData>& shape(int shapeId) {
        static const std::vector<RowColData> kNone;
        const std::vector<std::vector<RowColData>>& shapes = kx::SingletonT<uiData>::getInstance()->shapes;
        return shapeId >= 0 && static_cast<size_t>(shapeId) < shapes.size()
                   ? shapes[static_cast<size_t>(shapeId)]
                   : kNone;
    }

    // Where the piece's first square sits from the piece's origin at full
    // size, in layer units, from the nodes' transforms (any turn of the
    // cells node included), `turns` more quarter turns of the cells node
    // counted (clockwise, about the cells node's origin). Zero while the
    // piece has no size.
    engine::Vec2 firstSquareOffset(ObjMode* piece, int turns = 0) const {
        if (piece->getJewels().empty() || piece->getScale() <= 0.0f) return engine::Vec2();
        auto inLayer = [this](engine::Node* node) {
            return _layer->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2::ZERO));
        };
        const engine::Vec2 origin = inLayer(piece);
        const engine::Vec2 pivot = inLayer(piece->getCellsNode());
        engine::Vec2 first = inLayer(piece->getJewels().front()) - pivot;
        for (int t = 0; t < turns % 4; ++t) first = engine::Vec2(first.y, -first.x);
        return (pivot + first - origin) * (1.0f / piece->getScale());
    }

    // The piece position that puts the first square on the anchor's centre,
    // once the piece has made the move's turns (none once they are made).
    engine::Vec2 targetPosition(const AutoMove& move, int turnsLeft) const {
        return _layer->convertToJewelPos(move.anchor) -
               firstSquareOffset(_layer->getMode(move.holder), turnsLeft);
    }

    // The drag never takes a piece below its holder.
    bool reachable(const AutoMove& move) const {
        return targetPosition(move, move.turns).y >= _layer->getModePosition(move.holder).y;
    }

    // The finger's way from where it went down: the piece follows the whole
    // units the finger moved, times the drag factor, from its rest position
    // a lift above. Half a unit more in each moving direction keeps the
    // truncation to whole units on the wanted number.
    engine::Vec2 fingerOffset(const AutoMove& move, const engine::Vec2& rest) const {
        const engine::Vec2 origin = rest + engine::Vec2(0, _layer->getLift());
        const engine::Vec2 want = (targetPosition(move, 0) - origin) * (1.0f / _layer->getDragFactor());
        auto units = [](float v) {
            const float whole = std::round(v);
            return whole == 0.0f ? 0.0f : whole + (whole > 0 ? 0.5f : -0.5f);
        };
        return engine::Vec2(units(want.x), units(want.y));
    }

    // The lines the move would complete, on the board as the layer shows it:
    // the rows and columns of its squares that are full once it is placed.
    void predictLines(AutoMove& move) const {
        const int rows = uiData::engineRow, cols = uiData::engineCol;
        auto onBoard = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; };
        std::vector<char> full(static_cast<size_t>(rows * cols), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                full[static_cast<size_t>(r * cols + c)] = !_layer->isEmptyCell(r, c);
        for (const IntCoord& at : move.cells)
            if (onBoard(at.row, at.col)) full[static_cast<size_t>(at.row * cols + at.col)] = 1;
        std::vector<char> lineRows(static_cast<size_t>(rows), 0), lineCols(static_cast<size_t>(cols), 0);
        for (const IntCoord& at : move.cells) {
            if (!onBoard(at.row, at.col)) continue;
            bool row = true, col = true;
            for (int c = 0; c < cols && row; ++c) row = full[static_cast<size_t>(at.row * cols + c)] != 0;
            for (int r = 0; r < rows && col; ++r) col = full[static_cast<size_t>(r * cols + at.col)] != 0;
            if (row) lineRows[static_cast<size_t>(at.row)] = 1;
            if (col) lineCols[static_cast<size_t>(at.col)] = 1;
        }
        move.lines = static_cast<int>(std::count(lineRows.begin(), lineRows.end(), 1) +
                                      std::count(lineCols.begin(), lineCols.end(), 1));
        move.clearedCells = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                move.clearedCells +=
                    lineRows[static_cast<size_t>(r)] || lineCols[static_cast<size_t>(c)] ? 1 : 0;
    }

    void notify(Moment moment, const AutoMove& move) {
        if (_watcher) _watcher(moment, move);
    }

    GameLayer* _layer;  // not retained: the caller keeps the layer alive
    AutoPlayerRandom _random;
    Watcher _watcher;
    bool _turnsWithCoin = false;
};

}  // namespace testsupport

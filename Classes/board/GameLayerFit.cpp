// Where a shape fits on the board, the deals into the holders, and the grey
// of a held piece that fits nowhere.
#include <algorithm>

#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/ProduceModeAI.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"

namespace {

// Decides where shapes fit on the board and fills the holders from that. A fit test turns each
// square's offset, adds it to an anchor and asks whether the resulting cell is empty; the anchor
// search, the fit lists for the producer and the grey of held pieces all rest on it. A deal comes
// from the producer and may be replaced by a saved hand, then by the guide's hand. Pieces and
// their rotations live in parallel arrays indexed by holder, so both must change together.
const char* const kTag = "GameLayer";

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }

// A shape id a classic piece can be built from.
bool isKnownShape(int shapeId) {
    // Only the last two digits pick the table entry here: id 125 is judged by entry 25. The sign
    // is tested first because a negative value cast to size_t would turn huge.
    return shapeId >= 0 && static_cast<size_t>(shapeId % 100) < player()->shapes.size();
}

// At most one id per holder: positions past the last holder are dropped.
void keepHolders(std::vector<int>& hand, const char* what) {
    if (hand.size() <= static_cast<size_t>(GameLayer::kHolderCount)) return;
    ENGINE_LOGW(kTag, "%s holds %zu ids; the ones past holder %d are ignored", what, hand.size(),
                GameLayer::kHolderCount - 1);
    hand.resize(GameLayer::kHolderCount);
}

}  // namespace

void GameLayer::rotate_(int rotation, int& row, int& col) {
    // Copies are needed because row is overwritten before col is computed from it. At 90 the
    // offset (0, 2) becomes (2, 0) and (1, 0) becomes (0, -1); any angle other than 90, 180 or 270
    // leaves the offset unchanged.
    const int r = row, c = col;
    switch (rotation) {
        case 90:
            row = c;
            col = -r;
            break;
        case 180:
            row = -r;
            col = -c;
            break;
        case 270:
            row = -c;
            col = r;
            break;
        default:
            break;
    }
}

IntCoord GameLayer::newIntCoordByRotate(const IntCoord& first, int rotation, const RowColData& square) {
    int row = square.row, col = square.col;
    rotate_(rotation, row, col);
    // With anchor (4, 4), offset (0, 2) and rotation 270, the offset turns into (-2, 0) and the
    // cell is (2, 4).
    return IntCoord(first.row + row, first.col + col);
}

const std::vector<RowColData>& GameLayer::shapeOf(int shapeId) const {
    // Static, so the reference returned for an unknown id stays valid after the call.
    static const std::vector<RowColData> kNone;
    const std::vector<std::vector<RowColData>>& shapes = player()->shapes;
    if (shapeId < 0 || static_cast<size_t>(shapeId) >= shapes.size()) return kNone;
    return shapes[static_cast<size_t>(shapeId)];
}

bool GameLayer::canFillToMapIntCoord(IntCoord anchor, int shapeId, int rotation) const {
    const std::vector<std::vector<RowColData>>& shapes = player()->shapes;
    // No piece is ever built of a shape the table lacks.
    if (shapeId < 0 || static_cast<size_t>(shapeId) >= shapes.size()) return false;
    for (const RowColData& square : shapes[static_cast<size_t>(shapeId)]) {
        // A turned square can land outside the board, even at a negative row, so the test relies
        // on isEmptyCell refusing such cells.
        const IntCoord cell = newIntCoordByRotate(anchor, rotation, square);
        if (!isEmptyCell(cell)) return false;
    }
    return true;
}

void GameLayer::calculateCanFillToMapIntCoord(std::vector<IntCoord>& anchors, int shapeId,
                                              int rotation) const {
    // Anchors are appended and the list is never cleared, so a caller wanting only this piece's
    // places passes an empty one.
    if (!isGuideCompleted()) {
        // While the guide runs a piece fits only at the step's anchors.
        for (const std::pair<int, int>& at : guide()->getCurrentGuideStep().targetCells) {
            const IntCoord anchor(at.first, at.second);
            if (isEmptyCell(anchor) && canFillToMapIntCoord(anchor, shapeId, rotation))
                anchors.push_back(anchor);
        }
        return;
    }
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) {
            const IntCoord anchor(r, c);
            // The anchor is tested by itself because a shape need not contain the offset (0, 0);
            // without this, a piece could be anchored on an occupied cell.
            if (isEmptyCell(anchor) && canFillToMapIntCoord(anchor, shapeId, rotation))
                anchors.push_back(anchor);
        }
}

bool GameLayer::canFillToMapModeType(int shapeId, int rotation) const {
    std::vector<IntCoord> anchors;
    calculateCanFillToMapIntCoord(anchors, shapeId, rotation);
    return !anchors.empty();
}

void GameLayer::calculateCanFillToMapModeType(std::vector<int>& fitList, std::vector<int>& unfitList) const {
    const qor::RDStrategy* strategies =
        kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDStrategy>();
    // Both lists then stay as they came, and produceMode hands the producer two empty ones.
    if (!strategies) return;
    // Shapes are sorted by their unturned form only; one that would fit after a turn still lands
    // in unfitList.
    for (int id : strategies->getBaseModuleBlockId())
        (canFillToMapModeType(id, 0) ? fitList : unfitList).push_back(id);
}

void GameLayer::produceMode(bool restore) {
    const int emptyCells = getSpaceBlockCount();
    std::vector<int> fitList, unfitList;
    calculateCanFillToMapModeType(fitList, unfitList);
    // Always drawn, so the producer's state advances even when a saved or
    // guided hand replaces the deal.
    std::vector<int> deal = _produceModeAI->createModeVec(_score, emptyCells, fitList, unfitList);

    uiData* data = player();
    if (restore && data->hasModeRecord()) {
        std::vector<int> saved = data->ModeData;
        keepHolders(saved, "ModeData");
        for (int& id : saved)
            if (id < -1) {
                ENGINE_LOGW(kTag, "ModeData holds %d, no shape; its holder stays empty", id);
                id = -1;
            }
        // One known id is enough to keep the saved hand, with its -1 entries as empty holders. A
        // hand of nothing but -1 is refused, since it would leave the player without a piece.
        if (std::any_of(saved.begin(), saved.end(), isKnownShape))
            deal = saved;
        else
            ENGINE_LOGW(kTag, "ModeData names no shape of the table; a new hand is dealt");
    }
    // Runs after the restore, so a guide hand wins over a saved one.
    if (!isGuideCompleted()) {
        std::vector<int> hand = guide()->getCurrentModeVec();
        if (hand.empty()) {
            ENGINE_LOGW(kTag, "the guide step has no hand; the producer's deal stands");
        } else {
            deal = std::move(hand);
        }
        for (const std::pair<int, int>& at : guide()->getCurrentGrid()) {
            ObjJewel* cell = getJewel(at.first, at.second);
            if (!cell) continue;
            cell->setKind(1);
            cell->getMainSprite()->setVisible(true);
        }
    }
    keepHolders(deal, "the hand");
    if (deal.empty()) ENGINE_LOGW(kTag, "an empty deal: no piece dealt");
    // Holders past the end of a short deal are not touched and keep what they held. A restored
    // hand appears without animation.
    for (size_t i = 0; i < deal.size(); ++i) produceNewMode(static_cast<int>(i), deal[i], !restore);
    // Comes last because the grey depends on the guide's cells and on the new pieces with their
    // reset rotations.
    checkModeGrey();
}

void GameLayer::produceNewMode(int holder, int shapeId, bool animate) {
    if (holder < 0 || holder >= kHolderCount) return;
    // The old piece goes before the id is looked at, so a negative id is the way to empty a
    // holder.
    if (_modes[holder]) {
        _modes[holder]->removeFromParent();
        _modes[holder] = nullptr;
    }
    _modeRotations[holder] = 0;
    if (shapeId < 0) return;
    ObjMode* mode = ObjMode::create(shapeId, static_cast<short>(0));
    if (!mode) return;  // logged by the piece; the holder stays empty
    addChild(mode, 3);
    _modes[holder] = mode;
    mode->setPosition(_modePositions[holder]);
    // The scale set here equals the one the animation ends on; the tips are left alone on this
    // path.
    if (!animate) {
        mode->setScale(0.4f);
        return;
    }
    mode->setScale(0.0f);
    const int id = mode->getShapeId();
    auto showTips = [this, holder, id] {
        if (_useRotating && !isSquare(id) && _rotatingTips[holder]) _rotatingTips[holder]->setVisible(true);
        if (_useBomb && _bombTips[holder]) _bombTips[holder]->setVisible(true);
    };
    // Holders start 0.25 s apart: holder 2 waits 0.5 s, overshoots to 0.45 by 0.7 s and settles at
    // 0.4 by 0.78 s. Only then do its tips show.
    mode->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f * static_cast<float>(holder)), engine::ScaleTo::create(0.2f, 0.45f),
        engine::ScaleTo::create(0.08f, 0.4f), engine::CallFunc::create(showTips)));
}

bool GameLayer::checkModeGrey() {
    bool last = false;
    for (int k = 0; k < kHolderCount; ++k) {
        if (!_modes[k]) continue;
        const bool grey = !canFillToMapModeType(_modes[k]->getShapeId(), _modeRotations[k]);
        _modes[k]->setGrey(grey);
        // Overwritten by each filled holder, so the result speaks for the highest one: grey in
        // holder 0 and a fit in holder 2 give false. No early exit, as every piece needs its grey
        // refreshed. With no pieces the answer is false.
        last = grey;
    }
    return last;
}

int GameLayer::getSpaceBlockCount() const {
    int count = 0;
    // Cells are dereferenced unchecked, so _jewels must hold no null pointer when this runs.
    for (const std::vector<ObjJewel*>& row : _jewels)
        for (const ObjJewel* cell : row) count += cell->isEmpty() ? 1 : 0;
    return count;
}

int GameLayer::getValidModeCount() const {
    int count = 0;
    // Stops at kRegularHolders, while the grey check runs to kHolderCount.
    for (int k = 0; k < kRegularHolders; ++k) count += _modes[k] ? 1 : 0;
    return count;
}

int GameLayer::findModeVail() const {
    for (int k = 0; k < kRegularHolders; ++k)
        if (_modes[k]) return k;
    // Also the answer when no regular holder is filled, so 0 alone doesn't prove a piece is there;
    // getValidModeCount tells the two cases apart.
    return 0;
}

// produceNewMode withholds the rotating tip from these ids. They are positions in the shapes
// table, so reordering it would change which shapes are meant.
bool GameLayer::isSquare(int shapeId) { return shapeId == 0 || shapeId == 17 || shapeId == 25; }

bool GameLayer::isLine(int shapeId) {
    switch (shapeId) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 18:
        case 19:
        case 20:
        case 21:
            return true;
        default:
            return false;
    }
}

// Picking a held piece up, dragging it with its snap, landing preview and
// line highlight, and the release that places it or sends it back.
#include <cmath>

#include "app/CommonTools.h"
#include "board/GameLayer.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIManager.h"

namespace {

// Moving up and growing to full size both take this long, so they end together.
constexpr float kPickUpSeconds = 0.1f;
// With a prop armed, a finger that stays still this long picks the piece up; a release before that
// uses the prop.
constexpr float kArmedPickUpDelay = 0.5f;
constexpr float kReturnSeconds = 0.1f;

void playSound(const char* file) { kx::SingletonT<kx::SoundManager>::getInstance()->playSound(file); }

// The whole number nearest to v, halves away from zero.
int nearest(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

ObjMode* GameLayer::currentMode() const { return getMode(_currentHolder); }

void GameLayer::setTouchEnabled(bool enabled) {
    // A change of state drops the claim, since the release of the finger may not be delivered once
    // touch is off, and a claim left standing would refuse every later touch. A call that changes
    // nothing leaves the claim of a finger still down alone.
    if (enabled != isTouchEnabled()) _touchClaimed = false;
    Layer::setTouchEnabled(enabled);
}

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // One finger at a time: a second finger is refused while one is claimed.
    if (_touchClaimed) return false;
    // No piece is taken while one is turning, while the guide is busy or while the bomb is
    // swapping, since those steps are still working on the pieces.
    if (_rotating || _guideBusy || _replacing) return false;
    const engine::Vec2 at = touch->getLocation();
    int hit = -1;
    for (int k = 0; k < kHolderCount && hit < 0; ++k) {
        const engine::Size& size = _modeSizes[k];
        // The holder's position is its centre, so half the size is taken off to get the corner of
        // the area.
        const engine::Rect rect(_modePositions[k].x - size.width / 2, _modePositions[k].y - size.height / 2,
                                size.width, size.height);
        // A holder without a piece does not catch the touch. The loop stops at the first hit, so
        // the lower holder wins if two areas overlap.
        if (_modes[k] && rect.containsPoint(at)) hit = k;
    }
    if (hit < 0) return false;
    _currentHolder = hit;
    _touchClaimed = true;
    // While a step of the framework's tutorial shows, the touch is taken
    // without picking the piece up.
    if (getTeachIndex() >= 0) return true;
    if (_useRotating || _useBomb) {
        // A prop is armed: a short tap goes to the prop, a longer hold picks up.
        engine::Action* delayed =
            engine::Sequence::create(engine::DelayTime::create(kArmedPickUpDelay),
                                     engine::CallFunc::create([this, hit] { initTouchBegan(hit); }));
        // The tag lets a move, a release or a cancel find this action and stop it before it picks
        // the piece up.
        delayed->setTag(kDelayedPickUpTag);
        runAction(delayed);
    } else {
        initTouchBegan(hit);
    }
    return true;
}

void GameLayer::initTouchBegan(int holder) {
    ObjMode* mode = getMode(holder);
    // This is reached both from the delayed action and from the first move, so a second call for
    // the same touch must do nothing.
    if (_pickedUp || !mode) return;
    _pickedUp = true;
    // Dragging is measured from this point, which already has the lift, so the piece stays above
    // the finger and in view.
    _dragOrigin = mode->getPosition() + engine::Vec2(0, _lift);
    mode->stopAllActions();
    // The growth starts from 0.4, the size a piece has at rest; resetTouchedModePosition shrinks
    // it to the same value.
    mode->setScale(0.4f);
    engine::Action* move = engine::MoveTo::create(
        kPickUpSeconds, engine::Vec2(_modePositions[holder].x, _modePositions[holder].y + _lift));
    // Move and growth have separate tags so that dragging can end the move while the piece goes on
    // growing.
    move->setTag(kPickUpMoveTag);
    mode->runAction(move);
    engine::Action* grow = engine::Sequence::create(engine::ScaleTo::create(kPickUpSeconds, 1.0f),
                                                    engine::CallFunc::create([this, mode] {
                                                        // The moving state begins only when the growth has
                                                        // finished; until then _pickedUp alone tells that
                                                        // the piece is away.
                                                        mode->setMovingState();
                                                        if (isGuideCompleted() && _fingerTip)
                                                            _fingerTip->setVisible(false);
                                                    }));
    grow->setTag(kPickUpScaleTag);
    mode->runAction(grow);
    mode->runShadowAction();
    // Order 9 puts the dragged piece over the tips at 4 and the resting pieces at 3, but under the
    // hammer's skeleton at 11.
    reorderChild(mode, 9);
    showLastOneTips();
    // The tips mark pieces at rest, so this holder's are hidden while its piece is away;
    // refreshHolderTips decides about them again after a rejected drop.
    if (_rotatingTips[holder]) _rotatingTips[holder]->setVisible(false);
    if (_bombTips[holder]) _bombTips[holder]->setVisible(false);
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (_guideBusy || getTeachIndex() >= 0) return;
    const engine::Vec2 delta = touch->getLocation() - touch->getStartLocation();
    // The cast drops the fraction toward zero, so a shift of 0.9 and -0.6 counts as no movement,
    // and a slightly trembling finger can still make a tap.
    const int dx = static_cast<int>(delta.x), dy = static_cast<int>(delta.y);
    // The finger has not yet moved a whole unit away from where it started.
    if (dx == 0 && dy == 0) return;
    ObjMode* mode = currentMode();
    if (!mode) return;
    // A real movement settles that this is a drag, so the wait is cancelled and the piece is
    // picked up at once, even with a prop armed.
    stopActionByTag(kDelayedPickUpTag);
    if (!_pickedUp) initTouchBegan(_currentHolder);

    // The piece floats a lift above the finger and never below its holder.
    engine::Vec2 position(_dragOrigin.x + _dragFactor * static_cast<float>(dx),
                          _dragOrigin.y + _dragFactor * static_cast<float>(dy));
    // Keeps the piece from being dragged under the holder it came from.
    if (position.y < _modePositions[_currentHolder].y) position.y = _modePositions[_currentHolder].y;
    // Without this the pick-up move would still run and overwrite the position set on the next
    // line.
    mode->stopActionByTag(kPickUpMoveTag);
    mode->setPosition(position);

    // The last preview has to go before the new one is worked out, because isRowFull and isColFull
    // count a visible shadow as a filled cell and old shadows would complete lines that are not
    // there.
    clearHighlight();
    clearColorShadow();
    // The order matters: checkIsIn sets the snapped cell, setJewelsShadow puts shadows there, and
    // the line check reads those shadows.
    if (checkIsIn()) {
        setJewelsShadow();
        checkDisLinesAndSetHightlight(false);
    }
}

void GameLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Released before any early return, or the next touch would be refused.
    _touchClaimed = false;
    if (_guideBusy) return;
    if (_useRotating) {
        stopActionByTag(kDelayedPickUpTag);
        // Not picked up means that the finger neither moved nor stayed long enough, so this is a
        // tap and the coin turns the piece. The piece stays in its holder and nothing is dropped.
        if (!_pickedUp) {
            rotateMode(_currentHolder);
            _pickedUp = false;
            checkModeGrey();
            showGuideTip();
            playSound("sounds/spin.mp3");
            if (_currentHolder >= 0 && _rotatingTips[_currentHolder])
                kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(
                    _rotatingTips[_currentHolder], kTipActionId, -1);
            return;
        }
    } else if (_useBomb) {
        stopActionByTag(kDelayedPickUpTag);
        if (!_pickedUp) {
            // The swap starts first and the bomb is paid for just after it; replaceMode itself
            // does not touch the count.
            replaceMode(_currentHolder);
            _pickedUp = false;
            checkModeGrey();
            kx::SingletonT<uiData>::getInstance()->addBombCount(-1, true);
            kx::SingletonT<kx::UIManager>::getInstance()->callUIRefreshFunctionsWithName("UseBombCallBack",
                                                                                         true);
            playSound("sounds/spin.mp3");
            if (_currentHolder >= 0 && _bombTips[_currentHolder])
                kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(
                    _bombTips[_currentHolder], kTipActionId, -1);
            return;
        }
    }
    // A release of a picked-up piece is a drop, whether or not a prop is armed.
    fillToMap();
    _pickedUp = false;
}

void GameLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // The system took the finger: no delayed pick-up after it left, and the
    // piece goes back as from a rejected drop, without the drop's sound.
    _touchClaimed = false;
    // A pick-up still waiting would otherwise fire later and lift a piece with no finger on it.
    stopActionByTag(kDelayedPickUpTag);
    clearHighlight();
    clearColorShadow();
    if (_pickedUp && currentMode()) rejectDrop(false);
    _pickedUp = false;
}

bool GameLayer::fitsAtSnappedCell(ObjMode* mode) const {
    const int rotation = getModeRotation(_currentHolder);
    const bool guided = !isGuideCompleted();
    for (const RowColData& square : shapeOf(mode->getShapeId())) {
        const IntCoord cell = newIntCoordByRotate(_snappedCell, rotation, square);
        // The empty test comes first, so the hint is looked up only for a cell that has passed it.
        // One square that fails is enough to refuse the place.
        if (!isEmptyCell(cell)) return false;
        // While the guide runs a drop needs the hint under every square.
        if (guided && !getJewel(cell)->getHintSprite()->isVisible()) return false;
    }
    return true;
}

// Finds the cell under the piece, stores it in _snappedCell and tells whether the piece fits
// there, trying one neighbouring cell if not. The shadows, the line check and the bomb work from
// that stored cell, so use it only after a true result.
bool GameLayer::checkIsIn() {
    // Reset first, so that a test that ends early does not leave the cell of an earlier one.
    _snappedCell = IntCoord(0, 0);
    ObjMode* mode = currentMode();
    if (!mode) return false;
    if (mode->getJewels().empty()) return true;
    // The piece is located by its first square; the others follow from the shape and the stored
    // turn.
    const engine::Vec2 p = mode->getJewels().front()->convertToWorldSpace(engine::Vec2::ZERO);
    const double x0 = p.x, y0 = p.y;
    // Rounds to the closest column centre: 1.67 cells from the first centre gives column 2, and
    // 1.4 gives column 1. Anything that rounds off the board ends the test without a retry.
    const int col = nearest((x0 - uiData::engineStarX) / uiData::engineSpaceW);
    if (col < 0 || col >= uiData::engineCol) return false;
    // Rows count downward while y grows upward, so the difference is taken the other way round
    // than for the column.
    const int row = nearest((uiData::engineStarY - y0) / uiData::engineSpaceH);
    if (row < 0 || row >= uiData::engineRow) return false;
    _snappedCell = IntCoord(row, col);
    if (fitsAtSnappedCell(mode)) return true;

    // One retry a cell toward where the square really is, when it sits more
    // than a quarter cell off the centre found.
    const double yc = uiData::engineStarY - row * uiData::engineSpaceH;
    const double xc = uiData::engineStarX + col * uiData::engineSpaceW;
    const double dv = std::fabs(y0 - yc), dh = std::fabs(x0 - xc);
    // The cell width serves as the measure in both directions, and the division drops the
    // fraction: a width of 70 gives 17.
    const int q = uiData::engineSpaceW / 4;
    auto moveCol = [&] { _snappedCell.col += (x0 - xc < 0) ? -1 : 1; };
    // A piece above the centre found moves one row up, which is the smaller row number.
    auto moveRow = [&] { _snappedCell.row += (y0 - yc >= 0) ? -1 : 1; };
    // Only one axis is moved, the one with the larger offset. With a quarter of 17, a square 20 to
    // the right and 5 up tries the next column; one 10 to the right and 5 up stays, and the last
    // test then refuses the same cell again.
    if (dv < dh) {
        if (dh > q)
            moveCol();
        else if (dv > q)
            moveRow();
    } else {
        if (dv > q)
            moveRow();
        else if (dh > q)
            moveCol();
    }
    return fitsAtSnappedCell(mode);
}

void GameLayer::setJewelsShadow() {
    ObjMode* mode = currentMode();
    if (!mode) return;
    const int rotation = getModeRotation(_currentHolder);
    const int color = mode->getColor();
    for (const RowColData& square : shapeOf(mode->getShapeId())) {
        ObjJewel* cell = getJewel(newIntCoordByRotate(_snappedCell, rotation, square));
        if (!cell) break;
        // The piece's colours are written into the board cell itself. clearColorShadow hides only
        // the shadow, so these colours remain in the cell afterwards.
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->getShadowSprite()->setVisible(true);
    }
}

// A cell counts as filled if it has a block or shows a shadow, so the answer is for the board as
// it would be after the drop. The shadows must therefore be up to date.
bool GameLayer::isRowFull(int row) const {
    if (row < 0 || row >= static_cast<int>(_jewels.size())) return false;
    for (const ObjJewel* cell : _jewels[row])
        if (cell->isEmpty() && !cell->getShadowSprite()->isVisible()) return false;
    return true;
}

bool GameLayer::isColFull(int col) const {
    if (col < 0 || col >= uiData::engineCol || _jewels.empty()) return false;
    for (const std::vector<ObjJewel*>& row : _jewels) {
        // A row too short to reach this column means that the column is not full.
        if (col >= static_cast<int>(row.size())) return false;
        const ObjJewel* cell = row[col];
        if (cell->isEmpty() && !cell->getShadowSprite()->isVisible()) return false;
    }
    return true;
}

// Serves both the preview and the real drop. With mark false it only highlights; with mark true it
// records the full lines and marks their cells for clearing. Only lines that pass through a square
// of the piece are looked at, as no other line can be completed by it.
bool GameLayer::checkDisLinesAndSetHightlight(bool mark) {
    // Both sets are emptied even for a preview, so their contents last only until the next call.
    _fullRows.clear();
    _fullCols.clear();
    ObjMode* mode = currentMode();
    if (!mode) return false;
    const int rotation = getModeRotation(_currentHolder);
    const int color = mode->getColor();
    bool any = false;
    // The highlight of a line the drop would complete: the piece's square,
    // and the line's existing blocks in the piece's colour.
    auto highlight = [&](const RowColData& square, const IntCoord& at, const std::vector<ObjJewel*>& line) {
        mode->setJewelHighLight(square.row, square.col, true);
        // Each completing square overwrites the anchor, so effects start at the last one found.
        _effectAnchor = at;
        for (ObjJewel* cell : line) {
            // Cells under the piece's shadow are skipped, since the piece's own square is
            // highlighted instead.
            if (cell->getShadowSprite()->isVisible()) continue;
            cell->setHighlightSprite(color);
            cell->getHighlight()->setVisible(true);
        }
    };
    for (const RowColData& square : shapeOf(mode->getShapeId())) {
        const IntCoord at = newIntCoordByRotate(_snappedCell, rotation, square);
        if (!getJewel(at)) continue;
        std::vector<ObjJewel*> row = _jewels[at.row];
        std::vector<ObjJewel*> col;
        for (const std::vector<ObjJewel*>& r : _jewels) col.push_back(r[at.col]);
        if (isRowFull(at.row)) {
            any = true;
            if (mark) {
                // Several squares of a piece can lie in the same row; the set keeps that row once,
                // and marking its cells again changes nothing.
                _fullRows.insert(at.row);
                for (ObjJewel* cell : row) cell->setClearMark(true);
            } else {
                highlight(square, at, row);
            }
        }
        if (isColFull(at.col)) {
            any = true;
            if (mark) {
                _fullCols.insert(at.col);
                for (ObjJewel* cell : col) cell->setClearMark(true);
            } else {
                highlight(square, at, col);
            }
        }
    }
    return any;
}

void GameLayer::clearHighlight() {
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->getHighlight()->setVisible(false);
    if (ObjMode* mode = currentMode()) {
        for (ObjJewel* square : mode->getJewels()) {
            square->getHighlight()->setVisible(false);
            // The preview may have changed the highlight picture, so each square of the piece gets
            // the one of its own colour back.
            square->setHighlightSprite(square->getColor());
        }
    }
}

void GameLayer::clearColorShadow() {
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->getShadowSprite()->setVisible(false);
}

void GameLayer::rejectDrop(bool sound) {
    const int holder = _currentHolder;
    if (sound && holder != 3) playSound("sounds/block_pickup.mp3");
    // The drop counts as in progress until the piece is back in its holder; the callback below
    // ends it. That callback runs only if the holder has a piece, so callers must make sure of it.
    setDropInProgress(true);
    _isGameOver = checkGameOver();
    resetTouchedModePosition(false, holder, [this, holder] {
        afterFillToMap();
        refreshHolderTips(holder);
        setDropInProgress(false);
    });
}

void GameLayer::refreshHolderTips(int holder) {
    ObjMode* mode = getMode(holder);
    if (holder < 0 || holder >= kHolderCount) return;
    // Shows the tip under the same conditions as setRotatingTip: coin armed, a piece present and
    // not a square.
    if (_rotatingTips[holder])
        _rotatingTips[holder]->setVisible(_useRotating && mode && !isSquare(mode->getShapeId()));
    if (_bombTips[holder]) _bombTips[holder]->setVisible(_useBomb && mode);
}

// Sends the piece back to its holder at resting size and then runs the callback. With an empty
// holder it returns without calling it. An immediate return uses the same sequence with a time of
// zero.
void GameLayer::resetTouchedModePosition(bool immediate, int holder, std::function<void()> callback) {
    ObjMode* mode = getMode(holder);
    if (!mode) return;
    // Ends the pick-up actions too; a growth still running would work against the shrinking and
    // set the moving state at its end.
    mode->stopAllActions();
    const float seconds = immediate ? 0.0f : kReturnSeconds;
    // The moving state is reset before the callback runs, so code called from there finds a piece
    // at rest.
    mode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(seconds, 0.4f),
                              engine::MoveTo::create(seconds, _modePositions[holder])),
        engine::CallFunc::create([mode] { mode->resetMovingState(); }),
        engine::CallFunc::create([callback = std::move(callback)] {
            if (callback) callback();
        })));
    mode->resetShadowAction();
    // Back to the resting order, which lies under the tips at 4.
    reorderChild(mode, 3);
}

void GameLayer::runFingerMoveAction(const engine::Vec2& from, const engine::Vec2& to) {
    if (!_fingerTip) return;
    _fingerTip->stopAllActions();
    _fingerTip->setPosition(from);
    _fingerTip->setOpacity(0);
    engine::Node* finger = _fingerTip;
    // One round takes 2 s: a pause of 0.4, a fade-in of 0.1 and a move of 1.5. The fade-out begins
    // 1.4 s into the move and ends with it, so the jump back to the start is not seen. Without
    // that jump each round would begin where the last one ended.
    _fingerTip->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::FadeIn::create(0.1f),
        engine::Spawn::create(
            engine::MoveBy::create(1.5f, to - from),
            engine::Sequence::create(engine::DelayTime::create(1.4f), engine::FadeOut::create(0.1f))),
        engine::CallFunc::create([finger, from] { finger->setPosition(from); }))));
}

void GameLayer::runFingerTouchAction(const engine::Vec2& at) {
    if (!_fingerTip) return;
    // Ends a drag loop that may still be running, which would otherwise keep moving the finger
    // away from this spot.
    _fingerTip->stopAllActions();
    _fingerTip->setPosition(at);
    // Swells to 1.2 and back to 1.0 in one second, so every round starts at the normal size.
    _fingerTip->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f))));
}

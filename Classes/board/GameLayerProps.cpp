// The props of the classic board: the rotating coin turns a held piece by a
// quarter turn, the bomb swaps a held piece for one that fits, and the hammer
// drops every block to the bottom of its column and clears the rows that
// become full. Also the tips over the holders and the "last one" hints.
//
// The counts live in the player data; the HUD offers a prop only while its
// count allows, so nothing here checks them.
#include <cstdlib>
#include <memory>

#include "app/CommonTools.h"
#include "board/GameLayer.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"

namespace {

const char* const kTag = "GameLayer";
constexpr const char* kRotatingTipPicture = "img/change.png";
constexpr const char* kBombTipPicture = "img/bomb.png";
// The bomb's swap in replaceMode plays this skeleton and animation as well as the hammer, so
// changing either name changes both props.
constexpr const char* kHammerSkeleton = "hammer";
constexpr const char* kHammerAnimation = "zhongli";
// Compared with the name of each event the skeleton fires while the hammer plays; only the
// matching one triggers the strike.
constexpr const char* kHammerStrikeEvent = "bomb";
constexpr int kTipZ = 4;
constexpr int kFallingCopyZ = 1;
constexpr int kHammerZ = 11;
constexpr int kBombAnimationZ = 3;
constexpr int kAppearActionId = 43;  // editor action: a new piece appears in its holder
// The old piece leaves its holder this long into the bomb's animation; the
// new one arrives when the animation ends.
constexpr float kBombRemoveDelay = 1.0f;
// Both passes of the hammer's fall use this time; the first pass puts a hop in front of it.
constexpr float kFallSeconds = 0.2f;
constexpr float kRowCheckDelay = 0.4f;
constexpr float kFollowUpDelay = 0.2f;

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
void playSound(const char* file) { kx::SingletonT<kx::SoundManager>::getInstance()->playSound(file); }

bool isHolder(int holder) { return holder >= 0 && holder < GameLayer::kHolderCount; }

// The points of n rows cleared by the hammer, before the combo bonus.
int hammerRowPoints(int rows) {
    // One row gives 10 points, two give 20, and from three up the value of a row grows: 60, 120,
    // 200, then 50 a row, so six rows give 300. Zero or fewer rows give 0.
    switch (rows) {
        case 1:
        case 2:
            return 10 * rows;
        case 3:
            return 60;
        case 4:
            return 120;
        case 5:
            return 200;
        default:
            return rows > 5 ? 50 * rows : 0;
    }
}

// The bonus starts with the second clear in a row: a combo of 2 adds 10, of 3 adds 20, and 0 or 1
// adds nothing.
int comboBonus(int combo) { return combo >= 2 ? 10 * combo - 10 : 0; }

}  // namespace

// --- tips -----------------------------------------------------------------------

void GameLayer::addRotatingAni() {
    // A tip from an earlier call is removed before its slot is reused, so calling this again does
    // not stack sprites. The slot is set to null before the picture is loaded, so a missing
    // picture leaves a null that the methods below test for.
    for (int k = 0; k < kHolderCount; ++k) {
        if (_rotatingTips[k]) _rotatingTips[k]->removeFromParent();
        _rotatingTips[k] = nullptr;
        engine::Sprite* tip = engine::Sprite::create(kRotatingTipPicture);
        if (!tip) {
            ENGINE_LOGW(kTag, "no picture \"%s\"; holder %d shows no rotating-coin tip", kRotatingTipPicture,
                        k);
            continue;
        }
        tip->setPosition(_modePositions[k]);
        // The tip stays hidden but keeps turning from here on; showing it later only flips its
        // visibility and never has to start an action.
        tip->setVisible(false);
        tip->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
        addChild(tip, kTipZ);
        _rotatingTips[k] = tip;
    }
}

// Follows the same steps as addRotatingAni, so it too can be called again and leaves null for a
// holder whose picture is missing.
void GameLayer::addBombAni() {
    for (int k = 0; k < kHolderCount; ++k) {
        if (_bombTips[k]) _bombTips[k]->removeFromParent();
        _bombTips[k] = nullptr;
        engine::Sprite* tip = engine::Sprite::create(kBombTipPicture);
        if (!tip) {
            ENGINE_LOGW(kTag, "no picture \"%s\"; holder %d shows no bomb tip", kBombTipPicture, k);
            continue;
        }
        tip->setPosition(_modePositions[k]);
        tip->setVisible(false);
        // The tip swings 30 degrees out and back in 0.6 s, so each round ends at the angle it
        // began with and the swing does not drift.
        tip->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.3f, 30.0f), engine::RotateBy::create(0.3f, -30.0f))));
        addChild(tip, kTipZ);
        _bombTips[k] = tip;
    }
}

// Returns null both for a holder out of range and for one whose picture could not be loaded, so
// callers must test the result.
engine::Node* GameLayer::getRotatingTip(int holder) const {
    return isHolder(holder) ? _rotatingTips[holder] : nullptr;
}

engine::Node* GameLayer::getBombTip(int holder) const {
    return isHolder(holder) ? _bombTips[holder] : nullptr;
}

// The tips are only hidden, not removed, so arming the coin again can show the same sprites.
void GameLayer::clearRotatingTips() {
    for (engine::Node* tip : _rotatingTips)
        if (tip) tip->setVisible(false);
}

void GameLayer::clearBombTips() {
    for (engine::Node* tip : _bombTips)
        if (tip) tip->setVisible(false);
}

// Arming shows the tip over every piece that rests in its holder, squares
// included (they only lose theirs when dealt or sent back).
void GameLayer::showRotatingTips() {
    if (!_useRotating) return;
    for (int k = 0; k < kHolderCount; ++k) {
        // The test on _pickedUp is needed beside isMoving(): a piece just picked up enters its
        // moving state only when its growth in initTouchBegan ends, and in that gap it has already
        // left its holder.
        const bool resting = _modes[k] && !_modes[k]->isMoving() && !(_pickedUp && k == _currentHolder);
        if (_rotatingTips[k]) _rotatingTips[k]->setVisible(resting);
    }
}

void GameLayer::showBombTips() {
    // Like its rotating twin this relies on the armed flag, so the flag has to be set before the
    // call or nothing is shown.
    if (!_useBomb) return;
    for (int k = 0; k < kHolderCount; ++k) {
        const bool resting = _modes[k] && !_modes[k]->isMoving() && !(_pickedUp && k == _currentHolder);
        if (_bombTips[k]) _bombTips[k]->setVisible(resting);
    }
}

void GameLayer::setRotatingTip(int holder, bool show) {
    if (!isHolder(holder) || !_rotatingTips[holder]) return;
    // Passing true is only a request: the tip appears when the coin is armed and the holder has a
    // piece other than a square, whose look a quarter turn would not change. Passing false hides
    // it in every case.
    _rotatingTips[holder]->setVisible(show && _useRotating && _modes[holder] &&
                                      !isSquare(_modes[holder]->getShapeId()));
}

void GameLayer::setBombTip(int holder, bool show) {
    if (!isHolder(holder) || !_bombTips[holder]) return;
    // Squares are not excluded here, since the bomb can swap any shape.
    _bombTips[holder]->setVisible(show && _useBomb && _modes[holder]);
}

// --- arming ---------------------------------------------------------------------

void GameLayer::clearModeRotation() {
    // Stopping a turn under way also ends its "turning" state, whose end
    // callback will not come.
    for (ObjMode* mode : _modes)
        if (mode) mode->clearRotation();
    // The stored turns go back to zero together with the pieces themselves. If only one of the two
    // were reset, the angle kept for a piece would no longer match the way it is drawn.
    _modeRotations.fill(0);
    _rotating = false;
}

// Arming sets the flag first because showRotatingTips returns early without it, and reports to the
// mirror only when both flags are final. Disarming also turns every held piece back to its
// unturned state, so a turn that was not followed by a drop is lost.
void GameLayer::setUseRotating(bool armed) {
    if (armed) {
        _useRotating = true;
        showRotatingTips();
        // At most one prop is armed.
        _useBomb = false;
        clearBombTips();
        if (_armedMirror) _armedMirror(_useRotating, _useBomb);
        return;
    }
    _useRotating = false;
    if (_armedMirror) _armedMirror(_useRotating, _useBomb);
    clearRotatingTips();
    clearModeRotation();
    // The grey check comes after the turns are cleared, so it runs on the pieces as they now
    // stand.
    checkModeGrey();
    clearLastOneTips();
}

// Arming sets the bomb's flag, shows its tips and then disarms the coin. That last call leaves
// _useBomb alone and reports to the mirror again, so the mirror ends with the coin off and the
// bomb on. It also takes back any turns made with the coin.
void GameLayer::setUseBomb(bool armed) {
    _useBomb = armed;
    if (_armedMirror) _armedMirror(_useRotating, _useBomb);
    if (!armed) {
        // Disarming ends here and does not touch the coin, so setUseBomb(false) leaves an armed
        // coin armed.
        clearBombTips();
        return;
    }
    showBombTips();
    setUseRotating(false);
}

// --- the rotating coin ----------------------------------------------------------

void GameLayer::rotateMode(int holder) {
    if (!isHolder(holder)) {
        ENGINE_LOGW(kTag, "no holder %d to turn a piece in", holder);
        return;
    }
    ObjMode* mode = _modes[holder];
    if (!mode) return;
    // The angle wraps after four quarter turns: 270 + 90 gives 360, which is stored as 0. The
    // action is given this total angle and not the step of 90.
    _modeRotations[holder] = (_modeRotations[holder] + 90) % 360;
    // The two callbacks bracket the turn with _rotating. While it is true onTouchBegan refuses
    // touches, so the piece cannot be picked up or turned again in the middle of a turn.
    mode->runRotateAction(
        static_cast<float>(_modeRotations[holder]), [this] { _rotating = true; },
        [this] { _rotating = false; });
}

// --- the bomb -------------------------------------------------------------------

void GameLayer::replaceMode(int holder) {
    if (!isHolder(holder)) {
        ENGINE_LOGW(kTag, "no holder %d to use the bomb on", holder);
        return;
    }
    // An empty holder must return before _replacing is set, because only the replace step below
    // clears that flag, and onTouchBegan refuses every touch while it is true.
    if (!_modes[holder]) return;
    _replacing = true;

    // The old piece leaves once: at 1.0 s, or at the animation's end when that
    // comes first, so the delayed removal can never take the new piece.
    engine::RefPtr<ObjMode> old(_modes[holder]);
    // The flag is shared because removeOld is copied into the delayed action and into replace. A
    // plain bool captured by value would give each copy its own, and the removal could run twice.
    auto removed = std::make_shared<bool>(false);
    auto removeOld = [this, holder, old, removed] {
        if (*removed) return;
        *removed = true;
        // If the holder no longer has the piece the bomb was used on, there is nothing left here
        // to remove, and whatever sits there now is kept.
        if (_modes[holder] != old.get()) return;
        old->removeFromParent();
        _modes[holder] = nullptr;
        // The turn belonged to the old piece; without this the new one would start with a turn
        // stored for it.
        _modeRotations[holder] = 0;
    };
    // This is the single end of every path, with or without an animation. It lets touches in
    // again, makes sure the old piece is gone, fills the holder and saves. Calling removeOld first
    // matters when the animation was shorter than the delay.
    auto replace = [this, holder, removeOld] {
        _replacing = false;
        removeOld();
        // The old piece is out by now, so this holds when it was the last one in holders 0 to 2.
        // Then a hand is dealt in the usual way; otherwise only this holder is filled.
        if (!_modes[0] && !_modes[1] && !_modes[2]) {
            produceMode(false);
        } else {
            std::vector<int> fitList, unfitList;
            calculateCanFillToMapModeType(fitList, unfitList);
            // Picks at random among the shapes that fit the board now. When none fits the list is
            // empty, and shape 0 is taken, which also avoids a modulo by zero.
            const int id = fitList.empty() ? 0 : fitList[static_cast<size_t>(std::rand()) % fitList.size()];
            produceNewMode(holder, id, false);
            if (ObjMode* mode = _modes[holder]) {
                // The piece starts fully transparent so that it is not seen at full strength
                // before the appear action takes over.
                mode->setOpacity(0);
                kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(
                    mode, kAppearActionId, -1);
            }
            // These calls come after the new piece is in its slot, since both tips look at the
            // piece there to decide whether to show.
            setRotatingTip(holder, true);
            setBombTip(holder, true);
            checkModeGrey();
        }
        // The bomb is spent and saved already; the swapped hand is saved too.
        saveGameData(false);
    };

    kx::Spine* animation = kx::Spine::create(kHammerSkeleton, "");
    if (!animation) {
        ENGINE_LOGW(kTag, "no skeleton \"%s\"; the bomb swaps the piece at once", kHammerSkeleton);
        replace();
        return;
    }
    animation->setPosition(_modePositions[holder]);
    addChild(animation, kBombAnimationZ);
    if (!animation->setAnimation(0, kHammerAnimation, false)) {
        ENGINE_LOGW(kTag, "skeleton \"%s\" has no animation \"%s\"; the bomb swaps the piece at once",
                    kHammerSkeleton, kHammerAnimation);
        // The skeleton was already added to the layer, so it has to be taken off before the swap
        // is done without it.
        animation->removeFromParent();
        replace();
        return;
    }
    // The delay runs on the layer and not on the skeleton, so it still fires when the animation
    // has ended and been removed. By then the shared flag makes it do nothing.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBombRemoveDelay),
                                       engine::CallFunc::create(removeOld)));
    // The swap runs before the skeleton is removed, because this listener belongs to the skeleton
    // and should have finished its work before its owner goes.
    animation->setCompleteListener([animation, replace](kx::Spine::TrackEntry*) {
        replace();
        animation->removeFromParent();
    });
}

// --- the hammer -----------------------------------------------------------------

void GameLayer::setUseHummer() {
    // Touch goes off first: a strike that comes at once (no animation) may
    // give it back at once, and must not be overruled.
    setAllTouchEnable(false);
    // The strike is handed over as a callback so that the blocks fall at the animation's strike
    // and not at the tap. Touch stays off until the falling has run its course.
    addHammerEffect([this] {
        hammerFallsJewels(false);
        playSound("sounds/hammer.mp3");
    });
    clearRotatingTips();
    clearBombTips();
    // Using the hammer puts the other two props away; held pieces that were turned go back to
    // their unturned state.
    setUseRotating(false);
    setUseBomb(false);
    // The count drops when the hammer is used, whatever becomes of the animation.
    player()->addHammerCount(-1, true);
}

void GameLayer::addHammerEffect(std::function<void()> strike) {
    // The strike can be asked for by the skeleton's event and again by the end of the animation.
    // Both listeners hold a copy of the closure, so they share this flag and the strike runs once.
    auto struck = std::make_shared<bool>(false);
    auto once = [strike = std::move(strike), struck] {
        if (*struck) return;
        *struck = true;
        if (strike) strike();
    };
    kx::Spine* animation = kx::Spine::create(kHammerSkeleton, "");
    if (!animation) {
        ENGINE_LOGW(kTag, "no skeleton \"%s\"; the hammer strikes at once", kHammerSkeleton);
        once();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The visible area need not start at zero, so its origin is added to half its size to get the
    // centre.
    animation->setPosition(director->getVisibleOrigin() +
                           engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(animation, kHammerZ);
    if (!animation->setAnimation(0, kHammerAnimation, false)) {
        ENGINE_LOGW(kTag, "skeleton \"%s\" has no animation \"%s\"; the hammer strikes at once",
                    kHammerSkeleton, kHammerAnimation);
        animation->removeFromParent();
        once();
        return;
    }
    animation->setEventListener([once](kx::Spine::TrackEntry*, const engine::skeleton::Event* event) {
        if (event && event->name == kHammerStrikeEvent) once();
    });
    // An animation that ends without its strike event strikes as it ends.
    animation->setCompleteListener([animation, once](kx::Spine::TrackEntry*) {
        once();
        animation->removeFromParent();
    });
}

// Works in two passes. The first, with followUp false, makes every block hop and fall and leads to
// the row check; the second closes the gaps left by cleared rows and only gives touch back. In
// both, the cells change at once while flying copies show the movement.
void GameLayer::hammerFallsJewels(bool followUp) {
    const int rows = static_cast<int>(_jewels.size());
    bool any = false;
    for (int c = 0; c < uiData::engineCol; ++c) {
        // Bottom up: the blocks below are already stacked when a block falls.
        for (int r = rows - 1; r >= 0; --r) {
            // Rows may hold fewer cells than the board has columns, so the index is checked before
            // use.
            if (c >= static_cast<int>(_jewels[r].size())) continue;
            ObjJewel* source = _jewels[r][c];
            if (source->isEmpty()) continue;
            any = true;
            // Holds the row of the nearest block beneath, or the row count when the column is
            // clear to the bottom; the target is the cell just above it. With ten rows, a block in
            // row 3 over one in row 8 goes to row 7. A block that already rests gets its own cell
            // as target.
            int below = rows;
            for (int rr = r + 1; rr < rows; ++rr)
                if (!_jewels[rr][c]->isEmpty()) {
                    below = rr;
                    break;
                }
            ObjJewel* target = _jewels[below - 1][c];

            // The copy is made before the source is emptied, so that it still has the look of the
            // block.
            ObjJewel* copy = source->clone();
            // Kind and colour are read first because source and target are the same cell when the
            // block already rests. Emptying the source and then writing the target puts such a
            // block back unchanged.
            const int kind = source->getKind(), color = source->getColor();
            source->setKind(-1);
            source->getMainSprite()->setVisible(false);
            target->setKind(kind);
            target->setColor(color);
            target->setSpriteColor(color);
            target->setShowColor(color);
            // The target already counts as filled, which the blocks above need to stack on it, but
            // its picture stays hidden until the copy lands. Otherwise the block would be seen in
            // two places.
            target->getMainSprite()->setVisible(false);

            // A row cleared while the copy flies leaves the target empty:
            // then the landing shows nothing there.
            std::function<void()> land = [this, target, followUp] {
                if (!target->isEmpty()) target->getMainSprite()->setVisible(true);
                if (followUp)
                    setAllTouchEnable(true);
                else
                    delaycheckRowAni();
                checkModeGrey();
            };
            // Without a copy there is no flight, so the landing is done right away; skipping it
            // would leave the block's picture hidden.
            if (!copy) {
                land();
                continue;
            }
            copy->setPosition(source->getPosition());
            addChild(copy, kFallingCopyZ);
            const engine::Vec2 to = target->getPosition();
            if (followUp) {
                // The landing comes before the copy removes itself, so the real block is showing
                // when the copy disappears.
                copy->runAction(engine::Sequence::create(engine::MoveTo::create(kFallSeconds, to),
                                                         engine::CallFunc::create(land),
                                                         engine::RemoveSelf::create()));
            } else {
                // Lower rows hop shorter and less high, so they start to fall first: row 0 hops
                // for 0.5 s to a height of 70, row 9 for 0.23 s to 43.
                const float hop = 0.5f - 0.03f * static_cast<float>(r);
                const float height = 70.0f - 3.0f * static_cast<float>(r);
                copy->runAction(
                    engine::Sequence::create(engine::JumpTo::create(hop, source->getPosition(), height, 1),
                                             engine::MoveTo::create(kFallSeconds, to),
                                             engine::CallFunc::create(land), engine::RemoveSelf::create()));
            }
        }
    }
    // On a board without blocks nothing lands, so no landing could give touch back and it is done
    // here.
    if (any)
        playSound("sounds/hammer_drop.mp3");
    else
        setAllTouchEnable(true);
    // The cells already hold their final places while the copies are in the air, so the save
    // records the board after the fall.
    saveGameData(false);
}

void GameLayer::delaycheckRowAni() {
    // The wait lets a landed block be seen before its row goes. When no row is full the hammer is
    // done and touch returns; otherwise the second fall follows.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kRowCheckDelay), engine::CallFunc::create([this] {
                                     if (checkEraseRow())
                                         delayfallsJewelsAni();
                                     else
                                         setAllTouchEnable(true);
                                 })));
}

void GameLayer::delayfallsJewelsAni() {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kFollowUpDelay), engine::CallFunc::create([this] {
                                     // This pass does not look for rows again, so rows that become
                                     // full through it stay on the board.
                                     hammerFallsJewels(true);
                                     setAllTouchEnable(true);
                                 })));
}

// Scans every row, clears the full ones as it meets them and pays once for all of them. Three rows
// with a combo of 2 give 60 + 10 = 70 points. The result tells delaycheckRowAni whether there are
// gaps to close.
bool GameLayer::checkEraseRow() {
    int cleared = 0;
    for (int r = static_cast<int>(_jewels.size()) - 1; r >= 0; --r) {
        // A row without cells must not count as full, which the loop alone would let it do.
        bool full = !_jewels[r].empty();
        for (const ObjJewel* cell : _jewels[r]) full = full && !cell->isEmpty();
        if (!full) continue;
        tryEraseRow(r, 0);
        ++cleared;
    }
    if (cleared == 0) return false;
    // Full columns stay; the combo counter is the drops' own.
    _effectAnchor = IntCoord(4, 4);
    showCombo(cleared, std::function<void()>());
    const int points = hammerRowPoints(cleared) + comboBonus(_combo);
    if (points > 0) showScoreEffect(points, _effectAnchor);
    return true;
}

void GameLayer::tryEraseRow(int row, int /*unused*/) {
    if (row < 0 || row >= static_cast<int>(_jewels.size())) return;
    // The whole row is marked first, and then only marked cells are taken out. A row number off
    // the board is ignored.
    for (ObjJewel* cell : _jewels[row]) cell->setClearMark(true);
    for (ObjJewel* cell : _jewels[row]) {
        if (!cell->isClearMark()) continue;
        cell->die();
        cell->FadeAll();
        playDieEffect(cell, cell->getShowColor());
    }
}

// --- last-one hints -------------------------------------------------------------

// While the guided first game runs the hint sprites are the guide's: they
// mark the only cells a drop may take, and a hint of ours would widen that.
void GameLayer::showLastOneTips() {
    ObjMode* mode = currentMode();
    // Needs the guide to be over and a piece in the current holder; otherwise no cell is touched.
    if (!mode || !isGuideCompleted()) return;
    const int rotation = getModeRotation(_currentHolder);
    std::vector<IntCoord> anchors;
    calculateCanFillToMapIntCoord(anchors, mode->getShapeId(), rotation);
    // The hint means there is just one place left, so two or more anchors show nothing, and
    // neither does none. The other overload differs: it takes the first anchor of however many it
    // gets.
    if (anchors.size() != 1) return;
    for (const RowColData& square : shapeOf(mode->getShapeId()))
        if (ObjJewel* cell = getJewel(newIntCoordByRotate(anchors.front(), rotation, square)))
            cell->getHintSprite()->setVisible(true);
}

// The game-over test's hint: during the guide the search keeps to the step's
// anchors, so this hint marks only cells the guide allows.
void GameLayer::showLastOneTips(int holder, int rotation) {
    ObjMode* mode = getMode(holder);
    if (!mode) return;
    std::vector<IntCoord> anchors;
    calculateCanFillToMapIntCoord(anchors, mode->getShapeId(), rotation);
    if (anchors.empty()) return;
    for (const RowColData& square : shapeOf(mode->getShapeId()))
        if (ObjJewel* cell = getJewel(newIntCoordByRotate(anchors.front(), rotation, square)))
            cell->getHintSprite()->setVisible(true);
}

void GameLayer::clearLastOneTips() {
    // While the guide runs its own hints stay.
    if (!isGuideCompleted()) return;
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->getHintSprite()->setVisible(false);
}

// --- the explosive bomb ---------------------------------------------------------

IntCoord GameLayer::findBombFillToCoord() const {
    // Sorts the inner cells by how many of the nine cells around and including them are filled,
    // then picks one at random from the fullest group.
    const int rows = static_cast<int>(_jewels.size());
    // A block of three by three has 0 to 9 filled cells, hence ten groups.
    std::vector<std::vector<IntCoord>> byCount(10);
    // The outer rows and columns are left out so that the whole three by three block lies on the
    // board.
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < uiData::engineCol; ++c) {
            int count = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) count += isEmptyCell(r + dr, c + dc) ? 0 : 1;
            byCount[static_cast<size_t>(count)].push_back(IntCoord(r, c));
        }
    // Goes from the fullest group down and stops at the first that has cells: if the best centre
    // has 7 filled cells, groups 9 and 8 are empty and the choice is made in group 7.
    for (int count = 9; count >= 0; --count) {
        const std::vector<IntCoord>& cells = byCount[static_cast<size_t>(count)];
        if (!cells.empty()) return cells[static_cast<size_t>(std::rand()) % cells.size()];
    }
    return IntCoord(-1, -1);  // a board without inner cells
}

void GameLayer::tryDeleteJewelsByBomb() {
    ObjMode* mode = currentMode();
    if (!mode) return;
    const int rotation = getModeRotation(_currentHolder);
    // Counts every square that lies on the board, whether or not a block was there. Nine such
    // squares with a combo of 3 give 9 + 20 = 29 points.
    int emptied = 0;
    for (const RowColData& square : shapeOf(mode->getShapeId())) {
        // The centre is the cell left by the last snap, so checkIsIn must have run for this piece
        // before.
        ObjJewel* cell = getJewel(newIntCoordByRotate(_snappedCell, rotation, square));
        if (!cell) continue;
        cell->die();
        // An emptied cell shows no block.
        cell->FadeAll();
        ++emptied;
    }
    const int points = emptied + comboBonus(_combo);
    if (points > 0) showScoreEffect(points, _effectAnchor);
    addBombDieEffect();
}

void GameLayer::addBombDieEffect() {
    // The effect plays over the holder the piece came from; without a valid holder it falls back
    // to the origin.
    const engine::Vec2 at = isHolder(_currentHolder) ? _modePositions[_currentHolder] : engine::Vec2::ZERO;
    playOnce("bomb", "show", at, kHammerZ, false, true);
    CommonTools::vibrate(0.1f);
}

engine::Node* GameLayer::cloneTempBoard() const {
    // The node is built apart from the scene and given no parent here, so the caller has to add it
    // for it to show. The live cells are only read.
    engine::Node* board = engine::Node::create();
    board->setContentSize(engine::Size(static_cast<float>(uiData::engineCol * uiData::engineSpaceW),
                                       static_cast<float>(uiData::engineRow * uiData::engineSpaceH)));
    for (const std::vector<ObjJewel*>& row : _jewels)
        for (const ObjJewel* cell : row) {
            // The background goes under the block copy, at order 0 against 1. If either cannot be
            // created the other is still added.
            if (engine::Sprite* empty = engine::Sprite::create("img/block_di.png")) {
                empty->setPosition(cell->getPosition());
                board->addChild(empty, 0);
            }
            if (ObjJewel* copy = cell->clone()) {
                copy->setPosition(cell->getPosition());
                board->addChild(copy, 1);
            }
        }
    return board;
}

// Finds where something falling from the given row would come to rest: the cell above the first
// block beneath, or the bottom cell if there is none. With ten rows, starting at row 2 and with a
// block in row 6, it returns row 5. A block right below returns the starting cell itself.
ObjJewel* GameLayer::checkDownJewels(int row, int col) const {
    const int rows = static_cast<int>(_jewels.size());
    if (rows == 0 || col < 0 || col >= uiData::engineCol) return nullptr;
    // The start may lie above the board, as with row -1, so negative rows are passed over. If row
    // 0 is then filled there is no room, and null is returned.
    for (int r = row + 1; r < rows; ++r)
        if (r >= 0 && !isEmptyCell(r, col)) return r > 0 ? getJewel(r - 1, col) : nullptr;
    return getJewel(rows - 1, col);
}

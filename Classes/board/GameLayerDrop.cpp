// A fitting drop: the piece written into the board, the full lines cleared
// in waves from the effect anchor, the score with its multiplier and combo
// bonus, the combo, new-record and all-clear animations, and the settling
// that deals, saves and tests for game over.
#include <cstdio>
#include <string>

#include "app/CommonTools.h"
#include "board/GameLayer.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/ProduceModeAI.h"
#include "bridge/CorvanSDK.h"
#include "bridge/DcUtil.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "playerdata/DayNumber.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelFNT.h"

namespace {

const char* const kTag = "GameLayer";
// Seconds between one cell's burst and the next within a wave.
constexpr float kWaveStep = 0.1f;
// An extra wait ahead of the settle delay, added only once the guide is completed.
constexpr float kFirstSettle = 0.016f;

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
void playSound(const char* file) { kx::SingletonT<kx::SoundManager>::getInstance()->playSound(file); }

// The clear effect's animation by shown colour; null for colours without one.
const char* dieAnimation(int color) {
    // Indexed by shown colour, so the order of the names must match the colour numbers 0 to 5.
    // Callers take null as "play no animation" and carry on with the rest of the effect.
    static const char* const kAnimations[6] = {"effect_sanxiao_lan",     "effect_sanxiao_cheng",
                                               "effect_sanxiao_lv",      "effect_sanxiao_fen",
                                               "effect_sanxiao_qianlan", "effect_sanxiao_huang"};
    return color >= 0 && color < 6 ? kAnimations[color] : nullptr;
}

// The combo animation by lines cleared in one drop (2 or more).
const char* comboAnimation(int lines) {
    static const char* const kAnimations[6] = {"good", "great", "awesome", "excellent", "perfect", "amazing"};
    // Two lines give index 0 ("good"), six give index 4 ("perfect"), and seven or more stay at
    // index 5 ("amazing"). Fewer than two would index before the table, so showCombo returns
    // before it gets here.
    return kAnimations[lines >= 7 ? 5 : lines - 2];
}

// The label that shows the flying points: the control itself or the first
// bitmap-font label inside it.
kx::UILabelFNT* pointsLabel(kx::UIBase* control) {
    if (auto* label = dynamic_cast<kx::UILabelFNT*>(control)) return label;
    // Depth first: the first label found in any branch ends the search.
    for (kx::UIBase* element : control->getElements())
        if (kx::UILabelFNT* label = pointsLabel(element)) return label;
    return nullptr;
}

}  // namespace

float GameLayer::settleDelay(bool cleared, int lines) {
    // The wait after a clear grows with the board's row count, so a change of engineRow changes it
    // too. With 10 rows, three cleared lines wait 0.82 + 0.5 = 1.32 s.
    float d = cleared ? uiData::engineRow * 0.08f + 0.02f : 0.016f;
    if (lines > 2) d += 0.5f;
    return d;
}

int GameLayer::clearPoints(int lines, int cells, int combo) {
    // The factor is 1 for one or two lines, 2, 3 and 4 for three, four and five, and 5 from six
    // on. Three separate rows of 10 cells at combo 2 give 30 x 2 + 10 = 70 points.
    int f = 1;
    if (lines >= 6)
        f = 5;
    else if (lines >= 3)
        f = lines - 1;
    const int bonus = combo >= 2 ? 10 * combo - 10 : 0;
    return cells * f + bonus;
}

// Handles the release of a held piece. The board, score and combo change at once within this call,
// while the animations and the settling run later as layer actions. The order matters: the piece
// is written before lines are tested, and it leaves its holder only after everything that reads
// its shape and rotation.
void GameLayer::fillToMap() {
    clearColorShadow();
    clearLastOneTips();
    // A rejected drop returns before the combo is touched here, so a missed placement does not
    // break a series of clears.
    if (!checkIsIn()) {
        rejectDrop(true);
        return;
    }
    ObjMode* mode = currentMode();
    setModeToMap();
    // The placement points count the piece's own squares and are added whether or not a line
    // clears.
    addScore(static_cast<int>(mode->getJewels().size()), true);
    const bool cleared = checkDisLinesAndSetHightlight(true);
    if (cleared) {
        // Raised before tryDeleteJewels, because calculateScore reads the combo for its bonus. The
        // first clear of a series has combo 1 and no bonus, the second adds 10, the third 20.
        ++_combo;
        tryDeleteJewels();
        _produceModeAI->dealsSinceLongLine = 0;
    } else {
        // An accepted drop without a line ends the series.
        _combo = 0;
        playSound("sounds/block_putdown.mp3");
    }
    setDropInProgress(true);
    const int lines = static_cast<int>(_fullRows.size() + _fullCols.size());
    // One line a drop, with the points of its squares and lines already in
    // the score: the host's log then tells a game move by move.
    ENGINE_LOGI(kTag, "drop: shape %d turned %d at row %d, column %d; %d line%s cleared; score %d",
                mode->getShapeId(), getModeRotation(_currentHolder), _snappedCell.row, _snappedCell.col,
                lines, lines == 1 ? "" : "s", _score);
    const float d = settleDelay(cleared, lines);
    // The drop counts as in progress until this callback has run afterGuide. After the guide, a
    // drop with one line settles at 0.016 + 0.82 = 0.836 s; during the guide the first 0.016 s is
    // left out.
    auto settle = engine::CallFunc::create([this] {
        afterGuide();
        setDropInProgress(false);
    });
    if (isGuideCompleted())
        runAction(engine::Sequence::create(engine::DelayTime::create(kFirstSettle),
                                           engine::DelayTime::create(d), settle));
    else
        runAction(engine::Sequence::create(engine::DelayTime::create(d), settle));

    const bool shown = showCombo(lines, std::function<void()>());
    if (!shown) {
        showHighestAni();
        // showHighestAni has just run and sets _recordPlayed when it plays, so a new-record
        // animation shown here takes the place of the all-clear one.
        if (!_recordPlayed)
            runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                               engine::CallFunc::create([this] { showAllRemoveAni(); })));
    } else {
        // With a combo animation on screen, the new-record animation waits 1.5 s, as both play at
        // the same anchor.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                           engine::CallFunc::create([this] { showHighestAni(); })));
        if (!_recordPlayed)
            runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                               engine::CallFunc::create([this] { showAllRemoveAni(); })));
    }
    _recordPlayed = false;
    guideBeforeNext();
    // The mode pointer must not be used after this, since the piece leaves its parent. The
    // holder's rotation also goes back to 0, so the board write and the log line above have to
    // come first.
    removeMode(_currentHolder);
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->getHintSprite()->setVisible(false);
    if (_fingerTip) {
        _fingerTip->setVisible(false);
        _fingerTip->stopAllActions();
    }
    // The cleared cells are empty already; only their effects are to come.
    _isGameOver = checkGameOver();
}

// Copies the held piece into the cells, starting from the snapped cell and turned by the holder's
// rotation. fillToMap calls it only after checkIsIn has accepted the place; it does no fit test of
// its own and would overwrite occupied cells.
void GameLayer::setModeToMap() {
    ObjMode* mode = currentMode();
    if (!mode) return;
    const int rotation = getModeRotation(_currentHolder);
    const int color = mode->getColor();
    for (const RowColData& square : shapeOf(mode->getShapeId())) {
        ObjJewel* cell = getJewel(newIntCoordByRotate(_snappedCell, rotation, square));
        // A missing cell stops the copy, and squares already written stay on the board.
        if (!cell) break;
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->setKind(mode->getShapeId());
        cell->getMainSprite()->setVisible(true);
        cell->getShadowSprite()->setVisible(false);
    }
}

// Adds to the running score, the daily challenge and the award bar, and then raises the best score
// if it is beaten. With animate false the score label is left alone, and the caller must update it
// later, as showScoreEffect does when its points arrive.
void GameLayer::addScore(int points, bool animate) {
    _score += points;
    DailyChallengeSystem::getinstance()->addTotalScore(points);
    if (animate) {
        if (kx::UILabelFNT* label = scoreLabel()) {
            label->setString(_score, true);
            kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(label, kScoreActionId,
                                                                                        -1);
        }
    }
    addAwardScore(points);
    // Equalling the best is not a new best.
    if (_score <= _highestScore) return;
    _newBest = true;
    _highestScore = _score;
    setHudHighestScoreText(_highestScore, std::function<void()>(), true);
    _produceModeAI->highStep = true;
    // Every new multiple of 500 up to 10,000, of 5,000 above.
    if (_highestScore <= 10000) {
        // Comparing whole steps reports each one once, even when a drop jumps past the multiple.
        // From a best of 1490 (step 2), 20 points give 1510, which is step 3 and is reported; 1530
        // is still step 3 and is not.
        if (_highestScore / 500 != _lastScoreStep) {
            _lastScoreStep = _highestScore / 500;
            DcUtil::trackScore(_highestScore, 500);
        }
    } else if (_highestScore / 5000 != _lastScoreStep) {
        _lastScoreStep = _highestScore / 5000;
        DcUtil::trackScore(_highestScore, 5000);
    }
}

void GameLayer::tryDeleteJewels() {
    // A drop faster than its last preview can complete lines the preview
    // missed; the waves then start at the snapped cell.
    if (!getJewel(_effectAnchor)) _effectAnchor = _snappedCell;
    // Counted over the whole board before any cell dies, so a cell where a row and a column cross
    // scores once: one row and one column on a 10 x 10 board give 19, not 20.
    int marked = 0;
    for (const std::vector<ObjJewel*>& row : _jewels)
        for (const ObjJewel* cell : row) marked += cell->isClearMark() ? 1 : 0;
    const int rows = static_cast<int>(_fullRows.size()), cols = static_cast<int>(_fullCols.size());
    for (int row : _fullRows) tryDeleteJewelsLine(row, rows, true);
    for (int col : _fullCols) tryDeleteJewelsLine(col, cols, false);
    calculateScore(rows + cols, marked);
}

void GameLayer::tryDeleteJewelsLine(int line, int /*lineCount*/, bool isRow) {
    // Only the anchor's coordinate along the line is used, so lines that do not pass through the
    // anchor still burst from the same column or row.
    const int anchor = isRow ? _effectAnchor.col : _effectAnchor.row;
    const int length = isRow ? uiData::engineCol : uiData::engineRow;
    // The cell dies at once and only its effect waits. The delay grows only for marked cells, so
    // skipped cells leave no gap in the wave.
    auto burst = [&](int i, float& delay) {
        ObjJewel* cell = isRow ? getJewel(line, i) : getJewel(i, line);
        if (!cell || !cell->isClearMark()) return;
        cell->die();
        playDieEffect(cell, cell->getShowColor(), delay);
        delay += kWaveStep;
    };
    // Two waves from the anchor, each with its own delay.
    float outward = 0.0f;
    // With the anchor at column 3 of a fully marked row of 10, columns 3 to 9 burst at 0 to 0.6 s,
    // and columns 2, 1 and 0 at 0, 0.1 and 0.2 s.
    for (int i = anchor; i < length; ++i) burst(i, outward);
    float back = 0.0f;
    for (int i = anchor - 1; i >= 0; --i) burst(i, back);
}

int GameLayer::calculateScore(int lines, int cells) {
    const int points = clearPoints(lines, cells, _combo);
    // The points reach the score only through showScoreEffect; the return value is just for the
    // caller's information.
    if (points >= 1) showScoreEffect(points, _effectAnchor);
    return points;
}

void GameLayer::addLineDieEffect(int /*line*/, int /*lineCount*/, bool /*isRow*/) {}

void GameLayer::playDieEffect(ObjJewel* cell, int color, float delay) {
    // The sound plays at the call, not after the delay, once for each bursting cell.
    playSound("sounds/block_dead.mp3");
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this, cell, color] {
            // A block dropped there since keeps its pictures.
            if (cell->isEmpty()) cell->FadeAll();
            if (const char* animation = dieAnimation(color))
                playOnce("effect_sanxiao_sp", animation, cell->getPosition(), 8, false, true);
        })));
}

// The immediate form, for a node without board state. Its position is used as a position in this
// layer; a null node gives the sound alone.
void GameLayer::playDieEffect(engine::Node* node, int color) {
    if (node)
        if (const char* animation = dieAnimation(color))
            playOnce("effect_sanxiao_sp", animation, node->getPosition(), 8, false, true);
    playSound("sounds/block_dead.mp3");
}

void GameLayer::playOnce(const char* skeleton, const char* animation, const engine::Vec2& position, int z,
                         bool languageSkin, bool removeOnComplete) {
    kx::Spine* spine = kx::Spine::create(skeleton, "");
    if (!spine) {
        ENGINE_LOGW(kTag, "no skeleton \"%s\"; its animation \"%s\" is skipped", skeleton, animation);
        return;
    }
    spine->setPosition(position);
    if (languageSkin)
        spine->setSkin(kx::SingletonT<kx::MultiLanguageManager>::getInstance()->getCurrentLanguageTag());
    addChild(spine, z);
    if (removeOnComplete)
        spine->setCompleteListener([spine](kx::Spine::TrackEntry*) { spine->removeFromParent(); });
    // An animation that never starts never completes, so the listener would not remove the node
    // and it has to go here.
    if (!spine->setAnimation(0, animation, false)) {
        ENGINE_LOGW(kTag, "skeleton \"%s\" has no animation \"%s\"", skeleton, animation);
        spine->removeFromParent();
    }
}

void GameLayer::showScoreEffect(int points, const IntCoord& cell) {
    // During the guide no points fly; the score and its label change at once. The same fallback
    // serves when the HUD lacks the target or the label.
    if (!isGuideCompleted()) {
        addScore(points, true);
        return;
    }
    kx::UIBase* target = hudControl("tb2");
    kx::UIBase* control = kx::SingletonT<kx::UIManager>::getInstance()->createUIControlByName<kx::UIBase*>(
        "battle", "tb10", true);
    kx::UILabelFNT* label = control ? pointsLabel(control) : nullptr;
    if (!target || !label) {
        if (!control) ENGINE_LOGW(kTag, "the form \"battle\" has no control \"tb10\"; the points do not fly");
        addScore(points, true);
        return;
    }
    label->setString(points, false);
    const engine::Vec2 from = convertToJewelPos(cell);
    control->setPosition(from);
    control->setSavedPosition(from);
    // The score itself rises now, before the flight, so the drop's log line and any save during
    // the flight already contain these points. Only the label lags behind.
    addScore(points, false);
    addChild(control, 8);
    const engine::Vec2 to = target->getWorldPosition();
    control->runEnterActionBy([this, to](engine::FiniteTimeAction* enter) -> engine::FiniteTimeAction* {
        std::vector<engine::FiniteTimeAction*> steps;
        if (enter) steps.push_back(enter);
        steps.push_back(engine::MoveTo::create(0.3f, to));
        // The score label counts up as the points arrive (before the control
        // goes, since its removal ends its own actions).
        steps.push_back(engine::CallFunc::create([this] {
            // Reads the score on arrival rather than a value kept from the start, so points added
            // during the flight are shown too.
            if (kx::UILabelFNT* score = scoreLabel()) {
                score->setString(_score, true);
                kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(
                    score, kScoreActionId, -1);
            }
        }));
        steps.push_back(engine::RemoveSelf::create());
        return engine::Sequence::create(steps);
    });
}

// Returns true only when a combo animation was requested, which fillToMap uses to time the other
// animations. It depends on the lines of this one drop, not on the running combo; the callback is
// not called.
bool GameLayer::showCombo(int lines, std::function<void()> /*callback*/) {
    if (lines == 1) {
        playSound("sounds/1.mp3");
        return false;
    }
    if (lines < 2) return false;
    kx::UIBase* anchor = hudControl("or24");
    playOnce("combo", comboAnimation(lines), anchor ? anchor->getWorldPosition() : engine::Vec2::ZERO, 9,
             true, true);
    // Eight or more lines still play "amazing" but send no event.
    if (lines <= 7) {
        char event[32];
        std::snprintf(event, sizeof(event), "tipsCombo%d", lines);
        CorvanSDK::trackEvent(event);
    }
    CommonTools::vibrate(0.3f);
    CommonTools::shakeNode(engine::Director::getInstance()->getRunningScene(), 0.3f, 0.0f, 0.0f, 3.0f);
    return true;
}

void GameLayer::showHighestAni() {
    if (!_newBest || _newRecordShown) return;
    const uiData* data = player();
    // Leaves before the flags are set, so a later drop can still show the record once this
    // condition no longer holds.
    if (dayNumber() == data->FirstGameDay + 1 && data->GameCounterOneDay == 0) return;
    _newRecordShown = true;
    _recordPlayed = true;
    kx::UIBase* anchor = hudControl("or24");
    playOnce("combo", "new_record", anchor ? anchor->getWorldPosition() : engine::Vec2::ZERO, 9, true, true);
}

void GameLayer::showAllRemoveAni() {
    // Tested when the delayed call runs, not at the drop, so the board must still qualify by then.
    if (!isPlayAllRemoveAni() || !isGuideCompleted()) return;
    kx::UIBase* anchor = hudControl("or33");
    playOnce("guide_board", "guide_board", anchor ? anchor->getWorldPosition() : engine::Vec2::ZERO, 0, false,
             false);
}

void GameLayer::showHighestScore() {
    if (_score == 0 && isGuideCompleted())
        setHighestScore(player()->HighestScore, std::function<void()>(), true);
}

void GameLayer::removeMode(int holder) {
    if (holder < 0 || holder >= kHolderCount) return;
    uiData* data = player();
    // The coin is spent when the piece leaves its holder, not when rotating is armed. An invalid
    // holder returns earlier and costs nothing.
    if (_useRotating && data->RotatingCoin > 0) {
        data->addRotatingCoin(-1, true);
        kx::SingletonT<kx::UIManager>::getInstance()->callUIRefreshFunctionsWithName(
            "UseRotatingCoinCallBack", true);
    }
    _modeRotations[holder] = 0;
    if (_modes[holder]) _modes[holder]->removeFromParent();
    _modes[holder] = nullptr;
}

void GameLayer::afterFillToMap() {
    // Only the three regular holders count: a piece in the fourth neither delays the new hand nor
    // triggers one.
    if (!_modes[0] && !_modes[1] && !_modes[2]) produceMode(false);
    // Tested again once the drop has settled: a new hand may fit nowhere (the
    // test at the drop saw the old one), and the HUD's deferred disarming of
    // a coin spent on the drop has undone the arming that test made for a
    // piece that fits only turned.
    _isGameOver = checkGameOver();
    checkModeGrey();
    // Saved after the deal, so the snapshot holds the new hand rather than three empty holders.
    saveGameData(false);
    if (!_isGameOver) return;
    CorvanSDK::updateGoogleLeaderBoard(0, "", _score);
    char time[32];
    std::snprintf(time, sizeof(time), "time,%d", player()->GameTime);
    CorvanSDK::trackEvent("playTime", time);
    // Touch goes off before the fail sequence starts, and doGameOverLogic is handed over as its
    // callback instead of being called here.
    setAllTouchEnable(false);
    showFail([this] { doGameOverLogic(); });
}

// Deals under the same condition as afterFillToMap, but without testing for game over or saving.
void GameLayer::needProduceNewMode() {
    if (!_modes[0] && !_modes[1] && !_modes[2]) produceMode(false);
}

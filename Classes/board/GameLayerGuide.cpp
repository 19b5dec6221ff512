// The board's part in the guided first game: the finger and arrow tips, the
// hints on the cells a step allows, the step change after a guided drop and
// the reset that a skipped guide (or a stage of a later kind) starts from.
#include <vector>

#include "board/GameLayer.h"
#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/widgets/UILabelFNT.h"

namespace {

const char* const kTag = "GameLayer";
constexpr const char* kFingerPicture = "img/finger.png";
constexpr const char* kArrowPicture = "img/jiantou.png";
constexpr int kFingerZOrder = 6;
constexpr int kArrowZOrder = 7;
constexpr int kArrowActionId = 63;  // editor action: the arrow bobs for ever
// Where a skipped guide leaves the player: a small head start, shown as the
// score, the best score and the award bar's progress.
constexpr int kSkippedGuideScore = 135;

GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }

}  // namespace

void GameLayer::addFingerTip() {
    engine::Sprite* finger = engine::Sprite::create(kFingerPicture);
    if (!finger) return;  // logged by the sprite; the guide shows no finger
    finger->setVisible(false);
    addChild(finger, kFingerZOrder);
    _fingerTip = finger;
}

void GameLayer::addArrowTip() {
    engine::Sprite* arrow = engine::Sprite::create(kArrowPicture);
    if (!arrow) return;  // logged by the sprite
    arrow->setVisible(false);
    addChild(arrow, kArrowZOrder);
    kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(arrow, kArrowActionId, -1);
    _arrowTip = arrow;
}

void GameLayer::showGuideTip() {
    if (isGuideCompleted()) return;
    const qor::GuideStep step = guide()->getCurrentGuideStep();
    std::vector<IntCoord> anchors;
    for (const std::pair<int, int>& at : step.targetCells) {
        if (!isOnBoard(at.first, at.second)) {
            ENGINE_LOGW(kTag, "guide anchor (%d, %d) is off the board; skipped", at.first, at.second);
            continue;
        }
        _jewels[at.first][at.second]->getHintSprite()->setVisible(true);
        anchors.emplace_back(at.first, at.second);
    }
    // The data deals one piece per step, so the highest filled holder is
    // the step's piece.
    const bool grey = checkModeGrey();
    if (_guideController) _guideController->adjustMask(grey);
    if (!_fingerTip) return;

    GuideLayer* overlay = _guideController ? _guideController->getGuideLayer() : nullptr;
    if (grey && !step.fingerControl.empty()) {
        // The piece must be turned first: the finger taps the control that
        // turns it.
        if (!overlay || !overlay->getControl(step.fingerControl)) return;
        _fingerTip->setVisible(true);
        _fingerTip->setOpacity(255);
        runFingerTouchAction(_guideController->getFingerWorldPos(step.fingerControl));
        return;
    }
    const int holder = step.holderIndex;
    if (holder < 0 || holder >= kHolderCount) {
        ENGINE_LOGW(kTag, "guide step holder %d is not 0 to 3; no finger", holder);
        return;
    }
    ObjMode* mode = _modes[holder];
    if (!mode || !canFillToMapModeType(mode->getShapeId(), _modeRotations[holder])) return;
    const engine::Vec2 to = anchors.empty() ? _modePositions[3] : convertToJewelPos(anchors.front());
    _fingerTip->setVisible(true);
    _fingerTip->setScale(1.0f);
    runFingerMoveAction(_modePositions[holder], to);
}

void GameLayer::clearGuideTip() {
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row)
            if (cell->getHintSprite()->isVisible()) cell->getHintSprite()->setVisible(false);
    if (_fingerTip) {
        _fingerTip->setVisible(false);
        _fingerTip->stopAllActions();
    }
}

void GameLayer::guideBeforeNext() {
    if (_guideController) _guideController->beforeNext();
}

void GameLayer::afterGuide() {
    if (isGuideCompleted() || !_guideController) {
        afterFillToMap();
        return;
    }
    // No touch reaches the board until the next step is up.
    _guideBusy = true;
    _guideController->next([this](GuideChangeType change) {
        _guideBusy = false;
        switch (change) {
            case GuideChangeCompleted:
                clearAllJewels();
                GuideController::openTipsForm();
                break;
            case GuideChangeSameKind:
                clearAllJewels();
                break;
            case GuideChangeNewKind:
                _score = 0;
                if (kx::UILabelFNT* label = scoreLabel()) label->setString(0, false);
                setHighestScore(0, std::function<void()>(), false);
                break;
            case GuideChangeNextStep:
                break;
        }
        // Deals the stage's hand (or, once completed, a normal one) when the
        // holders are empty.
        afterFillToMap();
        _guideController->start();
    });
}

void GameLayer::skipGuide() { reset(); }

void GameLayer::reset() {
    _score = kSkippedGuideScore;
    if (kx::UILabelFNT* label = scoreLabel()) label->setString(_score, false);
    setHighestScore(kSkippedGuideScore, std::function<void()>(), true);
    setHudAwardScore(kSkippedGuideScore);
    clearAllJewels();
    clearAllModes();
    produceMode(false);
    checkModeGrey();
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->getHintSprite()->setVisible(false);
    if (_fingerTip) {
        _fingerTip->setVisible(false);
        _fingerTip->stopAllActions();
    }
    saveGameData(false);
}

// The score-award bars are not part of the board yet; the bar the HUD shows
// takes the score here, without animation, once they are.
void GameLayer::setHudAwardScore(int /*score*/) {}

// Where the props, game over, the guided first game, the framework's
// tutorial and the HUD form's own operations join the board. Each hook keeps
// the board playable on its own: it does nothing, or answers "no", until the
// work that builds its subject fills it in.
#include "board/GameLayer.h"

#include "board/GuideManager.h"
#include "qorCore/base/SingletonT.h"

// The daily reward and challenge reward forms, opened when they are due.
void GameLayer::dailyAward() {}
void GameLayer::dailyChallengeAward() {}

// The props' tips over the holders and the guide's finger and arrow tips:
// until they are set up the tip fields stay null and every use skips them.
void GameLayer::addRotatingAni() {}
void GameLayer::addBombAni() {}
void GameLayer::addFingerTip() {}
void GameLayer::addArrowTip() {}
void GameLayer::showLastOneTips() {}
void GameLayer::clearLastOneTips() {}

// A tap on a holder while the rotating coin (the bomb) is armed.
void GameLayer::rotateMode(int /*holder*/) {}
void GameLayer::replaceMode(int /*holder*/) {}

// Arming a prop; the props add their tips and the turn reset here.
void GameLayer::setUseRotating(bool armed) { _useRotating = armed; }
void GameLayer::setUseBomb(bool armed) { _useBomb = armed; }

// Game over: whether no held piece fits anywhere, and the fail sequence.
bool GameLayer::checkGameOver() { return false; }
void GameLayer::showFail(std::function<void()> /*callback*/) {}
void GameLayer::doGameOverLogic() {}

// The guided first game's tips on the allowed cells.
void GameLayer::showGuideTip() {}
void GameLayer::clearGuideTip() {}
void GameLayer::guideBeforeNext() {}

// After a drop: the normal settling once the guide is completed; while it
// runs the guide's driver advances it, and until that driver exists the
// drop settles the same way.
void GameLayer::afterGuide() { afterFillToMap(); }

int GameLayer::getTeachIndex() const { return -1; }

// The HUD form's award bar: until the bars exist there is none, so no points
// reach one and "AwardScore" keeps its stored value.
void GameLayer::addAwardScore(int /*points*/) {}
void GameLayer::saveAwardScore() {}

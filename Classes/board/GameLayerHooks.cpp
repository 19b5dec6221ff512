// Where the props, game over, the guided first game, the framework's
// tutorial and the HUD form's own operations join the board. Each hook keeps
// the board playable on its own: it does nothing, or answers "no", until the
// work that builds its subject fills it in.
#include "board/GameLayer.h"

#include "board/GuideManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"

// The daily reward and challenge reward forms, opened when they are due.
void GameLayer::dailyAward() {}
void GameLayer::dailyChallengeAward() {}

// The props' tips over the holders and the guide's finger and arrow tips:
// until they are set up the tip fields stay null and every use skips them.
void GameLayer::addFingerTip() {}
void GameLayer::addArrowTip() {}

// The guided first game's tips on the allowed cells.
void GameLayer::showGuideTip() {}
void GameLayer::clearGuideTip() {}
void GameLayer::guideBeforeNext() {}

// After a drop: the normal settling once the guide is completed; while it
// runs the guide's driver advances it, and until that driver exists the
// drop settles the same way.
void GameLayer::afterGuide() { afterFillToMap(); }

int GameLayer::getTeachIndex() const {
    return kx::SingletonT<kx::TeachManager>::getInstance()->getTeachIndex();
}

// The HUD form's award bar: until the bars exist there is none, so no points
// reach one and "AwardScore" keeps its stored value.
void GameLayer::addAwardScore(int /*points*/) {}
void GameLayer::saveAwardScore() {}

// The HUD form's new game.
void GameLayer::hudPlayAgain() {}

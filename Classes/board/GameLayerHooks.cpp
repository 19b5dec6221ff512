// Where the reward forms, the framework's tutorial and the HUD form's award
// bars join the board. Each hook keeps the board playable on its own: it does
// nothing, or answers "no", until the work that builds its subject fills it in.
#include "board/GameLayer.h"

#include "board/GuideManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"

// The daily reward and challenge reward forms, opened when they are due.
void GameLayer::dailyAward() {}
void GameLayer::dailyChallengeAward() {}

int GameLayer::getTeachIndex() const {
    return kx::SingletonT<kx::TeachManager>::getInstance()->getTeachIndex();
}

// The HUD form's award bar: until the bars exist there is none, so no points
// reach one and "AwardScore" keeps its stored value.
void GameLayer::addAwardScore(int /*points*/) {}
void GameLayer::saveAwardScore() {}

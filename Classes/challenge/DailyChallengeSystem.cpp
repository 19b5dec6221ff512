/*
 * Keeps the daily challenge's working state, copied from a few uiData fields. At boot `load` takes
 * over the stored state or starts a new day; later `isOpenChallenge` turns the mode on from the
 * classic score. The level queries answer from this object alone, so a change made directly in the
 * player data is not seen here until the next `load`.
 */
#include "challenge/DailyChallengeSystem.h"

#include "engine/base/Random.h"
#include "playerdata/DayNumber.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"

namespace {
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
}  // namespace

DailyChallengeSystem* DailyChallengeSystem::getinstance() {
    static DailyChallengeSystem instance;
    return &instance;
}

void DailyChallengeSystem::load() {
    // uiData must be loaded first: a new day saves every key, so fields not yet read would replace
    // the stored ones with defaults.
    uiData* data = player();
    isOpen = data->IsTodayChallengeOpen;
    totalScore = data->ChallengeTotalScore;
    level = totalScore / kScorePerLevel;
    const int today = dayNumber();
    // Any different date counts, also an earlier one after the clock was set back; the unlock flag
    // is kept.
    if (today != data->ChallengeDate) {
        reset();
        randomGameNumber();
        data->ChallengeDate = today;
        data->ChallengeTotalScore = totalScore;
        data->saveUserData();
    }
    // The stored lists are padded to five at load; a shorter one (a load
    // that never ran) leaves the missing levels as they are.
    for (int i = 0; i < kLevelCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at < data->IsChallengeGameDone.size()) isGameDone[i] = data->IsChallengeGameDone[at];
        if (at < data->ChallengeLevelNumber.size()) gameLevelNumber[i] = data->ChallengeLevelNumber[at];
    }
}

void DailyChallengeSystem::reset() {
    totalScore = 0;
    level = 0;
    uiData* data = player();
    data->IsChallengeGameDone.assign(isGameDone, isGameDone + kLevelCount);
    data->ChallengeLevelNumber.assign(gameLevelNumber, gameLevelNumber + kLevelCount);
}

void DailyChallengeSystem::randomGameNumber() {
    // Level index 2 draws from 40 to 59; the ranges do not overlap, so no two levels share a map.
    for (int i = 0; i < kLevelCount; ++i)
        gameLevelNumber[i] = engine::randomInt(kMapsPerLevel * i, kMapsPerLevel * i + kMapsPerLevel - 1);
    uiData* data = player();
    // The first level plays the tutorial map until the tutorial is done.
    if (!data->ChallengeGuideCompleted) gameLevelNumber[0] = 0;
    data->ChallengeLevelNumber.assign(gameLevelNumber, gameLevelNumber + kLevelCount);
}

bool DailyChallengeSystem::isOpenChallenge() {
    uiData* data = player();
    if (data->GameScore >= kScorePerLevel && !isOpen) {
        isOpen = true;
        totalScore = data->GameScore;
        randomGameNumber();
        data->IsTodayChallengeOpen = true;
        data->ChallengeDate = dayNumber();
        data->ChallengeTotalScore = totalScore;
        data->saveUserData();
    }
    return isOpen;
}

void DailyChallengeSystem::addTotalScore(int points) {
    if (isOpen) totalScore += points;
}

bool DailyChallengeSystem::getIsGameOpen(int n) const {
    if (n < 1 || n > kLevelCount) return false;
    if (totalScore < n * kScorePerLevel) return false;
    // Level 3 needs a total of 6000 and flag index 1, the win of level 2; level 1 has no earlier
    // flag to read.
    return n == 1 || isGameDone[n - 2];
}

bool DailyChallengeSystem::getIsGameDone(int i) const { return isIndex(i) && isGameDone[i]; }

void DailyChallengeSystem::setIsGameDone(int i, bool done) {
    if (isIndex(i)) isGameDone[i] = done;
}

int DailyChallengeSystem::getGameLevelNumber(int i) const { return isIndex(i) ? gameLevelNumber[i] : -1; }

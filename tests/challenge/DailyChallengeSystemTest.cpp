// The daily challenge's day progress over the real player data and store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/SettingsStore.h"
#include "playerdata/DayNumber.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using engine::SettingsStore;
using testsupport::challenge;
using testsupport::player;

SettingsStore* store() { return SettingsStore::getInstance(); }

// Fixture for tests that go through the real store. The tests compare saved dates with `today`, so
// the world has to start on that same day, 10 June 2026, until a test calls setToday().
class ChallengeProgress : public ::testing::Test {
protected:
    // What a previous run left in the store, then a boot's player-data and
    // challenge loads.
    void boot(int challengeDate, int total, const std::string& done, const std::string& maps,
              bool open = true) {
        // These keys are written straight to the store, bypassing the player data, so the load in
        // restart() has to parse them. The two lists are text with a comma after every entry, the
        // last one included.
        store()->setBoolForKey("IsTodayChallengeOpen", open);
        store()->setIntegerForKey("ChallengeDate", challengeDate);
        store()->setIntegerForKey("ChallengeTotalScore", total);
        store()->setStringForKey("IsChallengeGameDone", done);
        store()->setStringForKey("ChallengeLevelNumber", maps);
        restart();
    }
    // A restart: the store closed and opened again, every singleton fresh.
    void restart() {
        // The order matters. The singletons are replaced after the store is reopened, so what the
        // loads find comes from the store and not from memory. The challenge's date, total, flags
        // and maps are fields of the player data, so that is loaded before the challenge.
        world.file.reopen();
        testsupport::PlayerDataWorld::freshSingletons();
        player()->loadUserData();
        challenge()->load();
    }
    static std::vector<bool> doneFlags() {
        std::vector<bool> flags;
        for (int i = 0; i < 5; ++i) flags.push_back(challenge()->getIsGameDone(i));
        return flags;
    }
    static std::vector<int> maps() {
        std::vector<int> numbers;
        for (int i = 0; i < 5; ++i) numbers.push_back(challenge()->getGameLevelNumber(i));
        return numbers;
    }
    // Each level has its own block of twenty maps: index 3, which is level 4, must hold 60 to 79.
    // Until the tutorial is done, index 0 must be exactly 0 and not just lie within its block.
    static void expectMapRanges(bool tutorialDone) {
        for (int i = 0; i < 5; ++i) {
            const int map = challenge()->getGameLevelNumber(i);
            if (i == 0 && !tutorialDone) {
                EXPECT_EQ(map, 0) << "level 1 plays the tutorial map";
                continue;
            }
            EXPECT_GE(map, 20 * i) << "level " << i + 1;
            EXPECT_LE(map, 20 * i + 19) << "level " << i + 1;
        }
    }

    testsupport::PlayerDataWorld world;
    const int today = dayNumber(2026, 6, 10);
};

TEST_F(ChallengeProgress, ALevelOpensAtItsScoreOnceThePreviousOneIsWon) {
    struct Case {
        int total;
        std::vector<bool> done;
        int level;
        bool open;
    };
    // A level needs 2000 points times its number, and from level 2 on also the flag of the level
    // before it, at index level - 2. Level 3 therefore needs 6000 points and flag 1: {false, true}
    // opens it although level 1 was not won, while {true, false} does not.
    const std::vector<Case> cases = {
        {1999, {}, 1, false},
        {2000, {}, 1, true},
        {4000, {}, 2, false},
        {4000, {true}, 2, true},
        {3999, {true, true, true, true, true}, 2, false},
        {6000, {true, false}, 3, false},
        {6000, {false, true}, 3, true},
        {10000, {true, true, true, true}, 5, true},
        {9999, {true, true, true, true}, 5, false},
        // Outside levels 1 to 5 nothing is open, and nothing past the
        // five flags is read.
        {12000, {true, true, true, true, true}, 6, false},
        {50000, {true, true, true, true, true}, 0, false},
        {50000, {true, true, true, true, true}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("total " + std::to_string(c.total) + " level " + std::to_string(c.level));
        *challenge() = DailyChallengeSystem();
        challenge()->totalScore = c.total;
        // A case may list fewer than five flags. The others keep the false of the object assigned
        // above, so no flag carries over from the previous case.
        for (size_t i = 0; i < c.done.size(); ++i) challenge()->setIsGameDone(static_cast<int>(i), c.done[i]);
        EXPECT_EQ(challenge()->getIsGameOpen(c.level), c.open);
    }
}

// The result is 2000 times the level minus the total, without a floor at zero: level 3 with 6500
// points gives 6000 - 6500 = -500. A caller that shows the number has to handle values below zero
// itself.
TEST_F(ChallengeProgress, TheMissingScoreOfALevelMayBeNegative) {
    struct Case {
        int total, level, missing;
    };
    const std::vector<Case> cases = {
        {6500, 3, -500}, {0, 1, 2000}, {10000, 5, 0}, {1999, 1, 1}, {0, 5, 10000}};
    for (const Case& c : cases) {
        challenge()->totalScore = c.total;
        EXPECT_EQ(challenge()->getUnlockNeedScore(c.level), c.missing) << c.total << " for " << c.level;
    }
}

TEST_F(ChallengeProgress, LevelIndexesOutsideZeroToFourReadNothingAndWriteNothing) {
    DailyChallengeSystem& c = *challenge();
    // Every slot gets a different number, and curLevel and level get values other than zero, so a
    // write that strays outside the flags would show up in one of the checks after the loop.
    for (int i = 0; i < 5; ++i) c.gameLevelNumber[i] = 10 + i;
    c.curLevel = 3;
    c.level = 2;
    for (int i : {-1, 5, 6, 1000, -1000}) {
        SCOPED_TRACE(i);
        c.setIsGameDone(i, true);
        EXPECT_FALSE(c.getIsGameDone(i));
        EXPECT_EQ(c.getGameLevelNumber(i), -1);
    }
    EXPECT_EQ(doneFlags(), std::vector<bool>(5, false));
    EXPECT_EQ(maps(), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(c.curLevel, 3);
    EXPECT_EQ(c.level, 2);
    // Index 4 is the last valid one. It shows that the bounds check does not also reject the end
    // of the range.
    c.setIsGameDone(4, true);
    EXPECT_TRUE(c.getIsGameDone(4));
}

TEST_F(ChallengeProgress, ANewDayStartsAtZeroWithNoLevelWonAndNewMaps) {
    engine::seedRandom(7);
    // The stored day is yesterday. Of the old maps only the first, 3, falls outside what
    // expectMapRanges(false) accepts, so that entry is the one that proves a new draw took place.
    boot(today - 1, 7000, "1,1,1,1,1,", "3,33,53,73,93,");
    EXPECT_EQ(challenge()->getTotalScore(), 0);
    EXPECT_EQ(challenge()->getLevel(), 0);
    EXPECT_TRUE(challenge()->isOpen);  // an unlocked mode stays unlocked
    EXPECT_EQ(doneFlags(), std::vector<bool>(5, false));
    expectMapRanges(false);
    // The new day is saved at once.
    EXPECT_EQ(store()->getIntegerForKey("ChallengeDate"), today);
    EXPECT_EQ(store()->getIntegerForKey("ChallengeTotalScore"), 0);
    EXPECT_EQ(store()->getStringForKey("IsChallengeGameDone"), "0,0,0,0,0,");
    std::string stored;
    // Rebuilds the stored form from the maps in memory, with a comma after each number, so the
    // store must hold the very maps that were drawn and not a second draw.
    for (int m : maps()) stored += std::to_string(m) + ",";
    EXPECT_EQ(store()->getStringForKey("ChallengeLevelNumber"), stored);
}

// No challenge keys are written beforehand, so the load has to treat a missing date like an old
// one and stamp today.
TEST_F(ChallengeProgress, TheFirstStartIsANewDay) {
    player()->loadUserData();
    challenge()->load();
    EXPECT_EQ(player()->ChallengeDate, today);
    // The fallback of -1 can't equal today, so the check fails if the key was never saved.
    EXPECT_EQ(store()->getIntegerForKey("ChallengeDate", -1), today);
    EXPECT_FALSE(challenge()->isOpen);
    expectMapRanges(false);
}

TEST_F(ChallengeProgress, TheSameDayKeepsTheTotalFlagsAndMapsAndTheLevelIsNotCapped) {
    boot(today, 12500, "1,1,0,1,0,", "0,21,45,66,80,");
    EXPECT_EQ(challenge()->getTotalScore(), 12500);
    // The level is the total divided by 2000 and rounded down: 12500 gives 6, one more than the
    // five levels there are. Code that uses it as an index must check the range first.
    EXPECT_EQ(challenge()->getLevel(), 6);
    EXPECT_EQ(doneFlags(), (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(maps(), (std::vector<int>{0, 21, 45, 66, 80}));
    challenge()->addLevel();
    EXPECT_EQ(challenge()->getLevel(), 7);
}

TEST_F(ChallengeProgress, LevelOnePlaysTheTutorialMapUntilTheTutorialIsDone) {
    std::set<int> firstMaps;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        player()->ChallengeGuideCompleted = false;
        challenge()->randomGameNumber();
        expectMapRanges(false);
        player()->ChallengeGuideCompleted = true;
        challenge()->randomGameNumber();
        expectMapRanges(true);
        // Only the draws made with the tutorial done are collected. Sixty of them must give more
        // than ten different maps out of twenty, which a fixed map or a much narrower range would
        // not.
        firstMaps.insert(challenge()->getGameLevelNumber(0));
        std::vector<int> mine = maps();
        EXPECT_EQ(player()->ChallengeLevelNumber, mine) << "copied into the player data";
    }
    EXPECT_GT(firstMaps.size(), 10u) << "after the tutorial level 1 draws from 0 to 19";
    EXPECT_FALSE(store()->hasKey("ChallengeLevelNumber")) << "drawing saves nothing";
}

TEST_F(ChallengeProgress, AClassicScoreOf2400UnlocksTheModeWithThatTotal) {
    player()->loadUserData();
    challenge()->load();
    // The load has already stamped today, so without this older date the later check of the saved
    // day would pass even if unlocking left the date alone.
    player()->ChallengeDate = today - 3;  // unlocking stamps today
    player()->GameScore = 1999;
    // isOpenChallenge() is more than a query. When the classic score is high enough it opens the
    // mode, takes that score as the total, draws the maps and saves, so calling it can change the
    // stored data.
    EXPECT_FALSE(challenge()->isOpenChallenge());
    EXPECT_FALSE(store()->getBoolForKey("IsTodayChallengeOpen"));
    challenge()->addTotalScore(500);
    EXPECT_EQ(challenge()->getTotalScore(), 0) << "a locked mode takes no points";

    player()->GameScore = 2400;
    EXPECT_TRUE(challenge()->isOpenChallenge());
    EXPECT_EQ(challenge()->getTotalScore(), 2400);
    // The 2400 points taken over pass the 2000 of level 1, but level 2 needs 4000 and a win on
    // level 1.
    EXPECT_TRUE(challenge()->getIsGameOpen(1));
    EXPECT_FALSE(challenge()->getIsGameOpen(2));
    expectMapRanges(false);
    EXPECT_TRUE(store()->getBoolForKey("IsTodayChallengeOpen"));
    EXPECT_EQ(store()->getIntegerForKey("ChallengeDate"), today);
    EXPECT_EQ(store()->getIntegerForKey("ChallengeTotalScore"), 2400);

    // Once open, a higher classic score changes nothing; points add up.
    player()->GameScore = 9000;
    EXPECT_TRUE(challenge()->isOpenChallenge());
    EXPECT_EQ(challenge()->getTotalScore(), 2400);
    challenge()->addTotalScore(1700);
    EXPECT_EQ(challenge()->getTotalScore(), 4100);
}

// reset() puts the total and the level back to zero but keeps the won flags: flag 1, set here
// beforehand, arrives in the player data still true. Storing the result takes a separate
// saveUserData().
TEST_F(ChallengeProgress, ResetCopiesFlagsAndMapsIntoThePlayerDataWithoutSaving) {
    player()->loadUserData();
    DailyChallengeSystem& c = *challenge();
    c.totalScore = 5000;
    c.level = 2;
    c.setIsGameDone(1, true);
    for (int i = 0; i < 5; ++i) c.gameLevelNumber[i] = 20 * i + 1;
    c.reset();
    EXPECT_EQ(c.getTotalScore(), 0);
    EXPECT_EQ(c.getLevel(), 0);
    EXPECT_EQ(player()->IsChallengeGameDone, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(player()->ChallengeLevelNumber, (std::vector<int>{1, 21, 41, 61, 81}));
    EXPECT_FALSE(store()->hasKey("IsChallengeGameDone"));
}

TEST_F(ChallengeProgress, TheDayComesBackAfterClosingAndReopeningTheStore) {
    engine::seedRandom(99);
    player()->loadUserData();
    challenge()->load();
    player()->GameScore = 2400;
    ASSERT_TRUE(challenge()->isOpenChallenge());
    challenge()->addTotalScore(2000);
    // What the board does when a level is won and after a drop.
    challenge()->setIsGameDone(0, true);
    // saveUserData() writes the fields of the player data, so the won flag and the new total are
    // put there before the save. The total is 2400 + 2000 = 4400, which gives level 2 after the
    // restart.
    player()->IsChallengeGameDone[0] = true;
    player()->ChallengeTotalScore = challenge()->getTotalScore();
    challenge()->awardList = {1, 3};
    challenge()->hasAward = true;
    challenge()->setCurLevel(2);
    // The maps are random, so they are noted before the restart to have something to compare the
    // loaded ones with.
    const std::vector<int> drawn = maps();
    ASSERT_TRUE(player()->saveUserData());

    restart();
    EXPECT_TRUE(challenge()->isOpen);
    EXPECT_EQ(challenge()->getTotalScore(), 4400);
    EXPECT_EQ(challenge()->getLevel(), 2);
    EXPECT_EQ(doneFlags(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(maps(), drawn);
    EXPECT_TRUE(challenge()->getIsGameOpen(2));
    // The pending rewards and the chosen level live in memory only.
    EXPECT_TRUE(challenge()->awardList.empty());
    EXPECT_FALSE(challenge()->hasAward);
    EXPECT_EQ(challenge()->getCurLevel(), 0);

    // The next day, with the same store: the total and the flags start over.
    world.setToday(2026, 6, 11);
    // restart() is used and not boot(), which would overwrite the saved keys. The new day is thus
    // met with exactly what the previous run stored.
    restart();
    EXPECT_EQ(challenge()->getTotalScore(), 0);
    EXPECT_EQ(doneFlags(), std::vector<bool>(5, false));
    EXPECT_EQ(store()->getIntegerForKey("ChallengeDate"), today + 1);
}

}  // namespace

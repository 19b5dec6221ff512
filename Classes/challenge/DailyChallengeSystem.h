#pragma once

#include <vector>

// The day's state of the daily challenge: whether the mode is unlocked, the
// total score that opens the five levels of the day (level n needs n x 2000),
// the map each level plays, which levels are won, the level chosen in the
// level list, and the rewards a won level still owes the classic game.
//
// Every stored value lives in the player data (uiData), read at `load` and
// written back at the moments below; the pending rewards live in memory only.
// The day changes only at `load`: a game left running past midnight keeps
// the old day until the next start. Main thread only.
class DailyChallengeSystem {
public:
    static constexpr int kLevelCount = 5;
    static constexpr int kScorePerLevel = 2000;
    static constexpr int kMapsPerLevel = 20;  // level index i plays a map of [20 i, 20 i + 19]

    // Created zero-filled on first use; lives until the process ends.
    static DailyChallengeSystem* getinstance();

    // Boot: takes the unlock flag and the total from the player data; on a
    // new day (or the first start) zeroes the total, clears the done flags,
    // draws new maps and saves the player data; then takes the day's done
    // flags and map numbers from the player data.
    void load();
    // totalScore and level 0; the done flags and map numbers into the player
    // data (no save).
    void reset();
    // Draws the five map numbers (map 0 for level 1 until the challenge's
    // tutorial is completed) into this object and the player data (no save).
    void randomGameNumber();
    // Unlocks the mode once the classic "GameScore" reaches 2000 (total =
    // that score, new maps, stored and saved); returns whether it is unlocked.
    bool isOpenChallenge();
    // Adds the points to the total while the mode is unlocked.
    void addTotalScore(int points);
    int getTotalScore() const { return totalScore; }
    // Points still missing for level n (zero or less once reached).
    int getUnlockNeedScore(int n) const { return n * kScorePerLevel - totalScore; }
    // Level n (1 to 5) is open when the total reaches n x 2000 and, past
    // level 1, level n - 1 is won. False outside 1 to 5.
    bool getIsGameOpen(int n) const;
    // The won flag of level index i (0 to 4); false outside.
    bool getIsGameDone(int i) const;
    // Sets the won flag of level index i (0 to 4); nothing outside.
    void setIsGameDone(int i, bool done);
    // The map number of level index i (0 to 4); -1 outside.
    int getGameLevelNumber(int i) const;
    // Levels announced so far. Not capped: a stored total of 12000 or more
    // gives 6 or more, so every caller that plays or indexes by it clamps.
    int getLevel() const { return level; }
    void addLevel() { ++level; }
    void setCurLevel(int n) { curLevel = n; }
    int getCurLevel() const { return curLevel; }

    bool isOpen = false;  // mirrors "IsTodayChallengeOpen"
    int totalScore = 0;
    int level = 0;
    bool isGameDone[kLevelCount] = {};
    int gameLevelNumber[kLevelCount] = {};
    int curLevel = 0;  // 1-based level chosen in the level list; 0: play `level`
    // Reward numbers (1 to 3) of the last won level that its gift form did
    // not hand out; the classic game's reward form takes and empties them.
    std::vector<int> awardList;
    bool hasAward = false;  // awardList waits to be shown by the classic game

    // Public so that a test can start from a fresh object.
    DailyChallengeSystem() = default;

private:
    static bool isIndex(int i) { return i >= 0 && i < kLevelCount; }
};

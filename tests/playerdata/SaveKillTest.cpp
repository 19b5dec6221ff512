// A child process saves the player data in a loop and is killed with SIGKILL
// at seeded moments; the store it leaves must hold the last save the child
// reported finished (or the one after it), whole, never half of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using engine::SettingsStore;
using testsupport::player;

// Save number i: every value depends on i, so a store holding values of two
// saves shows it.
void fill(uiData& d, int i) {
    d.GameScore = i;
    d.AwardScore = i + 1;
    d.HighestScore = i + 2;
    d.GridData.assign(100, i % 8);
    d.GridData[99] = i;
    d.RotatingCoin = i + 3;
    d.ModeData = {i, i + 1, i + 2, i + 3};
    d.FreeCoinVideoStartTime = i + 0.5;
    d.Day = i + 4;
    d.UserDefault_NickName = "player" + std::to_string(i);
    d.CurVersion = "v" + std::to_string(i);
    d.AwardGet1 = i % 2 == 0;
    d.BombCount = i + 5;
    d.HammerCount = i + 6;
    d.BoxCount = i + 7;
    d.ChallengeTotalScore = i + 8;
    d.ChallengeLevelNumber.assign(5, i);
    d.IsChallengeGameDone = {i % 2 == 1, true, false, i % 3 == 0, false};
    d.LogOnTime = i + 9;
}

// The fields of `fill` that differ from save i's; empty when they all match.
std::string differences(const uiData& d, int i) {
    uiData want;
    fill(want, i);
    std::string out;
    auto check = [&out](const char* name, bool same) {
        if (!same) out += std::string(name) + " ";
    };
    check("AwardScore", d.AwardScore == want.AwardScore);
    check("HighestScore", d.HighestScore == want.HighestScore);
    check("GridData", d.GridData == want.GridData);
    check("RotatingCoin", d.RotatingCoin == want.RotatingCoin);
    check("ModeData", d.ModeData == want.ModeData);
    check("FreeCoinVideoStartTime", d.FreeCoinVideoStartTime == want.FreeCoinVideoStartTime);
    check("Day", d.Day == want.Day);
    check("UserDefault_NickName", d.UserDefault_NickName == want.UserDefault_NickName);
    check("CurVersion", d.CurVersion == want.CurVersion);
    check("AwardGet1", d.AwardGet1 == want.AwardGet1);
    check("BombCount", d.BombCount == want.BombCount);
    check("HammerCount", d.HammerCount == want.HammerCount);
    check("BoxCount", d.BoxCount == want.BoxCount);
    check("ChallengeTotalScore", d.ChallengeTotalScore == want.ChallengeTotalScore);
    check("ChallengeLevelNumber", d.ChallengeLevelNumber == want.ChallengeLevelNumber);
    check("IsChallengeGameDone", d.IsChallengeGameDone == want.IsChallengeGameDone);
    check("LogOnTime", d.LogOnTime == want.LogOnTime);
    return out;
}

// The child: saves 1, 2, 3, ... and writes each number to the pipe once
// its save returned. Never returns.
[[noreturn]] void saveForever(int out) {
    uiData* d = player();
    d->loadUserData();
    for (int i = 1; i < 1000000; ++i) {
        fill(*d, i);
        if (!d->saveUserData()) _exit(2);
        if (write(out, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        if (getppid() == 1) _exit(4);  // the test is gone
    }
    _exit(0);
}

class PlayerDataSaveKill : public ::testing::Test {
protected:
    testsupport::PlayerDataWorld world;
};

TEST_F(PlayerDataSaveKill, TheReopenedStoreHoldsTheLastFinishedSaveWhole) {
    std::mt19937 seeds(20260610u);
    for (int round = 0; round < 16; ++round) {
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 30)(seeds);
        const int extraMicros = std::uniform_int_distribution<int>(0, 3000)(seeds);
        SCOPED_TRACE("round " + std::to_string(round) + ": kill after " + std::to_string(reportsBeforeKill) +
                     " saves + " + std::to_string(extraMicros) + " us");
        engine::testing::TempSettingsFile file("kill.sqlite");
        testsupport::PlayerDataWorld::freshSingletons();
        // No open connection may cross the fork.
        SettingsStore::close();

        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            saveForever(pipeEnds[1]);
        }
        close(pipeEnds[1]);

        int lastReported = 0;
        int number = 0;
        while (lastReported < reportsBeforeKill && read(pipeEnds[0], &number, sizeof number) == sizeof number)
            lastReported = number;
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
        // Reports the child wrote before it died still count.
        while (read(pipeEnds[0], &number, sizeof number) == sizeof number) lastReported = number;
        close(pipeEnds[0]);

        file.reopen();
        testsupport::PlayerDataWorld::freshSingletons();
        SettingsStore* store = SettingsStore::getInstance();
        if (!store->hasKey("GameScore")) {
            // Killed before the first save finished: nothing of it is there.
            EXPECT_EQ(lastReported, 0);
            EXPECT_FALSE(store->hasKey("GridData"));
            EXPECT_FALSE(store->hasKey("LogOnTime"));
            continue;
        }
        player()->loadUserData();
        const int saved = player()->GameScore;
        EXPECT_GE(saved, lastReported) << "a save reported finished was lost";
        EXPECT_LE(saved, lastReported + 1) << "a save that never started is in the store";
        EXPECT_EQ(differences(*player(), saved), "") << "the store holds parts of two saves";
    }
}

}  // namespace

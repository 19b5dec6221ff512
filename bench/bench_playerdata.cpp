// Saving the player data to the settings store: a full save (every key
// changed) and a drop's save (the board snapshot, hand and scores changed),
// each with every set committed alone and as one batch.
#include <benchmark/benchmark.h>

#include "engine/platform/SettingsStore.h"
#include "engine/testing/TempFiles.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"

namespace {

// Times four kinds of save of the one shared player object into a temporary settings file. BM_Save
// is the common body: it resets the player, loads and saves once untimed, then changes fields and
// writes them in each iteration. Its template arguments pick the change function and whether
// saveUserData or writeUserData does the writing. The player outlives a run, so a run starts and
// ends by assigning a default uiData.
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }

// Every stored value moves with n.
void changeEverything(uiData& d, int n) {
    d.GameScore = n;
    d.AwardScore = n + 1;
    d.HighestScore = n + 2;
    d.GridData.assign(100, n % 8);
    d.RotatingCoin = n + 3;
    // Slots 1 and 3 stay at -1 while the other two move: n = 31 gives {1, -1, 3, -1}.
    d.ModeData = {n % 30, -1, n % 7, -1};
    d.FreeCoinNumberOneDay = n % 5;
    d.FreeCoinVideoStartTime = n + 0.5;
    d.Day = n;
    d.UserDefault_NickName = "player" + std::to_string(n);
    d.UserDefault_IsSoundCanPlay = n % 2 == 0;
    d.UserDefault_CountryCode = n % 2 == 0 ? "DE" : "FR";
    d.IsRatetused = n % 2 == 0;
    d.GameCounterOneDay = n;
    d.CurVersion = "v" + std::to_string(n);
    d.FirstGameDay = n;
    d.IsVibrateOpen = n % 2 == 0;
    d.IsFirstPopNickName = n % 2 == 0;
    d.PopUpRateFormDay = n;
    d.AwardGet1 = d.AwardGet2 = n % 2 == 0;
    d.BombCount = d.HammerCount = d.BoxCount = n;
    d.GameTime = n;
    d.IsTeached = d.GetDailyAward = d.DontShowFreeHints = n % 2 == 0;
    d.AwardProgress = 1 + n % 2;
    d.AllGameCounter = d.VipHammerStartTime = n;
    d.IsTodayChallengeOpen = n % 2 == 0;
    d.ChallengeDate = d.ChallengeTotalScore = n;
    d.ChallengeLevelNumber.assign(5, n % 100);
    d.IsChallengeGameDone.assign(5, n % 2 == 0);
    d.ReviveCount = d.useRatoteNum = d.useHummerNum = n;
    d.ChallengeGuideCompleted = n % 2 == 0;
    d.LogOnTime = n;
}

// What the board changes after a drop.
void changeDrop(uiData& d, int n) {
    // Plain indexing, so GridData must already hold 100 entries and ModeData 4. With n = 103, cell
    // 3 gets 7 and slot 3 gets 13. A cell comes round again after 100 calls with a different
    // value, as 100 is not a multiple of 8.
    d.GridData[static_cast<size_t>(n % 100)] = n % 8;
    d.ModeData[static_cast<size_t>(n % 4)] = n % 30;
    d.GameScore = n;
    d.HighestScore = n;
    d.AwardScore = n;
}

template <void (*Change)(uiData&, int), bool Batched>
void BM_Save(benchmark::State& state) {
    engine::testing::TempSettingsFile file("bench.sqlite");
    *player() = uiData();
    // The first save into the file happens here, before the clock starts.
    player()->loadUserData();
    player()->saveUserData();
    int n = 0;
    for (auto _ : state) {
        // The assignments are timed as well, but equally with and without batching.
        Change(*player(), ++n);
        if (Batched)
            player()->saveUserData();
        else
            player()->writeUserData();
    }
    *player() = uiData();
}

void BM_FullSaveAutocommitted(benchmark::State& state) { BM_Save<changeEverything, false>(state); }
void BM_FullSaveBatched(benchmark::State& state) { BM_Save<changeEverything, true>(state); }
void BM_DropSaveAutocommitted(benchmark::State& state) { BM_Save<changeDrop, false>(state); }
void BM_DropSaveBatched(benchmark::State& state) { BM_Save<changeDrop, true>(state); }
BENCHMARK(BM_FullSaveAutocommitted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullSaveBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropSaveAutocommitted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropSaveBatched)->Unit(benchmark::kMicrosecond);

}  // namespace

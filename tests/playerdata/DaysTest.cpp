// Day numbers, the rate-prompt window and the start-up checks of `init`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "playerdata/DayNumber.h"
#include "rundata/RunDataTables.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using testsupport::guide;
using testsupport::player;

struct Date {
    int year, month, day;
};

std::string text(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// The count starts at 0, so 31 December of year 1 gives 364 and the next day, 1 January of year 2,
// gives 365. Stored days such as "Day" and "FirstGameDay" are compared with these numbers, so a
// shifted start would make old saves look like another day.
TEST(DayNumbers, CountDaysFromTheFirstOfJanuaryOfYearOne) {
    // Proleptic Gregorian ordinals, less one.
    struct Case {
        Date date;
        int number;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1}, 0},          {{1, 12, 31}, 364},      {{2, 1, 1}, 365},          {{2000, 1, 1}, 730119},
        {{2024, 2, 29}, 738944}, {{2026, 6, 10}, 739776}, {{9999, 12, 31}, 3652058},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.date));
        EXPECT_EQ(dayNumber(c.date.year, c.date.month, c.date.day), c.number);
    }
}

// Only differences are checked here, so a failure points at a month or leap-year rule and not at
// the starting day. The step over 28 February is 2 in 2024 and 2000, but 1 in 2025 and 1900.
TEST(DayNumbers, LeapDaysAndYearEndsCountOneDayEach) {
    struct Case {
        Date from, to;
        int days;
    };
    const std::vector<Case> cases = {
        {{2024, 2, 28}, {2024, 3, 1}, 2},   // 29 February 2024 exists
        {{2025, 2, 28}, {2025, 3, 1}, 1},   // not in 2025
        {{2024, 12, 31}, {2025, 1, 1}, 1},  // year end
        {{2023, 12, 31}, {2024, 1, 1}, 1},  // into a leap year
        {{1900, 2, 28}, {1900, 3, 1}, 1},   // a century is no leap year
        {{2000, 2, 28}, {2000, 3, 1}, 2},   // but every fourth one is
        {{2024, 1, 1}, {2025, 1, 1}, 366},  // a leap year's length
        {{2025, 1, 1}, {2026, 1, 1}, 365},  {{2024, 1, 31}, {2024, 2, 1}, 1},
        {{2024, 11, 30}, {2024, 12, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.from) + " to " + text(c.to));
        EXPECT_EQ(
            dayNumber(c.to.year, c.to.month, c.to.day) - dayNumber(c.from.year, c.from.month, c.from.day),
            c.days);
    }
}

TEST(DayNumbers, TodayIsTheEngineClocksLocalDateAndMovesByOneEachDay) {
    // Starting at noon keeps each later reading well inside its day: where daylight saving moves
    // the local clock by an hour, steps of 86400 seconds land at 11 or 13 o'clock and still
    // advance the date by exactly one.
    engine::testing::ScopedClock clock(testsupport::localNoon(2023, 12, 1) * 1000000);
    int previous = dayNumber();
    EXPECT_EQ(previous, dayNumber(2023, 12, 1));
    // Every day from December 2023 through March 2025: a year end, a leap
    // day, a second year end.
    for (int i = 1; i < 480; ++i) {
        clock.advanceSeconds(86400.0);
        const int today = dayNumber();
        // An assertion that stops the test, since after one wrong day the later comparisons would
        // say nothing new.
        ASSERT_EQ(today, previous + 1) << "day " << i;
        previous = today;
    }
}

class RatePrompt : public ::testing::Test {
protected:
    testsupport::PlayerDataWorld world;
};

// The prompt may open when today less the first day is 1, 2 or 3, the stored offer day is not
// today, and it has not been answered. On 12 June with a first day of 10 June the difference is 2,
// so it opens if last offered on the 11th but not if already offered on the 12th. A clock set back
// to the 9th gives -1 and keeps it closed.
TEST_F(RatePrompt, OpensOneToThreeDaysAfterTheFirstStartOncePerDayUntilAnswered) {
    const int first = dayNumber(2026, 6, 10);
    struct Case {
        Date today;
        bool answered;
        int offeredOn;  // "PopUpRateFormDay"
        bool may;
    };
    const std::vector<Case> cases = {
        {{2026, 6, 10}, false, first, false},  // the day of the first start
        {{2026, 6, 11}, false, first, true},   // one day later
        {{2026, 6, 12}, false, first, true},      {{2026, 6, 13}, false, first, true},  // three days later
        {{2026, 6, 14}, false, first, false},                                           // four days later
        {{2026, 6, 12}, false, first + 2, false},  // already offered today
        {{2026, 6, 12}, false, first + 1, true},   // offered yesterday
        {{2026, 6, 11}, true, first, false},       // answered
        {{2026, 6, 9}, false, first, false},       // a clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.today));
        world.setToday(c.today.year, c.today.month, c.today.day);
        // The fields are set directly and init is not called, as it may fill in the first day and
        // the offer day itself.
        player()->FirstGameDay = first;
        player()->IsRatetused = c.answered;
        player()->PopUpRateFormDay = c.offeredOn;
        EXPECT_EQ(player()->canPopupRateForm(), c.may);
    }
}

class InitChecks : public ::testing::Test {
protected:
    testsupport::PlayerDataWorld world;
    // The tests of this fixture never move the clock, so they depend on the world starting at 10
    // June 2026, which is day 739776.
    const int today = dayNumber(2026, 6, 10);
};

// The versions are compared for being different, not for being newer, so an empty text on either
// side counts as a change too.
TEST_F(InitChecks, AnotherVersionZeroesTheDaysGameCounterAndTakesTheNewVersion) {
    struct Case {
        std::string stored, running;
        int counterAfter;
    };
    const std::vector<Case> cases = {
        {"1.0", "1.1", 0},
        {"1.1", "1.1", 6},
        {"", "1.1", 0},
        {"1.1", "", 0},  // an SDK that reports no version is another version too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " -> " + c.running);
        testsupport::PlayerDataWorld::freshSingletons();
        player()->CurVersion = c.stored;
        // A new day would zero the same counter, so the stored day is today's and only the version
        // can cause the reset.
        player()->Day = today;  // not a new day
        player()->GameCounterOneDay = 6;
        SDKConfig::version = c.running;
        player()->init();
        EXPECT_EQ(player()->GameCounterOneDay, c.counterAfter);
        EXPECT_EQ(player()->CurVersion, c.running);
    }
}

// A stored day of 739775 is earlier than 739776 and starts a new day. A stored 739779, as after a
// clock set back, is left alone together with its counters, so turning the clock back and forth
// does not refill the daily allowances until that day has passed.
TEST_F(InitChecks, ANewDayZeroesTheDailyCountersOnlyWhenTheStoredDayIsEarlier) {
    struct Case {
        int storedDay;
        bool newDay;
    };
    const std::vector<Case> cases = {{today - 1, true}, {0, true}, {today, false}, {today + 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDay - today);
        testsupport::PlayerDataWorld::freshSingletons();
        // The version is left as the fresh object has it. The counter can stay at 4 only if that
        // equals the running version, since another version zeroes it as well.
        uiData& d = *player();
        d.Day = c.storedDay;
        // The values below differ from what a new day sets, so both a missed reset and an unwanted
        // one show up. The half second is exact in a double, which allows the plain comparison.
        d.FreeCoinVideoStartTime = 1781000000.5;
        d.FreeCoinNumberOneDay = 3;
        d.GameCounterOneDay = 4;
        d.GetDailyAward = true;
        d.init();
        EXPECT_EQ(d.Day, c.newDay ? today : c.storedDay);
        EXPECT_EQ(d.FreeCoinVideoStartTime, c.newDay ? 0.0 : 1781000000.5);
        EXPECT_EQ(d.FreeCoinNumberOneDay, c.newDay ? 0 : 3);
        EXPECT_EQ(d.GameCounterOneDay, c.newDay ? 0 : 4);
        EXPECT_EQ(d.GetDailyAward, !c.newDay);
    }
}

TEST_F(InitChecks, TheFirstStartSetsTheFirstDayAndTheRatePromptDay) {
    player()->init();
    EXPECT_EQ(player()->FirstGameDay, today);
    EXPECT_EQ(player()->PopUpRateFormDay, today);

    // The second part is a later start: days that are already set must survive init, or the rate
    // prompt's window would begin again with each start.
    testsupport::PlayerDataWorld::freshSingletons();
    player()->FirstGameDay = today - 5;
    player()->PopUpRateFormDay = today - 2;
    player()->init();
    EXPECT_EQ(player()->FirstGameDay, today - 5);
    EXPECT_EQ(player()->PopUpRateFormDay, today - 2);
}

// All three scores go, the highest one included, as long as the guide is not completed.
TEST_F(InitChecks, AnUnfinishedGuideZeroesTheScores) {
    for (bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        testsupport::PlayerDataWorld::freshSingletons();
        // A guide of one stage of one step: one without any is passed over.
        qor::RunDataManager* runData = kx::SingletonT<qor::RunDataManager>::getInstance();
        runData->initDatas();
        runData->getTable<qor::RDGuideModel>()->guideDatas = {qor::GuideData{0, {}, {0}, {qor::GuideStep()}}};
        // The stored flag is the only input that differs between the two passes. It has to be in
        // place before the guide loads and before init decides about the scores.
        engine::SettingsStore::getInstance()->setBoolForKey("GuideCompleted", completed);
        guide()->load();
        player()->GameScore = 700;
        player()->AwardScore = 80;
        player()->HighestScore = 900;
        player()->init();
        EXPECT_EQ(player()->GameScore, completed ? 700 : 0);
        EXPECT_EQ(player()->AwardScore, completed ? 80 : 0);
        EXPECT_EQ(player()->HighestScore, completed ? 900 : 0);
    }
}

// load gives the defaults of an empty store, such as 4 coins, and also the results of the start-up
// checks, such as today's number in Day. loadUserData alone leaves Day at 0.
TEST_F(InitChecks, AFirstStartOnAnEmptyStoreAndNothingStoredUntilTheNextSave) {
    SDKConfig::version = "2.0";
    player()->load();
    const uiData& d = *player();
    EXPECT_EQ(d.RotatingCoin, 4);
    EXPECT_EQ(d.AwardProgress, 1);
    EXPECT_TRUE(d.UserDefault_IsSoundCanPlay);
    EXPECT_TRUE(d.IsVibrateOpen);
    EXPECT_EQ(d.UserDefault_CountryCode, "WW");
    EXPECT_EQ(d.GridData, std::vector<int>(100, -1));
    EXPECT_EQ(d.ModeData, std::vector<int>(4, -1));
    EXPECT_EQ(d.ChallengeLevelNumber, std::vector<int>(5, -1));
    EXPECT_EQ(d.IsChallengeGameDone, std::vector<bool>(5, false));
    EXPECT_EQ(d.FirstGameDay, today);
    EXPECT_EQ(d.PopUpRateFormDay, today);
    EXPECT_EQ(d.Day, today);
    EXPECT_EQ(d.CurVersion, "2.0");
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The start-up checks change the object only. If the game ends before a save, the next start
    // finds no first day in the store and is a first start again.
    EXPECT_FALSE(store->hasKey("FirstGameDay"));
    EXPECT_FALSE(store->hasKey("CurVersion"));
    player()->saveUserData();
    EXPECT_EQ(store->getIntegerForKey("FirstGameDay"), today);
    EXPECT_EQ(store->getStringForKey("CurVersion"), "2.0");
}

}  // namespace

// The prop operations, the switches and the new-game reset, with the
// analytics the Java stand-in records on the real JVM.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/CommonTools.h"
#include "engine/platform/Device.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/SettingsStore.h"
#include "qorCore/data/SoundManager.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using engine::JniHelper;
using engine::SettingsStore;
using testsupport::kCorvan;
using testsupport::player;

SettingsStore* store() { return SettingsStore::getInstance(); }
// The recorded calls come back as one text, so comparing it with a single entry also proves that
// no second event was sent.
std::string javaCalls() { return JniHelper::callStaticStringMethod(kCorvan, "getCalls"); }

const std::vector<std::string> kPropEvents = {"RefreshBombCount", "RefreshBoxCount", "RefreshRotatingCoin",
                                              "RefreshHammerCount"};

class PlayerDataProps : public testsupport::JvmTest {
protected:
    // gtest calls only this override, so the base set-up has to be called by hand. The events are
    // recorded after the load, and each test starts from the defaults of the store.
    void SetUp() override {
        JvmTest::SetUp();
        player()->loadUserData();
        world.record(kPropEvents);
    }
    // The count behind each prop.
    static int count(const std::string& prop) {
        // A name that matches none of the three reads the hammers, while setCount ignores an
        // unknown name. A misspelt prop in a case would therefore compare the wrong count.
        const uiData& d = *player();
        if (prop == "BombCount") return d.BombCount;
        if (prop == "BoxCount") return d.BoxCount;
        if (prop == "RotatingCoin") return d.RotatingCoin;
        return d.HammerCount;
    }
    static void setCount(const std::string& prop, int n) {
        uiData& d = *player();
        if (prop == "BombCount") d.BombCount = n;
        if (prop == "BoxCount") d.BoxCount = n;
        if (prop == "RotatingCoin") d.RotatingCoin = n;
        if (prop == "HammerCount") d.HammerCount = n;
    }

    testsupport::PlayerDataWorld world;
};

// The set operations fire their event but do not save, while the add operations save always and
// fire only when their last argument is true. Both stop at 0.
TEST_F(PlayerDataProps, EachOperationClampsFiresItsEventNextFrameSavesAndReports) {
    struct Case {
        std::string name;
        std::string prop;  // the count it changes
        int before;
        std::function<void(uiData&)> run;
        int after;
        std::string event;  // "" for none
        bool saves;
        std::string analytics;  // what the stand-in records, "" for nothing
        // Counts uses and not units: taking 3 coins in one call adds 1.
        int usesAfter;          // "useRatoteNum" + "useHummerNum"
    };
    // Taking 3 coins from 2 would give -1, so the count becomes 0, and the negative amount is
    // reported as a use. An amount of 0 is reported as received. addItem picks the prop by number,
    // 0 for coins, 1 for hammers, 2 for bombs and 3 for boxes, then adds with event and save;
    // other numbers change nothing.
    const std::vector<Case> cases = {
        {"setBombCount(-4)", "BombCount", 2, [](uiData& d) { d.setBombCount(-4); }, 0, "RefreshBombCount",
         false, "", 0},
        {"setBoxCount(3)", "BoxCount", 0, [](uiData& d) { d.setBoxCount(3); }, 3, "RefreshBoxCount", false,
         "", 0},
        {"setRotatingCoin(-1)", "RotatingCoin", 5, [](uiData& d) { d.setRotatingCoin(-1); }, 0,
         "RefreshRotatingCoin", false, "", 0},
        {"setHammerCount(2)", "HammerCount", 0, [](uiData& d) { d.setHammerCount(2); }, 2,
         "RefreshHammerCount", false, "", 0},
        {"addBombCount(2, true)", "BombCount", 1, [](uiData& d) { d.addBombCount(2, true); }, 3,
         "RefreshBombCount", true, "", 0},
        {"addBombCount(-5, false)", "BombCount", 1, [](uiData& d) { d.addBombCount(-5, false); }, 0, "", true,
         "", 0},
        {"addBoxCount(1, true)", "BoxCount", 4, [](uiData& d) { d.addBoxCount(1, true); }, 5,
         "RefreshBoxCount", true, "", 0},
        {"addRotatingCoin(-3, true)", "RotatingCoin", 2, [](uiData& d) { d.addRotatingCoin(-3, true); }, 0,
         "RefreshRotatingCoin", true, "trackEvent(tips_consumed,default,default)", 1},
        // A use is counted even when there was no coin to use.
        {"addRotatingCoin(-1, false) at 0", "RotatingCoin", 0,
         [](uiData& d) { d.addRotatingCoin(-1, false); }, 0, "", true,
         "trackEvent(tips_consumed,default,default)", 1},
        {"addRotatingCoin(2, false)", "RotatingCoin", 4, [](uiData& d) { d.addRotatingCoin(2, false); }, 6,
         "", true, "trackEvent(tips_received,value,2)", 0},
        {"addRotatingCoin(0, true)", "RotatingCoin", 4, [](uiData& d) { d.addRotatingCoin(0, true); }, 4,
         "RefreshRotatingCoin", true, "trackEvent(tips_received,value,0)", 0},
        {"addHammerCount(-1, true)", "HammerCount", 0, [](uiData& d) { d.addHammerCount(-1, true); }, 0,
         "RefreshHammerCount", true, "trackEvent(use_hammer,default,default)", 1},
        {"addHammerCount(1, true)", "HammerCount", 2, [](uiData& d) { d.addHammerCount(1, true); }, 3,
         "RefreshHammerCount", true, "trackEvent(hammer_click_free,value,1)", 0},
        // A sum past the largest count stops there instead of wrapping.
        {"addBoxCount(INT_MAX, false)", "BoxCount", 5, [](uiData& d) { d.addBoxCount(INT_MAX, false); },
         INT_MAX, "", true, "", 0},
        {"addItem(0, 2)", "RotatingCoin", 1, [](uiData& d) { d.addItem(0, 2); }, 3, "RefreshRotatingCoin",
         true, "trackEvent(tips_received,value,2)", 0},
        {"addItem(1, 1)", "HammerCount", 0, [](uiData& d) { d.addItem(1, 1); }, 1, "RefreshHammerCount", true,
         "trackEvent(hammer_click_free,value,1)", 0},
        {"addItem(2, 1)", "BombCount", 0, [](uiData& d) { d.addItem(2, 1); }, 1, "RefreshBombCount", true, "",
         0},
        {"addItem(3, 2)", "BoxCount", 0, [](uiData& d) { d.addItem(3, 2); }, 2, "RefreshBoxCount", true, "",
         0},
        {"addItem(7, 5)", "BoxCount", 0, [](uiData& d) { d.addItem(7, 5); }, 0, "", false, "", 0},
        {"addItem(-1, 5)", "RotatingCoin", 4, [](uiData& d) { d.addItem(-1, 5); }, 4, "", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings file for each case, gone at the end of the loop body. Otherwise a count saved
        // by an earlier case would still be in the store and the check for an absent key would
        // fail.
        engine::testing::TempSettingsFile ownFile("case.sqlite");
        testsupport::PlayerDataWorld::freshSingletons();
        player()->loadUserData();
        // Set after the load, which would overwrite it. The count is not saved here, so a key
        // found later was written by the operation itself.
        setCount(c.prop, c.before);
        world.runs.clear();
        JniHelper::callStaticVoidMethod(kCorvan, "clearCalls");

        c.run(*player());
        EXPECT_EQ(count(c.prop), c.after);
        EXPECT_EQ(player()->useRatoteNum + player()->useHummerNum, c.usesAfter);
        EXPECT_EQ(javaCalls(), c.analytics);
        EXPECT_TRUE(world.runs.empty()) << "an event ran in the frame it was fired";
        if (c.saves) {
            // The fallback of -99 can't be a count, because counts stop at 0, so a key that was
            // never written fails the check.
            EXPECT_EQ(store()->getIntegerForKey(c.prop, -99), c.after);
        } else {
            // Checks for the key itself, since a value read with a fallback could not tell an
            // absent key from a saved default.
            EXPECT_FALSE(store()->hasKey(c.prop));
        }

        engine::testing::step(1);
        // Goes through all four events, so one fired for the wrong prop is noticed too.
        for (const std::string& event : kPropEvents)
            EXPECT_EQ(world.runs[event], event == c.event ? 1 : 0) << event;
        // The second frame shows that an event is used up when it runs and does not come back.
        engine::testing::step(1);
        if (!c.event.empty()) {
            EXPECT_EQ(world.runs[c.event], 1) << "ran once only";
        }
    }
}

// The fires of one frame are merged into a single run, but the adds are not: three adds of 1 leave
// 3 in the store.
TEST_F(PlayerDataProps, ManyFiresInOneFrameRunTheEventOnce) {
    for (int i = 0; i < 3; ++i) player()->addBombCount(1, true);
    engine::testing::step(1);
    EXPECT_EQ(world.runs["RefreshBombCount"], 1);
    EXPECT_EQ(store()->getIntegerForKey("BombCount"), 3);
}

TEST_F(PlayerDataProps, SoundSwitchReachesTheSoundManagerAndIsSaved) {
    kx::SoundManager* sound = kx::SingletonT<kx::SoundManager>::getInstance();
    player()->setSoundCanPlay(false);
    EXPECT_FALSE(sound->isSoundCanPlay());
    // The fallback is the opposite of the expected value here and in the other switch checks, so a
    // key that was not saved can't pass.
    EXPECT_FALSE(store()->getBoolForKey("UserDefault_IsSoundCanPlay", true));
    player()->setSoundCanPlay(true);
    EXPECT_TRUE(sound->isSoundCanPlay());
    EXPECT_TRUE(store()->getBoolForKey("UserDefault_IsSoundCanPlay", false));
}

// While the switch is off, the 0.3 second request is dropped and not kept for later. Turning it on
// adds one vibration of 0.1, and the next request follows it in the list.
TEST_F(PlayerDataProps, VibrationSwitchVibratesWhenTurnedOnAndGatesEveryVibration) {
    player()->setVibrateOpen(false);
    EXPECT_TRUE(engine::Device::getVibrations().empty());
    EXPECT_FALSE(store()->getBoolForKey("IsVibrateOpen", true));
    CommonTools::vibrate(0.3f);
    EXPECT_TRUE(engine::Device::getVibrations().empty());

    player()->setVibrateOpen(true);
    EXPECT_EQ(engine::Device::getVibrations(), std::vector<float>{0.1f});
    EXPECT_TRUE(store()->getBoolForKey("IsVibrateOpen", false));
    CommonTools::vibrate(0.3f);
    // The parentheses are needed because the preprocessor would otherwise split the braced list at
    // its comma into a third macro argument.
    EXPECT_EQ(engine::Device::getVibrations(), (std::vector<float>{0.1f, 0.3f}));
}

TEST_F(PlayerDataProps, ANewGameEmptiesBoardAndScoresAndKeepsEveryProp) {
    uiData& d = *player();
    d.GridData.assign(100, 3);
    d.ModeData = {1, 2, 3, -1};
    d.GameScore = 900;
    d.AwardScore = 400;
    d.AwardGet1 = d.AwardGet2 = true;
    d.AwardProgress = 2;
    d.continueOffered = true;
    d.RotatingCoin = 6;
    d.HammerCount = 2;
    d.BombCount = 3;
    d.BoxCount = 1;
    // Puts the old values in the store first. Only then can the checks below tell which of them
    // the reset writes and which it leaves.
    d.saveUserData();

    // Starts after the save, so only messages logged from here on are counted.
    testsupport::LogCapture log;
    d.reset();
    EXPECT_EQ(d.GridData, std::vector<int>(100, -1));
    EXPECT_EQ(d.ModeData, std::vector<int>(4, -1));
    EXPECT_EQ(d.GameScore, 0);
    EXPECT_EQ(d.AwardScore, 0);
    EXPECT_FALSE(d.AwardGet1);
    EXPECT_FALSE(d.AwardGet2);
    EXPECT_FALSE(d.continueOffered);
    EXPECT_EQ(d.AwardProgress, 1);
    // Every prop is the player's: bombs and boxes stay like coins and hammers.
    EXPECT_EQ(d.RotatingCoin, 6);
    EXPECT_EQ(d.HammerCount, 2);
    EXPECT_EQ(d.BombCount, 3);
    EXPECT_EQ(d.BoxCount, 1);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "<<<<<<<<<<<<<<<<<<<1111111111>>>>>>>>>>>>>>>>>>>"), 1);

    // The award flags are saved with the reset; the bar layout waits for
    // the next save.
    EXPECT_FALSE(store()->getBoolForKey("AwardGet1", true));
    EXPECT_FALSE(store()->getBoolForKey("AwardGet2", true));
    EXPECT_EQ(store()->getIntegerForKey("GameScore"), 0);
    // The object already has 1 while the store still has the 2 saved before. A restart before the
    // next save would load 2 again.
    EXPECT_EQ(store()->getIntegerForKey("AwardProgress"), 2);
    EXPECT_EQ(store()->getIntegerForKey("BombCount"), 3);
    EXPECT_EQ(store()->getIntegerForKey("BoxCount"), 1);

    // Nothing changed for the props, so nothing is redrawn.
    engine::testing::step(2);
    EXPECT_TRUE(world.runs.empty());
    EXPECT_EQ(javaCalls(), "");
}

// The reset fills the lists it finds with -1 and does not build new ones of 100 cells, so 120
// cells stay 120.
TEST_F(PlayerDataProps, ResetKeepsTheLengthsOfLongerSnapshotsAndHandTellsASavedHand) {
    uiData& d = *player();
    d.GridData.assign(120, 4);
    EXPECT_FALSE(d.hasModeRecord());
    // A hand counts as saved when one slot holds something other than -1. The 0 is used on
    // purpose, as it is a real entry and must not be taken for an empty slot.
    d.ModeData = {-1, -1, 0, -1};
    EXPECT_TRUE(d.hasModeRecord());
    d.reset();
    EXPECT_EQ(d.GridData, std::vector<int>(120, -1));
    EXPECT_FALSE(d.hasModeRecord());
}

}  // namespace

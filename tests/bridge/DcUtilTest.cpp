#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "bridge/DcUtil.h"

namespace bridgetest {
namespace {

using DcUtilTest = BridgeTest;

TEST_F(DcUtilTest, ScoresSendTheirBucketWithinTheRange) {
    struct Case {
        int score, step;
        std::string sent;  // the stand-in's record, "" for nothing sent
    };
    // The range ends are inclusive: 500 and 100000 are sent, 499 and 100001 are not. The bucket is
    // integer division times the step, so 1234 / 500 = 2 gives score1000, and a step above the
    // score gives score0.
    const std::vector<Case> cases = {
        {499, 500, ""},
        {500, 500, "trackEvent(score,text,score500)"},
        {1234, 500, "trackEvent(score,text,score1000)"},
        {10001, 5000, "trackEvent(score,text,score10000)"},
        {100000, 5000, "trackEvent(score,text,score100000)"},
        {100001, 5000, ""},
        {-5, 500, ""},
        {99999, 1000000, "trackEvent(score,text,score0)"},
        // A step of 0 or less divided by zero: nothing is sent.
        {600, 0, ""},
        {600, -500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " step " + std::to_string(c.step));
        JniHelper::callStaticVoidMethod(kCorvan, "clearCalls");
        DcUtil::trackScore(c.score, c.step);
        EXPECT_EQ(javaCalls(), c.sent);
    }
    // One log line for each of the two cases whose step is 0 or negative.
    EXPECT_EQ(log->find("DcUtil", "not positive").size(), 2u);
}

TEST_F(DcUtilTest, EventsJoinActionAndLabel) {
    DcUtil::trackEvent("dailyChallenge", "enter", "3");
    // No fixed buffer: a long label arrives whole.
    const std::string label(5000, 'L');
    DcUtil::trackEvent("dailyChallenge", "level5", label + "é");
    EXPECT_EQ(javaCalls(),
              "trackEvent(dailyChallenge,enter,3)\ntrackEvent(dailyChallenge,level5," + label + "é)");
}

TEST_F(DcUtilTest, AnEventWithoutAValueCarriesTheSdkDefault) {
    DcUtil::trackEvent("tips_consumed");
    EXPECT_EQ(javaCalls(), "trackEvent(tips_consumed,default,default)");
}

TEST_F(DcUtilTest, AThrowingSdkLosesOneEvent) {
    JniHelper::callStaticVoidMethod(kCorvan, "throwOnNextCall", "trackEvent");
    // The throwing call is still recorded, because Java was reached before it threw.
    DcUtil::trackScore(2000, 500);
    DcUtil::trackEvent("dailyChallenge", "enterList", "1");
    EXPECT_EQ(javaCalls(), "trackEvent(score,text,score2000)\ntrackEvent(dailyChallenge,enterList,1)");
    EXPECT_EQ(log->find("JniHelper", "trackEvent").size(), 1u);
}

}  // namespace
}  // namespace bridgetest

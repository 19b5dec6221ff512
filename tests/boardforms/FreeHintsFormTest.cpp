// The free-hints form "free_hints": the skip switch, the offer by reward
// type, and the video it asks for through the platform bridge.
#include <map>
#include <string>
#include <vector>

#include "bridge/ADsLogic.h"
#include "engine/skeleton/AnimationState.h"
#include "qorCore/animation/Spine.h"
#include "tests/boardforms/BoardFormsFixture.h"

namespace boardforms_test {
namespace {

using qor::UIFormFreeHints;

class FreeHintsFormTest : public BoardFormsTest {
protected:
    // The form is popped up first and given its type afterwards. A failed open or a form of
    // another class comes back as null, which the tests assert on before touching it.
    UIFormFreeHints* openFreeHints(int rewardType) {
        UIFormFreeHints* form = open<UIFormFreeHints>("free_hints");
        if (form) form->initWithVideo(rewardType);
        return form;
    }
    // Returns the first Spine among the direct children of "or4"; deeper nodes are not searched.
    // Null means no host or no spine under it.
    static kx::Spine* offer(UIBase* form) {
        UIBase* host = child(form, "or4");
        if (!host) return nullptr;
        for (engine::Node* node : host->getChildren())
            if (auto* spine = dynamic_cast<kx::Spine*>(node)) return spine;
        return nullptr;
    }
    // Steps (at most five seconds) until the "video" form has left the stage.
    static bool stepUntilGone(UIBase* form) {
        // The reference keeps the form alive after the stage lets go of it, so getParent() can
        // still be asked in the loop.
        engine::RefPtr<UIBase> held(form);
        // 300 steps make five seconds at 60 frames a second. The parent is looked at before
        // stepping, so a form that has already left costs no frame.
        for (int i = 0; i < 300; ++i) {
            if (!held->getParent()) return true;
            et::step(1);
        }
        return false;
    }
};

// Opening sets the skip flag; each touch on the switch flips it, the marks
// following, and only the player data's next save stores it.
TEST_F(FreeHintsFormTest, TheSwitchFollowsTheTouchCount) {
    ASSERT_FALSE(player()->DontShowFreeHints);
    // Taken before the form opens, so the comparisons below also cover a write made by opening it.
    const auto before = stored();
    UIFormFreeHints* form = openFreeHints(UIFormFreeHints::kRotatingCoinType);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(player()->DontShowFreeHints);
    EXPECT_FALSE(shown(form, "or6"));
    EXPECT_TRUE(shown(form, "or7"));
    EXPECT_EQ(stored(), before);
    // Lets the enter action finish before the first tap.
    et::advance(0.5f);

    for (int touches = 1; touches <= 4; ++touches) {
        SCOPED_TRACE(std::to_string(touches) + " touches");
        tapOn(child(form, "bt3"));
        // Opening has set the flag, so an odd count clears it and an even one sets it again: false
        // after touch 1, true after 2, false after 3, true after 4.
        const bool skip = touches % 2 == 0;
        EXPECT_EQ(player()->DontShowFreeHints, skip);
        EXPECT_EQ(shown(form, "or6"), !skip);
        EXPECT_EQ(shown(form, "or7"), skip);
    }
    // The fifth touch leaves the flag cleared, so the "0" expected after saving differs from the
    // value that opening set.
    tapOn(child(form, "bt3"));
    ASSERT_FALSE(player()->DontShowFreeHints);
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(player()->saveUserData());
    EXPECT_EQ(stored()["DontShowFreeHints"], "0");
    EXPECT_TRUE(ui()->isPopUpFormExit("free_hints"));
}

TEST_F(FreeHintsFormTest, TheOfferFollowsTheRewardType) {
    struct Case {
        int type;
        const char* animation;  // null: none
        bool hammerText, coinText;
    };
    const Case cases[] = {
        {UIFormFreeHints::kRotatingCoinType, "animation", false, true},
        {UIFormFreeHints::kHammerType, "hammer", true, false},
        {4, nullptr, false, true},  // as laid out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        UIFormFreeHints* form = openFreeHints(c.type);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(shown(form, "tb2"), c.hammerText);
        EXPECT_EQ(shown(form, "tb3"), c.coinText);
        kx::Spine* spine = offer(form);
        // Without a spine there is no track to read, so the track checks belong to the other
        // branch.
        if (!c.animation) {
            EXPECT_EQ(spine, nullptr);
        } else {
            ASSERT_NE(spine, nullptr);
            EXPECT_EQ(spine->getLocalZOrder(), 11);
            engine::skeleton::TrackEntry* entry = spine->getState()->getCurrent(0);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(spine->getAnimationName(entry), c.animation);
            EXPECT_TRUE(entry->getLoop());
        }
        ui()->removePopUpFormByName("free_hints");
        // One frame lets the removed form leave the scene before the next case opens its own.
        et::step(1);
    }
}

// "bt1" closes the form, counts the offer and asks for a video of the form's
// type through the "video" form; the prop comes with the video's result.
TEST_F(FreeHintsFormTest, WatchingAsksForAVideoOfTheFormsType) {
    ADsLogic::init();
    struct Case {
        int type;
        const char* prop;
    };
    const Case cases[] = {{UIFormFreeHints::kRotatingCoinType, "RotatingCoin"},
                          {UIFormFreeHints::kHammerType, "HammerCount"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        *player() = uiData();
        // Keyed by the same strings as Case::prop, because before.at() below throws on an unknown
        // key.
        const std::map<std::string, int> before = {{"RotatingCoin", player()->RotatingCoin},
                                                   {"HammerCount", player()->HammerCount}};
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", true, true);

        UIFormFreeHints* form = openFreeHints(c.type);
        ASSERT_NE(form, nullptr);
        et::advance(0.5f);
        tapOn(child(form, "bt1"));
        EXPECT_FALSE(ui()->isPopUpFormExit("free_hints"));
        UIBase* video = ui()->findPopUpForm("video");
        ASSERT_NE(video, nullptr);
        // The whole list is compared: right after the tap the offer has been counted, but no video
        // has been requested yet.
        EXPECT_EQ(recordedJavaCalls(),
                  std::vector<std::string>{"trackEvent(video_shown_to_tips,default,default)"});
        // The request is looked for once the "video" form has left the stage, as the last recorded
        // call.
        ASSERT_TRUE(stepUntilGone(video));
        EXPECT_EQ(recordedJavaCalls().back(), "showRewardAd(passlevel," + std::to_string(c.type) + ")");
        engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL);
        et::step(2);  // the result handler, then its deferred events
        const int now =
            std::string(c.prop) == "RotatingCoin" ? player()->RotatingCoin : player()->HammerCount;
        EXPECT_EQ(now, before.at(c.prop) + 1);
    }
}

TEST_F(FreeHintsFormTest, ClosingGrantsNothingAndAsksForNoVideo) {
    UIFormFreeHints* form = openFreeHints(UIFormFreeHints::kRotatingCoinType);
    ASSERT_NE(form, nullptr);
    et::advance(0.5f);
    // Cleared after opening, so the empty list expected below speaks for the closing alone.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
    const int coins = player()->RotatingCoin;
    tapOn(child(form, "bt2"));
    EXPECT_FALSE(ui()->isPopUpFormExit());
    // Two more seconds give a delayed request or grant time to show up before the checks.
    et::advance(2.0f);
    EXPECT_TRUE(recordedJavaCalls().empty());
    EXPECT_EQ(player()->RotatingCoin, coins);
    EXPECT_TRUE(player()->DontShowFreeHints) << "closed untouched, the skip flag stays";
}

}  // namespace
}  // namespace boardforms_test

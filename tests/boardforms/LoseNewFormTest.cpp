// The new-best game-over form "lose_new": the trophy, the buttons it holds
// back, the rate prompt it may open, and its buttons.
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "playerdata/DayNumber.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/widgets/UILabelBase.h"
#include "tests/boardforms/BoardFormsFixture.h"

namespace boardforms_test {
namespace {

using qor::UIFormLoseNew;

// Each test prepares the player data, opens the form with a score and steps frames until the
// trophy's end reveals the held-back buttons. That moment is the pivot: the rate prompt is decided
// there from the first-game day, the last prompt day and the rated flag, so these are set before
// the form opens. The tests then check button growth, prompt, saved day, callback and platform
// calls. Tests about the buttons set the first game to today, which keeps the prompt from opening
// over the form.
class LoseNewFormTest : public BoardFormsTest {
protected:
    UIFormLoseNew* openLoseNew(int score) {
        UIFormLoseNew* form = open<UIFormLoseNew>("lose_new");
        if (form) form->initWithScore(score);
        return form;
    }
    // Returns the first Spine directly under "or5", or null if the host or the spine is absent.
    static kx::Spine* trophy(UIBase* form) {
        UIBase* host = child(form, "or5");
        if (!host) return nullptr;
        for (engine::Node* node : host->getChildren())
            if (auto* spine = dynamic_cast<kx::Spine*>(node)) return spine;
        return nullptr;
    }
    // "bt2" is left out on purpose: it is visible from the start and would say nothing about the
    // trophy's end.
    static bool revealed(UIBase* form) {
        return shown(form, "bt1") && shown(form, "bt3") && shown(form, "bt4");
    }
    // Steps until the trophy's completion has run (its listener is deferred
    // to the frame after the animation ends); false after five seconds.
    static bool stepUntilRevealed(UIBase* form) {
        // The check comes before the step, so the loop stops on the very frame that reveals the
        // buttons. The scale check in the first test relies on that, since another frame would let
        // them grow further.
        for (int i = 0; i < 300; ++i) {
            if (revealed(form)) return true;
            et::step(1);
        }
        return false;
    }
};

TEST_F(LoseNewFormTest, TheTrophyPlaysOnceThenTheButtonsPopIn) {
    player()->FirstGameDay = dayNumber();  // no rate prompt on the first day
    UIFormLoseNew* form = openLoseNew(2480);
    ASSERT_NE(form, nullptr);
    auto* score = dynamic_cast<kx::UILabelBase*>(child(form, "tb1"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "2480");
    EXPECT_EQ(engine::AudioEngine::getPlayCount(UIFormLoseNew::kBestSound), 1);
    EXPECT_FALSE(loopPlaying(UIFormLoseNew::kBestSound));

    kx::Spine* cup = trophy(form);
    ASSERT_NE(cup, nullptr);
    engine::skeleton::TrackEntry* entry = cup->getState()->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(cup->getAnimationName(entry), "animation");
    EXPECT_FALSE(entry->getLoop());
    const float duration = cup->getAnimationDuration(entry);
    // Keeps the advance below meaningful: it stops 0.1 seconds short of the end, so more than 0.4
    // seconds are played with the buttons still hidden.
    ASSERT_GT(duration, 0.5f);

    EXPECT_TRUE(shown(form, "bt2")) << "play again is there from the start";
    et::advance(duration - 0.1f);
    EXPECT_FALSE(shown(form, "bt1"));
    EXPECT_FALSE(shown(form, "bt3"));
    EXPECT_FALSE(shown(form, "bt4"));
    ASSERT_TRUE(stepUntilRevealed(form));
    // Growth has barely begun here. One frame of a half-second growth is about 0.033 if it is
    // even, which stays under the limit.
    EXPECT_LT(child(form, "bt1")->getScale(), 0.05f);
    et::advance(0.55f);
    for (const char* name : {"bt1", "bt3", "bt4"})
        EXPECT_FLOAT_EQ(child(form, name)->getScale(), 1.0f) << name;
    EXPECT_FALSE(ui()->isPopUpFormExit("rate_us"));
    // Still one play after the trophy has ended and the buttons have grown, so neither starts the
    // sound again.
    EXPECT_EQ(engine::AudioEngine::getPlayCount(UIFormLoseNew::kBestSound), 1);
}

// The prompt opens when the trophy has shown, on days 1 to 3 after the first
// game, once a day, never for a player who rated; the day is kept in memory
// for the player data's next save.
TEST_F(LoseNewFormTest, TheRatePromptOpensAtMostOnceADayInTheFirstDays) {
    // Read once, so all cases count their days from the same number.
    const int today = dayNumber();
    struct Case {
        const char* name;
        int sinceFirstGame;
        int promptedDaysAgo;  // -1: never
        bool rated;
        bool opens;
    };
    // The window is inclusive at both ends: with the first game at today - 3 the prompt opens, at
    // today - 4 it does not. A prompt at today - 1 does not block a new one, a prompt today does.
    const Case cases[] = {
        {"first day", 0, -1, false, false},        {"second day", 1, -1, false, true},
        {"fourth day", 3, -1, false, true},        {"fifth day", 4, -1, false, false},
        {"prompted yesterday", 2, 1, false, true}, {"prompted today", 2, 0, false, false},
        {"already rated", 1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *player() = uiData();
        player()->FirstGameDay = today - c.sinceFirstGame;
        // Never prompted is stored as 0, while 0 days ago gives today's number; the two must not
        // be mixed up.
        player()->PopUpRateFormDay = c.promptedDaysAgo < 0 ? 0 : today - c.promptedDaysAgo;
        player()->IsRatetused = c.rated;
        // Remembered before the form opens, because a prompt overwrites the field. Cases without a
        // prompt must leave it as it was.
        const int dayBefore = player()->PopUpRateFormDay;

        UIFormLoseNew* form = openLoseNew(700);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(stepUntilRevealed(form));
        // No further frame is stepped, so the prompt must already be open when the buttons become
        // visible.
        EXPECT_EQ(ui()->isPopUpFormExit("rate_us"), c.opens);
        EXPECT_EQ(player()->PopUpRateFormDay, c.opens ? today : dayBefore);
        if (c.opens) {
            EXPECT_EQ(ui()->getTopPopUpForm()->getFormName(), "rate_us");
        }
        // Up to two forms are stacked here, the prompt above "lose_new", so both are cleared
        // before the next case.
        ui()->removeAllPopUpForm();
        et::step(1);
    }
}

TEST_F(LoseNewFormTest, TheSecondNewBestOfADayAsksNoMoreAndTheDayIsSavedWithThePlayerData) {
    const int today = dayNumber();
    player()->FirstGameDay = today - 1;
    UIFormLoseNew* form = openLoseNew(700);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(stepUntilRevealed(form));
    ASSERT_TRUE(ui()->isPopUpFormExit("rate_us"));
    // A key absent from the file reads as an empty string through operator[], which also counts as
    // not yet saved.
    EXPECT_NE(stored()["PopUpRateFormDay"], std::to_string(today)) << "memory only until the next save";
    ui()->removeAllPopUpForm();
    et::step(1);

    // Nothing has been saved in between, so the day held in memory alone must stop the second
    // prompt.
    form = openLoseNew(900);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(stepUntilRevealed(form));
    EXPECT_FALSE(ui()->isPopUpFormExit("rate_us"));

    ASSERT_TRUE(player()->saveUserData());
    EXPECT_EQ(stored()["PopUpRateFormDay"], std::to_string(today));
}

TEST_F(LoseNewFormTest, PlayAgainLeaderboardAndShare) {
    player()->FirstGameDay = dayNumber();
    UIFormLoseNew* form = openLoseNew(700);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(stepUntilRevealed(form));
    // Lets the buttons reach full size before they are tapped.
    et::advance(0.55f);

    tapOn(child(form, "bt1"));
    tapOn(child(form, "bt2"));  // nothing before the opener sets the callback
    std::vector<UIBase*> touched;
    // Set after the first two taps, so the list must hold exactly the two later ones, in the order
    // "bt2", "bt1".
    form->playAgainCallback = [&touched](UIBase* button) { touched.push_back(button); };
    tapOn(child(form, "bt2"));
    tapOn(child(form, "bt1"));
    EXPECT_EQ(touched, (std::vector<UIBase*>{child(form, "bt2"), child(form, "bt1")}));

    // Drops what was recorded so far, leaving just the leaderboard and share calls in tap order.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
    tapOn(child(form, "bt3"));
    tapOn(child(form, "bt4"));
    EXPECT_EQ(recordedJavaCalls(), (std::vector<std::string>{"showGoogleLeaderBoard(全球排行)", "share()"}));
    EXPECT_TRUE(ui()->isPopUpFormExit("lose_new"));
}

}  // namespace
}  // namespace boardforms_test

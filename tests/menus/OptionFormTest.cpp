// The options form "option": the sound switch, the legal pages and the
// analytics of every opening.
#include <algorithm>
#include <string>
#include <vector>

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UICheckBox.h"
#include "tests/menus/MenuFormsFixture.h"
#include "tests/support/LogCapture.h"

namespace menus_test {
namespace {

class OptionFormTest : public MenuFormsTest {
protected:
    static kx::UICheckBox* soundBox(UIBase* form) {
        return dynamic_cast<kx::UICheckBox*>(child(form, "bt3"));
    }
};

TEST_F(OptionFormTest, OpeningShowsTheStoredSwitchAndSavesNothing) {
    // Sound off in the player data, never saved: the file stays empty.
    player()->UserDefault_IsSoundCanPlay = false;
    const std::map<std::string, std::string> before = stored();
    UIBase* form = open("option");
    ASSERT_NE(form, nullptr);
    kx::UICheckBox* box = soundBox(form);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(sound()->isSoundCanPlay());
    EXPECT_EQ(stored(), before);
    // The pack's switch pictures: one look for each state, the "off" one showing.
    ASSERT_NE(box->getNormalLook(), nullptr);
    ASSERT_NE(box->getCheckedLook(), nullptr);
    EXPECT_FALSE(box->getNormalLook()->isVisible());
    EXPECT_TRUE(box->getCheckedLook()->isVisible());
    // The close button replaces the other one.
    ASSERT_NE(child(form, "bt5"), nullptr);
    ASSERT_NE(child(form, "bt4"), nullptr);
    EXPECT_TRUE(child(form, "bt5")->isVisible());
    EXPECT_FALSE(child(form, "bt4")->isVisible());
}

TEST_F(OptionFormTest, TouchingTheSoundBoxTwiceSavesTwiceAndEndsWhereItStarted) {
    UIBase* form = open("option");
    kx::UICheckBox* box = soundBox(form);
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isChecked());

    tapOn(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(player()->UserDefault_IsSoundCanPlay);
    EXPECT_FALSE(sound()->isSoundCanPlay());
    EXPECT_EQ(stored()["UserDefault_IsSoundCanPlay"], "0");
    EXPECT_TRUE(box->getCheckedLook()->isVisible());

    et::step(1);
    tapOn(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(player()->UserDefault_IsSoundCanPlay);
    EXPECT_TRUE(sound()->isSoundCanPlay());
    EXPECT_EQ(stored()["UserDefault_IsSoundCanPlay"], "1");
    EXPECT_TRUE(box->getNormalLook()->isVisible());
}

TEST_F(OptionFormTest, EveryOpeningSendsPauseClick) {
    const auto pauseClicks = [] {
        const std::vector<std::string> calls = recordedJavaCalls();
        return std::count(calls.begin(), calls.end(), "trackEvent(pauseClick,default,default)");
    };
    open("option");
    EXPECT_EQ(pauseClicks(), 1);
    tapOn(child(ui()->getTopPopUpForm(), "bt5"));  // the layout's close button
    et::advance(0.5f);
    ASSERT_FALSE(ui()->isPopUpFormExit());
    EXPECT_EQ(pauseClicks(), 1);
    open("option");
    EXPECT_EQ(pauseClicks(), 2);
}

TEST_F(OptionFormTest, TheLegalPagesOpenThroughTheApplicationOnlyOverHttps) {
    UIBase* form = open("option");
    tapOn(child(form, "bt6"));
    tapOn(child(form, "bt7"));
    EXPECT_EQ(engine::Application::getOpenedURLs(),
              (std::vector<std::string>{"https://legal.example.invalid/privacy",
                                        "https://legal.example.invalid/terms"}));
    EXPECT_TRUE(ui()->isPopUpFormExit("option"));  // the form stays

    // A page address that is not https, or none at all, opens nothing.
    engine::Application::clearOpenedURLs();
    ServiceAddresses::privacyPolicy = "http://legal.example.invalid/privacy";
    ServiceAddresses::termsOfUse.clear();
    testsupport::LogCapture log;
    tapOn(child(form, "bt6"));
    tapOn(child(form, "bt7"));
    EXPECT_TRUE(engine::Application::getOpenedURLs().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "not an https address"), 2) << log.all();
}

}  // namespace
}  // namespace menus_test

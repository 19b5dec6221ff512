// The rate-us prompt, the quit confirmation and the high-score tip.
#include <algorithm>
#include <string>
#include <vector>

#include "app/UIFormTipsPoint.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/menus/MenuFormsFixture.h"
#include "tests/support/BuiltContent.h"

namespace menus_test {
namespace {

using SmallFormsTest = MenuFormsTest;

// The flag set by the first tap only affects whether the prompt may pop up again. A form that is
// already open stays open and answers bt6 as before, which is why the second tap is expected to
// produce a second call.
TEST_F(SmallFormsTest, RatingTwiceAsksForTheStorePageTwiceAndLaterCloses) {
    UIBase* form = open("rate_us");
    ASSERT_NE(form, nullptr);
    tapOn(child(form, "bt6"));
    EXPECT_TRUE(player()->IsRatetused);
    EXPECT_EQ(stored()["IsRatetused"], "1");
    EXPECT_FALSE(player()->canPopupRateForm());
    et::step(1);
    tapOn(child(form, "bt6"));
    EXPECT_TRUE(player()->IsRatetused);
    EXPECT_EQ(stored()["IsRatetused"], "1");
    const std::vector<std::string> calls = recordedJavaCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rate()"), 2);
    EXPECT_TRUE(ui()->isPopUpFormExit("rate_us"));

    tapOn(child(form, "bt7"));
    EXPECT_FALSE(ui()->isPopUpFormExit("rate_us"));
    // The calls are read afresh because the earlier vector is a copy taken before bt7 was tapped.
    // A count still at 2 shows that bt7 closes the form without asking for the store page.
    const std::vector<std::string> after = recordedJavaCalls();
    EXPECT_EQ(std::count(after.begin(), after.end(), "rate()"), 2);
}

TEST_F(SmallFormsTest, QuitEndsTheDirectorAndStayOnlyClosesTheForm) {
    UIBase* form = open("gameexit");
    ASSERT_NE(form, nullptr);
    tapOn(child(form, "bt2"));
    et::advance(0.5f);
    EXPECT_FALSE(ui()->isPopUpFormExit("gameexit"));
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // The first form was closed by bt2, so its pointer must not be used again; the new pointer
    // replaces it.
    form = open("gameexit");
    ASSERT_NE(form, nullptr);
    tapOn(child(form, "bt1"));
    et::step(1);  // the director ends at the next frame
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

// No form name is registered for the tip, so it is tried here on a layout
// of its own: a bitmap-font label "tb1" in the pack's score font.
TEST_F(SmallFormsTest, TheTipShowsTheHighScoreAsAWholeNumber) {
    std::string types;
    // Three types without slots come first, so UILabelFNT lands at index 3. Its 23 slots must
    // agree in number and order with the 23 values of the control record below; 4294967295, for
    // example, falls on a "uint" slot and would not fit an "int".
    for (int id = 0; id < 4; ++id) {
        if (!types.empty()) types += ",";
        types += id == 3 ? R"({"name": "UILabelFNT", "slots": ["int", "int", "int", "string", "string", "int",
                               "uint", "int", "int", "uint", "int", "int", "int", "int", "int", "int",
                               "float", "float", "int", "string", "int", "float", "float"]})"
                         : R"({"name": "T)" + std::to_string(id) + R"(", "slots": []})";
    }
    const testsupport::Bytes layout =
        testsupport::built("uiform", R"({"forms": [{"name": "tips", "elements": [
        {"name": "tips", "rect": [0, 0, 720, 1280]},
        {"name": "tb1", "z": 1, "rect": [160, 600, 400, 80]}]}]})");
    const testsupport::Bytes records = testsupport::built("uicontrol", R"({"types": [)" + types + R"(],
        "forms": [{"name": "tips", "controls": [{"element": "tb1", "type": "UILabelFNT",
            "values": [0, -1, -1, "0", "fonts/score.fnt", 40, 4294967295, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0.0, 0.0, 0, "", 0, 0.0, 0.0]}]}]})");
    // Old data goes first, then the layout is read, then the control records, which refer to the
    // form "tips" and its element "tb1" by name.
    ui()->clearUIData();
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    registerForm<qor::UIFormTipsPoint>("tips");

    // The score is set before the form is created, so the form finds it whenever it fills in its
    // label. 48250 has to appear without decimals or grouping.
    player()->HighestScore = 48250;
    UIBase* form = ui()->createFormByName("tips", false);
    ui()->registerCustomControlCreateFunc("tips", "tips", nullptr);
    // A dynamic_cast of null gives null, so this one check covers a form that was not created and
    // a form of another class.
    ASSERT_NE(dynamic_cast<qor::UIFormTipsPoint*>(form), nullptr);
    auto* label = dynamic_cast<kx::UILabelFNT*>(child(form, "tb1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "48250");
}

}  // namespace
}  // namespace menus_test

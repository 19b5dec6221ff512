// The sample pack's text gallery, built from the pack's own files: every
// label loads its font (copied into the pack), the bitmap label rolls with
// its tick, the edit box takes typing, and the second language translates
// the form with its own fonts.
#include "engine/scene/Label.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "tests/support/LogCapture.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

namespace et = engine::testing;

// Runs on the pack's own data instead of records written by the test. The form is opened by each
// test rather than in SetUp, so that a test can start a log capture or switch the language first.
class GalleryTextTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        usePackUI(false);
        // A fatal assertion inside a called function ends that function alone, so SetUp has to
        // look for it itself before it goes on.
        if (HasFatalFailure()) return;
        // Entries loaded earlier are dropped before the pack's language file is read, so the
        // lookups below use that file's data.
        languages()->clear();
        ASSERT_TRUE(languages()->initWithFile("i18n/i18n.bin"));
        languages()->changeLanguageByTag("en");
        // The sound switch belongs to a singleton and outlives a test. It is set here because the
        // score test counts played ticks.
        kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(true);
    }
    // Languages and audio end first, then the base class takes down its own state, and the font
    // cache goes last.
    void TearDown() override {
        languages()->clear();
        engine::AudioEngine::end();
        UICoreTest::TearDown();
        engine::FontCache::destroyInstance();
    }
    // Looks a control up in the opened form and gives null if it has another type. The form
    // pointer starts as null, so open() has to come first.
    template <class T>
    T* find(const char* name) {
        return dynamic_cast<T*>(form->findChildByName("gallery_text", name));
    }
    // Stores the form for find() and hangs it in the pop-up layer. A form that could not be made
    // is returned as null and not added, which the tests assert on.
    kx::UIBase* open() {
        form = ui()->createFormByName("gallery_text", false);
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }
    kx::UIBase* form = nullptr;
};

TEST_F(GalleryTextTest, EveryControlBuildsFromThePack) {
    testsupport::LogCapture log;
    ASSERT_NE(open(), nullptr);
    // One label for each type, anchor_0 to anchor_8. The temporary name lives until the end of the
    // full expression, so its c_str() stays valid during the lookup.
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        auto* label = find<kx::UILabelTTF>(("anchor_" + std::to_string(type)).c_str());
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getBaseLabel(), nullptr);
        EXPECT_EQ(label->getAnchorType(), type);
        EXPECT_GT(label->getInnerLabelContentSize().width, 0);
    }
    EXPECT_EQ(find<kx::UILabelTTF>("anchor_1")->getString(), "Top left");
    ASSERT_NE(find<kx::UILabelTTF>("wrapped")->getBaseLabel(), nullptr);
    // More than one line shows that the text really broke at the block's width, not just that the
    // record asked for wrapping.
    EXPECT_GT(find<kx::UILabelTTF>("wrapped")->getBaseLabel()->getStringNumLines(), 1);
    EXPECT_LT(find<kx::UILabelTTF>("shrinking")->getBaseLabel()->getRenderingFontSize(), 30.0f);
    ASSERT_NE(find<kx::UIEditBox>("name"), nullptr);
    ASSERT_NE(find<kx::UIEditBox>("name")->getEditBox(), nullptr);
    EXPECT_EQ(find<kx::UIEditBox>("name")->getEditBox()->getPlaceHolder(), "Your name");
    // A missing font or picture can leave a widget standing with a mere warning, so a silent log
    // is part of the check. The captured text is printed on failure.
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.all();
}

TEST_F(GalleryTextTest, TheRichTextsShowEveryTagAndTheScrollingOneHasItsList) {
    ASSERT_NE(open(), nullptr);
    auto* rich = find<kx::UIRichTextSimple>("rich");
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->getRichText(), nullptr);
    int texts = 0, images = 0, nodes = 0, breaks = 0;
    bool link = false;
    // Counts the elements by kind. The cast to the text element is valid because the type was
    // tested first, and link stays true once one text has carried the expected target.
    for (kx::RichElement* e : rich->getRichText()->getElements()) {
        if (e->equalType(kx::RichElement::Type::TEXT)) {
            ++texts;
            link = link || static_cast<kx::RichElementText*>(e)->_url == "https://example.org/";
        }
        // equalType gives a bool, which adds 0 or 1 to the counter.
        images += e->equalType(kx::RichElement::Type::IMAGE);
        nodes += e->equalType(kx::RichElement::Type::CUSTOM);
        breaks += e->equalType(kx::RichElement::Type::NEWLINE);
    }
    EXPECT_GT(texts, 10);
    EXPECT_EQ(images, 1);
    EXPECT_EQ(nodes, 1);  // the animation
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(link);
    // The one line break already forces a second row; wrapping may add more, so this is a lower
    // bound.
    EXPECT_GE(rich->getRenderElementsRowCount(), 2);
    auto* scrolling = find<kx::UIRichTextSimple>("scrolling");
    ASSERT_NE(scrolling, nullptr);
    ASSERT_NE(scrolling->getListView(), nullptr);
    EXPECT_GT(scrolling->getRealSize().height, 150);
}

TEST_F(GalleryTextTest, TheScoreRollsWithItsTick) {
    ASSERT_NE(open(), nullptr);
    auto* score = find<kx::UILabelFNT>("score");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->getBaseLabel(), nullptr);
    EXPECT_EQ(score->getTickSound(), "sound/tick.wav");
    int finished = 0;
    // With a delay of 0 the callback comes on the frame that shows the target instead of some
    // frames later.
    score->finishDelay = 0;
    score->finishedCallback = [&] { ++finished; };
    score->setString(3000, true);
    et::step(30);
    EXPECT_EQ(score->getString(), "3000");
    EXPECT_EQ(finished, 1);
    // The count is exact: 30 frames run past the end of the roll, so a tick that went on after the
    // target would show up here.
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sound/tick.wav"), 10);
}

TEST_F(GalleryTextTest, TheEditBoxTakesWhatIsTypedAfterATap) {
    ASSERT_NE(open(), nullptr);
    engine::ui::EditBox* box = find<kx::UIEditBox>("name")->getEditBox();
    et::tap(engine::Vec2(360, 1280 - 780));
    // insertText comes after the tap has started editing, so the test follows the same path as a
    // player and stops here if the tap missed the box.
    ASSERT_TRUE(box->isEditing());
    box->insertText("Grace");
    box->sendReturn();
    EXPECT_EQ(box->getText(), "Grace");
}

TEST_F(GalleryTextTest, TheSecondLanguageTranslatesWithItsOwnFonts) {
    // The switch comes before the form is opened, so the labels are translated and given their
    // fonts while they are built, without a later setString.
    languages()->changeLanguageByTag("fr");
    ASSERT_NE(open(), nullptr);
    auto* label = find<kx::UILabelTTF>("anchor_1");
    EXPECT_EQ(label->getString(), "En haut à gauche");
    EXPECT_EQ(label->getBaseLabel()->getTTFConfig().fontFilePath, "fonts/DejaVuSerif.ttf");
    EXPECT_EQ(find<kx::UIEditBox>("name")->getEditBox()->getPlaceHolder(), "Votre nom");
}

}  // namespace
}  // namespace textwidgets_test

// The edit box widget over the engine's box: set-up from the record, the
// placeholder by language, placement by anchor type, and typing after a
// real tap.
#include "engine/scene/Label.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/support/LogCapture.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using engine::ui::EditBox;
using kx::UIEditBox;
namespace et = engine::testing;

// Makes one edit box record. After the picture come the text, the placeholder key, the two colours
// as 0xAARRGGBB, the font sizes 22 and 18 and the maximum length 5. The strings go into the JSON
// unescaped, so they must not contain quotes.
std::string edit(const std::string& element, int anchor, const std::string& picture) {
    return R"({"element": ")" + element + R"(", "type": "T13", "values": [)" + std::to_string(anchor) +
           R"(, -1, -1, ")" + picture +
           R"(", "abc", "Your name", 4278255360, 2164260863, 22, 18, 5, 6, 4, 1]})";
}

class EditBoxWidgetTest : public TextWidgetsTest {
protected:
    // The picture is written before the form is opened, because the widgets are built from the
    // record at that point. Boxes that should have a background would otherwise start without one.
    void SetUp() override {
        TextWidgetsTest::SetUp();
        root.write("field.png",
                   testsupport::built("png", R"({"width": 16, "height": 16, "fill": [40, 40, 40, 255]})"));
        // "name" and "bare" differ in their picture: the first names a file, the second an empty
        // string, which is the case without a box.
        std::string elements = R"({"name": "e", "rect": [0, 0, 720, 1280]},
            {"name": "name", "rect": [100, 300, 400, 80]}, {"name": "bare", "rect": [100, 500, 200, 60]})";
        std::string controls = edit("name", 0, "field.png") + ", " + edit("bare", 1, "");
        // These four share one block and one picture, so a difference in placement can come from
        // the anchor type alone.
        for (int type : {1, 4, 8, 12}) {
            elements += R"(, {"name": "a)" + std::to_string(type) + R"(", "rect": [100, 700, 200, 60]})";
            controls += ", " + edit("a" + std::to_string(type), type, "field.png");
        }
        load(R"([{"name": "e", "elements": [)" + elements + "]}]",
             R"([{"name": "e", "controls": [)" + controls + "]}]");
        form = open("e");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use the form without checking it again.
        ASSERT_NE(form, nullptr);
    }
    // Gives null when the child found under that name is not an edit box, so a test that expects
    // one should check before using it.
    UIEditBox* widget(const std::string& name) {
        return dynamic_cast<UIEditBox*>(form->findChildByName("e", name));
    }
    kx::UIBase* form = nullptr;
};

TEST_F(EditBoxWidgetTest, TheRecordSetsUpTheBox) {
    EditBox* box = widget("name")->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(box->getPlaceHolder(), "Your name");
    // 4278255360 is 0xFF00FF00: alpha 255, red 0, green 255, blue 0. The placeholder's 2164260863
    // is 0x80FFFFFF, white with alpha 128.
    EXPECT_EQ(box->getFontColor(), engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(box->getPlaceholderFontColor(), engine::Color4B(255, 255, 255, 128));
    EXPECT_FLOAT_EQ(box->getFontSize(), 22);
    EXPECT_FLOAT_EQ(box->getPlaceholderFontSize(), 18);
    EXPECT_EQ(box->getMaxLength(), 5);
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getInputFlag(), EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getContentSize(), engine::Size(400, 80));
    // The widget listens to its own box. This raw link is what must be cut when the widget dies
    // first, as the last test of the fixture checks.
    EXPECT_EQ(box->getDelegate(), widget("name"));
}

TEST_F(EditBoxWidgetTest, ThePlaceholderIsTranslatedAndAnUnknownKeyShowsItself) {
    UIEditBox* w = widget("name");
    languages()->changeLanguageByTag("fr");
    // The argument is a key, not finished text: it is looked up in the language current at the
    // time of the call. The form was built before the switch, so the key is passed again.
    w->setPlaceHolder("Your name");
    EXPECT_EQ(w->getEditBox()->getPlaceHolder(), "Votre nom");
    w->setPlaceHolder("No such key");
    EXPECT_EQ(w->getEditBox()->getPlaceHolder(), "No such key");
}

TEST_F(EditBoxWidgetTest, TextTypedAfterATapIsTheBoxText) {
    EditBox* box = widget("name")->getEditBox();
    box->setText("");
    // The middle of the block (100, 300, 400, 80): x is 100 + 200 = 300 and y is 300 + 40 = 340
    // from the top, so 940 from the bottom, where the scene counts from.
    et::tap(engine::Vec2(300, 1280 - 340));
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(box->insertText("Ada"));
    EXPECT_EQ(box->getText(), "Ada");
    EXPECT_EQ(box->getTextLabel()->getString(), "Ada");
    // Three of five characters are used, so two more fit and "Lo" is kept. The call still reports
    // success although the rest is dropped.
    EXPECT_TRUE(box->insertText("Lovelace"));  // the maximum length cuts it
    EXPECT_EQ(box->getText(), "AdaLo");
    box->sendReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "AdaLo");
}

TEST_F(EditBoxWidgetTest, WithoutAPictureThereIsNoBox) {
    UIEditBox* w = widget("bare");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getEditBox(), nullptr);
    EXPECT_EQ(w->getContentSize(), engine::Size(200, 60));
    // With no box to receive it, the placeholder must be ignored and must not create a box, which
    // the child count of zero confirms.
    w->setPlaceHolder("Your name");
    EXPECT_EQ(w->getChildrenCount(), 0u);
    // The position is relative to the parent, so it is converted before it is compared with a
    // point in design space.
    const engine::Vec2 world = w->getParent()->convertToWorldSpace(w->getPosition());
    EXPECT_EQ(world, engine::Vec2(100, 1280 - 500));  // anchor 1: the block's top left
}

TEST_F(EditBoxWidgetTest, TheBoxCoversTheBlockWhateverTheAnchor) {
    // One anchor type with the two positions it leads to. The widget moves to the anchor point,
    // and the box has to make up for that move.
    struct Case {
        int type;
        engine::Vec2 widgetAt;  // design space, block (100, 700, 200, 60)
        engine::Vec2 boxAt;     // in the widget
    };
    // The block's centre is (200, 1280 - 730) = (200, 550), and boxAt is that centre minus
    // widgetAt. For type 1 this gives (200 - 100, 550 - 580) = (100, -30); for type 12 the widget
    // is already at the centre and the offset is zero.
    const Case cases[] = {
        {1, {100, 580}, {100, -30}},
        {4, {300, 520}, {-100, 30}},
        {8, {300, 550}, {-100, 0}},
        {12, {200, 550}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UIEditBox* w = widget("a" + std::to_string(c.type));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getParent()->convertToWorldSpace(w->getPosition()), c.widgetAt);
        EXPECT_EQ(w->getEditBox()->getPosition(), c.boxAt);
        // The box hangs by its own middle, which is why its position is the block's centre and not
        // a corner.
        EXPECT_EQ(w->getEditBox()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(w->getSavedPosition(), w->getPosition());
    }
}

TEST_F(EditBoxWidgetTest, TheBoxForgetsAWidgetThatIsGone) {
    // The extra reference keeps the box alive after its widget is gone, so its delegate can still
    // be read at the end.
    engine::RefPtr<EditBox> box(widget("name")->getEditBox());
    form->removeFromParent();
    ui()->clearUIData();
    // Objects released to the pool live until it is drained. Without this the widget could still
    // exist and the check would prove nothing.
    engine::AutoreleasePool::instance().clear();
    box->removeFromParent();
    EXPECT_EQ(box->getDelegate(), nullptr);
}

}  // namespace
}  // namespace textwidgets_test

namespace textwidgets_test {
namespace {

// Records cut short read their missing slots as the pools' defaults: every
// widget is still built and placed, and nothing is drawn from an empty font.
TEST_F(TextWidgetsTest, ShortRecordsBuildPlacedWidgetsWithDefaults) {
    // The records stop at different slots: the first after its text and so without a font, the
    // second after its anchor, the third after a picture that does not exist, and the last has no
    // values at all.
    load(R"([{"name": "s", "elements": [{"name": "s", "rect": [0, 0, 720, 1280]},
             {"name": "ttf", "rect": [10, 20, 100, 40]}, {"name": "fnt", "rect": [10, 80, 100, 40]},
             {"name": "edit", "rect": [10, 140, 100, 40]}, {"name": "empty", "rect": [10, 200, 100, 40]}]}])",
         R"([{"name": "s", "controls": [{"element": "ttf", "type": "T2", "values": [1, -1, -1, "Play"]},
             {"element": "fnt", "type": "T3", "values": [2]},
             {"element": "edit", "type": "T13", "values": [3, -1, -1, "missing.png"]},
             {"element": "empty", "type": "T2", "values": []}]}])");
    // The capture starts before the form is opened, so that warnings logged while the widgets are
    // built are counted.
    testsupport::LogCapture log;
    kx::UIBase* form = open("s");
    ASSERT_NE(form, nullptr);
    auto* ttf = dynamic_cast<kx::UILabelTTF*>(form->findChildByName("s", "ttf"));
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getBaseLabel(), nullptr);  // no font file
    EXPECT_EQ(ttf->getAnchorType(), 1);
    // Even without an inner label the widget keeps the size of its block.
    EXPECT_EQ(ttf->getContentSize(), engine::Size(100, 40));
    auto* fnt = dynamic_cast<kx::UILabelFNT*>(form->findChildByName("s", "fnt"));
    ASSERT_NE(fnt, nullptr);
    EXPECT_EQ(fnt->getBaseLabel(), nullptr);
    EXPECT_FALSE(fnt->isRollEnabled());
    // No inner label exists and the frame count is missing too, so the roll request, the reset and
    // the following frame updates must all pass without touching a label.
    fnt->setString(5, true);
    fnt->reset(3);
    engine::testing::step(2);
    auto* edit = dynamic_cast<UIEditBox*>(form->findChildByName("s", "edit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->getEditBox(), nullptr);  // a named picture makes the box, drawn without it
    EXPECT_EQ(edit->getEditBox()->getBackground(), nullptr);
    // An empty value list still gives a widget that can be found by name.
    EXPECT_NE(form->findChildByName("s", "empty"), nullptr);
    EXPECT_GT(log.count(engine::LogLevel::Warn), 0);
}

}  // namespace
}  // namespace textwidgets_test

// The text field and the input method the platform glue types through.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/scene/TextField.h"

namespace ui_test {

using engine::InputMethod;
using engine::TextField;
using engine::TextFieldDelegate;

// Writes every delegate call as a line: "attach", "detach", "insert:<text>",
// "delete:<char>" (prefixed with the field's name when it has one), and then
// runs the optional reaction.
class RecordingFieldDelegate : public TextFieldDelegate {
public:
    explicit RecordingFieldDelegate(Log* log) : _log(log) {}
    void onTextFieldAttachWithIME(TextField* f) override { add(f, "attach"); }
    // Adds the text as it stands at that moment, which shows that a field still has its text when
    // it reports the detach.
    void onTextFieldDetachWithIME(TextField* f) override { add(f, "detach:" + f->getText()); }
    void onTextFieldInsertText(TextField* f, const std::string& text) override { add(f, "insert:" + text); }
    void onTextFieldDeleteBackward(TextField* f, const std::string& deleted) override {
        add(f, "delete:" + deleted);
    }
    std::function<void(TextField*)> reaction;

private:
    // The line is written before the reaction runs, because a reaction can set off another report,
    // such as a detach, whose line has to come after this one.
    void add(TextField* f, const std::string& line) {
        _log->push_back(f->getName().empty() ? line : f->getName() + "." + line);
        if (reaction) reaction(f);
    }
    Log* _log;
};

// InputMethod keeps the attached field outside the fixture, so one left attached would carry over
// into the next test. TearDown therefore demands that each test has let go of its field, by
// detaching, closing, removing it or typing a line break, before the scene is taken down.
class TextFieldTest : public UiTest {
protected:
    void TearDown() override {
        EXPECT_EQ(InputMethod::getAttachedField(), nullptr);
        UiTest::TearDown();
    }

    // All fields share one delegate and one log, so a test with two of them needs names to tell
    // their lines apart. EXPECT is used because the ASSERT macros work only in functions that
    // return void.
    TextField* makeField(const std::string& name, const std::string& placeholder = "Score") {
        TextField* f = TextField::create(placeholder, "sans", 32);
        EXPECT_NE(f, nullptr);
        f->setName(name);
        f->setDelegate(&delegate);
        scene->addChild(f);
        return f;
    }

    Log log;
    RecordingFieldDelegate delegate{&log};
};

TEST_F(TextFieldTest, TypedSessionReportsEachChangeAfterItAndShowsWhatIsTyped) {
    TextField* f = makeField("");
    f->setCursorEnabled(true);
    EXPECT_TRUE(f->isPlaceholderShown());
    // getString is what the field displays, placeholder and cursor included, while getText is only
    // what was entered.
    EXPECT_EQ(f->getString(), "Score");
    EXPECT_EQ(f->getTextColor(), f->getPlaceholderColor());

    ASSERT_TRUE(f->attachWithIME());
    EXPECT_EQ(InputMethod::getAttachedField(), f);
    // Attached with the cursor on: the bar stands where typing goes.
    EXPECT_FALSE(f->isPlaceholderShown());
    EXPECT_EQ(f->getString(), TextField::kCursor);

    EXPECT_TRUE(InputMethod::insertText("12"));
    EXPECT_TRUE(InputMethod::insertText("\xC3\xA7"));  // ç: two bytes, one character
    EXPECT_EQ(f->getString(), std::string("12\xC3\xA7") + TextField::kCursor);
    EXPECT_EQ(f->getTextColor(), f->getInputColor());
    // Deleting goes by character and not by byte: the first call takes both bytes of the ç, the
    // second takes the 2, and 1 is left.
    EXPECT_TRUE(InputMethod::deleteBackward());
    EXPECT_TRUE(InputMethod::deleteBackward());
    EXPECT_TRUE(f->detachWithIME());
    EXPECT_FALSE(f->detachWithIME());  // once only

    EXPECT_EQ(log,
              (Log{"attach", "insert:12", "insert:\xC3\xA7", "delete:\xC3\xA7", "delete:2", "detach:1"}));
    EXPECT_EQ(f->getText(), "1");
    EXPECT_EQ(f->getString(), "1");
    EXPECT_EQ(InputMethod::getAttachedField(), nullptr);
}

TEST_F(TextFieldTest, EmptyTextShowsPlaceholderAndDeletingNothingReportsNothing) {
    TextField* f = makeField("");
    ASSERT_TRUE(f->attachWithIME());
    // Without the cursor an attached empty field keeps its placeholder.
    EXPECT_TRUE(f->isPlaceholderShown());
    // True means that a field was there to take the key, not that something was deleted; the log
    // below has no delete line.
    EXPECT_TRUE(InputMethod::deleteBackward());
    f->setText("7");  // from code: no report
    EXPECT_EQ(f->getString(), "7");
    f->setText("");
    EXPECT_EQ(f->getString(), "Score");
    f->detachWithIME();
    EXPECT_EQ(log, (Log{"attach", "detach:"}));
}

// Attaching b first makes a detach, so a's report comes before b's and a keeps its text. Attaching
// b again succeeds without a second report.
TEST_F(TextFieldTest, OneFieldAtATimeTheOtherDetachesFirst) {
    TextField* a = makeField("a");
    TextField* b = makeField("b");
    a->attachWithIME();
    InputMethod::insertText("1");
    b->attachWithIME();
    InputMethod::insertText("2");
    EXPECT_TRUE(b->attachWithIME());  // again: nothing new
    InputMethod::close();
    EXPECT_EQ(log, (Log{"a.attach", "a.insert:1", "a.detach:1", "b.attach", "b.insert:2", "b.detach:2"}));
    EXPECT_EQ(a->getText(), "1");
    EXPECT_EQ(b->getText(), "2");
}

TEST_F(TextFieldTest, TypingWithNoFieldAttachedChangesNothingAndSaysSo) {
    TextField* f = makeField("");
    LogCapture capture;
    EXPECT_FALSE(InputMethod::insertText("5"));
    EXPECT_FALSE(InputMethod::deleteBackward());
    EXPECT_FALSE(InputMethod::close());
    EXPECT_EQ(f->getText(), "");
    EXPECT_TRUE(log.empty());
    // Three calls return false, but only two lines are logged for them.
    EXPECT_EQ(capture.lines.size(), 2u) << capture.all();
}

TEST_F(TextFieldTest, OnlyAFieldOnStageAttachesAndLeavingTheStageDetaches) {
    // No parent holds this field, so the RefPtr has to keep it alive.
    engine::RefPtr<TextField> loose(TextField::create("", "sans", 32));
    loose->setDelegate(&delegate);
    {
        LogCapture capture;
        EXPECT_FALSE(loose->attachWithIME());
        EXPECT_TRUE(capture.contains("off the stage"));
    }
    EXPECT_EQ(InputMethod::getAttachedField(), nullptr);

    TextField* f = makeField("f");
    f->attachWithIME();
    InputMethod::insertText("3");
    // Leaving the stage is enough to detach, and the report still carries the text.
    f->removeFromParent();
    EXPECT_EQ(InputMethod::getAttachedField(), nullptr);
    EXPECT_EQ(log, (Log{"f.attach", "f.insert:3", "f.detach:3"}));
}

TEST_F(TextFieldTest, LineBreakEndsTheEntryAfterTheTextBeforeIt) {
    TextField* f = makeField("");
    f->attachWithIME();
    // The input is cut at the first break: 4 goes in, the field detaches, and neither the break
    // nor the 5 behind it is entered.
    InputMethod::insertText("4\r\n5");
    EXPECT_EQ(f->getText(), "4");
    EXPECT_FALSE(f->isAttachedWithIME());
    EXPECT_EQ(log, (Log{"attach", "insert:4", "detach:4"}));
}

TEST_F(TextFieldTest, BadBytesBecomeReplacementCharactersWithALogLine) {
    TextField* f = makeField("");
    f->attachWithIME();
    LogCapture capture;
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, whose encoding is EF BF
    // BD. The valid a before it is kept.
    InputMethod::insertText("a\xFF");
    EXPECT_EQ(f->getText(), "a\xEF\xBF\xBD");
    EXPECT_TRUE(capture.contains("not valid UTF-8"));
    f->detachWithIME();
}

TEST_F(TextFieldTest, HandlerThatTakesTheFieldAwayMidReportIsSafe) {
    TextField* f = makeField("f");
    f->attachWithIME();
    // The delegate drops the field as the text arrives; the line break that
    // follows finds it detached already.
    delegate.reaction = [](TextField* field) {
        // The detach report runs this reaction again while the text is still 9, so a second
        // removeFromParent comes in the middle of the first. The log must show a single detach all
        // the same.
        if (field->getText() == "9") field->removeFromParent();
    };
    InputMethod::insertText("9\n");
    EXPECT_EQ(InputMethod::getAttachedField(), nullptr);
    EXPECT_EQ(log, (Log{"f.attach", "f.insert:9", "f.detach:9"}));
}

}  // namespace ui_test

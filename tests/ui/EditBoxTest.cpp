/*
 * Drives a text input box through taps, typed text and direct calls, then checks its text, its
 * labels and the events its delegate hears. The fixture puts one box on the scene and hands it a
 * recording delegate that appends each callback to a shared log, so most tests compare that log
 * with an expected list in order. Input counts only between the start and end of an editing
 * session, and a static pointer to the box being edited links the boxes with each other.
 * Parameterised suites cover line breaks by input mode and length limits counted in characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

namespace ui_test {

using engine::Size;
using engine::Vec2;
using engine::ui::EditBox;
using engine::ui::EditBoxDelegate;
using EndAction = EditBoxDelegate::EditBoxEndAction;

// Writes every delegate call as a line: "begin", "changed:<text>", "end",
// "endWith:<action>", "return" (prefixed with the box's name when it has one).
class RecordingDelegate : public EditBoxDelegate {
public:
    explicit RecordingDelegate(Log* log) : _log(log) {}
    void editBoxEditingDidBegin(EditBox* box) override { add(box, "begin"); }
    void editBoxEditingDidEnd(EditBox* box) override { add(box, "end"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        // Recorded before any write-back, so the log shows the text as the box reported it, even
        // if setText then alters something.
        add(box, "changed:" + text);
        if (writeBack) box->setText(text);
    }
    void editBoxReturn(EditBox* box) override { add(box, "return"); }
    void editBoxEditingDidEndWithAction(EditBox* box, EndAction action) override {
        // Indexed by the numeric value of the action, so the names must stay in the enum's order
        // and cover each value from 0 to 3.
        static const char* const names[] = {"UNKNOWN", "TAB_TO_NEXT", "TAB_TO_PREVIOUS", "RETURN"};
        add(box, std::string("endWith:") + names[static_cast<int>(action)]);
    }
    // Like a form that writes the typed text back into its box.
    bool writeBack = false;

private:
    // The name is read at the time of the call, so a box renamed after creation logs under its new
    // name: "begin" becomes "a.begin" once the box is called "a".
    void add(EditBox* box, const std::string& line) {
        _log->push_back(box->getName().empty() ? line : box->getName() + "." + line);
    }
    // Not owned: points at the fixture's log, which has to live as long as this delegate is
    // called.
    Log* _log;
};

// A 300 x 60 box in the middle of the screen, with a delegate. The log and
// the delegate outlive the scene, which still reports to them when the
// director is reset.
class EditBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The picture has to be there before makeBox names it, because a box created without its
        // picture has no background.
        addTexture("field.png", 30, 30);
        box = makeBox(Vec2(360, 640));
    }

    // Every box made here shares one delegate and one log, so a test with two boxes gives them
    // names to tell their lines apart. An empty name leaves the lines without a prefix.
    EditBox* makeBox(const Vec2& at, const std::string& name = "") {
        EditBox* b = EditBox::create(Size(300, 60), "field.png");
        EXPECT_NE(b, nullptr);
        b->setName(name);
        b->setPosition(at);
        b->setDelegate(&delegate);
        scene->addChild(b);
        return b;
    }

    // Declared before the delegate that keeps its address, so it is built first and destroyed
    // last.
    Log log;
    RecordingDelegate delegate{&log};
    EditBox* box = nullptr;
};

TEST_F(EditBoxTest, TypedSessionReportsBeginChangesThenEndBeforeReturn) {
    et::tap(Vec2(360, 640));
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), box);
    box->insertText("ab");
    // Two bytes but one character: a single change event on insertion, and the first
    // deleteBackward below takes both bytes away, giving "ab" again.
    box->insertText("\xC3\xA7");  // ç
    box->deleteBackward();
    box->deleteBackward();
    box->insertText("c");
    box->sendReturn();

    // Each change carries the whole text, not the piece typed. Closing by return gives three lines
    // in a fixed order: the plain end, the end with its action, then the return.
    EXPECT_EQ(log, (Log{"begin", "changed:ab", "changed:ab\xC3\xA7", "changed:ab", "changed:a", "changed:ac",
                        "end", "endWith:RETURN", "return"}));
    EXPECT_EQ(box->getText(), "ac");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

TEST_F(EditBoxTest, KeyboardClosedWithoutReturnEndsWithUnknownAndNoReturn) {
    box->beginEditing();
    box->insertText("x");
    box->endEditing();
    box->endEditing();  // closed already: nothing more
    EXPECT_EQ(log, (Log{"begin", "changed:x", "end", "endWith:UNKNOWN"}));
}

TEST_F(EditBoxTest, OnlyTouchesThatEndOnTheBoxOpenIt) {
    // The box is 300 x 60 around (360, 640), so it spans x 210 to 510 and y 610 to 670. Here x =
    // 100 misses it on the left, and y = 900 below leaves it at the top.
    et::tap(Vec2(100, 640));  // beside the box
    EXPECT_FALSE(box->isEditing());
    et::touchDown(Vec2(360, 640));
    et::touchMove(Vec2(360, 900));
    et::touchUp(Vec2(360, 900));  // slid off before lifting
    EXPECT_FALSE(box->isEditing());
    et::touchDown(Vec2(220, 615));  // inside, near the bottom-left corner
    EXPECT_FALSE(box->isEditing()) << "opens on lifting, not on touching";
    et::touchUp(Vec2(220, 615));
    EXPECT_TRUE(box->isEditing());
    // One line for all three gestures: the miss and the slide-off reported nothing at all.
    EXPECT_EQ(log, Log{"begin"});
    box->endEditing();
}

TEST_F(EditBoxTest, DisabledOrNotEditingBoxTakesNoInput) {
    // Captures the engine's own messages, unlike `log`, which holds the delegate's events. Refused
    // input shows up as warnings here and leaves `log` empty.
    LogCapture logs;
    EXPECT_FALSE(box->insertText("a"));
    EXPECT_FALSE(box->deleteBackward());
    box->sendReturn();
    box->setEnabled(false);
    et::tap(Vec2(360, 640));
    EXPECT_FALSE(box->beginEditing());
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->getText(), "");
    EXPECT_GE(logs.count(engine::LogLevel::Warn), 3);

    // Disabling a box that edits closes its keyboard.
    box->setEnabled(true);
    // Enabling the box again does not open it; editing has to be started anew before disabling can
    // close it.
    box->beginEditing();
    box->setEnabled(false);
    EXPECT_EQ(log, (Log{"begin", "end", "endWith:UNKNOWN"}));
}

TEST_F(EditBoxTest, OpeningAnotherBoxClosesTheFirst) {
    box->setName("a");
    EditBox* other = makeBox(Vec2(360, 300), "b");
    box->beginEditing();
    et::tap(Vec2(360, 300));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), other);
    // The first box finishes completely before the second begins, so a delegate never sees two
    // sessions overlap. Being displaced counts as UNKNOWN, not RETURN, and sends no return event.
    EXPECT_EQ(log, (Log{"a.begin", "a.end", "a.endWith:UNKNOWN", "b.begin"}));
    other->endEditing();
}

TEST_F(EditBoxTest, BoxLeavingTheStageWhileEditingClosesTheKeyboard) {
    box->beginEditing();
    box->removeFromParent();
    // Only the log and the static getter are read after the removal, so the test does not depend
    // on the box still being alive.
    EXPECT_EQ(log, (Log{"begin", "end", "endWith:UNKNOWN"}));
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

TEST_F(EditBoxTest, DestroyedBoxLeavesNoEditingBoxBehind) {
    EditBox* loose = EditBox::create(Size(100, 40), "field.png");
    // This box has no parent and no delegate; the extra reference keeps it alive until the
    // explicit release, after which only the pool holds it.
    loose->retain();
    loose->beginEditing();
    EXPECT_EQ(EditBox::getEditingBox(), loose);
    loose->release();  // the pool still holds it until the frame ends
    // Ending the frame empties the pool and destroys the box in the middle of its session, which
    // must also clear the static pointer.
    et::step(1);
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

struct LineBreakCase {
    const char* name;
    EditBox::InputMode mode;
    const char* typed;
    const char* text;
    Log events;
};
// GoogleTest finds this by argument type, so it must stay in the struct's namespace. It makes
// failures print the case name instead of raw bytes.
void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

class EditBoxLineBreak : public EditBoxTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(EditBoxLineBreak, EndsEditingExceptInFreeTextMode) {
    const LineBreakCase& c = GetParam();
    box->setInputMode(c.mode);
    box->beginEditing();
    // Drops the "begin" line, so the expected events start with what the typed text causes.
    log.clear();
    box->insertText(c.typed);
    EXPECT_EQ(box->getText(), c.text);
    EXPECT_EQ(log, c.events);
    // Needed for the free text case, which is still editing here. It runs after the comparison, so
    // its closing events are not part of the expected list.
    box->endEditing();
}

// In the modes that end on a break, the text before it is kept and the rest is dropped: "42\r\n7"
// leaves "42". A lone break changes no text, so it sends no change event. Free text keeps going
// and turns "\r\n" into "\n". The case names become test name suffixes, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, EditBoxLineBreak,
    ::testing::Values(LineBreakCase{"single_line", EditBox::InputMode::SINGLE_LINE, "hi\nthere", "hi",
                                    Log{"changed:hi", "end", "endWith:RETURN", "return"}},
                      LineBreakCase{"numeric", EditBox::InputMode::NUMERIC, "42\r\n7", "42",
                                    Log{"changed:42", "end", "endWith:RETURN", "return"}},
                      LineBreakCase{"only_a_break", EditBox::InputMode::EMAIL_ADDRESS, "\n", "",
                                    Log{"end", "endWith:RETURN", "return"}},
                      LineBreakCase{"any", EditBox::InputMode::ANY, "hi\r\nthere", "hi\nthere",
                                    Log{"changed:hi\nthere"}}),
    [](const ::testing::TestParamInfo<LineBreakCase>& info) { return std::string(info.param.name); });

// Characters, not bytes: 2-, 3- and 4-byte sequences count as one each.
struct MaxLengthCase {
    const char* name;
    // Zero or a negative number means no limit.
    int maxLength;
    const char* set;     // through setText
    const char* typed;   // then typed
    const char* result;  // the text afterwards
    int length;          // in characters
};
void PrintTo(const MaxLengthCase& c, std::ostream* os) { *os << c.name; }

class EditBoxMaxLength : public EditBoxTest, public ::testing::WithParamInterface<MaxLengthCase> {};

TEST_P(EditBoxMaxLength, CountsCharactersAndNeverCutsOneInHalf) {
    const MaxLengthCase& c = GetParam();
    // Set before any text, so that both setText and insertText run against the limit.
    box->setMaxLength(c.maxLength);
    box->setText(c.set);
    box->beginEditing();
    box->insertText(c.typed);
    EXPECT_EQ(box->getText(), c.result);
    EXPECT_EQ(box->getTextLength(), c.length);
    box->endEditing();
}

// For example, "héllo wörld" with a limit of 5 keeps "héllo", which is 5 characters in 6 bytes. In
// the four-byte case "a" already takes one of 3 places, so two of the three typed characters fit.
// A full box drops new input rather than replacing old text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditBoxMaxLength,
    ::testing::Values(
        MaxLengthCase{"two_byte_typed", 5, "", "h\xC3\xA9llo w\xC3\xB6rld", "h\xC3\xA9llo", 5},
        MaxLengthCase{"three_byte_set", 5,
                      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3"
                      "\x82\xB9\xE3\x83\x88",
                      "", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD", 5},
        MaxLengthCase{"four_byte_fill", 3, "a", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                      "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3},
        MaxLengthCase{"full_box_takes_nothing", 2, "ab", "c", "ab", 2},
        MaxLengthCase{"unlimited", 0, "", "0123456789012345678901234", "0123456789012345678901234", 25},
        MaxLengthCase{"negative_is_unlimited", -3, "abcdef", "", "abcdef", 6}),
    [](const ::testing::TestParamInfo<MaxLengthCase>& info) { return std::string(info.param.name); });

TEST_F(EditBoxTest, MaxLengthReportsOnlyRealChangesAndCutsExistingText) {
    box->setMaxLength(2);
    box->beginEditing();
    box->insertText("abc");
    box->insertText("d");  // full: no change, no event
    EXPECT_EQ(log, (Log{"begin", "changed:ab"}));
    box->endEditing();

    // Lifting the limit lets all four characters in; lowering it to 3 then cuts the stored text at
    // once, from 8 bytes to 6.
    box->setMaxLength(0);
    box->setText("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");  // äöüß
    box->setMaxLength(3);
    EXPECT_EQ(box->getText(), "\xC3\xA4\xC3\xB6\xC3\xBC");
}

TEST_F(EditBoxTest, DeleteBackwardRemovesWholeCharacters) {
    // The characters take 1, 3 and 4 bytes, so the deletions remove 4, then 3, then 1.
    box->setText("a\xE2\x82\xAC\xF0\x9F\x98\x80");  // a € 😀
    box->beginEditing();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "a\xE2\x82\xAC");
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "a");
    box->deleteBackward();
    box->deleteBackward();  // empty: nothing to report
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(log, (Log{"begin", "changed:a\xE2\x82\xAC", "changed:a", "changed:"}));
    box->endEditing();
}

TEST_F(EditBoxTest, PasswordShowsOneBulletPerCharacter) {
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // Four characters in five bytes, so four bullets: the mask counts characters. Only the display
    // text and the label are masked, while getText keeps the real text.
    box->setText("p\xC3\xA4ss");
    const std::string bullet = EditBox::kPasswordBullet;
    EXPECT_EQ(box->getText(), "p\xC3\xA4ss");
    EXPECT_EQ(box->getDisplayText(), bullet + bullet + bullet + bullet);
    EXPECT_EQ(box->getTextLabel()->getString(), bullet + bullet + bullet + bullet);
    EXPECT_EQ(box->getTextLabel()->getStringLength(), 4);

    box->beginEditing();
    box->insertText("1");
    EXPECT_EQ(log.back(), "changed:p\xC3\xA4ss1") << "the delegate sees the real text";
    EXPECT_EQ(box->getTextLabel()->getStringLength(), 5);
    box->endEditing();

    // Leaving password mode redraws the label from the stored text without another setText.
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    EXPECT_EQ(box->getTextLabel()->getString(), "p\xC3\xA4ss1");
}

TEST_F(EditBoxTest, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
    box->setPlaceHolder("Your name");
    box->setPlaceholderFontColor(engine::Color3B(10, 20, 30));
    // The two labels are opposites: exactly one of them is visible at a time.
    auto shows = [&](bool placeholder) {
        EXPECT_EQ(box->isPlaceholderShown(), placeholder);
        EXPECT_EQ(box->getPlaceholderLabel()->isVisible(), placeholder);
        EXPECT_EQ(box->getTextLabel()->isVisible(), !placeholder);
    };
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Your name");
    EXPECT_EQ(box->getPlaceholderLabel()->getTextColor(), engine::Color4B(10, 20, 30, 255));
    shows(true);
    box->beginEditing();
    // Opening the keyboard alone does not hide the placeholder; the first character does.
    shows(true);
    box->insertText("J");
    shows(false);
    box->deleteBackward();
    shows(true);
    box->endEditing();
    box->setText("Kim");
    shows(false);
    box->setPlaceHolder("Another");  // changes the placeholder, not what shows
    shows(false);
    box->setText("");
    shows(true);
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Another");
}

TEST_F(EditBoxTest, HandlerWritingTheTextBackChangesNothing) {
    delegate.writeBack = true;
    box->setMaxLength(4);
    box->beginEditing();
    // Cut to "abcd" before the delegate hears of it. The delegate then calls setText("abcd") while
    // insertText is still running, and the text and label must come out unchanged.
    box->insertText("abcdef");
    EXPECT_EQ(box->getText(), "abcd");
    EXPECT_EQ(box->getTextLabel()->getString(), "abcd");
    EXPECT_EQ(log, (Log{"begin", "changed:abcd"})) << "setText reports nothing, so no loop";
    box->endEditing();
}

TEST_F(EditBoxTest, InvalidBytesBecomeReplacementCharacters) {
    LogCapture logs;
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape. The byte 0xFF never occurs in UTF-8, so it becomes U+FFFD, the bytes EF BF BD.
    box->setText(
        "a\xFF"
        "b");
    EXPECT_EQ(box->getText(),
              "a\xEF\xBF\xBD"
              "b");
    box->beginEditing();
    // 0xC3 opens a two-byte sequence whose second byte never comes; typed text is repaired the
    // same way as set text.
    box->insertText("\xC3");  // cut short
    EXPECT_EQ(box->getText(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    box->endEditing();
    // One warning for each call that brought bad bytes: the setText and the insertText.
    EXPECT_EQ(logs.count(engine::LogLevel::Warn, "not valid UTF-8"), 2);
}

TEST_F(EditBoxTest, SettingsOutsideTheirRangeFallBackToDefaults) {
    LogCapture logs;
    box->setInputMode(static_cast<EditBox::InputMode>(42));
    box->setInputFlag(static_cast<EditBox::InputFlag>(-1));
    box->setReturnType(static_cast<EditBox::KeyboardReturnType>(9));
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getInputFlag(), EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DEFAULT);
    EXPECT_EQ(logs.count(engine::LogLevel::Warn, "unknown"), 3);

    // Layout numbers map one to one.
    box->setInputMode(static_cast<EditBox::InputMode>(2));
    box->setInputFlag(static_cast<EditBox::InputFlag>(0));
    box->setReturnType(static_cast<EditBox::KeyboardReturnType>(1));
    // None of these values is the default left by the fallback above, so each getter proves that
    // its setter took effect.
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::NUMERIC);
    EXPECT_EQ(box->getInputFlag(), EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DONE);
}

TEST_F(EditBoxTest, BackgroundCoversTheBoxAndTextSitsInside) {
    engine::Scale9Sprite* bg = box->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPreferredSize(), Size(300, 60));
    EXPECT_EQ(bg->getBoundingBox(), engine::Rect(0, 0, 300, 60));
    box->setText("Hello");
    box->setFontColor(engine::Color3B::RED);
    engine::Label* label = box->getTextLabel();
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 0, 0, 255));
    engine::Rect r = label->getBoundingBox();
    EXPECT_FLOAT_EQ(r.getMinX(), EditBox::kTextPadding);
    // The text is centred vertically: half of the height 60 here, and half of 40 after the resize.
    // The tolerance of half a unit allows for rounding of the glyph box.
    EXPECT_NEAR(r.getMidY(), 30, 0.5f);

    box->setContentSize(Size(200, 40));
    EXPECT_EQ(bg->getPreferredSize(), Size(200, 40));
    // Fetched again because `r` is a copy taken before the resize.
    EXPECT_NEAR(label->getBoundingBox().getMidY(), 20, 0.5f);

    LogCapture logs;
    EditBox* bare = EditBox::create(Size(100, 30), "missing.png");
    ASSERT_NE(bare, nullptr) << "a box without its picture still takes text";
    EXPECT_EQ(bare->getBackground(), nullptr);
    EXPECT_GE(logs.count(engine::LogLevel::Error, "missing.png"), 1);
}

TEST_F(EditBoxTest, CloneKeepsTextSettingsAndPictures) {
    box->setMaxLength(8);
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->setPlaceHolder("pin");
    box->setText("1234");
    box->setFontSize(31);
    // clone returns a more general type, so the cast also checks that the copy is a real EditBox.
    auto* copy = dynamic_cast<EditBox*>(box->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getText(), "1234");
    EXPECT_EQ(copy->getMaxLength(), 8);
    EXPECT_EQ(copy->getPlaceHolder(), "pin");
    EXPECT_EQ(copy->getInputFlag(), EditBox::InputFlag::PASSWORD);
    EXPECT_FLOAT_EQ(copy->getFontSize(), 31);
    EXPECT_EQ(copy->getContentSize(), Size(300, 60));
    ASSERT_NE(copy->getBackground(), nullptr);
    EXPECT_EQ(copy->getBackground()->getPreferredSize(), Size(300, 60));
    EXPECT_FALSE(copy->isEditing());
}

}  // namespace ui_test

// The developer panel: its rows, its controls driven by touches and by the
// input method as the platform glue types, and what its typed values do
// when it goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/QuillfenBible.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextField.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

namespace et = engine::testing;
using engine::InputMethod;
using engine::Label;
using engine::Node;
using engine::TextField;
using engine::Vec2;
using testsupport::LogCapture;
using testsupport::player;
using Events = std::vector<std::string>;

// One instance is shared by every caller, so languages loaded by a test would still be there for
// the next one if TearDown did not clear them.
kx::MultiLanguageManager* languages() { return kx::SingletonT<kx::MultiLanguageManager>::getInstance(); }

// A 400 x 600 panel on the stage at (100, 200), so panel and world points
// differ; the typed values, BIBLE and the input method start and end empty,
// and the SDK's calls reach the embedded JVM.
class QuillfenBibleTest : public ::testing::Test {
protected:
    // The row cases further down are worked out against these numbers: nodes of 100, 100 and 200
    // fill the width of 400 exactly, and the first row has its top at y = 600.
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 600;

    void SetUp() override {
        // Coins given are reported to the SDK: its Java stand-in answers.
        ASSERT_TRUE(testsupport::startTestJvm());
        // CONFIG and BIBLE are static and outlive any panel. They are emptied before the panel is
        // made, so that it cannot pick up values typed in an earlier test.
        QuillfenBible::CONFIG.clear();
        QuillfenBible::BIBLE = nullptr;
        // A language change replaces the scene of state 2 or 4: none here
        // unless a test gives one.
        for (int state : {2, 4})
            kx::SingletonT<kx::GameStateManager>::getInstance()->regiterGameState(state, nullptr);
        panel = newPanel();
    }
    void TearDown() override {
        // A test may already have let its panel go, which leaves the pointer null. Letting it go
        // applies whatever CONFIG still holds, so this runs before CONFIG, the font flag and the
        // languages are reset.
        if (panel) destroy();
        // Checked only after the panel has gone: a field that a test left attached must have given
        // up the input method along with its panel.
        EXPECT_EQ(InputMethod::getAttachedField(), nullptr);
        QuillfenBible::CONFIG.clear();
        QuillfenBible::BIBLE = nullptr;
        // A language change turns this global flag off and one test turns it on, so it is put back
        // here for the tests that follow.
        kx::UILabelTTF::globalUseSystemFont = false;
        languages()->clear();
    }

    // The pointer handed out owns nothing: the scene holds the panel as its child. Several panels
    // can be on the stage at once, and only the one in the member is let go by destroy().
    QuillfenBible* newPanel() {
        QuillfenBible* p = QuillfenBible::create(engine::Color4B::WHITE, kWidth, kHeight);
        EXPECT_NE(p, nullptr);
        p->setPosition(Vec2(100, 200));
        world.scene->addChild(p);
        return p;
    }
    // Takes the panel off the stage and lets it go.
    void destroy() {
        // Keeps the panel alive while it leaves its parent and the frame below drains the pool.
        // The reference held here is dropped as the function returns, so callers can check the
        // effects right after the call.
        engine::RefPtr<QuillfenBible> last(panel);
        panel->removeFromParent();
        // Null tells TearDown, and the loops that reuse the member, that there is no panel left to
        // let go.
        panel = nullptr;
        et::step(1);  // the autorelease pool lets go of a panel made this frame
    }

    // The world point in the middle of a node of the panel.
    Vec2 middleOf(Node* node) const {
        // The bounding box is in the coordinates of the node's parent, so the conversion has to go
        // through the parent and not through the node itself.
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    // A point of the panel no control covers (its bottom-right corner).
    Vec2 emptySpot() const { return panel->convertToWorldSpace(Vec2(kWidth - 2, 2)); }

    // What the platform glue does as the player types into a field: a tap
    // on it, the old text deleted, the new one typed, a tap elsewhere.
    void type(TextField* field, const std::string& text) {
        // The tap must come first, since deleting and inserting act on whichever field is
        // attached. A failed ASSERT in this helper ends only the helper, and the calling test
        // carries on.
        et::tap(middleOf(field));
        ASSERT_TRUE(field->isAttachedWithIME());
        while (!field->getText().empty()) ASSERT_TRUE(InputMethod::deleteBackward());
        // Empty text passes through here too, so inserting "" has to report success. That is how a
        // field is left blank on purpose.
        ASSERT_TRUE(InputMethod::insertText(text));
        // Ending the typing with a touch is what makes the panel read the field; until then CONFIG
        // does not change.
        et::tap(emptySpot());
        ASSERT_FALSE(field->isAttachedWithIME());
    }

    // Records the panel's events as "NAME:value", through a node on stage.
    void recordEvents() {
        // The recorder hangs on the scene and not on the panel, so it still receives the events
        // that are dispatched while the panel is going.
        Node* recorder = Node::create();
        world.scene->addChild(recorder);
        QuillfenBible::registCustomEvent(recorder, [this](const std::string& name, int value) {
            events.push_back(name + ":" + std::to_string(value));
        });
    }

    // Three languages, each with a text file: en (0), fr (1), de (2).
    void loadLanguages() {
        // The order of the list gives the numbers that TAG_LANGUAGE chooses by: 2 picks "de" and 0
        // picks "en". Changing the order would change what the language cases expect.
        languages()->clear();
        const testsupport::Bytes index = testsupport::built("i18n", R"({
            "fonts": [], "languages": ["en", "fr", "de"], "keys": {"1": [["Play", 1]]}})");
        for (const char* tag : {"en", "fr", "de"})
            assets.write(std::string("i18n/") + tag + "/data.bin",
                         testsupport::built("i18ntexts", R"({"texts": {"1": [[1, "x"]]}})"));
        kx::InputStream stream(index.data(), index.size());
        ASSERT_TRUE(languages()->initWithStream(stream, "i18n/i18n.bin"));
    }

    testsupport::PlayerDataWorld world;
    engine::testing::TempAssetRoot assets;
    QuillfenBible* panel = nullptr;
    // Holds the events in the order of their dispatch, so comparing the whole vector checks order
    // as well as content.
    Events events;
};

// --- rows ---------------------------------------------------------------------

TEST_F(QuillfenBibleTest, NodesFillRowsAndANewRowStartsBelowTheTallestNode) {
    // n: a node of w x h with its gap, expected at `at` (panel points);
    // l: addLine; s: addSpace(gap); e: extendSpace(last node, gap); c: the
    // cursor is at `at`.
    struct Op {
        // Fields that an operation does not use are left at zero. For 's' and 'e' only the gap
        // counts, and it is the distance to add.
        char kind;
        float w, h, gap;
        Vec2 at;
    };
    // The operations run in order on a panel of their own, so an expected point depends on
    // everything before it in the same case.
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    // Rows grow downwards from here: after a row whose tallest node is 40 high, the next one
    // starts at 600 - 40 = 560.
    const float top = kHeight;
    // Gaps count towards the width. In the second case x goes 0, then 100 + 10 = 110, then 110 +
    // 80 + 10 = 200, and the tallest node, 70, puts the next row at 530. In the fourth, 350 + 100
    // = 450 passes 400, so the next node starts a row.
    const std::vector<Case> cases = {
        {"a row filled exactly; the next node goes below it",
         {{'n', 100, 40, 0, {0, top}},
          {'n', 100, 40, 0, {100, top}},
          {'n', 200, 40, 0, {200, top}},
          {'c', 0, 0, 0, {kWidth, top}},  // at the width, not past it: same row
          {'n', 50, 10, 0, {0, top - 40}}}},
        {"a line lowers by the tallest node of the row",
         {{'n', 100, 40, 10, {0, top}},
          {'n', 80, 70, 10, {110, top}},
          {'n', 50, 30, 0, {200, top}},
          {'l', 0, 0, 0, {}},
          {'n', 10, 10, 0, {0, top - 70}}}},
        {"a short node that does not fit goes below the tall one, not over it",
         {{'n', 300, 70, 0, {0, top}}, {'n', 150, 30, 0, {0, top - 70}}, {'n', 10, 10, 0, {150, top - 70}}}},
        {"passing the width with the gap starts a row",
         {{'n', 350, 50, 100, {0, top}}, {'n', 10, 10, 0, {0, top - 50}}}},
        {"a node wider than the panel takes its own row where the cursor is",
         {{'n', 500, 20, 0, {0, top}}, {'n', 10, 10, 0, {0, top - 20}}}},
        {"a line on an empty row lowers nothing",
         {{'l', 0, 0, 0, {}}, {'l', 0, 0, 0, {}}, {'n', 10, 10, 0, {0, top}}}},
        {"space reaching the width starts a row",
         {{'n', 100, 30, 0, {0, top}}, {'s', 0, 0, 300, {}}, {'n', 10, 10, 0, {0, top - 30}}}},
        {"space short of the width moves the cursor",
         {{'n', 100, 30, 0, {0, top}}, {'s', 0, 0, 50, {}}, {'n', 10, 10, 0, {150, top}}}},
        {"extending a node widens it and moves the cursor as far",
         {{'n', 100, 30, 0, {0, top}}, {'e', 0, 0, 60, {}}, {'n', 10, 10, 0, {160, top}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor and the height of the current row belong to the panel, so a case needs a
        // fresh one. The first round lets go of the panel made by SetUp.
        if (panel) destroy();
        panel = newPanel();
        Node* last = nullptr;
        int n = 0;
        for (const Op& op : c.ops) {
            if (op.kind == 'c') {
                // A cursor at exactly 400 is still on the old row. The move down happens when the
                // next node is placed, as the operation after this one shows.
                EXPECT_EQ(panel->getCursor(), op.at);
            } else if (op.kind == 'l') {
                panel->addLine();
            } else if (op.kind == 's') {
                panel->addSpace(op.gap);
            } else if (op.kind == 'e') {
                // Read before the call, because extendSpace changes the size of the node itself
                // and not just the cursor: a node 100 wide extended by 60 ends at 160.
                const float width = last->getContentSize().width;
                panel->extendSpace(last, op.gap);
                EXPECT_EQ(last->getContentSize().width, width + op.gap);
            } else {
                SCOPED_TRACE("node " + std::to_string(n));
                last = Node::create();
                last->setContentSize(engine::Size(op.w, op.h));
                // The counter goes up inside the call, so the first node gets tag 40 and the tag
                // check below has to take one off again.
                panel->addChild(last, 40 + n++, op.gap);
                EXPECT_EQ(last->getParent(), panel);
                // The anchor is the top-left corner, which is why the expected points can be read
                // as the corner where a node begins.
                EXPECT_EQ(last->getAnchorPoint(), Vec2(0, 1));
                EXPECT_EQ(last->getPosition(), op.at);
                EXPECT_EQ(last->getTag(), 40 + n - 1);
            }
        }
    }
}

// Neither call names a gap, a size or a colour, so this pins the defaults: size 32, black for a
// label, blue for a button, and 20 points between a node and the next.
TEST_F(QuillfenBibleTest, LabelsAndButtonsAreSystemFontTextsOfTheirColourWithTheirGap) {
    Label* label = panel->addLabel("Coins");
    Label* button = panel->addButton("Go", [] {});
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(label->getString(), "Coins");
    EXPECT_EQ(label->getLabelType(), Label::LabelType::SYSTEM_FONT);
    EXPECT_EQ(label->getSystemFontSize(), 32);
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(button->getTextColor(), engine::Color4B(engine::Color3B::BLUE, 255));
    EXPECT_EQ(label->getPosition(), Vec2(0, kHeight));
    EXPECT_EQ(button->getPosition(), Vec2(label->getContentSize().width + 20, kHeight));
}

// --- text fields ----------------------------------------------------------------

TEST_F(QuillfenBibleTest, TaggedFieldShowsItsValueUnlessAPlaceholderStandsForZero) {
    // Zero is ambiguous: with a placeholder it counts as "nothing yet" and the field stays empty
    // so that the hint shows, without one it is written as "0". A null pointer also gives an empty
    // field.
    struct Case {
        const char* placeholder;
        std::optional<int> value;  // none: a null pointer
        const char* text;
    };
    const Case cases[] = {
        {"", 0, "0"}, {"Coins", 0, ""}, {"Coins", 7, "7"}, {"", -3, "-3"}, {"Coins", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placeholder) + " / " + (c.value ? std::to_string(*c.value) : "null"));
        int value = c.value.value_or(0);
        TextField* field =
            panel->addTextField(QuillfenBible::TAG_SETSCORE, c.placeholder, c.value ? &value : nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(field->getPlaceholder(), c.placeholder);
        EXPECT_EQ(field->getTag(), QuillfenBible::TAG_SETSCORE);
        EXPECT_EQ(field->getSystemFontSize(), 32);
        EXPECT_TRUE(field->isCursorEnabled());
        // The delegate is the way the field reports to the panel, so a field added without it
        // would take typing that never reaches CONFIG.
        EXPECT_EQ(field->getDelegate(), panel);
    }
}

TEST_F(QuillfenBibleTest, TouchOnAFieldAttachesTheKeyboardAndATouchElsewhereStoresTheNumber) {
    int coins = 0;
    // Zero together with a placeholder leaves the field empty, so the "25" inserted below is its
    // whole text.
    TextField* field = panel->addTextField(QuillfenBible::TAG_ROTATING_COIN, "Coins", &coins);
    et::tap(middleOf(field));
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(InputMethod::insertText("25"));
    EXPECT_TRUE(QuillfenBible::CONFIG.empty());  // stored when typing ends
    et::tap(emptySpot());
    EXPECT_FALSE(field->isAttachedWithIME());
    // Comparing the whole map also shows that no other tag was written.
    EXPECT_EQ(QuillfenBible::CONFIG,
              (std::map<QuillfenBible::Tag, int>{{QuillfenBible::TAG_ROTATING_COIN, 25}}));
}

// The rows share one field and one tag, so their order matters. The refused texts after "5" leave
// 5 in place, the empty text removes the tag, and "x" then finds nothing to keep. 99999999999 is
// refused because it does not fit an int, while 2147483647 is the largest that does.
TEST_F(QuillfenBibleTest, TextThatIsNotAWholeNumberIsRefusedAndTheTagKeepsItsValue) {
    int score = 0;
    TextField* field = panel->addTextField(QuillfenBible::TAG_ADDSCORE, "Score", &score);
    struct Case {
        const char* text;
        std::optional<int> stored;  // none: the tag is absent
        bool refused;
    };
    const Case cases[] = {
        {"5", 5, false},
        {"12a", 5, true},
        {"1.5", 5, true},
        {" 3", 5, true},
        {"3 ", 5, true},
        {"+", 5, true},
        {"-", 5, true},
        {"+-2", 5, true},
        {"0x10", 5, true},
        {"99999999999", 5, true},
        {"-4", -4, false},
        {"+6", 6, false},
        {"2147483647", 2147483647, false},
        {"", std::nullopt, false},
        {"x", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Made anew for each row and before the typing, so the counts below cover this row's
        // messages alone.
        LogCapture capture;
        type(field, c.text);
        const auto it = QuillfenBible::CONFIG.find(QuillfenBible::TAG_ADDSCORE);
        if (c.stored) {
            ASSERT_NE(it, QuillfenBible::CONFIG.end());
            EXPECT_EQ(it->second, *c.stored);
        } else {
            EXPECT_EQ(it, QuillfenBible::CONFIG.end());
        }
        EXPECT_EQ(capture.count(engine::LogLevel::Warn, {"not a whole number", c.text}), c.refused ? 1 : 0)
            << capture.all();
        // The total is checked too: a refusal logs its one warning and nothing else, and an
        // accepted text logs nothing.
        EXPECT_EQ(capture.lines.size(), c.refused ? 1u : 0u) << capture.all();
    }
}

TEST_F(QuillfenBibleTest, UntaggedFieldHandsItsTextBackWhenATouchElsewhereDetachesIt) {
    std::vector<std::string> got;
    TextField* field =
        panel->addTextField("Name", "bob", [&got](const std::string& text) { got.push_back(text); });
    EXPECT_EQ(field->getText(), "bob");
    EXPECT_EQ(field->getTag(), 0);
    et::tap(middleOf(field));
    // Inserted text goes after the existing value, so "bob" becomes "bobby".
    InputMethod::insertText("by");
    et::tap(emptySpot());
    et::tap(emptySpot());  // not attached: no call
    et::tap(middleOf(field));
    InputMethod::close();  // the system closed the keyboard: no touch, no call
    EXPECT_EQ(got, (std::vector<std::string>{"bobby"}));
    EXPECT_TRUE(QuillfenBible::CONFIG.empty());

    std::vector<std::string> none;
    TextField* empty = panel->addTextField("Name", "", [&none](const std::string& t) { none.push_back(t); });
    EXPECT_TRUE(empty->isPlaceholderShown());
}

TEST_F(QuillfenBibleTest, TouchOnOneFieldMovesTheKeyboardAndStoresTheOther) {
    int a = 0, b = 0;
    TextField* first = panel->addTextField(QuillfenBible::TAG_SETSCORE, "A", &a);
    TextField* second = panel->addTextField(QuillfenBible::TAG_ADDSCORE, "B", &b);
    et::tap(middleOf(first));
    InputMethod::insertText("1");
    // For the first field a tap on the second is a touch elsewhere. It stores the 1 and hands the
    // keyboard over in one touch, so the 2 lands in the second field.
    et::tap(middleOf(second));
    EXPECT_TRUE(second->isAttachedWithIME());
    InputMethod::insertText("2");
    et::tap(emptySpot());
    EXPECT_EQ(QuillfenBible::CONFIG, (std::map<QuillfenBible::Tag, int>{{QuillfenBible::TAG_SETSCORE, 1},
                                                                        {QuillfenBible::TAG_ADDSCORE, 2}}));
}

// --- switches and buttons -----------------------------------------------------------

TEST_F(QuillfenBibleTest, TwoLabelSwitchFlipsItsValueOnATouchOfItsLabel) {
    bool sound = false;
    std::vector<bool> calls;
    // The switch works on the caller's variable itself, not on a copy: the tap below changes it
    // long after this call has returned. The variable must therefore live as long as the switch
    // can be touched.
    Label* shown = panel->addSwitch("Sound", sound, [&calls](bool v) { calls.push_back(v); });
    ASSERT_NE(shown, nullptr);
    // The caption is added before the value label, which makes it the first child of the panel.
    auto* caption = dynamic_cast<Label*>(panel->getChildren().front());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Sound:");
    EXPECT_EQ(caption->getTextColor(), engine::Color4B(engine::Color3B::RED, 255));
    // The caption has no gap after it.
    EXPECT_EQ(shown->getPositionX(), caption->getContentSize().width);
    EXPECT_EQ(shown->getString(), "OFF");
    EXPECT_EQ(shown->getTextColor(), engine::Color4B::WHITE);

    et::tap(middleOf(shown));
    EXPECT_TRUE(sound);
    EXPECT_EQ(shown->getString(), "ON");
    et::tap(middleOf(caption));  // the caption does nothing
    et::tap(middleOf(shown));
    EXPECT_FALSE(sound);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    bool music = true;
    // The label for false comes first and the one for true second, so true shows "yes". The
    // callback may be null, and the value still flips.
    Label* other = panel->addSwitch("", "no", "yes", music, nullptr);
    EXPECT_EQ(other->getString(), "yes");
    // The first switch took children 0 and 1, so this is the caption of the second. It is added
    // even when its text is empty.
    EXPECT_EQ(dynamic_cast<Label*>(panel->getChildren()[2])->getString(), "");  // no ":" alone
    et::tap(middleOf(other));
    EXPECT_FALSE(music);
    EXPECT_EQ(other->getString(), "no");
}

TEST_F(QuillfenBibleTest, ListSwitchStepsThroughItsLabelsAndWrapsPastTheLast) {
    int mode = 1;
    std::vector<int> calls;
    Label* shown =
        panel->addSwitch("Mode", {"easy", "hard", "wild"}, mode, [&calls](int i) { calls.push_back(i); });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(panel->getChildren().front())->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(shown->getString(), "hard");
    // The middle is worked out again for each tap, because the label's text, and with it its box,
    // can change from one step to the next. Starting at 1 of three labels, the steps go to 2, wrap
    // to 0 and return to 1.
    for (int i = 0; i < 3; ++i) et::tap(middleOf(shown));
    EXPECT_EQ(calls, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(shown->getString(), "hard");

    const size_t before = panel->getChildrenCount();
    int unused = 0;
    // An empty list has no label to show, so the call adds nothing, not even the caption, and
    // returns null, which callers must expect.
    EXPECT_EQ(panel->addSwitch("None", {}, unused, nullptr), nullptr);
    EXPECT_EQ(panel->getChildrenCount(), before);

    int outside = 9;
    LogCapture capture;
    Label* fixed = panel->addSwitch("Odd", {"a", "b"}, outside, nullptr);
    // An index past the end is corrected in the caller's variable as well: 9 with two labels
    // becomes 0, and a message is logged.
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(fixed->getString(), "a");
    EXPECT_TRUE(capture.contains("outside its 2 labels"));
}

TEST_F(QuillfenBibleTest, ButtonReleasedOnDipsAndComesBackAndCallsBackWithItsLabel) {
    std::vector<Label*> got;
    int plain = 0;
    Label* button = panel->addButton("Reset", [&got](Label* l) { got.push_back(l); });
    Label* other = panel->addButton("Other", [&plain] { ++plain; });
    // Taken before any touch, as the resting height that the dip is measured from and must return
    // to.
    const float y = button->getPositionY();

    et::touchDown(middleOf(button));
    et::touchUp(emptySpot());  // released elsewhere: nothing
    EXPECT_TRUE(got.empty());

    et::tap(middleOf(button));
    EXPECT_EQ(got, (std::vector<Label*>{button}));
    et::step(6);  // 0.1 s
    // The callback has already run by now. The button sinks 2 points in the first tenth of a
    // second and is back at its height after the second.
    EXPECT_NEAR(button->getPositionY(), y - 2, 1e-3);
    et::step(6);
    EXPECT_NEAR(button->getPositionY(), y, 1e-3);

    et::tap(middleOf(other));
    EXPECT_EQ(plain, 1);
}

// --- when the panel goes ------------------------------------------------------------

TEST_F(QuillfenBibleTest, EachTagTakesItsEffectWhenThePanelGoes) {
    // Must come before a panel goes with TAG_LANGUAGE set, because the number is looked up in the
    // loaded list.
    loadLanguages();
    recordEvents();
    using T = QuillfenBible;
    // A row lists the effects of its tag and also what must stay as it was: no coins, no events or
    // the language "fr".
    struct Case {
        T::Tag tag;
        int value;
        int coins;         // added to the rotating coins
        Events events;     // dispatched
        const char* lang;  // the language afterwards (fr before)
    };
    const std::vector<Case> cases = {
        {T::TAG_ROTATING_COIN, 3, 3, {}, "fr"},
        {T::TAG_CHANGEMODE1, 11, 0, {"EVENT_CHANGEMODE1:11"}, "fr"},
        {T::TAG_CHANGEMODE2, 12, 0, {"EVENT_CHANGEMODE2:12"}, "fr"},
        {T::TAG_CHANGEMODE3, 13, 0, {"EVENT_CHANGEMODE3:13"}, "fr"},
        {T::TAG_UNUSED, 14, 0, {}, "fr"},
        {T::TAG_SETSCORE, 15, 0, {"EVENT_SETSCORE:15"}, "fr"},
        {T::TAG_ADDSCORE, -16, 0, {"EVENT_ADDSCORE:-16"}, "fr"},
        {T::TAG_SETHIGHTESTSCORE, 17, 0, {"EVENT_SETHIGHTESTSCORE:17"}, "fr"},
        {T::TAG_ADDHIGHTESTSCORE, 18, 0, {"EVENT_ADDHIGHTESTSCORE:18"}, "fr"},
        {T::TAG_LANGUAGE, 2, 0, {}, "de"},
        {T::TAG_LANGUAGE, 0, 0, {}, "en"},
        {T::TAG_LANGUAGE, 7, 0, {}, "en"},  // no such number: "en"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + " = " + std::to_string(c.value));
        // Put back every round. Otherwise a row that expects "fr" would see the language left by
        // the row before it.
        languages()->changeLanguageByTag("fr");
        // Set to true so that a language change can be seen turning it off, while the other tags
        // must leave it on.
        kx::UILabelTTF::globalUseSystemFont = true;
        events.clear();
        const int coins = player()->RotatingCoin;
        if (!panel) panel = newPanel();
        // Written straight into CONFIG: the panel applies what the map holds, whether or not it
        // has a field with that tag.
        QuillfenBible::CONFIG[c.tag] = c.value;
        // Starts after the preparations above, so that only messages logged while the panel goes
        // are counted.
        LogCapture capture;
        destroy();
        EXPECT_EQ(player()->RotatingCoin, coins + c.coins);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(languages()->getCurrentLanguageTag(), c.lang);
        EXPECT_EQ(kx::UILabelTTF::globalUseSystemFont, c.tag != T::TAG_LANGUAGE);
        EXPECT_TRUE(QuillfenBible::CONFIG.empty());
        EXPECT_TRUE(capture.lines.empty()) << capture.all();
    }
}

// A language change builds the screen again: away from the cover that is the
// battle scene; a state without a scene leaves the running one.
TEST_F(QuillfenBibleTest, ALanguageChangeStartsTheBattleSceneAfresh) {
    loadLanguages();
    kx::GameStateManager* states = kx::SingletonT<kx::GameStateManager>::getInstance();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);

    states->regiterGameState(4, nullptr);
    QuillfenBible::CONFIG[QuillfenBible::TAG_LANGUAGE] = 1;
    destroy();
    // The scene is compared only after a further frame, since a replacement would not show on the
    // stage before the Director has run one.
    et::step(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running);

    engine::Scene* battle = nullptr;
    // The factory also keeps the scene it made, so the check below can tell that this very scene
    // is running and not just some other one.
    states->regiterGameState(4, [&battle]() { return battle = engine::Scene::create(); });
    panel = newPanel();
    QuillfenBible::CONFIG[QuillfenBible::TAG_LANGUAGE] = 2;
    destroy();
    et::step(1);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battle);
    EXPECT_EQ(languages()->getCurrentLanguageTag(), "de");
    // The factory refers to a local variable of this test, so it must not stay registered once the
    // test ends.
    states->regiterGameState(4, nullptr);
}

// The fields are typed into in the order best, coins, score, mode, yet the effects come in the
// order of the tags, because CONFIG is a map sorted by its key. The coins go straight to the
// player and leave no event.
TEST_F(QuillfenBibleTest, TypedValuesTakeEffectOnceInTagOrder) {
    recordEvents();
    int zero = 0;
    TextField* coins = panel->addTextField(QuillfenBible::TAG_ROTATING_COIN, "", &zero);
    TextField* best = panel->addTextField(QuillfenBible::TAG_ADDHIGHTESTSCORE, "", &zero);
    TextField* mode = panel->addTextField(QuillfenBible::TAG_CHANGEMODE1, "", &zero);
    TextField* score = panel->addTextField(QuillfenBible::TAG_ADDSCORE, "", &zero);
    type(best, "300");
    type(coins, "4");
    type(score, "20");
    type(mode, "2");
    const int before = player()->RotatingCoin;
    destroy();
    EXPECT_EQ(player()->RotatingCoin, before + 4);
    EXPECT_EQ(events, (Events{"EVENT_CHANGEMODE1:2", "EVENT_ADDSCORE:20", "EVENT_ADDHIGHTESTSCORE:300"}));

    // A second panel finds nothing left to apply.
    events.clear();
    panel = newPanel();
    destroy();
    EXPECT_EQ(player()->RotatingCoin, before + 4);
    EXPECT_TRUE(events.empty());
}

TEST_F(QuillfenBibleTest, ThePanelClearsBibleWhenItPointsAtIt) {
    QuillfenBible::BIBLE = panel;
    destroy();
    EXPECT_EQ(QuillfenBible::BIBLE, nullptr);

    QuillfenBible* kept = newPanel();
    // With two panels on the stage, destroy() takes the one in the member, which here is not the
    // one BIBLE names.
    panel = newPanel();
    QuillfenBible::BIBLE = kept;
    destroy();  // another panel: BIBLE still names the live one
    EXPECT_EQ(QuillfenBible::BIBLE, kept);
    // Handed back to the member so that TearDown lets go of this panel too.
    panel = kept;
}

TEST_F(QuillfenBibleTest, AFieldThatOutlivesThePanelNoLongerReportsToIt) {
    int v = 0;
    // This reference keeps the field alive after the panel has dropped its children. The panel
    // must clear the delegate as it goes, or the field would be left pointing at freed memory.
    engine::RefPtr<TextField> field(panel->addTextField(QuillfenBible::TAG_SETSCORE, "", &v));
    destroy();
    EXPECT_EQ(field->getDelegate(), nullptr);
    world.scene->addChild(field.get());
    ASSERT_TRUE(field->attachWithIME());
    InputMethod::insertText("8");
    // Leaving the stage ends the typing with "8" in a field that still has its tag. With no
    // delegate the text goes nowhere, so CONFIG stays empty.
    field->removeFromParent();  // detaches: nobody to tell
    EXPECT_TRUE(QuillfenBible::CONFIG.empty());
}

// The data sent with an event is read as a pointer to int, so whoever dispatches one of these
// names must pass an int's address or nothing. Nothing is reported as 0, and a name outside the
// panel's own is not heard.
TEST_F(QuillfenBibleTest, CustomEventsReachTheNodeWithTheIntTheyPointAtOrZero) {
    recordEvents();
    int value = 42;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(QuillfenBible::EVENT_FAIL);
    dispatcher->dispatchCustomEvent(QuillfenBible::EVENT_REFRESHNEWMODE, &value);
    dispatcher->dispatchCustomEvent(QuillfenBible::EVENT_SETLANGUAGE, &value);
    dispatcher->dispatchCustomEvent("SOMETHING_ELSE", &value);
    EXPECT_EQ(events, (Events{"EVENT_FAIL:0", "EVENT_REFRESHNEWMODE:42", "EVENT_SETLANGUAGE:42"}));

    const size_t listeners = dispatcher->getListenerCount();
    // Without a node to tie the listeners to, the call must register none, which the unchanged
    // count shows.
    QuillfenBible::registCustomEvent(nullptr, [](const std::string&, int) {});
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);
}

TEST_F(QuillfenBibleTest, KeyboardHookAndTheOtherStubsDoNothing) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Counted before the calls, so that a listener or child added by one of them would show as a
    // difference after the frame below.
    const size_t listeners = dispatcher->getListenerCount();
    const size_t children = world.scene->getChildrenCount();
    LogCapture capture;
    QuillfenBible::use(7, world.scene);
    QuillfenBible::use(6, nullptr);
    QuillfenBible::registTouchListenerForUse(world.scene);
    panel->find(world.scene, panel);
    et::step(1);
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);
    EXPECT_EQ(world.scene->getChildrenCount(), children);
    EXPECT_TRUE(panel->Finder.empty());
    EXPECT_TRUE(QuillfenBible::CONFIG.empty());
    EXPECT_TRUE(capture.lines.empty()) << capture.all();
}

}  // namespace

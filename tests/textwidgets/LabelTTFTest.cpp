// TrueType labels built from real UI data: placement by anchor type (alone
// and inside a father's block), styles, wrapping and shrinking, the system
// font, and text and font by language in a real second language.
#include "engine/scene/Label.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using engine::TextHAlignment;
using engine::TextVAlignment;
using kx::UILabelTTF;

// A TTF record: anchor, the text key, the font, then styles by slot.
std::string ttf(const std::string& element, int anchor, const std::string& key, const std::string& font,
                std::map<int, std::string> slots = {}) {
    // These are slots 0 to 6, the last two being the size and the colour. Text key and font are
    // put in quotes here but not escaped.
    std::vector<std::string> v = {std::to_string(anchor), "-1", "-1",        "\"" + key + "\"",
                                  "\"" + font + "\"",     "24", "4294967295"};
    // The other slots up to 25 are switched off with zeros. Slots 22 and 23, the extra kerning and
    // the line spacing, are written as decimals.
    for (int slot = 7; slot <= 25; ++slot) v.push_back(slot == 22 || slot == 23 ? "0.0" : "0");
    // The given slots replace the defaults. They are pasted as raw JSON, and the index is not
    // checked, so a slot has to lie between 0 and 25.
    for (const auto& [slot, value] : slots) v[static_cast<size_t>(slot)] = value;
    std::string values;
    // The comma goes in front of each value except the first, so no stray one is left at the end
    // of the list.
    for (const std::string& s : v) values += (values.empty() ? "" : ", ") + s;
    return R"({"element": ")" + element + R"(", "type": "T2", "values": [)" + values + "]}";
}

// The French language data maps this face to DejaVu Serif, which is what the language tests rely
// on.
const char* kSans = "fonts/DejaVuSans.ttf";

class LabelTTFTest : public TextWidgetsTest {
protected:
    // Ten labels a0-a9 on the block (100, 200, 200, 50), anchor types 0-9;
    // a box (100, 100, 400, 400) holding the label "inner" (150, 150, 100, 40).
    void SetUp() override {
        TextWidgetsTest::SetUp();
        std::string elements = R"({"name": "t", "rect": [0, 0, 720, 1280]},
            {"name": "box", "rect": [100, 100, 400, 400]},
            {"name": "inner", "father": "box", "rect": [150, 150, 100, 40]},
            {"name": "styled", "rect": [0, 600, 300, 60]},
            {"name": "strike", "rect": [0, 700, 300, 60]},
            {"name": "wrap", "rect": [0, 800, 120, 60]},
            {"name": "shrink", "rect": [0, 900, 120, 30]},
            {"name": "system", "rect": [0, 1000, 300, 60]},
            {"name": "bold", "rect": [0, 1100, 300, 60]},
            {"name": "missing", "rect": [400, 1100, 300, 60]})";
        std::string controls =
            R"({"element": "box", "type": "T0", "values": [0, -1, -1]}, )" + ttf("inner", 1, "Play", kSans);
        // The ten labels share block, text and font, so the placement test compares nothing but
        // the anchor type.
        for (int type = 0; type <= 9; ++type) {
            elements += R"(, {"name": "a)" + std::to_string(type) + R"(", "rect": [100, 200, 200, 50]})";
            controls += ", " + ttf("a" + std::to_string(type), type, "Play", kSans);
        }
        // Slots 19 and 20, strikethrough and underline, are both on, so the test can see which of
        // them wins. Bold, italics, glow, outline and shadow are on as well, each with values
        // different from the zeros.
        controls += ", " + ttf("styled", 0, "Play", kSans,
                               {{6, "2164195328"},  // 0x80FF0000
                                {7, "1"},
                                {8, "1"},
                                {9, "1"},
                                {10, "4278255360"},  // 0xFF00FF00
                                {11, "1"},
                                {12, "4278190335"},  // 0xFF0000FF
                                {13, "2"},
                                {14, "1"},
                                {15, "4278190080"},
                                {16, "3"},
                                {17, "-4"},
                                {18, "1"},
                                {19, "1"},
                                {20, "1"},
                                {22, "1.5"},
                                {23, "4.0"}});
        controls += ", " + ttf("strike", 0, "Play", kSans, {{19, "1"}});
        controls += ", " + ttf("wrap", 0, "Play", kSans, {{21, "1"}});
        // The sentence is far too long for a block of 120 by 30 at size 24, so slot 25 has
        // something to shrink.
        controls += ", " + ttf("shrink", 0, "Fill a row or a column to clear it", kSans, {{25, "1"}});
        controls += ", " + ttf("system", 0, "Play", kSans, {{24, "1"}});
        controls += ", " + ttf("bold", 0, "Play", "fonts/DejaVuSans-Bold.ttf");
        // The font file does not exist. The widget is still expected, but without an inner label.
        controls += ", " + ttf("missing", 0, "Play", "fonts/missing.ttf");
        load("[{\"name\": \"t\", \"elements\": [" + elements + "]}]",
             R"([{"name": "t", "controls": [)" + controls + "]}]");
        form = open("t");
        ASSERT_NE(form, nullptr);
    }
    // Null if the child is not a TrueType label. A widget that is found may still have no inner
    // label, so getBaseLabel() needs its own check.
    UILabelTTF* label(const std::string& name) {
        return dynamic_cast<UILabelTTF*>(form->findChildByName("t", name));
    }
    kx::UIBase* form = nullptr;
};

// The widget sits on a point of its block, and the inner label hangs from that point by the same
// corner, edge or centre. The text therefore grows into the block and not out of it.
struct AnchorCase {
    int type;
    engine::Vec2 point;  // on the block (100, 200, 200, 50), design space
    engine::Vec2 labelAnchor;
    TextHAlignment h;
    TextVAlignment v;
};

TEST_F(LabelTTFTest, EachAnchorTypePlacesTheWidgetAndAlignsItsLabel) {
    // The editor counts y down from the top of a 1280 high screen and the scene counts up from the
    // bottom, so each height is written as H minus the editor value.
    const float H = 1280;
    // The block spans x from 100 to 300 and y from 200 to 250, with its centre at (200, 225). Type
    // 3, top right, is thus (300, 1280 - 200) = (300, 1080). Type 9 gives the same result as type
    // 0.
    const AnchorCase cases[] = {
        {0, {200, H - 225}, {0.5f, 0.5f}, TextHAlignment::CENTER, TextVAlignment::CENTER},
        {1, {100, H - 200}, {0, 1}, TextHAlignment::LEFT, TextVAlignment::TOP},
        {2, {100, H - 250}, {0, 0}, TextHAlignment::LEFT, TextVAlignment::BOTTOM},
        {3, {300, H - 200}, {1, 1}, TextHAlignment::RIGHT, TextVAlignment::TOP},
        {4, {300, H - 250}, {1, 0}, TextHAlignment::RIGHT, TextVAlignment::BOTTOM},
        {5, {200, H - 200}, {0.5f, 1}, TextHAlignment::CENTER, TextVAlignment::TOP},
        {6, {200, H - 250}, {0.5f, 0}, TextHAlignment::CENTER, TextVAlignment::BOTTOM},
        {7, {100, H - 225}, {0, 0.5f}, TextHAlignment::LEFT, TextVAlignment::CENTER},
        {8, {300, H - 225}, {1, 0.5f}, TextHAlignment::RIGHT, TextVAlignment::CENTER},
        {9, {200, H - 225}, {0.5f, 0.5f}, TextHAlignment::CENTER, TextVAlignment::CENTER},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE("anchor type " + std::to_string(c.type));
        UILabelTTF* l = label("a" + std::to_string(c.type));
        ASSERT_NE(l, nullptr);
        // The stored position is relative to the parent, so it is taken to world space before it
        // is held against the table.
        const engine::Vec2 world = l->getParent()->convertToWorldSpace(l->getPosition());
        EXPECT_FLOAT_EQ(world.x, c.point.x);
        EXPECT_FLOAT_EQ(world.y, c.point.y);
        // The widget keeps the size of the block for each type; the anchor type moves it but does
        // not resize it.
        EXPECT_EQ(l->getContentSize(), engine::Size(200, 50));
        ASSERT_NE(l->getBaseLabel(), nullptr);
        EXPECT_EQ(l->getBaseLabel()->getAnchorPoint(), c.labelAnchor);
        EXPECT_EQ(l->getBaseLabel()->getHorizontalAlignment(), c.h);
        EXPECT_EQ(l->getBaseLabel()->getVerticalAlignment(), c.v);
        // The saved position has to follow the placement, otherwise a later return to it would put
        // the widget somewhere else.
        EXPECT_EQ(l->getSavedPosition(), l->getPosition());
        // Placed again inside its father (the form's block), it lands on the
        // same point, now taken relative to the father's rectangle.
        const engine::Vec2 before = l->getPosition();
        l->setAnchorType(static_cast<kx::UIBase::UIAnchorType>(c.type));
        EXPECT_FLOAT_EQ(l->getPosition().x, before.x);
        EXPECT_FLOAT_EQ(l->getPosition().y, before.y);
    }
}

TEST_F(LabelTTFTest, InsideAFatherBlockTheAnchorPointIsRelativeToItsCentre) {
    UILabelTTF* l = label("inner");
    ASSERT_NE(l, nullptr);
    // The box's centre is (300, 300) in editor units; the inner block's top
    // left (150, 150) lies 150 left of it and 150 above it.
    EXPECT_FLOAT_EQ(l->getPosition().x, -150);
    EXPECT_FLOAT_EQ(l->getPosition().y, 150);
    // The inner block's bottom right is (150 + 100, 150 + 40) = (250, 190). Seen from the box's
    // centre that is 250 - 300 = -50 across and 300 - 190 = 110 up.
    l->setAnchorType(kx::UIBase::kAnchorBottomRight);
    EXPECT_FLOAT_EQ(l->getPosition().x, -50);
    EXPECT_FLOAT_EQ(l->getPosition().y, 110);
    EXPECT_EQ(l->getSavedPosition(), l->getPosition());
}

TEST_F(LabelTTFTest, StylesComeFromTheRecordAndUnderlineWinsOverStrikethrough) {
    engine::Label* l = label("styled")->getBaseLabel();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isBoldEnabled());
    EXPECT_TRUE(l->isItalicsEnabled());
    EXPECT_TRUE(l->isGlowEnabled());
    // Colours are read as 0xAARRGGBB: 4278255360 is 0xFF00FF00, opaque green, and the outline's
    // 4278190335 is 0xFF0000FF, opaque blue.
    EXPECT_EQ(l->getGlowColor(), engine::Color4B(0, 255, 0, 255));
    EXPECT_TRUE(l->isOutlineEnabled());
    EXPECT_EQ(l->getOutlineColor(), engine::Color4B(0, 0, 255, 255));
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowOffset(), engine::Size(3, -4));
    EXPECT_EQ(l->getShadowBlurRadius(), 1);
    EXPECT_TRUE(l->isUnderlineEnabled());
    // The record asks for both lines. The check on "strike" below shows that the slot does work
    // when the underline is off.
    EXPECT_FALSE(l->isStrikethroughEnabled());
    // The alpha of 0x80FF0000 stays inside the text colour here, unlike the bitmap label, which
    // turns it into its opacity.
    EXPECT_EQ(l->getTextColor(), engine::Color4B(255, 0, 0, 128));
    EXPECT_FLOAT_EQ(l->getAdditionalKerning(), 1.5f);
    EXPECT_FLOAT_EQ(l->getLineSpacing(), 4.0f);

    engine::Label* strike = label("strike")->getBaseLabel();
    EXPECT_TRUE(strike->isStrikethroughEnabled());
    EXPECT_FALSE(strike->isUnderlineEnabled());
    // The base-language settings keep the styles for later font changes.
    EXPECT_TRUE(label("styled")->getTTFSettings().bold);
    EXPECT_EQ(label("styled")->getTTFSettings().outlineSize, 2);
}

TEST_F(LabelTTFTest, WrapTakesTheBlockWidthAndShrinkTheWholeBlock) {
    engine::Label* wrap = label("wrap")->getBaseLabel();
    // A height of 0 leaves the label free to grow downwards; the width of 120 is what makes it
    // wrap.
    EXPECT_EQ(wrap->getDimensions(), engine::Size(120, 0));
    EXPECT_EQ(wrap->getOverflow(), engine::Label::Overflow::NONE);
    engine::Label* shrink = label("shrink")->getBaseLabel();
    // Shrinking needs both limits, so the block's height is set as well as its width.
    EXPECT_EQ(shrink->getDimensions(), engine::Size(120, 30));
    EXPECT_EQ(shrink->getOverflow(), engine::Label::Overflow::SHRINK);
    // The record asks for size 24. Anything below proves that the text was really made smaller and
    // not just marked for it.
    EXPECT_LT(shrink->getRenderingFontSize(), 24.0f);
}

TEST_F(LabelTTFTest, TheFontFollowsTheLanguageFromTheBaseFontOnEveryCall) {
    UILabelTTF* l = label("a0");
    EXPECT_EQ(l->getString(), "Play");
    EXPECT_EQ(l->getBaseLabel()->getTTFConfig().fontFilePath, kSans);

    languages()->changeLanguageByTag("fr");
    // The key is passed, not the shown text. Translation and font mapping happen in this call, so
    // a label changes its language when its string is set again.
    l->setString("Play");
    EXPECT_EQ(l->getString(), "Jouer");
    EXPECT_EQ(l->getBaseLabel()->getTTFConfig().fontFilePath, "fonts/DejaVuSerif.ttf");
    l->setString("Play");  // mapped from DejaVu Sans again, not from the serif face
    EXPECT_EQ(l->getBaseLabel()->getTTFConfig().fontFilePath, "fonts/DejaVuSerif.ttf");
    // The settings keep the font of the record even while another face is shown. The mapping
    // starts from them each time; starting from the serif face would look for a mapping of that
    // face instead.
    EXPECT_EQ(l->getTTFSettings().fontFilePath, kSans);
    // A key without a translation is shown as it stands.
    l->setString("Untranslated");
    EXPECT_EQ(l->getString(), "Untranslated");

    // French lists no face for the bold one: the stored font stays.
    UILabelTTF* bold = label("bold");
    // Text and font are looked up separately: the text is translated although there is no French
    // face for the font.
    bold->setString("Play");
    EXPECT_EQ(bold->getString(), "Jouer");
    EXPECT_EQ(bold->getBaseLabel()->getTTFConfig().fontFilePath, "fonts/DejaVuSans-Bold.ttf");

    languages()->changeLanguageByTag("en");
    // Back in English the label has to show its own font again, which works because the settings
    // never took over the serif face.
    l->setString("Play");
    EXPECT_EQ(l->getString(), "Play");
    EXPECT_EQ(l->getBaseLabel()->getTTFConfig().fontFilePath, kSans);
}

TEST_F(LabelTTFTest, TheSystemFontIsKeptThroughLanguageChanges) {
    UILabelTTF* l = label("system");
    ASSERT_TRUE(l->isSystemFont());
    EXPECT_EQ(l->getBaseLabel()->getLabelType(), engine::Label::LabelType::SYSTEM_FONT);
    languages()->changeLanguageByTag("fr");
    // The text is translated like any other, but no TrueType face may be mapped in and replace the
    // system font.
    l->setString("Play");
    EXPECT_EQ(l->getString(), "Jouer");
    EXPECT_EQ(l->getBaseLabel()->getLabelType(), engine::Label::LabelType::SYSTEM_FONT);

    // The global switch: labels made or changed afterwards use it too.
    UILabelTTF::globalUseSystemFont = true;
    // This is a second copy of the form, built while the switch is on. Its a0 has the same record
    // as the one made in SetUp, so the switch alone makes the difference.
    UILabelTTF* made =
        dynamic_cast<UILabelTTF*>(ui()->createFormByName("t", false)->findChildByName("t", "a0"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getBaseLabel()->getLabelType(), engine::Label::LabelType::SYSTEM_FONT);
    // This label was built before the switch with a TrueType font. It keeps that font, and the
    // French mapping that setString would otherwise apply is left out.
    UILabelTTF* old = label("a0");
    old->setString("Play");
    EXPECT_EQ(old->getBaseLabel()->getTTFConfig().fontFilePath, kSans);  // not mapped to the serif face
}

TEST_F(LabelTTFTest, AFontThatDoesNotLoadLeavesNoLabelAndSetStringDoesNothing) {
    UILabelTTF* l = label("missing");
    ASSERT_NE(l, nullptr);
    // The widget exists but there is no inner label, so the calls below have nothing to write to
    // and must return without making one.
    EXPECT_EQ(l->getBaseLabel(), nullptr);
    EXPECT_EQ(l->getString(), "");
    l->setString("Play");
    l->setString(42);
    l->updateContent();
    l->updateContentSize();
    EXPECT_EQ(l->getString(), "");
    // The update found no text to measure, so the size is zero and no longer the block's 300 by
    // 60.
    EXPECT_EQ(l->getContentSize(), engine::Size::ZERO);
    // No child may have been added by the calls above, not even an empty label.
    EXPECT_EQ(l->getChildrenCount(), 0u);
}

TEST_F(LabelTTFTest, NumbersShowAsDecimalTextAndTheContentSizeFollowsTheLabel) {
    UILabelTTF* l = label("a1");
    // The integer form writes the number itself with its sign and does not go through the language
    // data as a key.
    l->setString(-305);
    EXPECT_EQ(l->getString(), "-305");
    // Until this call the content size is the block's, 200 by 50. Afterwards it is the size of the
    // text, so code that places things by the block must not rely on it any more.
    l->updateContentSize();
    EXPECT_EQ(l->getContentSize(), l->getBaseLabel()->getContentSize());
    EXPECT_EQ(l->getInnerLabelContentSize(), l->getBaseLabel()->getContentSize());
    l->setFormatString("%d pts");
    EXPECT_EQ(l->getFormatString(), "%d pts");
    // Setting a format stores it but does not redraw the number already shown.
    EXPECT_EQ(l->getString(), "-305");
}

TEST_F(LabelTTFTest, ABareLabelOfARecordKeepsItsTextAndWrapsWithoutWidth) {
    // French is active on purpose: the label made below must still show the key and the base font,
    // because this way of making it does no language lookup.
    languages()->changeLanguageByTag("fr");
    const kx::UISourceControlData& record = ui()->getUISourceControlData("t", "wrap");
    // The label comes without a widget and without a parent, so the test holds it with its own
    // reference.
    engine::RefPtr<engine::Label> bare(UILabelTTF::CreateLabelTTFWithUISourceControlData(record));
    ASSERT_NE(bare.get(), nullptr);
    EXPECT_EQ(bare->getString(), "Play");
    EXPECT_EQ(bare->getTTFConfig().fontFilePath, kSans);
    // The record asks for wrapping, but the width comes from a block and a bare label has none, so
    // the dimensions stay unset.
    EXPECT_EQ(bare->getDimensions(), engine::Size(0, 0));
    EXPECT_EQ(bare->getParent(), nullptr);
    const kx::UISourceControlData& shrink = ui()->getUISourceControlData("t", "shrink");
    engine::RefPtr<engine::Label> unshrunk(UILabelTTF::CreateLabelTTFWithUISourceControlData(shrink));
    // Shrinking likewise needs a block to fit into, so the record's slot 25 has no effect on a
    // bare label.
    EXPECT_EQ(unshrunk->getOverflow(), engine::Label::Overflow::NONE);
}

}  // namespace
}  // namespace textwidgets_test

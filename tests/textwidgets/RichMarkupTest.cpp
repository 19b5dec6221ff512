// Rich-text markup to elements: nestings, the anchor style, style tags that
// push nothing, colour texts, custom tags, entities and faults.
#include "engine/base/Log.h"
#include "qorCore/widgets/MyXMLVisitor.h"
#include "qorCore/widgets/RichText.h"
#include "tests/support/LogCapture.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using kx::RichElement;
using kx::RichElementImage;
using kx::RichElementText;
using kx::RichText;
using T = RichElementText;

// Parses markup and checks the list of elements it produces, without laying anything out or
// needing a stage. A case sets defaults or anchor styles on a rich text, calls initWithXML and
// reads the element fields, mostly through a helper that picks out the text runs. Settings must be
// made before the parse, as the elements take their style while they are built. Tag handlers are
// shared by all rich texts and not held by one, so the tear-down removes the custom one before the
// next test can meet it, and then empties the autorelease pool that holds the objects created
// here.
class RichMarkupTest : public ::testing::Test {
protected:
    void TearDown() override {
        RichText::removeTagDescription("star");
        engine::AutoreleasePool::instance().clear();
    }
    // The type is checked before the cast, so line breaks and pictures are skipped and an index
    // counts text runs only. The pointers are borrowed from the rich text and are good only while
    // it keeps its elements.
    std::vector<const RichElementText*> texts(const RichText* rt) const {
        std::vector<const RichElementText*> out;
        for (RichElement* e : rt->getElements())
            if (e->equalType(RichElement::Type::TEXT)) out.push_back(static_cast<const RichElementText*>(e));
        return out;
    }
};

// The three lists run in parallel, one entry for each expected text run, and must be equally long:
// only the number of texts is checked before the others are indexed.
struct TextCase {
    const char* markup;
    std::vector<std::string> texts;
    std::vector<uint32_t> flags;
    std::vector<float> sizes;
};

TEST_F(RichMarkupTest, NestedTagsGiveEachRunItsStyle) {
    // Sizes start from the default of 12. A big tag multiplies the current size by 1.25 (12 to 15)
    // and a small tag by 0.8 (12 to 9.6). Nested tags multiply again, so 20 becomes 16 and then
    // 12.8. Flags add up from the enclosing tags and fall away as each one closes. An unknown tag
    // keeps its text, unstyled, and an anchor without href is not a link.
    const TextCase cases[] = {
        // A font tag without attributes pushes nothing and pops nothing.
        {"<b>a<font>b</font>c</b>d",
         {"a", "b", "c", "d"},
         {T::BOLD_FLAG, T::BOLD_FLAG, T::BOLD_FLAG, 0},
         {12, 12, 12, 12}},
        {"<font size=\"20\">x<small>y<small>z</small></small></font>",
         {"x", "y", "z"},
         {0, 0, 0},
         {20, 16, 12.8f}},
        {"<big>x</big><small>y</small>", {"x", "y"}, {0, 0}, {15, 9.6f}},
        {"<u><del>x</del></u>", {"x"}, {T::UNDERLINE_FLAG | T::STRIKETHROUGH_FLAG}, {12}},
        {"<del><u>x</u>y</del>",
         {"x", "y"},
         {T::UNDERLINE_FLAG | T::STRIKETHROUGH_FLAG, T::STRIKETHROUGH_FLAG},
         {12, 12}},
        {"<i><b>x</b></i>", {"x"}, {T::ITALICS_FLAG | T::BOLD_FLAG}, {12}},
        {"<outline color=\"#ff0000\" size=\"3\"><shadow>x</shadow></outline>",
         {"x"},
         {T::OUTLINE_FLAG | T::SHADOW_FLAG},
         {12}},
        {"<glow color=\"#00ff00\">x</glow><unknown>y</unknown>", {"x", "y"}, {T::GLOW_FLAG, 0}, {12, 12}},
        // Entities come inside one run.
        {"a &amp; b &lt;c&gt;", {"a & b <c>"}, {0}, {12}},
        {"<a>x</a>", {"x"}, {0}, {12}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.markup);
        RichText* rt = RichText::create();
        ASSERT_TRUE(rt->initWithXML(c.markup));
        const auto runs = texts(rt);
        // An assertion and not an expectation, because the loop below indexes the expected lists
        // by the number of runs.
        ASSERT_EQ(runs.size(), c.texts.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i]->_text, c.texts[i]);
            EXPECT_EQ(runs[i]->_flags, c.flags[i]);
            EXPECT_FLOAT_EQ(runs[i]->_fontSize, c.sizes[i]);
            EXPECT_EQ(runs[i]->_fontName, "Verdana");
            EXPECT_EQ(runs[i]->_color, engine::Color3B::WHITE);
            EXPECT_EQ(runs[i]->_opacity, 255);
        }
    }
}

TEST_F(RichMarkupTest, EffectParametersComeFromTheEntryThatGivesTheEffect) {
    RichText* rt = RichText::create();
    // Each tag sets a different group of fields, and the innermost text must find each group at
    // its own level. Three of the inner tags also have a color attribute, which must go to their
    // effect and leave the text colour to the font tag.
    ASSERT_TRUE(rt->initWithXML(
        "<font color=\"#102030\" face=\"fonts/x.ttf\" size=\"18\"><outline color=\"#ff0000\" size=\"3\">"
        "<shadow color=\"#00ff00\" offsetWidth=\"4\" offsetHeight=\"-5\" blurRadius=\"2\">"
        "<glow color=\"#0000ff\">x</glow></shadow></outline></font>"));
    const RichElementText* x = texts(rt).at(0);
    EXPECT_EQ(x->_flags, T::OUTLINE_FLAG | T::SHADOW_FLAG | T::GLOW_FLAG);
    EXPECT_EQ(x->_color, engine::Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(x->_fontName, "fonts/x.ttf");
    EXPECT_FLOAT_EQ(x->_fontSize, 18);
    EXPECT_EQ(x->_outlineColor, engine::Color3B(255, 0, 0));
    EXPECT_EQ(x->_outlineSize, 3);
    EXPECT_EQ(x->_shadowColor, engine::Color3B(0, 255, 0));
    // The offsets are signed: a negative offsetHeight is kept as it is.
    EXPECT_EQ(x->_shadowOffset, engine::Size(4, -5));
    EXPECT_EQ(x->_shadowBlurRadius, 2);
    EXPECT_EQ(x->_glowColor, engine::Color3B(0, 0, 255));
}

TEST_F(RichMarkupTest, LinksTakeTheAnchorStyle) {
    RichText* rt = RichText::create();
    // The anchor style is read when the link is parsed, so it is set up before initWithXML.
    rt->setAnchorTextUnderline(true);
    rt->setAnchorTextBold(true);
    rt->setAnchorTextOutline(true, engine::Color3B(1, 2, 3), 2);
    ASSERT_TRUE(rt->initWithXML("<a href=\"https://example.org/x\">go</a>!"));
    const auto runs = texts(rt);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->_url, "https://example.org/x");
    // The link flag is added to the anchor styles that were switched on, while the colour of the
    // run is the default link colour, blue.
    EXPECT_EQ(runs[0]->_flags, T::URL_FLAG | T::UNDERLINE_FLAG | T::BOLD_FLAG | T::OUTLINE_FLAG);
    EXPECT_EQ(runs[0]->_color, engine::Color3B(0, 0, 255));
    EXPECT_EQ(runs[0]->_outlineColor, engine::Color3B(1, 2, 3));
    EXPECT_EQ(runs[0]->_outlineSize, 2);
    EXPECT_EQ(runs[1]->_url, "");
    // The "!" follows the closing tag, so none of the anchor's style may remain on it.
    EXPECT_EQ(runs[1]->_flags, 0u);

    // Switching off only clears the style that is on.
    rt->setAnchorTextDel(false);
    EXPECT_TRUE(rt->isAnchorTextUnderlineEnabled());
    rt->setAnchorTextUnderline(false);
    EXPECT_FALSE(rt->isAnchorTextUnderlineEnabled());
    rt->setAnchorTextGlow(false);
    EXPECT_TRUE(rt->isAnchorTextOutlineEnabled());
    // Unset anchor parameters read back as the table's, not as a failed look-up.
    RichText* fresh = RichText::create();
    // These are values a caller can receive without having set anything, so -1 for the outline
    // size has to be expected by whoever reads it.
    EXPECT_EQ(fresh->getAnchorTextOutlineSize(), -1);
    EXPECT_EQ(fresh->getAnchorTextShadowOffset(), engine::Size(2, -2));
    EXPECT_EQ(fresh->getAnchorTextGlowColor3B(), engine::Color3B::BLACK);
    EXPECT_EQ(fresh->getAnchorFontColor3B(), engine::Color3B(0, 0, 255));
}

TEST_F(RichMarkupTest, PicturesAndLineBreaksTakeTheCurrentStyle) {
    RichText* rt = RichText::create();
    ASSERT_TRUE(
        rt->initWithXML("<font color=\"#ff0000\"><br/><a href=\"http://h/\"><img src=\"p.png\" width=\"10\"/>"
                        "</a><img src=\"\"/><img height=\"7\" src=\"q.png\"/></font>"));
    const auto& elements = rt->getElements();
    ASSERT_EQ(elements.size(), 3u);
    // A line break carries a colour too, taken from the enclosing font tag like that of any other
    // element.
    EXPECT_TRUE(elements[0]->equalType(RichElement::Type::NEWLINE));
    EXPECT_EQ(elements[0]->_color, engine::Color3B(255, 0, 0));
    auto* linked = static_cast<RichElementImage*>(elements[1]);
    ASSERT_TRUE(linked->equalType(RichElement::Type::IMAGE));
    EXPECT_EQ(linked->_filePath, "p.png");
    EXPECT_EQ(linked->_width, 10);
    // A dimension missing from the markup is stored as -1, which tells it from a size that was
    // asked for.
    EXPECT_EQ(linked->_height, -1);
    EXPECT_EQ(linked->_url, "http://h/");
    // Inside the link the anchor colour wins over the red of the font tag. The last picture comes
    // after the closing tag and is red again.
    EXPECT_EQ(linked->_color, engine::Color3B(0, 0, 255));
    auto* plain = static_cast<RichElementImage*>(elements[2]);
    EXPECT_EQ(plain->_height, 7);
    EXPECT_EQ(plain->_url, "");
    EXPECT_EQ(plain->_color, engine::Color3B(255, 0, 0));
}

TEST_F(RichMarkupTest, ColourTexts) {
    // In the short form each digit is doubled: a becomes aa, which is 170, b becomes bb, 187, and
    // c becomes cc, 204.
    EXPECT_EQ(RichText::color3BWithString("#abc"), engine::Color3B(170, 187, 204));
    // With eight digits the last two are dropped, as the result has no alpha.
    EXPECT_EQ(RichText::color3BWithString("#12345678"), engine::Color3B(0x12, 0x34, 0x56));
    // A leading x is accepted in place of the hash sign.
    EXPECT_EQ(RichText::color3BWithString("x0a0b0c"), engine::Color3B(10, 11, 12));
    // Colour names are not known; text that cannot be read as a colour falls back to white and
    // reports no error.
    EXPECT_EQ(RichText::color3BWithString("red"), engine::Color3B::WHITE);
    EXPECT_EQ(RichText::color3BWithString(""), engine::Color3B::WHITE);
    // Each component is written as two lower-case digits with a leading zero where needed, so 1
    // becomes 01 and 171 becomes ab. The four-component form appends alpha, 16 as 10.
    EXPECT_EQ(RichText::stringWithColor3B(engine::Color3B(1, 171, 255)), "#01abff");
    EXPECT_EQ(RichText::stringWithColor4B(engine::Color4B(1, 171, 255, 16)), "#01abff10");
}

TEST_F(RichMarkupTest, CustomTagsLastAcrossParsesAndBuiltInNamesAreWrittenAgain) {
    int calls = 0;
    // The handler returns a pair: attributes to apply to the content of the tag, none here, and an
    // element to push, or null for none. It holds a reference to the local counter, so it must not
    // stay registered after this test; the tear-down takes it out.
    RichText::setTagDescription("star", false, [&](const engine::ValueMap& attributes) {
        ++calls;
        const std::string n = attributes.count("n") ? attributes.at("n").asString() : "?";
        return std::make_pair(engine::ValueMap(), static_cast<RichElement*>(RichElementText::create(
                                                      0, engine::Color3B::WHITE, 255, "*" + n, "f", 9)));
    });
    // This handler would make the b tag do nothing. The text still comes out bold below, because a
    // parse registers the built-in tags again over whatever was set under their names. That is
    // also why the tear-down need not remove it.
    RichText::setTagDescription("b", false, [](const engine::ValueMap&) {
        return std::make_pair(engine::ValueMap(), static_cast<RichElement*>(nullptr));
    });
    for (int parse = 0; parse < 2; ++parse) {
        RichText* rt = RichText::create();
        ASSERT_TRUE(rt->initWithXML("<star n=\"2\"/><b>x</b>"));
        const auto runs = texts(rt);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0]->_text, "*2");
        EXPECT_EQ(runs[1]->_flags, T::BOLD_FLAG);
    }
    // One call for each of the two parses: the handler was registered once and survived the first
    // parse.
    EXPECT_EQ(calls, 2);
}

TEST_F(RichMarkupTest, AttributeMapsStopAtTheFirstNullAndKeepTheLastOfARepeatedName) {
    // Names and values alternate, and a null in place of a name ends the list, so "ignored" is not
    // read. The second "n" overwrites the first, which leaves two entries.
    const char* attributes[] = {"n", "1", "m", "x", "n", "2", nullptr, "ignored", nullptr};
    const engine::ValueMap map = kx::MyXMLVisitor::tagAttrMapWithXMLElement(attributes);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("n").asString(), "2");
    EXPECT_EQ(map.at("m").asString(), "x");
    // A name whose value is null is dropped, not stored with an empty value. A null list gives an
    // empty map as well.
    const char* unpaired[] = {"n", nullptr};
    EXPECT_TRUE(kx::MyXMLVisitor::tagAttrMapWithXMLElement(unpaired).empty());
    EXPECT_TRUE(kx::MyXMLVisitor::tagAttrMapWithXMLElement(nullptr).empty());
}

TEST_F(RichMarkupTest, AFaultKeepsTheElementsBeforeItAndLogsOneLine) {
    testsupport::LogCapture log;
    RichText* rt = RichText::create();
    // A bare ampersand is not valid XML, so the parse fails part way. What was pushed before that
    // point stays, so a false result does not mean that the rich text is empty.
    EXPECT_FALSE(rt->initWithXML("<b>kept</b> fish & chips"));
    // Only a lower bound, since how much of the text before the ampersand is also kept is left
    // open.
    ASSERT_GE(rt->getElements().size(), 1u);
    EXPECT_EQ(texts(rt).at(0)->_text, "kept");
    // Counted before the second faulty parse below, whose own warning would otherwise be included.
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 1) << log.all();
    RichText* angle = RichText::create();
    EXPECT_FALSE(angle->initWithXML("1 < 2"));
}

TEST_F(RichMarkupTest, TheOuterTagCarriesTheDefaultsEscaped) {
    RichText* rt = RichText::create();
    // The markup is wrapped in an outer tag that carries the defaults as attributes. A quote, an
    // angle bracket or an ampersand in the font name would break that tag if it were not escaped,
    // and the parse would fail. Reading the same name back shows that it is escaped once and
    // unescaped once.
    rt->setFontFace("a\"b<c&d");
    rt->setFontSize(12.5f);
    rt->setFontColor("#102030");
    ASSERT_TRUE(rt->initWithXML("x"));
    const RichElementText* x = texts(rt).at(0);
    EXPECT_EQ(x->_fontName, "a\"b<c&d");
    EXPECT_FLOAT_EQ(x->_fontSize, 12.5f);
    EXPECT_EQ(x->_color, engine::Color3B(0x10, 0x20, 0x30));
    // Defaults given to the parse: known keys converted, others ignored.
    RichText* other = RichText::create();
    // The size arrives as a string and the wrap mode as a float, and both are converted to the
    // type the setting needs: "30" to 30 and 1.0 to WRAP_PER_CHAR. The unknown key is dropped and
    // does not show up among the defaults.
    ASSERT_TRUE(other->initWithXML("y", {{RichText::KEY_FONT_SIZE, engine::Value("30")},
                                         {RichText::KEY_WRAP_MODE, engine::Value(1.0f)},
                                         {"KEY_NOT_KNOWN", engine::Value(3)}}));
    EXPECT_FLOAT_EQ(texts(other).at(0)->_fontSize, 30);
    EXPECT_EQ(other->getWrapMode(), RichText::WRAP_PER_CHAR);
    EXPECT_EQ(other->getDefaults().count("KEY_NOT_KNOWN"), 0u);
}

}  // namespace
}  // namespace textwidgets_test

// Rich-text layout through real labels in DejaVu Sans Mono: one advance for
// every character, so each case is a count of characters, its widths
// computed from one measured advance. Line positions, alignment, adapt
// mode, pictures, links under real touches and the letter list.
#include <map>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/RichText.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using kx::RichElementCustomNode;
using kx::RichElementImage;
using kx::RichElementNewLine;
using kx::RichElementText;
using kx::RichText;
namespace et = engine::testing;

// Lays out rich text on a stage and checks where the resulting nodes end up. The fixture first
// measures one monospaced font, so an expected width can be written as a number of characters. The
// cases build a rich text of known size, push elements, run formatText or let a frame do it, and
// then read the protected children, since that is where laid-out nodes are kept. Rows of text are
// recovered from node positions alone, so a wrong position shows up as a wrong line. The later
// cases tap the stage to check which nodes open a URL.
const std::string kMono = std::string(GAME_FONT_DIR) + "/DejaVuSansMono.ttf";
constexpr float kSize = 20;

class RichLayoutTest : public uicore_test::UICoreTest {
protected:
    // The base set-up has to run first, as the labels measured here need the engine running. A
    // label's width is a fixed part plus one advance for each character. Subtracting the width of
    // "M" from that of "MM" cancels the fixed part and leaves the advance, and taking the advance
    // off "M" leaves the padding.
    void SetUp() override {
        UICoreTest::SetUp();
        engine::Label* one = engine::Label::createWithTTF("M", kMono, kSize);
        engine::Label* two = engine::Label::createWithTTF("MM", kMono, kSize);
        ASSERT_NE(one, nullptr);
        advance = two->getContentSize().width - one->getContentSize().width;
        padding = one->getContentSize().width - advance;
        lineHeight = one->getContentSize().height;
        // A zero advance would make every computed width equal, and the wrapping cases would then
        // mean nothing.
        ASSERT_GT(advance, 0);
    }
    // The font cache goes last, after the base tear-down has finished, so that the next test
    // starts with no fonts loaded by this one.
    void TearDown() override {
        UICoreTest::TearDown();
        engine::FontCache::destroyInstance();
    }
    // The width of a label of n characters.
    float width(int n) const { return padding + static_cast<float>(n) * advance; }
    // A fixed-size rich text on stage, its bottom left at (100, 100).
    RichText* fixed(float w, float h = 400) {
        // With the anchor at the bottom left, a point (x, y) inside the text is (100 + x, 100 + y)
        // on stage. The tap positions in the later tests rely on this.
        RichText* rt = RichText::create();
        rt->setAnchorPoint(engine::Vec2(0, 0));
        rt->setPosition(engine::Vec2(100, 100));
        rt->setContentSize(engine::Size(w, h));
        scene->addChild(rt);
        return rt;
    }
    // The link flag is set only when a URL is given, so one helper makes both plain and linked
    // runs. Tag, colour and opacity are the same for each run, which leaves the text as the only
    // thing that affects its width.
    static RichElementText* mono(const std::string& text, const std::string& url = "") {
        return RichElementText::create(0, engine::Color3B::WHITE, 255, text, kMono, kSize,
                                       url.empty() ? 0u : static_cast<uint32_t>(RichElementText::URL_FLAG),
                                       url);
    }
    // The texts of the laid-out lines, top line first.
    static std::vector<std::string> lines(const RichText* rt) {
        // Rows are keyed by exact y with the greatest first, and the parts of a row by x from left
        // to right. Labels count as one line only if their y values are identical, which holds
        // here because they share one font and size. Nodes that are not labels are skipped, so a
        // row holding only a custom node, or nothing, does not appear in the result.
        std::map<float, std::map<float, std::string>, std::greater<float>> rows;
        for (engine::Node* node : rt->getProtectedChildren())
            if (auto* label = dynamic_cast<engine::Label*>(node))
                rows[node->getPositionY()][node->getPositionX()] += label->getString();
        std::vector<std::string> out;
        for (const auto& [y, row] : rows) {
            std::string text;
            for (const auto& [x, part] : row) text += part;
            out.push_back(text);
        }
        return out;
    }

    float advance = 0, padding = 0, lineHeight = 0;
};

// One wrapping case: the elements to push, the width to lay them out in and the rows expected.
// Mode 0 breaks between words and mode 1 between characters; the number is cast to
// RichText::WrapMode.
struct WrapCase {
    const char* name;
    int mode;
    std::vector<std::string> texts;  // one element each
    float widthInCharacters;         // the fixed width, as a character count (fractions narrower than one)
    std::vector<std::string> lines;
};

// Each case is laid out in a fresh rich text and compared twice, by the text of its rows and by
// the row count. The second check catches empty rows, which lines() cannot see. For example, "xyz"
// then "abcdefghij" at 5 characters puts "ab" after "xyz" (3 + 2 = 5), then "cdefg", then "hij".
TEST_F(RichLayoutTest, WrappingByWordAndByCharacter) {
    const std::vector<WrapCase> cases = {
        {"two words: the second moves, the space is dropped", 0, {"aaaaa bbbbb"}, 8, {"aaaaa", "bbbbb"}},
        {"the last break that fits", 0, {"aa bb cc dd"}, 6, {"aa bb", "cc dd"}},
        {"a word wider than a fresh line overflows it, with no empty row after",
         0,
         {"aaaaaaaaaaaa"},
         5,
         {"aaaaaaaaaaaa"}},
        {"after other text a long word first moves to a new line",
         0,
         {"xx", "wwwwwwww"},
         5,
         {"xx", "wwwwwwww"}},
        {"a trailing space makes no row", 0, {"aaaaa "}, 5, {"aaaaa"}},
        {"only the last character breaks", 0, {"aaaaaa,"}, 4, {"aaaaaa", ""}},
        {"a break character starts the rest", 0, {"ab,cd,ef"}, 5, {"ab,cd", ",ef"}},
        {"per character fills each line",
         1,
         {"abcdefghijklmnopqrstuvwxy"},
         10,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"per character after other text", 1, {"xyz", "abcdefghij"}, 5, {"xyzab", "cdefg", "hij"}},
        // Texts whose first character never fits: each fresh line takes one.
        {"per word, a text starting with a break character", 0, {"(((("}, 0.5f, {"(", "(", "(", "("}},
        {"per word, a non-ASCII start", 0, {"\u00a1x"}, 0.5f, {"\u00a1", "x"}},
        {"per character, narrower than a character", 1, {"abc"}, 0.5f, {"a", "b", "c"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // From one character up, the width includes the label padding, so exactly that many
        // characters fit. Below one it is a bare fraction of the advance: 0.5 gives half a
        // character, too narrow for any glyph, and the layout must still place one character per
        // line instead of looping for ever.
        const float w = c.widthInCharacters >= 1 ? width(static_cast<int>(c.widthInCharacters))
                                                 : advance * c.widthInCharacters;
        RichText* rt = fixed(w);
        rt->setWrapMode(static_cast<RichText::WrapMode>(c.mode));
        for (const std::string& text : c.texts) rt->pushBackElement(mono(text));
        rt->formatText();
        std::vector<std::string> expected = c.lines;
        // A break character left alone at the end goes on a line of its own.
        if (expected.back().empty()) expected.back() = ",";
        EXPECT_EQ(lines(rt), expected);
        EXPECT_EQ(rt->getRowCount(), static_cast<int>(expected.size()));
        // Taken off the stage so that the texts of earlier cases do not pile up under the scene.
        rt->removeFromParent();
    }
}

TEST_F(RichLayoutTest, TextAfterAnOverflowingNodeGoesToTheNextLineInBothModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The node is 8 characters wide in a text of 5, so it cannot fit even on a fresh line, and
        // the space left after it is negative.
        RichText* rt = fixed(width(5), 200);
        rt->setWrapMode(static_cast<RichText::WrapMode>(mode));
        engine::Node* wide = engine::Node::create();
        wide->setContentSize(engine::Size(width(8), 10));
        rt->pushBackElement(RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, wide));
        rt->pushBackElement(mono("abc"));  // no room at all is left on the node's line
        rt->formatText();
        // The node does not fit on the first line, so that line is closed while still empty and
        // the node opens the second. It overflows there, and the text has to open a third.
        EXPECT_EQ(rt->getRowCount(), 3);  // the empty first line, the node, the text
        EXPECT_EQ(lines(rt), std::vector<std::string>{"abc"});
        // The empty first line has no height, so the node, 10 high, hangs directly from the top at
        // 200 - 10 = 190.
        EXPECT_FLOAT_EQ(wide->getPositionY(), 200 - 10);
        rt->removeFromParent();
    }
}

// Positions are worked out downwards from the content height of 200. Custom nodes of known size
// are used so that the numbers do not depend on a font.
TEST_F(RichLayoutTest, LinesStackFromTheTopWithTheVerticalSpaceAbove) {
    RichText* rt = fixed(300, 200);
    rt->setVerticalSpace(5);
    engine::Node* low = engine::Node::create();
    low->setContentSize(engine::Size(40, 20));
    engine::Node* high = engine::Node::create();
    high->setContentSize(engine::Size(60, 30));
    engine::Node* small = engine::Node::create();
    small->setContentSize(engine::Size(10, 10));
    rt->pushBackElement(RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, low));
    rt->pushBackElement(RichElementNewLine::create(0, engine::Color3B::WHITE, 255));
    rt->pushBackElement(RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, high));
    rt->pushBackElement(RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, small));
    rt->formatText();
    EXPECT_EQ(rt->getRowCount(), 2);
    // The space of 5 comes off before the line's own height: 200 - 5 - 20 = 175.
    EXPECT_EQ(low->getPosition(), engine::Vec2(0, 175));
    // The second line carries on from the bottom of the first, 175 - 5 - 30 = 140, where 30 is the
    // height of its tallest node.
    EXPECT_EQ(high->getPosition(), engine::Vec2(0, 140));
    // It follows the 60 wide node, so x is 60. The line is 30 high and the node 10, so it is
    // raised by (30 - 10) / 2 = 10, from 140 to 150.
    EXPECT_EQ(small->getPosition(), engine::Vec2(60, 150));  // centred in its line
    EXPECT_EQ(low->getAnchorPoint(), engine::Vec2(0, 0));
    // The real size is the widest line, 60 + 10 = 70, by the sum of the line heights, 20 + 30 =
    // 50. The vertical space is not counted in it, and the fixed content size stays as it was set.
    EXPECT_EQ(rt->getRealSize(), engine::Size(70, 50));
    EXPECT_EQ(rt->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(low->getParent(), rt);
    EXPECT_EQ(low->getLocalZOrder(), 1);
    // Laid-out nodes have the rich text as their parent but are held in its protected list, so
    // code that walks getChildren() does not meet them.
    EXPECT_TRUE(rt->getChildren().empty());
}

TEST_F(RichLayoutTest, RightAndCentreAlignmentIgnoreTrailingSpaces) {
    // The text is 3 visible characters and 3 trailing spaces in a line of 10, so spaces counted as
    // width would shift the result by 3 advances.
    const float w = width(10);
    for (auto alignment : {RichText::RIGHT, RichText::CENTER}) {
        SCOPED_TRACE(alignment);
        RichText* rt = fixed(w);
        rt->setHorizontalAlignment(alignment);
        rt->pushBackElement(mono("x"));
        rt->pushBackElement(mono("ab   "));
        rt->formatText();
        // Both start at the opposite edge, so the first node read replaces them. After the loop
        // they hold the outer edges of the whole line.
        float right = 0, left = w;
        for (engine::Node* node : rt->getProtectedChildren()) {
            right = std::max(right, node->getPositionX() + node->getContentSize().width);
            left = std::min(left, node->getPositionX());
        }
        if (alignment == RichText::RIGHT) {
            EXPECT_NEAR(right, w, 0.01f);
        } else {
            // Centred means equal margins: the gap on the left equals what remains to the right of
            // the last node.
            EXPECT_NEAR(left, w - right, 0.01f);
        }
        // The trailing spaces are removed from the label itself and not just left out of the sum,
        // so the row reads "xab".
        EXPECT_EQ(lines(rt), std::vector<std::string>{"xab"});
        rt->removeFromParent();
    }
}

TEST_F(RichLayoutTest, AdaptModeTakesTheSizeOfItsContent) {
    // The width of 10 is narrower than one word of this text. It must have no effect once adapt
    // mode is on, so nothing wraps.
    RichText* rt = fixed(10);
    rt->ignoreContentAdaptWithSize(true);
    rt->pushBackElement(mono("abc"));
    rt->pushBackElement(RichElementNewLine::create(0, engine::Color3B::WHITE, 255));
    rt->pushBackElement(mono("de"));
    rt->formatText();
    // In this mode a line break element does not add to the row count, although the second text is
    // placed lower.
    EXPECT_EQ(rt->getRowCount(), 1);
    // The width is the sum over both lines, not the wider of the two. Each label brings its own
    // padding, so the sum is width(3) + width(2) and not width(5).
    EXPECT_NEAR(rt->getContentSize().width, width(3) + width(2), 0.01f);
    EXPECT_NEAR(rt->getContentSize().height, 2 * lineHeight, 0.01f);
    EXPECT_EQ(rt->getRealSize(), rt->getContentSize());
    // Later lines go below 0, as the layout has always placed them.
    float lowest = 0;
    for (engine::Node* node : rt->getProtectedChildren()) lowest = std::min(lowest, node->getPositionY());
    // The first line sits at 0 and the second one line height below it.
    EXPECT_NEAR(lowest, -lineHeight, 0.01f);
}

TEST_F(RichLayoutTest, PicturesDrawAtTheirSizeAndOnlyLinkedOnesOpen) {
    engine::testing::TempAssetRoot root;
    root.write("pic.png",
               testsupport::built("png", R"({"width": 16, "height": 16, "fill": [255, 0, 0, 255]})"));
    RichText* rt = fixed(300, 100);
    std::vector<std::string> opened;
    rt->setOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    // The same 16 x 16 file is used twice, once with its width overridden, to tell a requested
    // size from the picture's own.
    RichElementImage* wide = RichElementImage::create(0, engine::Color3B::WHITE, 255, "pic.png");
    wide->setWidth(32);
    RichElementImage* linked =
        RichElementImage::create(0, engine::Color3B::WHITE, 255, "pic.png", "https://a/");
    rt->pushBackElement(wide);
    rt->pushBackElement(linked);
    rt->pushBackElement(RichElementImage::create(0, engine::Color3B::WHITE, 255, "missing.png"));
    rt->formatText();
    const auto& nodes = rt->getProtectedChildren();
    // Three elements give two nodes: a picture that cannot be loaded is left out and does not stop
    // the layout.
    ASSERT_EQ(nodes.size(), 2u);
    // The width is replaced and the height kept. The size is applied as content size with the
    // scale left at 1, so code that reads the content size sees what is drawn.
    EXPECT_EQ(nodes[0]->getContentSize(), engine::Size(32, 16));
    EXPECT_FLOAT_EQ(nodes[0]->getScaleX(), 1.0f);
    // It starts where the 32 wide picture ends, and its bottom is at 100 - 16 = 84.
    EXPECT_EQ(nodes[1]->getPosition(), engine::Vec2(32, 84));
    // Taps: the plain picture opens nothing, the linked one its URL.
    et::tap(engine::Vec2(100 + 16, 100 + 92));
    EXPECT_TRUE(opened.empty());
    // Inside the text this is (40, 92), the middle of the linked picture, which covers x 32 to 48
    // and y 84 to 100.
    et::tap(engine::Vec2(100 + 40, 100 + 92));
    EXPECT_EQ(opened, std::vector<std::string>{"https://a/"});
}

TEST_F(RichLayoutTest, LinkTextOpensItsUrlAndLettersAreCollected) {
    RichText* rt = fixed(width(20), 100);
    std::vector<std::string> opened;
    rt->setOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    rt->pushBackElement(mono("go "));
    rt->pushBackElement(mono("here", "https://example.org/"));
    EXPECT_TRUE(rt->isLayoutDirty());
    et::step(1);  // laid out lazily, before the widget is drawn
    EXPECT_FALSE(rt->isLayoutDirty());
    ASSERT_EQ(rt->getRowCount(), 1);
    // The text starts at y 100 and is 100 high, so its first line hangs from 200. Half a line
    // below that is the middle of the row.
    const float y = 100 + 100 - lineHeight / 2;
    et::tap(engine::Vec2(100 + width(1) / 2, y));
    EXPECT_TRUE(opened.empty());
    // The label "go " ends at width(3), and two characters further on is the middle of "here". The
    // earlier tap falls on the "g", which has no URL.
    et::tap(engine::Vec2(100 + width(3) + width(2), y));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});

    std::vector<engine::Sprite*> letters = rt->getAllLetters();
    EXPECT_EQ(letters.size(), 6u);  // "go" and "here": the space has no picture
    // The test gives back one reference for each letter it was handed. Whoever calls
    // getAllLetters() has to do the same or the sprites leak.
    for (engine::Sprite* letter : letters) letter->release();
    // Removing an element only marks the layout dirty. The letters are collected from laid-out
    // labels, so formatText() must run before they are counted again: 6 less the 2 of "go" is 4.
    rt->removeElement(0);
    EXPECT_TRUE(rt->isLayoutDirty());
    rt->formatText();
    letters = rt->getAllLetters();
    EXPECT_EQ(letters.size(), 4u);
    for (engine::Sprite* letter : letters) letter->release();
}

}  // namespace
}  // namespace textwidgets_test

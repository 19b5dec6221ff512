// A label's letters: a sprite per drawn glyph.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class NullLetters : public text_test::NullDrawTest {
protected:
    // With the anchor at the bottom left, the text runs right and up from (10, 50). The scene must
    // hold the label for drawFrame to draw it.
    Label* addLabel(const std::string& text) {
        Label* label = Label::createWithTTF(text, text_test::kSans, 16);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(10, 50);
        scene->addChild(label);
        return label;
    }
};

TEST_F(NullLetters, EveryDrawnCharacterGetsASpriteAtItsPlace) {
    Label* label = addLabel("Hi there");
    drawFrame();
    // Taken before any letter is asked for, so these quads are the label's own drawing and serve
    // as the reference for the second frame.
    const std::vector<V3F_C4B_T2F_Quad> before = text_test::NullDrawTest::frameQuads();
    ASSERT_EQ(before.size(), 7u) << "one quad a character, the space none";

    // Asking for the letters is what creates them; from here on the sprites draw the fill in the
    // label's place.
    const std::vector<Sprite*>& letters = label->getLetterSprites();
    ASSERT_EQ(letters.size(), 7u);
    EXPECT_EQ(label->getLetter(2), nullptr) << "the space has none";
    // getLetter counts characters while the vector holds only drawn ones. The "t" is character 3
    // but sprite 2, because the space before it has no sprite.
    EXPECT_EQ(label->getLetter(3), letters[2]);
    EXPECT_EQ(label->getChildrenCount(), 0u) << "protected children, not ordinary ones";
    for (int i : {0, 1, 3, 7}) {
        SCOPED_TRACE(i);
        Sprite* l = label->getLetter(i);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getParent(), label);
        const Rect box = label->getLetterRect(i);
        EXPECT_GE(l->getPositionX(), box.getMinX());
        EXPECT_LE(l->getPositionX(), box.getMaxX());
    }

    drawFrame();
    const std::vector<V3F_C4B_T2F_Quad> after = text_test::NullDrawTest::frameQuads();
    ASSERT_EQ(after.size(), before.size()) << "the letters draw the fill instead of the label";
    // Quads are compared by position in the list, so the letters must draw in the same order as
    // the label's glyphs. Two opposite corners fix each rectangle, and the texture coordinate
    // shows that the same glyph picture is used.
    for (size_t q = 0; q < after.size(); ++q) {
        SCOPED_TRACE(q);
        EXPECT_NEAR(after[q].bl.vertices.x, before[q].bl.vertices.x, 1e-3f);
        EXPECT_NEAR(after[q].bl.vertices.y, before[q].bl.vertices.y, 1e-3f);
        EXPECT_NEAR(after[q].tr.vertices.x, before[q].tr.vertices.x, 1e-3f);
        EXPECT_NEAR(after[q].tr.vertices.y, before[q].tr.vertices.y, 1e-3f);
        EXPECT_NEAR(after[q].tr.texCoords.u, before[q].tr.texCoords.u, 1e-5f);
    }
}

TEST_F(NullLetters, ALetterMovesAndHidesAloneAndALayoutChangeMakesNewOnes) {
    Label* label = addLabel("abc");
    Sprite* b = label->getLetter(1);
    ASSERT_NE(b, nullptr);
    b->setVisible(false);
    drawFrame();
    EXPECT_EQ(text_test::NullDrawTest::frameQuads().size(), 2u);

    // The label's colour is split for the sprites: red, green and blue go to the colour, and alpha
    // 128 to the opacity. The layout stays the same, so the pointer b stays valid.
    label->setTextColor(Color4B(255, 0, 0, 128));
    EXPECT_EQ(label->getLetter(1), b) << "a colour change keeps the letters";
    EXPECT_EQ(b->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(b->getOpacity(), 128);

    // Keeps the old sprite alive after the label drops it; without this reference the parent check
    // below could read a freed object.
    RefPtr<Sprite> old(b);
    label->setString("abcd");
    drawFrame();  // letters are remade before the frame draws
    EXPECT_EQ(old->getParent(), nullptr) << "the old letters are let go";
    EXPECT_EQ(label->getLetterSprites().size(), 4u);
    // Four quads also show that the hiding of the old "b" is not carried over to its replacement.
    EXPECT_EQ(text_test::NullDrawTest::frameQuads().size(), 4u) << "drawn the frame they were made";
}

}  // namespace

namespace {

class GLLetters : public text_test::GLDrawTest {
protected:
    std::vector<uint8_t> frame() {
        renderer->setClearColor(Color4F(0, 0, 0, 1));
        drawFrame();
        std::vector<uint8_t> rgba;
        // EXPECT is used because ASSERT can only stand in a function returning void. After a
        // failed read the test goes on with whatever the vector holds.
        EXPECT_TRUE(renderer->readPixels(0, 0, kSize, kSize, &rgba));
        return rgba;
    }
};

TEST_F(GLLetters, LettersDrawTheSamePixelsAsTheLabelDid) {
    Label* label = Label::createWithTTF("Wg!", text_test::kSans, 24);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 200, 0, 255));
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(20, 40);
    scene->addChild(label);
    const std::vector<uint8_t> plain = frame();
    int lit = 0;
    // Steps over whole RGBA pixels and looks at red, which is 0 in the background and 255 in the
    // text colour. The count keeps two empty frames from passing as equal.
    for (size_t i = 0; i < plain.size(); i += 4) lit += plain[i] > 0;
    ASSERT_GT(lit, 50);

    // This call also switches the label to letter sprites, so the next frame draws those.
    ASSERT_EQ(label->getLetterSprites().size(), 3u);
    const std::vector<uint8_t> letters = frame();
    int differ = 0;
    // Each channel is compared, alpha included. A difference of up to 2 is let through as
    // rounding.
    for (size_t i = 0; i < plain.size(); ++i) differ += std::abs(plain[i] - letters[i]) > 2;
    EXPECT_EQ(differ, 0) << "the same glyph pictures in the same colour at the same places";

    // The shift is relative to the letter's own place in the label, and 40 is more than the font
    // size of 24.
    label->getLetter(1)->setPositionY(label->getLetter(1)->getPositionY() + 40);
    const std::vector<uint8_t> moved = frame();
    differ = 0;
    for (size_t i = 0; i < plain.size(); ++i) differ += std::abs(plain[i] - moved[i]) > 2;
    EXPECT_GT(differ, 0) << "one letter moved on its own";
}

}  // namespace

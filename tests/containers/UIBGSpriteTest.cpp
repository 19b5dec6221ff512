// The background sprite: the block-sized window centred on the pattern,
// the wrap constants by index, the border colour and trimmed names.
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UIBGSprite.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

using kx::UIBGSprite;

// Checks how a background box turns a small picture into a block-sized tile. SetUp writes one 64 x
// 64 pattern, box() builds a single control from the values a test passes in, and the tests read
// back the sprite's window, the texture's wrap modes and the stored settings. The texture is
// shared through the cache, so a box built later changes what earlier sprites of the same file
// show.
class UIBGSpriteTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        root.write("pattern.png", picture(64, 64, "[0, 0, 255, 255]"));
    }
    // A 300 x 200 box of those values.
    UIBGSprite* box(const std::string& values) {
        loadBoxes(R"([{"name": "bg", "elements": [{"name": "bg", "rect": [0, 0, 720, 1280]},
                      {"name": "tile", "z": 4, "rect": [20, 40, 300, 200]}]}])",
                  R"([{"name": "bg", "controls": [{"element": "tile", "type": "T22", "values": )" + values +
                      "}]}]");
        // The fixture holds one box at a time. Each call releases the one before, so a pointer
        // from an earlier call must not be used after the next.
        held.reset(ui()->createUIControlByName<UIBase*>("bg", "tile", false));
        // Yields null if the record built some other widget, which the tests check before they use
        // it.
        return dynamic_cast<UIBGSprite*>(held.get());
    }
    engine::RefPtr<UIBase> held;
};

TEST_F(UIBGSpriteTest, APatternFillsTheBlockWithItsCentreAtTheBlocksCentre) {
    UIBGSprite* b = box(R"([5, 6, "pattern.png", 0, 0, 0])");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getEnterActionID(), 5);
    EXPECT_EQ(b->getOutActionID(), 6);
    EXPECT_EQ(b->getUIZOrder(), 4);
    EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The rect's centre is x 20 + 150 = 170 and, counted from the top, y 40 + 100 = 140, which is
    // turned over to count from the bottom.
    EXPECT_EQ(b->getPosition(), engine::Vec2(170, 1280 - 140));
    EXPECT_EQ(b->getSavedPosition(), b->getPosition());
    EXPECT_EQ(b->getContentSize(), engine::Size(300, 200));
    engine::Sprite* s = b->getSprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), b);
    // (-(300 - 64) / 2, -(200 - 64) / 2, 300, 200)
    EXPECT_EQ(s->getTextureRect(), engine::Rect(-118, -68, 300, 200));
    EXPECT_EQ(s->getPosition(), engine::Vec2(150, 100));
    EXPECT_EQ(s->getContentSize(), engine::Size(300, 200));
    const engine::TexParams& p = s->getTexture()->getTexParameters();
    EXPECT_EQ(p.minFilter, engine::gl::LINEAR);
    EXPECT_EQ(p.magFilter, engine::gl::LINEAR);
}

TEST_F(UIBGSpriteTest, WrapIndexesPickTheConstantsAndAnIndexOutsideTheTableRepeats) {
    struct Row {
        int s, t;
        uint32_t wrapS, wrapT;
        bool logged;
    };
    // Between them the first three rows use each index from 0 to 3. In the last, 4 and -1 lie just
    // outside the table on either side, and both give the constant of index 0 along with a log
    // line.
    const Row rows[] = {
        {0, 1, 0x2901, 0x8370, false},
        {2, 3, 0x812F, 0x812D, false},
        {3, 0, 0x812D, 0x2901, false},
        {4, -1, 0x2901, 0x2901, true},
    };
    for (const Row& row : rows) {
        // No two rows share the s index, so it is enough to name the row in a failure.
        SCOPED_TRACE(row.s);
        testsupport::LogCapture log;
        UIBGSprite* b = box(R"([-1, -1, "pattern.png", )" + std::to_string(row.s) + ", " +
                            std::to_string(row.t) + ", 2147548928]");
        EXPECT_EQ(b->getWrapS(), row.wrapS);
        EXPECT_EQ(b->getWrapT(), row.wrapT);
        const engine::TexParams& p = b->getSprite()->getTexture()->getTexParameters();
        EXPECT_EQ(p.wrapS, row.wrapS);
        EXPECT_EQ(p.wrapT, row.wrapT);
        // Checked both ways: a valid index must also stay out of the log.
        EXPECT_EQ(log.contains("is not 0-3"), row.logged) << log.all();
    }
    // Kept: the modes live on the cached texture, so another sprite of the
    // file wraps alike.
    engine::RefPtr<engine::Sprite> other(engine::Sprite::create("pattern.png"));
    // The last row above left the shared texture at this value. The next box asks for 1 and 2, and
    // this sprite shows the change without being touched itself.
    EXPECT_EQ(other->getTexture()->getTexParameters().wrapS, 0x2901u);
    box(R"([-1, -1, "pattern.png", 1, 2, 0])");
    EXPECT_EQ(other->getTexture()->getTexParameters().wrapS, 0x8370u);
    EXPECT_EQ(other->getTexture()->getTexParameters().wrapT, 0x812Fu);
    // 0x8000FF00: half-transparent green.
    EXPECT_EQ(box(R"([-1, -1, "pattern.png", 3, 3, 2147548928])")->getBorderColor(),
              engine::Color4B(0, 255, 0, 128));
}

TEST_F(UIBGSpriteTest, BlanksAroundTheNameAreDroppedAndAMissingPictureLeavesNoSprite) {
    UIBGSprite* b = box(R"([-1, -1, "  pattern.png \t", 0, 0, 0])");
    EXPECT_EQ(b->getPictureFile(), "pattern.png");
    EXPECT_NE(b->getSprite(), nullptr);
    // Begins after the good box was built, so what it holds comes from the missing picture alone.
    testsupport::LogCapture log;
    UIBGSprite* none = box(R"([-1, -1, "nothing.png", 0, 0, 0])");
    // The control itself is still built. Only its sprite is left out, so a caller must expect
    // getSprite() to be null.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getSprite(), nullptr);
    EXPECT_EQ(none->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("nothing.png")) << log.all();
}

}  // namespace
}  // namespace containers_test

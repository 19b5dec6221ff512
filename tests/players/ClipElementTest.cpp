// What a clip player's element sprites show: pieces, transforms and flips,
// styles, blends, suits, language mapping, sounds and debug boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipPlayerFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawNode.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/animation/SpriteEx.h"

namespace {

using players::ClipPlayerTest;

// Turns a sprite's texture into the cache key it was loaded under, which here is the file path, so
// a test can compare pictures by name. A sprite without a texture gives "(none)" and the cache is
// not asked.
std::string textureKey(const kx::SpriteEx* sprite) {
    return sprite->getTexture() ? engine::TextureCache::getInstance()->getTextureKey(sprite->getTexture())
                                : std::string("(none)");
}

// Actions 0-8: one sequence showing piece 0 (8 x 4) at (10, 20) with that
// transform; 9 and 10: transforms 0 and 1 with a style of rotation 30 and
// scale (2, 0.5).
std::string transformClip() {
    // The two lists grow in step: action t has a single one-tick sequence that shows frame t, so
    // an action number picks a transform directly.
    std::string frames, actions;
    for (int t = 0; t <= 10; ++t) {
        // Past 8 the counter starts over with a style added: t = 9 gives transform 0 and t = 10
        // gives transform 1, both with style 0. Style -1 means the element has none.
        const int transform = t <= 8 ? t : t - 9;
        const int style = t <= 8 ? -1 : 0;
        // The comma goes before each entry but the first, since JSON allows none at the end of a
        // list.
        frames += std::string(t ? "," : "") + R"({"elements": [{"transform": )" + std::to_string(transform) +
                  R"(, "piece": 0, "x": 10, "y": 20, "style": )" + std::to_string(style) + "}]}";
        actions += std::string(t ? "," : "") + R"({"sequences": [{"duration": 1, "frame": )" +
                   std::to_string(t) + "}]}";
    }
    return R"({"images": [{"name": "a.png"}], "pieces": [{"image": 0, "rect": [0, 0, 8, 4]}], "frames": [)" +
           frames + R"(], "actions": [)" + actions +
           R"(], "styles": [{"rotation": 30, "scaleX": 2.0, "scaleY": 0.5}]})";
}

// Adds the transform clip to the base fixture as a second class. Class 0 stays the ordinary test
// clip, so player() works here too.
class ClipElements : public ClipPlayerTest {
protected:
    void SetUp() override {
        ClipPlayerTest::SetUp();
        writeClip("xf", transformClip());
        // This replaces the class list made by the base SetUp. The order matters: player() creates
        // class 0 and shown() creates class 1, so "test" has to stay first.
        classes({"test", "xf"});
    }
    // The one element sprite of transform-clip action `action`, built.
    kx::SpriteEx* shown(int action, bool flipped) {
        // Self-updating is off, so nothing is built until the explicit tick below. Each call adds
        // another player to the scene, and sprites returned earlier stay usable beside the new
        // one.
        kx::ClipAniPlayer* p =
            kx::ClipAniPlayer::create(1, action, 0, false, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        scene->addChild(p);
        // The flip is set before the tick because the tick builds the element from it.
        p->setFlippedX(flipped);
        p->update(0);
        EXPECT_EQ(p->getElementSprites().size(), 1u);
        // at() throws on an empty list, so a player that built no element fails the test instead
        // of reading past the end.
        return p->getElementSprites().at(0);
    }
};

// One row of the table: the transform and player flip that go in, then the mirroring, rotation in
// degrees and position expected of the sprite. The position is the centre of the shown piece
// relative to the player, with y up.
struct TransformCase {
    int transform;
    bool flipped;
    bool mirror;
    float rotation;
    engine::Vec2 position;
};

// Piece 8 x 4 at (10, 20), y down in the file. Quarter turns show 4 x 8.
// Flipping maps 0-7 to 4, 6, 5, 7, 0, 2, 1, 3 and moves x to -x - the
// shown width; 8 and above draw as 0.
const TransformCase kTransformCases[] = {
    {0, false, false, 0, {14, -22}},   {1, false, false, 270, {12, -24}}, {2, false, false, 180, {14, -22}},
    {3, false, false, 90, {12, -24}},  {4, false, true, 0, {14, -22}},    {5, false, true, 180, {14, -22}},
    {6, false, true, 90, {12, -24}},   {7, false, true, 270, {12, -24}},  {8, false, false, 0, {14, -22}},
    {0, true, true, 0, {-14, -22}},    {1, true, true, 90, {-12, -24}},   {2, true, true, 180, {-14, -22}},
    {3, true, true, 270, {-12, -24}},  {4, true, false, 0, {-14, -22}},   {5, true, false, 180, {-14, -22}},
    {6, true, false, 270, {-12, -24}}, {7, true, false, 90, {-12, -24}},  {8, true, false, 0, {-14, -22}},
};

TEST_F(ClipElements, TransformsAndTheFlipPlaceMirrorAndTurnTheElement) {
    // Example: the unturned piece has its centre at 10 + 4 = 14 and -(20 + 2) = -22. Transform 1
    // shows it 4 wide and 8 high, so its centre is at 10 + 2 = 12 and -(20 + 4) = -24. Flipped,
    // its left edge moves to -10 - 4 = -14 and the centre to -12, while y stays.
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE("transform " + std::to_string(c.transform) + (c.flipped ? ", flipped" : ""));
        kx::SpriteEx* s = shown(c.transform, c.flipped);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isFlippedX(), c.mirror);
        EXPECT_FLOAT_EQ(s->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(s->getPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(s->getPosition().y, c.position.y);
        EXPECT_TRUE(s->isVisible());
        // The rectangle keeps the piece's own 8 x 4 even for quarter turns, because the turn is
        // made by the sprite's rotation and not by the cut from the picture.
        EXPECT_EQ(s->getTextureRect().size, engine::Size(8, 4));
    }
}

// A style is applied on top of the element's transform: the rotations add up, and the scales
// follow the piece's own axes. A quarter turn therefore exchanges the scales 2 and 0.5.
TEST_F(ClipElements, AStyleTurnsTheOtherWayWhenFlippedAndSwapsScalesOnQuarterTurns) {
    kx::SpriteEx* plain = shown(9, false);
    EXPECT_FLOAT_EQ(plain->getRotation(), 30);
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 0.5f);
    kx::SpriteEx* flipped = shown(9, true);
    EXPECT_FLOAT_EQ(flipped->getRotation(), 330) << "transform 4, turned by 360 - 30";
    kx::SpriteEx* quarter = shown(10, false);
    EXPECT_FLOAT_EQ(quarter->getRotation(), 300) << "270 + 30";
    EXPECT_FLOAT_EQ(quarter->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(quarter->getScaleY(), 2);
    // Action 0 has style -1, which must leave the sprite neutral: scale 1, full opacity and white.
    kx::SpriteEx* none = shown(0, false);
    EXPECT_FLOAT_EQ(none->getScaleX(), 1);
    EXPECT_EQ(none->getOpacity(), 255);
    EXPECT_EQ(none->getColor(), engine::Color3B::WHITE);
}

TEST_F(ClipElements, AFlipChangeRebuildsOnTheNextTick) {
    // This is the ordinary test clip, whose frame 0 has the same 8 x 4 piece at (10, 20). Flipped,
    // its centre therefore lies at -14, as in the table above.
    kx::ClipAniPlayer* p = player(0);
    p->update(0);
    EXPECT_FALSE(p->isDirty());
    p->setFlippedX(true);
    EXPECT_TRUE(p->isDirty());
    // Setting the same value again must neither undo the flip nor drop the rebuild that is still
    // pending.
    p->setFlippedX(true);
    p->update(0);
    EXPECT_FLOAT_EQ(p->getElementSprites()[0]->getPosition().x, -14);
}

// Frame 1 of the test clip: "glow.png" (additive in the scene data), then
// piece 0 of "a.png" with style 0 (opacity 0x80, red).
TEST_F(ClipPlayerTest, BlendsComeFromTheSceneDataThenTheCustomBlend) {
    // Frozen on sequence 1, the player stays on frame 1 through both ticks, so the two readings
    // differ only by the custom blend.
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    p->update(0);
    const std::vector<kx::SpriteEx*>& s = p->getElementSprites();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(s[1]->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(s[1]->getOpacity(), 0x80);
    EXPECT_EQ(s[1]->getColor(), engine::Color3B(255, 0, 0));

    const engine::BlendFunc custom(engine::gl::ONE, engine::gl::ONE);
    p->setCustomBlendFunc(custom);
    // The sequence is set again, to the same index, so the blends below are read from a newly
    // built frame.
    p->setSequenceID(1);
    p->update(0);
    EXPECT_EQ(s[0]->getBlendFunc(), engine::BlendFunc::ADDITIVE) << "additive pictures stay additive";
    EXPECT_EQ(s[1]->getBlendFunc(), custom);
}

// The number of sprites is fixed by the clip's largest frame, here frame 1 with two elements. A
// smaller frame hides the sprites left over and keeps them in the list, so code that walks the
// list has to check visibility.
TEST_F(ClipPlayerTest, SlotsBeyondTheFrameAreHidden) {
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateLoop, kx::AniPlayTypeForward, 1);
    p->update(0);
    ASSERT_EQ(p->getElementSprites().size(), 2u) << "as many sprites as the largest frame";
    EXPECT_TRUE(p->getElementSprites()[1]->isVisible());
    // Sequence 2 shows frame 2, which has one element, so slot 1 has nothing to show.
    p->setSequenceID(2);
    p->update(0);
    EXPECT_TRUE(p->getElementSprites()[0]->isVisible());
    EXPECT_FALSE(p->getElementSprites()[1]->isVisible());
}

TEST_F(ClipPlayerTest, SuitsAndTheLanguageHookChooseThePicture) {
    kx::ClipAniPlayer* p = player(0);
    p->update(0);
    // The pointer is kept through all the rebuilds below, so the test also relies on the player
    // reusing its sprites and changing only their picture.
    kx::SpriteEx* s = p->getElementSprites()[0];
    EXPECT_EQ(textureKey(s), "vfs/a.png");
    // -1 stands for no suit: it is the answer for a key that was not set, and setting it further
    // down gives the same answer.
    EXPECT_EQ(p->getSuitChangeID(0), -1);

    p->setSuitChange(0, 0);
    EXPECT_EQ(p->getSuitChangeID(0), 0);
    p->setSequenceID(0);
    p->update(0);
    EXPECT_EQ(textureKey(s), "vfs/a_gold.png");

    p->setSuitChange(0, 3);  // the picture has one suit: the picture itself
    p->setSequenceID(0);
    p->update(0);
    EXPECT_EQ(textureKey(s), "vfs/a.png");

    p->setSuitChange(0, -1);
    EXPECT_EQ(p->getSuitChangeID(0), -1);
    // An entry is put in first so that clearing has something to remove. With no suit left, the
    // language hook below is given the plain picture's path.
    p->setSuitChangeMap({{0, 0}});
    p->clearSuitChangeData();
    EXPECT_TRUE(p->getSuitChangeMap().empty());

    std::vector<std::string> asked;
    // The hook receives the path the player would load and returns the one to load instead. It
    // holds a reference to the local list, so it must not run after this test ends.
    p->setI18nFunc(
        [&](const std::string& path) {
            asked.push_back(path);
            return std::string("vfs/a_gold.png");
        },
        "en");
    p->setSequenceID(0);
    p->update(0);
    // Exactly one question is expected: one build of a frame with one element.
    EXPECT_EQ(asked, std::vector<std::string>{"vfs/a.png"});
    EXPECT_EQ(textureKey(s), "vfs/a_gold.png");
}

TEST_F(ClipPlayerTest, PicturesFilterNearestUnlessAntialiasingIsOn) {
    kx::ClipAniPlayer* p = player(0);
    p->update(0);
    // The filter belongs to the texture and not to the sprite, so both readings are taken from
    // this one object.
    engine::Texture2D* t = p->getElementSprites()[0]->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTexParameters().magFilter, engine::gl::NEAREST);
    kx::ClipAniPlayer::sUseAntialiasTextures_ = true;
    p->setSequenceID(0);
    p->update(0);
    // The flag is static and shared by all clip players, and the fixture does not put it back. It
    // is reset right after the tick, before any check, so that it cannot leak into other tests.
    kx::ClipAniPlayer::sUseAntialiasTextures_ = false;
    EXPECT_EQ(t->getTexParameters().magFilter, engine::gl::LINEAR);
}

TEST_F(ClipPlayerTest, AMissingPackedPictureLeavesTheElementEmpty) {
    // With packed pictures on, the player looks for the ".bin" file in place of the ".png". The
    // flag has to be set before the first tick, which loads the pictures. TearDown restores it.
    kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = true;
    root.write("vfs/glow.bin",
               testsupport::built("packedimage", R"({"picture": {"width": 6, "height": 6}})"));
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    p->update(0);
    EXPECT_EQ(textureKey(p->getElementSprites()[0]), "vfs/glow.bin");
    EXPECT_EQ(p->getElementSprites()[1]->getTexture(), nullptr) << "no vfs/a.bin";
}

// Sequence 1 of action 1 carries sound 1 ("sounds/s1.mp3"): it plays when the
// sequence is shown, once per showing, however many ticks it lasts.
TEST_F(ClipPlayerTest, SoundsPlayOnlyWhenASequenceIsBuilt) {
    const std::string file = "sounds/s1.mp3";
    kx::ClipAniPlayer* p = player(1);
    // Three sequences of 2 ticks each make one full loop of the action.
    for (int i = 0; i < 6; ++i) p->update(0);  // sequences 0, 1, 2 shown once each
    EXPECT_EQ(engine::AudioEngine::getPlayCount(file), 1);
    // Sequences 0 and 2 name no sound, and that must not be taken for sound 0.
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/s0.mp3"), 0);
    for (int i = 0; i < 6; ++i) p->update(0);
    EXPECT_EQ(engine::AudioEngine::getPlayCount(file), 2);

    // Frozen on the sound's sequence: built once, so one play.
    kx::ClipAniPlayer* frozen = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    // Play counts are kept per file and not per player, so this one continues from the 2 plays
    // above and reaches 3.
    for (int i = 0; i < 10; ++i) frozen->update(0);
    EXPECT_EQ(engine::AudioEngine::getPlayCount(file), 3);

    // A flip rebuilds the sequence, and so plays its sound again.
    frozen->setFlippedX(true);
    frozen->update(0);
    EXPECT_EQ(engine::AudioEngine::getPlayCount(file), 4);

    frozen->setEnablePlaySound(false);
    // The sequence is shown anew, which would play the sound if it were still enabled.
    frozen->setSequenceID(1);
    frozen->update(0);
    EXPECT_EQ(engine::AudioEngine::getPlayCount(file), 4);
}

// The debug boxes of frame 1: collision (0, 0, 10, 6) in green and attack
// (2, 3, 5, 6) in red, drawn y up and mirrored with the flip; zone 7 of
// sequence 1 is (1, 2, 3, 4).
TEST_F(ClipPlayerTest, DebugBoxesFollowTheFrameAndTheFlip) {
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    // The clip stores boxes as two corners: [2, 3, 7, 9] becomes the rectangle at (2, 3) of size 7
    // - 2 = 5 by 9 - 3 = 6. Both boxes are available before the first tick.
    EXPECT_EQ(p->getCollisionBox(), engine::Rect(0, 0, 10, 6));
    EXPECT_EQ(p->getAttackBox(), engine::Rect(2, 3, 5, 6));
    // The draw nodes do not exist until the boxes are switched on.
    EXPECT_EQ(p->getCollisionBoxNode(), nullptr);
    p->setShowColAtkBoxRect(true);
    engine::DrawNode* collision = p->getCollisionBoxNode();
    engine::DrawNode* attack = p->getAttackBoxNode();
    ASSERT_NE(collision, nullptr);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(collision->getLocalZOrder(), 1000);
    p->setShowCustomZoneBox(7, true, engine::Color4F(0, 0, 1, 1));
    p->setShowCustomZoneBox(8, true, engine::Color4F(1, 1, 1, 1));
    p->update(0);

    // Measures what a node really draws, as the smallest rectangle around its vertices. The start
    // values are reversed extremes, so a node without vertices gives a negative size and matches
    // no expected box.
    const auto bounds = [](engine::DrawNode* n) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& v : n->getVertices()) {
            x0 = std::min(x0, v.vertices.x);
            y0 = std::min(y0, v.vertices.y);
            x1 = std::max(x1, v.vertices.x);
            y1 = std::max(y1, v.vertices.y);
        }
        return engine::Rect(x0, y0, x1 - x0, y1 - y0);
    };
    // Outlines 2 points wide: 1 point beyond the rectangle on each side.
    EXPECT_EQ(bounds(collision), engine::Rect(-1, -7, 12, 8));
    // The attack box covers y 3 to 9 downwards, so -9 to -3 upwards. With the 1 point border it
    // starts at (2 - 1, -9 - 1) = (1, -10) and measures 5 + 2 by 6 + 2.
    EXPECT_EQ(bounds(attack), engine::Rect(1, -10, 7, 8));
    EXPECT_EQ(collision->getVertices().front().colors, engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(attack->getVertices().front().colors, engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(bounds(p->getZoneBoxNode(7)), engine::Rect(0, -7, 5, 6));
    EXPECT_FALSE(p->getZoneBoxNode(8)->isEmpty()) << "a key without a zone draws the zero rectangle";

    p->setFlippedX(true);
    p->update(0);
    EXPECT_EQ(bounds(collision), engine::Rect(-11, -7, 12, 8));
    // Mirrored, x 2 to 7 becomes -7 to -2, and the border moves the left edge to -8. The y values
    // do not change.
    EXPECT_EQ(bounds(attack), engine::Rect(-8, -10, 7, 8));

    // Switching the boxes off hides the nodes but keeps them, whereas switching off a zone box
    // below makes its node null.
    p->setShowColAtkBoxRect(false);
    EXPECT_FALSE(collision->isVisible());
    p->setShowColAtkBoxRect(true, true);
    EXPECT_NE(p->getCollisionBoxNode(), collision) << "forced: new draw nodes";
    EXPECT_TRUE(p->getCollisionBoxNode()->isVisible());
    p->setShowCustomZoneBox(8, false, engine::Color4F());
    EXPECT_EQ(p->getZoneBoxNode(8), nullptr);

    // Rebuilding the children keeps what is shown.
    p->initAllPlayerAniChildren();
    EXPECT_NE(p->getCollisionBoxNode(), nullptr);
    EXPECT_NE(p->getZoneBoxNode(7), nullptr);
    EXPECT_EQ(p->getElementSprites().size(), 2u);
    // Two element sprites, the collision and attack nodes and the node of zone 7. Zone 8 was
    // switched off and must not come back.
    EXPECT_EQ(p->getChildrenCount(), 5u);
}

TEST_F(ClipPlayerTest, KeyFramesAndBoxesAreThoseOfTheCurrentPosition) {
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    EXPECT_TRUE(p->isKeyFrameDataNeedToDeal());
    EXPECT_TRUE(p->isKeyFrameCustomZoneDataExist(7));
    EXPECT_EQ(p->getKeyFrameCustomZoneData(7), engine::Rect(1, 2, 3, 4));
    // The three-argument form asks about a given action and sequence instead of the current ones.
    // Sequence 0 of action 1 has no zones, so the answer is the empty rectangle.
    EXPECT_EQ(p->getKeyFrameCustomZoneData(1, 0, 7), engine::Rect());
    // The answer is the number of ticks until a sequence with an attack box. Sequence 1 shows
    // frame 1, which has one, so nothing is left to wait.
    EXPECT_EQ(p->getGoAttackSequenceFrame(), 0);
    p->setSequenceID(0);
    EXPECT_FALSE(p->isKeyFrameDataNeedToDeal());
    EXPECT_EQ(p->getGoAttackSequenceFrame(), 2) << "two ticks left of sequence 0";
    p->setActionID(0, true, 0);
    // Action 0 shows only frame 0, whose attack box is empty. 10000 is the answer when there is no
    // attack to wait for.
    EXPECT_EQ(p->getGoAttackSequenceFrame(), 10000);
    EXPECT_EQ(p->getActionCount(), 4);
    EXPECT_EQ(p->getSequenceCount(), 1);
    EXPECT_EQ(p->getSequenceCount(1), 3);
    // An action past the end counts as having no sequences.
    EXPECT_EQ(p->getSequenceCount(9), 0);
}

// --- known faults, mended ---------------------------------------------------

// A position past the table (a sequence at or beyond the count, or beyond
// the last action's sequences) shows frame 0, plays nothing and lasts 0.
TEST_F(ClipPlayerTest, ASequenceOutsideItsActionShowsFrameZeroSilently) {
    struct Case {
        int action, sequence;
    };
    // The cases cover a sequence just past its action and far past it, an action past the end, the
    // empty action 2 and a negative action. Counted end to end over the actions' 1, 3, 0 and 3
    // sequences, action 0 with sequence 5 would land on action 3's second one, which shows two
    // elements.
    const Case cases[] = {{0, 1}, {0, 5}, {1, 3}, {3, 3}, {3, 200}, {9, 0}, {2, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " sequence " + std::to_string(c.sequence));
        kx::ClipAniPlayer* p = player(c.action, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, c.sequence);
        // The sequence asked for is reported back as it was given, not clamped to the valid range.
        EXPECT_EQ(p->getSequenceID(), c.sequence);
        p->update(0);
        ASSERT_FALSE(p->getElementSprites().empty());
        kx::SpriteEx* s = p->getElementSprites()[0];
        EXPECT_TRUE(s->isVisible());
        // Frames 0 and 2 both show one element of piece 0, so the position tells them apart: 10 +
        // 4 = 14 for frame 0, against 0 + 4 = 4 for frame 2.
        EXPECT_FLOAT_EQ(s->getPosition().x, 14) << "frame 0's element";
        EXPECT_FALSE(p->getElementSprites()[1]->isVisible());
        EXPECT_TRUE(p->isNeedUpdateSequence()) << "0 ticks";
        p->removeFromParent();
    }
    // The total is checked after the loop, so it covers all the cases together.
    EXPECT_EQ(engine::AudioEngine::getTotalPlayCount(), 0) << "sequence 1 of action 2 is not action 1's";
}

// The id's sequence is set after the state and type restart the action, so
// it is the one shown (a frozen frame of an animation box, a backward play
// from the middle).
TEST_F(ClipPlayerTest, TheIdsSequenceIsTheOneShown) {
    kx::ClipAniPlayer* frozen = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 2);
    EXPECT_EQ(frozen->getSequenceID(), 2);
    // Two ticks are as long as sequence 2 lasts, so a player that was not frozen would be due to
    // move on.
    frozen->update(0);
    frozen->update(0);
    EXPECT_EQ(frozen->getSequenceID(), 2);

    kx::ClipAniPlayer* backward = player(1, kx::AniPlayStateLoop, kx::AniPlayTypeBackward, 1);
    // Playing backward does not move the start to the action's last sequence, which would be 2.
    EXPECT_EQ(backward->getSequenceID(), 1);

    kx::AnimationID id;
    id.classId = 0;
    id.actionId = 3;
    id.sequenceId = 2;
    id.playState = kx::AniPlayStateFrozen;
    frozen->resetAnimation(id);
    EXPECT_EQ(frozen->getActionID(), 3);
    EXPECT_EQ(frozen->getSequenceID(), 2);
    // A reset also replaces the action the player remembers as its initial one, which was 1.
    EXPECT_EQ(frozen->getInitialActionID(), 3);
}

// Uniforms go to the element sprites' own program states, never to the
// engine's shared state that every plain sprite draws with.
TEST_F(ClipPlayerTest, UniformsReachOnlyTheElementsOwnStates) {
    kx::ClipAniPlayer* plain = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    plain->update(0);
    // This player has no shader of its own, so its sprite hands out the engine's shared state. The
    // pointer is kept to check at each later step that no uniform has reached it.
    engine::GLProgramState* shared = plain->getElementSprites()[0]->getGLProgramState();
    ASSERT_NE(shared, nullptr);
    plain->setUniformFloat("u_probe", 0.5f);
    plain->setUniformVec4("u_probe4", engine::Vec4{1, 2, 3, 4});
    EXPECT_EQ(shared->getUniform("u_probe"), nullptr);
    EXPECT_EQ(shared->getUniform("u_probe4"), nullptr);

    // A shared state handed to the player is not its own either.
    plain->setGLProgramState(shared);
    plain->setUniformInt("u_probe", 3);
    EXPECT_EQ(shared->getUniform("u_probe"), nullptr);

    root.write("shader/probe.fsh",
               std::string("precision mediump float;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
                           "uniform sampler2D u_texture;\nuniform float u_probe;\n"
                           "void main() { gl_FragColor = texture2D(u_texture, "
                           "v_texCoord) * v_color * u_probe; }\n"));
    kx::ClipAniPlayer* custom = player(1, kx::AniPlayStateFrozen, kx::AniPlayTypeForward, 1);
    custom->setUseCustomFSHShader("shader/probe.fsh");
    const std::vector<kx::SpriteEx*>& s = custom->getElementSprites();
    // The states exist as soon as the shader is set, before any tick has given the sprites their
    // pictures.
    engine::GLProgramState* first = s[0]->getCustomGLProgramState();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, s[1]->getCustomGLProgramState()) << "one state per element sprite";
    // The first tick assigns the textures. If that replaced the state, uniforms set earlier would
    // be lost.
    custom->update(0);
    EXPECT_EQ(s[0]->getCustomGLProgramState(), first) << "the texture change keeps the shader's state";
    custom->setUniformFloat("u_probe", 0.25f);
    ASSERT_NE(first->getUniform("u_probe"), nullptr);
    EXPECT_FLOAT_EQ(first->getUniform("u_probe")->floats[0], 0.25f);
    // One call on the player reaches the state of each element sprite, not just the first.
    EXPECT_NE(s[1]->getCustomGLProgramState()->getUniform("u_probe"), nullptr);
    EXPECT_EQ(shared->getUniform("u_probe"), nullptr);
}

TEST_F(ClipPlayerTest, TheCustomShaderSetterTakesANullTextureAsWhite) {
    kx::SpriteEx* s = kx::SpriteEx::create();
    s->setTextureWithCustomGLShader(nullptr, "");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(kx::SpriteEx::kWhiteTextureKey));
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(s->getCustomGLProgramState(), nullptr) << "the engine's sprite program";
    // Asking for the white texture again must return the cached one, so the sprite's texture still
    // equals it.
    kx::SpriteEx::whiteTexture();
    EXPECT_EQ(s->getTexture(), kx::SpriteEx::whiteTexture()) << "made once";
}

// The draw pass is skipped under a camera that does not draw the player's
// mask; the test is the engine's bit test, so a mask of several bits is drawn
// by each of their cameras.
TEST_F(ClipPlayerTest, CamerasDrawPlayersWhoseMaskHasTheirBit) {
    // This player updates itself, and it does so in the draw pass. Its tick count therefore shows
    // how many cameras drew it.
    kx::ClipAniPlayer* p =
        kx::ClipAniPlayer::create(0, 1, 0, true, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
    scene->addChild(p);
    engine::testing::step(1);
    EXPECT_EQ(p->getTickCount(), 1) << "mask 1, default camera";
    p->setCameraMask(2);
    engine::testing::step(1);
    EXPECT_EQ(p->getTickCount(), 1) << "no camera of flag 2";
    engine::Camera* user = engine::Camera::create();
    // USER1 is the camera flag with value 2, the bit that no camera had in the step before.
    user->setCameraFlag(engine::CameraFlag::USER1);
    scene->addChild(user);
    p->setCameraMask(3, false);
    engine::testing::step(1);
    // Mask 3 has bits 1 and 2, so a single frame draws the player twice and the count goes from 1
    // to 3.
    EXPECT_EQ(p->getTickCount(), 3) << "mask 3: both cameras draw it";
    p->setCameraMask(2, false);
    engine::testing::step(1);
    // With mask 2 only the user camera draws it, which adds one tick.
    EXPECT_EQ(p->getTickCount(), 4);
}

}  // namespace

// The framework's skeleton node: audio events, run-time timelines, image
// swaps, track moves and the slot nodes drawn by the per-slot hook.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonPlayersFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/skeleton/Animation.h"
#include "qorCore/component/cache/SkeletonAnimation/ClippingNode.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "tools/content/PngEncoder.h"

namespace skeletal_players_test {
namespace {

using engine::RenderCommand;
using engine::skeleton::Animation;
using engine::skeleton::RegionAttachment;
using engine::skeleton::TrackEntry;
using engine::testing::step;
using kx::SkeletonAnimation;

// Nodes made here share one set of skeleton data: an animation created or an image swapped through
// one of them shows on the others, as tests below check. A test that needs data of its own loads
// it with createWithJsonFile.
SkeletonAnimation* hero() { return SkeletonAnimation::createWithFile("hero", ""); }

// The slot must exist, since the result of findSlot is used without a check. An empty slot or an
// attachment of another kind, such as a clipping, gives nullptr; the type test has to come before
// the static_cast, which checks nothing itself.
RegionAttachment* regionOf(SkeletonAnimation* node, const std::string& slot) {
    auto* a = node->findSlot(slot)->getAttachment();
    return a && a->getType() == engine::skeleton::AttachmentType::REGION ? static_cast<RegionAttachment*>(a)
                                                                         : nullptr;
}

class SkeletonAnimationTest : public SkeletalTest {};

TEST_F(SkeletonAnimationTest, AudioKeysPlayAndSilenceTheirSoundAndSkipTheListeners) {
    // With a length of 10 s the sound cannot run out during the 20 steps below, so it is the
    // silencing key that has to stop it.
    engine::AudioEngine::setDuration("sounds/boom.mp3", 10);
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("sounder", "");
    ASSERT_TRUE(node) << "the atlas map gives it hero's atlas";
    stage(node);
    std::vector<std::string> nodeEvents, entryEvents;
    node->setEventListener(
        [&](TrackEntry*, const engine::skeleton::Event* e) { nodeEvents.push_back(e->name); });
    // The entry's own listener can be set only once setAnimation has returned the entry, while the
    // node's listener is tied to no entry and may come first.
    TrackEntry* entry = node->setAnimation(0, "beat", false);
    node->setTrackEventListener(
        entry, [&](TrackEntry*, const engine::skeleton::Event* e) { entryEvents.push_back(e->name); });
    step(8);  // 7 updates: 0.117 s, past the first key
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/boom.mp3"), 1);
    ASSERT_EQ(node->getPlayingSounds().count("sounds/boom.mp3"), 1u);
    // The id is copied because the map drops its entry when the sound is silenced, and the state
    // is asked for again after that.
    const int id = node->getPlayingSounds().at("sounds/boom.mp3");
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::Playing);
    // 20 steps in all make 19 updates, about 0.317 s, just past the key.
    step(12);  // past the silencing key at 0.3 s
    EXPECT_NE(engine::AudioEngine::getState(id), engine::AudioState::Playing);
    EXPECT_TRUE(node->getPlayingSounds().empty());
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/boom.mp3"), 1) << "volume 0 plays nothing";
    EXPECT_EQ(nodeEvents, std::vector<std::string>{"tick"}) << "audio keys stop at the node's hook";
    // The second "boom" is the silencing key: it plays nothing but still reaches the entry's
    // listener as an event.
    EXPECT_EQ(entryEvents, (std::vector<std::string>{"boom", "tick", "boom"}))
        << "an entry's own listener runs before the hook";
}

TEST_F(SkeletonAnimationTest, AnIdOfASoundThatEndedByItselfStaysRemembered) {
    // Kept as it is: audio ids are never reused, so a stale one stops nothing.
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("sounder", "");
    stage(node);
    node->setAnimation(0, "beat", false);
    // 9 updates are 0.15 s: the first key has started the sound, and the silencing key at 0.3 s,
    // which would clear the map, is still ahead.
    step(10);  // the sound (no known length) ended at the tick after it started
    ASSERT_EQ(node->getPlayingSounds().size(), 1u);
    // The engine no longer knows the id of a sound that has ended and answers Error for it, yet
    // the node's map still holds the id.
    EXPECT_EQ(engine::AudioEngine::getState(node->getPlayingSounds().begin()->second),
              engine::AudioState::Error);
}

TEST_F(SkeletonAnimationTest, SoundAndEventLookups) {
    SkeletonAnimation* node = hero();
    TrackEntry* swing = node->setAnimation(0, "swing", false);
    // Without a name the lookup takes an event that carries a sound. "hit" is a real event of the
    // animation, as findEvent shows below, but has no sound, so the sound lookups give nullptr for
    // it.
    ASSERT_TRUE(node->findSoundEventData());
    EXPECT_EQ(node->findSoundEventData()->name, "boom");
    EXPECT_TRUE(node->findSoundEventData("boom"));
    EXPECT_EQ(node->findSoundEventData("hit"), nullptr);
    ASSERT_TRUE(node->findSoundEvent(swing));
    EXPECT_FLOAT_EQ(node->findSoundEvent(swing)->time, 0.3102f);
    EXPECT_EQ(node->findSoundEvent(swing, "hit"), nullptr);
    ASSERT_TRUE(node->findEvent(swing, "hit"));
    EXPECT_FLOAT_EQ(node->findEvent(swing, "hit")->time, 0.2013f);
    EXPECT_EQ(node->findEvent(nullptr, "hit"), nullptr);
    EXPECT_TRUE(node->findSkin("fr"));
    EXPECT_EQ(node->findSlot(2ul)->getData().name, "arm");
    // The arm at index 2 is the last slot, so 3 is the first index out of range.
    EXPECT_EQ(node->findSlot(3ul), nullptr);
    EXPECT_EQ(node->getSkins().size(), 3u);
    EXPECT_TRUE(node->setSkin("en"));
    // An unknown skin is refused and the one set before stays, which the next check confirms.
    EXPECT_FALSE(node->setSkin("de"));
    EXPECT_EQ(node->getSkin(), "en");
}

TEST_F(SkeletonAnimationTest, TimeAtScaleZeroIsTheSkeletonsOwn) {
    SkeletonAnimation* node = hero();
    node->setAnimation(0, "walk", true);
    node->setTimeScale(2);
    // setTime multiplies by the scale and getTime divides by it: 0.25 * 2 is stored as 0.5 in the
    // skeleton, and 0.5 / 2 reads back as 0.25.
    node->setTime(0.25f);
    EXPECT_FLOAT_EQ(node->getSkeleton()->getTime(), 0.5f);
    EXPECT_FLOAT_EQ(node->getTime(), 0.25f);
    node->setTimeScale(0);
    EXPECT_FLOAT_EQ(node->getTime(), 0.5f) << "no division by zero";
    // The copy takes over the skeleton's time and points at the same data object.
    SkeletonAnimation* copy = node->clone();
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->getSkeleton()->getTime(), 0.5f);
    EXPECT_EQ(copy->getData(), node->getData());
    SkeletonAnimation* owning =
        SkeletonAnimation::createWithJsonFile("EFFECT/hero.json", "EFFECT/hero.atlas");
    ASSERT_TRUE(owning);
    EXPECT_EQ(owning->clone(), nullptr) << "a node that owns its data is not cloned";
}

TEST_F(SkeletonAnimationTest, ARotateTimelineReplacesTheBonesKeys) {
    SkeletonAnimation* node = hero();
    TrackEntry* entry = node->setAnimation(0, "swing", false);
    Animation* swing = entry->getAnimation();
    // Taken before the two refused calls, so the later comparison also shows that neither of them
    // left a timeline behind.
    const size_t before = swing->getTimelines().size();
    EXPECT_EQ(node->addRotateTimeline(entry, "no_slot", {{0, 0}}), nullptr);
    EXPECT_EQ(node->addRotateTimeline(entry, "arm", {}), nullptr);
    // The keys 0 and 40 therefore turn the arm from 10 to 50. At 0.5 s, half of the 1 s between
    // them, that is 10 + 20 = 30.
    node->findBone("arm")->rotation = 10;  // the bone's current rotation is added
    auto* timeline = node->addRotateTimeline(entry, "arm", {{0, 0}, {1.0f, 40}});
    ASSERT_TRUE(timeline);
    EXPECT_EQ(SkeletonAnimation::timelineType(timeline), 0);
    EXPECT_EQ(swing->getTimelines().size(), before) << "the old rotate keys of the arm went";
    // An unchanged total could also mean that nothing was replaced. Counting type 0, the rotate
    // timelines, shows that exactly one is left, the new one.
    int rotates = 0;
    for (const auto& t : swing->getTimelines()) rotates += SkeletonAnimation::timelineType(t.get()) == 0;
    EXPECT_EQ(rotates, 1);
    EXPECT_FLOAT_EQ(swing->getDuration(), 1.0f);
    // A track entry keeps an end of its own, so a longer animation would still be cut off at the
    // old end if the entry were not moved along with it.
    EXPECT_FLOAT_EQ(entry->getAnimationEnd(), 1.0f);
    node->update(0.5f);
    EXPECT_NEAR(node->findBone("arm")->rotation, 30.0f, 1e-3) << "halfway from 10 to 50";
}

TEST_F(SkeletonAnimationTest, AddingAndRemovingTimelinesKeepsTheLongestLength) {
    SkeletonAnimation* node = hero();
    TrackEntry* entry = node->setAnimation(0, "walk", false);
    Animation* walk = entry->getAnimation();
    auto shorter = std::make_unique<engine::skeleton::RotateTimeline>(
        1, std::vector<std::pair<float, float>>{{0.2f, 5}});
    // The timeline is moved into the animation, which owns it from here on. The returned raw
    // pointer serves as the handle for removeTimeline.
    auto* added = node->addTimeline(entry, std::move(shorter), 0.2f);
    // The larger of 1.0 and 0.2 is 1.0; adding them up would give 1.2.
    EXPECT_FLOAT_EQ(walk->getDuration(), 1.0f) << "the larger length, not the sum";
    EXPECT_FLOAT_EQ(entry->getAnimationEnd(), 1.0f);
    node->removeTimeline(entry, added);
    EXPECT_FLOAT_EQ(walk->getDuration(), 1.0f) << "what remains is still 1 s long";
    // An unknown source name yields an empty animation of length 0 instead of nullptr, which makes
    // it a clean start for timelines built at run time.
    Animation* empty = node->createAnimation("blank", "no_such_animation");
    // Track 1 leaves the walk on track 0 alone, and the entry must exist before the timeline is
    // added because its end is adjusted too.
    TrackEntry* e2 = node->setAnimation(1, "blank", false);
    ASSERT_EQ(e2->getAnimation(), empty);
    auto* only = node->addTimeline(e2,
                                   std::make_unique<engine::skeleton::RotateTimeline>(
                                       1, std::vector<std::pair<float, float>>{{0.5f, 5}}),
                                   0.5f);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.5f);
    // With its only timeline gone the animation falls from 0.5 s back to 0, and so does the
    // entry's end.
    node->removeTimeline(e2, only);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(e2->getAnimationEnd(), 0.0f);
    EXPECT_FLOAT_EQ(SkeletonAnimation::getTimelineDuration(nullptr), 0.0f);
}

TEST_F(SkeletonAnimationTest, CreateAnimationAppendsAtEveryCall) {
    SkeletonAnimation* node = hero();
    const size_t count = node->getSkeletonData()->getAnimations().size();
    // A name already in use is not refused: two calls give two animations, and the lookup by name
    // goes on finding the first. Callers that create repeatedly make the shared data grow.
    Animation* first = node->createAnimation("copy", "swing");
    Animation* second = node->createAnimation("copy", "swing");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(node->getSkeletonData()->getAnimations().size(), count + 2);
    EXPECT_FLOAT_EQ(first->getDuration(), node->findAnimation("swing")->getDuration());
    EXPECT_EQ(first->getTimelines().size(), node->findAnimation("swing")->getTimelines().size());
    EXPECT_EQ(node->findAnimation("copy"), first);
    SkeletonAnimation* other = hero();
    EXPECT_EQ(other->findAnimation("copy"), first) << "on the shared data";
}

TEST_F(SkeletonAnimationTest, ImageSwaps) {
    SkeletonAnimation* node = hero();
    SkeletonAnimation* other = hero();
    // The page is in the cache because creating the nodes loaded it. The reference held here keeps
    // it alive while the body shows another texture, so the later comparison has a valid pointer.
    engine::RefPtr<engine::Texture2D> page(
        engine::TextureCache::getInstance()->getTextureForKey("EFFECT/hero.png"));
    ASSERT_TRUE(page);
    // 4 by 2 pixels of 4 bytes each. Unequal sides make a mix-up of width and height show in the
    // size checks below.
    assets.write("pics/dot.png", content::encodePng(std::vector<unsigned char>(4 * 2 * 4, 0xff), 4, 2));
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(page.get(), engine::Rect(16, 0, 8, 8));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "frame_blue");
    // Capturing starts before the first swap, so the check at the end covers the successful swaps
    // as well as the refused ones.
    LogCapture log;

    // A file: the whole texture.
    ASSERT_TRUE(node->setAttachmentImage("body", "pics/dot.png"));
    // The pointer stays good for the whole test, because a swap changes the attachment in place
    // instead of putting a new one in the slot.
    RegionAttachment* body = regionOf(node, "body");
    EXPECT_EQ(body->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("pics/dot.png"));
    // The corners are stored as u, v pairs: entries 0 and 1 are the first corner, entry 4 is the u
    // of the third. Values of 0 and 1 mean the picture covers the whole texture.
    EXPECT_FLOAT_EQ(body->getUVs()[0], 0.0f);
    EXPECT_FLOAT_EQ(body->getUVs()[1], 1.0f);
    EXPECT_FLOAT_EQ(body->getUVs()[4], 1.0f);
    EXPECT_FLOAT_EQ(body->width, 4);
    EXPECT_FLOAT_EQ(body->height, 2);
    EXPECT_EQ(regionOf(other, "body"), body) << "every node on the data shows the swap";
    // The same texture again changes nothing.
    EXPECT_FALSE(node->setAttachmentImage("body", "pics/dot.png"));

    // A sprite frame: its texture and rectangle, and no missing-file error.
    ASSERT_TRUE(node->setAttachmentImage("body", "body", "frame_blue"));
    EXPECT_EQ(body->getTexture(), page.get());
    // The frame starts at x 16 and is 8 wide on a page 32 wide: 16 / 32 = 0.5 and 24 / 32 = 0.75.
    EXPECT_FLOAT_EQ(body->getRegion().u, 0.5f);
    EXPECT_FLOAT_EQ(body->getRegion().u2, 0.75f);
    EXPECT_FLOAT_EQ(body->width, 8);

    // Empty: the atlas region of the attachment's name again.
    ASSERT_TRUE(node->setAttachmentImage("body", ""));
    EXPECT_FLOAT_EQ(body->getRegion().u, 0.0f);
    EXPECT_FLOAT_EQ(body->getRegion().u2, 0.25f);

    // False covers refused swaps as well as the unchanged one above, so a caller cannot tell the
    // two apart by the result. None of these calls writes to the log either.
    EXPECT_FALSE(node->setAttachmentImage("no_slot", "pics/dot.png"));
    EXPECT_FALSE(node->setAttachmentImage("body", "pics/none.png")) << "neither a file nor a frame";
    EXPECT_FALSE(node->setAttachmentImage("clip", "pics/dot.png")) << "not a region";
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(SkeletonAnimationTest, ReverseAndNextMoveTheTrack) {
    SkeletonAnimation* node = hero();
    EXPECT_EQ(node->reverseAnimation(0), nullptr);
    EXPECT_EQ(node->nextAnimation(0), nullptr);
    TrackEntry* walk = node->setAnimation(0, "walk", false);
    node->update(0.5f);
    // The entry already on the track is changed and returned; no new one is made. Its time jumps
    // from 0.5 to the end at 1.0, because counting down from 0.5 would skip the second half.
    EXPECT_EQ(node->reverseAnimation(0), walk);
    EXPECT_FLOAT_EQ(walk->getTimeScale(), -1.0f);
    EXPECT_FLOAT_EQ(walk->getTrackTime(), 1.0f) << "backwards from the end";
    // At scale -1 the 0.25 s are taken off: 1.0 - 0.25 = 0.75.
    node->update(0.25f);
    EXPECT_NEAR(node->findBone("root")->x, 30.0f, 1e-3) << "at 0.75 s of the walk";
    node->reverseAnimation(0);
    EXPECT_FLOAT_EQ(walk->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(walk->getTrackTime(), 0.0f) << "forwards from the start";

    EXPECT_EQ(node->nextAnimation(0), nullptr);
    EXPECT_FLOAT_EQ(walk->getTrackTime(), 0.0f) << "no queued entry: unchanged";
    TrackEntry* swing = node->addAnimation(0, "swing", false, 0);
    // The queued entry is returned at once, but the track still plays the walk, whose time is
    // merely moved to its end.
    EXPECT_EQ(node->nextAnimation(0), swing);
    EXPECT_FLOAT_EQ(walk->getTrackTime(), 1.0f);
    // The change of entry happens inside update. Updates of length 0 are enough, as the walk
    // already stands at its end, and after the second one the swing is current.
    node->update(0);
    node->update(0);
    EXPECT_EQ(node->getCurrent(0), swing);
}

TEST_F(SkeletonAnimationTest, SlotNodesAreMadeOnceAndFoundWithoutMaking) {
    SkeletonAnimation* node = hero();
    // This has to run before any getSlotNode for the arm, which would make the node and hide the
    // difference between the two lookups.
    EXPECT_EQ(node->findSlotNode("arm"), nullptr);
    EXPECT_EQ(node->getSlotNode(""), nullptr);
    EXPECT_EQ(node->getSlotNode("no_slot"), nullptr);
    engine::Node* slotNode = node->getSlotNode("arm");
    ASSERT_TRUE(slotNode);
    EXPECT_EQ(node->getSlotNode("arm"), slotNode);
    EXPECT_EQ(node->getSlotNode(2), slotNode);
    EXPECT_EQ(node->findSlotNode(node->findSlot("arm")), slotNode);
    // The chain is skeleton node, clip node, slot node: a stencil set on the clip node thus cuts
    // whatever is hung on the slot node.
    EXPECT_EQ(slotNode->getParent(), node->findClipNode("arm"));
    EXPECT_EQ(node->findClipNode("arm")->getParent(), node);
    EXPECT_TRUE(node->findClipNode("arm")->isClippingEnabled());
    slotNode->addChild(engine::Node::create());
    node->removeSlotNode("arm");
    EXPECT_EQ(node->findSlotNode("arm"), nullptr) << "the slot node and its children went";
}

// Draw order on the null backend: a slot node's sprite comes right after its
// slot, and the clip nodes are not drawn a second time as children.
class SkeletonDrawOrderTest : public SkeletalTest {
protected:
    // Draws the scene once and names the commands in drawing order, with " sprite" added where the
    // texture is the one in the member sprite. That member must be set before the call; while it
    // is null no command gets the mark.
    std::vector<std::string> drawn(engine::Scene* scene) {
        renderer.drawScene(scene);
        std::vector<std::string> out;
        for (const RenderCommand* c : renderer.getLastFrameCommands()) {
            std::string what = engine::renderCommandTypeName(c->type);
            if (c->texture && c->texture.get() == sprite) what += " sprite";
            out.push_back(what);
        }
        return out;
    }
    // Kept as a member so that a test can still look at the commands of the last frame after drawn
    // has returned.
    engine::Renderer renderer;
    engine::Texture2D* sprite = nullptr;
};

TEST_F(SkeletonDrawOrderTest, SlotNodesDrawAfterTheirSlot) {
    assets.write("pics/dot.png", content::encodePng(std::vector<unsigned char>(4 * 4 * 4, 0xff), 4, 4));
    SkeletonAnimation* node = hero();
    ASSERT_TRUE(node->setSkin("en"));
    engine::Scene* scene = stage(node);
    step();
    engine::Sprite* onBody = engine::Sprite::create("pics/dot.png");
    sprite = onBody->getTexture();
    node->getSlotNode("body")->addChild(onBody);
    const auto order = drawn(scene);
    // body's quad, the sprite on body, then the clipped arm (triangles).
    ASSERT_EQ(order.size(), 3u) << ::testing::PrintToString(order);
    EXPECT_EQ(order[0], std::string(engine::renderCommandTypeName(RenderCommand::Type::QUADS)));
    EXPECT_EQ(order[1], order[0] + " sprite");
    EXPECT_EQ(order[2], std::string(engine::renderCommandTypeName(RenderCommand::Type::TRIANGLES)));

    // The first sprite must go, or it would add a fourth command. The second uses the same file
    // and so the same texture, and the pointer in sprite still marks it.
    node->getSlotNode("body")->removeAllChildren();
    engine::Sprite* onArm = engine::Sprite::create("pics/dot.png");
    node->getSlotNode("arm")->addChild(onArm);
    const auto late = drawn(scene);
    ASSERT_EQ(late.size(), 3u) << ::testing::PrintToString(late);
    // Equal to the body's quad plus the mark: the sprite stays a quad although the arm's own
    // picture before it was clipped into triangles.
    EXPECT_EQ(late[2], late[0] + " sprite") << "after the arm's own picture";
}

TEST_F(SkeletonDrawOrderTest, TheSlotNodeFollowsTheBoneColourAndAlpha) {
    SkeletonAnimation* node = hero();
    engine::Scene* scene = stage(node);
    node->setOpacity(128);
    node->findSlot("arm")->color = engine::Color4F(1, 0.5f, 0, 0.5f);
    node->findBone("arm")->rotation = 30;
    // No update runs here, so the bone's new rotation reaches its world transform through this
    // call alone.
    node->updateWorldTransform();
    engine::Node* slotNode = node->getSlotNode("arm");
    // The list is not needed. Drawing is what copies the bone's place and the slot's colour to the
    // slot node, so the checks must come after it.
    drawn(scene);
    EXPECT_NEAR(slotNode->getPosition().x, 0.0f, 1e-5);
    EXPECT_NEAR(slotNode->getPosition().y, 16.0f, 1e-5);
    // Bones and nodes count angles in opposite directions, hence 30 becomes -30.
    EXPECT_NEAR(slotNode->getRotation(), -30.0f, 1e-3);
    EXPECT_NEAR(slotNode->getScaleX(), 1.0f, 1e-5);
    // 0.5 * 128 = 64. The colour below is rounded up from 0.5 * 255 = 127.5 to 128.
    EXPECT_EQ(slotNode->getOpacity(), 64) << "slot alpha times the node's opacity";
    EXPECT_EQ(slotNode->getColor(), engine::Color3B(255, 128, 0));
}

// Stencils for slot nodes reach up to, not into, the clipping's end slot,
// while the runtime clips the end slot's picture too.
inline const char* kClipperJson = R"({
  "bones": [{"name": "root"}, {"name": "up", "parent": "root", "x": 4, "y": 2, "scaleX": 2}],
  "slots": [{"name": "mask", "bone": "up", "attachment": "mask"},
            {"name": "mid", "bone": "root"}, {"name": "top", "bone": "root", "attachment": "body"},
            {"name": "after", "bone": "root"}],
  "skins": [{"name": "default", "attachments": {
    "mask": {"mask": {"type": "clipping", "end": "top", "vertexCount": 4, "vertices": [-8, -8, 8, -8, 8, 8, -8, 8]}},
    "top": {"body": {"width": 8, "height": 8}}}}],
  "animations": {"still": {}}
})";

TEST_F(SkeletonDrawOrderTest, StencilsStopBeforeTheClippingsEndSlot) {
    assets.write("EFFECT/clipper.json", kClipperJson);
    // The map lets clipper use hero's atlas and must be written before the node is created, which
    // looks the atlas up.
    assets.write("EFFECT/atlas.map", "hero:sounder,clipper\n");
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("clipper", "");
    ASSERT_TRUE(node);
    engine::Scene* scene = stage(node);
    for (const char* slot : {"mid", "top", "after"})
        node->getSlotNode(slot)->addChild(engine::Node::create());
    // Stencils are set during drawing, so without this pass the clip nodes would have none to
    // check.
    drawn(scene);
    ASSERT_TRUE(node->findClipNode("mid")->getStencil()) << "between the clipping and its end";
    EXPECT_EQ(node->findClipNode("top")->getStencil(), nullptr) << "the end slot's nodes are not clipped";
    EXPECT_EQ(node->findClipNode("after")->getStencil(), nullptr);
    engine::Node* stencil = node->findClipNode("mid")->getStencil();
    // Position and scale are those of the bone "up" in the JSON above, to which the mask slot
    // belongs.
    EXPECT_EQ(stencil->getPosition(), engine::Vec2(4, 2)) << "at the clipping bone";
    EXPECT_FLOAT_EQ(stencil->getScaleX(), 2.0f);
    // The runtime clipped the end slot's picture: triangles, not a quad.
    bool clippedTop = false;
    // The body in slot "top" is the one picture in this skeleton, so any triangles must come from
    // it.
    for (const RenderCommand* c : renderer.getLastFrameCommands())
        clippedTop = clippedTop || c->type == RenderCommand::Type::TRIANGLES;
    EXPECT_TRUE(clippedTop);
    node->findClipNode("mid")->setClippingEnabled(false);
    node->findClipNode("top")->setClippingEnabled(false);
    EXPECT_TRUE(node->checkTrackIndex(0, "still"));
}

}  // namespace
}  // namespace skeletal_players_test

// Posing: world transforms, what each timeline does, skins.

#include <cmath>

#include "SkeletonFixture.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Poses the fixture skeleton at chosen times and compares bones, slots, draw order and skins with
// values worked out by hand. Most cases go through poseAt, where an AnimationState advances and
// writes local values into the Skeleton, and updateWorldTransform then derives the world values
// from them. Others apply an Animation directly or edit its timelines. The skeleton and the state
// both work on the SkeletonData held beside them, so it must outlive the two.
class PoseTest : public skeleton_test::SkeletonTest {
protected:
    // The base SetUp runs first to prepare the director and files. A fatal assertion here makes
    // GoogleTest skip the test body, so cases can use the three members without checking them.
    void SetUp() override {
        SkeletonTest::SetUp();
        data = heroData();
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(*data);
        state = std::make_unique<AnimationState>(data.get());
    }
    // Plays `name` from its start and poses the skeleton `seconds` in.
    void poseAt(const char* name, float seconds, bool loop = false) {
        // The order matters: update only moves the track's time, apply writes the pose for that
        // time, and world values stay stale until updateWorldTransform. A failed assertion leaves
        // this helper but not the calling test.
        ASSERT_TRUE(state->setAnimation(0, name, loop));
        state->update(seconds);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
    std::vector<std::string> drawOrder() const {
        std::vector<std::string> names;
        for (const Slot* s : skeleton->getDrawOrder()) names.push_back(s->getData().name);
        return names;
    }
    std::string bodyAttachment() const {
        const Attachment* a = skeleton->findSlot("body")->getAttachment();
        // A null attachment becomes "(none)", so an emptied slot can be compared as text like the
        // others.
        return a ? a->getName() : "(none)";
    }

    // Members are destroyed in reverse order, so declaring the data first keeps it alive until the
    // state and the skeleton are gone.
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

constexpr float kRoot2 = 11.3137085f;  // 16 * sin 45

struct WorldCase {
    float time;
    float skeletonScaleX;
    Vec2 root, arm;
    float armRotation, armScaleX;
};

class BoneWorld : public PoseTest, public ::testing::WithParamInterface<WorldCase> {};

// "walk": the root turns 0 -> 90 and moves 0 -> 40 in x over 1 s; the arm
// sits 16 up the root and scales 1 -> 2 in x.
TEST_P(BoneWorld, ChildFollowsItsParentAfterAnUpdate) {
    const WorldCase& c = GetParam();
    // The mirror has to be set before poseAt, since the world transform is computed inside it.
    skeleton->scaleX = c.skeletonScaleX;
    poseAt("walk", c.time);
    const Bone& root = *skeleton->findBone("root");
    const Bone& arm = *skeleton->findBone("arm");
    EXPECT_NEAR(root.worldX, c.root.x, 1e-3);
    EXPECT_NEAR(root.worldY, c.root.y, 1e-3);
    EXPECT_NEAR(arm.worldX, c.arm.x, 1e-3);
    EXPECT_NEAR(arm.worldY, c.arm.y, 1e-3);
    EXPECT_NEAR(arm.getWorldRotationX(), c.armRotation, 1e-3);
    EXPECT_NEAR(arm.getWorldScaleX(), c.armScaleX, 1e-3);
    // A point of the arm lands where the transform says.
    Vec2 p = arm.localToWorld(Vec2(1, 0));
    // Going to world space and back must return 1, so the inverse has to undo the arm's scale and
    // the mirrored axis as well as the turn.
    EXPECT_NEAR(arm.worldToLocal(p).x, 1, 1e-4);
}

// At 0.5 s the root is at x 20, turned 45 degrees, so the arm's local (0, 16) becomes (-11.31,
// 11.31) and lands at (8.69, 11.31). At 1 s the quarter turn makes it (-16, 0), hence 40 - 16 =
// 24. In the mirrored row the 45 degree direction becomes 180 - 45 = 135.
INSTANTIATE_TEST_SUITE_P(Cases, BoneWorld,
                         ::testing::Values(WorldCase{0.0f, 1, {0, 0}, {0, 16}, 0, 1},
                                           WorldCase{0.5f, 1, {20, 0}, {20 - kRoot2, kRoot2}, 45, 1.5f},
                                           WorldCase{1.0f, 1, {40, 0}, {24, 0}, 90, 2},
                                           // Held at the end of a single play.
                                           WorldCase{3.0f, 1, {40, 0}, {24, 0}, 90, 2},
                                           // Mirrored: x flips, the turn reads the other way.
                                           WorldCase{0.5f, -1, {-20, 0}, {-20 + kRoot2, kRoot2}, 135, 1.5f}));

struct SlotCase {
    float time;
    const char* bodyAttachment;
    float bodyAlpha;
    std::vector<std::string> drawOrder;
};

class SlotTimelines : public PoseTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTimelines, AttachmentColourAndDrawOrderFollowTheirKeys) {
    const SlotCase& c = GetParam();
    poseAt("walk", c.time);
    EXPECT_EQ(bodyAttachment(), c.bodyAttachment);
    EXPECT_NEAR(skeleton->findSlot("body")->color.a, c.bodyAlpha, 1e-4);
    EXPECT_NEAR(skeleton->findSlot("body")->color.r, c.bodyAlpha, 1e-4);  // to black as it fades
    EXPECT_EQ(drawOrder(), c.drawOrder);
}

// The colour fades evenly, so alpha is 1 minus the time: 0.6 at 0.4 s. Attachment and draw order
// do not blend: they jump at their keys and hold, and a key already counts at its exact time, as
// the 0.5 s row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotTimelines,
    ::testing::Values(SlotCase{0.0f, "body", 1.0f, {"body", "clip", "arm"}},  // before the first key: setup
                      SlotCase{0.4f, "body", 0.6f, {"body", "clip", "arm"}},
                      SlotCase{0.5f, "body_alt", 0.5f, {"arm", "body", "clip"}},
                      SlotCase{0.6f, "body_alt", 0.4f, {"arm", "body", "clip"}},
                      SlotCase{0.8f, "(none)", 0.2f, {"arm", "body", "clip"}},
                      SlotCase{1.0f, "(none)", 0.0f, {"arm", "body", "clip"}}));

TEST_F(PoseTest, WhatTheReplacedAnimationPosedGoesBackToSetupWhenTheNewOneDoesNotKeyIt) {
    // By 0.8 s walk has changed the attachment, colour, draw order and root, so each reset checked
    // below has something to undo.
    poseAt("walk", 0.8f);
    ASSERT_EQ(bodyAttachment(), "(none)");
    poseAt("swing", 0.1f);
    // swing keys the arm's rotation only.
    EXPECT_EQ(bodyAttachment(), "body");
    EXPECT_FLOAT_EQ(skeleton->findSlot("body")->color.a, 1.0f);
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"body", "clip", "arm"}));
    EXPECT_FLOAT_EQ(skeleton->findBone("root")->rotation, 0);
    EXPECT_FLOAT_EQ(skeleton->findBone("arm")->scaleX, 1);
    // The arm turns 90 degrees over 0.4037 s, so 0.1 s in it stands at about 22.29 degrees.
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90 * 0.1f / 0.4037f, 1e-3);
}

TEST_F(PoseTest, LanguageSkinsSwapTheArmPictureAndTheDefaultSkinStays) {
    // No skin yet: the arm's setup attachment exists only in the language skins.
    EXPECT_EQ(skeleton->findSlot("arm")->getAttachment(), nullptr);
    EXPECT_EQ(bodyAttachment(), "body");

    ASSERT_TRUE(skeleton->setSkin("en"));
    // The cast gives null both for an empty slot and for another kind of attachment, so the
    // assertion covers both. Each language skin stores its picture under the same attachment name,
    // and only the path tells them apart.
    auto* arm = dynamic_cast<RegionAttachment*>(skeleton->findSlot("arm")->getAttachment());
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->path, "arm_en");

    ASSERT_TRUE(skeleton->setSkin("fr"));
    arm = dynamic_cast<RegionAttachment*>(skeleton->findSlot("arm")->getAttachment());
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->path, "arm_fr");
    EXPECT_EQ(skeleton->getSkin(), data->findSkin("fr"));
    EXPECT_EQ(bodyAttachment(), "body");

    // An unknown skin name is refused, and the skin in use stays in place.
    EXPECT_FALSE(skeleton->setSkin("de"));
    EXPECT_EQ(skeleton->getSkin(), data->findSkin("fr"));

    // Setup pose takes the arm from the current skin.
    skeleton->findSlot("arm")->setAttachment(nullptr);
    skeleton->setSlotsToSetupPose();
    EXPECT_EQ(dynamic_cast<RegionAttachment*>(skeleton->findSlot("arm")->getAttachment())->path, "arm_fr");

    // By name, through skin then default skin.
    EXPECT_TRUE(skeleton->setAttachment("arm", "hitbox"));
    EXPECT_EQ(skeleton->findSlot("arm")->getAttachment()->getType(), AttachmentType::BOUNDING_BOX);
    EXPECT_FALSE(skeleton->setAttachment("arm", "nothing"));
    EXPECT_TRUE(skeleton->setAttachment("arm", ""));
    EXPECT_EQ(skeleton->findSlot("arm")->getAttachment(), nullptr);
}

struct RotateCase {
    const char* name;
    std::vector<std::pair<float, float>> keys;  // (time, degrees), in the order added
    float time;
    float expected;
};

class RuntimeRotate : public PoseTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RuntimeRotate, KeysMadeAtRunTimePoseTheBone) {
    const RotateCase& c = GetParam();
    auto timeline = std::make_unique<RotateTimeline>(1, c.keys);
    // The duration is read before the timeline is moved into the animation, because the local
    // pointer is null afterwards.
    auto animation = std::make_unique<Animation>("spin", timeline->getLastKeyTime());
    animation->addTimeline(std::move(timeline));
    Animation* spin = data->addAnimation(std::move(animation));
    ASSERT_EQ(data->findAnimation("spin"), spin);
    EXPECT_TRUE(spin->hasProperty(1));
    // Applied directly at a given time, without an AnimationState and with no earlier animation to
    // reset.
    spin->apply(*skeleton, c.time);
    // The raw rotation may lie outside one turn. The remainder keeps its sign, so a negative one
    // gets 360 added: -10 becomes 350.
    float r = std::fmod(skeleton->findBone("arm")->rotation, 360.0f);
    if (r < 0) r += 360;
    EXPECT_NEAR(r, c.expected, 1e-3);
}

// "outOfOrder" needs the keys sorted by time: a quarter of the way from 0 to 90 is 22.5.
// "beforeFirst" leaves the setup value 0 and does not use the first key's 30. "shorterWayRound"
// goes from 350 to 10 by +20, so halfway is 360, read as 0; the long way would give 180.
INSTANTIATE_TEST_SUITE_P(Cases, RuntimeRotate,
                         ::testing::Values(RotateCase{"between", {{0, 0}, {1, 90}}, 0.5f, 45},
                                           RotateCase{"outOfOrder", {{1, 90}, {0, 0}}, 0.25f, 22.5f},
                                           RotateCase{"beforeFirst", {{0.5f, 30}, {1, 90}}, 0.25f, 0},
                                           RotateCase{"afterLast", {{0, 0}, {1, 90}}, 5, 90},
                                           RotateCase{"shorterWayRound", {{0, 350}, {1, 10}}, 0.5f, 0},
                                           RotateCase{"singleKey", {{0.2f, 15}}, 0.6f, 15}),
                         [](const ::testing::TestParamInfo<RotateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PoseTest, TimelinesCanBeAddedAndRemovedWithTheirPropertyMarks) {
    Animation* swing = data->findAnimation("swing");
    auto extra = std::make_unique<RotateTimeline>(0);
    extra->addKey(0, 0);
    extra->addKey(0.3f, 30);
    // Ownership moves into the animation, and the returned pointer is kept to find the timeline
    // again by address.
    Timeline* added = swing->addTimeline(std::move(extra));
    EXPECT_TRUE(swing->hasProperty(0));
    swing->setDuration(swing->getDuration() + 0.3f);
    ASSERT_EQ(swing->indexOf(added), 2);
    std::unique_ptr<Timeline> removed = swing->removeTimeline(0);  // the arm's rotation
    ASSERT_TRUE(removed);
    // A mark lasts only while some timeline carries that property. The arm's went with its one
    // rotation, while the root's is still held by the added timeline.
    EXPECT_FALSE(swing->hasProperty(1));
    EXPECT_TRUE(swing->hasProperty(0));
    EXPECT_EQ(swing->indexOf(added), 1);  // later ones moved down
    // An index past the end gives null and is not an error.
    EXPECT_EQ(swing->removeTimeline(9), nullptr);
}

}  // namespace

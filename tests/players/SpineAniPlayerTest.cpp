/*
 * Drives kx::SpineAniPlayer against the fixture's hand-made skeleton on the null backend. A case
 * creates a player for a class and action, puts it in a running scene when time matters, advances
 * it frame by frame with step(), and reads the outcome from the SkeletonAnimation node the player
 * holds. Many expectations are exact frame counts, so they depend on the length of "swing", on the
 * 16 ms that some setters run at once, and on whether the scene was already running when the
 * player joined it. The fixture resets the shared singletons around each case, so no case depends
 * on another.
 */
#include <gtest/gtest.h>

#include "SkeletonPlayersFixture.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"

namespace skeletal_players_test {
namespace {

using engine::skeleton::TrackEntry;
using engine::testing::step;
using kx::SpineAniPlayer;

// The first getSkeleton() gives the animation node, the second the skeleton whose clock is read.
// The player must have a skeleton, because one made for an unnamed action returns null from the
// first call.
float skeletonTime(SpineAniPlayer* player) { return player->getSkeleton()->getSkeleton()->getTime(); }

class SpineAniPlayerTest : public SkeletalTest {};

// The table includes values beyond the named states, such as 3 and -1, to pin the rule "not 1
// means loop". The effect node in SpineEffectTest.cpp maps the same values differently: there only
// 0 loops.
TEST_F(SpineAniPlayerTest, OnlyPlayStateOneStopsTheLoop) {
    const struct {
        int state;
        bool loops;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0, static_cast<kx::AniPlayState>(c.state)));
        ASSERT_TRUE(player && player->getSkeleton());
        TrackEntry* entry = player->getSkeleton()->getCurrent(0);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->getAnimationName(), "swing");
        EXPECT_EQ(entry->getLoop(), c.loops);
        // setPlayState restarts with the same mapping.
        player->setPlayState(static_cast<kx::AniPlayState>(c.state), true);
        // The entry is fetched again because a forced restart may replace the one held in `entry`.
        EXPECT_EQ(player->getSkeleton()->getCurrent(0)->getLoop(), c.loops);
    }
}

// Two different failures are covered: kGone is in the class table but has no files, while 42 lies
// beyond the table's four entries. The stem overload works the other way round and finds the class
// id from the name, so "twin" gives 1.
TEST_F(SpineAniPlayerTest, UnknownClassesAndStemsGiveNoPlayer) {
    EXPECT_EQ(SpineAniPlayer::create(id(kGone, 0)), nullptr);
    EXPECT_EQ(SpineAniPlayer::create(id(42, 0)), nullptr) << "outside the class table: \"__cantFind__\"";
    SpineAniPlayer* byStem =
        SpineAniPlayer::create("twin", 1, 0, true, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
    ASSERT_TRUE(byStem);
    EXPECT_EQ(byStem->getClassID(), kTwin);
    EXPECT_EQ(byStem->getSkeleton()->getCurrent(0)->getAnimationName(), "walk");
}

TEST_F(SpineAniPlayerTest, PlayStateOneMarksTheRunOverWhenItCompletes) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    stage(player);
    player->setPlayState(kx::AniPlayStateOnce, true);
    // "swing" lasts 0.4037 s. setPlayState ran 16 ms of it, and the first
    // update is in frame 2: frame 25 reaches 0.016 + 24 / 60 s.
    step(24);
    // After 24 frames the run stands at 0.016 + 23 / 60 = 0.3993 s, just short of 0.4037 s. One
    // more frame brings it to 0.416 s, so an error of a single update in either direction fails
    // the case.
    EXPECT_FALSE(player->isPlayOver());
    step(1);
    EXPECT_TRUE(player->isPlayOver());
}

// The order of the two setters matters. Entering state one installs the hook behind isPlayOver(),
// and the function set afterwards takes its place, so a caller who sets one has to track the end
// of the run itself.
TEST_F(SpineAniPlayerTest, APlayOverFunctionSetAfterStateOneReplacesTheOwnHook) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    stage(player);
    player->setPlayState(kx::AniPlayStateOnce, true);
    std::vector<void*> calls;
    player->setPlayOverFunction([&](void* p) { calls.push_back(p); });
    step(30);
    // 30 frames go past the end of "swing", and a run that does not loop completes once.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], player->getSkeleton()->getCurrent(0)) << "the track entry is the argument";
    EXPECT_FALSE(player->isPlayOver()) << "the player's own hook was replaced";
}

TEST_F(SpineAniPlayerTest, ALoopingActionCallsThePlayOverFunctionAtEveryLoopEnd) {
    // The Frozen state does not freeze anything here: it is not state one, so the action loops.
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0, kx::AniPlayStateFrozen));
    stage(player);
    std::vector<int> frames;
    int frame = 0;
    player->setPlayOverFunction([&](void*) { frames.push_back(frame); });
    // The listener captures `frame` by reference, so the loop counter has to be that same variable
    // for the recorded numbers to be right. Update 24 reaches 0.4 s and update 25 0.4167 s, which
    // is why the first loop end falls in update 25.
    for (frame = 1; frame <= 60; ++frame) step();
    // Loop ends at 0.4037 s and 0.8074 s: updates 25 and 49 (create updates
    // by 0 only). The scene enters in frame 1 after the scheduler ran, so
    // update n is in frame n + 1.
    EXPECT_EQ(frames, (std::vector<int>{26, 50}));
    player->setPlayOverFunction(nullptr);
    // These are frames 61 to 90. The third loop end, at 1.2111 s, would come in update 73, frame
    // 74, so a listener that was still attached would be noticed.
    step(30);
    EXPECT_EQ(frames.size(), 2u) << "an empty function removes the listener";
}

// The player is never put in a scene, so no frame updates it and the track time comes from the
// calls alone.
TEST_F(SpineAniPlayerTest, SetActionIdUpdatesBy16MillisecondsWithinTheCall) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    EXPECT_FLOAT_EQ(player->getSkeleton()->getCurrent(0)->getTrackTime(), 0.0f) << "create updates by 0 only";
    player->setActionID(1, false, 0);
    TrackEntry* entry = player->getSkeleton()->getCurrent(0);
    EXPECT_EQ(entry->getAnimationName(), "walk");
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.016f);
    EXPECT_EQ(player->getActionID(), 1);
    EXPECT_EQ(player->getInitialActionID(), 1);
    player->setActionID(1, false, 0);
    EXPECT_EQ(player->getSkeleton()->getCurrent(0), entry) << "the same action without force changes nothing";
    player->setActionID(0, false, 0);
    // The action table stores boxes as two corners, not as origin and size: (-8, -4)-(8, 12) gives
    // 8 - -8 = 16 by 12 - -4 = 16.
    EXPECT_EQ(player->getContentSize().width, 16) << "the content size is the collision box's";
    EXPECT_EQ(player->getContentSize().height, 16);
    EXPECT_EQ(player->getCollisionBox().origin, engine::Vec2(-8, -4));
    EXPECT_EQ(player->getAttackBox().size, engine::Size(4, 2));
    // The count is that of the action table, so it includes "nothing_here", which has no animation
    // in the skeleton.
    EXPECT_EQ(player->getActionCount(), 3);
}

TEST_F(SpineAniPlayerTest, AHoldOfNFreezesTheNext2NUpdates) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 1));
    stage(player);
    step(2);
    player->setExDuration(3);
    // The getter returns the doubled number of updates, not the value that was set: 3 is stored as
    // 6.
    EXPECT_EQ(player->getExDuration(), 6);
    step();  // this frame's update still runs; its visit starts the hold
    const float held = skeletonTime(player);
    for (int i = 1; i <= 6; ++i) {
        step();
        EXPECT_FLOAT_EQ(skeletonTime(player), held) << "update " << i << " of the hold";
    }
    // The rate is changed only after the six held updates, so the next frame shows both that the
    // hold is over and that the new rate applies: the clock moves by 2 / 60 s.
    player->setPlayRate(2);
    step();
    EXPECT_FLOAT_EQ(skeletonTime(player), held + 2 * engine::testing::kFrameSeconds)
        << "back at the play rate";
}

TEST_F(SpineAniPlayerTest, FlippingMirrorsTheSkeletonHorizontallyOnce) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    engine::skeleton::Skeleton* skeleton = player->getSkeleton()->getSkeleton();
    // A scale other than 1 shows that the flip changes the sign and keeps the magnitude: 2, -2,
    // and 2 again.
    skeleton->scaleX = 2;
    player->setFlippedX(true);
    EXPECT_EQ(skeleton->scaleX, -2);
    EXPECT_EQ(skeleton->scaleY, 1) << "not a vertical mirror";
    player->setFlippedX(true);
    EXPECT_EQ(skeleton->scaleX, -2) << "a second flip changes nothing";
    // No step() has run since the flip, so the bone's transform must have been recomputed within
    // the call.
    EXPECT_LT(player->getSkeleton()->findBone("arm")->a, 0) << "the pose follows at once";
    player->setFlippedX(false);
    EXPECT_EQ(skeleton->scaleX, 2);
}

TEST_F(SpineAniPlayerTest, ResettingToTheSameDataKeepsTheSkeleton) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    kx::SkeletonAnimation* skeleton = player->getSkeleton();
    // Both ids name class kHero and so the same data. The node is reused, and only the action and
    // play state change on it.
    player->resetAnimation(id(kHero, 1, kx::AniPlayStateOnce));
    EXPECT_EQ(player->getSkeleton(), skeleton);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "walk");
    EXPECT_FALSE(skeleton->getCurrent(0)->getLoop());
    EXPECT_EQ(player->getPlayState(), kx::AniPlayStateOnce);
}

TEST_F(SpineAniPlayerTest, ResettingToOtherDataHidesTheOldSkeletonUntilTheNextFrame) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    stage(player);
    step();
    int overs = 0;
    // These three settings go to the old skeleton, so that the checks below can show that none of
    // them moves to the new one.
    player->setPlayOverFunction([&](void*) { ++overs; });
    player->setPlayRate(0.5f);
    player->setI18nFunc(nullptr, "fr");
    kx::SkeletonAnimation* old = player->getSkeleton();
    player->resetAnimation(id(kTwin, 0, kx::AniPlayStateLoop));
    kx::SkeletonAnimation* fresh = player->getSkeleton();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->getData(), editorData()->getSpineAnimationDataBy(kTwin));
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(old->getParent(), player) << "it leaves in the next frame";
    EXPECT_EQ(player->getClassID(), kTwin);
    // Kept as it was: the new skeleton gets none of the old settings.
    EXPECT_EQ(fresh->getSkin(), "");
    EXPECT_EQ(fresh->getTimeScale(), 1.0f);
    step();
    EXPECT_EQ(player->getChildrenCount(), 1u);
    EXPECT_EQ(player->getChildren()[0], fresh);
    // 60 frames cover two loop ends of the new skeleton's "swing", at 0.4037 s and 0.8074 s, so a
    // function carried over would have been called.
    step(60);
    EXPECT_EQ(overs, 0) << "the play-over function stayed with the old skeleton";
}

TEST_F(SpineAniPlayerTest, TheQueuedRemovalKeepsTheOldSkeletonAliveWhenThePlayerGoesFirst) {
    engine::Scene* scene = stage(nullptr);
    step();
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    scene->addChild(player);
    // The weak token watches the old skeleton without keeping it alive, so it can be tested after
    // every raw pointer to it has become unusable.
    std::weak_ptr<void> oldAlive = player->getSkeleton()->lifeToken();
    player->resetAnimation(id(kTwin, 1));
    scene->removeChild(player);  // the player and its children go before the queue runs
    EXPECT_FALSE(oldAlive.expired()) << "the queued call holds it";
    step();
    // Nodes made by create() are also held by the autorelease pool, which has to be emptied before
    // the token can expire.
    engine::AutoreleasePool::instance().clear();
    EXPECT_TRUE(oldAlive.expired()) << "released once the removal ran";
}

TEST_F(SpineAniPlayerTest, AnActionWithoutANameGivesAPlayerThatShowsNothing) {
    // The action table has three entries, so action 7 has no name although the class and its data
    // exist.
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 7));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getSkeleton(), nullptr);
    stage(player);
    player->setPlayRate(2);
    player->setFlippedX(true);
    player->setExDuration(1);
    player->setPlayOverFunction([](void*) {});
    player->setEventNameListener([](const char*) {});
    // Even a valid action, forced, does not give this player a skeleton later on. The calls before
    // it must likewise cope with having none.
    player->setActionID(0, true, 0);
    step(3);
    EXPECT_EQ(player->getSkeleton(), nullptr);
    EXPECT_FALSE(player->addSlotChild("arm", engine::Node::create()));
    EXPECT_EQ(player->getSlotChild("arm"), nullptr);
    EXPECT_TRUE(player->getCollisionPolygons("").empty());
    EXPECT_EQ(player->getBaseGLProgramState(), nullptr);
    EXPECT_EQ(player->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(player->getChildrenCount(), 0u);
}

TEST_F(SpineAniPlayerTest, EventNamesReachTheListenerButAudioEventsDoNot) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    stage(player);
    std::vector<std::string> names;
    player->setEventNameListener([&](const char* name) { names.push_back(name); });
    // The looping action gets 29 updates, 0.483 s, so it wraps once at 0.4037 s but does not reach
    // "hit" at 0.2 s of the second pass. That keeps the expected list at one name.
    step(30);
    EXPECT_EQ(names, std::vector<std::string>{"hit"});
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/boom.mp3"), 1) << "the audio event played instead";
}

TEST_F(SpineAniPlayerTest, SlotChildrenLiveOnTheSlotNode) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    EXPECT_FALSE(player->addSlotChild("arm", nullptr));
    EXPECT_FALSE(player->addSlotChild("no_such_slot", a));
    ASSERT_TRUE(player->addSlotChild("arm", a));
    ASSERT_TRUE(player->addSlotChild("arm", b));
    EXPECT_EQ(a->getParent(), player->getSkeleton()->findSlotNode("arm"));
    EXPECT_EQ(player->getSlotChild("arm"), a);
    {
        const auto children = player->getSlotChildren("arm");
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[1].get(), b);
    }
    // The first child is taken off the slot node and returned with a reference that now belongs to
    // the caller. The release() below gives it back; without it the node would leak.
    engine::Node* shifted = player->shiftSlotChild("arm", false);
    EXPECT_EQ(shifted, a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 2u) << "the pool's and the caller's";
    a->release();
    player->removeSlotAllChildren("arm", true);
    EXPECT_EQ(player->getSlotChild("arm"), nullptr);
    EXPECT_EQ(player->getSlotChild("body"), nullptr) << "an empty slot node is made, with no child";
    EXPECT_TRUE(player->getSkeleton()->findSlotNode("body"));
}

TEST_F(SpineAniPlayerTest, CollisionPolygonsAreTheBoundingBoxesAroundTheRootBone) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 0));
    EXPECT_TRUE(player->getCollisionPolygons("").empty()) << "no slot shows a bounding box";
    // Polygons come only from bounding boxes that a slot currently shows, so the attachment has to
    // be set first.
    ASSERT_TRUE(player->getSkeleton()->setAttachment("arm", "hitbox"));
    engine::skeleton::Bone* root = player->getSkeleton()->getSkeleton()->getRootBone();
    root->x = 10;
    root->scaleX = 2;
    root->scaleY = -1;
    const auto polygons = player->getCollisionPolygons("");
    // With the root at x 10 and scales 2 and -1, the point (4, 0) becomes 10 + 2 * (4 - 10) = -2,
    // and the y of (0, 4) becomes 0 - 4 = -4.
    ASSERT_EQ(polygons.size(), 1u);
    // (rootX + scaleX (x - rootX), rootY + scaleY (y - rootY)) of (0,0), (4,0), (0,4).
    EXPECT_EQ(polygons[0], (kx::BaseAniPlayer::Polygon{{-10, 0}, {-2, 0}, {-10, -4}}));
    // The filter is matched against the attachment's name, "hitbox", not against the slot "arm"
    // that carries it.
    EXPECT_EQ(player->getCollisionPolygons("hitbox").size(), 1u);
    EXPECT_TRUE(player->getCollisionPolygons("other").empty());
}

TEST_F(SpineAniPlayerTest, AHiddenParentPausesTheSkeletonOnlyWhenAsked) {
    engine::Node* parent = engine::Node::create();
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 1));
    parent->addChild(player);
    stage(parent);
    step(2);
    parent->setVisible(false);
    float t = skeletonTime(player);
    step(2);
    EXPECT_GT(skeletonTime(player), t) << "hidden parents pause nothing by default";
    player->setPauseWhenParentHidden(true);
    step();  // the player's update unschedules the skeleton's
    // The clock is read again only after the frame in which the pause takes effect, so the
    // comparison does not depend on whether the skeleton still moved in that frame.
    t = skeletonTime(player);
    step(3);
    EXPECT_FLOAT_EQ(skeletonTime(player), t);
    EXPECT_FALSE(player->isSkeletonScheduled());
    parent->setVisible(true);
    step(2);
    EXPECT_GT(skeletonTime(player), t);
    EXPECT_TRUE(player->isSkeletonScheduled());
}

TEST_F(SpineAniPlayerTest, ColourBlendSkinAndCloneGoToTheSkeleton) {
    SpineAniPlayer* player = SpineAniPlayer::create(id(kHero, 1, kx::AniPlayStateOnce));
    player->setColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(player->getSkeleton()->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(player->getColor(), engine::Color3B(10, 20, 30));
    player->setCustomBlendFunc(engine::BlendFunc::ADDITIVE);
    EXPECT_TRUE(player->getSkeleton()->hasCustomBlendFunc());
    player->setI18nFunc(nullptr, "");
    EXPECT_EQ(player->getSkeleton()->getSkin(), "") << "an empty name changes nothing";
    player->setI18nFunc(nullptr, "en");
    EXPECT_EQ(player->getSkeleton()->getSkin(), "en");
    // clone() returns a base pointer, hence the cast. The copy shares the data but plays on its
    // own skeleton, with the action and play state carried over.
    auto* copy = static_cast<SpineAniPlayer*>(player->clone(false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getData(), player->getData());
    EXPECT_EQ(copy->getSkeleton()->getCurrent(0)->getAnimationName(), "walk");
    EXPECT_FALSE(copy->getSkeleton()->getCurrent(0)->getLoop());
    player->breakTrack(0);
    player->setPlayState(kx::AniPlayStateLoop, true);
    // breakTrack clears the loop flag of the current entry and leaves the entry on its track. The
    // call above met a run that did not loop, which it must accept as well.
    player->breakTrack(0);
    EXPECT_FALSE(player->getSkeleton()->getCurrent(0)->getLoop());
}

}  // namespace
}  // namespace skeletal_players_test

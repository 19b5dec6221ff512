// The skeletal effect node: deferred and immediate listeners, liveness,
// looping by play state, slot children.
#include <gtest/gtest.h>

#include "SkeletonPlayersFixture.h"
#include "qorCore/animation/Spine.h"

namespace skeletal_players_test {
namespace {

using engine::skeleton::TrackEntry;
using engine::testing::step;
using kx::Spine;

class SpineEffectTest : public SkeletalTest {};

TEST_F(SpineEffectTest, CreationNeedsTheSkeletonData) {
    EXPECT_EQ(Spine::create("no_such_skeleton", ""), nullptr);
    EXPECT_EQ(Spine::create(id(kGone, 0)), nullptr);
    Spine* spine = Spine::create("hero", "");
    ASSERT_TRUE(spine);
    EXPECT_EQ(spine->getChildrenCount(), 1u);
    EXPECT_EQ(spine->getChildren()[0], spine->getSkeletonAnimation());
    // This counts the skeleton's own animations, "swing" and "walk", not the three entries of the
    // action table.
    EXPECT_EQ(spine->getAnimationsCount(), 2);
    EXPECT_FLOAT_EQ(spine->getAnimationDuration("walk"), 1.0f);
    Spine* copy = spine->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getSkeletonAnimation(), spine->getSkeletonAnimation());
}

// States 2 and 3 play once here, whereas SpineAniPlayer loops them, so a play state cannot be
// moved between the two classes without checking its meaning.
TEST_F(SpineEffectTest, OnlyPlayStateZeroLoops) {
    const struct {
        int state;
        bool loops;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const kx::AnimationID a = id(kHero, 1, static_cast<kx::AniPlayState>(c.state));
        Spine* spine = Spine::create(a);
        ASSERT_TRUE(spine);
        TrackEntry* entry = spine->getState()->getCurrent(0);
        ASSERT_TRUE(entry);
        EXPECT_EQ(spine->getAnimationName(entry), "walk");
        EXPECT_EQ(entry->getLoop(), c.loops);
        // The second animation goes to track 1, so the entry on track 0 is left alone.
        TrackEntry* again = spine->setAnimation(1, a);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getLoop(), c.loops);
        // The extra argument forces looping whatever the play state says.
        EXPECT_TRUE(Spine::create(a, true)->getState()->getCurrent(0)->getLoop());
    }
    // Unlike missing skeleton data, a missing action name still gives a node, one with nothing on
    // track 0.
    EXPECT_EQ(Spine::create(id(kHero, 7))->getState()->getCurrent(0), nullptr) << "an action without a name";
}

TEST_F(SpineEffectTest, TheImmediateCallbackRunsInTheDispatchTheDeferredOneInTheNextFrame) {
    Spine* spine = Spine::create("hero", "");
    stage(spine);
    std::vector<std::string> calls;
    int frame = 0;
    spine->setAnimation(0, "swing", false);
    // The first function is deferred to the next frame, the second runs inside the animation
    // update. Both record the frame number through the captured counter, which is how the
    // one-frame gap becomes visible.
    spine->setCompleteListener(
        [&](TrackEntry* e) {
            calls.push_back("deferred " + std::to_string(frame) + " " + e->getAnimationName());
        },
        [&](TrackEntry* e) {
            calls.push_back("immediate " + std::to_string(frame) + " " + e->getAnimationName());
        });
    // The entry is replaced and disposed before the deferred call reads it.
    spine->setEndListener([&](TrackEntry* e) { calls.push_back("end " + e->getAnimationName()); });
    for (frame = 1; frame <= 27; ++frame) step();
    // 0.4037 s: update 25, in frame 26 (the scene entered in frame 1).
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "immediate 26 swing");
    EXPECT_EQ(calls[1], "deferred 27 swing");
    // Replacing a finished entry is what ends it. The listener reads the name a frame later, so
    // the replaced entry has to stay readable until its deferred call has run.
    spine->setAnimation(0, "walk", false);  // swing ends now; its end call waits for the next frame
    step();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], "end swing");
}

TEST_F(SpineEffectTest, DeferredCallsOfADestroyedNodeAreSkipped) {
    engine::Scene* scene = stage(nullptr);
    step();
    Spine* spine = Spine::create("hero", "");
    scene->addChild(spine);
    int immediate = 0, deferred = 0, events = 0;
    spine->setAnimation(0, "swing", false);
    spine->setEventListener([&](TrackEntry*, const engine::skeleton::Event*) { ++events; });
    // `spine` may dangle once the listener has removed the node, so from then on only this token
    // is used to ask about it.
    std::weak_ptr<void> alive = spine->lifeToken();
    spine->setCompleteListener([&](TrackEntry*) { ++deferred; },
                               [&](TrackEntry*) {
                                   ++immediate;
                                   // The node goes within the dispatch that completed it.
                                   scene->removeChild(spine);
                               });
    // The scene was already running when the node joined, so update n falls in frame n and "swing"
    // completes in frame 25, one frame earlier than for a node staged together with its scene.
    step(30);
    engine::AutoreleasePool::instance().clear();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(deferred, 0) << "queued for the next frame, skipped: the node is gone";
    EXPECT_EQ(events, 1) << "the event of 0.2 s ran; nothing after the node went";
}

TEST_F(SpineEffectTest, ACompleteListenerMayRemoveTheNode) {
    engine::Scene* scene = stage(nullptr);
    step();
    Spine* spine = Spine::create("hero", "");
    scene->addChild(spine);
    spine->setAnimation(0, "swing", false);
    int frame = 0, removedIn = 0;
    // A listener given alone is deferred, so the removal happens outside the update that completed
    // the animation. After removeFromParent() the function touches only local variables, since the
    // node may be gone by then.
    spine->setCompleteListener([&](TrackEntry* e) {
        EXPECT_EQ(e->getAnimationName(), "swing");
        spine->removeFromParent();
        removedIn = frame;
    });
    for (frame = 1; frame <= 30; ++frame) step();
    EXPECT_EQ(removedIn, 26) << "the frame after the completion (its 25th update, in frame 25)";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SpineEffectTest, DeferredEventsHoldACopyOfTheEvent) {
    Spine* spine = Spine::create("hero", "");
    stage(spine);
    std::vector<std::string> got;
    std::vector<std::string> names;
    // The call comes a frame after the event fired, yet the listener still reads the name, the
    // integer and the string from `ev`.
    spine->setEventListener([&](TrackEntry* e, const engine::skeleton::Event* ev) {
        got.push_back(ev->name + " " + std::to_string(ev->intValue) + " " + ev->stringValue + " " +
                      e->getAnimationName());
    });
    spine->setAnimation(0, "swing", false);
    step(30);
    EXPECT_EQ(got, std::vector<std::string>{"hit 3 pow swing"}) << "audio events never reach listeners";
    spine->setEventNameListener([&](TrackEntry*, const std::string& name) { names.push_back(name); });
    spine->setAnimation(0, "swing", false);
    // "hit" lies at 0.2 s, about 12 updates in, so 14 frames pass it and stop well before the
    // animation ends.
    step(14);
    EXPECT_EQ(names, std::vector<std::string>{"hit"}) << "at once, in the update that passed it";
    spine->setEventNameListener(nullptr);
    spine->setAnimation(0, "swing", false);
    // The replay passes "hit" again, so an unchanged count shows that null removed the listener.
    step(30);
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(SpineEffectTest, StartAndTrackCompleteListenersAreDeferred) {
    Spine* spine = Spine::create("hero", "");
    stage(spine);
    // This frame lets the scene enter first, so that the counts below start from a running node.
    step();
    std::vector<std::string> calls;
    spine->setStartListener([&](TrackEntry* e) { calls.push_back("start " + e->getAnimationName()); });
    TrackEntry* walk = spine->setAnimation(0, "walk", false);
    spine->setTrackCompleteListener(walk,
                                    [&](TrackEntry* e) { calls.push_back("done " + e->getAnimationName()); });
    // Nothing may be called from within setAnimation itself; the start call arrives with the next
    // step().
    EXPECT_TRUE(calls.empty());
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"start walk"});
    // "walk" lasts 1.0 s, or 60 updates, and its deferred call needs one frame more; 62 leaves a
    // little room.
    step(62);
    EXPECT_EQ(calls, (std::vector<std::string>{"start walk", "done walk"}));
    spine->setStartListener(nullptr);
    spine->setAnimation(0, "swing", false);
    step();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SpineEffectTest, FlipsReplaceTheScale) {
    Spine* spine = Spine::create("hero", "");
    // Starting from 3 shows that the flip sets the scale to plain -1 or 1. SpineAniPlayer's
    // setFlippedX keeps the magnitude instead.
    spine->getSkeleton()->scaleX = 3;
    spine->setSkeletonFlipX(true);
    EXPECT_EQ(spine->getSkeletonFlipX(), -1.0f) << "the magnitude is not kept";
    spine->setSkeletonFlipX(false);
    EXPECT_EQ(spine->getSkeleton()->scaleX, 1.0f);
    spine->setSkeletonFlipY(true);
    EXPECT_EQ(spine->getSkeleton()->scaleY, -1.0f);
}

TEST_F(SpineEffectTest, SlotChildrenAreMadeByAddAndGetOnly) {
    Spine* spine = Spine::create("hero", "");
    // The calls that only look the slot node up have to come first: once getSlotChild or
    // addSlotChild has made the node, the difference can no longer be seen.
    EXPECT_EQ(spine->shiftSlotChild("arm", true), nullptr);
    EXPECT_TRUE(spine->getSlotChildren("arm").empty());
    spine->removeSlotChild("arm", true);
    spine->removeSlotAllChildren("arm", true);
    EXPECT_EQ(spine->findSlotNode("arm"), nullptr) << "these look the slot node up without making it";
    EXPECT_EQ(spine->getSlotChild("arm"), nullptr);
    EXPECT_TRUE(spine->findSlotNode("arm")) << "getSlotChild made it";
    EXPECT_FALSE(spine->addSlotChild("arm", nullptr));
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    ASSERT_TRUE(spine->addSlotChild("arm", a));
    ASSERT_TRUE(spine->addSlotChild("arm", b));
    EXPECT_EQ(spine->getSlotChild("arm"), a);
    // The first child, `a`, is the one removed, so `b` moves up to be the slot's first.
    spine->removeSlotChild("arm", true);
    EXPECT_EQ(spine->getSlotChild("arm"), b);
    // RefPtr takes a reference of its own, so giving back the one that was handed over cannot
    // destroy `b` before the checks below.
    engine::RefPtr<engine::Node> kept(spine->shiftSlotChild("arm", false));
    kept->release();  // the reference shiftSlotChild handed over
    EXPECT_EQ(kept.get(), b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(spine->getSlotChildren("arm").empty());
}

}  // namespace
}  // namespace skeletal_players_test

// Tracks under the frame driver: when listener events come, in what order,
// and how long entries live.

#include "SkeletonFixture.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

struct Heard {
    int frame;
    std::string what;
    // Lets a whole vector of expected events be compared in one check, covering frame, text and
    // order.
    bool operator==(const Heard& o) const { return frame == o.frame && what == o.what; }
};

// The test library finds this through argument-dependent lookup, so it must stay in the namespace
// of Heard; otherwise a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "{" << h.frame << ", " << h.what << "}";
}

// A node on stage whose listeners write "kind animation" (or "event name")
// with the frame they came in; frame 0 is before the first step.
class TrackTest : public skeleton_test::SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        node = heroNode();
        ASSERT_TRUE(node);
        stage(node);
        listen(node);
    }

    void listen(SkeletonNode* n) {
        // The inner lambda captures the kind by value because it outlives this call; the pointer
        // stays good since string literals are passed.
        auto entryListener = [this](const char* kind) {
            return [this, kind](TrackEntry* e) {
                heard.push_back({frame, std::string(kind) + " " + e->getAnimationName()});
            };
        };
        n->setStartListener(entryListener("start"));
        n->setInterruptListener(entryListener("interrupt"));
        n->setEndListener(entryListener("end"));
        n->setDisposeListener(entryListener("dispose"));
        n->setCompleteListener(entryListener("complete"));
        n->setEventListener([this](TrackEntry*, const Event* e) {
            heard.push_back({frame, "event " + e->name});
            // Keeps a copy, so tests can read the values after the delivery is over.
            events.push_back(*e);
        });
    }

    // Takes an absolute frame number, not a count: runTo(30) and then runTo(110) steps 80 more
    // frames. The number goes up before the step, so events raised during the step carry it.
    void runTo(int lastFrame) {
        while (frame < lastFrame) {
            ++frame;
            engine::testing::step();
        }
    }

    SkeletonNode* node = nullptr;
    int frame = 0;
    std::vector<Heard> heard;
    std::vector<Event> events;
};

TEST_F(TrackTest, ALoopReportsItsKeysAndEveryLoopEndThenTheQueuedEntryTakesOver) {
    // swing: 0.4037 s; hit at 0.2013, boom at 0.3102. One frame is 1/60 s.
    ASSERT_TRUE(node->setAnimation(0, "swing", true));
    // After frame n the entry stands at n/60 s, and a key is reported in the first frame that
    // reaches it. The hit at 0.2013 s is 12.08 frames in, so it comes in frame 13; its second
    // pass, at 0.4037 + 0.2013 = 0.605 s, is 36.3 frames in, so it comes in frame 37.
    runTo(30);
    // Queued at the end of the loop under way (the second, ending at 0.8074).
    TrackEntry* walk = node->addAnimation(0, "walk", false);
    ASSERT_TRUE(walk);
    EXPECT_NEAR(walk->getDelay(), 2 * 0.4037f, 1e-5);
    // Frame 49 is the first to reach 0.8074 s, but the switch goes by the time already applied, so
    // swing ends and walk starts one frame later, in frame 50.
    runTo(110);
    EXPECT_EQ(heard, (std::vector<Heard>{{0, "start swing"},
                                         {13, "event hit"},
                                         {19, "event boom"},
                                         {25, "complete swing"},
                                         {37, "event hit"},
                                         {43, "event boom"},
                                         {49, "complete swing"},
                                         {50, "end swing"},
                                         {50, "dispose swing"},
                                         {50, "start walk"},
                                         {109, "complete walk"}}));
    // The time past the switch went to walk: at frame 50 it stood at
    // 49/60 - 0.8074 + 1/60 s.
    EXPECT_NEAR(walk->getTrackTime(), (49 / 60.0f - 0.8074f) + 61 / 60.0f, 1e-4);
    EXPECT_EQ(node->getCurrent(0), walk);
}

TEST_F(TrackTest, APositiveDelayCountsFromTheStartOfTheEntryBefore) {
    ASSERT_TRUE(node->setAnimation(0, "walk", false));
    TrackEntry* swing = node->addAnimation(0, "swing", true, 0.2583f);
    ASSERT_TRUE(swing);
    // Swing's keys are shifted by the delay: the hit falls at 0.2583 + 0.2013 = 0.4596 s, which is
    // 27.6 frames, so it is heard in frame 28.
    runTo(45);
    // walk applied at 16/60 >= 0.2583, so swing starts in frame 17 with
    // 16/60 - 0.2583 + 1/60 s already played.
    EXPECT_EQ(heard, (std::vector<Heard>{{0, "start walk"},
                                         {17, "end walk"},
                                         {17, "dispose walk"},
                                         {17, "start swing"},
                                         {28, "event hit"},
                                         {35, "event boom"},
                                         {40, "complete swing"}}));
}

TEST_F(TrackTest, KeyEventsCarryTheirValuesWithAndWithoutAudio) {
    ASSERT_TRUE(node->setAnimation(0, "swing", false));
    runTo(30);
    ASSERT_EQ(events.size(), 2u);
    const Event& hit = events[0];
    EXPECT_EQ(hit.name, "hit");
    EXPECT_FLOAT_EQ(hit.time, 0.2013f);
    EXPECT_EQ(hit.intValue, 3);
    EXPECT_FLOAT_EQ(hit.floatValue, 1.5f);
    EXPECT_EQ(hit.stringValue, "pow");
    EXPECT_TRUE(hit.audioPath.empty());
    ASSERT_TRUE(hit.data);
    // The event points at the shared definition in the skeleton data and not at a copy of it.
    EXPECT_EQ(hit.data, node->getSkeletonData()->findEvent("hit"));
    const Event& boom = events[1];
    EXPECT_EQ(boom.audioPath, "sounds/boom.mp3");
    EXPECT_FLOAT_EQ(boom.volume, 0.25f);
    EXPECT_FLOAT_EQ(boom.balance, 0.0f);
    // A single play completes once and holds.
    runTo(90);
    int completions = 0;
    // Each comparison adds 1 when true and 0 when false.
    for (const Heard& h : heard) completions += h.what == "complete swing";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(node->getCurrent(0)->getCompletionCount(), 1);
    // At frame 90 the track has run for 1.5 s, yet the animation time stays at the end of the
    // animation.
    EXPECT_FLOAT_EQ(node->getCurrent(0)->getAnimationTime(), 0.4037f);
}

struct ScaleCase {
    float nodeScale, stateScale, entryScale;
    // Expected frames come from dividing by the product of the three scales: at 0.5 the hit needs
    // 0.2013 / 0.5 = 0.4026 s, or 24.2 frames, so frame 25. Scales of 0.5 and 2 cancel out and
    // give the unscaled 13 and 25.
    int hitFrame, completeFrame;
};

class TimeScales : public TrackTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, MultiplyEachOther) {
    const ScaleCase& c = GetParam();
    node->setTimeScale(c.nodeScale);
    node->getState()->setTimeScale(c.stateScale);
    TrackEntry* e = node->setAnimation(0, "swing", true);
    ASSERT_TRUE(e);
    e->setTimeScale(c.entryScale);
    runTo(c.completeFrame);
    ASSERT_GE(heard.size(), 3u);
    // Entry 0 is the start event, so the hit is the second thing heard.
    EXPECT_EQ(heard[1], (Heard{c.hitFrame, "event hit"}));
    EXPECT_EQ(heard.back(), (Heard{c.completeFrame, "complete swing"}));
    // The skeleton's clock runs at the node's scale.
    EXPECT_NEAR(node->getSkeleton()->getTime(), c.completeFrame / 60.0f * c.nodeScale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeScales,
                         ::testing::Values(ScaleCase{1, 1, 1, 13, 25}, ScaleCase{0.5f, 1, 1, 25, 49},
                                           ScaleCase{1, 1, 2, 7, 13}, ScaleCase{1, 0.5f, 2, 13, 25}));

TEST_F(TrackTest, ReplacingAndClearingReportInterruptEndAndDisposeInOrder) {
    TrackEntry* swing = node->setAnimation(0, "swing", true);
    TrackEntry* queued = node->addAnimation(0, "walk", false, 0);
    ASSERT_TRUE(swing && queued);
    EXPECT_EQ(swing->getNext(), queued);
    // Holds a reference, so the entry can still be asked whether it was disposed after the track
    // has let it go.
    RefPtr<TrackEntry> keepQueued(queued);
    node->setAnimation(0, "walk", true);
    EXPECT_TRUE(keepQueued->isDisposed());
    node->clearTrack(0);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    // No frame is stepped here: the calls themselves deliver the events, all with frame 0.
    // Replacing an entry reports an interrupt, while clearing the track goes straight to end and
    // dispose.
    EXPECT_EQ(heard, (std::vector<Heard>{{0, "start swing"},
                                         {0, "interrupt swing"},
                                         {0, "end swing"},
                                         {0, "dispose walk"},  // queued, never played
                                         {0, "dispose swing"},
                                         {0, "start walk"},
                                         {0, "end walk"},
                                         {0, "dispose walk"}}));
}

TEST_F(TrackTest, AnEntryEndsOnceAppliedPastItsTrackEnd) {
    TrackEntry* e = node->setAnimation(0, "swing", true);
    ASSERT_TRUE(e);
    e->setTrackEnd(0.1083f);  // 6.5 frames
    // Frame 7 applies the entry at 0.1167 s, past its track end, and frame 8 takes it off the
    // track. That is well before the hit at 0.2013 s, so no key is heard.
    runTo(12);
    EXPECT_EQ(heard, (std::vector<Heard>{{0, "start swing"}, {8, "end swing"}, {8, "dispose swing"}}));
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(TrackTest, TheEntrysOwnListenerRunsBeforeTheNodesAndGoesAfterDispose) {
    TrackEntry* e = node->setAnimation(0, "swing", true);
    ASSERT_TRUE(e);
    node->setTrackCompleteListener(e, [this](TrackEntry*) { heard.push_back({frame, "own complete"}); });
    runTo(25);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], (Heard{25, "own complete"}));
    EXPECT_EQ(heard.back(), (Heard{25, "complete swing"}));
    // Clearing the tracks disposes the entry, so this reference is what keeps it readable for the
    // last check.
    RefPtr<TrackEntry> kept(e);
    node->clearTracks();
    // Disposal drops the entry's own listener, so whatever it captured is not held by an entry
    // that someone keeps.
    EXPECT_FALSE(kept->getListener(EventKind::COMPLETE));
}

TEST_F(TrackTest, AnEntryKeptByItsListenerOutlivesTheNodeAndStaysReadable) {
    RefPtr<TrackEntry> kept;
    // Takes a reference from inside the callback, the only thing that keeps the entry alive once
    // the node is gone.
    node->setCompleteListener([&kept](TrackEntry* e) { kept.reset(e); });
    ASSERT_TRUE(node->setAnimation(0, "swing", true));
    runTo(25);
    ASSERT_TRUE(kept);
    const uint64_t id = kept->getId();
    EXPECT_EQ(kept->getAnimation(), node->findAnimation("swing"));

    node->removeFromParent();
    runTo(27);  // the pool lets go of the node
    EXPECT_TRUE(kept->isDisposed());
    EXPECT_EQ(kept->getAnimation(), nullptr);  // its data may be gone
    // Name, id, loop flag and track time survive disposal, unlike the pointer to the animation.
    EXPECT_EQ(kept->getAnimationName(), "swing");
    EXPECT_EQ(kept->getId(), id);
    EXPECT_TRUE(kept->getLoop());
    EXPECT_GT(kept->getTrackTime(), 0.4f);
}

TEST_F(TrackTest, TheEntrySetAnimationReturnsStaysValidWhenAListenerReplacesItAtOnce) {
    node->setStartListener([this](TrackEntry* e) {
        heard.push_back({frame, "start " + e->getAnimationName()});
        // Starting walk calls this listener again; without the return it would replace the
        // animation over and over.
        if (e->getAnimationName() != "swing") return;
        node->setAnimation(0, "walk", false);
        node->update(0);  // an update from inside the delivery keeps the replaced entry too
    });
    TrackEntry* swing = node->setAnimation(0, "swing", true);
    // By the time setAnimation returns, the listener has already replaced this entry, but the
    // caller still gets a readable object and not null or a dead pointer.
    ASSERT_TRUE(swing);
    EXPECT_TRUE(swing->isDisposed());
    EXPECT_EQ(swing->getAnimationName(), "swing");
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "walk");
    EXPECT_EQ(heard, (std::vector<Heard>{{0, "start swing"},
                                         {0, "interrupt swing"},
                                         {0, "end swing"},
                                         {0, "dispose swing"},
                                         {0, "start walk"}}));
}

TEST_F(TrackTest, ListenersMayCallBackIntoTheStateAndRemoveTheNode) {
    // Does not keep the node alive, so it shows below in which frame the node is really freed.
    auto alive = node->lifeToken();
    node->setCompleteListener([this](TrackEntry* e) {
        heard.push_back({frame, "complete " + e->getAnimationName()});
        // Only swing's completion switches the animation; walk finishing must not start it again.
        if (e->getAnimationName() != "swing") return;
        // As an owner switching actions does: set, update by 0, apply, update.
        node->setAnimation(0, "walk", false);
        node->update(0);
        node->getState()->apply(*node->getSkeleton());
        node->update(0.016f);
    });
    ASSERT_TRUE(node->setAnimation(0, "swing", true));
    runTo(25);
    // What the listener raised comes after what was already being delivered.
    EXPECT_EQ(std::vector<Heard>(heard.end() - 5, heard.end()), (std::vector<Heard>{{25, "complete swing"},
                                                                                    {25, "interrupt swing"},
                                                                                    {25, "end swing"},
                                                                                    {25, "dispose swing"},
                                                                                    {25, "start walk"}}));
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "walk");

    // A key event that clears the track from inside the delivery: boom
    // comes 19 frames in, before the end.
    node->setEventListener([this](TrackEntry*, const Event* e) {
        heard.push_back({frame, "event " + e->name});
        if (e->name == "boom") node->getState()->clearTracks();
    });
    ASSERT_TRUE(node->setAnimation(0, "swing", false));
    // Started at frame 25, swing reaches boom after 18.6 frames, in frame 44. Running on to frame
    // 50, where the completion would have come, shows that clearing the track prevented it.
    runTo(50);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(std::vector<Heard>(heard.end() - 3, heard.end()),
              (std::vector<Heard>{{44, "event boom"}, {44, "end swing"}, {44, "dispose swing"}}));

    // A single play whose completion removes its node.
    node->setEventListener(nullptr);
    node->setCompleteListener([this](TrackEntry*) { node->removeFromParent(); });
    ASSERT_TRUE(node->setAnimation(0, "swing", false));
    // Started at frame 50, swing completes after 24.2 frames, in frame 75. The node must live up
    // to frame 74 and be freed by the end of the frame in which its listener removes it.
    runTo(74);
    EXPECT_FALSE(alive.expired());
    runTo(75);
    EXPECT_TRUE(alive.expired());
    // The node has been freed, so the fixture must not keep the old pointer.
    node = nullptr;
}

TEST_F(TrackTest, PlayingBackwardsPosesButReportsNoKeysOrCompletion) {
    TrackEntry* e = node->setAnimation(0, "swing", false);
    ASSERT_TRUE(e);
    e->setTrackTime(e->getAnimationEnd());
    node->update(0);
    // Drops what starting and moving the entry reported, so anything heard later comes from
    // playing backwards.
    heard.clear();
    e->setTimeScale(-1);
    runTo(12);
    EXPECT_TRUE(heard.empty());
    // The arm turns 90 degrees over the animation. After 12 frames back from the end, 0.2037 s are
    // left, which gives about 45.4 degrees. Boom at 0.3102 s was crossed on the way and not
    // reported.
    EXPECT_NEAR(node->findBone("arm")->rotation, 90 * (0.4037f - 12 / 60.0f) / 0.4037f, 1e-2);
}

TEST_F(TrackTest, BadNamesAndTracksGiveNullWithALogLine) {
    skeleton_test::LogCapture log;
    EXPECT_EQ(node->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "swing", true), nullptr);
    // Track numbers start at 0, so the maximum itself is the first one out of range.
    EXPECT_EQ(node->setAnimation(AnimationState::kMaxTracks, "swing", true), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, {"fly"}), 2) << log.all();
    EXPECT_EQ(log.count(LogLevel::Warn, {"out of range"}), 2) << log.all();
    EXPECT_TRUE(heard.empty());
    node->clearTrack(7);  // nothing there: nothing happens
}

TEST_F(TrackTest, TracksApplyInOrderTheHigherOverTheLower) {
    ASSERT_TRUE(node->setAnimation(0, "walk", false));
    ASSERT_TRUE(node->setAnimation(1, "swing", false));
    // At 0.5 s swing is past its 0.4037 s and holds its last pose, so the arm is expected at the
    // full 90 degrees.
    runTo(30);
    // swing (track 1) turns the arm; walk still moves the root.
    EXPECT_NEAR(node->findBone("arm")->rotation, 90 * (30 / 60.0f > 0.4037f ? 1 : 0.5f / 0.4037f), 1e-3);
    EXPECT_NEAR(node->findBone("root")->x, 20, 1e-3);
    EXPECT_EQ(node->getState()->getTrackCount(), 2u);
}

}  // namespace

// The shared player interface: start state and what its own operations do
// (the players override the rest).
#include "engine/runtime/Scheduler.h"
#include "qorCore/animation/BaseAniPlayer.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

// The interface alone, as the players see it.
class BarePlayer : public kx::CreateT<BarePlayer, kx::BaseAniPlayer> {
public:
    // A new player starts dirty, so a test that wants to see the flag raised must lower it first.
    // The subclass exists partly to reach this protected member.
    void clearDirty() { _dirty = false; }
};

class BaseAniPlayerTest : public UICoreTest {};

TEST_F(BaseAniPlayerTest, StartsWithTheSharedDefaults) {
    // The RefPtr keeps the player alive for the whole test, as it is not added to a scene that
    // would hold it.
    engine::RefPtr<BarePlayer> p(BarePlayer::create());
    EXPECT_TRUE(p->isSelfUpdate());
    EXPECT_FALSE(p->isFlippedX());
    EXPECT_TRUE(p->isEnablePlaySound());
    EXPECT_EQ(p->getClassID(), 0);
    EXPECT_EQ(p->getActionID(), 0);
    EXPECT_EQ(p->getInitialActionID(), 0);
    EXPECT_EQ(p->getSequenceID(), 0);
    EXPECT_EQ(p->getExDuration(), 0);
    EXPECT_FALSE(p->isPlayOver());
    EXPECT_TRUE(p->isDirty());
    EXPECT_EQ(p->getPlayState(), kx::AniPlayStateLoop);
    EXPECT_EQ(p->getPlayType(), kx::AniPlayTypeForward);
    EXPECT_FLOAT_EQ(p->getPlayRate(), 1.0f);
    EXPECT_FALSE(p->isCustomBlend());
    EXPECT_FALSE(p->isPauseWhenParentHidden());
    // No play-over function is set at the start, so code that fetches it has to test it before
    // calling.
    EXPECT_FALSE(static_cast<bool>(p->getPlayOverFunction()));
}

TEST_F(BaseAniPlayerTest, OwnOperationsAnswerNothing) {
    engine::RefPtr<BarePlayer> p(BarePlayer::create());
    // Calls go through the base type. BarePlayer overrides none of them, so what answers here is
    // what a player inherits for each operation it leaves alone.
    kx::BaseAniPlayer* b = p.get();
    const auto base0 = kx::AnimationData::KeyFrameBase0;
    EXPECT_EQ(b->getPlayerType(), kx::BaseAniPlayer::kPlayerNone);
    EXPECT_EQ(b->getBaseGLProgramState(), nullptr);
    EXPECT_EQ(b->clone(true), nullptr);
    // From here to the event listener, each call must return without effect or crash. The getters
    // below then show, for instance, that asking for action 3 leaves the id at 0 and that asking
    // for Once leaves the state at Loop.
    b->reset();
    b->resetAnimation(kx::AnimationID{});
    b->setPlayState(kx::AniPlayStateOnce, true);
    b->setPlayType(kx::AniPlayTypeBackward, true);
    b->autoSetSequenceID();
    b->setActionID(3, true, 0);
    b->setSequenceID(2);
    b->setSuitChange(1, 2);
    b->clearSuitChangeData();
    b->breakTrack(0);
    b->setShowColAtkBoxRect(true);
    b->setShowCustomZoneBox(1, true, engine::Color4F());
    b->setEventNameListener([](const char*) {});
    EXPECT_EQ(b->getPlayState(), kx::AniPlayStateLoop);  // unchanged: the players' business
    EXPECT_EQ(b->getActionID(), 0);
    EXPECT_EQ(b->getActionCount(), 0);
    EXPECT_EQ(b->getSequenceCount(), 0);
    EXPECT_EQ(b->getSequenceCount(1), 0);
    EXPECT_EQ(b->getSuitChangeID(1), 0);
    EXPECT_FALSE(b->isKeyFrameDataNeedToDeal());
    EXPECT_EQ(b->getKeyFrameBaseData(base0), 0);
    EXPECT_EQ(b->getKeyFrameBaseData(0, 0, base0), 0);
    EXPECT_EQ(b->getKeyFrameCustomData(1), 0);
    EXPECT_EQ(b->getKeyFrameCustomData(0, 0, 1), 0);
    // Missing zone and box data come back as a value with zero width, not as a pointer, so callers
    // have no null to test but should look at the size.
    EXPECT_EQ(b->getKeyFrameCustomZoneData(1).size.width, 0);
    EXPECT_EQ(b->getKeyFrameCustomZoneData(0, 0, 1).size.width, 0);
    EXPECT_FALSE(b->isKeyFrameBaseDataExist(base0));
    EXPECT_FALSE(b->isKeyFrameCustomDataExist(1));
    EXPECT_FALSE(b->isKeyFrameCustomZoneDataExist(1));
    EXPECT_FALSE(b->isKeyFrameBaseDataExist(0, 0, base0));
    EXPECT_FALSE(b->isKeyFrameCustomDataExist(0, 0, 1));
    EXPECT_FALSE(b->isKeyFrameCustomZoneDataExist(0, 0, 1));
    EXPECT_EQ(b->getAttackBox().size.width, 0);
    EXPECT_EQ(b->getCollisionBox().size.width, 0);
    EXPECT_TRUE(b->getCollisionPolygons("x").empty());
}

TEST_F(BaseAniPlayerTest, StoringOperationsKeepWhatTheyAreGiven) {
    engine::RefPtr<BarePlayer> p(BarePlayer::create());
    p->clearDirty();
    // The flag follows a change of value, not the call: false over the default false leaves the
    // player clean, and the true below marks it.
    p->setFlippedX(false);  // no change: not dirty
    EXPECT_FALSE(p->isDirty());
    p->setFlippedX(true);
    EXPECT_TRUE(p->isFlippedX());
    EXPECT_TRUE(p->isDirty());
    p->setEnablePlaySound(false);
    EXPECT_FALSE(p->isEnablePlaySound());
    p->setExDuration(7);
    EXPECT_EQ(p->getExDuration(), 7);
    p->setPlayRate(0.5f);
    EXPECT_FLOAT_EQ(p->getPlayRate(), 0.5f);
    void* seen = nullptr;
    // The function gets the player as an untyped pointer, so a listener must cast it back itself.
    // The setter only stores it, and the test makes the call by hand.
    p->setPlayOverFunction([&](void* who) { seen = who; });
    p->getPlayOverFunction()(p.get());
    EXPECT_EQ(seen, p.get());
    engine::BlendFunc additive;
    additive.dst = 1;
    p->setCustomBlendFunc(additive);
    // The custom state is switched on by storing a blend function; there is no separate call for
    // it here.
    EXPECT_TRUE(p->isCustomBlend());
    EXPECT_EQ(p->getCustomBlendFunc().dst, 1u);
    p->setI18nFunc([](const std::string& name) { return "en/" + name; }, "en");
    EXPECT_EQ(p->getI18nFunc()("a.png"), "en/a.png");
    // Unlike setSuitChange, which leaves nothing behind in the base, replacing the whole map is
    // stored by the base itself.
    p->setSuitChangeMap({{1, 2}});
    EXPECT_EQ(p->getSuitChangeMap().at(1), 2);
    p->setPauseWhenParentHidden(true);
    EXPECT_TRUE(p->isPauseWhenParentHidden());
}

TEST_F(BaseAniPlayerTest, SelfUpdateSchedulesTheNodesUpdate) {
    engine::RefPtr<BarePlayer> p(BarePlayer::create());
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The flag is already true by default, so this repeats the current value; the update must be
    // scheduled afterwards all the same.
    p->setSelfUpdate(true);
    EXPECT_TRUE(scheduler->isUpdateScheduled(p.get()));
    // Besides clearing the flag, this must take the player off the scheduler, so that none of its
    // updates are pending when the RefPtr lets go.
    p->setSelfUpdate(false);
    EXPECT_FALSE(p->isSelfUpdate());
    EXPECT_FALSE(scheduler->isUpdateScheduled(p.get()));
}

}  // namespace
}  // namespace uicore_test

// The player facade: which player an animation's files call for, resets to
// the same and to the other kind, and forwarding with and without a player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClipPlayerFixture.h"
#include "app/CommonTools.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "tests/support/HandMadeSkeleton.h"

namespace {

using kx::AniPlayer;
using kx::BaseAniPlayer;
using players::sceneData;

// Classes: 0 "test" (clip only), 1 "hero" (action file only), 2 "both" (a
// clip and an action file), 3 "nothing" (neither); 99 is no class.
enum : int { kClip = 0, kSkeletal = 1, kBoth = 2, kNothing = 3, kUnknown = 99 };

// Defaults to the first action, looping, so a test spells out only what matters to it.
kx::AnimationID idOf(int classId, int action = 0, kx::AniPlayState state = kx::AniPlayStateLoop) {
    kx::AnimationID id;
    id.classId = classId;
    id.actionId = action;
    id.playState = state;
    return id;
}

class Facade : public players::ClipPlayerTest {
protected:
    // The base set-up comes first because root and the class table are used right after it. Both
    // "hero" and "both" get a full skeleton and an action file; the clip added to "both" is what
    // makes the two differ.
    void SetUp() override {
        ClipPlayerTest::SetUp();
        const testsupport::Bytes actions =
            testsupport::built("skeletalaction", R"({"actions": [{"name": "swing"}, {"name": "walk"}]})");
        for (const char* name : {"hero", "both"}) {
            const std::string n(name);
            root.write("EFFECT/" + n + ".json", testsupport::kSkeletonJson);
            root.write("EFFECT/" + n + ".atlas", testsupport::kAtlasText);
            root.write("EFFECT/" + n + ".png", testsupport::pagePng());
            root.write("ANIMATION/" + n + ".sp", actions);
        }
        writeClip("both", players::kTestClip);
        // The position in this list is the class id, so the order must match the enum above.
        classes({"test", "hero", "both", "nothing"});
    }
};

// One row per class: the stem the scene data gives for the id, and the kind of player expected.
// For an id outside the table the stem is the placeholder the scene data returns.
struct ChoiceCase {
    int classId;
    const char* stem;
    int kind;
};

const ChoiceCase kChoices[] = {
    {kClip, "test", BaseAniPlayer::kPlayerClip},
    {kSkeletal, "hero", BaseAniPlayer::kPlayerSkeletal},
    {kBoth, "both", BaseAniPlayer::kPlayerClip},
    {kNothing, "nothing", BaseAniPlayer::kPlayerNone},
    {kUnknown, "__cantFind__", BaseAniPlayer::kPlayerNone},
};

// The kind is asked for in four ways that must agree: the static query, the bare player, a facade
// made from the id and a facade made from the stem.
TEST_F(Facade, TheClipFileWinsThenTheActionFileThenNothing) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(sceneData()->getAniFileNameByClassID(c.classId), c.stem);
        EXPECT_EQ(BaseAniPlayer::getPlayerType(idOf(c.classId)), c.kind);
        BaseAniPlayer* byId = BaseAniPlayer::create(idOf(c.classId));
        // A null player counts as 0, so the rows without files go through the same comparison.
        EXPECT_EQ(byId ? byId->getPlayerType() : 0, c.kind);
        AniPlayer* facade = AniPlayer::create(idOf(c.classId));
        AniPlayer* byStem =
            AniPlayer::create(std::string(c.stem), 0, 0, true, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
        // Without files both factories return null rather than an empty facade, and there is
        // nothing left to inspect.
        if (c.kind == BaseAniPlayer::kPlayerNone) {
            EXPECT_EQ(facade, nullptr);
            EXPECT_EQ(byStem, nullptr);
            continue;
        }
        ASSERT_NE(facade, nullptr);
        ASSERT_NE(byStem, nullptr);
        EXPECT_EQ(facade->getPlayerType(), c.kind);
        EXPECT_EQ(byStem->getPlayerType(), c.kind);
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(facade->getChildrenCount(), 1u);
        EXPECT_EQ(facade->getChildren().front(), facade->getPlayer()) << "the player is the only child";
        EXPECT_EQ(facade->getPlayer()->getClassID(), c.classId);
        EXPECT_TRUE(facade->isCascadeColorEnabled());
        EXPECT_TRUE(facade->isCascadeOpacityEnabled());
    }
    EXPECT_EQ(AniPlayer::create(nullptr), nullptr);
}

// File names are built as strings: a stem past any fixed buffer (here over
// 600 bytes, in folders) is found like a short one.
TEST_F(Facade, ALongStemFindsItsFiles) {
    std::string clipStem, skeletalStem;
    // Six folder names of 100 characters and a slash each make 606 characters; the four-letter
    // file name brings the stem to 610. The length is spread over folders because file systems
    // limit a single name.
    for (int i = 0; i < 6; ++i) clipStem += std::string(100, static_cast<char>('a' + i)) + "/";
    // Copied before "coin" is appended, so both stems share the same folders.
    skeletalStem = clipStem + "hero";
    clipStem += "coin";
    writeClip(clipStem, players::kTestClip);
    // An action file without actions, and with no skeleton beside it, is enough for the kind
    // query. Only the clip is turned into a facade below.
    root.write("ANIMATION/" + skeletalStem + ".sp",
               testsupport::built("skeletalaction", R"({"actions": []})"));
    classes({clipStem, skeletalStem});
    ASSERT_GT(clipStem.size(), 600u);
    EXPECT_EQ(BaseAniPlayer::getPlayerType(idOf(0)), BaseAniPlayer::kPlayerClip);
    EXPECT_EQ(BaseAniPlayer::getPlayerType(idOf(1)), BaseAniPlayer::kPlayerSkeletal);
    AniPlayer* facade = AniPlayer::create(idOf(0));
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->getPlayerType(), BaseAniPlayer::kPlayerClip);
}

TEST_F(Facade, AClipMadeFromAStemTheSceneDataLacksHasClassMinusOne) {
    // The file exists but no class lists it, so a facade can be made while the lookup from stem to
    // class id finds nothing.
    writeClip("stray", players::kTestClip);
    // After the stem come the action, the sequence and the self-update flag; the last two are read
    // back below.
    AniPlayer* facade =
        AniPlayer::create(std::string("stray"), 1, 2, false, kx::AniPlayStateFrozen, kx::AniPlayTypeForward);
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->getPlayer()->getClassID(), -1);
    EXPECT_EQ(facade->getPlayer()->getSequenceID(), 2);
    EXPECT_FALSE(facade->getPlayer()->isSelfUpdate());
}

TEST_F(Facade, AResetToTheSameKindKeepsThePlayer) {
    AniPlayer* facade = AniPlayer::create(idOf(kClip));
    scene->addChild(facade);
    BaseAniPlayer* clip = facade->getPlayer();
    // Same class, other action: the change is visible as soon as the call returns.
    facade->resetAnimation(idOf(kClip, 3));
    EXPECT_EQ(facade->getPlayer(), clip);
    EXPECT_EQ(clip->getActionID(), 3);

    // Other clip data: the same player, switched at the start of the next frame.
    auto* player = static_cast<kx::ClipAniPlayer*>(clip);
    // Holding the old data keeps its address in use, so the later pointer comparison cannot be
    // fooled by new data placed at the same spot.
    const std::shared_ptr<kx::AnimationData> before = player->getAnimationData();
    // "both" also has an action file, but the clip wins, so the kind stays the same and only the
    // data changes. Until the next frame the player must go on with the old data.
    facade->resetAnimation(idOf(kBoth, 1));
    EXPECT_EQ(player->getAnimationData(), before);
    engine::testing::step(1);
    EXPECT_EQ(facade->getPlayer(), clip);
    EXPECT_NE(player->getAnimationData(), before);
    EXPECT_EQ(player->getClassID(), kBoth);
    EXPECT_EQ(player->getActionID(), 1);

    AniPlayer* skeletal = AniPlayer::create(idOf(kSkeletal));
    scene->addChild(skeletal);
    BaseAniPlayer* spine = skeletal->getPlayer();
    // The skeletal player takes a new action of its own class at once, like the clip.
    skeletal->resetAnimation(idOf(kSkeletal, 1));
    EXPECT_EQ(skeletal->getPlayer(), spine);
    EXPECT_EQ(spine->getActionID(), 1);
}

TEST_F(Facade, AResetToTheOtherKindHidesTheOldPlayerUntilTheNextFrame) {
    AniPlayer* facade = AniPlayer::create(idOf(kClip));
    scene->addChild(facade);
    BaseAniPlayer* old = facade->getPlayer();
    // The new player is in place when the call returns, while the old one is only hidden. For the
    // rest of this frame the facade therefore has two children, and code that walks them must
    // expect that.
    facade->resetAnimation(idOf(kSkeletal));
    ASSERT_NE(facade->getPlayer(), nullptr);
    EXPECT_NE(facade->getPlayer(), old);
    EXPECT_EQ(facade->getPlayerType(), BaseAniPlayer::kPlayerSkeletal);
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(old->getParent(), facade) << "removed in the next frame, not inside the call";
    EXPECT_EQ(facade->getChildrenCount(), 2u);
    engine::testing::step(1);
    ASSERT_EQ(facade->getChildrenCount(), 1u);
    EXPECT_EQ(facade->getChildren().front(), facade->getPlayer());

    // And back.
    BaseAniPlayer* spine = facade->getPlayer();
    // The clip of "both" takes precedence over its action file, so this is again a change of kind.
    facade->resetAnimation(idOf(kBoth));
    EXPECT_EQ(facade->getPlayerType(), BaseAniPlayer::kPlayerClip);
    EXPECT_FALSE(spine->isVisible());
    engine::testing::step(1);
    EXPECT_EQ(facade->getChildrenCount(), 1u);
}

// The queued removal keeps the old player alive on its own: a facade
// released before the next frame leaves nothing dangling.
TEST_F(Facade, TheQueuedRemovalHoldsTheOldPlayer) {
    AniPlayer* facade = AniPlayer::create(idOf(kClip));
    // The test needs a reference of its own, as the step below drops the one held by the pool.
    facade->retain();
    engine::testing::step(1);  // the autorelease pool lets go of it
    // A weak reference watches the old player without keeping it alive.
    std::weak_ptr<void> old = facade->getPlayer()->lifeToken();
    facade->resetAnimation(idOf(kSkeletal));
    // Drops the test's reference to the facade, which must not be touched from here on. The old
    // player may outlive it only until the queued removal has run.
    facade->release();
    EXPECT_FALSE(old.expired()) << "held by the queued removal";
    engine::testing::step(1);
    EXPECT_TRUE(old.expired());
}

// A facade can lose its player after creation, although create() never returns one without. Calls
// on it must then be harmless, and the getters fall back to null, 0 or white.
TEST_F(Facade, WithoutAPlayerEveryCallDoesNothing) {
    AniPlayer* facade = AniPlayer::create(idOf(kClip));
    scene->addChild(facade);
    // No files means no new player, yet the old clip remains a child until the next frame; the
    // child count is checked only after the step further down.
    facade->resetAnimation(idOf(kNothing));
    EXPECT_EQ(facade->getPlayer(), nullptr);
    EXPECT_EQ(facade->getPlayerType(), 0);
    EXPECT_EQ(facade->getColor(), engine::Color3B::WHITE);
    facade->setColor(engine::Color3B(1, 2, 3));
    // The colour set above is not remembered: the facade passes it to a player, and there is none.
    EXPECT_EQ(facade->getColor(), engine::Color3B::WHITE);
    facade->setPlayOverFunction([](void*) {});
    facade->setEventNameListener([](const char*) {});
    facade->setCustomBlendFunc(engine::BlendFunc::ADDITIVE);
    facade->setCheckI18nFunc([](const std::string& s) { return s; }, "en");
    facade->update(1.0f / 60);
    EXPECT_EQ(facade->clone(false), nullptr);
    facade->resetAnimation(idOf(kUnknown));
    EXPECT_EQ(facade->getPlayer(), nullptr);
    engine::testing::step(1);
    EXPECT_EQ(facade->getChildrenCount(), 0u);

    // A reset to an animation with files makes one again.
    facade->resetAnimation(idOf(kSkeletal));
    ASSERT_NE(facade->getPlayer(), nullptr);
    EXPECT_EQ(facade->getPlayer()->getParent(), facade);
}

TEST_F(Facade, CallsReachThePlayer) {
    // Plays once, so that the end of the animation is reached and the callback has something to
    // report.
    AniPlayer* clip = AniPlayer::create(idOf(kClip, 0, kx::AniPlayStateOnce));
    scene->addChild(clip);
    int overs = 0;
    clip->setPlayOverFunction([&](void*) { ++overs; });
    ASSERT_TRUE(clip->getPlayer()->getPlayOverFunction());
    clip->setCustomBlendFunc(engine::BlendFunc::ADDITIVE);
    EXPECT_TRUE(clip->getPlayer()->isCustomBlend());
    EXPECT_EQ(clip->getPlayer()->getCustomBlendFunc(), engine::BlendFunc::ADDITIVE);
    clip->setColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(clip->getColor(), engine::Color3B(10, 20, 30));
    clip->setCheckI18nFunc([](const std::string& s) { return s == "a" ? std::string("a!") : s; }, "en");
    ASSERT_TRUE(clip->getPlayer()->getI18nFunc());
    EXPECT_EQ(clip->getPlayer()->getI18nFunc()("a"), "a!");
    // Three frames are enough for the clip to end, and the callback must not fire again in the
    // frames after that.
    engine::testing::step(3);
    EXPECT_EQ(overs, 1);

    AniPlayer* skeletal = AniPlayer::create(idOf(kSkeletal));
    scene->addChild(skeletal);
    skeletal->setColor(engine::Color3B(40, 50, 60));
    EXPECT_EQ(skeletal->getColor(), engine::Color3B(40, 50, 60)) << "the skeleton's colour";
    auto* spine = static_cast<kx::SpineAniPlayer*>(skeletal->getPlayer());
    ASSERT_NE(spine->getSkeleton(), nullptr);
    // A skeletal player uses the language name to choose a skin, which works even with a null
    // function.
    skeletal->setCheckI18nFunc(nullptr, "fr");
    EXPECT_EQ(spine->getSkeleton()->getSkin(), "fr");
    skeletal->setCheckI18nFunc(nullptr, "");
    EXPECT_EQ(spine->getSkeleton()->getSkin(), "fr") << "an empty name changes nothing";
}

TEST_F(Facade, AFacadeCloneCopiesScaleAndRotation) {
    AniPlayer* facade = AniPlayer::create(idOf(kClip, 1));
    // Scale x and y differ so that a swapped copy would show.
    facade->setScaleX(2);
    facade->setScaleY(3);
    facade->setRotation(45);
    AniPlayer* copy = facade->clone(true);
    ASSERT_NE(copy, nullptr);
    // The copy owns a player of its own, so changing one facade's animation leaves the other's
    // player alone.
    EXPECT_NE(copy->getPlayer(), facade->getPlayer());
    EXPECT_EQ(copy->getPlayer()->getActionID(), 1);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 2);
    EXPECT_FLOAT_EQ(copy->getScaleY(), 3);
    EXPECT_FLOAT_EQ(copy->getRotation(), 45);
}

TEST_F(Facade, AClipCloneKeepsPositionFlipAndSuits) {
    // Action, play state, direction and sequence are all chosen here so that the copy can be
    // checked against each.
    kx::ClipAniPlayer* p = player(1, kx::AniPlayStateOnce, kx::AniPlayTypeBackward, 1);
    p->setFlippedX(true);
    p->setSuitChange(0, 0);
    p->setScale(1.5f);
    p->setRotation(10);
    auto* copy = static_cast<kx::ClipAniPlayer*>(p->clone(false));
    ASSERT_NE(copy, nullptr);
    // The clip data is shared between the two players, not duplicated.
    EXPECT_EQ(copy->getAnimationData(), p->getAnimationData());
    EXPECT_EQ(copy->getActionID(), 1);
    EXPECT_EQ(copy->getSequenceID(), 1);
    EXPECT_EQ(copy->getPlayState(), kx::AniPlayStateOnce);
    EXPECT_EQ(copy->getPlayType(), kx::AniPlayTypeBackward);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_FALSE(copy->isSelfUpdate());
    EXPECT_EQ(copy->getSuitChangeID(0), 0);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(copy->getRotation(), 10);
    // The sprites of the copy exist already, without a frame having run.
    EXPECT_EQ(copy->getElementSprites().size(), 2u);
}

// A clip switched to other data whose player is gone by the next frame does
// nothing then.
TEST_F(Facade, AClipDataSwitchIsDroppedWithItsPlayer) {
    kx::ClipAniPlayer* p = kx::ClipAniPlayer::create(idOf(kClip));
    // Keeps the player past the step, which drains the autorelease pool; release() below then
    // drops the last reference while the switch is still queued.
    p->retain();
    engine::testing::step(1);
    p->resetAnimation(idOf(kBoth));
    p->release();
    engine::testing::step(1);  // the queued switch finds no player
    // There is no player left to inspect, so reaching this line is the result.
    SUCCEED();
}

TEST_F(Facade, TheCommonHelperInstallsTheLanguageHook) {
    kx::AniPlayer* clip = CommonTools::createAniPlayer(idOf(kClip));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->getPlayer()->getI18nFunc());
    // Compared with what the language manager answers at this moment, so the test holds for
    // whichever language is current.
    EXPECT_EQ(
        clip->getPlayer()->getI18nFunc()("vfs/a.png"),
        kx::SingletonT<kx::MultiLanguageManager>::getInstance()->getCurrentLanguageFontPath("vfs/a.png"));
    // Without a player there is nothing to install the hook on, and the helper passes the null on
    // to its caller.
    EXPECT_EQ(CommonTools::createAniPlayer(idOf(kNothing)), nullptr);
    EXPECT_NE(CommonTools::createAniPlayer(idOf(kSkeletal)), nullptr);
}

}  // namespace

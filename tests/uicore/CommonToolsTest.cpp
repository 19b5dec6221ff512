// The game's small UI and effect helpers on a real scene: screen shake,
// delayed calls and game actions, pop-ups, bubbles, nickname cuts, the tap
// particle and the coin flight.
#include <climits>

#include "app/CommonTools.h"
#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Layer.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

using engine::Node;
using engine::Vec2;

kx::ExtendParticleDataManager* particles() {
    return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
}
kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

class CommonToolsTest : public UICoreTest {
protected:
    // The audio engine and the sound manager outlive a test, so both are emptied here as well as
    // in TearDown. Otherwise the play counts checked by the coin tests could start above 0.
    void SetUp() override {
        engine::AudioEngine::end();
        UICoreTest::SetUp();
        sound()->clear();
        // The scene holds the node once it is added. Its position (100, 200) is the home that the
        // shake tests measure from, and it is off the origin so that an offset written as an
        // absolute position would show.
        node = Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
    }
    void TearDown() override {
        particles()->clear();
        CommonTools::formNameStack.clear();
        sound()->clear();
        engine::AudioEngine::end();
        UICoreTest::TearDown();
    }

    // The three groups the helpers name, as records without layers.
    void withParticleGroups() {
        // The built bytes stay in a named local so that their memory lasts for as long as the
        // stream reads from it.
        const testsupport::Bytes bytes = testsupport::built(
            "particle",
            R"({"groups": [{"name": "coin_rotate_01"}, {"name": "coin_get"}, {"name": "click_click"}]})");
        kx::InputStream s(bytes.data(), bytes.size());
        // A failed ASSERT in a helper only leaves the helper. The calling test goes on, so its
        // later checks fail too.
        ASSERT_TRUE(particles()->initWithStream(s, "ParticleEx/particle.bin"));
    }

    Node* node = nullptr;
};

// --- shake ---------------------------------------------------------------------------

struct ShakeCase {
    // Passed straight to shakeNode. The offsets below are relative to the node's home, not scene
    // positions.
    float strength;
    std::vector<Vec2> offsets;  // of the first five frames, from seed 7
};

TEST_F(CommonToolsTest, ShakeOffsetsFollowTheSeededGeneratorAndTheNodeComesHome) {
    // The lists pin the exact random sequence, so any change to the order or number of random
    // draws per frame changes them, even if the shake still looks the same.
    const std::vector<ShakeCase> cases = {
        {3.0f, {{5, 2}, {-7, 12}, {8, 8}, {3, 11}, {4, 7}}},
        // Below 1/3 both spans would be 0: one point each way instead.
        {0.2f, {{1, 1}, {-1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {0.0f, {{1, 1}, {-1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.strength);
        // Each case seeds again. Without it the second case would go on from where the first left
        // the generator, and its list would depend on the cases before it.
        engine::seedRandom(7);
        node->setScale(2.0f);
        // At 60 frames a second 0.1 s is six frames: five show an offset and the sixth puts the
        // node back.
        CommonTools::shakeNode(node, 0.1f, 0.0f, 0.0f, c.strength);
        for (const Vec2& offset : c.offsets) {
            et::step(1);
            EXPECT_EQ(node->getPosition(), Vec2(100, 200) + offset);
        }
        et::step(1);  // 0.1 s
        EXPECT_EQ(node->getPosition(), Vec2(100, 200));
        // The scale was set to 2 before the shake, so a reset to a plain 1 at the end would be
        // caught.
        EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        // The key has to be free again, because a shake that starts while another is scheduled
        // takes over the old home instead of reading the node's position.
        EXPECT_FALSE(node->isScheduled(CommonTools::kShakeKey));
    }
}

TEST_F(CommonToolsTest, ShakeStaysWithinItsSpansAndTurnsYOnlyWithX) {
    engine::seedRandom(11);
    // The shake lasts 10 s and the loop runs 300 frames, or 5 s, so the end, where the offset is
    // 0, is never reached. Strength 2 gives a span of 6 for x and 8 for y.
    CommonTools::shakeNode(node, 10.0f, 0.0f, 0.0f, 2.0f);
    int bothNegative = 0;
    for (int frame = 0; frame < 300; ++frame) {
        et::step(1);
        const Vec2 d = node->getPosition() - Vec2(100, 200);
        // The lower bound matters as much as the upper one: a frame with no offset on either axis
        // would look like a pause in the shake.
        ASSERT_GE(std::abs(d.x), 1);
        ASSERT_LE(std::abs(d.x), 6);
        ASSERT_GE(std::abs(d.y), 1);
        ASSERT_LE(std::abs(d.y), 8);
        // This leaves three sign pairs: both positive, x alone negative, or both negative. A
        // negative y with a positive x stops the test.
        if (d.y < 0) {
            ASSERT_LT(d.x, 0) << "y turns only when x has";
            ++bothNegative;
        }
    }
    // Without this the check in the loop would also pass if y never turned at all.
    EXPECT_GT(bothNegative, 0);
}

TEST_F(CommonToolsTest, ASecondShakeKeepsTheFirstHomeAndStartsItsTimeAfresh) {
    node->setScale(1.5f);
    // 0.3 s is 18 frames, so on its own this shake would end 13 frames after the second one
    // starts.
    CommonTools::shakeNode(node, 0.3f, 0.0f, 0.0f, 3.0f);
    et::step(5);
    ASSERT_NE(node->getPosition(), Vec2(100, 200));
    node->setScale(4.0f);  // changed while shaking
    CommonTools::shakeNode(node, 0.3f, 0.0f, 0.0f, 3.0f);
    // The shake still running after 17 frames proves that the second call restarted the clock and
    // did not just join the first shake.
    et::step(17);  // 0.3 s after the second start, less a frame
    EXPECT_TRUE(node->isScheduled(CommonTools::kShakeKey));
    et::step(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200)) << "home is where the first shake found the node";
    // The scale of 4 set in mid-shake is lost: the end restores the 1.5 saved by the first call,
    // as it does with the position.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);

    // Once a shake has ended, the next one starts from where the node is.
    node->setPosition(50, 50);
    // If the old home were kept past the end of a shake, the node would jump back to (100, 200)
    // here.
    CommonTools::shakeNode(node, 0.1f, 0.0f, 0.0f, 1.0f);
    et::step(6);
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
}

TEST_F(CommonToolsTest, ShakeWaitsForItsDelayAndCountsItInTheDuration) {
    // The end comes at delay plus duration: 0.5 + 0.1 s, or frame 36. The node stands still for 29
    // frames and shows its first offset on frame 30.
    CommonTools::shakeNode(node, 0.1f, 0.5f, 0.0f, 3.0f);
    et::step(29);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    et::step(1);  // 0.5 s
    // No seed is needed, since an offset is at least 1 on both axes whatever the generator gives.
    EXPECT_NE(node->getPosition(), Vec2(100, 200));
    et::step(6);  // 0.6 s
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    EXPECT_FALSE(node->isScheduled(CommonTools::kShakeKey));
    CommonTools::shakeNode(nullptr, 0.1f, 0.0f, 0.0f, 3.0f);  // nothing
}

// --- actions, pop-ups, bubbles -----------------------------------------------------------

TEST_F(CommonToolsTest, DelayedCallsAndGameActionsRunOnTheNode) {
    int calls = 0;
    // 0.5 s is 30 frames, so the call is due on the 30th step and not on the 29th.
    CommonTools::delayTimeDo(node, 0.5f, [&] { ++calls; });
    CommonTools::runAction(node, 0);  // the 1 s delay of the test library, untagged
    // The delayed call is itself an action on the node and counts beside the game action. Stopping
    // all actions of the node would therefore drop the call as well.
    ASSERT_EQ(node->getNumberOfRunningActions(), 2u);
    et::step(29);
    EXPECT_EQ(calls, 0);
    et::step(1);
    EXPECT_EQ(calls, 1);
    et::step(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    CommonTools::delayTimeDo(nullptr, 0.5f, [&] { ++calls; });
    CommonTools::runAction(nullptr, 0);
}

TEST_F(CommonToolsTest, ABubbleRunsItsActionOrElseShowsItself) {
    // The node starts hidden so that its visibility tells which way was taken: an action that runs
    // leaves it hidden, while the fallback shows it.
    node->setVisible(false);
    CommonTools::popBubble(node, 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // An id that exists but yields no action must be treated like an unknown one, or the bubble
    // would stay hidden for good.
    CommonTools::popBubble(node, 2);  // builds nothing
    EXPECT_TRUE(node->isVisible());
    node->setVisible(false);
    CommonTools::popBubble(node, 99);  // no such action
    EXPECT_TRUE(node->isVisible());
    CommonTools::popBubble(nullptr, 0);
}

TEST_F(CommonToolsTest, RemovePopUpClosesThePopUpOfThatName) {
    loadUI(R"([{"name": "pop", "elements": [{"name": "pop", "rect": [0, 0, 720, 1280]},
                                           {"name": "box", "rect": [0, 0, 10, 10]}]}])",
           R"([{"name": "pop", "controls": [{"element": "box", "type": "T0"}]}])");
    ASSERT_NE(ui()->popUpFormByName("pop", false), nullptr);
    // A name that matches no open form must leave the others alone.
    CommonTools::removePopUp("other");
    EXPECT_TRUE(ui()->isPopUpFormExit("pop"));
    CommonTools::removePopUp("pop");
    EXPECT_FALSE(ui()->isPopUpFormExit());
}

TEST_F(CommonToolsTest, StubsAndTheLanguageFallBack) {
    CommonTools::showNetLoading("wait");
    // Showing the loading sign does not make this true, so no code may wait for it to change.
    EXPECT_FALSE(CommonTools::hasNetLoading());
    CommonTools::removeNetLoading();
    bool called = false;
    // Both callbacks set the same flag, so one check shows that neither success nor failure is
    // reported. A caller must not rely on either to go on.
    CommonTools::login([&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called);
    // An unknown key comes back as the text itself.
    EXPECT_EQ(CommonTools::toMultiString("no_such_key"), "no_such_key");
    CommonTools::formNameStack.push_back("a");
    EXPECT_EQ(CommonTools::formNameStack.size(), 1u);
}

// --- nickname --------------------------------------------------------------------------------

TEST_F(CommonToolsTest, NickNamesAreCutAtTheLastWholeCharacterWithinNineBytes) {
    // The name field goes into the failure message to tell the rows apart.
    struct Case {
        const char* name;
        std::string in, out;
    };
    // The limit counts bytes, not characters. In "ab" plus three 3-byte characters, the third
    // covers bytes 9 to 11, so the cut falls back to byte 8. With "abc" in front the second
    // character ends exactly at 9 and stays. Twelve continuation bytes offer no character start to
    // fall back to, so the cut is made at 9. In new rows, a digit or a letter from a to f directly
    // after a hex escape would be read as part of it.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"nine bytes", "abcdefghi", "abcdefghi"},
        {"ten bytes", "abcdefghij", "abcdefghi..."},
        {"a three-byte character across byte 9", "ab\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",
         "ab\xE4\xB8\xAD\xE6\x96\x87..."},
        {"a character ending at byte 9", "abc\xE4\xB8\xAD\xE6\x96\x87x", "abc\xE4\xB8\xAD\xE6\x96\x87..."},
        {"a two-byte character across byte 9", "abcdefgh\xC3\xA9x", "abcdefgh..."},
        {"a four-byte character across byte 9", "abcdef\xF0\x9F\x98\x80x", "abcdef..."},
        {"no UTF-8 at all", std::string(12, '\x80'), std::string(9, '\x80') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonTools::subNickName(c.in), c.out) << c.name;
    // The dots come on top of the nine bytes, so a ten-byte name grows to 12. Anything that stores
    // the result must allow for that.
    EXPECT_EQ(CommonTools::subNickName("abcdefghij").size(), 12u);
}

// --- tap particle -------------------------------------------------------------------------------

TEST_F(CommonToolsTest, TheTapLayerAddsAParticleAtEveryTouchAndLetsTheTouchThrough) {
    // Counts the touches that reach a listener beneath the tap layer. It would stay at 0 if the
    // layer swallowed them.
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    // Without the particle runtime the touch adds nothing.
    engine::Layer* bare = CommonTools::addScreenTouchParticle(scene, nullptr);
    ASSERT_NE(bare, nullptr);
    // The highest possible order keeps the particles above everything else in the scene.
    EXPECT_EQ(bare->getLocalZOrder(), INT_MAX);
    et::tap(Vec2(50, 60));
    EXPECT_TRUE(bare->getChildren().empty());
    EXPECT_EQ(below, 1);
    // Removed before the groups are loaded, or this layer would answer the later taps as well.
    bare->removeFromParent();

    withParticleGroups();
    engine::Layer* layer = CommonTools::addScreenTouchParticle(scene, nullptr);
    et::tap(Vec2(50, 60));
    et::tap(Vec2(300, 400));
    ASSERT_EQ(layer->getChildren().size(), 2u);
    EXPECT_EQ(layer->getChildren()[0]->getName(), "click_click");
    EXPECT_EQ(layer->getChildren()[0]->getPosition(), Vec2(50, 60));
    EXPECT_EQ(layer->getChildren()[1]->getPosition(), Vec2(300, 400));
    // One tap on the bare layer and two on the second: every one of them reached the listener
    // below.
    EXPECT_EQ(below, 3);
    EXPECT_EQ(CommonTools::addScreenTouchParticle(nullptr, nullptr), nullptr);
}

// --- coin flight ---------------------------------------------------------------------------------

TEST_F(CommonToolsTest, ACoinShowsAfterItsDelayFliesToItsTargetAndEndsWithItsBurst) {
    withParticleGroups();
    int done = 0;
    // The start is the first point plus the offset, (100, 100) + (10, 10). The whole flight takes
    // the 0.2 s delay, a fixed 0.3 s and the 0.5 s passed in, so 60 frames.
    CommonTools::coinFly(node, 0.2f, Vec2(100, 100), Vec2(300, 500), Vec2(10, 10), 0.5f, [&] { ++done; });
    Node* coin = node->getChildByName("coin_rotate_01");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(coin->getPosition(), Vec2(110, 110));
    // The coin exists from the start and is only hidden during its delay, so it can be found by
    // name at once.
    EXPECT_FALSE(coin->isVisible());
    et::step(12);  // 0.2 s
    EXPECT_TRUE(coin->isVisible());
    et::step(47);  // 0.2 + 0.3 + 0.5 s, less a frame
    EXPECT_EQ(done, 0);
    // The sound belongs to the arrival, not to the start of the flight.
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/coin_get.mp3"), 0);
    et::step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->getChildByName("coin_rotate_01"), nullptr);
    Node* burst = node->getChildByName("coin_get");
    ASSERT_NE(burst, nullptr);
    // The burst sits at the bare target. The offset applies to the start only, or this would be
    // (310, 510).
    EXPECT_EQ(burst->getPosition(), Vec2(300, 500));
    EXPECT_EQ(burst->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/coin_get.mp3"), 1);
}

TEST_F(CommonToolsTest, ACoinWithoutItsGroupStillEndsWithDoneAndAnEmptyDoneIsNotCalled) {
    int done = 0;
    // The done call must not depend on the particle data, since a caller may wait for it to go on.
    // The timing is the same 60 frames as with a real coin.
    CommonTools::coinFly(node, 0.2f, Vec2(100, 100), Vec2(300, 500), Vec2(0, 0), 0.5f, [&] { ++done; });
    ASSERT_EQ(node->getChildren().size(), 1u) << "a stand-in carries the timing";
    et::step(59);
    EXPECT_EQ(done, 0);
    et::step(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(node->getChildren().empty());
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/coin_get.mp3"), 1);

    // Calling an empty std::function throws, so the end of the flight has to test it first. The
    // flight takes 0.3 + 0.1 s, or 24 frames, and 30 steps see it through.
    CommonTools::coinFly(node, 0.0f, Vec2(0, 0), Vec2(10, 10), Vec2(0, 0), 0.1f, nullptr);
    et::step(30);
    EXPECT_TRUE(node->getChildren().empty());
    // With no node there is nothing to carry the timing, so done is never called and the count
    // stays at 1.
    CommonTools::coinFly(nullptr, 0.0f, Vec2(0, 0), Vec2(10, 10), Vec2(0, 0), 0.1f, [&] { ++done; });
    et::step(30);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace uicore_test

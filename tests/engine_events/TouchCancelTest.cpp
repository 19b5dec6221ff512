// Fingers down when the running scene changes or the application loses the
// screen are cancelled: their claimants hear of it, and the rest of the finger
// reaches nobody.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "EventsFixture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Transition.h"

namespace events_test {
namespace {

using engine::Director;
using engine::Scene;
using engine::Vec2;

const Vec2 kPoint(100, 200);

struct SwitchCase {
    const char* name;
    // Receives the scene to switch to and asks the Director for it in one of three ways: replace,
    // push or a fade.
    std::function<void(Scene*)> to;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SceneSwitchCancel : public EventsTest, public ::testing::WithParamInterface<SwitchCase> {};

// The new scene's listener exists before the switch, so it would be able to hear the old finger if
// the dispatcher still tracked it.
TEST_P(SceneSwitchCancel, ClaimedFingerIsCancelledAndItsEndReachesNobody) {
    onNode(addNode(), "old", true);
    Scene* next = Scene::create();
    onNode(addNode(next), "new", true);
    et::touchDown(kPoint);
    // Requests the switch while the finger is down; a frame is then stepped before the cancel is
    // checked.
    GetParam().to(next);
    et::step(1);
    EXPECT_EQ(log, (Log{"old:began", "old:cancelled"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);

    et::step(60);  // past any transition
    et::touchMove(kPoint);
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"old:began", "old:cancelled"})) << "the finger's moves and end are ignored";
    // A fresh down after the old finger was forgotten, so the pointer is free to begin again.
    et::touchDown(kPoint);
    EXPECT_EQ(log.back(), "new:began") << "a new finger reaches the new scene";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SceneSwitchCancel,
    ::testing::Values(SwitchCase{"Replace", [](Scene* s) { Director::getInstance()->replaceScene(s); }},
                      SwitchCase{"Push", [](Scene* s) { Director::getInstance()->pushScene(s); }},
                      SwitchCase{"Transition",
                                 [](Scene* s) {
                                     Director::getInstance()->replaceScene(
                                         engine::TransitionFade::create(0.5f, s));
                                 }}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// Stands in for a game and notes how many fingers the dispatcher still tracks at the moment its
// background handler runs.
class ProbeApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { touchesAtBackground = activeTouches(); }
    static size_t activeTouches() {
        return Director::getInstance()->getEventDispatcher()->getActiveTouchCount();
    }
    // Starts at a value the test cannot produce, so reading 0 later proves that the handler ran.
    size_t touchesAtBackground = 99;
};

// Two fingers, each claimed by the lower node and refused by the upper one. Both cancels go to the
// claimant alone, which gives four began entries and two cancelled ones.
TEST_F(EventsTest, GoingToTheBackgroundCancelsClaimedFingersFirst) {
    ProbeApp app;
    onNode(addNode(), "claims", true);
    onNode(addNode(), "refuses", false);
    et::touchDown(kPoint, 0);
    et::touchDown(kPoint + Vec2(50, 0), 1);
    app.enterBackground();
    EXPECT_EQ(app.touchesAtBackground, 0u) << "the game's handler runs with no finger down";
    EXPECT_EQ(log, (Log{"refuses:began", "claims:began", "refuses:began", "claims:began", "claims:cancelled",
                        "claims:cancelled"}));
    // Coming back must not revive a finger: lifting pointer 0 now adds nothing, and the log stays
    // at six entries.
    app.enterForeground();
    et::touchUp(kPoint, 0);
    EXPECT_EQ(log.size(), 6u);
}

}  // namespace
}  // namespace events_test

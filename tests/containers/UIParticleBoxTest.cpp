// The particle box: a group name beats a file of that name, the delays of a
// group and of an engine file, an empty box, and effects that removed
// themselves (the box then empty, showing and resetting it harmless).
#include "engine/particles/ParticleSystem.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/widgets/UIParticleBox.h"
#include "tests/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using kx::UIParticleBox;

// Emits 25 particles a second, for ever or for 0.2 s.
std::string plist(const char* duration) {
    // The duration goes in as text. "-1" emits without end; with "0.2" the last particle, living
    // 0.5 s, is gone after about 0.7 s.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>maxParticles</key><integer>25</integer>
    <key>particleLifespan</key><real>0.5</real>
    <key>startParticleSize</key><real>8</real>
    <key>duration</key><real>)") +
           duration + R"(</real>
    <key>textureFileName</key><string>ParticleEx/dot.png</string>
</dict></plist>
)";
}

const char* kForms = R"([{"name": "px", "elements": [
    {"name": "px", "rect": [0, 0, 720, 1280]},
    {"name": "group", "rect": [100, 100, 50, 50]}, {"name": "lategroup", "rect": [100, 200, 50, 50]},
    {"name": "file", "rect": [100, 300, 50, 50]}, {"name": "latefile", "rect": [100, 400, 50, 50]},
    {"name": "shortfile", "rect": [100, 500, 50, 50]}, {"name": "none", "rect": [100, 600, 50, 50]},
    {"name": "looping", "rect": [100, 700, 50, 50]}]}])";
// Slots: enter, out, delay, name, auto remove, position type.
const char* kControls = R"([{"name": "px", "controls": [
    {"element": "group", "type": "T17", "values": [-1, -1, 0.0, "click_click", 0, 0]},
    {"element": "lategroup", "type": "T17", "values": [-1, -1, 0.5, "coin_rotate_01", 0, 0]},
    {"element": "file", "type": "T17", "values": [3, 4, 0.0, "fx/ever.plist", 0, 1]},
    {"element": "latefile", "type": "T17", "values": [-1, -1, 0.5, "fx/ever.plist", 0, 2]},
    {"element": "shortfile", "type": "T17", "values": [-1, -1, 0.0, "fx/short.plist", 1, 0]},
    {"element": "none", "type": "T17", "values": [-1, -1, 0.0, "nothing.plist", 0, 0]},
    {"element": "looping", "type": "T17", "values": [-1, -1, 0.0, "coin_rotate_01", 0, 0]}]}])";

// Shows one form with seven particle boxes, each a different mix of group or file, delay and auto
// remove, and lets time pass to see when effects start, end or restart. SetUp must load the
// particle groups and write the files before the form is shown, because the boxes look their names
// up while they are built. Delays count from that moment, so each test's advances add up from
// there. A box holds a group, a single system or nothing, and the getter of the missing kind
// returns null.
class UIParticleBoxTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // The group data is read from the game's own assets; the search path has to be there
        // before initWithFile().
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        // The manager is a singleton, so it is emptied before loading here and again in TearDown,
        // and no groups pass from one test to the next.
        particles()->clear();
        particles()->initWithFile("ParticleEx/particle.bin");
        root.write("fx/ever.plist", plist("-1"));
        root.write("fx/short.plist", plist("0.2"));
        root.write("click_click", plist("-1"));  // a file of a group's name
        loadBoxes(kForms, kControls);
        form = show("px");
    }
    void TearDown() override {
        particles()->clear();
        ContainersTest::TearDown();
    }
    static kx::ExtendParticleDataManager* particles() {
        return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
    }
    UIParticleBox* box(const char* name) { return widget<UIParticleBox>(form, name); }
    UIBase* form = nullptr;
};

// SetUp wrote a valid effect file under the group's exact name, so both lookups could succeed. A
// group and no system shows which of them comes first.
TEST_F(UIParticleBoxTest, AGroupNameBeatsAFileOfThatName) {
    UIParticleBox* b = box("group");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getParticleGroup(), nullptr);
    EXPECT_EQ(b->getParticleSystem(), nullptr);
    EXPECT_EQ(b->getParticleGroup()->getParent(), b);
    EXPECT_EQ(b->getParticleGroup()->getPosition(), engine::Vec2());
}

// The delay is 0.5 s: at 0.4 s the group exists but is hidden, and at 0.6 s it is shown.
TEST_F(UIParticleBoxTest, ADelayedGroupShowsAndStartsWhenTheDelayEnds) {
    kx::ParticleGroup* group = box("lategroup")->getParticleGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isVisible());
    et::advance(0.4f);
    EXPECT_FALSE(group->isVisible());
    et::advance(0.2f);
    EXPECT_TRUE(group->isVisible());
    // All the layers have to start together at the end of the delay, not just the first.
    EXPECT_EQ(group->getRunningCount(), group->getLayerCount());
}

// Unlike a delayed group, a delayed file is not checked for being hidden but for paused emission.
// At 0.4 s it has no particles; at 0.7 s, 0.2 s past the delay, it has some.
TEST_F(UIParticleBoxTest, ADelayedFileExistsAtOnceButEmitsNothingUntilTheDelay) {
    engine::ParticleSystem* late = box("latefile")->getParticleSystem();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->isEmissionPaused());
    EXPECT_EQ(late->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    et::advance(0.4f);
    EXPECT_EQ(late->getParticleCount(), 0);
    // A control: the same file without a delay already has particles, so the zero above comes from
    // the delay and not from a broken effect.
    EXPECT_GT(box("file")->getParticleSystem()->getParticleCount(), 0);  // the undelayed one emits
    et::advance(0.3f);
    EXPECT_FALSE(late->isEmissionPaused());
    EXPECT_GT(late->getParticleCount(), 0);
    UIParticleBox* file = box("file");
    // The last slot picks the position type: 1 gives RELATIVE here, and 2 gave GROUPED for the
    // delayed file.
    EXPECT_EQ(file->getParticleSystem()->getPositionType(), engine::ParticleSystem::PositionType::RELATIVE);
    EXPECT_EQ(file->getEnterActionID(), 3);
    EXPECT_EQ(file->getOutActionID(), 4);
    EXPECT_FALSE(file->isAutoRemove());
}

TEST_F(UIParticleBoxTest, NeitherAGroupNorAFileLeavesAnEmptyBox) {
    UIParticleBox* none = box("none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getParticleGroup(), nullptr);
    EXPECT_EQ(none->getParticleSystem(), nullptr);
    EXPECT_EQ(none->getChildrenCount(), 0u);
    // Nothing is checked after these two calls; the test passes if they get by without an effect
    // to act on.
    none->reset();
    none->setVisible(true);
}

TEST_F(UIParticleBoxTest, EffectsThatRemovedThemselvesLeaveTheBoxEmptyAndShowingItHarmless) {
    UIParticleBox* group = box("group");
    UIParticleBox* shortFile = box("shortfile");
    EXPECT_TRUE(shortFile->isAutoRemove());
    ASSERT_NE(shortFile->getParticleSystem(), nullptr);
    // Well past the roughly 0.7 s that the short file needs to emit and fade.
    et::advance(2.0f);
    // The group went although its auto remove slot is 0. The getters must turn null when an effect
    // leaves, as a kept pointer would be used by the calls below.
    EXPECT_EQ(group->getParticleGroup(), nullptr);
    EXPECT_EQ(shortFile->getParticleSystem(), nullptr);
    group->setVisible(false);
    group->setVisible(true);
    shortFile->reset();
    EXPECT_EQ(group->getChildrenCount(), 0u);
}

// The two kinds restart by different calls: a group when its box is hidden and shown again, a file
// through reset().
TEST_F(UIParticleBoxTest, ShowingTheBoxRestartsItsGroupAndResetRestartsAFile) {
    kx::ParticleGroup* group = box("looping")->getParticleGroup();
    ASSERT_NE(group, nullptr);
    et::advance(0.5f);
    box("looping")->setVisible(false);
    box("looping")->setVisible(true);
    EXPECT_EQ(group->getRunningCount(), group->getLayerCount());
    engine::ParticleSystem* file = box("file")->getParticleSystem();
    et::advance(0.5f);
    // There must be particles first, or the zero after the reset would say nothing.
    ASSERT_GT(file->getParticleCount(), 0);
    box("file")->reset();
    // No time passes after the reset, so the old particles are cleared by the call itself, and the
    // system is active again at once.
    EXPECT_EQ(file->getParticleCount(), 0);
    EXPECT_TRUE(file->isActive());
}

}  // namespace
}  // namespace containers_test

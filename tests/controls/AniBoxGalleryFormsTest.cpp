// The sample pack's gallery forms of the animation box and the widgets on
// it, built from the pack's own files with the pack's clip and skeleton
// stems, and touched through the GL view; the animation gallery's particle
// boxes and video box besides.
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/VideoPlayer.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/widgets/CustomListView.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UICheckBoxGroup.h"
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"
#include "qorCore/widgets/UIParticleBox.h"
#include "qorCore/widgets/UISkillButton.h"
#include "qorCore/widgets/UIVideoPlayBox.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/UICoreFixture.h"

namespace controls_test {
namespace {

using namespace uicore_test;
using kx::AniPlayer;
using kx::UIAniBox;

// The pack supplies the forms, scene classes and pictures here, so these tests hold the pack's
// content and the widgets' creators to each other. Each test shows one gallery form, finds its
// elements by name and then drives frames and touches. The view is half the design size, and the
// taps are given as design points.
class AniBoxGalleryFormsTest : public UICoreTest {
protected:
    void SetUp() override {
        start(360, 640);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        usePackUI(true);
        // A fatal failure inside a called helper only leaves that helper, so SetUp has to look for
        // it and return itself.
        if (HasFatalFailure()) return;
        kx::CorvanActionCreater::init();
        // Gives the clip and skeleton stems their class ids. The button test looks one of them up
        // again by its stem.
        ASSERT_TRUE(sceneData()->initWithFile("Scene/scene.config"));
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        // The flag sits in a singleton that outlives the test, so its old value is kept before it
        // is changed.
        savedPacked = config->packedImage;
        config->packedImage = true;  // the pack's clip pictures are packed
    }
    // The changed state lives in singletons and would leak into the next test. The base class
    // takes its part down first, and only then are the scene classes, animation caches and
    // particle groups emptied.
    void TearDown() override {
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        UICoreTest::TearDown();
        sceneData()->clear();
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
        particles()->clear();
    }
    static kx::ExtendParticleDataManager* particles() {
        return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
    }
    static kx::SceneCommonDataManager* sceneData() {
        return kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
    }
    // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
    // A form that could not be built is reported with its name and comes back as null, so callers
    // check the result before using it.
    UIBase* show(const char* name) {
        UIBase* form = ui()->createFormByName(name, false);
        EXPECT_NE(form, nullptr) << name;
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }
    // The cast gives null for a missing element and for one of another widget type alike, so a
    // single null check in a test covers both its name and its type.
    template <class T>
    T* find(UIBase* form, const char* name) {
        return dynamic_cast<T*>(form->findChildByName(form->getFormName(), name));
    }
    bool savedPacked = false;
};

TEST_F(AniBoxGalleryFormsTest, TheAnimationGalleryPlaysClipsAndSkeletonsOfThePack) {
    // Opened before the form is built, so warnings logged during the build count in the last check
    // too.
    testsupport::LogCapture log;
    UIBase* form = show("gallery_anim");
    ASSERT_NE(form, nullptr);
    const struct {
        const char* name;
        int kind;
    } rows[] = {{"clip", kx::BaseAniPlayer::kPlayerClip},   {"skeleton", kx::BaseAniPlayer::kPlayerSkeletal},
                {"frozen", kx::BaseAniPlayer::kPlayerClip}, {"intro", kx::BaseAniPlayer::kPlayerSkeletal},
                {"mask", kx::BaseAniPlayer::kPlayerClip},   {"modal", kx::BaseAniPlayer::kPlayerClip}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UIAniBox* box = find<UIAniBox>(form, row.name);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->getAniPlayer(), nullptr);
        EXPECT_EQ(box->getAniPlayer()->getPlayerType(), row.kind);
        EXPECT_FLOAT_EQ(box->getAniPlayer()->getScaleX(), 3.0f);
    }
    // The box's AniPlayer wraps the player that really runs the clip. The frozen sequence is
    // already set here, before the first frame has been stepped.
    EXPECT_EQ(find<UIAniBox>(form, "frozen")->getAniPlayer()->getPlayer()->getSequenceID(), 2);
    EXPECT_EQ(find<UIAniBox>(form, "intro")->getPlayMode(), UIAniBox::kPlayThenLoopSecond);
    ASSERT_NE(find<UIAniBox>(form, "mask")->getMask(), nullptr);
    UIAniBox* modal = find<UIAniBox>(form, "modal");
    EXPECT_EQ(modal->getBoxTouchMode(), UIAniBox::kTouchModal);
    et::step(5);
    et::tap(engine::Vec2(100, 100));  // outside the modal box: its action runs
    // The count covers all actions on the box, so the test asks for at least one and not for an
    // exact number.
    EXPECT_GE(modal->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// The pack's particle groups are loaded as the boot loads them; the
// delayed box plays the pack's engine particle file.
TEST_F(AniBoxGalleryFormsTest, TheAnimationGalleryHoldsAGroupADelayedParticleFileAndAVideo) {
    // Starting from an empty manager proves that the group asserted below came from this file. It
    // is loaded before the form is shown because the box must hold its group right after that,
    // with no frame in between.
    particles()->clear();
    particles()->initWithFile("ParticleEx/particle.bin");
    ASSERT_NE(particles()->getParticleGroupEditorData("coin_rotate_01"), nullptr);
    testsupport::LogCapture log;
    UIBase* form = show("gallery_anim");
    ASSERT_NE(form, nullptr);

    auto* group = find<kx::UIParticleBox>(form, "particle_group");
    ASSERT_NE(group, nullptr);
    // A particle box holds a group or a particle system: this one has only the group, and the file
    // box below has only the system.
    ASSERT_NE(group->getParticleGroup(), nullptr);
    EXPECT_EQ(group->getParticleSystem(), nullptr);
    EXPECT_EQ(group->getParticleGroup()->getParent(), group);

    auto* file = find<kx::UIParticleBox>(form, "particle_file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getParticleGroup(), nullptr);
    engine::ParticleSystem* system = file->getParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getPositionType(), engine::ParticleSystem::PositionType::RELATIVE);
    EXPECT_FALSE(file->isAutoRemove());
    // Held back for half a second: nothing emitted, then it plays.
    EXPECT_TRUE(system->isEmissionPaused());
    // 0.45 s stops just short of the half second, and the further 0.1 s brings the total to 0.55
    // s, just past it.
    et::advance(0.45f);
    EXPECT_TRUE(system->isEmissionPaused());
    EXPECT_EQ(system->getParticleCount(), 0);
    et::advance(0.1f);
    EXPECT_FALSE(system->isEmissionPaused());
    // The end of the pause alone creates no particles, so a few frames run before they are
    // counted.
    et::step(6);
    EXPECT_GT(system->getParticleCount(), 0);
    // The delay pauses and resumes one system; it does not build a second one when the time is up.
    EXPECT_EQ(file->getParticleSystem(), system);

    auto* video = find<kx::UIVideoPlayBox>(form, "video");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->getPlayer(), nullptr);
    EXPECT_EQ(video->getSourceType(), kx::UIVideoPlayBox::kSourceURL);
    EXPECT_EQ(video->getPlayer()->getURL(), video->getSource());
    EXPECT_TRUE(video->isLoop());
    // The video box has entered itself in the shared cache by the time the form is up.
    EXPECT_TRUE(kx::UIVideoPlayBoxCache::getInstance()->contains(video));
    EXPECT_EQ(video->getPlayer()->getContentSize(), video->getContentSize());
    EXPECT_TRUE(video->getPlayer()->isPlaying());  // a loop plays on past each end
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(AniBoxGalleryFormsTest, TheButtonGalleryHoldsItsButtonsGroupsAndSkillButton) {
    testsupport::LogCapture log;
    UIBase* form = show("gallery_buttons");
    ASSERT_NE(form, nullptr);
    // The digit in the element's name is also the press look mode it must have, so one loop covers
    // modes 0 to 2.
    for (int mode = 0; mode < 3; ++mode) {
        const std::string name = "btn_mode" + std::to_string(mode);
        auto* b = find<kx::UIButton>(form, name.c_str());
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->getPressLookMode(), mode);
        EXPECT_EQ(b->getClickActionID(), 9);
        ASSERT_NE(b->getAniPlayer(), nullptr);
    }
    EXPECT_EQ(find<kx::UIButton>(form, "btn_mode0")->getPressActionID(), 2);
    EXPECT_EQ(find<kx::UIButton>(form, "btn_mode0")->getReleaseActionID(), 3);
    // Compared through the stem, so the test does not depend on the place of the class in the
    // pack's scene config.
    EXPECT_EQ(find<kx::UIButton>(form, "btn_mode1")->getPressedAnimation().classId,
              sceneData()->getClassIDByAniFileName("item_box"));
    ASSERT_NE(find<kx::UICheckBoxGroup>(form, "radio"), nullptr);
    auto* tabs = find<kx::UIMultiLayerCheckBoxGroup>(form, "tabs");
    ASSERT_NE(tabs, nullptr);
    auto* skill = find<kx::UISkillButton>(form, "skill");
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(skill->getMaskPlayer(), nullptr);
    et::step(1);
    // The radio group of three keeps one checked; tab a starts its layer.
    EXPECT_EQ(find<kx::UICheckBoxGroup>(form, "radio")->getMemberBoxes().size(), 3u);
    ASSERT_NE(tabs->getLayer(0), nullptr);
    EXPECT_EQ(tabs->getLayer(0)->getFormName(), "gallery_layer_a");
    // Block positions count down from the top and design points count up, hence 1280 - y: a tab
    // 480 below the top is tapped at (520, 800).
    et::tap(engine::Vec2(520, 1280 - 480));  // tab b
    ASSERT_NE(tabs->getLayer(1), nullptr);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 1);
    et::tap(engine::Vec2(360, 1280 - 310));  // radio b
    EXPECT_TRUE(find<kx::UICheckBox>(form, "radio_b")->isChecked());
    // Checking b has to clear a, which no touch reached.
    EXPECT_FALSE(find<kx::UICheckBox>(form, "radio_a")->isChecked());
    // A click on the mode-0 button runs its release and click actions.
    int ends = 0;
    // The lambda holds a reference to a local, so no touch may reach this button after the test
    // body ends. It is set just before the tap, so the count is that of one click.
    find<kx::UIButton>(form, "btn_mode0")->setTouchEndCallback([&ends](UIBase*) { ++ends; });
    et::tap(engine::Vec2(140, 1280 - 120));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(AniBoxGalleryFormsTest, TheTabsGalleryPagesThroughFourTabs) {
    UIBase* form = show("gallery_tabs");
    ASSERT_NE(form, nullptr);
    auto* tabs = find<kx::UIDynamicCheckBoxGroup>(form, "tabs");
    ASSERT_NE(tabs, nullptr);
    et::step(1);
    ASSERT_EQ(tabs->getTabs().size(), 4u);
    const char* titles[] = {"Home", "Shop", "Bag", "Club"};
    // Tab order is fixed by the titles, and each tab must have its own page as well as its label,
    // icon and background.
    for (int i = 0; i < 4; ++i) {
        const auto* tab = tabs->getTabs()[i];
        ASSERT_NE(tab->label, nullptr) << i;
        EXPECT_EQ(tab->label->getString(), titles[i]);
        // Built from the form's hidden title record.
        EXPECT_EQ(tab->label->getTTFConfig().fontFilePath, "fonts/DejaVuSans.ttf");
        EXPECT_FLOAT_EQ(tab->label->getTTFConfig().fontSize, 22);
        EXPECT_NE(tab->icon, nullptr) << i;
        EXPECT_NE(tab->sprite->getTexture(), nullptr) << i;
        EXPECT_NE(tabs->getPage(i), nullptr) << i;
    }
    ASSERT_NE(tabs->getHighlight(), nullptr);
    ASSERT_EQ(tabs->getPageList()->getItemCount(), 4);
    // Tab 2: selected width 256, normal 128, centre 256 + 128 + 64 in the
    // row that starts at x 40; the bar's middle is 140 below the top.
    et::tap(engine::Vec2(40 + 448, 1280 - 140));
    // The first frame takes up the tap, and the half second lets the page list come to rest, since
    // the position compared below is an exact one.
    et::step(1);
    et::advance(0.5f);
    EXPECT_EQ(tabs->getSelectedTab(), 2);
    EXPECT_EQ(tabs->getShownPage(), 2);
    const engine::Vec2 centre(0.5f, 0.5f);
    // The list itself works out where page 2 belongs when centred, so the test needs no page width
    // of its own.
    EXPECT_EQ(tabs->getPageList()->getInnerContainerPosition(),
              tabs->getPageList()->getDestPositionByIndex(2, centre, centre));
}

}  // namespace
}  // namespace controls_test

/*
 * Boots the real application against a temporary asset root and checks what launch leaves behind:
 * the view, the resolution policy, the shared design size and the running preload scene. A test
 * first writes a config or presents a view if it needs one, then boots, then steps the director by
 * hand, so every boot step falls on a known frame. Director, file utilities and settings are
 * process-wide, so the fixture resets them around each test. The last test runs in a child
 * process, because it examines destruction at exit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/GameApplication.h"
#include "app/PreloadScene.h"
#include "app/RuntimeConfigManager.h"
#include "app/StartupConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Boots the game the way the platform glue does, on an asset root of the
// test's own making, and puts every process-wide piece back afterwards.
class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        // The process id keeps test processes running side by side out of each other's directory.
        root = fs::temp_directory_path() / ("launch-test-" + std::to_string(::getpid()));
        fs::create_directories(root);
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        savedAssetDirectory = engine::FileUtils::getInstance()->getAssetDirectory();
        engine::FileUtils::getInstance()->setSearchPaths({root.string()});
        engine::FileUtils::getInstance()->setAssetDirectory(root.string());
        *kx::SingletonT<StartupConfig>::getInstance() = StartupConfig();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = kx::GlobleConfig();
        // Kept by value, since defaultFrameSize() hands out a reference that TearDown assigns
        // through and a test may change in between.
        savedDefaultFrame = engine::GLView::defaultFrameSize();
    }
    void TearDown() override {
        applicationHolder().reset();
        engine::Director::reset();
        kx::SingletonT<kx::FileEncryptManager>::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        engine::FileUtils::getInstance()->setAssetDirectory(savedAssetDirectory);
        engine::GLView::defaultFrameSize() = savedDefaultFrame;
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // boot() reads it. Call this before boot().
    void writeConfig(const std::string& text) { std::ofstream(root / "startupConfig.json") << text; }
    // Call this before boot(): launch keeps a view that is already set and makes its own only when
    // there is none.
    void presentView(const char* name, float w, float h) {
        engine::Director::getInstance()->setOpenGLView(
            engine::GLView::createWithRect(name, engine::Rect(0, 0, w, h)));
    }
    // The checks are EXPECT because gtest's ASSERT macros return without a value and so can't be
    // used in a function that returns a pointer.
    engine::Application* boot() {
        engine_app_init(nullptr);
        engine::Application* app = engine::Application::getInstance();
        EXPECT_NE(app, nullptr);
        EXPECT_TRUE(app->launch());
        return app;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Gives null when no scene runs or the running one is of another class, so tests assert on it
    // before reading the step.
    qor::PreloadScene* preload() {
        return dynamic_cast<qor::PreloadScene*>(engine::Director::getInstance()->getRunningScene());
    }

    fs::path root;
    std::vector<std::string> savedRoots;
    std::string savedAssetDirectory;
    engine::Size savedDefaultFrame;
};

TEST_F(Launch, CreatesTheNamedViewAndRunsThePreloadScene) {
    // No view is presented here, so the one launch creates takes this size. At 1080 x 1920 a kept
    // width of 720 gives a height of 720 * 1920 / 1080 = 1280, the design size expected below.
    engine::GLView::setDefaultFrameSize(1080, 1920);
    boot();
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Marrowgate");
    // The comparison is exact, so the expected value is the float 1/60 widened to double; 1.0 / 60
    // computed in double differs in its last digits.
    EXPECT_EQ(director->getAnimationInterval(), static_cast<double>(1.0f / 60));
    EXPECT_EQ(kx::SingletonT<StartupConfig>::getInstance()->getResolutionType(), StartupConfig::RESOLUTION_0);
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);

    kx::GlobleConfig* globle = kx::SingletonT<kx::GlobleConfig>::getInstance();
    EXPECT_EQ(globle->designSize, engine::Size(720, 1280));
    EXPECT_EQ(globle->halfDesignSize, engine::Size(360, 640));
    EXPECT_TRUE(globle->packedImage);

    // The first scene takes over at the end of the first frame's updates, so
    // its first per-frame update runs in the second frame.
    frames(1);
    ASSERT_NE(preload(), nullptr);
    EXPECT_EQ(preload()->getStep(), 0);
    frames(1);
    EXPECT_EQ(preload()->getStep(), 1);
}

// One frame size and what launch must make of it. For 1536 x 2048 the height 1334 is kept and the
// width becomes 1334 * 1536 / 2048 = 1000.5, expected as 1001; for 1080 x 1728 it is 833.75,
// expected as 834. With the width kept, 1080 x 2160 gives 720 * 2 = 1440.
struct PolicyCase {
    float w, h;
    StartupConfig::ResolutonType cls;
    engine::ResolutionPolicy policy;
    engine::Size layout;  // 720 x 1334 asked: one side kept, the other follows the frame
};

class LaunchPolicy : public Launch, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(LaunchPolicy, KeepsAnExistingViewAndPicksThePolicyByAspect) {
    const PolicyCase& c = GetParam();
    writeConfig(R"({"designResolutionSize_w": 720, "designResolutionSize_h": 1334})");
    presentView("kept", c.w, c.h);
    // Remembered so that the check after boot can tell the same view object from a new one that
    // merely has the same name.
    engine::GLView* before = engine::Director::getInstance()->getOpenGLView();
    boot();
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view, before);
    EXPECT_EQ(view->getViewName(), "kept");
    EXPECT_EQ(kx::SingletonT<StartupConfig>::getInstance()->getResolutionType(), c.cls);
    EXPECT_EQ(view->getResolutionPolicy(), c.policy);
    EXPECT_EQ(kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize, c.layout)
        << "the layout shares the view's design size";
    EXPECT_EQ(view->getDesignResolutionSize(), c.layout);
    EXPECT_EQ(kx::SingletonT<kx::GlobleConfig>::getInstance()->editorDesignSize, engine::Size(720, 1334))
        << "alignment measures against the size the forms were made for";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LaunchPolicy,
    ::testing::Values(
        PolicyCase{
            1080, 2160, StartupConfig::RESOLUTION_2, engine::ResolutionPolicy::FIXED_WIDTH, {720, 1440}},
        PolicyCase{
            1536, 2048, StartupConfig::RESOLUTION_3, engine::ResolutionPolicy::FIXED_HEIGHT, {1001, 1334}},
        PolicyCase{
            1080, 1728, StartupConfig::RESOLUTION_1, engine::ResolutionPolicy::FIXED_HEIGHT, {834, 1334}},
        // Below every threshold: class 0 stays, fixed width.
        PolicyCase{
            1024, 1024, StartupConfig::RESOLUTION_0, engine::ResolutionPolicy::FIXED_WIDTH, {720, 720}}));

TEST_F(Launch, BadDesignSizeInTheFileNeverReachesTheView) {
    // Both values are unusable, a zero and a text, and each must fall back to its default, giving
    // 720 x 1280. The 9:16 frame keeps that height unchanged under fixed width.
    writeConfig(R"({"designResolutionSize_w": 0, "designResolutionSize_h": "tall"})");
    presentView("host", 1080, 1920);
    boot();
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize().width, 720);
    EXPECT_EQ(kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize, engine::Size(720, 1280));
}

TEST_F(Launch, BackgroundFreezesTheBootStepAndForegroundResumesIt) {
    presentView("host", 720, 1280);
    engine::Application* app = boot();
    // The first frame only brings the scene in; the other three run steps 0, 1 and 2, which leaves
    // the counter at 3.
    frames(4);
    ASSERT_NE(preload(), nullptr);
    EXPECT_EQ(preload()->getStep(), 3);
    app->enterBackground();
    // These frames still go through mainLoop, so a counter that stays at 3 shows the pause works
    // there and not just for want of frames.
    frames(5);
    EXPECT_EQ(preload()->getStep(), 3);
    app->enterForeground();
    frames(1);
    EXPECT_EQ(preload()->getStep(), 4);
}

// Without a cover scene to switch to, the last step leaves one line and the
// black preload scene stays; the steps after it run nothing.
TEST_F(Launch, StepsBeyondTheLastRunNothingAndTheSceneStays) {
    presentView("host", 720, 1280);
    boot();
    frames(4);  // steps 0 to 2: the scenes are registered
    ASSERT_NE(preload(), nullptr);
    ASSERT_EQ(preload()->getStep(), 3);
    kx::GameStateManager* states = kx::SingletonT<kx::GameStateManager>::getInstance();
    // An empty factory counts as none, so the step that switches to state 2 finds no scene. It has
    // to be set after step 2, which registers the scenes and would overwrite it.
    states->regiterGameState(2, nullptr);
    testsupport::LogCapture log;
    // Seventeen frames take the counter from 3 to 20, well past the last step, while the warning
    // below may appear only once.
    frames(17);
    qor::PreloadScene* scene = preload();
    // Runs before the assertions, because a failing ASSERT leaves the test at once and the empty
    // factory would stay in the shared manager.
    kx::SingletonT<qor::RuntimeConfigManager>::getInstance()->registerScenes();  // for the next boot
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getStep(), 20);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "no scene for game state 2"), 1) << log.all();
}

TEST_F(Launch, TheStepCounterStopsAtItsLargestValueInsteadOfWrapping) {
    presentView("host", 720, 1280);
    boot();
    frames(1);
    ASSERT_NE(preload(), nullptr);
    const int32_t last = std::numeric_limits<int32_t>::max();
    // Two below the wrap: the first frame brings the counter to the maximum, and the other two
    // must leave it there. One more increment would overflow a signed integer, which is undefined
    // behaviour.
    preload()->setStep(last - 1);
    frames(3);
    EXPECT_EQ(preload()->getStep(), last);
}

TEST_F(Launch, ASecondInitHookRunReplacesTheApplication) {
    engine_app_init(nullptr);
    engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(first, nullptr);
    // The holder builds the new object before it deletes the old one; the
    // new application must stay the current one afterwards.
    engine_app_init(nullptr);
    engine::Application* second = engine::Application::getInstance();
    EXPECT_NE(second, nullptr);
    // An old application that cleared the current pointer on its way out, without checking whose
    // it was, would leave null here while the holder still had the new one.
    EXPECT_EQ(second, applicationHolder().get());
    applicationHolder().reset();
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(Launch, GlContextAttributesAreHandedToTheView) {
    engine_app_init(nullptr);
    // Needs neither a launch nor a view: the attributes are read back through a static function of
    // GLView.
    engine::Application::getInstance()->initGLContextAttrs();
    engine::GLContextAttrs a = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

// Reports, from its destructor at exit, what the host state says then.
struct ExitProbe {
    ~ExitProbe() {
        const std::vector<std::string>& urls = engine::Application::getOpenedURLs();
        // The long URL does not fit inside the string object, so its text is on the heap and
        // printing it depends on the list still being alive.
        std::fprintf(stderr, "at exit: %s, application %s\n", urls.empty() ? "no URL" : urls.front().c_str(),
                     engine::Application::getInstance() ? "alive" : "gone");
    }
};

// The application's holder is a static deleted at exit, built before the
// engine's host state that the application's destructor reads; that state
// must still be whole when the holder goes, and after it. The probe is built
// first of all, so it goes last.
TEST(LaunchExit, TheApplicationHeldAtExitIsDeletedWhileTheHostStateLives) {
    // In this style the child starts the test program afresh and runs only this test, so its
    // statics are built in the order the body below sets and are not inherited from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with code 0 and its standard error matches the text, so a
    // crash during static destruction fails it too.
    EXPECT_EXIT(
        {
            static ExitProbe probe;
            engine_app_init(nullptr);
            engine::Application::getInstance()->openURL(
                "https://example.org/a-url-longer-than-inline-storage");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "at exit: https://example.org/a-url-longer-than-inline-storage, application gone");
}

}  // namespace

/*
 * Tests the application object that a host drives through launch, background, foreground and
 * resize calls, and the device records for vibration, brightness and keep-screen-on. A probe
 * subclass logs each handler call by name, so the tests compare whole call sequences. The
 * application instance, host language, host version, opened URLs, Director and device records are
 * shared by the process, so the fixtures reset what a test may have changed before the next one
 * runs.
 */
#include "engine/runtime/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/TempFiles.h"

namespace {

using engine::Application;
using engine::Device;
using engine::Director;
using engine::LanguageType;

// Records the order in which the host calls its handlers.
class ProbeApp : public Application {
public:
    // The result is chosen per object, so a failed launch can be played through without a second
    // subclass.
    explicit ProbeApp(bool launchResult = true) : _launchResult(launchResult) {}
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        return _launchResult;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void initGLContextAttrs() override { calls.push_back("attrs"); }
    std::vector<std::string> calls;

private:
    bool _launchResult;
};

class ApplicationTest : public ::testing::Test {
protected:
    // Runs after the test body, when a ProbeApp held as a local has already been destroyed, so no
    // application is left when the Director is reset.
    void TearDown() override {
        Application::clearOpenedURLs();
        Application::setHostLanguageCode("");
        Application::setHostVersion("");
        Director::reset();
    }
};

TEST_F(ApplicationTest, ReplacingApplicationSurvivesTheDestructionOfTheFirst) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    auto* first = new ProbeApp;
    EXPECT_EQ(Application::getInstance(), first);
    auto* second = new ProbeApp;  // built before the first is deleted, as a holder reset does
    EXPECT_EQ(Application::getInstance(), second);
    // The first object is no longer the current instance, so its destructor must leave the pointer
    // to the second one alone. Clearing it unconditionally would leave a running application
    // without an instance.
    delete first;
    EXPECT_EQ(Application::getInstance(), second);
    delete second;
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, DeletingTheNewestLeavesNoInstanceEvenIfAnOlderLives) {
    auto* older = new ProbeApp;
    auto* newer = new ProbeApp;
    // The current instance goes, and the pointer becomes null without falling back to the older
    // object: no list of earlier instances is kept.
    delete newer;
    EXPECT_EQ(Application::getInstance(), nullptr);
    delete older;
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, LaunchAsksForSurfaceAttributesFirstAndReportsTheHandlersResult) {
    // The probe is built inside the loop, so each turn starts with an empty call list. A false
    // result changes only what launch returns; both handlers still run, attributes first.
    for (bool result : {true, false}) {
        ProbeApp app(result);
        EXPECT_EQ(app.launch(), result);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launched"}));
    }
}

TEST_F(ApplicationTest, BackgroundAndForegroundReachTheHandlersOncePerChange) {
    ProbeApp app;
    // A new application counts as being in the foreground. Only a change of that state reaches a
    // handler, so five calls leave two entries.
    app.enterForeground();  // not in the background: nothing
    app.enterBackground();
    app.enterBackground();
    EXPECT_TRUE(app.isInBackground());
    app.enterForeground();
    app.enterForeground();
    EXPECT_FALSE(app.isInBackground());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ApplicationTest, AnimationIntervalGoesToTheDirector) {
    ProbeApp app;
    app.setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 30);
}

TEST_F(ApplicationTest, ScreenSizeChangeResizesTheViewFrame) {
    ProbeApp app;
    app.applicationScreenSizeChanged(100, 100);  // no view yet: nothing to do, no crash
    engine::GLView* view = engine::GLView::create("probe");
    // The size change reaches the view through the Director, so the view has to be set there
    // before the next call can have an effect.
    Director::getInstance()->setOpenGLView(view);
    app.applicationScreenSizeChanged(1080, 2160);
    EXPECT_EQ(view->getFrameSize().width, 1080);
    EXPECT_EQ(view->getFrameSize().height, 2160);
    app.applicationScreenSizeChanged(0, -5);  // ignored
    EXPECT_EQ(view->getFrameSize().width, 1080);
}

TEST_F(ApplicationTest, LanguageFollowsTheHostCodeWithEnglishForUnknownCodes) {
    ProbeApp app;
    EXPECT_EQ(app.getCurrentLanguageCode(), "en");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::English);
    struct Case {
        const char* code;
        LanguageType language;
    };
    // The code is handed back exactly as the host set it, while the language is looked up from its
    // first two letters, in either case and with "-" or "_" after them. So "pt-BR" stays "pt-BR"
    // but means Portuguese, and "DE" means German. "e" is too short to match and falls to English,
    // as does the unknown "xx".
    const Case cases[] = {
        {"fr", LanguageType::French}, {"pt-BR", LanguageType::Portuguese}, {"zh_CN", LanguageType::Chinese},
        {"DE", LanguageType::German}, {"xx", LanguageType::English},       {"e", LanguageType::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Application::setHostLanguageCode(c.code);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.language);
    }
}

TEST_F(ApplicationTest, PlatformAndVersionAreTheHosts) {
    ProbeApp app;
    EXPECT_EQ(app.getTargetPlatform(), engine::TargetPlatform::Linux);
    EXPECT_EQ(app.getVersion(), "1.0.0");
    Application::setHostVersion("2.3.1");
    EXPECT_EQ(app.getVersion(), "2.3.1");
}

TEST_F(ApplicationTest, OpenUrlIsRecordedInOrderAndNeverExecuted) {
    engine::testing::TempDir dir;
    // The marker lies in a fresh temporary folder, so if it exists at the end, one of the strings
    // below has been run.
    const std::string marker = dir.path() + "opened";
    // Anything that handed these to a shell or an opener would create the marker.
    const std::vector<std::string> urls = {
        "https://example.invalid/privacy",
        "$(touch " + marker + ")",
        "`touch " + marker + "`; touch " + marker,
    };
    ProbeApp app;
    // The return value is true for every string, also for those that are no URL: it says that the
    // request was recorded, not that something was opened.
    for (const std::string& u : urls) EXPECT_TRUE(app.openURL(u));
    EXPECT_EQ(Application::getOpenedURLs(), urls);
    EXPECT_FALSE(std::filesystem::exists(marker));
    Application::clearOpenedURLs();
    EXPECT_TRUE(Application::getOpenedURLs().empty());
}

// --- device ----------------------------------------------------------------

class DeviceTest : public ::testing::Test {
protected:
    // The records are static, so without this a later test would see the vibrations and brightness
    // of an earlier one.
    void TearDown() override { Device::resetRecords(); }
};

TEST_F(DeviceTest, VibrationsAreRecordedAndEmptyDurationsIgnored) {
    // Zero, negative and NaN durations leave no entry, and the remaining two keep their order. The
    // values are stored unchanged, which is why the floats can be compared exactly.
    for (float s : {0.3f, 0.0f, -1.0f, NAN, 0.1f}) Device::vibrate(s);
    EXPECT_EQ(Device::getVibrations(), (std::vector<float>{0.3f, 0.1f}));
}

TEST_F(DeviceTest, BrightnessIsClampedAndNanIgnored) {
    EXPECT_EQ(Device::getBrightness(), 1.0f);
    struct Case {
        float set, expected;
    };
    // The cases run in order on the same state. Values are clamped to the range 0 to 1, and NaN,
    // which a plain clamp could let through, keeps the brightness set just before it: the last
    // case expects 0.25 because the fourth one set it.
    const Case cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {3.0f, 1.0f}, {0.25f, 0.25f}, {NAN, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Device::setBrightness(c.set);
        EXPECT_EQ(Device::getBrightness(), c.expected);
    }
}

TEST_F(DeviceTest, ResetRecordsRestoresTheStartState) {
    // Moves each of the three records away from its start value first, so a reset that forgets one
    // of them fails here.
    Device::vibrate(0.2f);
    Device::setKeepScreenOn(true);
    Device::setBrightness(0.1f);
    EXPECT_TRUE(Device::isKeepScreenOn());
    Device::resetRecords();
    EXPECT_TRUE(Device::getVibrations().empty());
    EXPECT_FALSE(Device::isKeepScreenOn());
    EXPECT_EQ(Device::getBrightness(), 1.0f);
}

}  // namespace

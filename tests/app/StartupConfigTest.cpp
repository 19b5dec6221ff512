/*
 * Checks how startup settings are read from JSON text and how a frame's aspect ratio picks a
 * resolution class. Text is applied to a fresh StartupConfig, so a side without a usable value
 * shows its default, 720 by 1280. The last test runs init against a view held by the Director,
 * which the whole process shares and which is therefore reset on both sides.
 */
#include <gtest/gtest.h>

#include "app/StartupConfig.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"

namespace {

struct ConfigCase {
    const char* name;
    const char* text;
    float designW, designH, frameW, frameH;
};

class StartupConfigText : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(StartupConfigText, AppliesMembersOneByOne) {
    const ConfigCase& c = GetParam();
    StartupConfig config;
    config.applyConfigText(c.text);
    EXPECT_EQ(config.getDesignResolutionSize(), engine::Size(c.designW, c.designH));
    EXPECT_EQ(config.getFrameSize(), engine::Size(c.frameW, c.frameH));
}

// In "Malformed" the width of 640 stands before the syntax error and is still not taken, so broken
// text changes nothing at all. Frame sides have no positive-number rule: in "NullFrame" the null
// width keeps 720 while the height of 0 is stored. The name generator needs plain letters and
// digits, hence case names without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupConfigText,
    ::testing::Values(
        ConfigCase{"OnlyHeight", R"({"designResolutionSize_h": 1334})", 720, 1334, 720, 1280},
        ConfigCase{"IntegerAndReal", R"({"designResolutionSize_w": 720.0, "designResolutionSize_h": 1280})",
                   720, 1280, 720, 1280},
        ConfigCase{"AllFour",
                   R"({"designResolutionSize_w": 640, "designResolutionSize_h": 1136.5,
                       "frameSize_w": 1080, "frameSize_h": 1920, "other": "ignored"})",
                   640, 1136.5f, 1080, 1920},
        ConfigCase{"Malformed", R"({"designResolutionSize_w": 640,)", 720, 1280, 720, 1280},
        ConfigCase{"RootNotObject", R"([640, 1136])", 720, 1280, 720, 1280},
        ConfigCase{"Empty", "", 720, 1280, 720, 1280},
        // A design side that is not a positive number would divide by zero in
        // the design-resolution policy: it keeps its default.
        ConfigCase{"ZeroWidth", R"({"designResolutionSize_w": 0, "designResolutionSize_h": 1334})", 720, 1334,
                   720, 1280},
        ConfigCase{"NegativeHeight", R"({"designResolutionSize_h": -5})", 720, 1280, 720, 1280},
        ConfigCase{"StringWidth", R"({"designResolutionSize_w": "800"})", 720, 1280, 720, 1280},
        ConfigCase{"NullFrame", R"({"frameSize_w": null, "frameSize_h": 0})", 720, 1280, 720, 0}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

struct ClassCase {
    float w, h;
    // The class held before the call is what classify returns when the ratio fits no class.
    StartupConfig::ResolutonType before, expected;
};

class AspectClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(AspectClass, UsesSinglePrecisionThresholds) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(StartupConfig::classify(engine::Size(c.w, c.h), c.before), c.expected) << c.w << "x" << c.h;
}

// The ratio is height over width. 1300 / 1000 as a float lies slightly below the double 1.3, so
// the case at exactly 1.3 passes only against a float threshold. A zero width keeps the class too,
// instead of counting as endlessly tall.
INSTANTIATE_TEST_SUITE_P(
    Frames, AspectClass,
    ::testing::Values(
        ClassCase{1080, 2160, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_2},  // 2.0
        ClassCase{1080, 2400, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_2},
        ClassCase{1080, 1920, StartupConfig::RESOLUTION_3, StartupConfig::RESOLUTION_0},  // 1.778
        ClassCase{1080, 1728, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_1},  // 1.6
        ClassCase{1536, 2048, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_3},  // 1.33
        ClassCase{768, 1024, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_3},
        ClassCase{1000, 1300, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_3},  // 1.3
        // Below 1.3 the stored class stays as it was.
        ClassCase{1024, 1024, StartupConfig::RESOLUTION_0, StartupConfig::RESOLUTION_0},
        ClassCase{1024, 1024, StartupConfig::RESOLUTION_2, StartupConfig::RESOLUTION_2},
        ClassCase{0, 1024, StartupConfig::RESOLUTION_1, StartupConfig::RESOLUTION_1}));

TEST(StartupConfigTest, InitClassifiesTheDirectorsViewFrame) {
    engine::Director::reset();
    engine::GLView* view = engine::GLView::createWithRect("host", engine::Rect(0, 0, 1080, 1728));
    engine::Director::getInstance()->setOpenGLView(view);
    StartupConfig config;
    // The view has to be set first, since init takes the frame from the Director: 1728 / 1080 is
    // 1.6, hence RESOLUTION_1.
    config.init();
    EXPECT_EQ(config.getResolutionType(), StartupConfig::RESOLUTION_1);
    config.setResolutionType(StartupConfig::RESOLUTION_4);
    EXPECT_EQ(config.getResolutionType(), StartupConfig::RESOLUTION_4);
    engine::Director::reset();
}

}  // namespace

// The sample pack's tutorials: their types declare a kind for every value
// position the behaviours read, their pictures and actions exist, their
// rects are the blocks of the demo form's controls, and the demo tutorial
// plays to its end over that form with real touches, without a warning.
#include "engine/platform/FileUtils.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/TeachStepElements.h"
#include "qorCore/ui/UIDefaultTeachType.h"
#include "qorCore/ui/UITeachLayerBase.h"
#include "qorCore/widgets/UIButton.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/UICoreFixture.h"

namespace teach_test {
namespace {

namespace et = engine::testing;
using engine::Rect;
using engine::Vec2;
using kx::TeachDataManager;
using kx::UIBase;
using uicore_test::actions;
using uicore_test::ui;

TeachDataManager* teachData() { return kx::SingletonT<TeachDataManager>::getInstance(); }
kx::TeachManager* manager() { return kx::SingletonT<kx::TeachManager>::getInstance(); }

constexpr int kDemoTeach = 1;

// The kinds each framework type reads, position by position: 1 int, 2
// string, 3 rect, 4 float, 5 animation, 7 vec2, 8 list or action.
const std::vector<std::vector<int>> kKinds = {
    {3, 8, 1, 2, 4, 8, 8, 5, 7, 8, 8, 1, 1, 8, 2, 3, 2, 7, 7, 7, 4, 8, 8, 8},
    {8, 8, 3, 3, 8, 1, 4, 2, 8, 8, 2, 8, 8, 5, 8, 4, 7, 8, 8, 1, 1, 8, 2, 3, 2, 7, 7, 7, 4, 8, 8},
    {1, 8, 8},
    {8},
    {8}};
// Per type: the positions holding pictures and actions.
const std::vector<std::vector<int>> kPictures = {{3, 16}, {7, 10, 24}, {}, {}, {}};
const std::vector<std::vector<int>> kActions = {
    {5, 6, 9, 10, 21, 22}, {8, 9, 11, 12, 17, 18, 29, 30}, {1, 2}, {0}, {0}};

class PackTeachTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        usePackUI(true);
        if (HasFatalFailure()) return;
        kx::CorvanActionCreater::init();
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedPacked = config->packedImage;
        config->packedImage = true;
        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        kx::registerUIDefaultTeachType();
        teachData()->clear();
        ASSERT_TRUE(teachData()->initWithFile("teachData.bin"));
    }
    void TearDown() override {
        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        teachData()->clear();
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        UICoreTest::TearDown();
    }
    bool savedPacked = false;
};

TEST_F(PackTeachTest, TheFrameworkTypesDeclareTheKindsTheirBehavioursRead) {
    const std::vector<kx::SourceTeachType>& types = teachData()->getSourceTypes();
    ASSERT_GE(types.size(), kKinds.size());
    for (size_t t = 0; t < kKinds.size(); ++t) {
        SCOPED_TRACE(types[t].name);
        std::vector<int> declared(types[t].elements.begin(), types[t].elements.end());
        EXPECT_EQ(declared, kKinds[t]);
    }
}

TEST_F(PackTeachTest, EveryStepCarriesAllItsValuesAndNamesWhatExists) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_GT(teachData()->getTeachDataCount(), kDemoTeach);
    for (int teach = 0; teach < teachData()->getTeachDataCount(); ++teach) {
        for (int step = 0; step < teachData()->getTeachDataCountByIndex(teach); ++step) {
            SCOPED_TRACE("teach " + std::to_string(teach) + " step " + std::to_string(step));
            const int type = teachData()->getTeachDataSourceTypeByIndex(teach, step);
            ASSERT_GE(type, 0);
            ASSERT_LT(type, static_cast<int>(kKinds.size())) << "a type without a framework behaviour";
            EXPECT_EQ(teachData()->getTeachDataByIndex(teach, step).values.size(), kKinds[type].size());
            for (int pos : kPictures[type]) {
                const std::string& picture = teachData()->getTeachStringDataBy(teach, step, pos);
                if (!picture.empty()) EXPECT_TRUE(files->isFileExist(picture)) << picture;
            }
            for (int pos : kActions[type]) {
                const int action = teachData()->getTeachActionDataBy(teach, step, pos);
                if (action >= 0) EXPECT_NE(actions()->getControlActionData(action), nullptr) << action;
            }
        }
    }
    // The demo's rects are its form's buttons.
    const Rect a = ui()->getBlockRect("teach_demo", "btn_a"), b = ui()->getBlockRect("teach_demo", "btn_b");
    EXPECT_EQ(teachData()->getTeachDataSourceTypeByIndex(kDemoTeach, 1), kx::kTeachTapHighlight);
    EXPECT_EQ(teachData()->getTeachRectDataBy(kDemoTeach, 1, 0), a);
    EXPECT_EQ(teachData()->getTeachDataSourceTypeByIndex(kDemoTeach, 2), kx::kTeachDragHighlight);
    EXPECT_EQ(teachData()->getTeachRectDataBy(kDemoTeach, 2, 2), a);
    EXPECT_EQ(teachData()->getTeachRectDataBy(kDemoTeach, 2, 3), b);
}

TEST_F(PackTeachTest, TheDemoTutorialPlaysToItsEndOverItsForm) {
    testsupport::LogCapture log;
    ui()->runWithFormByName("teach_demo", 0);
    UIBase* form = ui()->getFormByName<UIBase*>("teach_demo", 0);
    ASSERT_NE(form, nullptr);
    auto* a = dynamic_cast<kx::UIButton*>(form->findChildByName("teach_demo", "btn_a"));
    auto* b = dynamic_cast<kx::UIButton*>(form->findChildByName("teach_demo", "btn_b"));
    ASSERT_TRUE(a && b);
    int clicksA = 0, clicksB = 0;
    a->setTouchEndCallback([&](UIBase*) { ++clicksA; });
    b->setTouchEndCallback([&](UIBase*) { ++clicksB; });
    et::step(30);  // the form's entrance

    ASSERT_TRUE(manager()->runTeachByIndex(kDemoTeach));
    et::step(30);  // the mask dims
    ASSERT_EQ(manager()->getStepIndex(), 1);
    EXPECT_NE(manager()->getTeachLayer()->getChildByTag(kx::UITeachLayerBase::kTipTag), nullptr);
    // A tap on the other button is swallowed; the lit one is tapped for the
    // player once the step has waited 90 frames.
    et::tap(b->convertToWorldSpace(Vec2()));
    et::step(95);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    ASSERT_EQ(manager()->getStepIndex(), 2);

    et::step(25);
    et::dragOverFrames(a->convertToWorldSpace(Vec2()), b->convertToWorldSpace(Vec2()), 8, 1);
    et::step(1);
    ASSERT_EQ(manager()->getStepIndex(), 3);
    et::step(31 + 30);  // the pause, then the mask fades out
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace teach_test

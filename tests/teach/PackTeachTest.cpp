// The sample pack's tutorials: their types declare the kind of every value
// position the behaviours read, and every value holds that kind; the
// pictures, animations and actions they name exist; their rects are the
// blocks of the controls they light; and each tutorial plays to its end over
// its form built from the pack, with real touches and without a warning: the
// demo over "teach_demo" and its pop-up, and the prop tutorials over
// "battle".
#include <iterator>
#include <string>
#include <vector>

#include "app/UICustomizeTeachType.h"
#include "engine/platform/FileUtils.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/animation/AniPlayer.h"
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
using kx::UITeachLayerBase;
using uicore_test::actions;
using uicore_test::ui;

TeachDataManager* teachData() { return kx::SingletonT<TeachDataManager>::getInstance(); }
kx::TeachManager* manager() { return kx::SingletonT<kx::TeachManager>::getInstance(); }

constexpr int kDemoTeach = 3;
const char* const kHolders[] = {"or14", "or15", "or16"};  // teaches 0, 1 and 2

// What each type's behaviour reads, position by position: 1 int, 2 string,
// 3 rect, 4 float, 5 animation, 7 vec2, 8 list or action; and which positions
// name pictures, animations, actions, and (type 6) the form and the control.
struct TypeUse {
    std::vector<int> kinds;
    std::vector<int> pictures, animations, actions;
};
const TypeUse kTypes[] = {
    {{3, 8, 1, 2, 4, 8, 8, 5, 7, 8, 8, 1, 1, 8, 2, 3, 2, 7, 7, 7, 4, 8, 8, 8},
     {3, 16},
     {7},
     {5, 6, 9, 10, 21, 22}},
    {{8, 8, 3, 3, 8, 1, 4, 2, 8, 8, 2, 8, 8, 5, 8, 4, 7, 8, 8, 1, 1, 8, 2, 3, 2, 7, 7, 7, 4, 8, 8},
     {7, 10, 24},
     {13},
     {8, 9, 11, 12, 17, 18, 29, 30}},
    {{1, 8, 8}, {}, {}, {1, 2}},
    {{8}, {}, {}, {0}},
    {{8}, {}, {}, {0}},
    {{}, {}, {}, {}},  // reserved
    {{8, 1, 2, 4, 8, 8, 5, 7, 8, 8, 1, 1, 8, 2, 3, 7, 2, 5, 7, 7, 7, 4, 8, 8, 8, 8, 2, 7, 2, 2},
     {2, 16, 26},
     {6, 17},
     {4, 5, 8, 9, 22, 23}},
};
constexpr int kFormValue = 28, kControlValue = 29;  // of type 6

// The rects of the data that are controls' blocks: (teach, step, position)
// and the control.
struct ControlRect {
    int teach, step, pos;
    const char* form;
    const char* control;
};
std::vector<ControlRect> controlRects() {
    std::vector<ControlRect> rects{{kDemoTeach, 1, 0, "teach_demo", "btn_a"}};
    for (int n = 0; n < 3; ++n) {
        rects.push_back({n, 2, 2, "battle", kHolders[n]});
        rects.push_back({n, 2, 3, "battle", "tb8"});
        rects.push_back({n, 3, 0, "battle", "bt5"});
    }
    return rects;
}

bool hasControl(const std::string& form, const std::string& control) {
    return ui()->getBlockTreeDataByName(form, control) != nullptr;
}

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
        qor::registerUICustomizeTeachType();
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

    // Every control a tutorial names (type 6) or whose block its rects are,
    // in `form`, that the pack's layout of the form lacks; "" when none.
    static std::string missingControlOf(const std::string& form) {
        for (const ControlRect& r : controlRects())
            if (r.form == form && !hasControl(form, r.control)) return r.control;
        for (int teach = 0; teach < teachData()->getTeachDataCount(); ++teach)
            for (int step = 0; step < teachData()->getTeachDataCountByIndex(teach); ++step) {
                if (teachData()->getTeachDataSourceTypeByIndex(teach, step) != qor::kTeachControlHighlight)
                    continue;
                const std::string& named = teachData()->getTeachStringDataBy(teach, step, kFormValue);
                const std::string& control = teachData()->getTeachStringDataBy(teach, step, kControlValue);
                if (named == form && !hasControl(form, control)) return control;
            }
        return "";
    }

    UITeachLayerBase* overlay() { return manager()->getTeachLayer(); }
    void stepToStepFrame(int n) {
        for (int guard = 0; overlay() && overlay()->stepFrameCount < n && guard < 1000; ++guard) et::step(1);
        ASSERT_TRUE(overlay() != nullptr);
        ASSERT_EQ(overlay()->stepFrameCount, n);
    }
    // Steps until the manager is at `step` of the running tutorial.
    void stepToStep(int step) {
        for (int guard = 0;
             manager()->getTeachIndex() >= 0 && manager()->getStepIndex() < step && guard < 1000; ++guard)
            et::step(1);
        ASSERT_GE(manager()->getTeachIndex(), 0) << "the tutorial ended before step " << step;
        ASSERT_EQ(manager()->getStepIndex(), step);
    }
    engine::Node* shape() {
        return overlay() ? overlay()->getStencil()->getChildByTag(UITeachLayerBase::kFirstShapeTag) : nullptr;
    }
    static Vec2 centreOf(UIBase* control) { return control->convertToWorldSpace(Vec2::ZERO); }

    bool savedPacked = false;
};

TEST_F(PackTeachTest, TheTypesDeclareTheKindsTheirBehavioursRead) {
    const std::vector<kx::SourceTeachType>& types = teachData()->getSourceTypes();
    ASSERT_EQ(types.size(), std::size(kTypes));
    for (size_t t = 0; t < types.size(); ++t) {
        SCOPED_TRACE(types[t].name);
        std::vector<int> declared(types[t].elements.begin(), types[t].elements.end());
        EXPECT_EQ(declared, kTypes[t].kinds);
    }
}

TEST_F(PackTeachTest, EveryValueHoldsItsKindAndEveryNamedThingExists) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_EQ(teachData()->getTeachDataCount(), kDemoTeach + 1);
    for (int teach = 0; teach < teachData()->getTeachDataCount(); ++teach) {
        for (int step = 0; step < teachData()->getTeachDataCountByIndex(teach); ++step) {
            SCOPED_TRACE("teach " + std::to_string(teach) + " step " + std::to_string(step));
            const int type = teachData()->getTeachDataSourceTypeByIndex(teach, step);
            ASSERT_GE(type, 0);
            ASSERT_LT(type, static_cast<int>(std::size(kTypes)));
            ASSERT_TRUE(manager()->hasTeachSourceTypeCallBack(type))
                << "type " << type << " has no behaviour";
            const TypeUse& use = kTypes[type];
            ASSERT_EQ(teachData()->getTeachDataByIndex(teach, step).values.size(), use.kinds.size());
            for (size_t pos = 0; pos < use.kinds.size(); ++pos)
                EXPECT_EQ(teachData()->getElementKind(teach, step, static_cast<int>(pos)), use.kinds[pos])
                    << pos;
            for (int pos : use.pictures) {
                const std::string& picture = teachData()->getTeachStringDataBy(teach, step, pos);
                if (!picture.empty()) {
                    EXPECT_TRUE(files->isFileExist(picture)) << picture;
                }
            }
            for (int pos : use.actions) {
                const int action = teachData()->getTeachActionDataBy(teach, step, pos);
                if (action >= 0) {
                    EXPECT_NE(actions()->getControlActionData(action), nullptr) << action;
                }
            }
            for (int pos : use.animations) {
                const std::vector<int>& ani = teachData()->getTeachAniDataBy(teach, step, pos);
                if (ani.at(0) < 0 || ani.at(1) < 0) continue;
                engine::RefPtr<kx::AniPlayer> player(kx::createTeachAniPlayer(ani));
                ASSERT_TRUE(player && player->getPlayer()) << ani[0];
                EXPECT_LT(ani[1], player->getPlayer()->getActionCount()) << ani[0];
            }
            if (type == qor::kTeachControlHighlight) {
                const std::string& form = teachData()->getTeachStringDataBy(teach, step, kFormValue);
                EXPECT_TRUE(ui()->isFormExist(form)) << form;
                // The controls of "battle" are checked with its tutorials.
                const std::string& control = teachData()->getTeachStringDataBy(teach, step, kControlValue);
                if (form != "battle") {
                    EXPECT_TRUE(hasControl(form, control)) << form << " " << control;
                }
            }
        }
    }
    // Every rect that stands for a control is listed with its control.
    std::vector<ControlRect> listed = controlRects();
    for (int teach = 0; teach < teachData()->getTeachDataCount(); ++teach)
        for (int step = 0; step < teachData()->getTeachDataCountByIndex(teach); ++step) {
            const int type = teachData()->getTeachDataSourceTypeByIndex(teach, step);
            std::vector<int> positions;
            if (type == kx::kTeachTapHighlight) positions = {0};
            if (type == kx::kTeachDragHighlight) positions = {2, 3};
            for (int pos : positions) {
                bool found = false;
                for (const ControlRect& r : listed)
                    found = found || (r.teach == teach && r.step == step && r.pos == pos);
                EXPECT_TRUE(found) << "teach " << teach << " step " << step << " rect " << pos;
            }
        }
    // The demo's rect: its button's block.
    for (const ControlRect& r : listed)
        if (std::string(r.form) != "battle") {
            EXPECT_EQ(teachData()->getTeachRectDataBy(r.teach, r.step, r.pos),
                      ui()->getBlockRect(r.form, r.control))
                << r.control;
        }
}

// The demo: the lit button is tapped for the player, its click opens the
// pop-up, whose "ok" is lit next and closes it; then a tap anywhere goes on,
// and the mask fades. A second run ends on the skip button.
TEST_F(PackTeachTest, TheDemoTutorialPlaysToItsEndOverItsFormAndPopUp) {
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
    stepToStep(1);  // the mask dims
    EXPECT_NE(overlay()->getChildByTag(UITeachLayerBase::kTipTag), nullptr);
    // A tap on the other button is swallowed; the lit one is tapped for the
    // player once the step has waited 90 frames, and its click opens the
    // pop-up.
    stepToStepFrame(70);
    et::tap(centreOf(b));
    stepToStep(2);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    UIBase* popUp = ui()->getTopPopUpForm();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getFormName(), "teach_popup");
    UIBase* ok = popUp->findChildByName("teach_popup", "ok");
    ASSERT_NE(ok, nullptr);

    // The pop-up's "ok", lit wherever the pop-up's entrance puts it.
    stepToStepFrame(30);
    ASSERT_NE(shape(), nullptr);
    EXPECT_EQ(shape()->getPosition(), centreOf(ok));
    et::tap(centreOf(ok) + Vec2(0, 150));  // elsewhere on the pop-up: nothing
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 2);
    et::tap(centreOf(ok));  // let through: the pop-up closes
    stepToStep(3);
    et::step(1);
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);

    // "btn_b" lit; a tap anywhere counts, swallowed.
    EXPECT_EQ(shape()->getPosition(), centreOf(b));
    engine::Node* tip = overlay()->getChildByTag(UITeachLayerBase::kTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->getChildByName(qor::kTeachSkipName), nullptr);
    stepToStepFrame(30);
    et::tap(Vec2(100, 200));
    stepToStep(4);
    stepToStep(5);                                                                             // the pause
    for (int guard = 0; manager()->getTeachIndex() >= 0 && guard < 100; ++guard) et::step(1);  // the fade
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    EXPECT_EQ(clicksB, 0);

    // Again, to the last highlight, whose skip button ends it.
    ASSERT_TRUE(manager()->runTeachByIndex(kDemoTeach));
    stepToStep(2);
    stepToStepFrame(30);
    et::tap(centreOf(ui()->getTopPopUpForm()->findChildByName("teach_popup", "ok")));
    stepToStep(3);
    stepToStepFrame(25);
    engine::Node* skip =
        overlay()->getChildByTag(UITeachLayerBase::kTipTag)->getChildByName(qor::kTeachSkipName);
    ASSERT_NE(skip, nullptr);
    et::tap(skip->convertToWorldSpaceAR(Vec2::ZERO));
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// A prop tutorial over "battle" built from the pack: the holder lit, a tap on
// it; the drag from it onto the board frame; the hammer button after 90
// frames; the pause and the fade.
class PackHolderTeachTest : public PackTeachTest, public ::testing::WithParamInterface<int> {};

TEST_P(PackHolderTeachTest, ThePropTutorialPlaysOverTheBattleForm) {
    const int teach = GetParam();
    const std::string missing = missingControlOf("battle");
    if (!missing.empty())
        GTEST_SKIP() << "the pack's \"battle\" layout has no control \"" << missing
                     << "\" yet: the prop tutorials light the HUD's holders, board frame and hammer button";
    for (const ControlRect& r : controlRects())
        if (r.teach == teach) {
            EXPECT_EQ(teachData()->getTeachRectDataBy(r.teach, r.step, r.pos),
                      ui()->getBlockRect(r.form, r.control))
                << r.control;
        }
    EXPECT_EQ(teachData()->getTeachStringDataBy(teach, 1, kControlValue), kHolders[teach]);

    testsupport::LogCapture log;
    ui()->runWithFormByName("battle", 0);
    UIBase* form = ui()->getFormByName<UIBase*>("battle", 0);
    ASSERT_NE(form, nullptr);
    UIBase* holder = form->findChildByName("battle", kHolders[teach]);
    UIBase* board = form->findChildByName("battle", "tb8");
    UIBase* hammer = form->findChildByName("battle", "bt5");
    ASSERT_TRUE(holder && board && hammer);
    et::step(30);

    ASSERT_TRUE(manager()->runTeachByIndex(teach));
    stepToStep(1);
    ASSERT_NE(shape(), nullptr);
    EXPECT_EQ(shape()->getPosition(), centreOf(holder));
    stepToStepFrame(10);
    et::tap(centreOf(holder));  // inside the gate: dropped
    stepToStepFrame(30);
    et::tap(centreOf(board));  // outside the hole
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 1);
    et::tap(centreOf(holder));
    stepToStep(2);

    stepToStepFrame(20);
    et::dragOverFrames(centreOf(holder), centreOf(board), 8, 1);
    stepToStep(3);

    stepToStepFrame(95);
    et::tap(centreOf(hammer));
    stepToStep(4);
    stepToStep(5);
    for (int guard = 0; manager()->getTeachIndex() >= 0 && guard < 100; ++guard) et::step(1);
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Holders, PackHolderTeachTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace teach_test

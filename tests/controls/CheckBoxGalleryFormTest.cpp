// The gallery form of check boxes, slider and joysticks, built from the
// sample pack's own files and played with real touches.
#include "engine/platform/FileUtils.h"
#include "engine/ui/Slider.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIJoyStick.h"
#include "qorCore/widgets/UIJoyStickWithFourButton.h"
#include "qorCore/widgets/UISlider.h"
#include "tests/controls/ControlsTouchFixture.h"
#include "tests/support/LogCapture.h"

namespace controls_test {
namespace {

using kx::UICheckBox;

// Builds one gallery form from the pack's files and drives its controls in a single pass. The base
// fixture supplies the touches, and each control is looked up by name and expected class.
class CheckBoxGalleryFormTest : public ControlsTouchTest {
protected:
    void SetUp() override {
        ControlsTouchTest::SetUp();
        usePackUI(true);
        if (HasFatalFailure()) return;
    }
    // Null means a missing name or a control of another class, so each assert on the result also
    // checks the class. The form must be shown first.
    template <class T>
    T* control(const char* name) {
        return dynamic_cast<T*>(form->findChildByName("gallery_checks", name));
    }

    UIBase* form = nullptr;
};

TEST_F(CheckBoxGalleryFormTest, EveryControlIsBuiltByItsClassAndAnswersTouches) {
    // Capturing starts before the form is shown, so warnings given while it is built are counted
    // too.
    testsupport::LogCapture log;
    form = show("gallery_checks");
    ASSERT_NE(form, nullptr);
    et::step(1);
    auto* replace = control<UICheckBox>("check_replace");
    auto* over = control<UICheckBox>("check_over");
    auto* slider = control<kx::UISlider>("slider");
    auto* stick = control<kx::UIJoyStick>("joystick");
    auto* pads = control<kx::UIJoyStickWithFourButton>("joystick_pads");
    ASSERT_NE(replace, nullptr);
    ASSERT_NE(over, nullptr);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();

    // Look mode 0 and 1, both with the pulse as check action.
    ASSERT_NE(replace->getThirdLook(), nullptr);
    EXPECT_EQ(over->getLookMode(), UICheckBox::kLookOver);
    EXPECT_TRUE(over->isChecked());
    int changes = 0;
    replace->onCheckChanged += [&changes](UIBase*) { ++changes; };
    // Block y 230 counts from the top, so the touch lands at 1280 - 230 = 1050.
    tap(Vec2(200, 1280 - 230));
    EXPECT_TRUE(replace->isChecked());
    EXPECT_EQ(changes, 1);
    EXPECT_NE(replace->getActionByTag(UICheckBox::kCheckActionTag), nullptr);
    EXPECT_TRUE(replace->getCheckedLook()->isVisible());
    EXPECT_FALSE(replace->getNormalLook()->isVisible());
    // Lets time pass so that the first box's check action is not still running during the next
    // tap.
    et::advance(2.0f);
    tap(Vec2(520, 1280 - 230));
    // This box started checked, so one tap clears it.
    EXPECT_FALSE(over->isChecked());
    EXPECT_TRUE(over->getNormalLook()->isVisible());

    // The slider's 300-point bar is centred on (360, 830).
    EXPECT_EQ(slider->getSlider()->getPercent(), 40);
    // The bar runs from x 210 to 510, so x 435 is 225 of 300 points, or 75 percent.
    down(Vec2(210, 830));
    move(Vec2(435, 830));
    up(Vec2(435, 830));
    EXPECT_EQ(slider->getSlider()->getPercent(), 75);

    // The ring stick round (210, 490), the four pads round (530, 490).
    down(Vec2(210, 490));
    // The finger goes 190 points to the right, and the strength reads its full 100.
    move(Vec2(400, 490));
    EXPECT_EQ(stick->getStrength(), 100);
    up(Vec2(400, 490));
    down(Vec2(530, 490));
    move(Vec2(530, 560));
    // The pad is read after 0.1 s of frames with the finger still held 70 points above the centre.
    et::advance(0.1f);
    EXPECT_TRUE(pads->isPadLit(0));
    up(Vec2(530, 560));
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace controls_test

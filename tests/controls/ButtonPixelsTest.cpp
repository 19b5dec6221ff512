// The button's press look on the GL backend: pressed through the GL view, a
// mode-0 button shrinks to 0.7 in 0.05 s and covers fewer pixels, about
// 0.7 x 0.7 of what it covers released; released, it covers them again.
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "qorCore/widgets/UIButton.h"
#include "tests/controls/ControlsTouchFixture.h"

namespace controls_test {
namespace {

// The gallery's button look (the pack's bomb clip) on a one-finger button
// in press-look mode 0 with no press or release action.
const char* kForms = R"([{"name": "px", "elements": [
    {"name": "px", "rect": [0, 0, 720, 1280]},
    {"name": "btn", "rect": [260, 540, 200, 200], "ani1": [3, 0, -1]}]}])";
const char* kControls = R"([{"name": "px", "controls": [
    {"element": "btn", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 1, 0, 0]}]}])";
const char* kAnimations = R"(["ui_button", "ui_popup", "item_box", "item_bomb"])";

class ButtonPixelsTest : public ControlsTouchTest {
protected:
    void SetUp() override {
        ControlsTouchTest::SetUp();
        if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        load(kForms, kControls, kAnimations);
        UIBase* form = show("px");
        ASSERT_NE(form, nullptr);
        button = dynamic_cast<kx::UIButton*>(form->findChildByName("px", "btn"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getAniPlayer(), nullptr);
        renderer.setClearColor(engine::Color4F(0, 0, 0, 1));
        et::step(1);
    }

    // The pixels of the 540 x 1200 frame the scene covers (not the black
    // background).
    int covered() {
        renderer.drawScene(scene);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer.readPixels(0, 0, 540, 1200, &rgba));
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] || rgba[i + 1] || rgba[i + 2]) ++n;
        return n;
    }

    kx::UIButton* button = nullptr;
    engine::Renderer renderer;
};

TEST_F(ButtonPixelsTest, APressedButtonCoversFewerPixelsThanAReleasedOne) {
    const int released = covered();
    ASSERT_GT(released, 300);

    const Vec2 centre(360, 1280 - 640);
    down(centre);
    ASSERT_TRUE(button->isPressed());
    et::step(4);  // past the 0.05 s look
    EXPECT_FLOAT_EQ(button->getScale(), kx::UIButton::kPressedScale);
    const int pressed = covered();
    EXPECT_LT(pressed, released);
    EXPECT_NEAR(static_cast<double>(pressed) / released, 0.49, 0.08);

    up(centre);
    et::step(4);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(covered(), released);
}

}  // namespace
}  // namespace controls_test

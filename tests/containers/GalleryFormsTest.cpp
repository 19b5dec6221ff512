// The sample pack's "gallery_boxes" and "gallery_bars" forms, built from the
// pack's own files: every named control is of its class and found its
// pictures, without a warning.
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UIBGSprite.h"
#include "qorCore/widgets/UIClipBox.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "qorCore/widgets/UIRelativeBox.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

// Builds the forms from the sample pack's own data, so a change to the pack's control names, types
// or pictures can fail these tests without any change to the widget code.
class GalleryFormsTest : public UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        usePackUI(true);
        if (HasFatalFailure()) return;
    }
    template <class T>
    T* find(UIBase* form, const char* name) {
        // Gives null both when no child has the name and when the child is of another class, so
        // one null check covers both. The form itself must not be null.
        return dynamic_cast<T*>(form->findChildByName(form->getFormName(), name));
    }
};

TEST_F(GalleryFormsTest, BoxesFormHoldsItsPatternClipBoxRelativeBoxAndNineSliceBoxes) {
    // The capture has to exist before the form is built, because the warnings counted at the end
    // would come from the building.
    testsupport::LogCapture log;
    UIBase* form = ui()->createFormByName("gallery_boxes", false);
    ASSERT_NE(form, nullptr);
    ui()->getPopUpLayer()->addChild(form);
    auto* pattern = find<kx::UIBGSprite>(form, "pattern");
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(pattern->getSprite(), nullptr);
    EXPECT_EQ(pattern->getSprite()->getTexture()->getContentSize(), engine::Size(64, 64));
    auto* clip = find<kx::UIClipBox>(form, "clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->getStencil(), nullptr);
    EXPECT_NE(clip->getColorLayer(), nullptr);
    auto* relative = find<kx::UIRelativeBox>(form, "relative");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getType(), kx::UIRelativeBox::kTopRight);
    for (const char* name : {"nine_plain", "nine_dim", "nine_modal", "nine_dissolve"}) {
        auto* nine = find<kx::UIScale9SpriteBox>(form, name);
        ASSERT_NE(nine, nullptr) << name;
        EXPECT_NE(nine->getScale9Sprite(), nullptr) << name;
    }
    // The loop above ends the test if one of the four boxes is missing, so the lookups from here
    // on use their result directly.
    EXPECT_NE(find<kx::UIScale9SpriteBox>(form, "nine_dim")->getDimLayer(), nullptr);
    EXPECT_EQ(find<kx::UIScale9SpriteBox>(form, "nine_modal")->getBoxTouchMode(),
              kx::UIScale9SpriteBox::kTouchModal);
    // Members are not under the clipping node right after the form is added; they move there
    // during a frame. Without this step the child count below would be taken too early. Of the
    // three children expected, two are the moved members.
    et::step(1);  // the two members move under the clipping node
    EXPECT_EQ(clip->getClippingNode()->getChildrenCount(), 3u);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(GalleryFormsTest, BarsFormHoldsItsLinearRadialTrackAndDecoratedBars) {
    testsupport::LogCapture log;
    UIBase* form = ui()->createFormByName("gallery_bars", false);
    ASSERT_NE(form, nullptr);
    // The order of the first four names is part of the test: their index is compared with
    // getDirection(), so bar_ltr must be 0, bar_rtl 1, bar_ttb 2 and bar_btt 3. New names belong
    // after them, and the loop's bound of 7 has to grow with the list.
    const char* linear[] = {"bar_ltr",    "bar_rtl",   "bar_ttb", "bar_btt",
                            "bar_scale9", "bar_track", "bar_deco"};
    for (int i = 0; i < 7; ++i) {
        auto* bar = find<kx::UIProgressBar>(form, linear[i]);
        ASSERT_NE(bar, nullptr) << linear[i];
        ASSERT_NE(bar->getBaseLoadingBar(), nullptr) << linear[i];
        EXPECT_NE(bar->getBaseLoadingBar()->getBarSprite()->getTexture(), nullptr) << linear[i];
        if (i < 4) {
            EXPECT_EQ(bar->getDirection(), i) << linear[i];
        }
    }
    EXPECT_NE(find<kx::UIProgressBar>(form, "bar_track")->getTrackLoadingBar(), nullptr);
    auto* radial = find<kx::UIProgressBar>(form, "bar_radial");
    // The radial bar is kept out of the list above because it is checked through its own parts, a
    // radial base and a radial track, and not through a base loading bar.
    ASSERT_TRUE(radial->isRadial());
    EXPECT_NE(radial->getRadialBase(), nullptr);
    EXPECT_NE(radial->getRadialTrack(), nullptr);
    EXPECT_NE(find<kx::UIProgressBar>(form, "bar_deco")->getDecoration(), nullptr);
    // Counted last, so it covers the building of the whole form. The captured log is printed if a
    // warning turns up.
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace containers_test

// The nine-slice box: picture, dimming, the tap and modal areas under real
// touches, and its dissolve state (on GL by pixels).
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgramState.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/shader/ShaderManager.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

using kx::UIScale9SpriteBox;

// Rects run from the top left with y downwards, while the touches in the tests have y upwards.
// "tap" at y 0 therefore sits at screen y 1180..1280, and "nopic" at y 1180 sits in the bottom
// corner at 0..100.
const char* kForms = R"([{"name": "p", "elements": [
    {"name": "p", "rect": [0, 0, 720, 1280]},
    {"name": "modal", "rect": [200, 400, 320, 480]},
    {"name": "tap", "rect": [0, 0, 100, 100]},
    {"name": "pic", "z": 3, "rect": [300, 300, 120, 80], "dissolve": 1},
    {"name": "plain", "rect": [300, 300, 120, 80]},
    {"name": "nopic", "rect": [0, 1180, 100, 100]},
    {"name": "short", "rect": [0, 0, 10, 10]}]}])";
// Slots as the tests read them back: 0 enter action, 1 out action, 2 picture, 3 to 6 insets left,
// right, top and bottom, 7 dim colour, 8 touch mode (0 none, 1 tap, 2 modal), 9 action for a touch
// outside. A record may stop early, as "nopic" and "short" do.
const char* kControls = R"([{"name": "p", "controls": [
    {"element": "modal", "type": "T18", "values": [-1, -1, "", 0, 0, 0, 0, 2147483648, 2, 0]},
    {"element": "tap", "type": "T18", "values": [-1, -1, "", 0, 0, 0, 0, 0, 1, 0]},
    {"element": "pic", "type": "T18", "values": [0, 1, "pic.png", 2, 3, 4, 5, 0, 0, -1]},
    {"element": "plain", "type": "T18", "values": [-1, -1, "pic.png", 0, 0, 0, 0, 0, 0, -1]},
    {"element": "nopic", "type": "T18", "values": [-1, -1, "missing.png", 0, 0, 0, 0, 2148606515, 2]},
    {"element": "short", "type": "T18", "values": [5]}]}])";

// A 16 x 16 picture of one colour, as the content builder writes it.
testsupport::Bytes picture(int r, int g, int b) {
    return testsupport::built("png", R"({"width": 16, "height": 16, "fill": [)" + std::to_string(r) + ", " +
                                         std::to_string(g) + ", " + std::to_string(b) + ", 255]}");
}

// Each test gets form "p" built anew in the pop-up layer, with a counting node under it. What the
// boxes take shows in `seen`, and what they let through shows in `beneathTouches`.
class UIScale9SpriteBoxTest : public UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        root.write("pic.png", picture(255, 0, 0));
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        loadUI(kForms, kControls);
        form = ui()->createFormByName("p", false);
        // A fatal failure here leaves SetUp at once. The test body is then not run, but TearDown
        // still is.
        ASSERT_NE(form, nullptr);
        ui()->getPopUpLayer()->addChild(form);
        // A real listener drawn beneath the UI, taking every touch.
        beneath = engine::Node::create();
        // It goes into the scene itself, outside the pop-up layer that holds the form, so it hears
        // only touches the boxes do not swallow.
        scene->addChild(beneath, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++beneathTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, beneath);
    }
    void TearDown() override {
        // The shader manager is a singleton that outlives the test, so what this form put there is
        // dropped before the base fixture is taken down.
        kx::SingletonT<ShaderManager>::getInstance()->clear();
        UICoreTest::TearDown();
    }
    UIScale9SpriteBox* box(const char* name) {
        // The result is null both for an unknown name and for a control of another class, so one
        // null check in a test covers the two cases.
        return dynamic_cast<UIScale9SpriteBox*>(form->findChildByName("p", name));
    }
    // Records the box's callbacks.
    void watch(UIScale9SpriteBox* b) {
        // Both callbacks append to the same list, so a test can check their order as well as their
        // number. They capture the fixture, and `b` must not be null.
        b->setTouchEnterCallback([this](UIBase*) { seen.push_back("enter"); });
        b->setTouchEndCallback([this](UIBase*) { seen.push_back("end"); });
    }

    engine::testing::TempAssetRoot root;
    UIBase* form = nullptr;
    engine::Node* beneath = nullptr;
    int beneathTouches = 0;
    std::vector<std::string> seen;
};

TEST_F(UIScale9SpriteBoxTest, ModalBoxTakesEveryTouchAndRunsItsActionOnlyOutside) {
    // "tap" and "nopic" take touches too, and (10, 10) lies in the block of "nopic". Hiding them
    // leaves "modal" as the one box that can answer.
    form->findChildByName("p", "tap")->setVisible(false);
    form->findChildByName("p", "nopic")->setVisible(false);
    UIScale9SpriteBox* modal = box("modal");
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getBoxTouchMode(), UIScale9SpriteBox::kTouchModal);
    EXPECT_TRUE(modal->isSwallowTouches());
    watch(modal);
    et::tap(engine::Vec2(360, 640));  // inside its block (200..520 x 400..880)
    EXPECT_EQ(modal->getNumberOfRunningActions(), 0u);
    et::tap(engine::Vec2(10, 10));  // outside: action 0 runs on the box
    EXPECT_EQ(modal->getNumberOfRunningActions(), 1u);
    et::tap(engine::Vec2(700, 1270));
    EXPECT_EQ(beneathTouches, 0);
    // The end callback comes for the two outside taps as well: a modal box does not ask where the
    // touch ends, unlike the tap area.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end", "enter", "end", "enter", "end"}));
}

TEST_F(UIScale9SpriteBoxTest, AModalBoxInAHiddenFormLetsTouchesThrough) {
    watch(box("modal"));
    // Only the parent is hidden and the box's own flag stays on, so the box has to take its
    // ancestors' visibility into account.
    form->setVisible(false);
    et::tap(engine::Vec2(360, 640));
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(beneathTouches, 2);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box("modal")->getNumberOfRunningActions(), 0u);
    form->setVisible(true);
    box("modal")->setVisible(false);
    // "nopic" is modal as well. Left visible it would take the next tap, and the count would stay
    // at 2.
    box("nopic")->setVisible(false);
    et::tap(engine::Vec2(360, 640));
    EXPECT_EQ(beneathTouches, 3);
}

TEST_F(UIScale9SpriteBoxTest, TapAreaClaimsOnlyInsideWhileVisibleAndOpaque) {
    // Both modal boxes would claim touches anywhere on the screen, so the outside taps below could
    // never reach the node beneath.
    box("modal")->setVisible(false);
    box("nopic")->setVisible(false);
    UIScale9SpriteBox* tap = box("tap");
    watch(tap);
    // Its block (0, 0, 100, 100) is the top-left corner: y 1180..1280.
    et::tap(engine::Vec2(50, 1230));
    EXPECT_EQ(beneathTouches, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
    et::tap(engine::Vec2(300, 600));  // outside
    EXPECT_EQ(beneathTouches, 1);
    seen.clear();
    // Down and up are sent apart to move the finger between them. The box claims the touch at its
    // start, so the node beneath sees nothing, yet the end position decides whether the end
    // callback runs.
    et::touchDown(engine::Vec2(50, 1230));
    et::touchUp(engine::Vec2(300, 600));  // ends outside: no end callback
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    struct Row {
        const char* name;
        // Each row carries its own undo, so the next row starts again from a box that claims
        // touches.
        std::function<void()> hide, show;
    };
    const Row rows[] = {
        {"invisible", [tap] { tap->setVisible(false); }, [tap] { tap->setVisible(true); }},
        {"transparent", [tap] { tap->setOpacity(0); }, [tap] { tap->setOpacity(255); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The count carries over from the taps above, so each row compares with its own start: 1
        // becomes 2 for the first row, 2 becomes 3 for the second.
        const int before = beneathTouches;
        row.hide();
        et::tap(engine::Vec2(50, 1230));
        EXPECT_EQ(beneathTouches, before + 1);
        row.show();
    }
}

TEST_F(UIScale9SpriteBoxTest, NeitherTheUserTouchFlagNorTheTouchMaskIsConsulted) {
    box("modal")->setVisible(false);
    box("nopic")->setVisible(false);
    UIScale9SpriteBox* tap = box("tap");
    watch(tap);
    // Both settings change before a single tap. If either one were consulted, the touch would fall
    // through, giving a count of 1 and an empty `seen`.
    tap->setEnableUserTouch(false);
    tap->setTouchMask(8);  // a bit the manager's mask lacks
    et::tap(engine::Vec2(50, 1230));
    EXPECT_EQ(beneathTouches, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
}

TEST_F(UIScale9SpriteBoxTest, AMissingPictureStillDimsAndTakesTouches) {
    UIScale9SpriteBox* nopic = box("nopic");
    ASSERT_NE(nopic, nullptr);
    // Without a picture there is no sprite, and so no program state to hand out. The dim layer and
    // the touch handling do not depend on it.
    EXPECT_EQ(nopic->getScale9Sprite(), nullptr);
    EXPECT_EQ(nopic->getBaseGLProgramState(), nullptr);
    // Slot 7 holds 2148606515, which is 0x80112233: opacity 128 and the colour 17, 34, 51.
    engine::LayerColor* dim = nopic->getDimLayer();
    ASSERT_NE(dim, nullptr);
    // 0x80112233: alpha in the top byte.
    EXPECT_EQ(dim->getColor().r, 0x11);
    EXPECT_EQ(dim->getColor().g, 0x22);
    EXPECT_EQ(dim->getColor().b, 0x33);
    EXPECT_EQ(dim->getOpacity(), 0x80);
    // A negative order draws the layer behind the box's other content, so it dims the scene but
    // not the picture.
    EXPECT_EQ(dim->getLocalZOrder(), -1);
    // The box is only 100 x 100, so the layer is scaled up hugely to cover the screen wherever the
    // box stands.
    EXPECT_FLOAT_EQ(dim->getScaleX(), 10000.0f);
    EXPECT_EQ(nopic->getOutsideActionID(), -1);  // slot 9 absent
    box("modal")->setVisible(false);
    // This point is far outside the block of "nopic", so the touch is taken because the box is
    // modal.
    et::tap(engine::Vec2(400, 200));
    EXPECT_EQ(beneathTouches, 0);
}

TEST_F(UIScale9SpriteBoxTest, PictureInsetsPlacementAndActionSlots) {
    UIScale9SpriteBox* pic = box("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getBoxTouchMode(), UIScale9SpriteBox::kTouchNone);
    EXPECT_EQ(pic->getTouchListener(), nullptr);
    EXPECT_EQ(pic->getLocalZOrder(), 3);
    // The position is the centre of the block: 300 + 120 / 2 = 360 across, and 300 + 80 / 2 = 340
    // down, turned over against the height of 1280 to give 940.
    EXPECT_FLOAT_EQ(pic->getPositionX(), 360);
    EXPECT_FLOAT_EQ(pic->getPositionY(), 1280 - 340);
    EXPECT_EQ(pic->getSavedPosition(), pic->getPosition());
    EXPECT_EQ(pic->getAnchorType(), UIBase::kAnchorCenter);
    // The touch rect is local to the centred anchor, so its left edge is minus half the width of
    // 120.
    EXPECT_EQ(pic->getTouchRect().origin.x, -60);
    EXPECT_EQ(pic->getEnterActionID(), 0);
    EXPECT_EQ(pic->getOutActionID(), 1);
    engine::Scale9Sprite* sprite = pic->getScale9Sprite();
    ASSERT_NE(sprite, nullptr);
    // The four insets differ from each other, so two slots read in the wrong order would show.
    EXPECT_EQ(sprite->getInsetLeft(), 2);
    EXPECT_EQ(sprite->getInsetRight(), 3);
    EXPECT_EQ(sprite->getInsetTop(), 4);
    EXPECT_EQ(sprite->getInsetBottom(), 5);
    EXPECT_EQ(sprite->getContentSize().width, 120);
    EXPECT_EQ(sprite->getContentSize().height, 80);
    EXPECT_TRUE(sprite->isCascadeOpacityEnabled());
    // A record of one slot: no actions, no picture, no touch.
    UIScale9SpriteBox* shortBox = box("short");
    ASSERT_NE(shortBox, nullptr);
    // Slot 0 is the one value present. The slots after it fall back to -1 for the out action, and
    // to no picture and no dimming.
    EXPECT_EQ(shortBox->getEnterActionID(), 5);
    EXPECT_EQ(shortBox->getOutActionID(), -1);
    EXPECT_EQ(shortBox->getScale9Sprite(), nullptr);
    EXPECT_EQ(shortBox->getDimLayer(), nullptr);
}

TEST_F(UIScale9SpriteBoxTest, DissolveFlagGivesTheSpriteAStateOfItsOwnWithTheThreeUniforms) {
    UIScale9SpriteBox* pic = box("pic");
    engine::GLProgramState* state = pic->getBaseGLProgramState();
    ASSERT_NE(state, nullptr);
    // The box hands out the sprite's own state and not a copy, so a uniform set through the box
    // changes how the sprite is drawn.
    EXPECT_EQ(state, pic->getScale9Sprite()->getCustomGLProgramState());
    const auto* map = state->getUniform("_DissolveMap");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->texture.get(), nullptr);
    EXPECT_EQ(map->texture->getPixelsWide(), 16);
    ASSERT_NE(state->getUniform("_DissolveThreshold"), nullptr);
    // At threshold 0 nothing is cut yet, and the zero alpha of `_Color` below means no tint, so
    // the box starts out looking ordinary.
    EXPECT_EQ(state->getUniform("_DissolveThreshold")->floats[0], 0.0f);
    ASSERT_NE(state->getUniform("_Color"), nullptr);
    EXPECT_EQ(state->getUniform("_Color")->floats[3], 0.0f);
    // Not shared: another dissolving box animates its own threshold.
    UIBase* again = ui()->createUIControlByName<UIBase*>("p", "pic", false);
    // The first state is still held by the form, so a different address really means a second
    // object.
    EXPECT_NE(again->getBaseGLProgramState(), state);
    // Without the flag: the sprite's ordinary state.
    EXPECT_EQ(box("plain")->getScale9Sprite()->getCustomGLProgramState(), nullptr);
}

TEST_F(UIScale9SpriteBoxTest, AdaptModesScaleRectPositionAndSizes) {
    struct Row {
        int mode;
        // Box and sprite are listed apart because mode 3 sizes them differently. The box becomes
        // 120 * 1.5 = 180 by 80 * 2 = 160, while the sprite takes the larger factor on both sides,
        // 240 x 160, and so keeps its proportions. Mode 1 moves the box but keeps its size, and
        // mode 0 ignores the factors.
        float boxW, boxH, spriteW, spriteH;
    };
    // Block (300, 300, 120, 80), factors (1.5, 2): rect (450, 600, 180, 160).
    const Row rows[] = {
        {1, 120, 80, 120, 80}, {2, 180, 160, 180, 160}, {3, 180, 160, 240, 160}, {0, 120, 80, 120, 80}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        loadUI(
            R"([{"name": "a", "elements": [{"name": "a", "rect": [0, 0, 720, 1280]},
               {"name": "b", "rect": [300, 300, 120, 80], "adapt": )" +
                std::to_string(row.mode) + "}]}]",
            R"([{"name": "a", "controls": [{"element": "b", "type": "T18", "values": [-1, -1, "pic.png"]}]}])");
        ui()->setScreenFactors(engine::Vec2(1.5f, 2.0f));
        UIBase* f = ui()->createFormByName("a", false);
        // The factors matter while the form is being created. They go back to 1 before the checks,
        // so a failed assertion cannot leave them set.
        ui()->setScreenFactors(engine::Vec2(1, 1));
        auto* b = dynamic_cast<UIScale9SpriteBox*>(f->findChildByName("a", "b"));
        ASSERT_NE(b, nullptr);
        if (row.mode != 0) {
            // The centre of the scaled rect: 450 + 180 / 2 = 540 across, and 600 + 160 / 2 = 680
            // down, which is 600 from the bottom.
            EXPECT_FLOAT_EQ(b->getPositionX(), 450 + 90);
            EXPECT_FLOAT_EQ(b->getPositionY(), 1280 - (600 + 80));
            EXPECT_EQ(b->getSavedPosition(), b->getPosition());
        } else {
            // Mode 0 keeps the authored centre, 300 + 60.
            EXPECT_FLOAT_EQ(b->getPositionX(), 360);
        }
        EXPECT_EQ(b->getContentSize().width, row.boxW);
        EXPECT_EQ(b->getContentSize().height, row.boxH);
        EXPECT_EQ(b->getScale9Sprite()->getContentSize().width, row.spriteW);
        EXPECT_EQ(b->getScale9Sprite()->getContentSize().height, row.spriteH);
    }
}

// --- the dissolve state on GL ---------------------------------------------------

class DissolveGLTest : public testsupport::BackendTest {
protected:
    DissolveGLTest() : BackendTest(engine::RenderBackend::Kind::GL, "dissolve", false) {}
    void SetUp() override {
        BackendTest::SetUp();
        // A skip inside the base SetUp returns only from that method, so this one has to stop by
        // itself before it builds anything.
        if (IsSkipped()) return;
        root.write("red.png", picture(255, 0, 0));
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        saved = config->designSize;
        config->designSize = engine::Size(kSize, kSize);
        // The control creators have to be registered before the test can build its "T18" box by
        // name.
        kx::registerUIDefaultCreater();
        loadUI(
            R"([{"name": "g", "elements": [{"name": "g", "rect": [0, 0, 64, 64]},
                   {"name": "box", "rect": [0, 0, 64, 64], "dissolve": 1}]}])",
            R"([{"name": "g", "controls": [{"element": "box", "type": "T18", "values": [-1, -1, "red.png"]}]}])");
    }
    void TearDown() override {
        kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize = saved;
        // Shader states and UI data are let go while the backend they were made on is still up.
        kx::SingletonT<ShaderManager>::getInstance()->clear();
        ui()->clearUIData();
        BackendTest::TearDown();
    }
    engine::testing::TempAssetRoot root;
    engine::Size saved;
};

TEST_F(DissolveGLTest, TheThresholdCutsWhereTheNoiseLiesBelowIt) {
    // The sample pack's map is 64 grey on its left half, 192 on its right.
    engine::RefPtr<engine::Scene> stage(engine::Scene::create());
    UIBase* b = ui()->createUIControlByName<UIBase*>("g", "box", false);
    ASSERT_NE(b, nullptr);
    stage->addChild(b);
    engine::GLProgramState* state = b->getBaseGLProgramState();
    ASSERT_NE(state, nullptr);
    struct Row {
        float threshold;
        // Whether each half is still drawn. The map's greys are 64 / 255, about 0.25, and 192 /
        // 255, about 0.75, so 0.5 cuts only the left half and 0.9 cuts both.
        bool left, right;
    };
    const Row rows[] = {{0.0f, true, true}, {0.5f, false, true}, {0.9f, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.threshold);
        state->setUniformFloat("_DissolveThreshold", row.threshold);
        drawFrame(stage.get());
        const engine::Color4B red(255, 0, 0, 255), none(0, 0, 0, 255);  // the clear colour
        // Columns 12 and 52 lie well inside the two halves of the 64 wide box, away from the seam
        // at 32 where filtering could mix the greys. Three heights show that the cut does not
        // depend on y.
        for (int y : {8, 32, 56}) {
            EXPECT_COLOR_WITHIN(pixel(12, y), row.left ? red : none, 2);
            EXPECT_COLOR_WITHIN(pixel(52, y), row.right ? red : none, 2);
        }
    }
    // A tint at full strength colours the rim just above the threshold.
    state->setUniformFloat("_DissolveThreshold", 0.7f);
    // Blue, with the fourth component as the tint's strength. The threshold of 0.7 is just under
    // the right half's 0.75, which puts that whole half in the rim.
    state->setUniformVec4("_Color", engine::Vec4{0, 0, 1, 1});
    drawFrame(stage.get());
    const engine::Color4B tinted = pixel(52, 32);
    // The bounds are loose on purpose: they ask for some blue gained and some red lost, not an
    // exact blend. Untinted red, 255, 0, 0, would fail both.
    EXPECT_GT(tinted.b, 60) << testsupport::colorText(tinted);
    EXPECT_LT(tinted.r, 220) << testsupport::colorText(tinted);
    // The left half, at 0.25, is below the threshold and stays cut: the tint must not bring back
    // what has dissolved.
    EXPECT_COLOR_WITHIN(pixel(12, 32), engine::Color4B(0, 0, 0, 255), 2);
}

}  // namespace
}  // namespace uicore_test

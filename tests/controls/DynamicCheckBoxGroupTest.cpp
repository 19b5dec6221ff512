// The dynamic tab bar built from UI data: the tab layout by selected tab and
// count, the pictures of each state (missing ones included), titles built
// from their label record (and the records that give none), titles and
// icons short of the tabs, real taps on a 360 x 640 frame (hits, the locked
// tab, user touch during the switch, a second tap while the tabs move), the
// code selection and the stretch of form ready.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "tests/controls/DynamicCheckBoxGroupFixture.h"
#include "tests/support/LogCapture.h"

namespace controls_test {
namespace {

// --- layout ------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::string count, initial, percent;
    std::vector<float> centres, widths;
    float selectedWidth, normalWidth;
};

TEST_F(DynamicCheckBoxGroupTest, LaysTabsOutForTheSelectedTab) {
    const std::vector<LayoutCase> cases = {
        {"tab 1", "4", "1", "40", {100, 400, 700, 900}, {200, 400, 200, 200}, 400, 200},
        {"tab 0", "4", "0", "40", {200, 500, 700, 900}, {400, 200, 200, 200}, 400, 200},
        {"last tab", "4", "3", "40", {100, 300, 500, 800}, {200, 200, 200, 400}, 400, 200},
        {"centres truncate", "3", "0", "45", {225, 587, 862}, {450, 275, 275}, 450, 275},
        {"one tab: normal width 0", "1", "0", "40", {200}, {400}, 400, 0},
        {"no tabs", "0", "0", "40", {}, {}, 400, 0},
        {"a negative count", "-2", "0", "40", {}, {}, 400, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIDynamicCheckBoxGroup* g =
            build({{2, c.count}, {5, c.initial}, {6, c.percent}}, "[0, 400, 1000, 100]");
        ASSERT_NE(g, nullptr);
        EXPECT_FLOAT_EQ(g->getSelectedWidth(), c.selectedWidth);
        EXPECT_FLOAT_EQ(g->getNormalWidth(), c.normalWidth);
        EXPECT_EQ(centres(g), c.centres);
        ASSERT_EQ(g->getTabs().size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i) {
            const auto* tab = g->getTabs()[i];
            EXPECT_EQ(tab->rect, engine::Rect(c.centres[i] - c.widths[i] / 2, -50, c.widths[i], 100)) << i;
            EXPECT_EQ(tab->index, static_cast<int>(i));
            EXPECT_EQ(g->getTipNode(static_cast<int>(i))->getPosition(), engine::Vec2(c.centres[i], 0));
        }
        EXPECT_EQ(g->getTabRow()->getPosition(), engine::Vec2(-500, 0));
        form->removeFromParent();
    }
}

TEST_F(DynamicCheckBoxGroupTest, EachStateShowsItsPictureAtItsWidth) {
    // Tab 3 locked: the locked picture (50 wide) at the normal width.
    UIDynamicCheckBoxGroup* g = build({{28, R"("3")"}}, "[0, 400, 1000, 100]");
    ASSERT_NE(g, nullptr);
    const auto& tabs = g->getTabs();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_FLOAT_EQ(tabs[0]->sprite->getScaleX(), 2.0f);  // 200 / 100
    EXPECT_FLOAT_EQ(tabs[1]->sprite->getScaleX(), 2.5f);  // 400 / 160
    EXPECT_FLOAT_EQ(tabs[3]->sprite->getScaleX(), 4.0f);  // 200 / 50
    EXPECT_EQ(tabs[1]->sprite->getTexture()->getPixelsWide(), 160);
    EXPECT_EQ(tabs[3]->sprite->getTexture()->getPixelsWide(), 50);
    EXPECT_FLOAT_EQ(g->getHighlight()->getScaleX(), 10.0f);  // 400 / 40
    EXPECT_EQ(g->getHighlight()->getPosition(), engine::Vec2(400, 0));
    EXPECT_TRUE(g->isTabLocked(3));
}

TEST_F(DynamicCheckBoxGroupTest, APictureThatDoesNotLoadLeavesItsStateUntexturedAtScaleOne) {
    // No normal picture, no locked one: the locked tab falls back to the
    // normal picture, which is missing too.
    UIDynamicCheckBoxGroup* g =
        build({{3, R"("missing.png")"}, {27, R"("empty")"}, {28, R"("2")"}}, "[0, 400, 1000, 100]");
    ASSERT_NE(g, nullptr);
    const auto& tabs = g->getTabs();
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(tabs[i]->sprite->getTexture(), nullptr) << i;
        EXPECT_FLOAT_EQ(tabs[i]->sprite->getScaleX(), 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(tabs[1]->sprite->getScaleX(), 2.5f);
    form->removeFromParent();

    // A locked picture missing, the normal one there: the locked tab shows
    // the normal picture at the normal width.
    g = build({{27, R"("missing.png")"}, {28, R"("2")"}}, "[0, 400, 1000, 100]");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getTabs()[2]->sprite->getTexture(), nullptr);
    EXPECT_EQ(g->getTabs()[2]->sprite->getTexture()->getPixelsWide(), 100);
    EXPECT_FLOAT_EQ(g->getTabs()[2]->sprite->getScaleX(), 2.0f);
}

TEST_F(DynamicCheckBoxGroupTest, TabsPastTheTitlesAndIconOffsetsGetNone) {
    UIDynamicCheckBoxGroup* g = build({}, "[0, 400, 1000, 100]");
    ASSERT_NE(g, nullptr);
    const auto& tabs = g->getTabs();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(tabs[i]->label, nullptr) << i;
        ASSERT_NE(tabs[i]->icon, nullptr) << i;
        EXPECT_EQ(tabs[i]->label->getPosition(), engine::Vec2(0, -20));
    }
    EXPECT_EQ(tabs[0]->label->getString(), "Home");
    EXPECT_EQ(tabs[3]->label, nullptr);
    EXPECT_EQ(tabs[3]->icon, nullptr);
    // Icons sit at their state's place: the selected one at (0, 10).
    EXPECT_EQ(tabs[1]->icon->getPosition(), engine::Vec2(0, 10));
    EXPECT_EQ(tabs[0]->icon->getPosition(), engine::Vec2(0, 0));
    form->removeFromParent();

    for (const auto& [slot, value] : std::map<int, std::string>{{14, R"("empty")"}, {15, R"("empty")"}}) {
        SCOPED_TRACE(slot);
        g = build({{slot, value}}, "[0, 400, 1000, 100]");
        ASSERT_NE(g, nullptr);
        for (const auto* tab : g->getTabs()) EXPECT_EQ(tab->label, nullptr);
        form->removeFromParent();
    }
}

TEST_F(DynamicCheckBoxGroupTest, TitlesAreBuiltFromTheLabelRecordSlot15Names) {
    testsupport::LogCapture log;
    UIDynamicCheckBoxGroup* g = build({}, "[0, 400, 1000, 100]");
    ASSERT_NE(g, nullptr);
    const char* titles[] = {"Home", "Shop", "Bag"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Label* label = g->getTabs()[i]->label;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), titles[i]);  // the title, not the record's text
        EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/DejaVuSans.ttf");
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
        EXPECT_EQ(label->getTextColor(), engine::Color4B::WHITE);
        EXPECT_EQ(label->getParent(), g->getTabs()[i]);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
    form->removeFromParent();

    // A name that leads to no TrueType label's record, or a font that does
    // not load: no tab gets a title, and the reason is told once (a font
    // that fails is tried for the first tab only: the engine's two lines).
    const struct {
        const char* name;
        std::string slot15;
        const char* line;
        int lines;
    } fallbacks[] = {
        {"no such element", R"("labels|nothing")", "no control record", 1},
        {"no such form", R"("nowhere|title")", "no control record", 1},
        {"not a label", R"("f|g")", "not a TrueType label", 1},
        {"no element part", R"("labels")", "form|element", 1},
        {"a font that fails", R"("labels|badfont")", "cannot be used", 2},
    };
    for (const auto& c : fallbacks) {
        SCOPED_TRACE(c.name);
        log.clear();
        g = build({{15, c.slot15}}, "[0, 400, 1000, 100]");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->getTabs().size(), 4u);
        for (const auto* tab : g->getTabs()) EXPECT_EQ(tab->label, nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Warn), c.lines) << log.all();
        EXPECT_EQ(log.count(engine::LogLevel::Warn, c.line), 1) << log.all();
        form->removeFromParent();
    }
}

TEST_F(DynamicCheckBoxGroupTest, LabelModesShowTitlesBySelection) {
    const std::map<std::string, std::vector<bool>> cases = {{"0", {true, true, true}},
                                                            {"1", {false, false, false}},
                                                            {"2", {false, true, false}},
                                                            {"3", {true, false, true}}};
    for (const auto& [mode, shown] : cases) {
        SCOPED_TRACE(mode);
        UIDynamicCheckBoxGroup* g = build({{18, mode}}, "[0, 400, 1000, 100]");
        ASSERT_NE(g, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g->getTabs()[i]->label->isVisible(), shown[i]) << i;
        form->removeFromParent();
    }
}

// --- touch -------------------------------------------------------------------

TEST_F(DynamicCheckBoxGroupTest, ATapOnAnotherTabSwitchesNextFrameWithTaggedMoves) {
    UIDynamicCheckBoxGroup* g = buildTouch({{5, "0"}});
    ASSERT_NE(g, nullptr);
    std::vector<int> changed;
    g->tabChangedCallback = [&](int tab) { changed.push_back(tab); };
    EXPECT_EQ(centres(g), (std::vector<float>{140, 350, 490, 630}));

    et::tap(row(490));  // tab 2
    EXPECT_EQ(g->getSelectedTab(), 2);
    EXPECT_TRUE(g->isSwitchPending());
    EXPECT_FALSE(g->getEnableUserTouch());
    EXPECT_TRUE(changed.empty());
    et::step(1);
    EXPECT_EQ(changed, std::vector<int>{2});
    // Every tab move and scale, the tip nodes and the highlight carry the tag.
    for (const auto* tab : g->getTabs()) {
        EXPECT_NE(tab->getActionByTag(kTag), nullptr) << tab->index;
        EXPECT_NE(tab->sprite->getActionByTag(kTag), nullptr) << tab->index;
        EXPECT_NE(g->getTipNode(tab->index)->getActionByTag(kTag), nullptr) << tab->index;
    }
    EXPECT_NE(g->getHighlight()->getActionByTag(kTag), nullptr);
    // The rectangles are the new layout's at once.
    EXPECT_EQ(g->getTabs()[2]->rect, engine::Rect(280, -50, 280, 100));

    et::advance(0.6f);
    EXPECT_EQ(centres(g), (std::vector<float>{70, 210, 420, 630}));
    EXPECT_EQ(g->getHighlight()->getPosition(), engine::Vec2(420, 0));
    EXPECT_FLOAT_EQ(g->getTabs()[2]->sprite->getScaleX(), 1.75f);  // 280 / 160
    EXPECT_FLOAT_EQ(g->getTabs()[0]->sprite->getScaleX(), 1.4f);   // 140 / 100
    EXPECT_EQ(g->getTabs()[2]->icon->getPosition(), engine::Vec2(0, 10));
    EXPECT_TRUE(g->getEnableUserTouch());  // back after tab 0's scale
}

TEST_F(DynamicCheckBoxGroupTest, TheSelectedOrALockedTabDoesNotSwitch) {
    UIDynamicCheckBoxGroup* g = buildTouch({{5, "0"}, {28, R"("1|3")"}});
    ASSERT_NE(g, nullptr);
    std::vector<int> locked, changed;
    g->lockedTabCallback = [&](int tab) { locked.push_back(tab); };
    g->tabChangedCallback = [&](int tab) { changed.push_back(tab); };
    listenBeneath();
    et::tap(row(140));  // the selected tab
    et::tap(row(350));  // locked tab 1
    et::tap(row(630));  // locked tab 3
    et::step(2);
    EXPECT_EQ(locked, (std::vector<int>{1, 3}));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(g->getSelectedTab(), 0);
    EXPECT_TRUE(g->getEnableUserTouch());
    // Touches inside stop there; one outside the bar goes on beneath.
    EXPECT_EQ(beneathTouches, 0);
    et::tap(at(10, 500));
    EXPECT_EQ(beneathTouches, 1);
}

struct SecondTapCase {
    const char* name;
    const char* keepTouch;
    int selectedAfter;
};

TEST_F(DynamicCheckBoxGroupTest, ASecondTapDuringTheSwitchRestartsOnlyWhenTouchIsKept) {
    const std::vector<SecondTapCase> cases = {{"slot 24 = 1 restarts", "1", 1},
                                              {"slot 24 = 0 ignores it", "0", 2}};
    for (const SecondTapCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIDynamicCheckBoxGroup* g = buildTouch({{5, "0"}, {24, c.keepTouch}});
        ASSERT_NE(g, nullptr);
        et::tap(row(490));  // tab 2
        et::step(1);
        et::advance(0.25f);  // halfway
        const float tab2Midway = g->getTabs()[2]->getPositionX();
        EXPECT_GT(tab2Midway, 420);
        EXPECT_LT(tab2Midway, 490);
        et::tap(row(210));  // tab 1 in the new layout
        et::step(1);
        EXPECT_EQ(g->getSelectedTab(), c.selectedAfter);
        // A restart moves on from where the tab is, it does not jump.
        EXPECT_NEAR(g->getTabs()[2]->getPositionX(), tab2Midway, 5);
        et::advance(0.6f);
        const std::vector<float> expected = c.selectedAfter == 1 ? std::vector<float>{70, 280, 490, 630}
                                                                 : std::vector<float>{70, 210, 420, 630};
        EXPECT_EQ(centres(g), expected);
        EXPECT_TRUE(g->getEnableUserTouch());
        form->removeFromParent();
    }
}

TEST_F(DynamicCheckBoxGroupTest, CodeSelectionIgnoresMinusOneTheSelectedTabAndIndexesOutside) {
    UIDynamicCheckBoxGroup* g = buildTouch({{28, R"("2")"}});
    ASSERT_NE(g, nullptr);
    for (int tab : {-1, 1, 4, -3}) {
        g->setCurLayerIndex(tab);
        EXPECT_FALSE(g->isSwitchPending()) << tab;
        EXPECT_EQ(g->getSelectedTab(), 1) << tab;
    }
    // Locks are not checked from code.
    g->setCurLayerIndex(2);
    EXPECT_TRUE(g->isSwitchPending());
    EXPECT_EQ(g->getSelectedTab(), 2);
    et::step(1);
    EXPECT_FALSE(g->isSwitchPending());
    // Locking and unlocking make a switch pending only when they change.
    g->setControlUnOpen(2);
    EXPECT_FALSE(g->isSwitchPending());
    g->removeControlUnOpen(2);
    EXPECT_TRUE(g->isSwitchPending());
    EXPECT_FALSE(g->isTabLocked(2));
}

// --- stretch -----------------------------------------------------------------

struct StretchCase {
    const char* name;
    int mode;
    engine::Rect block;
    float contentWidth;
    std::vector<float> centres;
};

TEST_F(DynamicCheckBoxGroupTest, FormReadyStretchesByAdaptMode) {
    // The 1000-wide bar at (0, 400) with factors (0.5, 2): tab 1 selected.
    const std::vector<StretchCase> cases = {
        {"1: the centre only", 1, engine::Rect(-250, 850, 1000, 100), 1000, {100, 400, 700, 900}},
        {"2: a new width lays the tabs out again",
         2,
         engine::Rect(0, 800, 500, 200),
         500,
         {50, 200, 350, 450}},
        {"3: the block, tabs kept", 3, engine::Rect(0, 800, 500, 200), 500, {100, 400, 700, 900}},
        {"0: nothing", 0, engine::Rect(0, 400, 1000, 100), 1000, {100, 400, 700, 900}},
    };
    ui()->setScreenFactors(engine::Vec2(0.5f, 2.0f));
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIDynamicCheckBoxGroup* g =
            build({}, "[0, 400, 1000, 100]",
                  R"(, "adapt": )" + std::to_string(c.mode) + R"(, "scale": [100, 100])");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getBlockRect(), c.block);
        EXPECT_FLOAT_EQ(g->getContentSize().width, c.contentWidth);
        if (c.mode != 0) {
            EXPECT_EQ(form->convertToWorldSpace(g->getPosition()),
                      engine::Vec2(c.block.getMidX(), 1280 - c.block.getMidY()));
        }
        EXPECT_EQ(g->getSavedPosition(), g->getPosition());
        EXPECT_EQ(centres(g), c.centres);
        if (c.mode == 2) {
            EXPECT_EQ(g->getTabRow()->getPosition(), engine::Vec2(-250, 0));
            EXPECT_EQ(g->getHighlight()->getPosition(), engine::Vec2(200, 0));
            EXPECT_FLOAT_EQ(g->getTabs()[1]->sprite->getScaleX(), 1.25f);  // 200 / 160
        }
        form->removeFromParent();
    }
}

}  // namespace
}  // namespace controls_test

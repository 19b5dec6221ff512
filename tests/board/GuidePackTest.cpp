// The sample pack's guided first game as the build wrote it: its guide data
// names only controls and pictures the pack has, its texts exist in every
// language, and every square of a step's piece, put at the step's first
// anchor turned as it must be, lands on a cell the step hints (a drop needs
// the hint under every square).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Runs on the board fixture, but swaps the form data for the files of the pack and builds the
// run-data tables from the pack's game data.
class GuidePack : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so the failure has to
        // be looked up here before going on.
        if (HasFatalFailure()) return;
        // The form data loaded so far is dropped first, so that a control can be found only if the
        // pack itself has it.
        ui()->clearUIData();
        ASSERT_TRUE(ui()->initUIDataWithFile("UI/uiform.bin"));
        ASSERT_TRUE(ui()->initUIControlDataWithFile("UI/uicontrol.bin"));
        // The editor data must be loaded before initDatas(), which builds the run-data tables, the
        // guide among them, from it.
        ASSERT_TRUE(editor()->initGameDataWithFile("gamedata.bin"));
        ASSERT_TRUE(kx::SingletonT<qor::RunDataManager>::getInstance()->initDatas());
        stages =
            kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDGuideModel>()->guideDatas;
        // The tests loop over the stages, so with an empty guide their loops would check nothing
        // and still pass.
        ASSERT_FALSE(stages.empty());
    }
    void TearDown() override {
        languages()->clear();
        editor()->clear();
        BoardTest::TearDown();
    }
    static kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }
    static kx::MultiLanguageManager* languages() {
        return kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    }

    std::vector<qor::GuideData> stages;
};

// Asks a real overlay for each name in the guide data and then lets it open the holes of each
// step. Because the overlay logs and skips what it cannot find, the hole counts and the warnings
// reveal a bad name.
TEST_F(GuidePack, TheGuideNamesOnlyControlsAndPicturesThePackHas) {
    GuideLayer* overlay = GuideLayer::create();
    ASSERT_NE(overlay, nullptr);
    world->scene->addChild(overlay);
    ASSERT_NE(overlay->getForm(), nullptr);
    EXPECT_TRUE(overlay->hasControl(GuideController::kBoardHole));
    EXPECT_TRUE(overlay->hasControl("or11"));
    EXPECT_FALSE(engine::FileUtils::getInstance()
                     ->fullPathForFilename(GuideController::kBoardHolePicture + std::string(".png"))
                     .empty());
    for (const char* picture : {"img/finger.png", "img/jiantou.png"})
        EXPECT_NE(texture(picture), nullptr) << picture;
    for (const qor::GuideData& stage : stages) {
        for (const qor::GuideStep& step : stage.steps) {
            SCOPED_TRACE(step.tipText);
            // Starts from the controls that get holes and adds the finger's and the button's, both
            // of which may be empty when a step has none.
            std::vector<std::string> named = step.maskControls;
            if (!step.fingerControl.empty()) named.push_back(step.fingerControl);
            if (!step.buttonName.empty()) named.push_back(step.buttonName);
            for (const std::string& control : named) EXPECT_TRUE(overlay->hasControl(control)) << control;
            overlay->showMask(step.maskControls, step.maskImages);
            // showMask() replaces the holes of the step before, so the count is this step's alone.
            // It falls short if a control or its picture cannot be found, or if a step names the
            // same control twice.
            EXPECT_EQ(overlay->getStencil()->getChildrenCount(), step.maskControls.size());
        }
    }
    EXPECT_NE(ui()->popUpFormByName(GuideController::kTipsForm, false), nullptr);
    // Catches whatever was logged along the way, even where the checks above passed.
    EXPECT_EQ(takeWarnings(), std::vector<std::string>());
}

TEST_F(GuidePack, EveryGuideTextHasItsTranslation) {
    ASSERT_TRUE(languages()->initWithFile("i18n/i18n.bin"));
    languages()->changeLanguageByTag("fr");
    // These three do not stand in the guide data, so they are listed by hand. The set keeps a text
    // used by several steps from being looked up twice.
    std::set<std::string> texts = {"Skip", "Guide complete", "Now play on your own and beat your best"};
    for (const qor::GuideData& stage : stages)
        for (const qor::GuideStep& step : stage.steps)
            for (const std::string* text : {&step.tipText, &step.hintText, &step.doneText})
                if (!text->empty()) texts.insert(*text);
    for (const std::string& text : texts) {
        const std::string translated = languages()->getString(text, 1, true);
        EXPECT_FALSE(translated.empty()) << text;
        // A lookup that gives back the text itself counts as no translation, so a text must read
        // differently in the two languages to pass.
        EXPECT_NE(translated, text);
    }
}

// Tries the four turns of each step's piece on the step's anchor and compares the one that fits
// with whether the step has the finger point at a control first.
TEST_F(GuidePack, EverySquareOfAStepsPieceLandsOnAHintedCell) {
    for (const qor::GuideData& stage : stages) {
        for (const qor::GuideStep& step : stage.steps) {
            SCOPED_TRACE(step.tipText);
            // The same rule as in play: a step's own hand, or the stage's if the step has none.
            const std::vector<int>& hand = step.modeIds.empty() ? stage.modeIds : step.modeIds;
            // A negative holder turns into a huge number in the cast and so fails this check too.
            ASSERT_LT(static_cast<size_t>(step.holderIndex), hand.size());
            const int shape = hand[static_cast<size_t>(step.holderIndex)];
            // A hand holds -1 for an empty holder, and the step's holder must not be one.
            ASSERT_GE(shape, 0);
            ASSERT_LT(static_cast<size_t>(shape), player()->shapes.size());
            const std::set<std::pair<int, int>> hinted(step.targetCells.begin(), step.targetCells.end());
            const std::set<std::pair<int, int>> filled(stage.grid.begin(), stage.grid.end());
            const IntCoord anchor(step.targetCells.front().first, step.targetCells.front().second);
            // The turn that places it (none unless the finger asks for one).
            int placed = -1;
            // The upright position is tried first and the first fit ends the loop, so placed is 0
            // whenever the piece needs no turn, even if another turn would fit as well.
            for (int rotation : {0, 90, 180, 270}) {
                bool fits = true;
                for (const RowColData& square : player()->shapes[static_cast<size_t>(shape)]) {
                    // The anchor is the cell for the piece's origin; each square's offset is
                    // turned about it to give the cell that square would cover.
                    const IntCoord cell = GameLayer::newIntCoordByRotate(anchor, rotation, square);
                    // One square off the hints or on a filled cell rules out the whole turn. Cells
                    // off the board need no check of their own, as long as no hint lies there.
                    fits = fits && hinted.count({cell.row, cell.col}) && !filled.count({cell.row, cell.col});
                }
                if (fits) {
                    placed = rotation;
                    break;
                }
            }
            EXPECT_NE(placed, -1);
            // Holds in both directions: a piece that fits upright must have no finger control, and
            // one that has to be turned must have one.
            EXPECT_EQ(placed == 0, step.fingerControl.empty());
        }
    }
}

}  // namespace
}  // namespace boardtest

// The progress of the guided first game over the run-data guide table and
// its one stored flag.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/GuideManager.h"
#include "engine/platform/SettingsStore.h"
#include "rundata/RunDataTables.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;
using testsupport::guide;

// An empty hand, the default, means that the step uses the hand of its stage.
qor::GuideStep step(const std::string& tip, std::vector<int> hand = {}) {
    qor::GuideStep s;
    s.tipText = tip;
    s.modeIds = std::move(hand);
    return s;
}

// The kind goes into the field called stage; the position of a stage in the guide is its index in
// the table, not this number.
qor::GuideData stage(int kind, Cells grid, std::vector<int> hand, std::vector<qor::GuideStep> steps) {
    qor::GuideData d;
    d.stage = kind;
    d.grid = std::move(grid);
    d.modeIds = std::move(hand);
    d.steps = std::move(steps);
    return d;
}

// Each test gets its own player data world and puts its guide into the run-data table before it
// calls load(), because load() reads the table at that moment.
class GuideProgress : public ::testing::Test {
protected:
    // The run-data tables built (empty editor data), then the guide table
    // given as the classic guide.
    static void useGuide(std::vector<qor::GuideData> stages) {
        qor::RunDataManager* runData = kx::SingletonT<qor::RunDataManager>::getInstance();
        runData->initDatas();
        runData->getTable<qor::RDGuideModel>()->guideDatas = std::move(stages);
    }
    // Two stages of kind 0 (two steps, then one), then one of kind 3.
    static std::vector<qor::GuideData> threeStages() {
        // The walk is a to b inside the first stage, then c in a stage of the same kind, then d in
        // one of a new kind. Step "b" brings its own hand {7}, which takes the place of {1, 2, 3}
        // for that step only.
        return {stage(0, {{9, 0}, {9, 1}}, {1, 2, 3}, {step("a"), step("b", {7})}),
                stage(0, {{8, 8}}, {4, 5, 6}, {step("c")}), stage(3, {}, {9, 9, 9}, {step("d")})};
    }

    // A member, so it is built anew for each test and a flag stored by one test cannot reach the
    // next.
    testsupport::PlayerDataWorld world;
};

// Each next() must both report the kind of change and leave the manager on the new step, so the
// table below checks the return value and then all that can be asked about the current position.
TEST_F(GuideProgress, AdvancingWalksStepsThenStagesAndEndsStoredAsCompleted) {
    useGuide(threeStages());
    guide()->load();
    ASSERT_EQ(guide()->getStages().size(), 3u);
    EXPECT_FALSE(guide()->isCompleted());

    struct Expect {
        GuideChangeType change;  // of the next() that led here
        std::string tip;
        Cells grid;
        std::vector<int> hand;
        // Once a stage of another kind is entered this stays true, even after the guide has ended.
        bool newKind;
    };
    const std::vector<Expect> walk = {
        {GuideChangeNextStep, "b", {{9, 0}, {9, 1}}, {7}, false},  // the step's own hand
        {GuideChangeSameKind, "c", {{8, 8}}, {4, 5, 6}, false},
        {GuideChangeNewKind, "d", {}, {9, 9, 9}, true},
    };
    // The position right after load(), before any next(): first stage, first step, with the
    // stage's hand since step "a" has none.
    EXPECT_EQ(guide()->getCurrentGuideStep().tipText, "a");
    EXPECT_EQ(guide()->getCurrentGrid(), (Cells{{9, 0}, {9, 1}}));
    EXPECT_EQ(guide()->getCurrentModeVec(), (std::vector<int>{1, 2, 3}));
    for (const Expect& e : walk) {
        SCOPED_TRACE(e.tip);
        EXPECT_EQ(guide()->next(), e.change);
        EXPECT_EQ(guide()->getCurrentGuideStep().tipText, e.tip);
        EXPECT_EQ(guide()->getCurrentGrid(), e.grid);
        EXPECT_EQ(guide()->getCurrentModeVec(), e.hand);
        EXPECT_EQ(guide()->isNewKind(), e.newKind);
        EXPECT_FALSE(guide()->isCompleted());
        // Nothing is stored on the way, so a process that ends in the middle of the guide leaves
        // no trace of its progress.
        EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("GuideCompleted"));
    }
    EXPECT_EQ(guide()->getCurrentKind(), 3);
    // Step "d" is the last step of the last stage, so there is nowhere left to go: this call
    // completes the guide and stores the flag.
    EXPECT_EQ(guide()->next(), GuideChangeCompleted);
    EXPECT_TRUE(guide()->isCompleted());
    EXPECT_TRUE(guide()->isNewKind()) << "the flag stays for the process";
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("GuideCompleted"));

    // A restart reads the flag back.
    world.file.reopen();
    // The singletons are made anew so that the completed state below can come only from the store,
    // not from memory.
    testsupport::PlayerDataWorld::freshSingletons();
    useGuide(threeStages());
    guide()->load();
    EXPECT_TRUE(guide()->isCompleted());
    // Only the completion is stored. Whether a new kind was entered is forgotten with the process,
    // and the index is back at the first stage.
    EXPECT_FALSE(guide()->isNewKind());
    EXPECT_EQ(guide()->getStageIndex(), 0);
}

TEST_F(GuideProgress, AFirstStageOfAnotherKindThanZeroIsANewKind) {
    // The current kind starts at 0, so a guide whose stages are all kind 2
    // enters its second stage as a new kind.
    useGuide({stage(2, {}, {1}, {step("a")}), stage(2, {}, {2}, {step("b")})});
    guide()->load();
    EXPECT_EQ(guide()->next(), GuideChangeNewKind);
    // The kind is taken over when a stage is entered through next(); load() does not take it from
    // the first stage, or the change from 2 to 2 would have counted as the same kind.
    EXPECT_EQ(guide()->getCurrentKind(), 2);
}

TEST_F(GuideProgress, SkippingCompletesAndStoresAtOnce) {
    useGuide(threeStages());
    guide()->load();
    guide()->skip();
    EXPECT_TRUE(guide()->isCompleted());
    // The file is opened again right after skip(), with no other save in between, so the flag must
    // have been written by skip() itself.
    world.file.reopen();
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("GuideCompleted"));
}

// Checks first a manager without any stages and then one whose first stage has no steps. The
// getters must answer with empty values in both cases, since the callers ask without checking.
TEST_F(GuideProgress, AMissingTableOrStepsGiveEmptyAnswersAndOneLinePerEmptyStage) {
    // No run-data tables at all: no stages.
    guide()->load();
    EXPECT_TRUE(guide()->getStages().empty());
    EXPECT_TRUE(guide()->getCurrentGrid().empty());
    EXPECT_TRUE(guide()->getCurrentModeVec().empty());
    EXPECT_EQ(guide()->getCurrentGuideStep().tipText, "");
    // With no stage to move to, next() reports the end at once.
    EXPECT_EQ(guide()->next(), GuideChangeCompleted);

    // The first half has already completed the guide and stored it, so the second half needs new
    // singletons to start from.
    testsupport::PlayerDataWorld::freshSingletons();
    useGuide({stage(0, {{1, 1}}, {5}, {}), stage(0, {}, {6}, {step("x")})});
    testsupport::LogCapture log;
    guide()->load();
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "guide stage 0 has no steps"), 1);
    EXPECT_EQ(guide()->getCurrentModeVec(), std::vector<int>{5});
    // A stage without steps answers with a default step, whose holder is 0 and whose texts are
    // empty, while the hand still comes from the stage.
    EXPECT_EQ(guide()->getCurrentGuideStep().holderIndex, 0);
    // One next() is enough to leave the empty stage; there is no step inside it to pass first.
    EXPECT_EQ(guide()->next(), GuideChangeSameKind);
    EXPECT_EQ(guide()->getCurrentGuideStep().tipText, "x");
}

TEST_F(GuideProgress, TheStagesAreACopyOfTheRunDataTable) {
    useGuide(threeStages());
    guide()->load();
    // Emptying the table after load() would leave a manager that only pointed into it without its
    // stages.
    kx::SingletonT<qor::RunDataManager>::getInstance()->clear();
    EXPECT_EQ(guide()->getStages().size(), 3u);
    EXPECT_EQ(guide()->getCurrentGuideStep().tipText, "a");
}

}  // namespace

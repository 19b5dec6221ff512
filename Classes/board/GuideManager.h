#pragma once

#include <utility>
#include <vector>

#include "rundata/RunDataRecords.h"

// What advancing the guided first game led to.
enum GuideChangeType : int {
    GuideChangeCompleted = 0,  // the guide is completed
    GuideChangeNewKind = 1,    // a stage of a new kind begins (a fresh board)
    GuideChangeSameKind = 2,   // a stage of the same kind begins (the board goes on)
    GuideChangeNextStep = 3,   // the next step of the same stage begins
};

// The progress of the classic board's guided first game: which stage and
// step of the run-data guide table the player is at, and whether the guide
// is completed (stored as the bool "GuideCompleted"). The board's guide
// driver and overlay build on it. Reached through kx::SingletonT; main thread.
class GuideManager {
public:
    static constexpr const char* kCompletedKey = "GuideCompleted";

    // Stages = a copy of the run-data table's classic guide; completed = the
    // stored flag. A guide without stages, or with a stage without steps
    // (logged), counts as completed for this run without being stored.
    void load();

    // The current stage's pre-filled cells (row, column); empty when the
    // stage index is outside the stages.
    std::vector<std::pair<int, int>> getCurrentGrid() const;
    // The current step's hand when it has one, else the current stage's.
    std::vector<int> getCurrentModeVec() const;
    // A copy of the current step; a default step when there is none.
    qor::GuideStep getCurrentGuideStep() const;

    // Advances: the next step of the stage (3); else the next stage, of the
    // same kind (2) or of a new kind (1, which raises the new-kind flag);
    // else the guide is completed and stored (0).
    GuideChangeType next();
    // Completes the guide at once and stores it.
    void skip();

    bool isCompleted() const { return _completed; }
    bool isNewKind() const { return _newKind; }
    int getStageIndex() const { return _stageIndex; }
    int getStepIndex() const { return _stepIndex; }
    int getCurrentKind() const { return _currentKind; }
    const std::vector<qor::GuideData>& getStages() const { return _stages; }

private:
    const qor::GuideData* currentStage() const;
    const qor::GuideStep* currentStep() const;
    void storeCompleted();

    // Set when the guide reaches a stage of another kind; never cleared
    // while the process lives.
    bool _newKind = false;
    // The stored "GuideCompleted"; also true for a run whose guide cannot be
    // played (not stored then).
    bool _completed = false;
    int _stageIndex = 0;
    int _stepIndex = 0;
    int _currentKind = 0;
    std::vector<qor::GuideData> _stages;
};

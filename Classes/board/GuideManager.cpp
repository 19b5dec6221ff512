/*
 * Walks a stage index and a step index through a copy of the guide table and remembers whether the
 * guide is over. load must run before the getters have anything to give; next then moves forward
 * one step or stage at a time. Outside the table the getters return empty values instead of
 * failing.
 */
#include "board/GuideManager.h"

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "qorCore/base/SingletonT.h"
#include "rundata/RunDataTables.h"

namespace {
const char* kTag = "GuideManager";
}

void GuideManager::load() {
    const qor::RDGuideModel* table =
        kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDGuideModel>();
    _stages = table ? table->guideDatas : std::vector<qor::GuideData>();
    bool playable = !_stages.empty();
    for (size_t i = 0; i < _stages.size(); ++i)
        if (_stages[i].steps.empty()) {
            ENGINE_LOGW(kTag, "guide stage %zu has no steps", i);
            // One empty stage rules out the whole guide, since currentStep would have nothing to
            // give once that stage is reached.
            playable = false;
        }
    _completed = engine::SettingsStore::getInstance()->getBoolForKey(kCompletedKey, false);
    // A guide that cannot be played through is passed over, for this run
    // only: a later run with sound data still offers it.
    if (!_completed && !playable) {
        ENGINE_LOGI(kTag, "no playable guide: it counts as completed for this run");
        _completed = true;
    }
}

// Points into _stages, so the result must not be kept across a load().
const qor::GuideData* GuideManager::currentStage() const {
    if (_stageIndex < 0 || static_cast<size_t>(_stageIndex) >= _stages.size()) return nullptr;
    return &_stages[static_cast<size_t>(_stageIndex)];
}

const qor::GuideStep* GuideManager::currentStep() const {
    const qor::GuideData* stage = currentStage();
    if (!stage || _stepIndex < 0 || static_cast<size_t>(_stepIndex) >= stage->steps.size()) return nullptr;
    return &stage->steps[static_cast<size_t>(_stepIndex)];
}

std::vector<std::pair<int, int>> GuideManager::getCurrentGrid() const {
    const qor::GuideData* stage = currentStage();
    return stage ? stage->grid : std::vector<std::pair<int, int>>();
}

std::vector<int> GuideManager::getCurrentModeVec() const {
    const qor::GuideStep* step = currentStep();
    // A step's own hand replaces the stage's hand entirely; the two are not merged.
    if (step && !step->modeIds.empty()) return step->modeIds;
    const qor::GuideData* stage = currentStage();
    return stage ? stage->modeIds : std::vector<int>();
}

qor::GuideStep GuideManager::getCurrentGuideStep() const {
    const qor::GuideStep* step = currentStep();
    return step ? *step : qor::GuideStep();
}

GuideChangeType GuideManager::next() {
    const qor::GuideData* stage = currentStage();
    // In a stage of two steps, index 0 gives 1 < 2 and moves to step 1; index 1 gives 2 < 2,
    // false, and falls through to the next stage.
    if (stage && static_cast<size_t>(_stepIndex) + 1 < stage->steps.size()) {
        ++_stepIndex;
        return GuideChangeNextStep;
    }
    if (static_cast<size_t>(_stageIndex) + 1 < _stages.size()) {
        ++_stageIndex;
        _stepIndex = 0;
        const int kind = _stages[static_cast<size_t>(_stageIndex)].stage;
        // _currentKind starts at 0 and changes only below. Stages of kinds 0, 1, 1 therefore
        // report a new kind, then the same kind.
        if (kind == _currentKind) return GuideChangeSameKind;
        _currentKind = kind;
        _newKind = true;
        return GuideChangeNewKind;
    }
    // The indexes stay on the last step, so getCurrentGuideStep() still returns it after
    // completion.
    storeCompleted();
    return GuideChangeCompleted;
}

void GuideManager::skip() { storeCompleted(); }

// Sets the flag in memory and in the store together. load() sets only the member for an unplayable
// guide, which keeps that case out of the store.
void GuideManager::storeCompleted() {
    _completed = true;
    engine::SettingsStore::getInstance()->setBoolForKey(kCompletedKey, true);
}

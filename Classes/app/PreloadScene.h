#pragma once

#include <cstdint>

#include "qorCore/base/BaseScene.h"
#include "qorCore/base/CreateT.h"

namespace qor {

// The first scene: a black screen that boots the game one step per frame.
class PreloadScene : public kx::CreateT<PreloadScene, kx::BaseScene> {
public:
    PreloadScene() = default;
    ~PreloadScene() override;

    // Runs the step named by the counter, then counts it; the delta is ignored.
    // The counter stops at the largest int32_t instead of wrapping to a
    // negative step, however long the scene is kept.
    void update(float dt) override;
    bool init() override;
    void initLanguage();

    int32_t getStep() const { return _step; }
    // Puts the counter at `step` (tests: a scene kept for 2^31 updates).
    void setStep(int32_t step) { _step = step; }

private:
    void runStep(int32_t step);

    int32_t _step = 0;  // the next step to run, never negative; values above 8 run nothing
};

}  // namespace qor

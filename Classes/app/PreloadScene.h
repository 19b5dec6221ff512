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
    void update(float dt) override;
    bool init() override;
    void initLanguage();

    int32_t getStep() const { return _step; }

private:
    void runStep(int32_t step);

    int32_t _step = 0;  // the next step to run; values above 8 run nothing
};

}  // namespace qor

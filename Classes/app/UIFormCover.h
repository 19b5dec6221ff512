#pragma once

#include <cstdint>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace kx {
class UIProgressBar;
}

namespace qor {

// The cover form "cover", the main form of the cover scene: it counts the
// launch ("LogOnTime" + 1, in memory: the next save stores it), fills its
// bar "tb1" one percent a frame, and in the frame it reaches 100 asks for
// the platform's silent sign-in (only while signed out) and fades into the
// game scene (game state 4, 0.5 s).
class UIFormCover : public kx::CreateSimpleT<UIFormCover, kx::UICustomBase> {
public:
    static constexpr int32_t kFullCount = 100;
    static constexpr int kNextGameState = 4;
    static constexpr float kFadeSeconds = 0.5f;

    explicit UIFormCover(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormCover() override;

    // The next count on the bar (jumping, so no trail lags behind); at 100
    // the sign-in request and the fade, and no further updates.
    void update(float dt) override;

    kx::UIProgressBar* getLoadingBar() const { return _loadingBar; }
    int32_t getFrameCount() const { return _frameCount; }

private:
    // The form's child "tb1"; null when the layout has no bar of that name
    // (the count and the switch go on without it).
    kx::UIProgressBar* _loadingBar = nullptr;
    int32_t _frameCount = 0;  // frames since the form started, 0 to 100
};

}  // namespace qor

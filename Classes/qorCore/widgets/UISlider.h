#pragma once

#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine::ui {
class Slider;
}

namespace kx {

// Control type 11: the engine's slider (a bar, a progress bar and a ball the
// player drags) placed on the element's block. The value lives in the engine
// slider, which owners read and observe directly; this widget reports nothing
// of its own.
//
// Slots: 0 anchor type, 1 enter action, 2 out action (int), 3 bar picture
// (string), 4 bar tint ARGB (uint; 0 hides the bar's picture), 5 progress
// picture, 6 ball picture (string), 7 start percent, 8 maximum percent (int;
// the engine slider clamps).
class UISlider : public CreateT<UISlider, UIBase> {
public:
    UISlider(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UISlider() override;

    // Also switches the engine slider's touch handling.
    void setEnableUserTouch(bool enable) override;

    engine::ui::Slider* getSlider() const { return _slider; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    engine::ui::Slider* _slider = nullptr;  // a child
};

}  // namespace kx

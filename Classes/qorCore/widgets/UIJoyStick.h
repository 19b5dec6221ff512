#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UIJoyStickBase.h"

namespace kx {

class AniPlayer;

// Control type 10: a ring (block animation 2-4) with a thumb (19-21) that
// moves half of the remaining way to the finger every frame. Several-fingers
// touches are taken only while bit 0 of the UI manager's touch mask is set,
// and show the stick.
//
// Double taps: fewer than 20 frames apart with one finger, fewer than 16
// with several.
class UIJoyStick : public CreateT<UIJoyStick, UIJoyStickBase> {
public:
    UIJoyStick(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UIJoyStick() override;

    AniPlayer* getRing() const { return _ring; }
    AniPlayer* getThumb() const { return _thumb; }
    // A second node that follows the target as the thumb does (null: none).
    void setSecondThumb(engine::Node* node) { _secondThumb = node; }
    engine::Node* getSecondThumb() const { return _secondThumb.get(); }

    void update(float dt) override;

protected:
    void startUpdate() override;
    void stopUpdate() override;
    int32_t doubleWindow(bool severalFingers) const override { return severalFingers ? 16 : 20; }
    bool doubleWindowBelow() const override { return true; }
    bool acceptsSeveralFingers() override;
    void onSeveralFingersTaken() override { setVisible(true); }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    AniPlayer* _ring = nullptr;   // a child at the centre, or null
    AniPlayer* _thumb = nullptr;  // a child following the target, or null
    engine::RefPtr<engine::Node> _secondThumb;
};

}  // namespace kx

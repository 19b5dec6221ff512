#pragma once

#include <array>
#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UIJoyStickBase.h"

namespace kx {

class AniPlayer;

// Control type 14: a ring of four direction pads, all from the block's
// first animation. Pad k shows action a + 2k at rest and a + 2k + 1 while
// lit (a = the block's action id). Every 0.05 s a pressed stick lights pad k
// when the strength is at least s_k and the degree lies strictly inside its
// window: c_k - w_k to c_k + w_k, and for pad 0 the same window taken round
// the circle, so a pad centred on 0 (or anywhere else) covers both sides of
// its centre.
//
// Slots: 4-11 c and w of pads 0 to 3 (float), 12-15 s0 to s3 (float).
// Double taps: at most 7 ticks of 0.05 s apart with one finger, at most 4
// with several.
class UIJoyStickWithFourButton : public CreateT<UIJoyStickWithFourButton, UIJoyStickBase> {
public:
    static constexpr const char* kUpdateKey = "UIJoyStickWithFourButtonUpdate";
    static constexpr float kTickSeconds = 0.05f;

    UIJoyStickWithFourButton(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record);
    ~UIJoyStickWithFourButton() override;

    AniPlayer* getPad(int k) const { return k >= 0 && k < 4 ? _pads[static_cast<size_t>(k)] : nullptr; }
    bool isPadLit(int k) const { return k >= 0 && k < 4 && _lit[static_cast<size_t>(k)]; }
    float getPadCentre(int k) const { return _c[static_cast<size_t>(k)]; }
    float getPadHalfWidth(int k) const { return _w[static_cast<size_t>(k)]; }
    float getPadStrength(int k) const { return _s[static_cast<size_t>(k)]; }
    // Whether a reading lights pad k (0 to 3).
    bool lights(int k, float degree, int strength) const;

    void update(float dt) override;

protected:
    void startUpdate() override;
    void stopUpdate() override;
    int32_t doubleWindow(bool severalFingers) const override { return severalFingers ? 4 : 7; }
    bool doubleWindowBelow() const override { return false; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void showPad(int k, bool lit);

    std::array<AniPlayer*, 4> _pads{};  // children at the centre, or null
    std::array<bool, 4> _lit{};
    int _firstAction = 0;  // a
    std::array<float, 4> _c{}, _w{}, _s{};
};

}  // namespace kx

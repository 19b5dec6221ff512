/*
 * Shows a joystick as four direction pads that light up when the stick points into their angle
 * window with enough strength. The base class supplies the touches, the target and the press
 * state; each update turns these into lit or unlit per pad. showPad remembers what was shown last,
 * so a pad's action is set only on a change.
 */
#include "qorCore/widgets/UIJoyStickWithFourButton.h"

#include <cmath>

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/BlockAnimation.h"

namespace kx {

namespace {
// Pad k reads its centre angle from slot 4 + 2k, its half-width from 5 + 2k and its strength from
// 12 + k: for pad 2 these are slots 8, 9 and 14.
constexpr size_t kSlotFirstPad = 4;        // c0, w0, c1, w1, ...
constexpr size_t kSlotFirstStrength = 12;  // s0 to s3
}  // namespace

UIJoyStickWithFourButton::UIJoyStickWithFourButton(const std::string& formName,
                                                   const std::string& elementName,
                                                   const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIJoyStickWithFourButton::~UIJoyStickWithFourButton() = default;

void UIJoyStickWithFourButton::initWith(const std::string& formName, const std::string& elementName,
                                        const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    setBlockRect(SingletonT<UIManager>::getInstance()->getBlockRect(formName, elementName));
    initRing();
    _firstAction = getBlockData(UIManager::kAnimation1Action);
    for (int k = 0; k < 4; ++k) {
        AniPlayer* pad = createBlockAniPlayer(this, UIManager::kAnimation1Id, false, 2 * k);
        _pads[static_cast<size_t>(k)] = pad;
        if (!pad) continue;
        pad->setPosition(_centre);
        addChild(pad);
    }
    Active();
    initSlots(record);
    for (size_t k = 0; k < 4; ++k) {
        _c[k] = readFloatSlot(record, kSlotFirstPad + 2 * k);
        _w[k] = readFloatSlot(record, kSlotFirstPad + 2 * k + 1);
        _s[k] = readFloatSlot(record, kSlotFirstStrength + k);
    }
}

void UIJoyStickWithFourButton::startUpdate() {
    // Runs on a timer under kUpdateKey, so stopUpdate must use the same key, and the tick count
    // advances once per timer call.
    schedule([this](float dt) { update(dt); }, kTickSeconds, kUpdateKey);
}

void UIJoyStickWithFourButton::stopUpdate() { unschedule(kUpdateKey); }

bool UIJoyStickWithFourButton::lights(int k, float degree, int strength) const {
    if (k < 0 || k > 3) return false;
    const size_t i = static_cast<size_t>(k);
    if (static_cast<float>(strength) < _s[i]) return false;
    // The edges are excluded and nothing is folded here, so the windows of pads 1 to 3 must not
    // cross the point where the angle wraps.
    if (k != 0) return degree > _c[i] - _w[i] && degree < _c[i] + _w[i];
    // Pad 0's window is taken round the circle: its distance from the
    // centre angle, folded into -180..180.
    float off = std::fmod(degree - _c[0], 360.0f);
    // fmod leaves a value between -360 and 360, so one correction is enough. With centre 0 and
    // half-width 45, 350 degrees becomes -10 and lights the pad.
    if (off > 180.0f) off -= 360.0f;
    if (off < -180.0f) off += 360.0f;
    return std::fabs(off) < _w[0];
}

void UIJoyStickWithFourButton::showPad(int k, bool lit) {
    const size_t i = static_cast<size_t>(k);
    if (_lit[i] == lit) return;
    _lit[i] = lit;
    // Each pad has two actions in a row, unlit then lit: pad 2 uses _firstAction + 4 and + 5.
    if (AniPlayer* pad = _pads[i])
        if (BaseAniPlayer* player = pad->getPlayer())
            player->setActionID(_firstAction + 2 * k + (lit ? 1 : 0), false, 0);
}

void UIJoyStickWithFourButton::update(float) {
    countTick();
    const float degree = getDegree();
    const int strength = getStrength();
    // After a release every pad goes dark on the next update. Pads with overlapping windows can be
    // lit together.
    for (int k = 0; k < 4; ++k) showPad(k, _pressed && lights(k, degree, strength));
    if (_pressed && getTouchingCallback()) {
        const engine::RefPtr<UIBase> keep(this);
        getTouchingCallback()(this);
    }
}

}  // namespace kx

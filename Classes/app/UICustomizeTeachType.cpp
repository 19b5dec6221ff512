#include "app/UICustomizeTeachType.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/TeachStepElements.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIDefaultTeachType.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITeachLayerBase.h"
#include "qorCore/widgets/UIRichTextSimple.h"

namespace qor {

namespace {

const char* kTag = "teach";

using Layer = kx::UITeachLayerBase;
using Tags = kx::UITeachLayerBase;

// Value positions of the control-highlight type. Points and offsets are in
// scene axes (x right, y up).
enum ControlValue : int {
    kMaskOn = 0,      // list: 1 = the mask and the highlight shape
    kOpacity,         // int: mask opacity
    kShape,           // string: highlight picture, scaled to the control
    kThreshold,       // float: the clipping node's alpha threshold
    kShapeIn,         // action
    kShapeOut,        // action
    kFinger,          // ani {UI animation id, action id}
    kFingerOffset,    // vec2: from the control's centre
    kFingerIn,        // action: the finger's entrance, and the tip character's
    kFingerOut,       // action
    kMinFrames,       // int: frames before a tap completes the step
    kAutoFrame,       // int: frame at which the step completes by itself; <= 0 never
    kTipOn,           // list
    kTipText,         // string: a text key of rich-text markup
    kTipBox,          // rect: origin = the tip's offset from the screen's centre, size = the text's box
    kTipTextAt,       // vec2: the text's place in the tip
    kTipFrame,        // string: nine-slice picture; empty = none
    kTipCharacter,    // ani: shown behind the text
    kTipCapOrigin,    // vec2: used only when both coordinates are not 0
    kTipCapSize,      // vec2
    kTipMargin,       // vec2
    kTipLineSpacing,  // float
    kTipIn,           // action
    kTipOut,          // action
    kPassThrough,     // list: 1 = a touch on the control reaches it too; the self-completion taps it
    kAnywhere,        // list: 1 = a tap anywhere counts, and is swallowed
    kSkipPicture,     // string: the skip button; empty = none
    kSkipAt,          // vec2: the skip button's place in the tip
    kFormName,        // string
    kControlName,     // string
};

// Named values of the overlay: where the step's control was last seen, so
// the hole and the finger move with it.
constexpr const char* kSeenX = "controlHighlight.x";
constexpr const char* kSeenY = "controlHighlight.y";

kx::TeachDataManager* data() { return kx::SingletonT<kx::TeachDataManager>::getInstance(); }
kx::TeachManager* manager() { return kx::SingletonT<kx::TeachManager>::getInstance(); }

struct StepValues {
    int teach, step;
    int integer(int pos) const { return data()->getTeachIntDataBy(teach, step, pos); }
    int list(int pos) const { return data()->getTeachListDataBy(teach, step, pos); }
    int action(int pos) const { return data()->getTeachActionDataBy(teach, step, pos); }
    float real(int pos) const { return data()->getTeachFloatDataBy(teach, step, pos); }
    const std::string& text(int pos) const { return data()->getTeachStringDataBy(teach, step, pos); }
    const engine::Vec2& vec2(int pos) const { return data()->getTeachVec2DataBy(teach, step, pos); }
    const engine::Rect& rect(int pos) const { return data()->getTeachRectDataBy(teach, step, pos); }
    const std::vector<int>& ani(int pos) const { return data()->getTeachAniDataBy(teach, step, pos); }
    TeachTarget target() const { return findTeachTarget(text(kFormName), text(kControlName)); }
};

void lockAndSwallow(Layer* layer) {
    layer->setTouchCallBackLocked(true);
    layer->setSwallowTouches(true);
}

void rememberTarget(Layer* layer, const engine::Vec2& centre) {
    layer->setDataValueByName(kSeenX, centre.x);
    layer->setDataValueByName(kSeenY, centre.y);
}

// The tip: the text, the character and the frame behind it, the skip button;
// at an offset from the centre of the visible area.
void showTip(Layer* layer, const StepValues& v) {
    if (v.list(kTipOn) != 1) return;
    const std::string& text = v.text(kTipText);
    if (text.empty()) return;
    const engine::Rect& box = v.rect(kTipBox);
    engine::Node* holder = kx::createTeachHolder();
    kx::UIRichTextSimple* label = kx::UIRichTextSimple::create(text, box, false, v.real(kTipLineSpacing));
    const engine::Vec2 textAt = v.vec2(kTipTextAt);
    if (label) {
        label->setPosition(textAt);
        holder->addChild(label);
    }
    if (kx::AniPlayer* character = kx::createTeachAniPlayer(v.ani(kTipCharacter))) {
        engine::Node* node = kx::createTeachHolder();
        node->addChild(character);
        holder->addChild(node, -1);
        kx::runTeachAction(node, v.action(kFingerIn));
    }
    kx::TeachTipData tip;
    tip.text = text;
    tip.textBox = box;
    tip.framePicture = v.text(kTipFrame);
    tip.capOrigin = v.vec2(kTipCapOrigin);
    tip.capSize = v.vec2(kTipCapSize);
    tip.margin = v.vec2(kTipMargin);
    tip.lineSpacing = v.real(kTipLineSpacing);
    const engine::Size textSize = label ? label->getRealSize() : engine::Size::ZERO;
    if (engine::Scale9Sprite* frame = kx::createTeachTipFrame(tip, textSize)) {
        // Behind the text, wherever the text sits in the tip.
        frame->setPosition(textAt);
        holder->addChild(frame, -1);
    }
    const std::string& skipPicture = v.text(kSkipPicture);
    if (!skipPicture.empty()) {
        if (engine::Sprite* skip = kx::createTeachPicture(skipPicture, "skip button")) {
            skip->setPosition(v.vec2(kSkipAt));
            skip->setCascadeColorEnabled(true);
            skip->setCascadeOpacityEnabled(true);
            skip->setName(kTeachSkipName);
            holder->addChild(skip);
        }
    }
    // The launch's policies (fixed width, fixed height) keep the visible
    // origin at (0, 0), so the visible size alone places the tip.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    holder->setPosition(engine::Vec2(visible.width / 2 + box.origin.x, visible.height / 2 + box.origin.y));
    layer->addChild(holder, 0, Tags::kTipTag);
    kx::runTeachAction(holder, v.action(kTipIn));
}

// Whether the touch ends on the tip's skip button: its drawn box, the
// sprite's size from its local origin in the scene.
bool onSkipButton(Layer* layer, const engine::Vec2& scenePoint) {
    engine::Node* tip = layer->getChildByTag(Tags::kTipTag);
    engine::Node* skip = tip ? tip->getChildByName(kTeachSkipName) : nullptr;
    if (!skip) return false;
    return engine::Rect(skip->convertToWorldSpace(engine::Vec2::ZERO), skip->getBoundingBox().size)
        .containsPoint(scenePoint);
}

void finishStep(Layer* layer, const StepValues& v) {
    kx::finishTeachStep(layer, v.teach, v.step,
                        {{Tags::kFirstShapeTag, v.action(kShapeOut)},
                         {Tags::kTipTag, v.action(kTipOut)},
                         {Tags::kFingerTag, v.action(kFingerOut)}});
}

// Moves the hole and the finger by as much as the control moved since it was
// last seen.
void followTarget(Layer* layer, const TeachTarget& target) {
    if (!target.control) return;
    const engine::Vec2 seen(layer->getDataValueByName(kSeenX), layer->getDataValueByName(kSeenY));
    const engine::Vec2 moved = target.centre - seen;
    if (moved.x == 0 && moved.y == 0) return;
    rememberTarget(layer, target.centre);
    if (engine::Node* shape = layer->getStencil()->getChildByTag(Tags::kFirstShapeTag))
        shape->setPosition(shape->getPosition() + moved);
    if (engine::Node* finger = layer->getChildByTag(Tags::kFingerTag))
        finger->setPosition(finger->getPosition() + moved);
}

kx::TeachSourceTypeCallBackData controlHighlight() {
    kx::TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        const StepValues v{teach, step};
        layer->setTouchCallBackLocked(true);
        layer->getClippingNode()->setAlphaThreshold(v.real(kThreshold));
        const TeachTarget target = v.target();
        if (!target.control) {
            // Nothing to light or to tap: the step could never complete while
            // the overlay swallows every touch.
            ENGINE_LOGW(kTag, "teach %d step %d skipped: no control \"%s\" in a form \"%s\" on screen", teach,
                        step, v.text(kControlName).c_str(), v.text(kFormName).c_str());
            manager()->runNextTeachData();
            return;
        }
        rememberTarget(layer, target.centre);
        if (v.list(kMaskOn) == 1) {
            kx::setTeachMask(layer, v.integer(kOpacity));
            kx::addTeachHighlightShape(layer, v.text(kShape), target.rect, Tags::kFirstShapeTag,
                                       v.action(kShapeIn));
        }
        showTip(layer, v);
        kx::addTeachFinger(layer, v.ani(kFinger), target.centre + v.vec2(kFingerOffset), v.action(kFingerIn));
    };
    b.onTouchBeganCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event* event, int teach,
                                 int step) {
        // The step's first frames drop every touch, for everyone.
        if (layer->stepFrameCount <= kControlHighlightGateFrames) {
            event->stopPropagation();
            return false;
        }
        const StepValues v{teach, step};
        const bool anywhere = v.list(kAnywhere) == 1;
        if (anywhere || v.target().holds(touch->getLocation())) {
            layer->setTouchCallBackLocked(false);
            layer->setSwallowTouches(anywhere || v.list(kPassThrough) != 1);
        } else {
            lockAndSwallow(layer);
        }
        return true;
    };
    b.onTouchEndedCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event*, int teach, int step) {
        const engine::Vec2 at = touch->getLocation();
        // The skip button counts locked or not, inside the target or not.
        if (onSkipButton(layer, at)) {
            manager()->setTeachEnd();
            return;
        }
        const StepValues v{teach, step};
        const bool anywhere = v.list(kAnywhere) == 1;
        const bool inside = v.target().holds(at);
        const bool counts = inside ? anywhere || !layer->isTouchCallBackLocked() : anywhere;
        if (!counts) {
            // The overlay keeps a touch let through at its begin let through.
            lockAndSwallow(layer);
            return;
        }
        layer->setTouchCallBackLocked(false);
        layer->setSwallowTouches(anywhere || v.list(kPassThrough) != 1);
        if (layer->stepFrameCount < v.integer(kMinFrames)) return;
        finishStep(layer, v);
    };
    b.onUpdateCallBack_ = [](Layer* layer, int teach, int step, float) {
        const StepValues v{teach, step};
        const TeachTarget target = v.target();
        followTarget(layer, target);
        const int n = v.integer(kAutoFrame);
        if (n <= 0 || layer->stepFrameCount != n) return;
        // A control gone meanwhile has nothing to tap: the step just ends.
        if (v.list(kPassThrough) == 1 && target.control)
            kx::simulateTeachTap(target.centre);
        else
            finishStep(layer, v);
    };
    return b;
}

}  // namespace

TeachTarget findTeachTarget(const std::string& formName, const std::string& controlName) {
    TeachTarget target;
    kx::UIManager* ui = kx::SingletonT<kx::UIManager>::getInstance();
    kx::UIBase* form = ui->getFormByName<kx::UIBase*>(formName, 0);
    if (!form) form = ui->findPopUpForm(formName);  // the topmost of that name
    if (!form) return target;
    kx::UIBase* control = form->findChildByName(formName, controlName);
    if (!control) return target;
    engine::Size size = control->getBlockRect().size;
    // A control laid out without a block rectangle (an adapt mode other
    // than 1) would give a target no tap can hit.
    if (size.width <= 0 || size.height <= 0) size = control->getContentSize();
    target.control = control;
    target.centre = control->convertToWorldSpace(engine::Vec2::ZERO);
    target.rect = engine::Rect(target.centre.x - size.width / 2, target.centre.y - size.height / 2,
                               size.width, size.height);
    return target;
}

void registerUICustomizeTeachType() {
    manager()->registerTeachSourceTypeCallBack(kTeachControlHighlight, controlHighlight());
}

}  // namespace qor

#include "qorCore/ui/UIDefaultTeachType.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/TeachStepElements.h"
#include "qorCore/ui/UITeachLayerBase.h"

namespace kx {

namespace {

using Layer = UITeachLayerBase;
using Tags = UITeachLayerBase;

// Value positions of the tap-highlight type. Rects are in view space.
enum TapValue : int {
    kTapRect = 0,          // rect: the highlight and the tap target
    kTapMaskOn,            // list: 1 = the mask and the highlight shape
    kTapOpacity,           // int: mask opacity
    kTapShape,             // string: highlight picture
    kTapThreshold,         // float: the clipping node's alpha threshold
    kTapShapeIn,           // action
    kTapShapeOut,          // action
    kTapFinger,            // ani {UI animation id, action id}
    kTapFingerOffset,      // vec2, from the rect's centre, x right, y down
    kTapFingerIn,          // action
    kTapFingerOut,         // action
    kTapMinFrames,         // int: frames before a tap completes the step
    kTapAutoFrame,         // int: frame at which the step completes by itself; <= 0 never
    kTapTip,               // 13 to 22: the tip (see TipValue)
    kTapPassThrough = 23,  // list: 1 = a touch in the rect reaches the UI beneath; the
                           // self-completion becomes a simulated tap
};

// Value positions of the drag-highlight type.
enum DragValue : int {
    kDragReleaseOnly = 0,  // list: 1 = only the release completes; else reaching the target
    kDragLockOutside,      // list: 1 = leaving both rects while dragging locks the touch
    kDragSource,           // rect
    kDragTarget,           // rect
    kDragMaskOn,           // list: the mask and both shapes
    kDragOpacity,          // int
    kDragThreshold,        // float
    kDragSourceShape,      // string
    kDragSourceIn,         // action
    kDragSourceOut,        // action
    kDragTargetShape,      // string
    kDragTargetIn,         // action
    kDragTargetOut,        // action
    kDragFinger,           // ani
    kDragFingerTravels,    // list: 1 = the finger goes from source to target over and over
    kDragTravelSeconds,    // float
    kDragFingerOffset,     // vec2, x right, y down
    kDragFingerIn,         // action
    kDragFingerOut,        // action
    kDragMinFrames,        // int: frames before touches count
    kDragUnused,           // int
    kDragTip,              // 21 to 30: the tip
};

// The tip's positions, from its first one (13 in the tap type, 21 in the drag type).
enum TipValue : int {
    kTipOn = 0,       // list
    kTipText,         // string: a text key of rich-text markup
    kTipRect,         // rect: its centre places the tip, its size is the text's box
    kTipFrame,        // string: nine-slice picture; empty = none
    kTipCapOrigin,    // vec2: used only when both coordinates are not 0
    kTipCapSize,      // vec2
    kTipMargin,       // vec2
    kTipLineSpacing,  // float
    kTipIn,           // action
    kTipOut,          // action
};

// Timed pause: 0 int frames, 1 action on the mask at the start, 2 at the end.
// Mask action and mask fade: 0 action.
enum PauseValue : int { kPauseFrames = 0, kPauseStartAction, kPauseEndAction };
constexpr int kMaskActionValue = 0;
constexpr float kFingerReturnSeconds = 0.01f;

TeachDataManager* data() { return SingletonT<TeachDataManager>::getInstance(); }
TeachManager* manager() { return SingletonT<TeachManager>::getInstance(); }

// One step's values by position.
struct StepValues {
    int teach, step;
    int integer(int pos) const { return data()->getTeachIntDataBy(teach, step, pos); }
    int list(int pos) const { return data()->getTeachListDataBy(teach, step, pos); }
    int action(int pos) const { return data()->getTeachActionDataBy(teach, step, pos); }
    float real(int pos) const { return data()->getTeachFloatDataBy(teach, step, pos); }
    const std::string& text(int pos) const { return data()->getTeachStringDataBy(teach, step, pos); }
    const engine::Vec2& vec2(int pos) const { return data()->getTeachVec2DataBy(teach, step, pos); }
    const std::vector<int>& ani(int pos) const { return data()->getTeachAniDataBy(teach, step, pos); }
    // A view-space rect of the data, in scene space.
    engine::Rect sceneRect(int pos) const {
        return teachViewRectToScene(data()->getTeachRectDataBy(teach, step, pos));
    }
    // A view-space offset (y down) in scene axes.
    engine::Vec2 sceneOffset(int pos) const {
        const engine::Vec2& v = vec2(pos);
        return engine::Vec2(v.x, -v.y);
    }
};

engine::Vec2 centreOf(const engine::Rect& r) { return engine::Vec2(r.getMidX(), r.getMidY()); }

void showTip(Layer* layer, const StepValues& v, int base) {
    if (v.list(base + kTipOn) != 1) return;
    TeachTipData tip;
    tip.text = v.text(base + kTipText);
    tip.textBox = data()->getTeachRectDataBy(v.teach, v.step, base + kTipRect);
    tip.framePicture = v.text(base + kTipFrame);
    tip.capOrigin = v.vec2(base + kTipCapOrigin);
    tip.capSize = v.vec2(base + kTipCapSize);
    tip.margin = v.vec2(base + kTipMargin);
    tip.lineSpacing = v.real(base + kTipLineSpacing);
    addTeachTip(layer, tip, centreOf(v.sceneRect(base + kTipRect)), v.action(base + kTipIn));
}

void lockAndSwallow(Layer* layer) {
    layer->setTouchCallBackLocked(true);
    layer->setSwallowTouches(true);
}

// --- tap highlight --------------------------------------------------------------------

void finishTap(Layer* layer, const StepValues& v) {
    finishTeachStep(layer, v.teach, v.step,
                    {{Tags::kFirstShapeTag, v.action(kTapShapeOut)},
                     {Tags::kTipTag, v.action(kTapTip + kTipOut)},
                     {Tags::kFingerTag, v.action(kTapFingerOut)}});
}

TeachSourceTypeCallBackData tapHighlight() {
    TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        const StepValues v{teach, step};
        layer->setTouchCallBackLocked(true);
        layer->getClippingNode()->setAlphaThreshold(v.real(kTapThreshold));
        const engine::Rect rect = v.sceneRect(kTapRect);
        if (v.list(kTapMaskOn) == 1) {
            setTeachMask(layer, v.integer(kTapOpacity));
            addTeachHighlightShape(layer, v.text(kTapShape), rect, Tags::kFirstShapeTag,
                                   v.action(kTapShapeIn));
        }
        showTip(layer, v, kTapTip);
        addTeachFinger(layer, v.ani(kTapFinger), centreOf(rect) + v.sceneOffset(kTapFingerOffset),
                       v.action(kTapFingerIn));
    };
    b.onTouchBeganCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event* event, int teach,
                                 int step) {
        // The first second of the step drops every touch, for everyone.
        if (layer->stepFrameCount <= kTeachTapGateFrames) {
            event->stopPropagation();
            return false;
        }
        const StepValues v{teach, step};
        if (v.sceneRect(kTapRect).containsPoint(touch->getLocation())) {
            layer->setTouchCallBackLocked(false);
            layer->setSwallowTouches(v.list(kTapPassThrough) != 1);
        } else {
            lockAndSwallow(layer);
        }
        return true;
    };
    b.onTouchEndedCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event*, int teach, int step) {
        const StepValues v{teach, step};
        if (!v.sceneRect(kTapRect).containsPoint(touch->getLocation()) || layer->isTouchCallBackLocked()) {
            // The overlay keeps a touch let through at its begin let through.
            lockAndSwallow(layer);
            return;
        }
        layer->setTouchCallBackLocked(false);
        layer->setSwallowTouches(v.list(kTapPassThrough) != 1);
        if (layer->stepFrameCount < v.integer(kTapMinFrames)) return;
        finishTap(layer, v);
    };
    b.onUpdateCallBack_ = [](Layer* layer, int teach, int step, float) {
        const StepValues v{teach, step};
        const int n = v.integer(kTapAutoFrame);
        if (n <= 0 || layer->stepFrameCount != n) return;
        if (v.list(kTapPassThrough) == 1)
            simulateTeachTap(centreOf(v.sceneRect(kTapRect)));
        else
            finishTap(layer, v);
    };
    return b;
}

// --- drag highlight -------------------------------------------------------------------

void removeDragDecorations(Layer* layer, const StepValues& v) {
    removeTeachDecoration(layer, Tags::kFirstShapeTag, v.action(kDragSourceOut));
    removeTeachDecoration(layer, Tags::kSecondShapeTag, v.action(kDragTargetOut));
    removeTeachDecoration(layer, Tags::kTipTag, v.action(kDragTip + kTipOut));
    removeTeachDecoration(layer, Tags::kFingerTag, v.action(kDragFingerOut));
}

TeachSourceTypeCallBackData dragHighlight() {
    TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        const StepValues v{teach, step};
        layer->setTouchCallBackLocked(true);
        layer->getClippingNode()->setAlphaThreshold(v.real(kDragThreshold));
        const engine::Rect source = v.sceneRect(kDragSource), target = v.sceneRect(kDragTarget);
        if (v.list(kDragMaskOn) == 1) {
            setTeachMask(layer, v.integer(kDragOpacity));
            addTeachHighlightShape(layer, v.text(kDragSourceShape), source, Tags::kFirstShapeTag,
                                   v.action(kDragSourceIn));
            addTeachHighlightShape(layer, v.text(kDragTargetShape), target, Tags::kSecondShapeTag,
                                   v.action(kDragTargetIn));
        }
        showTip(layer, v, kDragTip);
        const engine::Vec2 offset = v.sceneOffset(kDragFingerOffset);
        engine::Node* finger =
            addTeachFinger(layer, v.ani(kDragFinger), centreOf(source) + offset, v.action(kDragFingerIn));
        if (finger && v.list(kDragFingerTravels) == 1) {
            const float seconds = std::max(0.0f, v.real(kDragTravelSeconds));
            finger->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
                engine::MoveTo::create(seconds, centreOf(target) + offset),
                engine::MoveTo::create(kFingerReturnSeconds, centreOf(source) + offset))));
        }
    };
    b.onTouchBeganCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event*, int teach, int step) {
        const StepValues v{teach, step};
        const bool counts = layer->stepFrameCount >= v.integer(kDragMinFrames) &&
                            v.sceneRect(kDragSource).containsPoint(touch->getLocation());
        layer->setTouchCallBackLocked(!counts);
        layer->setSwallowTouches(!counts);
        return true;
    };
    b.onTouchMovedCallBack_ = [](Layer* layer, engine::Touch* touch, engine::Event*, int teach, int step) {
        const StepValues v{teach, step};
        if (layer->stepFrameCount < v.integer(kDragMinFrames)) {
            layer->setSwallowTouches(true);
            return;
        }
        const engine::Vec2 at = touch->getLocation();
        const bool inTarget = v.sceneRect(kDragTarget).containsPoint(at);
        if (v.list(kDragLockOutside) == 1 && !inTarget && !v.sceneRect(kDragSource).containsPoint(at))
            layer->setTouchCallBackLocked(true);
        if (v.list(kDragReleaseOnly) != 1 && inTarget && !layer->isTouchCallBackLocked()) {
            removeDragDecorations(layer, v);
            layer->setTouchCallBackLocked(true);
            manager()->queueNextTeachData(layer, teach, step);
        }
        layer->setSwallowTouches(false);
    };
    b.onTouchEndedCallBack_ = [](Layer* layer, engine::Touch*, engine::Event*, int teach, int step) {
        const StepValues v{teach, step};
        if (layer->stepFrameCount < v.integer(kDragMinFrames)) {
            layer->setSwallowTouches(true);
            return;
        }
        layer->setSwallowTouches(false);
        // A release that does not complete the step leaves its hint in place:
        // the player can try the drag again.
        if (layer->isTouchCallBackLocked()) return;
        removeDragDecorations(layer, v);
        manager()->queueNextTeachData(layer, teach, step);
    };
    b.onUpdateCallBack_ = [](Layer*, int, int, float) {};
    return b;
}

// --- mask types -------------------------------------------------------------------------

// Runs the action on the mask and advances when it ends; advances at once
// when there is no mask or no action that runs (a step that waits for an
// action that never comes would keep the overlay swallowing every touch).
void maskActionThenNext(Layer* layer, engine::Node* mask, int action, int teach, int step) {
    if (mask && runTeachActionThen(mask, action, manager()->nextTeachDataCall(layer, teach, step))) return;
    manager()->runNextTeachData();
}

TeachSourceTypeCallBackData timedPause() {
    TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        const StepValues v{teach, step};
        lockAndSwallow(layer);
        if (engine::LayerColor* mask = getTeachMask(layer)) runTeachAction(mask, v.action(kPauseStartAction));
    };
    b.onUpdateCallBack_ = [](Layer* layer, int teach, int step, float) {
        const StepValues v{teach, step};
        // A negative count would never be reached.
        if (layer->stepFrameCount != std::max(0, v.integer(kPauseFrames))) return;
        maskActionThenNext(layer, getTeachMask(layer), v.action(kPauseEndAction), teach, step);
    };
    return b;
}

TeachSourceTypeCallBackData maskAction() {
    TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        lockAndSwallow(layer);
        maskActionThenNext(layer, getTeachMask(layer), StepValues{teach, step}.action(kMaskActionValue),
                           teach, step);
    };
    return b;
}

TeachSourceTypeCallBackData maskFade() {
    TeachSourceTypeCallBackData b;
    b.onEnter_ = [](Layer* layer, int teach, int step) {
        lockAndSwallow(layer);
        engine::LayerColor* mask = getTeachMask(layer);
        if (!mask) mask = setTeachMask(layer, 255);
        maskActionThenNext(layer, mask, StepValues{teach, step}.action(kMaskActionValue), teach, step);
    };
    return b;
}

}  // namespace

void simulateTeachTap(const engine::Vec2& scenePoint) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const engine::Vec2 screen = view->designToScreen(scenePoint);
    const intptr_t id = kTeachSimulatedTapPointer;
    const float x = screen.x, y = screen.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([x, y] {
        const intptr_t pointer = kTeachSimulatedTapPointer;
        float xs = x, ys = y;
        if (engine::GLView* v = engine::Director::getInstance()->getOpenGLView())
            v->handleTouchesEnd(1, &pointer, &xs, &ys);
    });
}

void registerUIDefaultTeachType() {
    TeachManager* teach = manager();
    teach->registerTeachSourceTypeCallBack(kTeachTapHighlight, tapHighlight());
    teach->registerTeachSourceTypeCallBack(kTeachDragHighlight, dragHighlight());
    teach->registerTeachSourceTypeCallBack(kTeachTimedPause, timedPause());
    teach->registerTeachSourceTypeCallBack(kTeachMaskFade, maskFade());
    teach->registerTeachSourceTypeCallBack(kTeachMaskAction, maskAction());
}

}  // namespace kx

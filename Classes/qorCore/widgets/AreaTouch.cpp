/*
 * Gives a box its touch handling by attaching one swallowing listener that calls the box's own
 * enter and end callbacks. The begin handler decides whether the touch is claimed, and the end
 * handler runs for a claimed touch and may add the outside action. Mode and action id are held by
 * reference into the box, so a change to them takes effect at the next touch without a new
 * listener.
 */
#include "qorCore/widgets/AreaTouch.h"

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

namespace {
constexpr int32_t kTapArea = 1;

bool inside(const UIBase* box, const engine::Touch* touch) {
    return touch && box->getTouchRectInWorldTransform().containsPoint(touch->getLocation());
}
}  // namespace

engine::EventListenerTouchOneByOne* addAreaTouchListener(UIBase* box, const int32_t& mode,
                                                         const int32_t& outsideActionId,
                                                         bool gateOnUserAndMask) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [box, &mode, gateOnUserAndMask](engine::Touch* touch, engine::Event*) {
        if (!box->isShownWithAncestors()) return false;
        if (gateOnUserAndMask && (!box->isTouchMaskAccepted() || !box->getEnableUserTouch())) return false;
        // This test is skipped for a modal area, which therefore claims touches even when fully
        // transparent.
        if (mode == kTapArea && (box->getOpacity() == 0 || !inside(box, touch))) return false;
        const engine::RefPtr<UIBase> keep(box);  // a callback may close the form
        if (box->getTouchEnterCallback()) box->getTouchEnterCallback()(box);
        return true;
    };
    listener->onTouchEnded = [box, &mode, &outsideActionId](engine::Touch* touch, engine::Event*) {
        // The end callback may release the box, yet the outside action below still needs it and
        // reads its id through a reference into it.
        const engine::RefPtr<UIBase> keep(box);
        // Taken before the callback, which may move or close the box; the answer must describe the
        // box as it was when the finger lifted.
        const bool in = inside(box, touch);
        if (mode == kTapArea) {
            if (in && box->getTouchEndCallback()) box->getTouchEndCallback()(box);
            return;
        }
        if (box->getTouchEndCallback()) box->getTouchEndCallback()(box);
        if (!in && outsideActionId >= 0)
            SingletonT<CorvanActionDataManager>::getInstance()->runActionByNode(box, outsideActionId, -1);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  box);
    return listener;
}

}  // namespace kx

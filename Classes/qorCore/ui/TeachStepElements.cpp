/*
 * Builds the parts of a tutorial step as child nodes of the overlay and takes them off again.
 * Tutorial coordinates are first turned into scene space; then a picture, text or animation is
 * made, put in a holder, added under a fixed tag, and the holder plays its entrance action. No
 * pointer to a decoration is kept here: the tag is the only link between adding and removing, so
 * removal looks the node up again. A step closes through finishTeachStep, which starts the
 * removals and then queues the manager's advance.
 */
#include "qorCore/ui/TeachStepElements.h"

#include <algorithm>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITeachLayerBase.h"
#include "qorCore/widgets/UIRichTextSimple.h"

namespace kx {

namespace {
const char* kTag = "teach";

float designHeight() { return SingletonT<GlobleConfig>::getInstance()->designSize.height; }

// Whether a picture can be loaded: a file, or a sprite frame ("#name").
bool pictureExists(const std::string& picture) {
    if (picture.empty()) return false;
    // A frame name is accepted without a lookup, so a true result is no promise that the sprite
    // can be made; callers still test what create returns.
    if (picture[0] == '#') return true;
    return engine::FileUtils::getInstance()->isFileExist(picture);
}

// The node of a decoration tag: shapes in the stencil, the rest on the overlay.
engine::Node* decorationOf(UITeachLayerBase* layer, int tag) {
    // Shapes are children of the stencil, not of the overlay, so a lookup on the overlay alone
    // would miss them. An overlay without a stencil has no shapes to find.
    if (tag == UITeachLayerBase::kFirstShapeTag || tag == UITeachLayerBase::kSecondShapeTag)
        return layer->getStencil() ? layer->getStencil()->getChildByTag(tag) : nullptr;
    return layer->getChildByTag(tag);
}
}  // namespace

engine::Rect teachViewRectToScene(const engine::Rect& viewRect) {
    // The rect's origin moves from its top left to its bottom left corner, which is why the height
    // is subtracted too. With a design height of 640, (100, 50, 200, 80) becomes y = 640 - 50 - 80
    // = 510, with x and size unchanged.
    return engine::Rect(viewRect.origin.x, designHeight() - viewRect.origin.y - viewRect.size.height,
                        viewRect.size.width, viewRect.size.height);
}

engine::Vec2 teachViewPointToScene(const engine::Vec2& viewPoint) {
    // A point has no height to take off: with a design height of 640, (100, 50) becomes (100,
    // 590).
    return engine::Vec2(viewPoint.x, designHeight() - viewPoint.y);
}

engine::Node* createTeachHolder() {
    engine::Node* holder = engine::Node::create();
    holder->setCascadeColorEnabled(true);
    holder->setCascadeOpacityEnabled(true);
    return holder;
}

engine::Sprite* createTeachPicture(const std::string& picture, const char* what) {
    if (!pictureExists(picture)) {
        ENGINE_LOGW(kTag, "%s left out: picture \"%s\" not found", what, picture.c_str());
        return nullptr;
    }
    return engine::Sprite::create(picture);  // null: the engine said why
}

// --- mask and shapes ---------------------------------------------------------------

engine::LayerColor* getTeachMask(UITeachLayerBase* layer) {
    if (!layer || !layer->getClippingNode()) return nullptr;
    return dynamic_cast<engine::LayerColor*>(
        layer->getClippingNode()->getChildByTag(UITeachLayerBase::kMaskTag));
}

// Calling this again reuses the mask found by its tag and changes only the opacity, so steps can
// follow each other without stacking masks.
engine::LayerColor* setTeachMask(UITeachLayerBase* layer, int opacity) {
    if (!layer || !layer->getClippingNode()) return nullptr;
    engine::LayerColor* mask = getTeachMask(layer);
    if (!mask) {
        mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
        layer->getClippingNode()->addChild(mask, 0, UITeachLayerBase::kMaskTag);
    }
    // Clamped before the cast, because a uint8_t would wrap: 300 would turn into 44 instead of
    // 255.
    mask->setOpacity(static_cast<uint8_t>(std::max(0, std::min(255, opacity))));
    return mask;
}

engine::Node* addTeachHighlightShape(UITeachLayerBase* layer, const std::string& picture,
                                     const engine::Rect& sceneRect, int tag, int entranceAction) {
    if (!layer || !layer->getStencil()) return nullptr;
    engine::Sprite* sprite = createTeachPicture(picture, "highlight shape");
    if (!sprite) return nullptr;
    const engine::Size own = sprite->getTextureRect().size;
    // Fits each axis on its own, so the picture may be stretched: 50 x 50 in a 200 x 100 rect is
    // scaled by 4 and 2. A zero side keeps its scale, which avoids a division by zero.
    if (own.width > 0) sprite->setScaleX(sceneRect.size.width / own.width);
    if (own.height > 0) sprite->setScaleY(sceneRect.size.height / own.height);
    // The fitting scale sits on the sprite while position and entrance action go to the holder, so
    // an action that scales the holder does not overwrite the fit.
    engine::Node* holder = engine::Node::create();
    holder->addChild(sprite);
    holder->setPosition(engine::Vec2(sceneRect.getMidX(), sceneRect.getMidY()));
    layer->getStencil()->addChild(holder, 0, tag);
    runTeachAction(holder, entranceAction);
    return holder;
}

// --- tip ---------------------------------------------------------------------------

engine::Scale9Sprite* createTeachTipFrame(const TeachTipData& tip, const engine::Size& textSize) {
    // No picture given means a tip without a frame, which is normal and not logged; only a named
    // picture that is missing gets a log line.
    if (tip.framePicture.empty()) return nullptr;
    if (!pictureExists(tip.framePicture)) {
        ENGINE_LOGW(kTag, "tip frame left out: picture \"%s\" not found", tip.framePicture.c_str());
        return nullptr;
    }
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(tip.framePicture);
    if (!frame) return nullptr;
    if (tip.capOrigin.x != 0 && tip.capOrigin.y != 0)
        frame->setCapInsets(engine::Rect(tip.capOrigin.x, tip.capOrigin.y, tip.capSize.x, tip.capSize.y));
    // The margin counts twice per axis: a text of 200 x 40 with margin (20, 10) gets a frame of
    // 240 x 60.
    frame->setContentSize(
        engine::Size(textSize.width + 2 * tip.margin.x, textSize.height + 2 * tip.margin.y));
    frame->setCascadeColorEnabled(true);
    frame->setCascadeOpacityEnabled(true);
    return frame;
}

engine::Node* createTeachTip(const TeachTipData& tip) {
    if (tip.text.empty()) return nullptr;
    engine::Node* holder = createTeachHolder();
    UIRichTextSimple* text = UIRichTextSimple::create(tip.text, tip.textBox, false, tip.lineSpacing);
    if (text) {
        text->setPosition(engine::Vec2::ZERO);
        holder->addChild(text);
    }
    // The frame follows the size the text really takes, not textBox. If the text node could not be
    // made, the size is zero and the frame shrinks to its margins.
    const engine::Size textSize = text ? text->getRealSize() : engine::Size::ZERO;
    if (engine::Scale9Sprite* frame = createTeachTipFrame(tip, textSize)) {
        frame->setPosition(engine::Vec2::ZERO);
        holder->addChild(frame, -1);
    }
    return holder;
}

engine::Node* addTeachTip(UITeachLayerBase* layer, const TeachTipData& tip, const engine::Vec2& scenePosition,
                          int entranceAction) {
    if (!layer) return nullptr;
    engine::Node* holder = createTeachTip(tip);
    if (!holder) return nullptr;
    holder->setPosition(scenePosition);
    // The tag is what removeTeachDecoration later finds the tip by.
    layer->addChild(holder, 0, UITeachLayerBase::kTipTag);
    runTeachAction(holder, entranceAction);
    return holder;
}

// --- finger ------------------------------------------------------------------------

AniPlayer* createTeachAniPlayer(const std::vector<int>& animation) {
    // A list with fewer than two entries is refused as well, so both indexes below exist. This
    // case is silent; only an animation without files is logged.
    if (animation.size() < 2 || animation[0] < 0 || animation[1] < 0) return nullptr;
    const std::string& file = SingletonT<UIManager>::getInstance()->getAniFileNameByUIAniID(animation[0]);
    AniPlayer* player = AniPlayer::create(file, animation[1], 0, true, AniPlayStateLoop, AniPlayTypeForward);
    if (!player) {
        ENGINE_LOGW(kTag, "animation left out: UI animation %d (\"%s\") has no files", animation[0],
                    file.c_str());
        return nullptr;
    }
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    return player;
}

engine::Node* addTeachFinger(UITeachLayerBase* layer, const std::vector<int>& animation,
                             const engine::Vec2& scenePoint, int entranceAction) {
    if (!layer) return nullptr;
    // The player comes before the holder, so a failure leaves nothing on the overlay.
    AniPlayer* player = createTeachAniPlayer(animation);
    if (!player) return nullptr;
    engine::Node* holder = createTeachHolder();
    holder->addChild(player);
    holder->setPosition(scenePoint);
    layer->addChild(holder, 0, UITeachLayerBase::kFingerTag);
    runTeachAction(holder, entranceAction);
    return holder;
}

// --- actions and removal -------------------------------------------------------------

bool runTeachAction(engine::Node* node, int action) {
    // Callers may pass a null node. The empty wrapper leaves the action as the data builds it.
    if (!node || action < 0) return false;
    return SingletonT<CorvanActionDataManager>::getInstance()->runActionByNodeBy(
               node, action, ActionWrapFunc(), -1) != nullptr;
}

bool runTeachActionThen(engine::Node* node, int action, std::function<void()> then) {
    if (!node || action < 0) return false;
    // An id that builds nothing reaches the wrapper as null: nothing runs.
    ActionWrapFunc wrap = [then](engine::FiniteTimeAction* a) -> engine::FiniteTimeAction* {
        if (!a) return nullptr;
        // The callback is the second half of the sequence, so it runs after the action's last
        // frame. The lambda holds its own copy of it, which outlives this call.
        return engine::Sequence::createWithTwoActions(a, engine::CallFunc::create(then));
    };
    return SingletonT<CorvanActionDataManager>::getInstance()->runActionByNodeBy(node, action, wrap, -1) !=
           nullptr;
}

void removeTeachDecoration(UITeachLayerBase* layer, int tag, int exitAction) {
    if (!layer) return;
    engine::Node* node = decorationOf(layer, tag);
    if (!node) return;
    // Clearing the tag first frees it at once: the next step can add its own decoration under the
    // same tag while this one still fades, and a second removal does not find this node again.
    node->setTag(-1);
    if (exitAction >= 0) {
        ActionWrapFunc wrap = [](engine::FiniteTimeAction* a) -> engine::FiniteTimeAction* {
            if (!a) return nullptr;
            return engine::Sequence::createWithTwoActions(a, engine::RemoveSelf::create(true));
        };
        if (SingletonT<CorvanActionDataManager>::getInstance()->runActionByNodeBy(node, exitAction, wrap, -1))
            return;
    }
    // No exit that runs: the decoration must still go, or its hole stays.
    std::weak_ptr<void> token = node->lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([node, token] {
        if (!token.expired()) node->removeFromParent();
    });
}

void finishTeachStep(UITeachLayerBase* layer, int teach, int step,
                     std::initializer_list<std::pair<int, int>> decorations) {
    for (const auto& decoration : decorations)
        removeTeachDecoration(layer, decoration.first, decoration.second);
    // The advance does not wait for the exit actions, so old decorations may still be fading when
    // the next step is entered.
    SingletonT<TeachManager>::getInstance()->queueNextTeachData(layer, teach, step);
}

}  // namespace kx

/*
 * Builds a clipping node with an optional colour layer and a stencil sprite, then moves the box's
 * widget children under that node. The constructor does the building; onChildCreateComplete queues
 * one move per member. Until its move has run, a member is still a direct child of the box and is
 * drawn unclipped.
 */
#include "qorCore/widgets/UIClipBox.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/WidgetColor.h"

namespace kx {

namespace {
const char* const kTag = "UIClipBox";
// The enumerators count up from 0, so their order is the slot order of the record; inserting one
// shifts all that follow.
enum Slot : size_t { kSlotThreshold = 0, kSlotColor, kSlotEnter, kSlotOut, kSlotStencil, kSlotInverted };
}  // namespace

UIClipBox::UIClipBox(const std::string& formName, const std::string& elementName,
                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIClipBox::~UIClipBox() = default;

void UIClipBox::initWith(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    _blockWidth = static_cast<int32_t>(getBlockRect().size.width);
    _blockHeight = static_cast<int32_t>(getBlockRect().size.height);

    _alphaThreshold = readFloatSlot(record, kSlotThreshold);
    const uint32_t color = readUIntSlot(record, kSlotColor);
    _backgroundColor = colorFromARGB(color);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    const std::string& picture = readStringSlot(record, kSlotStencil);
    _inverted = readIntSlot(record, kSlotInverted) == 1;

    _clippingNode = engine::ClippingNode::create();
    _clippingNode->setAlphaThreshold(_alphaThreshold);
    _clippingNode->setInverted(_inverted);
    // The test is on the whole value, not on the alpha byte: 0x00FF0000 still creates a layer,
    // though a fully transparent one.
    if (color != 0) {
        _colorLayer = engine::LayerColor::create(_backgroundColor, getBlockRect().size.width,
                                                 getBlockRect().size.height);
        _clippingNode->addChild(_colorLayer);
    }
    engine::Node::addChild(_clippingNode);
    if (!picture.empty() && engine::FileUtils::getInstance()->isFileExist(picture))
        _stencil = engine::Sprite::create(picture);
    if (_stencil) {
        // Both halves are integer divisions: a block 101 wide puts the stencil's centre at x 50.
        _stencil->setPosition(
            engine::Vec2(static_cast<float>(_blockWidth / 2), static_cast<float>(_blockHeight / 2)));
        _clippingNode->setStencil(_stencil);
    } else {
        ENGINE_LOGW(kTag, "\"%s\": stencil picture \"%s\" does not load; nothing shows through",
                    elementName.c_str(), picture.c_str());
    }
    initHiddenFromBlock();
}

void UIClipBox::onChildCreateComplete() {
    std::vector<UIBase*> members;
    // The cast skips the clipping node, which is a child too but no widget, so it is not queued to
    // be moved into itself.
    for (engine::Node* child : getChildren())
        if (auto* widget = dynamic_cast<UIBase*>(child)) members.push_back(widget);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (UIBase* member : members) {
        // The member is held by the queued work; the box only by its token,
        // so a box closed before the next frame lets its members go.
        std::weak_ptr<void> self = lifeToken();
        engine::RefPtr<UIBase> held(member);
        scheduler->performFunctionInMainThread([this, self, held] {
            // The token is tested before the box is used. A member that was removed or given
            // another parent since the queueing stays where it is.
            if (self.expired() || held->getParent() != this) return;
            removeChild(held.get(), false);
            // Passing the member's own z order keeps the stacking among the moved members as it
            // was under the box.
            _clippingNode->addChild(held.get(), held->getLocalZOrder());
            // Off stage (its form closed in the frame it was built) the
            // action would wait paused and hold the member for ever.
            if (isRunning()) held->runEnterAction();
        });
    }
}

}  // namespace kx

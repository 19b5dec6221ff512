#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

// Control type 21: pins its widgets to one of nine points of the real
// screen (directly in a form) or of its father's block (inside a widget,
// then kept inside the screen along the edges its type names), so that on a
// screen shaped unlike the design its contents hug that corner or edge. It
// moves itself each time its form is about to run its enter action.
//
// Slots: 0 enter action, 1 out action, 2 position type, 3 optional
// vertical follow percentage (absent: 100).
class UIRelativeBox : public CreateSimpleT<UIRelativeBox, UIBase> {
public:
    // The point of the target area the box's matching point is pinned to.
    enum PositionType : int32_t {
        kCenter = 0,
        kTopLeft = 1,
        kBottomLeft = 2,
        kTopRight = 3,
        kBottomRight = 4,
        kTopCenter = 5,
        kBottomCenter = 6,
        kLeftCenter = 7,
        kRightCenter = 8,
    };

    UIRelativeBox(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    ~UIRelativeBox() override;

    // The box places itself in beforeRunEnterAction; its children keep
    // their design places inside it.
    void onChildCreateComplete() override {}
    // reLocate, then the elements' own beforeRunEnterAction.
    void beforeRunEnterAction() override;

    virtual void setType(PositionType type) { _positionType = type; }
    PositionType getType() const { return _positionType; }
    float getVerticalRatio() const { return _verticalRatio; }

    // Moves the box to its pinned point (nothing without a father widget,
    // nothing with a view scale of 0); the point becomes the rest position
    // and the block rectangle follows it.
    void reLocate();

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    // The world point inside the father's block for the type, clamped to
    // the screen limits `min` and `max` (design points) along its edges.
    engine::Vec2 pointInFather(const UIBase* father, const engine::Vec2& min, const engine::Vec2& max) const;

    PositionType _positionType = kCenter;
    float _verticalRatio = 1.0f;  // share of the vertical move that is followed
};

}  // namespace kx

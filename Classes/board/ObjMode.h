#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

class ObjJewel;
namespace engine {
class Sprite;
}

// A piece: one ObjJewel per square of its shape inside the cells node, and
// one drop-shadow sprite per square inside the shadow node (z -1, at
// (18, -18) under the squares). A classic piece takes its shape from the
// player data's shape table and a random colour 0 to 5; a block piece of
// the daily challenge takes its shape from the challenge's block table and
// the caller's colour.
//
// In a holder a piece sits at scale 0.4; dragged it is shown at 1, and in
// the moving state every square is scaled to 0.93. The squares' node names
// are "%d_%d" of (row, column) for a classic piece, of (x, y) for a block.
class ObjMode : public engine::Node {
public:
    static constexpr float kMovingSquareScale = 0.93f;
    static constexpr const char* kShadowPicture = "img/shadow.png";

    // The classic piece of shape `shapeId % 100`; the second argument has no
    // effect. Null (logged) for a shape the table lacks.
    static ObjMode* create(int shapeId, short unused);
    // The block piece of the challenge's block `blockId` in `color`; null
    // (logged by the block table) for a block it lacks.
    static ObjMode* create(int blockId, int color);
    ~ObjMode() override;

    // Shows or hides the grey picture of every square.
    void setGrey(bool grey);
    // Every square's own rotation to the angle.
    void rotate(int degrees);
    // Rotation 0 for every square, the cells node and the shadow node; a turn
    // under way is stopped first, so it cannot finish turned afterwards.
    void clearRotation();
    // The animated turn: `before`, the cells node (and with it the shadow
    // node) turns to the absolute angle in 0.16 s, then every square turns
    // back by the whole angle so its picture stays upright, then `after`.
    void runRotateAction(float degrees, std::function<void()> before, std::function<void()> after);
    void setMovingState();
    void resetMovingState();
    // Shapes 20 and 21, the five-square lines.
    bool isLongLine() const;
    // The lifted shadow of a dragged piece, and its rest.
    void runShadowAction();
    void resetShadowAction();
    // A block piece with this piece's shape id and colour 0.
    ObjMode* clone() const;
    // Shows or hides the highlight of the square named "%d_%d" of (row, col).
    void setJewelHighLight(int row, int col, bool on);

    bool isMoving() const { return _moving; }
    int getShapeId() const { return _shapeId; }
    int getColor() const { return _color; }
    engine::Node* getCellsNode() const { return _cellsNode; }
    engine::Node* getShadowNode() const { return _shadowNode; }
    // In the order of the shape's squares.
    const std::vector<ObjJewel*>& getJewels() const { return _jewels; }
    const std::vector<engine::Sprite*>& getShadows() const { return _shadows; }
    int getMaxY() const { return _maxY; }
    int getMaxX() const { return _maxX; }
    int getMinY() const { return _minY; }
    int getMinX() const { return _minX; }
    const engine::Vec2& getCenter() const { return _center; }

protected:
    ObjMode() = default;

private:
    bool initNodes();
    bool initClassic(int shapeId);
    bool initBlock(int blockId, int color);
    // One square with its shadow, at `position` in the cells node.
    void addSquare(const engine::Vec2& position, int nameA, int nameB);

    bool _moving = false;
    int _shapeId = 0;
    int _color = 0;
    engine::Node* _cellsNode = nullptr;   // child, z 0
    engine::Node* _shadowNode = nullptr;  // child, z -1
    // Both lists are retained here as well as by their nodes.
    std::vector<ObjJewel*> _jewels;
    std::vector<engine::Sprite*> _shadows;
    // Block pieces only: the bounds of the block's points and its centre.
    int _maxY = 0, _maxX = 0, _minY = 0, _minX = 0;
    engine::Vec2 _center;
};

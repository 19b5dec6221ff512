/*
 * Builds a piece out of squares and their shadows and animates it. Each create overload runs its
 * own init, which settles the shape, adds the two holder nodes with initNodes and then calls
 * addSquare once per cell, so _jewels and _shadows grow in step and share one index. The animated
 * turn acts on the holder nodes, while scaling, greying and highlighting act on the squares. The
 * shadow moves are relative, so runShadowAction and resetShadowAction have to alternate.
 */
#include "board/ObjMode.h"

#include <cstdio>
#include <cstdlib>

#include "board/ObjJewel.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"

namespace {

const char* const kTag = "ObjMode";
constexpr float kShadowX = 18.0f, kShadowY = -18.0f;
constexpr float kShadowSeconds = 0.1f;
constexpr float kTurnSeconds = 0.16f;

// The longest result is two 11-character ints, the underscore and the terminator, 24 bytes, so 32
// never cuts a name. setJewelHighLight finds squares by this same text.
std::string squareName(int a, int b) {
    char name[32];
    std::snprintf(name, sizeof(name), "%d_%d", a, b);
    return name;
}

}  // namespace

// The type of the second argument alone picks the overload: a short leads here, a plain int to the
// block version. The piece returned is autoreleased, so a caller that keeps it must retain it or
// add it to a parent.
ObjMode* ObjMode::create(int shapeId, short /*unused*/) {
    ObjMode* piece = new ObjMode();
    if (!piece->initClassic(shapeId)) {
        piece->release();
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

ObjMode* ObjMode::create(int blockId, int color) {
    ObjMode* piece = new ObjMode();
    if (!piece->initBlock(blockId, color)) {
        piece->release();
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

ObjMode::~ObjMode() {
    for (ObjJewel* jewel : _jewels) jewel->release();
    for (engine::Sprite* shadow : _shadows) shadow->release();
}

bool ObjMode::initNodes() {
    if (!Node::init()) return false;
    _cellsNode = engine::Node::create();
    _cellsNode->setCascadeOpacityEnabled(true);
    addChild(_cellsNode, 0);
    _shadowNode = engine::Node::create();
    _shadowNode->setCascadeOpacityEnabled(true);
    _shadowNode->setPosition(kShadowX, kShadowY);
    addChild(_shadowNode, -1);
    return true;
}

void ObjMode::addSquare(const engine::Vec2& position, int nameA, int nameB) {
    ObjJewel* jewel = ObjJewel::create();
    jewel->setColor(_color);
    jewel->setSpriteColor(_color);
    jewel->setShowColor(_color);
    jewel->setKind(1);
    jewel->getMainSprite()->setVisible(true);
    jewel->retain();
    _jewels.push_back(jewel);
    jewel->setPosition(position);
    jewel->setName(squareName(nameA, nameB));
    _cellsNode->addChild(jewel);

    engine::Sprite* shadow = engine::Sprite::create(kShadowPicture);
    // A missing picture still yields an empty sprite, because runShadowAction pairs _shadows[i]
    // with _jewels[i] and a skipped entry would shift every later pair.
    if (!shadow) shadow = engine::Sprite::create();
    shadow->retain();
    _shadows.push_back(shadow);
    shadow->setPosition(position);
    _shadowNode->addChild(shadow);
}

bool ObjMode::initClassic(int shapeId) {
    const std::vector<std::vector<RowColData>>& shapes = kx::SingletonT<uiData>::getInstance()->shapes;
    // Only the last two digits count: 120 gives shape 20. The remainder keeps its sign, so -5
    // stays -5 and is turned down below instead of becoming an index.
    const int id = shapeId % 100;
    if (id < 0 || static_cast<size_t>(id) >= shapes.size()) {
        ENGINE_LOGE(kTag, "shape %d is not in the shape table (%zu shapes); no piece", shapeId,
                    shapes.size());
        return false;
    }
    if (!initNodes()) return false;
    _shapeId = id;
    _color = std::rand() % 6;
    for (const RowColData& square : shapes[static_cast<size_t>(id)]) {
        const engine::Vec2 position((square.offsetX + static_cast<float>(square.col)) * uiData::engineSpaceW,
                                    (square.offsetY - static_cast<float>(square.row)) * uiData::engineSpaceH);
        addSquare(position, square.row, square.col);
    }
    setCascadeOpacityEnabled(true);
    return true;
}

bool ObjMode::initBlock(int blockId, int color) {
    DailyChallengeMapData::BlockData* block = DailyChallengeMapData::getinstance()->getBlockData(blockId);
    if (!block) return false;  // logged by the block table
    if (!initNodes()) return false;
    _shapeId = blockId;
    for (const std::pair<int, int>& point : block->cells) {
        // The bounds start at 0, so the origin counts as well: points with x 2 and 3 give _minX 0
        // and _maxX 3. As _minX never exceeds _maxX, a point can move only one of them, and
        // else-if is enough.
        if (point.first > _maxX)
            _maxX = point.first;
        else if (point.first < _minX)
            _minX = point.first;
        if (point.second > _maxY)
            _maxY = point.second;
        else if (point.second < _minY)
            _minY = point.second;
    }
    _color = color;
    // The middle of the bounds, with the last cell's own width added: x from 0 to 2 gives (2 * 65
    // + 65) * 0.5 = 97.5.
    _center = engine::Vec2((static_cast<float>((_minX + _maxX) * 65) + 65.0f) * 0.5f,
                           (static_cast<float>((_minY + _maxY) * 65) + 65.0f) * 0.5f);
    for (const std::pair<int, int>& point : block->cells) {
        const engine::Vec2 position(static_cast<float>(point.first * uiData::engineSpaceW),
                                    static_cast<float>(point.second * uiData::engineSpaceH));
        addSquare(position, point.first, point.second);
    }
    setCascadeOpacityEnabled(true);
    return true;
}

void ObjMode::setGrey(bool grey) {
    for (ObjJewel* jewel : _jewels) jewel->getGreySprite()->setVisible(grey);
}

void ObjMode::rotate(int degrees) {
    for (ObjJewel* jewel : _jewels) jewel->setRotation(static_cast<float>(degrees));
}

void ObjMode::clearRotation() {
    // Stopping drops the rest of a turn's sequence too, so its `after` callback does not run.
    _cellsNode->stopAllActions();
    _shadowNode->stopAllActions();
    for (ObjJewel* jewel : _jewels) jewel->setRotation(0);
    _cellsNode->setRotation(0);
    _shadowNode->setRotation(0);
}

void ObjMode::runRotateAction(float degrees, std::function<void()> before, std::function<void()> after) {
    // With degrees 90 the cells node ends at 90 and each square at -90, which cancel for the
    // picture while the places stay turned. The squares flip in one step after the turn, before
    // `after` is called.
    auto uprightSquares = [this, degrees, after = std::move(after)] {
        for (ObjJewel* jewel : _jewels) jewel->setRotation(static_cast<float>(-static_cast<int>(degrees)));
        if (after) after();
    };
    _cellsNode->runAction(engine::Sequence::create(engine::CallFunc::create([before = std::move(before)] {
                                                       if (before) before();
                                                   }),
                                                   engine::RotateTo::create(kTurnSeconds, degrees),
                                                   engine::CallFunc::create(std::move(uprightSquares))));
    _shadowNode->runAction(engine::RotateTo::create(kTurnSeconds, degrees));
}

void ObjMode::setMovingState() {
    for (ObjJewel* jewel : _jewels) jewel->setScale(kMovingSquareScale);
    _moving = true;
}

void ObjMode::resetMovingState() {
    for (ObjJewel* jewel : _jewels) jewel->setScale(1.0f);
    _moving = false;
}

bool ObjMode::isLongLine() const { return _shapeId == 20 || _shapeId == 21; }

void ObjMode::runShadowAction() {
    for (size_t i = 0; i < _shadows.size(); ++i) {
        engine::Sprite* shadow = _shadows[i];
        shadow->stopAllActions();
        shadow->setPosition(_jewels[i]->getPosition());
        // A stopped action may have left the size halfway, so it starts again from 1; the opacity
        // fades on from its present value.
        shadow->setScale(1.0f);
        shadow->runAction(engine::Spawn::create(engine::ScaleTo::create(kShadowSeconds, 0.9f),
                                                engine::FadeTo::create(kShadowSeconds, 128)));
    }
    // From the rest position (18, -18) the shadows slide to (33, -33), and resetShadowAction takes
    // the same 15 back. Two lifts in a row would end at (48, -48).
    _shadowNode->runAction(engine::MoveBy::create(kShadowSeconds, engine::Vec2(15, -15)));
}

void ObjMode::resetShadowAction() {
    for (engine::Sprite* shadow : _shadows) {
        shadow->stopAllActions();
        shadow->runAction(engine::Spawn::create(engine::ScaleTo::create(kShadowSeconds, 1.0f),
                                                engine::FadeTo::create(kShadowSeconds, 255)));
    }
    _shadowNode->runAction(engine::MoveBy::create(kShadowSeconds, engine::Vec2(-15, 15)));
}

// The literal 0 is an int, so this picks the block overload and looks the id up in the block
// table; the result is null when that table lacks it.
ObjMode* ObjMode::clone() const { return create(_shapeId, 0); }

void ObjMode::setJewelHighLight(int row, int col, bool on) {
    // A name no square bears changes nothing. On a block piece the names hold x first, so `row` is
    // matched against x and `col` against y.
    if (engine::Node* square = _cellsNode->getChildByName(squareName(row, col)))
        if (ObjJewel* jewel = dynamic_cast<ObjJewel*>(square)) jewel->getHighlight()->setVisible(on);
}

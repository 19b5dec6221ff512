/*
 * Fills an actor from its record in the loaded scene data and keeps its direction, properties and
 * dead flag. The scene must be loaded before initWithActorID, which copies the values, so later
 * edits to the scene data do not reach an existing actor.
 */
#include "qorCore/component/object/BaseObject.h"

#include <cmath>

#include "qorCore/base/SingletonT.h"
#include "qorCore/component/camera/GameCameraManager.h"
#include "qorCore/component/editorData/SceneDataManager.h"

namespace kx {

bool BaseObject::initWithActorID(int actorId) {
    if (actorId < 0) return false;
    const SceneDataManager* scene = SingletonT<SceneDataManager>::getInstance();
    auto field = [&](int index) { return scene->getObjectBaseInfo(actorId, index); };
    _actorId = actorId;
    // Value 1 is the class index, used below to fetch the class name. Values the record lacks
    // arrive as 0.
    _classId = field(1);
    _field5 = field(5);
    _field2 = field(2);
    _field6 = _initialField6 = field(6);
    _dataType = scene->getObjectDataTypeByActorID(actorId);
    _extraInfo = field(13);
    _className = scene->getObjectClassName(_classId);
    _cameraPosition = engine::Vec2(static_cast<float>(field(7)), static_cast<float>(field(8)));
    _startPosition = _cameraPosition;
    // Values 9 to 12 are the left, top, right and bottom edges in scene coordinates, stored
    // relative to the point in values 7 and 8. With point (100, 200) and edges 80, 150, 120, 200
    // the rect is (-20, -50) with size 40 by 50.
    _collisionRect =
        engine::Rect(static_cast<float>(field(9) - field(7)), static_cast<float>(field(10) - field(8)),
                     static_cast<float>(field(11) - field(9)), static_cast<float>(field(12) - field(10)));
    return true;
}

void BaseObject::setObjectDir(Dir dir) {
    _dir = dir;
    if (!_aniPlayer || (dir != DirLeft && dir != DirRight)) return;
    // The player is flipped as a whole: a negative x scale mirrors every
    // child it draws.
    float sx = std::fabs(_aniPlayer->getScaleX());
    // Starting from the absolute scale makes repeated calls harmless: 1.5 turns to -1.5 for left
    // and stays there on a second call.
    _aniPlayer->setScaleX(dir == DirLeft ? -sx : sx);
}

engine::Vec2 BaseObject::getObjectScreenPosition() const {
    engine::Vec2 offset = SingletonT<GameCameraManager>::getInstance()->getCameraOffset();
    return engine::Vec2(getPositionX() - offset.x, getPositionY() - offset.y);
}

// Uses find rather than operator[], so a change never creates a property and hasObjectProperty
// keeps its answer.
void BaseObject::changeObjectProperty(int id, float delta) {
    auto it = _properties.find(id);
    if (it != _properties.end()) it->second += delta;
}

float BaseObject::getObjectProperty(int id) const {
    auto it = _properties.find(id);
    return it == _properties.end() ? 0.0f : it->second;
}

void BaseObject::setDead(bool dead) {
    _dead = dead;
    setVisible(!dead);
}

}  // namespace kx

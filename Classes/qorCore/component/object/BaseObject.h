#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "qorCore/base/CreateT.h"

namespace kx {

// A scene actor: a node built from one actor record of the scene data
// (SceneDataManager). Concrete actor classes supply the three abstract
// operations and are made by the creators the GameObjectManager holds by AI
// id. Actors made at run time keep a negative actor id; clones carry a clone
// id of 0 or more.
class BaseObject : public CreateT<BaseObject, engine::Node> {
public:
    enum Dir : uint8_t { DirLeft = 0, DirRight = 1 };

    // Reads the actor's record; false (and nothing read) for a negative id.
    bool initWithActorID(int actorId);
    // Stores the direction; with an animation player, 0 flips it in x and 1
    // unflips it (other values only change the field).
    void setObjectDir(Dir dir);
    Dir getObjectDir() const { return _dir; }

    virtual int GetObjectType() { return 0; }
    // Called by the manager after the actor's ids were set.
    virtual void initAfterCreate() {}
    // The position minus the game camera's offset.
    virtual engine::Vec2 getObjectScreenPosition() const;
    virtual engine::Vec2 getObjectCameraPosition() const { return _cameraPosition; }
    virtual void setObjectProperty(int id, float value) { _properties[id] = value; }
    // Adds the delta to a property that exists; nothing otherwise.
    virtual void changeObjectProperty(int id, float delta);

    // What a concrete actor class must supply: building what it shows, its
    // per-frame behaviour, and its part when it leaves the game.
    virtual void initObjectView() = 0;
    virtual void doObjectLogic() = 0;
    virtual void onObjectRemoved() = 0;

    virtual void refreshAI(int) {}
    virtual void initAI() {}
    virtual void doAILogic() {}
    virtual void doScriptLogic() {}
    virtual bool isKeyFrameDataNeedToDeal() { return false; }
    virtual void doKeyFrameLogicWithOutCheckSamePlaneTo(BaseObject*) {}
    virtual void doKeyFrameLogicWithOnlyCheckSamePlaneTo(BaseObject*) {}
    virtual bool doKeyFrameLogicTo(BaseObject*) { return false; }
    virtual bool doDodgeBackTo(BaseObject*) { return false; }
    virtual bool checkSamePlane(BaseObject*) { return false; }
    virtual std::string getObjectTypeString() { return "baseObject"; }
    // Sets the flag; a dead actor is hidden, a living one shown.
    virtual void setDead(bool dead);
    virtual const std::string& getSmallMapIcon() const { return _smallMapIcon; }

    int getActorID() const { return _actorId; }
    int getCloneID() const { return _cloneId; }
    void setCloneID(int id) { _cloneId = id; }
    int getClassID() const { return _classId; }
    int getDataType() const { return _dataType; }
    void setDataType(int type) { _dataType = type; }
    int getExtraInfo() const { return _extraInfo; }
    void setExtraInfo(int value) { _extraInfo = value; }
    int getBaseField5() const { return _field5; }
    int getBaseField2() const { return _field2; }
    int getBaseField6() const { return _field6; }
    int getInitialBaseField6() const { return _initialField6; }
    const std::string& getClassName() const { return _className; }
    const engine::Vec2& getStartPosition() const { return _startPosition; }
    const engine::Vec2& getAnchorOffset() const { return _anchorOffset; }
    // Relative to the position.
    const engine::Rect& getCollisionRect() const { return _collisionRect; }
    bool isDead() const { return _dead; }
    // A property's value; 0 when it does not exist.
    float getObjectProperty(int id) const;
    bool hasObjectProperty(int id) const { return _properties.count(id) != 0; }
    // Not retained (a child of the actor).
    void setAniPlayer(engine::Node* player) { _aniPlayer = player; }
    engine::Node* getAniPlayer() const { return _aniPlayer; }
    void setSmallMapIcon(const std::string& name) { _smallMapIcon = name; }
    void setAuxiliary(std::shared_ptr<void> object) { _auxiliary = std::move(object); }
    const std::shared_ptr<void>& getAuxiliary() const { return _auxiliary; }

protected:
    BaseObject() = default;

    int32_t _actorId = -1;
    int32_t _cloneId = -1;
    int _classId = 0;
    int _field5 = 0;
    int _field2 = 0;
    int _field6 = 0;
    int _initialField6 = 0;
    int _dataType = 0;
    int _extraInfo = 0;
    Dir _dir = DirRight;
    std::string _className;
    engine::Vec2 _cameraPosition;
    engine::Vec2 _startPosition;
    engine::Vec2 _anchorOffset;
    engine::Rect _collisionRect;
    engine::Node* _aniPlayer = nullptr;  // not retained
    std::unordered_map<int, float> _properties;
    bool _dead = false;
    std::shared_ptr<void> _auxiliary;
    std::string _smallMapIcon;
};

}  // namespace kx

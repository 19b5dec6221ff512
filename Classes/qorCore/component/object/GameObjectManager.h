#pragma once

#include <functional>
#include <map>
#include <set>

namespace engine {
class Node;
}

namespace kx {

class BaseObject;

// Creates scene actors by actor id through creators registered by AI id,
// places them under one object layer and keeps the sets of all, source,
// active and collidable actors.
//
// Reached through SingletonT. This game registers no creator and never calls
// init: the UI manager's blur only reads the (null) object layer. The nodes
// and the sets hold plain pointers, not retained: clear() when the scene
// they live in goes.
class GameObjectManager {
public:
    // Returns a new auto-released actor, or null.
    using CreateFunc = std::function<BaseObject*()>;

    GameObjectManager() = default;

    // A root node added to `parent` holding the object layer (the design
    // size, centred on the design area); both cascade opacity and colour.
    // Nothing for a null parent.
    void init(engine::Node* parent);
    // Empties the four sets and forgets both nodes; the creators stay.
    void clear();

    // Replaces what was registered for the AI id.
    void registerGameObjectCreator(int aiId, CreateFunc create);
    // Null when no creator is registered for the AI id.
    BaseObject* createGameObjectByAIID(int aiId);
    // By the actor's class and the class's AI id; then initWithActorID and
    // initAfterCreate. Null for a negative id or without a creator.
    BaseObject* createGameObjectByActorID(int actorId);
    // The same with the data type and extra value overwritten before
    // initAfterCreate.
    BaseObject* createGameObjectByActorID(int actorId, int dataType, int extra);
    // The same with the clone id set before initAfterCreate.
    BaseObject* cloneGameObjectByActorID(int actorId, int cloneId);
    // Every actor of the scene data, created and added.
    void createAndAddAllSceneGameObejctToSceneNode();

    // Into the object layer and the set of all actors; an actor id of 0 or
    // more with a negative clone id becomes its actor id's source. Nothing
    // without an object or a layer.
    void addGameObjectToScene(BaseObject* object);
    // Out of the set of all actors and unregistered as active. An actor made
    // at run time (negative id) is hidden and leaves its parent next frame,
    // unless it was destroyed meanwhile.
    void removeGameObject(BaseObject* object);
    BaseObject* getSrcObjectByActorID(int actorId) const;

    void registerActivedGameObject(BaseObject* object);
    // Out of the active set; a clone (actor id and clone id both 1 or more)
    // also leaves the set of all actors, is hidden and leaves its parent
    // after 1.0 s.
    void unRegisterActivedGameObject(BaseObject* object);
    void registerCollidableGameObject(BaseObject* object);
    void unRegisterCollidableGameObject(BaseObject* object);

    // What the blur fades; null until init.
    engine::Node* getObjectLayer() const { return _objectLayer; }
    engine::Node* getRootNode() const { return _rootNode; }
    const std::set<BaseObject*>& getAllGameObjects() const { return _allObjects; }
    const std::set<BaseObject*>& getActivedGameObjects() const { return _activeObjects; }
    const std::set<BaseObject*>& getCollidableGameObjects() const { return _collidableObjects; }

private:
    BaseObject* createByActorID(int actorId, const std::function<void(BaseObject*)>& beforeInit);

    engine::Node* _objectLayer = nullptr;  // not retained (a child of the root)
    engine::Node* _rootNode = nullptr;     // not retained (a child of the parent given to init)
    std::set<BaseObject*> _allObjects;
    std::map<int, BaseObject*> _srcObjects;
    std::set<BaseObject*> _activeObjects;
    std::set<BaseObject*> _collidableObjects;
    std::map<int, CreateFunc> _creators;
};

}  // namespace kx

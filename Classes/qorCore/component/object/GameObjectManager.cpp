/*
 * Builds actors from scene records through creators registered by AI id, and tracks them in
 * several collections. Creators have to be registered and the scene data loaded before actors are
 * created, and init must have run before they can be added to the layer. Creating an actor does
 * not add it: addGameObjectToScene attaches and records it. The active and collidable sets are
 * filled separately by their register calls.
 */
#include "qorCore/component/object/GameObjectManager.h"

#include <memory>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/editorData/SceneDataManager.h"
#include "qorCore/component/object/BaseObject.h"

namespace kx {

// Nests a design-sized layer, centred on the design area, in a root node under the parent. With a
// null parent nothing is built, and addGameObjectToScene then ignores every actor.
void GameObjectManager::init(engine::Node* parent) {
    if (!parent) return;
    const GlobleConfig* config = SingletonT<GlobleConfig>::getInstance();
    engine::Node* root = engine::Node::create();
    engine::Node* layer = engine::Node::create();
    for (engine::Node* n : {root, layer}) {
        n->setCascadeOpacityEnabled(true);
        n->setCascadeColorEnabled(true);
    }
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setPosition(config->halfDesignSize.width, config->halfDesignSize.height);
    layer->setContentSize(config->designSize);
    root->addChild(layer);
    parent->addChild(root);
    _rootNode = root;
    _objectLayer = layer;
}

// Only forgets the pointers: the nodes are not detached from their parents here. The registered
// creators stay, so the next scene can use them after another init.
void GameObjectManager::clear() {
    _allObjects.clear();
    _srcObjects.clear();
    _activeObjects.clear();
    _collidableObjects.clear();
    _objectLayer = nullptr;
    _rootNode = nullptr;
}

// A second registration for the same AI id replaces the first.
void GameObjectManager::registerGameObjectCreator(int aiId, CreateFunc create) {
    _creators[aiId] = std::move(create);
}

BaseObject* GameObjectManager::createGameObjectByAIID(int aiId) {
    auto it = _creators.find(aiId);
    if (it == _creators.end() || !it->second) return nullptr;
    return it->second();
}

// Shared path of all creation by actor id: value 1 of the actor gives the class, the class gives
// the AI id, and that selects the creator. If actor 4 has value 1 equal to 2 and class 2 has AI id
// 7, the creator registered under 7 runs. Without a creator the result is null.
BaseObject* GameObjectManager::createByActorID(int actorId,
                                               const std::function<void(BaseObject*)>& beforeInit) {
    if (actorId < 0) return nullptr;
    const SceneDataManager* scene = SingletonT<SceneDataManager>::getInstance();
    int classId = scene->getObjectBaseInfo(actorId, 1);
    BaseObject* object = createGameObjectByAIID(scene->getObjectClassAIID(classId));
    if (!object || !object->initWithActorID(actorId)) return nullptr;
    // The order matters: initWithActorID would overwrite a data type or extra value set earlier,
    // and initAfterCreate has to see the final ones, the clone id included.
    if (beforeInit) beforeInit(object);
    object->initAfterCreate();
    return object;
}

BaseObject* GameObjectManager::createGameObjectByActorID(int actorId) {
    return createByActorID(actorId, nullptr);
}

BaseObject* GameObjectManager::createGameObjectByActorID(int actorId, int dataType, int extra) {
    return createByActorID(actorId, [&](BaseObject* o) {
        o->setDataType(dataType);
        o->setExtraInfo(extra);
    });
}

BaseObject* GameObjectManager::cloneGameObjectByActorID(int actorId, int cloneId) {
    return createByActorID(actorId, [&](BaseObject* o) { o->setCloneID(cloneId); });
}

void GameObjectManager::createAndAddAllSceneGameObejctToSceneNode() {
    int count = SingletonT<SceneDataManager>::getInstance()->getActorCount();
    // Actors whose class has no creator come back null and are skipped by addGameObjectToScene, so
    // one unknown kind does not stop the rest.
    for (int id = 0; id < count; ++id) addGameObjectToScene(createGameObjectByActorID(id));
}

void GameObjectManager::addGameObjectToScene(BaseObject* object) {
    if (!object || !_objectLayer) return;
    _objectLayer->addChild(object);
    // Only originals are findable by actor id. Clones share that id and would otherwise replace
    // their original in the map; actors made at run time have a negative id and are left out too.
    if (object->getActorID() >= 0 && object->getCloneID() < 0) _srcObjects[object->getActorID()] = object;
    _allObjects.insert(object);
}

void GameObjectManager::removeGameObject(BaseObject* object) {
    if (!object) return;
    _allObjects.erase(object);
    unRegisterActivedGameObject(object);
    // Only actors made at run time, with a negative id, go on to the queued removal. A clone with
    // both ids at 1 or more has already been given its delayed removal by the call above.
    if (object->getActorID() >= 0) return;
    object->setVisible(false);
    // The actor may be freed before the next frame (its parent removed by
    // other code, a scene switch): the queued removal checks it still lives.
    std::weak_ptr<void> alive = object->lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([object, alive] {
        if (!alive.expired()) object->removeFromParent();
    });
}

BaseObject* GameObjectManager::getSrcObjectByActorID(int actorId) const {
    auto it = _srcObjects.find(actorId);
    return it == _srcObjects.end() ? nullptr : it->second;
}

void GameObjectManager::registerActivedGameObject(BaseObject* object) {
    if (object) _activeObjects.insert(object);
}

// Does more than undo the registration: a clone with both ids at 1 or more is also dropped from
// the full set, hidden at once, and detached after one second. Actor 3 with clone id 2 goes that
// way, while actor 3 with clone id -1 only leaves the active set and can be registered again.
void GameObjectManager::unRegisterActivedGameObject(BaseObject* object) {
    if (!object) return;
    _activeObjects.erase(object);
    if (object->getActorID() < 1 || object->getCloneID() < 1) return;
    _allObjects.erase(object);
    object->setVisible(false);
    object->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
}

void GameObjectManager::registerCollidableGameObject(BaseObject* object) {
    if (object) _collidableObjects.insert(object);
}

void GameObjectManager::unRegisterCollidableGameObject(BaseObject* object) {
    if (object) _collidableObjects.erase(object);
}

}  // namespace kx

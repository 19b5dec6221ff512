/*
 * Plays the named actions of a skeletal animation class on track 0 of one child skeleton. Both
 * ways of creating a player, and clone, go through init, which builds the skeleton, and finish,
 * which settles ownership. Play state changes, resets and a reset onto the same data all end in a
 * forced setActionID, so the stored play state must be right before that call. An action without a
 * name leaves no skeleton, so code that uses the skeleton checks for null first. Per frame, update
 * switches the skeleton's own updating on or off, while visit sets its time scale before drawing.
 */
#include "qorCore/animation/SpineAniPlayer.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/skeleton/Attachment.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"

namespace kx {

using engine::skeleton::TrackEntry;

// Read when init builds a skeleton, so a change affects later skeletons and leaves existing ones
// as they are.
bool SpineAniPlayer::bOpacityIsModifyRGB = false;

namespace {

EditorDataManager* editorData() { return SingletonT<EditorDataManager>::getInstance(); }

// Takes over the reference that new gave: released on failure, otherwise handed to the autorelease
// pool, so a caller who wants to keep the player must retain it or add it to a parent.
SpineAniPlayer* finish(SpineAniPlayer* player, bool ok, bool selfUpdate) {
    if (!ok) {
        player->release();
        return nullptr;
    }
    player->setSelfUpdate(selfUpdate);
    player->autorelease();
    return player;
}

}  // namespace

// --- creation ---------------------------------------------------------------

SpineAniPlayer* SpineAniPlayer::create(int classId, int action, int, bool selfUpdate, AniPlayState state,
                                       AniPlayType) {
    std::shared_ptr<SpineAnimationData> data = editorData()->getSpineAnimationDataBy(classId);
    if (!data) return nullptr;
    auto* player = new SpineAniPlayer();
    // init does not set the class id, so whoever calls it has to; resetAnimation does the same.
    player->_classId = classId;
    return finish(player, player->init(std::move(data), action, state), selfUpdate);
}

SpineAniPlayer* SpineAniPlayer::create(const AnimationID& id) {
    return create(id.classId, id.actionId, id.sequenceId, id.selfUpdate, id.playState, id.playType);
}

SpineAniPlayer* SpineAniPlayer::create(std::string stem, int action, int, bool selfUpdate, AniPlayState state,
                                       AniPlayType) {
    std::shared_ptr<SpineAnimationData> data = editorData()->getSpineAnimationDataBy(stem, std::string());
    if (!data) return nullptr;
    auto* player = new SpineAniPlayer();
    player->_classId = SingletonT<SceneCommonDataManager>::getInstance()->getClassIDByAniFileName(stem);
    return finish(player, player->init(std::move(data), action, state), selfUpdate);
}

SpineAniPlayer::~SpineAniPlayer() = default;

// Succeeds even without data or an action name; the player then simply has no skeleton. It also
// serves resetAnimation, which clears the old skeleton pointer first.
bool SpineAniPlayer::init(std::shared_ptr<SpineAnimationData> data, int action, AniPlayState state) {
    _actionId = _initialActionId = action;
    _playState = state;
    _data = std::move(data);
    const std::string name = _data ? _data->getActionNameByIndex(action) : std::string();
    if (!name.empty()) {
        _skeleton = SkeletonAnimation::createWithData(_data);
        if (_skeleton) {
            _skeleton->setCascadeColorEnabled(true);
            _skeleton->setCascadeOpacityEnabled(true);
            _skeleton->setOpacityModifyRGB(bOpacityIsModifyRGB);
            // Applying the state at once poses the skeleton for the action before its first
            // regular update, instead of leaving it in its setup pose.
            if (_skeleton->setAnimation(0, name, state != AniPlayStateOnce))
                _skeleton->getState()->apply(*_skeleton->getSkeleton());
            _skeleton->update(0);
            // The child list is what keeps the skeleton alive; the member is a plain pointer and
            // holds no reference.
            addChild(_skeleton);
            _skeleton->setPosition(engine::Vec2(0, 0));
        }
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The copy shares the data but builds its own skeleton and starts the current action from the
// beginning. Flip, play rate and listeners are not passed on here.
BaseAniPlayer* SpineAniPlayer::clone(bool) const {
    auto* player = new SpineAniPlayer();
    player->_classId = _classId;
    return finish(player, player->init(_data, _actionId, _playState), _selfUpdate);
}

// --- actions and states -----------------------------------------------------

void SpineAniPlayer::setActionID(int action, bool force, int) {
    // Without force, asking for the action already set does not restart it. Callers that need a
    // restart with the same id pass true.
    if (!force && action == _actionId) return;
    _actionId = _initialActionId = action;
    if (_skeleton && _data) {
        const std::string& name = _data->getActionNameByIndex(action);
        // An unnamed action leaves the running animation in place, while the action id and the
        // size below still change.
        if (!name.empty()) {
            TrackEntry* entry = _skeleton->setAnimation(0, name, _playState != AniPlayStateOnce);
            _skeleton->update(0);
            if (entry) _skeleton->getState()->apply(*_skeleton->getSkeleton());
            _skeleton->update(0.016f);
        }
    }
    const engine::Size size = getCollisionBox().size;
    setContentSize(size);
    if (_skeleton) _skeleton->setContentSize(size);
}

// The state is stored first because setActionID reads it to choose between looping and playing
// once.
void SpineAniPlayer::setPlayState(AniPlayState state, bool) {
    _playState = state;
    setActionID(_actionId, true, 0);
    if (state == AniPlayStateOnce) {
        // The skeleton's completion callback may run after the player is gone, so the token is
        // tested before this is touched.
        std::weak_ptr<void> alive = lifeToken();
        setPlayOverFunction([this, alive](void*) {
            if (!alive.expired()) _playOver = true;
        });
    }
}

// setActionID stores the initial id along with the current one, so this replays the last action
// set: after setActionID(5) it restarts 5, whatever the player was created with.
void SpineAniPlayer::reset() { setActionID(_initialActionId, true, 0); }

void SpineAniPlayer::resetAnimation(const AnimationID& id) {
    std::shared_ptr<SpineAnimationData> data = editorData()->getSpineAnimationDataBy(id.classId);
    // Compares the shared pointers, not their contents: two classes that resolve to the same data
    // object keep the skeleton. The class id is left unchanged on this path.
    if (data == _data) {
        _playState = id.playState;
        setActionID(id.actionId, true, 0);
        return;
    }
    if (_skeleton) {
        // Hidden at once because the removal waits for the main-thread queue. The delay also lets
        // a reset be made from one of the skeleton's own listeners without pulling it out of the
        // tree during the call.
        _skeleton->setVisible(false);
        // The queued call keeps the old skeleton alive until it has run.
        engine::RefPtr<SkeletonAnimation> old(_skeleton);
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [old]() { old->removeFromParent(); });
        // Must be cleared before init, which leaves the pointer alone when the new action has no
        // name.
        _skeleton = nullptr;
    }
    _classId = id.classId;
    init(std::move(data), id.actionId, id.playState);
}

int16_t SpineAniPlayer::getActionCount() const {
    return _data ? static_cast<int16_t>(_data->getActionCount()) : 0;
}

void SpineAniPlayer::breakTrack(int track) {
    if (!_skeleton) return;
    // The play state is not touched, so the next action started in a looping state loops again. An
    // empty track is ignored.
    if (TrackEntry* entry = _skeleton->getCurrent(track)) entry->setLoop(false);
}

void SpineAniPlayer::setFlippedX(bool flipped) {
    if (flipped == _flippedX) return;
    _flippedX = flipped;
    if (!_skeleton) return;
    engine::skeleton::Skeleton* skeleton = _skeleton->getSkeleton();
    // Changes the sign and keeps the size: 0.5 becomes -0.5 and back. A scale that already has the
    // wanted sign is left alone.
    if ((flipped && skeleton->scaleX > 0) || (!flipped && skeleton->scaleX < 0))
        skeleton->scaleX = -skeleton->scaleX;
    _skeleton->updateWorldTransform();
}

// --- boxes ------------------------------------------------------------------

engine::Rect SpineAniPlayer::getAttackBox() const {
    return _data ? _data->getAttackBox(_actionId) : engine::Rect();
}

engine::Rect SpineAniPlayer::getCollisionBox() const {
    return _data ? _data->getCollisionBox(_actionId) : engine::Rect();
}

std::vector<BaseAniPlayer::Polygon> SpineAniPlayer::getCollisionPolygons(const std::string& name) const {
    std::vector<Polygon> polygons;
    if (!_skeleton) return polygons;
    engine::skeleton::Skeleton* skeleton = _skeleton->getSkeleton();
    const engine::skeleton::Bone* root = skeleton->getRootBone();
    if (!root) return polygons;
    for (const engine::skeleton::Slot& slot : skeleton->getSlots()) {
        const engine::skeleton::Attachment* a = slot.getAttachment();
        // This type check is what makes the static_cast below valid.
        if (!a || a->getType() != engine::skeleton::AttachmentType::BOUNDING_BOX) continue;
        if (!name.empty() && a->getName() != name) continue;
        const auto& vertices = static_cast<const engine::skeleton::BoundingBoxAttachment*>(a)->getVertices();
        Polygon polygon;
        // Vertices are a flat x, y list; a trailing odd value is dropped, so 7 values give 3
        // points. With the root at x 10 and x scale -1, a vertex at 14 lands on 10 + -1 * (14 -
        // 10) = 6.
        for (size_t i = 0; i + 1 < vertices.size(); i += 2)
            polygon.emplace_back(root->x + root->scaleX * (vertices[i] - root->x),
                                 root->y + root->scaleY * (vertices[i + 1] - root->y));
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

// --- callbacks and looks ------------------------------------------------------

void SpineAniPlayer::setPlayOverFunction(AniPlayOverFunc func) {
    _playOverFunction = func;
    if (!_skeleton) return;
    // The lambda holds its own copy of the function, so it does not depend on the player staying
    // alive.
    if (func)
        _skeleton->setCompleteListener([func](TrackEntry* entry) { func(entry); });
    else
        _skeleton->setCompleteListener(nullptr);
}

void SpineAniPlayer::setEventNameListener(AniEventNameFunc listener) {
    if (!_skeleton) return;
    if (listener)
        _skeleton->setEventListener(
            [listener](TrackEntry*, const engine::skeleton::Event* event) { listener(event->name.c_str()); });
    else
        _skeleton->setEventListener(nullptr);
}

void SpineAniPlayer::setCustomBlendFunc(const engine::BlendFunc& blend) {
    BaseAniPlayer::setCustomBlendFunc(blend);
    if (_skeleton) _skeleton->setBlendFunc(blend);
}

void SpineAniPlayer::setPlayRate(float rate) {
    // Kept as well as forwarded, because visit writes the time scale again on each visible pass. A
    // scale set directly on the skeleton is therefore overwritten, and a rate set during a hold
    // takes effect once the hold ends.
    _playRate = rate;
    if (_skeleton) _skeleton->setTimeScale(rate);
}

void SpineAniPlayer::setI18nFunc(I18nImageFunc, const std::string& name) {
    if (_skeleton && !name.empty()) _skeleton->setSkin(name);
}

engine::GLProgramState* SpineAniPlayer::getBaseGLProgramState() const {
    return _skeleton ? _skeleton->getGLProgramState() : nullptr;
}

void SpineAniPlayer::setGLProgramState(engine::GLProgramState* state) {
    if (_skeleton) _skeleton->setGLProgramState(state);
}

void SpineAniPlayer::setColor(const engine::Color3B& color) {
    // Nothing is stored on the player, so a colour set while there is no skeleton is lost.
    if (_skeleton) _skeleton->setColor(color);
}

const engine::Color3B& SpineAniPlayer::getColor() const {
    return _skeleton ? _skeleton->getColor() : engine::Color3B::WHITE;
}

// --- slot children ----------------------------------------------------------

bool SpineAniPlayer::addSlotChild(const std::string& slot, engine::Node* child) {
    // The child is tested before the lookup, so a null child does not cause a slot node to be
    // made.
    engine::Node* node = child && _skeleton ? _skeleton->getSlotNode(slot) : nullptr;
    if (!node) return false;
    node->addChild(child);
    return true;
}

engine::Node* SpineAniPlayer::getSlotChild(const std::string& slot) {
    engine::Node* node = _skeleton ? _skeleton->getSlotNode(slot) : nullptr;
    return node && node->getChildrenCount() > 0 ? node->getChildren().front() : nullptr;
}

engine::Node* SpineAniPlayer::shiftSlotChild(const std::string& slot, bool cleanup) {
    engine::Node* child = getSlotChild(slot);
    if (!child) return nullptr;
    // Removal drops the parent's reference, which may be the last one, so the child needs another
    // before it is detached.
    child->retain();
    // With cleanup the caller gets no reference of its own: the pool's keeps
    // the node readable until the frame ends.
    if (cleanup) child->autorelease();
    child->removeFromParentAndCleanup(cleanup);
    return child;
}

std::vector<engine::RefPtr<engine::Node>> SpineAniPlayer::getSlotChildren(const std::string& slot) {
    // The list holds references of its own, so callers may remove children from the slot while
    // walking it.
    std::vector<engine::RefPtr<engine::Node>> list;
    engine::Node* node = _skeleton ? _skeleton->getSlotNode(slot) : nullptr;
    if (node)
        for (engine::Node* child : node->getChildren()) list.emplace_back(child);
    return list;
}

void SpineAniPlayer::removeSlotAllChildren(const std::string& slot, bool cleanup) {
    if (engine::Node* node = _skeleton ? _skeleton->getSlotNode(slot) : nullptr)
        node->removeAllChildrenWithCleanup(cleanup);
}

// --- frame ------------------------------------------------------------------

void SpineAniPlayer::onEnter() {
    BaseAniPlayer::onEnter();
    scheduleUpdate();
}

void SpineAniPlayer::update(float) {
    engine::Node* parent = getParent();
    if (!parent || !_skeleton) return;
    // Looks at the direct parent's own flag; a hidden node further up does not pause the skeleton.
    // Turning the pause option off while the parent is hidden starts the updates again on the next
    // call.
    const bool parentShown = parent->isVisible();
    if ((parentShown || !_pauseWhenParentHidden) && !_skeletonScheduled) {
        _skeleton->scheduleUpdate();
        _skeletonScheduled = true;
    }
    if (!parentShown && _pauseWhenParentHidden && _skeletonScheduled) {
        _skeleton->unscheduleUpdate();
        _skeletonScheduled = false;
    }
}

void SpineAniPlayer::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                           uint32_t parentFlags) {
    // A hidden player returns before the countdown, so a hold does not run down while it is
    // invisible.
    if (!_visible) return;
    // setExDuration(3) stores 6: passes one to six set the time scale to 0, and the seventh puts
    // the play rate back.
    if (_exDuration > 0) {
        --_exDuration;
        if (_skeleton) _skeleton->setTimeScale(0);
    } else if (_skeleton) {
        _skeleton->setTimeScale(_playRate);
    }
    if (_skeleton) BaseAniPlayer::visit(renderer, parentTransform, parentFlags);
}

}  // namespace kx

/*
 * Plays frame-by-frame clips on a fixed set of child sprites, one for each element the fullest
 * frame can need. The setters choose action, sequence, state and direction and mark the player
 * dirty; each tick then rebuilds the sprites if dirty, advances the clock and redraws the debug
 * boxes. Ticks come from visit when self update is on, otherwise from update. Clip data is shared
 * between players, while sprites, suits and play position belong to one player. The data must be
 * set before a position is applied or the children are made, since both read their counts from it.
 */
#include "qorCore/animation/ClipAniPlayer.h"

#include <utility>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawNode.h"
#include "qorCore/animation/EncryptManager.h"
#include "qorCore/animation/SpriteEx.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/shader/ShaderManager.h"

namespace kx {

namespace {

// Element sprites use their index as z order, starting at 0, so this keeps the boxes in front of
// them for clips of up to 1000 elements.
constexpr int kBoxZOrder = 1000;
constexpr float kBoxLineWidth = 2.0f;
const engine::Rect kNoDataRect(-1, -1, -1, -1);
const engine::Color4F kCollisionColor(0, 1, 0, 1);
const engine::Color4F kAttackColor(1, 0, 0, 1);

// Transforms that turn the piece a quarter: the shown width is its height.
bool isQuarterTurn(int t) { return t == 1 || t == 3 || t == 6 || t == 7; }

// The transform of the horizontally mirrored element.
int flippedTransform(int t) {
    // The index is the old transform and the value the new one. Mirroring swaps the mirror flag
    // and negates the angle: 1 (270 degrees, plain) becomes 6 (90 degrees, mirrored). The table is
    // its own inverse, so flipping twice gives the first transform back, and a quarter turn stays
    // a quarter turn.
    static const int kMap[8] = {4, 6, 5, 7, 0, 2, 1, 3};
    return t >= 0 && t < 8 ? kMap[t] : t;
}

// Mirror and rotation (degrees) of each transform; others draw as 0.
void transformParts(int t, bool& mirror, float& rotation) {
    static const bool kMirror[8] = {false, false, false, false, true, true, true, true};
    static const float kRotation[8] = {0, 270, 180, 90, 0, 180, 90, 270};
    mirror = t >= 0 && t < 8 && kMirror[t];
    rotation = t >= 0 && t < 8 ? kRotation[t] : 0;
}

// The rectangle as the boxes are drawn: y pointing up, x mirrored with the
// animation.
void drawBox(engine::DrawNode* node, const engine::Rect& r, bool flipped, const engine::Color4F& color) {
    // With origin 5 and width 10, the box spans 5 to 15, or -15 to -5 when flipped. A y of 10 with
    // height 20 is drawn from -10 down to -30.
    const float x = flipped ? -(r.origin.x + r.size.width) : r.origin.x;
    node->drawRect(engine::Vec2(x, -r.origin.y), engine::Vec2(x + r.size.width, -r.origin.y - r.size.height),
                   color);
}

// The engine's shared state of a built-in program: every plain sprite, label
// or draw node draws with one of these. (Asking for a built-in's shared
// state costs nothing; asking for a custom program's would make one.)
bool isEngineSharedState(engine::GLProgramState* state) {
    using engine::GLProgram;
    // States are compared by pointer, so this finds the shared objects themselves, not other
    // states built on the same programs.
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP})
        if (state == engine::GLProgramState::getOrCreateWithGLProgramName(name)) return true;
    return false;
}

}  // namespace

bool ClipAniPlayer::sUseAntialiasTextures_ = false;

ClipAniPlayer::~ClipAniPlayer() = default;

ClipAniPlayer* ClipAniPlayer::create(int classId, int action, int sequence, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    std::shared_ptr<AnimationData> data =
        SingletonT<EditorDataManager>::getInstance()->getAnimationDataBy(classId);
    if (!data) return nullptr;
    return createWithData(std::move(data), classId, action, sequence, selfUpdate, state, type);
}

ClipAniPlayer* ClipAniPlayer::create(const AnimationID& id) {
    return create(id.classId, id.actionId, id.sequenceId, id.selfUpdate, id.playState, id.playType);
}

// Data is found by stem here, and the class id is looked up afterwards only to be stored. A stem
// the scene data does not know can therefore still play.
ClipAniPlayer* ClipAniPlayer::create(std::string stem, int action, int sequence, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    std::shared_ptr<AnimationData> data =
        SingletonT<EditorDataManager>::getInstance()->getAnimationDataBy(stem);
    if (!data) return nullptr;
    const int classId = SingletonT<SceneCommonDataManager>::getInstance()->getClassIDByAniFileName(stem);
    return createWithData(std::move(data), classId, action, sequence, selfUpdate, state, type);
}

ClipAniPlayer* ClipAniPlayer::createWithData(std::shared_ptr<AnimationData> data, int classId, int action,
                                             int sequence, bool selfUpdate, AniPlayState state,
                                             AniPlayType type) {
    auto* player = new ClipAniPlayer();
    // A failed init gives up the reference that new created, which destroys the half-made player.
    if (!player->init()) {
        player->release();
        return nullptr;
    }
    player->_clipData = std::move(data);
    player->_classId = classId;
    // Must follow the data assignment, because a backward start needs the sequence count. It also
    // sets _dirty, so the empty sprites made next are filled on the first tick.
    player->applyPosition(action, sequence, state, type);
    player->initAllPlayerAniChildren();
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    player->setSelfUpdate(selfUpdate);
    player->autorelease();
    return player;
}

// The order matters. The first three calls each move the sequence to the start of the run, so the
// wanted sequence has to be set last or it would be lost. The data of the action must already be
// in place.
void ClipAniPlayer::applyPosition(int action, int sequence, AniPlayState state, AniPlayType type) {
    setActionID(action, true, 0);
    setPlayState(state, true);
    setPlayType(type, true);
    setSequenceID(sequence);
}

// The copy shares the clip data but gets its own sprites, whatever the argument says. Action,
// state, direction, flip, sequence, rotation, scale and suits are carried over; the play-over
// function, element hook, blend, shader name and debug boxes are not.
BaseAniPlayer* ClipAniPlayer::clone(bool /*withState*/) const {
    auto* copy = new ClipAniPlayer();
    if (!copy->init()) {
        copy->release();
        return nullptr;
    }
    copy->_clipData = _clipData;
    copy->_classId = _classId;
    copy->setActionID(_actionId, true, 0);
    copy->setPlayState(_playState, true);
    copy->setPlayType(_playType, true);
    copy->initAllPlayerAniChildren();
    copy->setCascadeColorEnabled(true);
    copy->setCascadeOpacityEnabled(true);
    copy->setFlippedX(_flippedX);
    copy->setSelfUpdate(_selfUpdate);
    // Comes after the action, state and direction setters, which each reset the sequence. The time
    // already spent on the sequence is not copied, so the copy starts it from zero.
    copy->setSequenceID(_sequenceId);
    copy->setRotation(getRotation());
    copy->setScaleX(getScaleX());
    copy->setScaleY(getScaleY());
    copy->_suitChangeMap = _suitChangeMap;
    copy->autorelease();
    return copy;
}

// setActionID stores each action as the initial one too, so this restarts the action set last.
// Force is needed because the action is unchanged.
void ClipAniPlayer::reset() { setActionID(_initialActionId, true, 0); }

void ClipAniPlayer::resetAnimation(const AnimationID& id) {
    std::shared_ptr<AnimationData> data =
        SingletonT<EditorDataManager>::getInstance()->getAnimationDataBy(id.classId);
    if (!data) return;
    // With the same clip the number of sprites still fits, so the change is made at once and the
    // children are kept.
    if (data == _clipData) {
        applyPosition(id.actionId, id.sequenceId, id.playState, id.playType);
        return;
    }
    // Another clip needs new children, so the switch is queued on the scheduler, and the player
    // keeps its old clip until then. The weak token tells the queued call whether the player still
    // exists. The id is copied because the caller's reference may be gone by that time.
    std::weak_ptr<void> alive = lifeToken();
    const AnimationID next = id;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive, data, next] {
        if (alive.expired()) return;
        _clipData = data;
        _classId = next.classId;
        // Runs after the new data is stored, so that sequence counts come from the new clip, and
        // leaves _dirty set for the new sprites.
        applyPosition(next.actionId, next.sequenceId, next.playState, next.playType);
        initAllPlayerAniChildren();
    });
}

void ClipAniPlayer::setActionID(int action, bool force, int /*unused*/) {
    // Setting the current action again does nothing, so a caller may repeat it at each frame
    // without restarting the run. Force restarts it.
    if (!force && action == _actionId) return;
    _actionId = _initialActionId = action;
    autoSetSequenceID();
    _playOver = false;
    _dirty = true;
}

void ClipAniPlayer::autoSetSequenceID() {
    // A backward run starts at its last sequence: with 5 sequences that is 4. This reads _playType
    // and _actionId, so both must be set before the call.
    _sequenceId = _playType == AniPlayTypeBackward ? getSequenceCount(_actionId) - 1 : 0;
    _elapsed = 0;
}

void ClipAniPlayer::setSequenceID(int sequence) {
    // The number is stored without a range check. Clearing _playOver lets a finished once run
    // report its end again.
    _sequenceId = sequence;
    _elapsed = 0;
    _playOver = false;
    _dirty = true;
}

void ClipAniPlayer::setPlayState(AniPlayState state, bool restart) {
    _playState = state;
    _dirty = true;
    // Without restart the sequence and its elapsed time stay, but _playOver is still cleared
    // below, so a once run resting on its last sequence reports its end again.
    if (restart) autoSetSequenceID();
    _playOver = false;
}

void ClipAniPlayer::setPlayType(AniPlayType type, bool restart) {
    _playType = type;
    _dirty = true;
    // The direction has to be stored before this call, because it decides which end of the action
    // the run starts from.
    if (restart) autoSetSequenceID();
    _playOver = false;
}

int16_t ClipAniPlayer::getActionCount() const {
    return _clipData ? static_cast<int16_t>(_clipData->getActionCount()) : 0;
}

uint8_t ClipAniPlayer::getSequenceCount() const { return getSequenceCount(_actionId); }

uint8_t ClipAniPlayer::getSequenceCount(int action) const {
    return _clipData ? static_cast<uint8_t>(_clipData->getSequenceCount(action)) : 0;
}

int ClipAniPlayer::getSuitChangeID(int image) const {
    auto it = _suitChangeMap.find(image);
    // -1 means no suit is chosen for the image; 0 is a real suit index.
    return it == _suitChangeMap.end() ? -1 : it->second;
}

void ClipAniPlayer::setSuitChange(int image, int suit) {
    // A negative suit removes the choice, so the map holds only usable indexes when filled here.
    // The map is read while sprites are rebuilt, so a change shows from the next rebuild on.
    if (suit < 0)
        _suitChangeMap.erase(image);
    else
        _suitChangeMap[image] = suit;
}

void ClipAniPlayer::clearSuitChangeData() { _suitChangeMap.clear(); }

// --- key frames and boxes ---------------------------------------------------

bool ClipAniPlayer::isKeyFrameDataNeedToDeal() const {
    return _clipData && _clipData->hasKeyFrameData(_actionId, _sequenceId);
}

int16_t ClipAniPlayer::getKeyFrameBaseData(AnimationData::KeyFrameBaseType type) const {
    return getKeyFrameBaseData(_actionId, _sequenceId, type);
}

int16_t ClipAniPlayer::getKeyFrameBaseData(int action, int sequence,
                                           AnimationData::KeyFrameBaseType type) const {
    return _clipData ? _clipData->getKeyFrameBaseData(action, sequence, type) : 0;
}

int16_t ClipAniPlayer::getKeyFrameCustomData(int key) const {
    return getKeyFrameCustomData(_actionId, _sequenceId, key);
}

int16_t ClipAniPlayer::getKeyFrameCustomData(int action, int sequence, int key) const {
    return _clipData ? _clipData->getKeyFrameCustomData(action, sequence, key) : 0;
}

engine::Rect ClipAniPlayer::getKeyFrameCustomZoneData(int key) const {
    return getKeyFrameCustomZoneData(_actionId, _sequenceId, key);
}

engine::Rect ClipAniPlayer::getKeyFrameCustomZoneData(int action, int sequence, int key) const {
    return _clipData ? _clipData->getKeyFrameCustomZoneData(action, sequence, key) : kNoDataRect;
}

bool ClipAniPlayer::isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType type) const {
    return isKeyFrameBaseDataExist(_actionId, _sequenceId, type);
}

bool ClipAniPlayer::isKeyFrameCustomDataExist(int key) const {
    return isKeyFrameCustomDataExist(_actionId, _sequenceId, key);
}

bool ClipAniPlayer::isKeyFrameCustomZoneDataExist(int key) const {
    return isKeyFrameCustomZoneDataExist(_actionId, _sequenceId, key);
}

bool ClipAniPlayer::isKeyFrameBaseDataExist(int action, int sequence,
                                            AnimationData::KeyFrameBaseType type) const {
    return _clipData && _clipData->isKeyFrameBaseDataExist(action, sequence, type);
}

bool ClipAniPlayer::isKeyFrameCustomDataExist(int action, int sequence, int key) const {
    return _clipData && _clipData->isKeyFrameCustomDataExist(action, sequence, key);
}

bool ClipAniPlayer::isKeyFrameCustomZoneDataExist(int action, int sequence, int key) const {
    return _clipData && _clipData->isKeyFrameCustomZoneDataExist(action, sequence, key);
}

engine::Rect ClipAniPlayer::getAttackBox() const {
    return _clipData ? _clipData->getAttackBox(_actionId, _sequenceId) : kNoDataRect;
}

engine::Rect ClipAniPlayer::getCollisionBox() const {
    return _clipData ? _clipData->getCollisionBox(_actionId, _sequenceId) : kNoDataRect;
}

// Uses the same limit as updateAnimation but changes nothing and does not add the coming step to
// the elapsed time.
bool ClipAniPlayer::isNeedUpdateSequence() const {
    if (!_clipData) return false;
    const AnimationData::Sequence* s = _clipData->getSequence(_actionId, _sequenceId);
    const float duration = s ? s->duration : 0;
    return SingletonT<GlobleConfig>::getInstance()->frameTimeUnit * (_exDuration + duration) <= _elapsed;
}

// Counts the ticks until a sequence with an attack box begins, or 0 if the current one has it. It
// looks only at higher sequence numbers, without wrapping round, and leaves _exDuration out.
// Example with a unit of 2, durations 3 and 2, and 1 tick elapsed: the next sequence is 2 * 3 - 1
// = 5 ticks away, the one after it 5 + 2 * 2 = 9.
int ClipAniPlayer::getGoAttackSequenceFrame() const {
    // Returned when no attack lies ahead, so callers can compare it as a very long wait.
    constexpr int kNone = 10000;
    if (!_clipData) return kNone;
    const auto hasAttack = [this](int sequence) {
        const engine::Rect box = _clipData->getAttackBox(_actionId, sequence);
        return box.size.width > 0 && box.size.height > 0;
    };
    const auto durationOf = [this](int sequence) {
        const AnimationData::Sequence* s = _clipData->getSequence(_actionId, sequence);
        return s ? static_cast<float>(s->duration) : 0.0f;
    };
    if (hasAttack(_sequenceId)) return 0;
    const float unit = SingletonT<GlobleConfig>::getInstance()->frameTimeUnit;
    float t = unit * durationOf(_sequenceId) - _elapsed;
    const int count = getSequenceCount(_actionId);
    for (int s = _sequenceId + 1; s < count; ++s) {
        if (hasAttack(s)) return static_cast<int>(t);
        t = unit * durationOf(s) + t;
    }
    return kNone;
}

// --- children and debug boxes -----------------------------------------------

engine::DrawNode* ClipAniPlayer::newBoxNode() {
    engine::DrawNode* node = engine::DrawNode::create(kBoxLineWidth);
    addChild(node, kBoxZOrder);
    return node;
}

// Throws away all children and makes them anew for the current clip. The new sprites are blank, so
// _dirty must be set before the next tick.
void ClipAniPlayer::initAllPlayerAniChildren() {
    removeAllChildren();
    // These lists hold plain pointers to children that were just removed, so they have to be
    // emptied before anything reads them.
    _elementSprites.clear();
    _collisionBoxNode = _attackBoxNode = nullptr;
    _zoneBoxNodes.clear();
    if (_showBoxes) {
        _collisionBoxNode = newBoxNode();
        _attackBoxNode = newBoxNode();
    }
    // The node map is empty by now, but _zoneBoxColors still knows which zones are shown, and
    // their boxes are made again from it.
    resetCustomZoneBox();
    const int count = _clipData ? _clipData->getMaxElementCount() : 0;
    for (int i = 0; i < count; ++i) {
        SpriteEx* sprite = SpriteEx::create();
        // The index is the z order, so later elements of a frame cover earlier ones.
        addChild(sprite, i);
        _elementSprites.push_back(sprite);
    }
}

void ClipAniPlayer::setShowColAtkBoxRect(bool show, bool force) {
    if (!force && show == _showBoxes) return;
    _showBoxes = show;
    // Nodes are made the first time boxes are shown and afterwards only hidden or shown again.
    // Force replaces them even if they exist.
    if (show && (force || !_collisionBoxNode || !_attackBoxNode)) {
        for (engine::DrawNode* old : {_collisionBoxNode, _attackBoxNode})
            if (old) old->removeFromParent();
        _collisionBoxNode = newBoxNode();
        _attackBoxNode = newBoxNode();
    }
    for (engine::DrawNode* node : {_collisionBoxNode, _attackBoxNode})
        if (node) node->setVisible(show);
}

void ClipAniPlayer::setShowCustomZoneBox(int key, bool show, const engine::Color4F& color) {
    auto it = _zoneBoxNodes.find(key);
    // An old box for the key is dropped in either case, so showing a key twice replaces its node
    // and colour instead of adding a second box.
    if (it != _zoneBoxNodes.end()) {
        if (it->second) it->second->removeFromParent();
        _zoneBoxNodes.erase(it);
        _zoneBoxColors.erase(key);
    }
    if (!show) return;
    _zoneBoxNodes[key] = newBoxNode();
    _zoneBoxColors[key] = color;
}

void ClipAniPlayer::resetCustomZoneBox() {
    for (auto& entry : _zoneBoxNodes) {
        // The parent test leaves alone a node that is no longer a child of this player.
        if (entry.second && entry.second->getParent() == this) entry.second->removeFromParent();
        entry.second = nullptr;
    }
    // The colour map is the lasting record of shown zones, which is why setShowCustomZoneBox keeps
    // both maps in step.
    for (const auto& colour : _zoneBoxColors) _zoneBoxNodes[colour.first] = newBoxNode();
}

engine::DrawNode* ClipAniPlayer::getZoneBoxNode(int key) const {
    auto it = _zoneBoxNodes.find(key);
    return it == _zoneBoxNodes.end() ? nullptr : it->second;
}

void ClipAniPlayer::drawBoxes() {
    if (_showBoxes && _collisionBoxNode && _attackBoxNode) {
        // A draw node keeps what was drawn before, so it is cleared first; otherwise the boxes of
        // past sequences would pile up.
        _collisionBoxNode->clear();
        _attackBoxNode->clear();
        drawBox(_collisionBoxNode, getCollisionBox(), _flippedX, kCollisionColor);
        drawBox(_attackBoxNode, getAttackBox(), _flippedX, kAttackColor);
    }
    for (const auto& entry : _zoneBoxNodes) {
        if (!entry.second) continue;
        entry.second->clear();
        const engine::Rect zone = getKeyFrameCustomZoneData(entry.first);
        // The origin (-1, -1) marks a zone without data for this sequence; its node stays empty.
        if (zone.origin == kNoDataRect.origin) continue;
        drawBox(entry.second, zone, _flippedX, _zoneBoxColors[entry.first]);
    }
}

// --- shaders ------------------------------------------------------------------

void ClipAniPlayer::setUseCustomFSHShader(const std::string& name) {
    // The name is kept because rebuildSprites hands it to each sprite along with the texture. An
    // empty name stops below, and later rebuilds set plain textures.
    _customShaderName = name;
    setCascadeOpacityEnabled(true);
    if (name.empty()) return;
    // One state per sprite, built afresh: uniforms set on one element never
    // reach another player's.
    ShaderManager* shaders = SingletonT<ShaderManager>::getInstance();
    for (SpriteEx* sprite : _elementSprites)
        if (engine::GLProgramState* state = shaders->getOrCreateWithGLProgram(name, false))
            sprite->setGLProgramState(state);
}

// All element sprites get the same state here, so a uniform set on it shows on all of them. It is
// not remembered: sprites made later by initAllPlayerAniChildren start without it.
void ClipAniPlayer::setGLProgramState(engine::GLProgramState* state) {
    setCascadeOpacityEnabled(true);
    for (SpriteEx* sprite : _elementSprites) sprite->setGLProgramState(state);
}

// Visits the states that uniforms may be written to. The engine's shared states are skipped, since
// a uniform written there would reach other nodes drawing with the same state.
template <class Fn>
void ClipAniPlayer::forEachOwnState(Fn fn) {
    for (SpriteEx* sprite : _elementSprites) {
        engine::GLProgramState* state = sprite->getCustomGLProgramState();
        if (state && !isEngineSharedState(state)) fn(state);
    }
}

// Like the other uniform setters, this writes to the states the sprites have now and stores
// nothing, so values must be set again once the sprites or their states are replaced.
void ClipAniPlayer::setUniformInt(const std::string& name, int value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformInt(name, value); });
}

void ClipAniPlayer::setUniformFloat(const std::string& name, float value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformFloat(name, value); });
}

void ClipAniPlayer::setUniformVec2(const std::string& name, const engine::Vec2& value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformVec2(name, value); });
}

void ClipAniPlayer::setUniformVec3(const std::string& name, const engine::Vec3& value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformVec3(name, value); });
}

void ClipAniPlayer::setUniformVec4(const std::string& name, const engine::Vec4& value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformVec4(name, value); });
}

void ClipAniPlayer::setUniformMat4(const std::string& name, const engine::Mat4& value) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformMat4(name, value); });
}

void ClipAniPlayer::setUniformTexture(const std::string& name, engine::Texture2D* texture) {
    forEachOwnState([&](engine::GLProgramState* s) { s->setUniformTexture(name, texture); });
}

void ClipAniPlayer::setI18nFunc(I18nImageFunc func, const std::string& /*name*/) {
    // The function is applied to image paths during a rebuild, so sprites already built keep their
    // image until the next one.
    _i18nFunc = std::move(func);
}

// --- ticks --------------------------------------------------------------------

void ClipAniPlayer::update(float /*dt*/) {
    // Self update ticks in visit. Without this return the scheduled update would tick as well, and
    // the clip would run at double speed.
    if (_selfUpdate) return;
    // Looks at the direct parent only; a hidden node further up does not stop the clip here.
    if (_pauseWhenParentHidden && getParent() && !getParent()->isVisible()) return;
    tick();
}

void ClipAniPlayer::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                          uint32_t parentFlags) {
    if (!isVisible()) return;
    // The engine's camera test: the mask must share a bit with the camera's flag.
    if (engine::Camera::getVisitingCamera() && !engine::Camera::isVisibleToVisitingCamera(getCameraMask()))
        return;
    // Ticks before the children are visited, so a rebuilt sequence is drawn in this same pass. A
    // player that is invisible or outside the camera's mask has returned above and stands still.
    if (_selfUpdate) tick();
    Node::visit(renderer, parentTransform, parentFlags);
}

void ClipAniPlayer::tick() {
    // A play-over function may drop the last reference to the player.
    engine::RefPtr<ClipAniPlayer> self(this);
    // Rebuilding comes first so that a newly set sequence is shown before the clock can move past
    // it. When updateAnimation moves on, it sets _dirty and the sprites follow on the next tick.
    if (_dirty) rebuildSprites();
    updateAnimation();
    drawBoxes();
    ++_tickCount;
}

void ClipAniPlayer::firePlayOver() {
    // Set before the call, because the function may start a new run, whose setters clear the flag.
    // Setting it afterwards would mark that new run as over.
    _playOver = true;
    if (_playOverFunction) {
        AniPlayOverFunc f = _playOverFunction;  // the call may replace it
        f(nullptr);
    }
}

void ClipAniPlayer::rebuildSprites() {
    // Cleared at the start so that an element hook which changes the player below can ask for
    // another rebuild.
    _dirty = false;
    const AnimationData* data = _clipData.get();
    if (!data) return;
    const AnimationData::Sequence* sequence = data->getSequence(_actionId, _sequenceId);
    const int frame = sequence ? sequence->frame : 0;
    // A sound index of 0 or more plays at each rebuild of its sequence, so whatever sets _dirty
    // also starts the sound again.
    if (sequence && sequence->sound >= 0 && _enablePlaySound)
        SingletonT<SoundManager>::getInstance()->playSound(sequence->sound, false);

    GlobleConfig* config = SingletonT<GlobleConfig>::getInstance();
    SceneCommonDataManager* scene = SingletonT<SceneCommonDataManager>::getInstance();
    const int count = data->getFrameElementCount(frame);
    const int slots = static_cast<int>(_elementSprites.size());
    for (int i = 0; i < slots; ++i) {
        SpriteEx* sprite = _elementSprites[i];
        // Frames may use fewer elements than there are sprites. With 6 sprites and a frame of 4,
        // sprites 4 and 5 are hidden, as is one whose piece is not found.
        const AnimationData::Element* e = i < count ? data->getFrameElement(frame, i) : nullptr;
        const AnimationData::Piece* piece = e ? data->getPiece(e->piece) : nullptr;
        if (!piece) {
            sprite->setVisible(false);
            continue;
        }
        const int image = piece->image;
        const std::string& name = data->getImageName(image);
        std::string path = data->getImagePath(image);
        if (_i18nFunc) path = _i18nFunc(path);
        auto suit = _suitChangeMap.find(image);
        // The suit is applied after the language function and replaces its result, so suit paths
        // are not translated. An index beyond the image's suits leaves the path as it was.
        if (suit != _suitChangeMap.end() && suit->second >= 0) {
            const std::vector<std::string>& suits = data->getSuitPaths(image);
            if (static_cast<int>(suits.size()) > suit->second) path = suits[suit->second];
        }

        engine::Texture2D* texture = config->packedImage
                                         ? SingletonT<EncryptManager>::getInstance()->addEncryptImage(path)
                                         : engine::TextureCache::getInstance()->addImage(path);
        // The filter is set on the texture itself, so it affects whatever else draws with that
        // texture. A texture that failed to load is null and skipped here.
        if (texture) {
            if (sUseAntialiasTextures_)
                texture->setAntiAliasTexParameters();
            else
                texture->setAliasTexParameters();
        }
        if (!_customShaderName.empty())
            sprite->setTextureWithCustomGLShader(texture, _customShaderName);
        else
            sprite->setTexture(texture);
        sprite->setTextureRect(piece->rect, false, piece->rect.size);

        // The final path decides, after language and suit. An additive image stays additive even
        // when a custom blend is set.
        if (scene->isImageNeedBlendAdditive(path))
            sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
        else
            sprite->setBlendFunc(_customBlend ? _blendFunc : engine::BlendFunc::ALPHA_PREMULTIPLIED);

        const AnimationData::Style* style = data->getStyle(e->style);
        if (style) {
            sprite->setOpacity(style->opacity);
            sprite->setColor(style->color);
        } else {
            // Sprites are reused from sequence to sequence, so an element without a style must
            // undo the opacity and colour an earlier one left.
            sprite->setOpacity(255);
            sprite->setColor(engine::Color3B::WHITE);
        }

        int t = e->transform;
        float x = e->point.x;
        const float width = piece->rect.size.width, height = piece->rect.size.height;
        if (_flippedX) {
            t = flippedTransform(t);
            // The mirrored left edge is the old right edge negated: x 10 and width 20 give -30.
            // For a quarter turn the shown width is the piece's height. Testing the new transform
            // is fine, since flipping keeps quarter turns.
            x = isQuarterTurn(t) ? -x - height : -x - width;
        }
        bool mirror = false;
        float rotation = 0;
        transformParts(t, mirror, rotation);
        sprite->setFlippedX(mirror);
        const bool quarter = isQuarterTurn(t);
        const float shownW = quarter ? height : width, shownH = quarter ? width : height;

        if (style) {
            // Mirroring reverses the direction of rotation, so a style angle of 30 becomes 330.
            rotation += _flippedX ? 360 - style->rotation : style->rotation;
            // Scale works along the sprite's own axes, before its rotation. After a quarter turn
            // the sprite's x axis stands upright on screen, so the two factors change places.
            sprite->setScaleX(quarter ? style->scaleY : style->scaleX);
            sprite->setScaleY(quarter ? style->scaleX : style->scaleY);
        } else {
            sprite->setScale(1);
        }
        sprite->setRotation(rotation);
        // The element's point is the top left corner of the shown piece, while the sprite is
        // placed by its centre. A 20 by 8 piece at (10, 40) with a quarter turn shows 8 wide and
        // 20 high, so its centre is (14, 30). Flipped, x becomes -18 and the centre (-14, 30), the
        // exact mirror image.
        sprite->setPosition(engine::Vec2(x + shownW * 0.5f, e->point.y - shownH * 0.5f));
        sprite->setVisible(true);
        // The hook runs last, so what it changes on the sprite lasts until the next rebuild. It
        // gets the image name, not the path chosen above.
        if (_elementHook) _elementHook(name, sprite, this);
    }
}

void ClipAniPlayer::updateAnimation() {
    if (!_clipData) return;
    // A frozen player leaves its sequence and clock alone and calls firePlayOver on each tick,
    // whereas a once run reports its end a single time.
    if (_playState == AniPlayStateFrozen) {
        firePlayOver();
        return;
    }
    _elapsed += _step;
    const AnimationData::Sequence* sequence = _clipData->getSequence(_actionId, _sequenceId);
    const float duration = sequence ? sequence->duration : 0;
    // With a unit of 2 and a duration of 3 the limit is 6: ticks 1 to 5 return here and the sixth
    // moves on. A sequence that is not found counts as duration 0.
    if (SingletonT<GlobleConfig>::getInstance()->frameTimeUnit * (_exDuration + duration) > _elapsed) return;
    // The extra duration stretches one sequence only and is used up when that sequence ends.
    _exDuration = 0;
    _elapsed = 0;
    const int count = getSequenceCount(_actionId);
    if (_playType == AniPlayTypeForward) {
        const int next = _sequenceId + 1;
        if (_playState == AniPlayStateLoop) {
            // A loop of one sequence does not set _dirty, so its sprites are not rebuilt and its
            // sound is not repeated.
            if (count < 2) {
                _sequenceId = 0;
            } else {
                _dirty = true;
                // After the last sequence the run wraps: from 3 of 4, next is 4 and 4 % 4 is 0.
                _sequenceId = next % count;
            }
        } else if (_playState == AniPlayStateOnce) {
            if (next < count) {
                _sequenceId = next;
                _dirty = true;
            } else if (!_playOver) {
                // The run rests on its last sequence. _playOver keeps later ticks from reporting
                // the end again until a setter clears it. Nothing is written after this call, so a
                // run started by the function is left intact.
                firePlayOver();
            }
        }
    } else if (_playType == AniPlayTypeBackward) {
        const int old = _sequenceId;
        if (_playState == AniPlayStateLoop) {
            _dirty = true;
            // Backward loops wrap from 0 to the last sequence: with 4 sequences the order is 3, 2,
            // 1, 0, 3.
            _sequenceId = old <= 0 ? count - 1 : old - 1;
        } else if (_playState == AniPlayStateOnce) {
            if (old > 0) {
                _sequenceId = old - 1;
                _dirty = true;
            } else if (!_playOver) {
                // A backward once run ends at sequence 0, the mirror of the forward case.
                firePlayOver();
            }
        }
    }
}

}  // namespace kx

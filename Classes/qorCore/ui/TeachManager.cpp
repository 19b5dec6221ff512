/*
 * Runs one tutorial at a time as a teach index, a step index and an overlay node. Each step's
 * source type, taken from the tutorial data, selects a registered behaviour, which is entered once
 * and then receives the overlay's touches and updates. Steps advance through runNextTeachData,
 * directly or queued, until the last one leads to setTeachEnd. The scene graph owns the overlay;
 * the manager holds a raw pointer and a life token, so the pointer must be used only after the
 * token has been checked.
 */
#include "qorCore/ui/TeachManager.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITeachLayerBase.h"

namespace kx {

namespace {
const char* kTag = "TeachManager";
// Kept outside the object so that the answer outlives it.
bool g_destroyed = false;

TeachDataManager* data() { return SingletonT<TeachDataManager>::getInstance(); }
}  // namespace

TeachManager::~TeachManager() { g_destroyed = true; }

bool TeachManager::isDestroyed() { return g_destroyed; }

// The key overrides whatever sourceType the data carried, and a second registration for a type
// replaces the first.
void TeachManager::registerTeachSourceTypeCallBack(int type, TeachSourceTypeCallBackData&& data) {
    data.sourceType = type;
    _behaviours[type] = std::move(data);
}

// A set pointer with an expired token means that the overlay was freed without the manager being
// told; the teach it belonged to is then forgotten.
void TeachManager::pruneDeadLayer() {
    if (_layer && _layerToken.expired()) clear();
}

int TeachManager::getTeachIndex() const {
    // Being const, this can't clear the stale state, so it reports -1 as if that had been done.
    if (_layer && _layerToken.expired()) return -1;
    return _teachIndex;
}

UITeachLayerBase* TeachManager::getTeachLayer() const { return _layerToken.expired() ? nullptr : _layer; }

std::string TeachManager::getStartRefusal(int n) const {
    // This is the scene's parent node for overlays, not the overlay that this class's own
    // getTeachLayer returns.
    if (!SingletonT<UIManager>::getInstance()->getTeachLayer()) return "the scene has no tutorial layer";
    // With 5 teaches, 0 to 4 pass and 5 is refused.
    if (n < 0 || n >= data()->getTeachDataCount())
        return "the tutorial data holds teaches 0 to " + std::to_string(data()->getTeachDataCount() - 1);
    if (getTeachIndex() >= 0) return "teach " + std::to_string(getTeachIndex()) + " is running";
    return "";
}

bool TeachManager::runTeachByIndex(int n) {
    pruneDeadLayer();
    const std::string refusal = getStartRefusal(n);
    if (!refusal.empty()) {
        ENGINE_LOGW(kTag, "teach %d not started: %s", n, refusal.c_str());
        return false;
    }
    engine::Node* parent = SingletonT<UIManager>::getInstance()->getTeachLayer();
    UITeachLayerBase* layer = UITeachLayerBase::create();
    if (!layer) {
        ENGINE_LOGE(kTag, "teach %d not started: no overlay could be made", n);
        return false;
    }
    // The state is complete before the overlay joins the scene and the first step is entered,
    // since behaviourFor and enterCurrentStep both work from these fields.
    _teachIndex = n;
    _stepIndex = 0;
    _layer = layer;
    _layerToken = layer->lifeToken();
    parent->addChild(layer);
    enterCurrentStep();
    return true;
}

// Loops only to pass over steps whose source type has no behaviour. In a teach of 3 steps with an
// unknown type at step 2, the index becomes 3, which reaches the count and ends the teach.
void TeachManager::enterCurrentStep() {
    for (;;) {
        UITeachLayerBase* layer = getTeachLayer();
        if (!layer || _teachIndex < 0) return;
        const int teach = _teachIndex, step = _stepIndex;
        const int type = data()->getTeachDataSourceTypeByIndex(teach, step);
        auto it = _behaviours.find(type);
        if (it != _behaviours.end()) {
            // The function is copied and the overlay retained for the call, because a behaviour
            // may replace its own registration or end the teach while it runs.
            const TeachSourceTypeCallBackData::EnterFunc enter = it->second.onEnter_;
            const engine::RefPtr<UITeachLayerBase> keep(layer);
            if (enter) enter(layer, teach, step);
            // Nothing is read after the call: the behaviour may already have moved to another
            // step.
            return;
        }
        // Such a step could never complete, and the overlay would swallow
        // every touch for the rest of the run.
        ENGINE_LOGW(kTag, "teach %d step %d skipped: source type %d has no behaviour", teach, step, type);
        ++_stepIndex;
        if (_stepIndex >= data()->getTeachDataCountByIndex(teach)) {
            setTeachEnd();
            return;
        }
        layer->stepFrameCount = 0;
    }
}

void TeachManager::runNextTeachData() {
    pruneDeadLayer();
    if (_teachIndex < 0 || !getTeachLayer()) return;
    SingletonT<UIManager>::getInstance()->setIgnoreScrollCheck(false);
    ++_stepIndex;
    if (_stepIndex >= data()->getTeachDataCountByIndex(_teachIndex)) {
        setTeachEnd();
        return;
    }
    // Reset before the step is entered, so its behaviour starts counting from 0.
    getTeachLayer()->stepFrameCount = 0;
    enterCurrentStep();
}

void TeachManager::setTeachEnd() {
    UITeachLayerBase* layer = getTeachLayer();
    if (!layer) {
        // An overlay freed with its scene leaves nothing to remove.
        if (_layer) clear();
        return;
    }
    // The teach ends at once for the manager, while the overlay is removed later on the main
    // thread. Since _layer is already null by then, onTeachLayerExit ignores that removal instead
    // of reporting a dropped teach.
    _teachIndex = -1;
    _layer = nullptr;
    _layerToken.reset();
    std::weak_ptr<void> token = layer->lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, layer, token] {
        // If the overlay was freed in the meantime, the end callback isn't called either.
        if (token.expired()) return;
        layer->removeFromParent();
        if (teachEndCallback) {
            // A copy: the callback may set another one or start a tutorial.
            const std::function<void()> callback = teachEndCallback;
            callback();
        }
    });
}

void TeachManager::clear() {
    _teachIndex = -1;
    _layer = nullptr;
    _layerToken.reset();
}

// Makes a call that advances only from the step it was made for. If two are queued for teach 1,
// step 2, the first moves to step 3 and the second finds 3 instead of 2 and does nothing. A null
// layer gives an empty token, which counts as expired, so that call does nothing too.
std::function<void()> TeachManager::nextTeachDataCall(UITeachLayerBase* layer, int teach, int step) {
    std::weak_ptr<void> token = layer ? layer->lifeToken() : std::weak_ptr<void>();
    return [this, layer, token, teach, step] {
        if (token.expired() || getTeachLayer() != layer) return;
        if (_teachIndex != teach || _stepIndex != step) return;
        runNextTeachData();
    };
}

void TeachManager::queueNextTeachData(UITeachLayerBase* layer, int teach, int step) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        nextTeachDataCall(layer, teach, step));
}

void TeachManager::onTeachLayerExit(UITeachLayerBase* layer) {
    // Only the current overlay can drop the teach; one that was already replaced or ended is
    // ignored.
    if (!layer || layer != _layer) return;
    ENGINE_LOGI(kTag, "teach %d dropped: its overlay left the stage", _teachIndex);
    clear();
}

// --- events ------------------------------------------------------------------

const TeachSourceTypeCallBackData* TeachManager::behaviourFor(const UITeachLayerBase* layer) const {
    // Events from an overlay that is no longer current get no behaviour. The returned pointer
    // leads into the map, so callers copy the function they need before calling it.
    if (!layer || layer != getTeachLayer() || _teachIndex < 0) return nullptr;
    auto it = _behaviours.find(data()->getTeachDataSourceTypeByIndex(_teachIndex, _stepIndex));
    return it == _behaviours.end() ? nullptr : &it->second;
}

// Each event calls a copy of the behaviour's function: a behaviour may
// register types or end the tutorial from inside it.
bool TeachManager::doTouchBegan(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    const TeachSourceTypeCallBackData* behaviour = behaviourFor(layer);
    if (!behaviour) return false;
    const TeachSourceTypeCallBackData::TouchBeganFunc f = behaviour->onTouchBeganCallBack_;
    // A behaviour without this function answers true, unlike a missing behaviour, which answers
    // false above.
    return f ? f(layer, touch, event, _teachIndex, _stepIndex) : true;
}

void TeachManager::doTouchMoved(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    const TeachSourceTypeCallBackData* behaviour = behaviourFor(layer);
    if (!behaviour) return;
    const TeachSourceTypeCallBackData::TouchFunc f = behaviour->onTouchMovedCallBack_;
    if (f) f(layer, touch, event, _teachIndex, _stepIndex);
}

void TeachManager::doTouchEnded(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event) {
    const TeachSourceTypeCallBackData* behaviour = behaviourFor(layer);
    if (!behaviour) return;
    const TeachSourceTypeCallBackData::TouchFunc f = behaviour->onTouchEndedCallBack_;
    if (f) f(layer, touch, event, _teachIndex, _stepIndex);
}

void TeachManager::doUpdate(UITeachLayerBase* layer, float dt) {
    const TeachSourceTypeCallBackData* behaviour = behaviourFor(layer);
    if (!behaviour) return;
    const TeachSourceTypeCallBackData::UpdateFunc f = behaviour->onUpdateCallBack_;
    if (f) f(layer, _teachIndex, _stepIndex, dt);
}

}  // namespace kx

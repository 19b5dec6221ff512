#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace kx {

class UITeachLayerBase;

// The behaviour of one teach source type: what a step of that type shows
// when it is entered, and how it reacts to frames and touches on the
// overlay. Every function receives the overlay and the running (teach,
// step). An empty function acts as the default.
struct TeachSourceTypeCallBackData {
    using TouchBeganFunc = std::function<bool(UITeachLayerBase*, engine::Touch*, engine::Event*, int, int)>;
    using TouchFunc = std::function<void(UITeachLayerBase*, engine::Touch*, engine::Event*, int, int)>;
    using UpdateFunc = std::function<void(UITeachLayerBase*, int, int, float)>;
    using EnterFunc = std::function<void(UITeachLayerBase*, int, int)>;

    int32_t sourceType = -1;
    // Default: the touch is claimed.
    TouchBeganFunc onTouchBeganCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {
        return true;
    };
    TouchFunc onTouchMovedCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {};
    TouchFunc onTouchEndedCallBack_ = [](UITeachLayerBase*, engine::Touch*, engine::Event*, int, int) {};
    UpdateFunc onUpdateCallBack_ = [](UITeachLayerBase*, int, int, float) {};
    EnterFunc onEnter_ = [](UITeachLayerBase*, int, int) {};
};

// Runs the tutorials of "teachData.bin", one at a time: it puts an overlay
// (UITeachLayerBase) on the UI manager's tutorial layer and hands each of
// the overlay's events to the behaviour registered for the current step's
// source type. The manager decides nothing about a step: the behaviour
// shows it and calls back runNextTeachData or setTeachEnd.
//
// The overlay belongs to the scene graph; the manager keeps it with its life
// token. When the overlay leaves the stage by any other road than
// setTeachEnd (a scene switch), the manager goes idle at once, without the
// end callback, so nothing keeps believing a tutorial runs.
//
// Reached through SingletonT<TeachManager>; main thread only.
class TeachManager {
public:
    TeachManager() = default;
    ~TeachManager();
    TeachManager(const TeachManager&) = delete;
    TeachManager& operator=(const TeachManager&) = delete;
    // True once the singleton is gone (process exit): overlays freed after
    // it must not reach for it.
    static bool isDestroyed();

    // Stores the behaviour under the id, replacing an earlier one.
    void registerTeachSourceTypeCallBack(int type, TeachSourceTypeCallBackData&& data);
    bool hasTeachSourceTypeCallBack(int type) const { return _behaviours.count(type) > 0; }
    // Forgets every behaviour (tests start from none).
    void clearTeachSourceTypeCallBacks() { _behaviours.clear(); }

    // Starts tutorial n: an overlay on the tutorial layer, then step 0 is
    // entered. Refused (false, one log line) before the UI system has a
    // tutorial layer, for n outside the tutorials and while one runs.
    bool runTeachByIndex(int n);
    // Why runTeachByIndex(n) would be refused now; empty when it would start.
    std::string getStartRefusal(int n) const;
    // Advances to the next step, entered at once inside the caller, or ends
    // the tutorial after the last one. A step whose source type has no
    // behaviour is skipped with a log line (it could never complete).
    // Nothing while no tutorial runs.
    void runNextTeachData();
    // Ends the tutorial at once (teach index -1); the overlay leaves the
    // tree in the next frame, and then the end callback runs. Nothing while
    // no overlay is up.
    void setTeachEnd();
    // Back to idle without touching the overlay.
    void clear();

    // Deferred advances of the behaviours. Each carries its (teach, step)
    // and the overlay's life token, and advances only while that overlay is
    // still the manager's and the manager is still at that step: a tap and
    // a self-completion of one step in the same frame advance once, and an
    // advance queued by an overlay that is gone does nothing.
    std::function<void()> nextTeachDataCall(UITeachLayerBase* layer, int teach, int step);
    // The same call, queued to the next frame.
    void queueNextTeachData(UITeachLayerBase* layer, int teach, int step);

    // The running tutorial, -1 while none runs.
    int getTeachIndex() const;
    // The current step; -1 before the first tutorial, and it keeps its last
    // value after a tutorial ends.
    int getStepIndex() const { return _stepIndex; }
    // The running tutorial's overlay, null while none runs.
    UITeachLayerBase* getTeachLayer() const;

    // The overlay's events. An overlay that is not the manager's (one still
    // in the tree in the frame after its tutorial ended) gets nothing, and
    // its touches are not claimed; so are touches of a step whose type has
    // no behaviour.
    bool doTouchBegan(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void doTouchMoved(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void doTouchEnded(UITeachLayerBase* layer, engine::Touch* touch, engine::Event* event);
    void doUpdate(UITeachLayerBase* layer, float dt);
    // The overlay left the stage: when it is the running tutorial's, idle.
    void onTeachLayerExit(UITeachLayerBase* layer);

    // Called once the overlay of an ended tutorial has left the tree; empty
    // unless a caller sets it.
    std::function<void()> teachEndCallback;

private:
    // The behaviour of the current step for events of `layer`; null when
    // `layer` is not the running overlay or the type has none.
    const TeachSourceTypeCallBackData* behaviourFor(const UITeachLayerBase* layer) const;
    // Enters the current step; skips steps without behaviour.
    void enterCurrentStep();
    // Drops a running tutorial whose overlay is gone.
    void pruneDeadLayer();

    int32_t _teachIndex = -1;  // -1 while no tutorial runs
    int32_t _stepIndex = -1;   // -1 before the first tutorial
    std::map<int, TeachSourceTypeCallBackData> _behaviours;
    UITeachLayerBase* _layer = nullptr;  // not owned (the tutorial layer holds it); null while idle
    std::weak_ptr<void> _layerToken;     // the overlay's life token
};

}  // namespace kx

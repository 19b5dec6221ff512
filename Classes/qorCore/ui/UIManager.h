#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "qorCore/data/UIDataManager.h"
#include "qorCore/ui/UITypes.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace kx {

class UIBase;

// The one object through which the game builds and shows its interface: the
// UI data (its base), the widget creators by control type id and the form
// creators by (form, element) name, the layers it puts into each scene, the
// main form of each layer, the pop-up stack, the named refresh events (the
// program's event bus) and a few switches widgets consult.
//
// Nothing here retains a form but the pre-created store: the layers'
// children keep them alive. Every form the manager remembers is kept with
// its life token, so a form freed by other code (a scene switch, an action
// removing it) is dropped on the next use instead of being touched.
// Main thread only.
class UIManager : public UIDataManager {
public:
    using MainFormLayerIndex = int32_t;  // every call of the game passes 0; -1 in look-ups: any layer

    static constexpr int kMainFormZOrder = 100;  // of the UI root in the scene and of the main-form layer
    static constexpr int kUnusedLayerZOrder = 101;
    static constexpr int kPopUpZOrder = 102;
    static constexpr int kTeachZOrder = 103;
    // Element trees deeper than this are not built (a damaged layout may
    // chain thousands of elements; every walk of a widget tree recurses).
    static constexpr int kMaxElementDepth = 64;
    // The action tag of the visible-count fades.
    static constexpr int kVisibleCountActionTag = 102;
    static constexpr const char* kTouchLockSchedule = "singleTouchEventCheckerUpdate";
    static constexpr const char* kPauseScrollEvent = "_UIListViewPauseScrollEvent_";
    static constexpr const char* kResumeScrollEvent = "_UIListViewResumeScrollEvent_";

    UIManager();
    ~UIManager();
    // True once the singleton is gone (process exit): widgets freed after it
    // must not reach for it.
    static bool isDestroyed();

    // Forgets what belongs to the current scene: the layers, the main forms
    // and current main forms, the blur container, the pop-up stack, and the
    // plain and special refresh registries. The data, the creators and the
    // named refresh registry stay. Every new scene starts with this.
    void resetSceneState();

    // --- set-up and registration -------------------------------------------
    // Binds the manager to a new scene: forgets the old scene's layers, main
    // forms, pop-up stack and blur, and the plain and special refresh
    // registries (the named one empties itself as its owners leave); releases
    // the screen capture and its blurred copy; adds the UI root with its
    // layers to `sceneRoot`; schedules the per-frame touch-lock countdown.
    // Null only forgets and releases.
    void initUISystem(engine::Node* sceneRoot);
    void registerUIControlCreateFunc(int id, UIControlCreateFunc creater);
    bool hasUIControlCreateFunc(int id) const { return _controlCreaters.count(id) > 0; }
    void registerCustomControlCreateFunc(const std::string& formName, const std::string& elementName,
                                         UIFormCreateFunc creater);
    bool preCreateUI(const std::string& formName, const std::string& elementName, UIBase* widget);
    UIBase* getPreCreateUI(const std::string& formName, const std::string& elementName) const;
    bool isPreCreateUIExist(const std::string& formName, const std::string& elementName) const;
    void clearAllPreCreateUI();

    // --- building ------------------------------------------------------------
    // A new form, or null when the data has no such form (or no records for
    // it) or its creator returns null. The layout pass and
    // beforeRunEnterAction run; the enter action when `runEnterAction`.
    UIBase* createFormByName(const std::string& name, bool runEnterAction);
    // Builds the widgets below `tree` into `parent` (children in name order;
    // elements without a control record are skipped with their subtree).
    void createElementByBlockTreeData(BlockTreeData* tree, UIBase* parent, const ControlMap* controls);
    // The creator's widget for the type id; a plain UIBase (named after the
    // element) when no creator is registered for it.
    UIBase* createUIControlBySourceControlType(int type, const std::string& formName,
                                               const std::string& elementName,
                                               const UISourceControlData& record);
    // One control of a form built alone (with its subtree when
    // `withChildren`); null when the element has no tree node or no record.
    UIBase* createUIControlByNameBase(const std::string& formName, const std::string& elementName,
                                      bool withChildren);
    template <class T>
    T createUIControlByName(const std::string& formName, const std::string& elementName, bool withChildren) {
        return dynamic_cast<T>(createUIControlByNameBase(formName, elementName, withChildren));
    }

    // --- pop-up forms ----------------------------------------------------------
    // Builds the form with its enter action and pushes it; with `blur` on an
    // empty stack the blurred background is queued. Null before initUISystem
    // or when the form cannot be built.
    UIBase* popUpFormByName(const std::string& name, bool blur);
    // Takes the form off the stack at once; it leaves the scene graph in the
    // next frame (so a form may close itself from its own touch callback).
    void removePopUpForm();
    void removePopUpFormByName(const std::string& name);
    // Every form, bottom first; the blurred background stays as it is.
    void removeAllPopUpForm();
    bool isPopUpFormExit();
    bool isPopUpFormExit(const std::string& name);
    UIBase* getTopPopUpForm();
    // The open pop-up forms, bottom first (dead entries dropped first).
    std::vector<UIBase*> getPopUpStack();
    size_t getPopUpFormCount() { return getPopUpStack().size(); }
    template <class T>
    T getPopUpForm(const std::string& name) {
        return dynamic_cast<T>(findPopUpForm(name));
    }
    UIBase* findPopUpForm(const std::string& name);
    // true: captures the running scene (pop-ups included, so an opening form
    // shows in its first frame), blurs the capture into a second render
    // texture and fades that in behind the pop-up forms over 0.3 s; the
    // game-object layer fades out over 0.2 s and hides. false: the blurred
    // picture fades out over 0.2 s and hides; a hidden game-object layer
    // shows and fades in over 0.3 s. Both render textures are made on first
    // use and kept (redrawn by every later opening) until initUISystem.
    // Nothing without a pop-up layer. Run through the main-thread queue by
    // the pop-up operations.
    void showBlurEffect(bool show);
    // The capture and its blurred copy (null before the first blur of the
    // scene), and the node that shows the blurred copy (null while none).
    engine::RenderTexture* getScreenCapture() const { return _screenCapture.get(); }
    engine::RenderTexture* getBlurredCapture() const { return _blurredCapture.get(); }
    engine::Node* getBlurContainer() const { return _blurContainer.get(); }
    void setMaxVisiblePopUps(int32_t count) { _maxVisiblePopUps = count; }
    int32_t getMaxVisiblePopUps() const { return _maxVisiblePopUps; }

    // --- main forms -------------------------------------------------------------
    void runWithFormByName(const std::string& name, MainFormLayerIndex layer);
    template <class T>
    T getFormByName(const std::string& name, MainFormLayerIndex layer) {
        return dynamic_cast<T>(findMainForm(name, layer));
    }
    UIBase* findMainForm(const std::string& name, MainFormLayerIndex layer);
    // Forgets the form in the layer's name map (every layer for -1); the form
    // stays in the scene and stays its layer's current form.
    void removeExistFormFromMapByName(const std::string& name, MainFormLayerIndex layer);
    // The layer's current main form, or null.
    UIBase* getCurrentMainForm(MainFormLayerIndex layer);

    // --- layers -------------------------------------------------------------------
    // Null before initUISystem and once the scene that held them is gone.
    engine::Node* getUIRoot() const;
    engine::Node* getMainFormLayer() const;
    engine::Node* getPopUpLayer() const;
    engine::Node* getTeachLayer() const;

    // --- skip sets ------------------------------------------------------------------
    // Elements whose enter (out) action does nothing.
    void registerSkipEnterActionElement(const std::string& formName, const std::string& elementName);
    void unRegisterSkipEnterActionElement(const std::string& formName, const std::string& elementName);
    bool isSkipEnterActionElement(const std::string& formName, const std::string& elementName) const;
    void registerSkipOutActionElement(const std::string& formName, const std::string& elementName);
    void unRegisterSkipOutActionElement(const std::string& formName, const std::string& elementName);
    bool isSkipOutActionElement(const std::string& formName, const std::string& elementName) const;

    // --- refresh events ------------------------------------------------------------
    // Subscribes `owner`; an owner that already has a handler under the name
    // keeps the first one.
    void registerUIRefreshFunctionWithName(const std::string& name, UIBase* owner, UIRefreshFunc handler);
    // Runs the name's handlers now, or (deferred) once in the next frame
    // however often it is fired before then. Handlers run in owner order; a
    // handler only runs while its owner is still subscribed.
    void callUIRefreshFunctionsWithName(const std::string& name, bool deferred);
    void removeUIRefreshByNameFunction(UIBase* owner);
    void removeUIRefreshByNameFunction(const std::string& name);
    bool hasUIRefreshFunctionWithName(const std::string& name) const { return _namedRefresh.count(name) > 0; }
    size_t getUIRefreshFunctionCount(const std::string& name) const;
    void registerUIRefreshFunction(UIBase* owner, UIRefreshFunc handler);
    void callUIRefreshFunctions(bool deferred);
    void removeUIRefreshFunction(UIBase* owner);
    void registerSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName,
                                          UIRefreshFunc handler);
    void registerSpecialUIRefreshFunction(UIBase* widget, UIRefreshFunc handler);
    void callSpecialUIRefreshFunctions(const std::string& formName, const std::string& elementName);
    void removeSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName);
    void removeAllSpecialUIRefreshFunction();
    // Empties every refresh registry and forgets the pending marks (tests,
    // whose director reset drops the queued runs).
    void clearRefreshRegistries();

    // --- switches ----------------------------------------------------------------------
    // Stores the flag and fires the list views' pause (true) or resume
    // (false) event, deferred.
    void setIgnoreScrollCheck(bool ignore);
    bool getIgnoreScrollCheck() const { return _ignoreScrollCheck; }
    // While above 0 a push button turns a click into nothing; lowered by one
    // every frame.
    int32_t getTouchLockCounter() const { return _touchLockCounter; }
    void setTouchLockCounter(int32_t count) { _touchLockCounter = count; }
    int32_t getTouchMask() const { return _touchMask; }
    void setTouchMask(int32_t mask) { _touchMask = mask; }
    // The ratios of the real screen to the design screen (1, 1: nothing in
    // the game changes them); blocks of adapt modes 1-3 are scaled by them.
    const engine::Vec2& getScreenFactors() const { return _screenFactors; }
    void setScreenFactors(const engine::Vec2& factors) { _screenFactors = factors; }

private:
    // A form or layer with its life token: get() is null once it is gone.
    template <class T>
    struct Held {
        T* node = nullptr;
        std::weak_ptr<void> token;
        Held() = default;
        explicit Held(T* n);
        T* get() const { return token.expired() ? nullptr : node; }
    };
    using HeldForm = Held<UIBase>;
    using HeldNode = Held<engine::Node>;

    void createElements(BlockTreeData* tree, UIBase* parent, const ControlMap* controls);
    void queueRemoval(const HeldForm& form);
    void queueBlur(bool show);
    // Captures the running scene and draws its blur into the second texture
    // (both made on first use); false when no render texture can be made.
    bool drawBlurredCapture();
    void applyVisibleCountRule();
    void pruneDeadPopUps();
    void pruneDeadMainForms(MainFormLayerIndex layer);
    void runNamedRefresh(const std::string& name);
    static bool eraseMarker(std::map<std::string, std::map<std::string, int>>& set, const std::string& form,
                            const std::string& element);

    std::map<MainFormLayerIndex, std::map<std::string, HeldForm>> _mainForms;
    std::map<MainFormLayerIndex, HeldForm> _currentMainForms;
    HeldNode _uiRoot, _mainFormLayer, _popUpLayer, _teachLayer;
    std::map<int, UIControlCreateFunc> _controlCreaters;
    std::map<std::string, std::map<std::string, UIFormCreateFunc>> _customCreaters;
    std::vector<HeldForm> _popUpStack;  // bottom first
    HeldNode _blurContainer;
    engine::RefPtr<engine::RenderTexture> _screenCapture;  // retained while set
    // The blur of the capture, drawn into a texture of its own: the blur
    // pass samples the capture and must not write into it. Retained with it.
    engine::RefPtr<engine::RenderTexture> _blurredCapture;
    std::map<std::string, std::map<std::string, int>> _skipEnterSet, _skipOutSet;
    std::map<std::string, std::unordered_map<std::string, UIBase*>> _preCreated;  // retained
    // Refresh registries: the owner pointer is only a key.
    std::map<std::string, std::map<UIBase*, UIRefreshFunc>> _namedRefresh;
    std::unordered_set<std::string> _pendingNames;
    std::map<UIBase*, UIRefreshFunc> _plainRefresh;
    bool _plainPending = false;
    std::map<std::string, std::map<std::string, UIRefreshFunc>> _specialRefresh;
    int32_t _maxVisiblePopUps = -1;  // off
    bool _ignoreScrollCheck = false;
    int32_t _touchLockCounter = 0;
    int32_t _touchMask = 1;
    engine::Vec2 _screenFactors{1.0f, 1.0f};
    int _buildDepth = 0;        // nesting of createElementByBlockTreeData
    bool _depthLogged = false;  // the depth cap was logged during this build
};

}  // namespace kx

/*
 * Turns form layouts and control records into widget trees and tracks the ones on show in the
 * current scene. initUISystem has to run for a scene first, since popUpFormByName and
 * runWithFormByName do nothing without its layers. Both get their form from createFormByName,
 * which takes a pre-created widget, calls a custom creator or walks the layout tree recursively.
 * The new form is then recorded with its life token and added to a layer node, whose child list
 * keeps it alive. Look-ups drop or skip dead records before using them, and pop-up removals and
 * blur changes wait in the scheduler's main-thread queue.
 */
#include "qorCore/ui/UIManager.h"

#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/UIVideoPlayBox.h"

namespace kx {

namespace {
const char* kTag = "UIManager";
// Kept outside the object so that it can still be read once the manager is gone.
bool g_destroyed = false;

void runOnMainThreadNextFrame(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}
}  // namespace

// A null node gets an empty token, which counts as expired, so get() returns null for it just as
// for a freed node. The token does not keep the node alive.
template <class T>
UIManager::Held<T>::Held(T* n) : node(n), token(n ? n->lifeToken() : std::weak_ptr<void>()) {}
// The blur's part of the manager lives in its own file and holds a node too.
template struct UIManager::Held<engine::Node>;

// Clears the flag again, so a manager constructed after an earlier one was destroyed does not read
// as destroyed.
UIManager::UIManager() { g_destroyed = false; }

UIManager::~UIManager() {
    // Pre-created widgets and the blur's render textures are not released
    // here: this runs at process exit, after the engine and the graphics
    // driver that would free them may be gone. The extra reference keeps the
    // textures from being freed when their holders go.
    if (_screenCapture) _screenCapture->retain();
    if (_blurredCapture) _blurredCapture->retain();
    // Set in the destructor's body, before the members are destroyed, so anything freed along with
    // them already sees the manager as gone.
    g_destroyed = true;
}

bool UIManager::isDestroyed() { return g_destroyed; }

// --- set-up ------------------------------------------------------------------

void UIManager::resetSceneState() {
    // These assignments drop records and free no node: a Held owns nothing, and the old scene's
    // nodes live or die with their parents.
    _uiRoot = HeldNode();
    _mainFormLayer = HeldNode();
    _popUpLayer = HeldNode();
    _teachLayer = HeldNode();
    _mainForms.clear();
    _currentMainForms.clear();
    _blurContainer = HeldNode();
    _popUpStack.clear();
    _plainRefresh.clear();
    _specialRefresh.clear();
}

void UIManager::initUISystem(engine::Node* sceneRoot) {
    resetSceneState();
    UIVideoPlayBoxCache::getInstance()->clear();
    _screenCapture.reset();
    _blurredCapture.reset();
    if (!sceneRoot) return;
    engine::Node* root = engine::Node::create();
    sceneRoot->addChild(root, kMainFormZOrder);
    engine::Node* mainLayer = engine::Node::create();
    engine::Node* popUpLayer = engine::Node::create();
    engine::Node* teachLayer = engine::Node::create();
    root->addChild(mainLayer, kMainFormZOrder);
    // This layer only occupies its z-order between main forms and pop-ups; no handle to it is
    // kept.
    root->addChild(engine::Node::create(), kUnusedLayerZOrder);
    root->addChild(popUpLayer, kPopUpZOrder);
    root->addChild(teachLayer, kTeachZOrder);
    _uiRoot = HeldNode(root);
    _mainFormLayer = HeldNode(mainLayer);
    _popUpLayer = HeldNode(popUpLayer);
    _teachLayer = HeldNode(teachLayer);
    // The countdown is scheduled on this scene's main-form layer, so it belongs to that node and
    // not to the manager. It stops at zero: a counter set to 3 reads 2, 1, 0 after three calls and
    // then stays 0.
    mainLayer->schedule(
        [this](float) {
            if (_touchLockCounter > 0) --_touchLockCounter;
        },
        kTouchLockSchedule);
}

engine::Node* UIManager::getUIRoot() const { return _uiRoot.get(); }
engine::Node* UIManager::getMainFormLayer() const { return _mainFormLayer.get(); }
engine::Node* UIManager::getPopUpLayer() const { return _popUpLayer.get(); }
engine::Node* UIManager::getTeachLayer() const { return _teachLayer.get(); }

void UIManager::registerUIControlCreateFunc(int id, UIControlCreateFunc creater) {
    _controlCreaters[id] = std::move(creater);
}

void UIManager::registerCustomControlCreateFunc(const std::string& formName, const std::string& elementName,
                                                UIFormCreateFunc creater) {
    _customCreaters[formName][elementName] = std::move(creater);
}

bool UIManager::preCreateUI(const std::string& formName, const std::string& elementName, UIBase* widget) {
    // Creates an empty slot if there was none. Storing null therefore leaves an entry behind, but
    // getPreCreateUI returns null for it, so it reads as absent.
    UIBase*& slot = _preCreated[formName][elementName];
    // Retain comes before release: if the same widget is stored again, releasing first could drop
    // its last reference and leave the slot pointing at freed memory.
    if (widget) widget->retain();
    if (slot) slot->release();
    slot = widget;
    return true;
}

// The pointer is borrowed: the store keeps its own reference, and a caller that needs the widget
// beyond clearAllPreCreateUI must retain it or add it to a parent.
UIBase* UIManager::getPreCreateUI(const std::string& formName, const std::string& elementName) const {
    auto form = _preCreated.find(formName);
    if (form == _preCreated.end()) return nullptr;
    auto element = form->second.find(elementName);
    return element == form->second.end() ? nullptr : element->second;
}

bool UIManager::isPreCreateUIExist(const std::string& formName, const std::string& elementName) const {
    return getPreCreateUI(formName, elementName) != nullptr;
}

void UIManager::clearAllPreCreateUI() {
    for (auto& form : _preCreated)
        for (auto& element : form.second)
            if (element.second) element.second->release();
    _preCreated.clear();
}

// --- building ----------------------------------------------------------------

namespace {
// The creator stored under (form, element) and the stored copy of the form
// name (the parameters point into the manager's tables).
template <class Map>
auto findCustom(Map& creaters, const std::string& formName, const std::string& elementName)
    -> std::pair<const std::string*, const UIFormCreateFunc*> {
    auto form = creaters.find(formName);
    if (form == creaters.end()) return {nullptr, nullptr};
    auto element = form->second.find(elementName);
    // An empty function counts as no creator, so the caller falls through to its next way of
    // building.
    if (element == form->second.end() || !element->second) return {nullptr, nullptr};
    // Map entries do not move when others are inserted, so these pointers stay valid even if the
    // creator registers further creators while it runs.
    return {&form->first, &element->second};
}
}  // namespace

UIBase* UIManager::createFormByName(const std::string& name, bool runEnterAction) {
    // The data is checked before the pre-created store, so even a form that was built in advance
    // is refused when its layout or its records are absent.
    BlockTreeData* tree = getFormTree(name);
    const ControlMap* controls = getFormControls(name);
    if (!tree || !controls) return nullptr;
    UIBase* form = getPreCreateUI(name, name);
    if (!form) {
        auto custom = findCustom(_customCreaters, name, name);
        if (custom.second) {
            CustomControlCreateFuncParameters parameters;
            // A form is the root of its tree and is not looked up among the control records here,
            // so there is no type id to pass.
            parameters.controlType = -1;
            parameters.formName = &tree->name;
            parameters.elementName = &tree->name;
            parameters.controls = controls;
            parameters.blockTree = tree;
            // Only the creator's own result is used: the tree and the records are handed over, and
            // no children are added here afterwards. The generic branch below does build them.
            form = (*custom.second)(parameters);
            if (!form) return nullptr;
        } else {
            form = UIBase::create();
            form->setUIElementName(name, name);
            createElementByBlockTreeData(tree, form, controls);
        }
    }
    // Runs for all three sources, so a pre-created form gets these calls again each time it is
    // requested. The enter action comes last, after the layout pass and the preparation for it.
    form->onFormReady();
    form->beforeRunEnterAction();
    if (runEnterAction) form->runEnterAction();
    return form;
}

void UIManager::createElementByBlockTreeData(BlockTreeData* tree, UIBase* parent,
                                             const ControlMap* controls) {
    if (!tree || !parent) return;
    // The depth is a member and not an argument, so a creator that calls back into this public
    // method is counted too. With a limit of 64, calls entered at depth 0 to 63 build their level;
    // the next nested one returns without building.
    if (_buildDepth >= kMaxElementDepth) {
        if (!_depthLogged)
            ENGINE_LOGW(kTag, "form \"%s\": elements nested deeper than %d levels are not built",
                        parent->getFormName().c_str(), kMaxElementDepth);
        _depthLogged = true;
        return;
    }
    ++_buildDepth;
    createElements(tree, parent, controls);
    // Back at zero the outermost build is over, so the next build may log the depth warning once
    // more.
    if (--_buildDepth == 0) _depthLogged = false;
}

void UIManager::createElements(BlockTreeData* tree, UIBase* parent, const ControlMap* controls) {
    // Holds a reference for the whole loop, since creators and callbacks run in it and might
    // release the parent.
    const engine::RefPtr<UIBase> keep(parent);
    const std::string formName = parent->getFormName();
    for (const auto& entry : tree->children) {
        const std::string& childName = entry.first;
        BlockTreeData* child = entry.second;
        // Without records no child can be built, but the loop is left by a break so that
        // onChildCreateComplete still runs.
        if (!controls) break;
        auto record = controls->find(childName);
        if (record == controls->end()) continue;  // layout only: no widget, nor below it
        // A pre-created element is taken as it is, ahead of any creator, and its subtree is not
        // built here.
        if (UIBase* pre = getPreCreateUI(formName, childName)) {
            parent->addElement(pre);
            continue;
        }
        auto custom = findCustom(_customCreaters, formName, childName);
        if (custom.second) {
            CustomControlCreateFuncParameters parameters;
            parameters.controlType = record->second.type;
            parameters.formName = custom.first;
            parameters.elementName = &child->name;
            parameters.controls = controls;
            parameters.blockTree = child;
            // A custom creator has the final say: when it returns null the element is left out,
            // with no fallback to the creator for its type. Its subtree is its own business as
            // well.
            if (UIBase* widget = (*custom.second)(parameters)) parent->addElement(widget);
            continue;
        }
        auto creater = _controlCreaters.find(record->second.type);
        // An unregistered type drops the element together with its subtree, whereas
        // createUIControlBySourceControlType makes a plain UIBase in the same case.
        if (creater == _controlCreaters.end() || !creater->second) continue;
        UIBase* widget = creater->second(formName, childName, record->second);
        if (!widget) continue;
        // The widget joins its parent before its own children are built, but completion is
        // reported from the bottom up: for a form holding A, which holds B, onChildCreateComplete
        // runs on B, then A, then the form.
        parent->addElement(widget);
        createElementByBlockTreeData(child, widget, controls);
    }
    parent->onChildCreateComplete();
}

UIBase* UIManager::createUIControlBySourceControlType(int type, const std::string& formName,
                                                      const std::string& elementName,
                                                      const UISourceControlData& record) {
    auto creater = _controlCreaters.find(type);
    if (creater != _controlCreaters.end() && creater->second)
        return creater->second(formName, elementName, record);
    UIBase* plain = UIBase::create();
    plain->setUIElementName(formName, elementName);
    return plain;
}

// Works from the record's type alone: pre-created widgets and custom creators are not consulted
// for the element itself, though they are for its descendants. The result has no parent yet, so
// the caller must add it to one.
UIBase* UIManager::createUIControlByNameBase(const std::string& formName, const std::string& elementName,
                                             bool withChildren) {
    BlockTreeData* node = getBlockTreeDataByName(formName, elementName);
    if (!node) return nullptr;
    const ControlMap* controls = getFormControls(formName);
    if (!controls) return nullptr;
    auto record = controls->find(elementName);
    if (record == controls->end()) return nullptr;
    UIBase* widget =
        createUIControlBySourceControlType(record->second.type, formName, elementName, record->second);
    if (widget && withChildren) createElementByBlockTreeData(node, widget, controls);
    return widget;
}

// --- pop-up forms --------------------------------------------------------------

void UIManager::pruneDeadPopUps() {
    // Keeps the stacking order of the survivors. The other pop-up methods call this first, and so
    // may dereference get() without a null check.
    std::vector<HeldForm> live;
    live.reserve(_popUpStack.size());
    for (const HeldForm& entry : _popUpStack)
        if (entry.get()) live.push_back(entry);
    _popUpStack.swap(live);
}

std::vector<UIBase*> UIManager::getPopUpStack() {
    pruneDeadPopUps();
    std::vector<UIBase*> forms;
    for (const HeldForm& entry : _popUpStack) forms.push_back(entry.get());
    return forms;
}

UIBase* UIManager::popUpFormByName(const std::string& name, bool blur) {
    engine::Node* layer = _popUpLayer.get();
    if (!layer) return nullptr;
    UIBase* form = createFormByName(name, true);
    if (!form) return nullptr;
    // Building the form runs creators and its enter action, which may have changed the stack, so
    // dead entries are dropped only now, just before the test for emptiness.
    pruneDeadPopUps();
    // Tested before the push, so only the form that opens on an empty stack brings up the blur;
    // asking for it on a second form changes nothing.
    if (blur && _popUpStack.empty()) queueBlur(true);
    // On the stack before it enters the stage: a form that opens another
    // one while entering stays below it.
    _popUpStack.emplace_back(form);
    layer->addChild(form);
    applyVisibleCountRule();
    return form;
}

void UIManager::queueRemoval(const HeldForm& form) {
    // The lambda owns a copy of the handle, so a form freed before the queue runs is simply
    // skipped.
    runOnMainThreadNextFrame([form] {
        if (UIBase* alive = form.get()) alive->removeFromParent();
    });
}

void UIManager::queueBlur(bool show) {
    runOnMainThreadNextFrame([this, show] {
        // Asks the static flag before touching any member, because the manager itself may be gone
        // when the queue runs.
        if (!isDestroyed()) showBlurEffect(show);
    });
}

void UIManager::removePopUpForm() {
    pruneDeadPopUps();
    if (_popUpStack.empty()) return;
    // Copied, since pop_back destroys the stack's own entry.
    const HeldForm top = _popUpStack.back();
    _popUpStack.pop_back();
    // Queued whenever the last form leaves, whether or not it was opened with blur.
    if (_popUpStack.empty()) queueBlur(false);
    queueRemoval(top);
    applyVisibleCountRule();
}

void UIManager::removePopUpFormByName(const std::string& name) {
    pruneDeadPopUps();
    // Searches from the top, so of several open forms with the same name the uppermost is closed,
    // and only that one.
    for (auto it = _popUpStack.rbegin(); it != _popUpStack.rend(); ++it) {
        if (it->get()->getFormName() != name) continue;
        const HeldForm found = *it;
        // A reverse iterator's base() points one element further on. In a stack A, B, C with the
        // iterator at B, it.base() is C and std::next(it).base() is B, the entry to erase.
        _popUpStack.erase(std::next(it).base());
        if (_popUpStack.empty()) queueBlur(false);
        queueRemoval(found);
        break;
    }
    applyVisibleCountRule();
}

void UIManager::removeAllPopUpForm() {
    // Entries are not pruned first: queueRemoval does nothing for a dead form.
    for (const HeldForm& entry : _popUpStack) queueRemoval(entry);
    _popUpStack.clear();
}

bool UIManager::isPopUpFormExit() {
    pruneDeadPopUps();
    return !_popUpStack.empty();
}

bool UIManager::isPopUpFormExit(const std::string& name) { return findPopUpForm(name) != nullptr; }

UIBase* UIManager::getTopPopUpForm() {
    pruneDeadPopUps();
    return _popUpStack.empty() ? nullptr : _popUpStack.back().get();
}

UIBase* UIManager::findPopUpForm(const std::string& name) {
    pruneDeadPopUps();
    for (auto it = _popUpStack.rbegin(); it != _popUpStack.rend(); ++it)
        if (it->get()->getFormName() == name) return it->get();
    return nullptr;
}

void UIManager::applyVisibleCountRule() {
    if (_maxVisiblePopUps <= 0) return;
    pruneDeadPopUps();
    // Signed on purpose: with 1 form and a limit of 3 the bound below is -2 and nothing is hidden,
    // where an unsigned subtraction would wrap to a huge number.
    const int n = static_cast<int>(_popUpStack.size());
    for (int i = 0; i < n; ++i) {
        UIBase* form = _popUpStack[static_cast<size_t>(i)].get();
        // With 5 forms and a limit of 2 the bound is 3, so indexes 0 to 2 at the bottom fade out
        // and 3 and 4 stay visible.
        if (i < n - _maxVisiblePopUps) {
            if (!form->isVisible()) continue;
            // Ends an earlier fade of this rule first, so that two of them never drive the opacity
            // at once. The tag leaves the form's other actions running.
            form->stopAllActionsByTag(kVisibleCountActionTag);
            engine::Action* fade =
                engine::Sequence::create(engine::FadeOut::create(1.0f), engine::Hide::create());
            fade->setTag(kVisibleCountActionTag);
            form->runAction(fade);
        } else if (!form->isVisible()) {
            form->stopAllActionsByTag(kVisibleCountActionTag);
            // Made visible before the fade starts, as a hidden node is not drawn whatever its
            // opacity.
            form->setVisible(true);
            engine::Action* fade = engine::FadeIn::create(1.0f);
            fade->setTag(kVisibleCountActionTag);
            form->runAction(fade);
        }
    }
}

// --- main forms ------------------------------------------------------------------

void UIManager::pruneDeadMainForms(MainFormLayerIndex layer) {
    // A layer whose forms have all died keeps its empty name map; runWithFormByName then takes its
    // later path with no current form, which ends in the same state as a first use.
    auto names = _mainForms.find(layer);
    if (names != _mainForms.end()) {
        for (auto it = names->second.begin(); it != names->second.end();)
            it = it->second.get() ? std::next(it) : names->second.erase(it);
    }
    auto current = _currentMainForms.find(layer);
    if (current != _currentMainForms.end() && !current->second.get()) _currentMainForms.erase(current);
}

UIBase* UIManager::getCurrentMainForm(MainFormLayerIndex layer) {
    pruneDeadMainForms(layer);
    auto current = _currentMainForms.find(layer);
    return current == _currentMainForms.end() ? nullptr : current->second.get();
}

void UIManager::runWithFormByName(const std::string& name, MainFormLayerIndex layer) {
    engine::Node* mainLayer = _mainFormLayer.get();
    if (!mainLayer) return;
    pruneDeadMainForms(layer);
    auto names = _mainForms.find(layer);
    if (names == _mainForms.end()) {
        UIBase* form = createFormByName(name, true);
        if (!form) return;
        _mainForms[layer][form->getFormName()] = HeldForm(form);
        _currentMainForms[layer] = HeldForm(form);
        // The layer index doubles as the z-order: forms of all indexes are children of one node,
        // and higher indexes are drawn above lower ones.
        mainLayer->addChild(form, layer);
        return;
    }
    UIBase* current = getCurrentMainForm(layer);
    auto known = names->second.find(name);
    if (known != names->second.end()) {
        // Not null, because dead entries of this layer were pruned just above.
        UIBase* named = known->second.get();
        if (current != named) {
            // The outgoing form stays in the name map, so as long as it lives a later request for
            // it reuses it instead of building another.
            if (current) current->runOutAction();
            _currentMainForms[layer] = HeldForm(named);
        }
        // Also reached when the form is already current, in which case its enter action simply
        // runs again.
        named->runEnterAction();
        return;
    }
    UIBase* form = createFormByName(name, true);
    // The new form is built before the old one is told to leave, so a failed build leaves the
    // current form in place and undisturbed.
    if (!form) return;
    names->second[form->getFormName()] = HeldForm(form);
    // The out action may take the old form off the stage (and free it).
    if (current) current->runOutAction();
    _currentMainForms[layer] = HeldForm(form);
    mainLayer->addChild(form, layer);
}

UIBase* UIManager::findMainForm(const std::string& name, MainFormLayerIndex layer) {
    for (auto& entry : _mainForms) {
        // With -1 the layers are searched in ascending index order and the first living form of
        // that name wins.
        if (layer != -1 && entry.first != layer) continue;
        auto form = entry.second.find(name);
        if (form == entry.second.end()) continue;
        if (UIBase* alive = form->second.get()) return alive;
    }
    return nullptr;
}

void UIManager::removeExistFormFromMapByName(const std::string& name, MainFormLayerIndex layer) {
    // Once the name is forgotten, the next runWithFormByName for it goes through createFormByName
    // again, even if the old form is still in the scene.
    for (auto& entry : _mainForms)
        if (layer == -1 || entry.first == layer) entry.second.erase(name);
}

// --- skip sets ---------------------------------------------------------------------

bool UIManager::eraseMarker(std::map<std::string, std::map<std::string, int>>& set, const std::string& form,
                            const std::string& element) {
    auto f = set.find(form);
    if (f == set.end()) return false;
    const bool erased = f->second.erase(element) > 0;
    // Removes the form's map with its last element, so the set holds no empty entries.
    if (f->second.empty()) set.erase(f);
    return erased;
}

namespace {
bool hasMarker(const std::map<std::string, std::map<std::string, int>>& set, const std::string& form,
               const std::string& element) {
    // Uses find and not the index operator, so a query never adds an entry.
    auto f = set.find(form);
    return f != set.end() && f->second.count(element) > 0;
}
}  // namespace

void UIManager::registerSkipEnterActionElement(const std::string& formName, const std::string& elementName) {
    // The stored 0 means nothing; being present is the mark. Marks are not counted: after two
    // registrations a single unregister removes it.
    _skipEnterSet[formName][elementName] = 0;
}
void UIManager::unRegisterSkipEnterActionElement(const std::string& formName,
                                                 const std::string& elementName) {
    eraseMarker(_skipEnterSet, formName, elementName);
}
bool UIManager::isSkipEnterActionElement(const std::string& formName, const std::string& elementName) const {
    return hasMarker(_skipEnterSet, formName, elementName);
}
void UIManager::registerSkipOutActionElement(const std::string& formName, const std::string& elementName) {
    _skipOutSet[formName][elementName] = 0;
}
void UIManager::unRegisterSkipOutActionElement(const std::string& formName, const std::string& elementName) {
    eraseMarker(_skipOutSet, formName, elementName);
}
bool UIManager::isSkipOutActionElement(const std::string& formName, const std::string& elementName) const {
    return hasMarker(_skipOutSet, formName, elementName);
}

// --- switches ----------------------------------------------------------------------

void UIManager::setIgnoreScrollCheck(bool ignore) {
    // Stored before the event is fired, so handlers that read the flag see the new value. As they
    // run deferred, switching on and off within one frame leaves both events pending while the
    // flag already reads false.
    _ignoreScrollCheck = ignore;
    callUIRefreshFunctionsWithName(ignore ? kPauseScrollEvent : kResumeScrollEvent, true);
}

}  // namespace kx

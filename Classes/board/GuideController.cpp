/*
 * Ties the progress kept in GuideManager to the overlay, the board layer and the HUD. init picks
 * the way in: start shows the current step, while nextStage first resets the board and plays the
 * holder unlock. After a drop, beforeNext must run before next, because both read the step that
 * was just played. next advances and reports, but leaves showing the new step to a later start.
 * Progress sits in the shared manager, so a controller made for a new board layer carries on from
 * the same step.
 */
#include "board/GuideController.h"

#include <utility>

#include "board/GameLayer.h"
#include "board/GuideLayer.h"
#include "board/UIFormGame.h"
#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace {

const char* const kTag = "GuideController";

GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }

}  // namespace

GuideController::GuideController(GameLayer* layer, GuideLayer* overlay, kx::UIBase* hud)
    : _overlay(overlay), _layer(layer), _hud(hud) {
    if (!_overlay) return;
    // A missing button was logged when the overlay was built.
    if (kx::UIBase* skip = _overlay->findControl("bt1"))
        skip->setTouchEndCallback([this](kx::UIBase*) { onSkip(); });
    if (kx::UIBase* arm = _overlay->findControl("bt2")) {
        arm->setTouchEndCallback([this](kx::UIBase*) { onArmRotating(); });
        // Stays hidden until start reaches a step whose buttonName asks for it.
        arm->setVisible(false);
    }
}

GuideController::~GuideController() {
    // The members are destroyed after this body, so the retained overlay and its controls can
    // still be reached here.
    if (!_overlay) return;
    // The overlay may outlive this controller (a pending release): its
    // buttons must not call back into it.
    for (const char* name : {"bt1", "bt2"})
        if (kx::UIBase* button = _overlay->findControl(name))
            button->setTouchEndCallback(kx::UITouchCallback());
}

void GuideController::onSkip() {
    // A drop being handled would deal and save over the reset board.
    if (_layer->isDropInProgress()) return;
    // Completion is stored first, so isCompleted() is already true when the layer's skipGuide
    // runs.
    guide()->skip();
    _overlay->hide();
    _layer->skipGuide();
    _overlay->hideTileBg();
    hudShowGuideTile();
    hudSetAllTouchEnable(true);
    _layer->setAllTouchEnable(true);
    openTipsForm();
}

void GuideController::onArmRotating() {
    _layer->setUseRotating(true);
    _layer->afterGuide();
    // Hidden last, so "bt2" ends up hidden even if afterGuide has shown it.
    _overlay->setControlVisible("bt2", false);
}

void GuideController::init() {
    if (!_overlay) return;
    // Also true for a guide that load() found unplayable, so the board then opens with normal HUD
    // touch.
    if (guide()->isCompleted()) {
        _overlay->hide();
        hudShowGuideTile();
        hudSetAllTouchEnable(true);
        return;
    }
    hudHideGuideTile();
    hudSetAllTouchEnable(false);
    // The flag is raised by GuideManager::next and lives as long as the process. A fresh process
    // begins at stage 0 with it down and goes through start.
    if (guide()->isNewKind())
        nextStage();
    else
        start();
}

void GuideController::start() {
    if (!_overlay) return;
    // Checked here as well as in init, because start is also run from nextStage's continuation,
    // which may come later.
    if (guide()->isCompleted()) {
        _overlay->hide();
        hudShowGuideTile();
        return;
    }
    _overlay->setVisible(true);
    // hide() takes away both visibility and touch, so both are given back.
    if (kx::UIBase* skip = _overlay->findControl("bt1")) {
        skip->setVisible(true);
        skip->setEnableUserTouch(true);
    }
    const qor::GuideStep step = guide()->getCurrentGuideStep();
    _overlay->setText("tb2", step.hintText);
    _overlay->setText("tb1", step.tipText);
    _overlay->showMask(step.maskControls, step.maskImages);
    setOverlayZOrder(step.onTop == 1 ? kOnTopZOrder : kBelowZOrder);
    if (!step.buttonName.empty()) {
        if (kx::UIBase* button = _overlay->getControl(step.buttonName)) {
            button->setVisible(true);
            // hide() may have taken its touch; a shown button must answer.
            button->setEnableUserTouch(true);
        }
    }
    _layer->setTouchEnabled(step.touchEnabled != 0);
    if (step.showTip) _layer->showGuideTip();
    // Has to follow the lines above, which have just shown "bt1" and set "tb1". In a new kind the
    // HUD tile is left alone here; nextStage shows it after start.
    if (guide()->isNewKind())
        hideTipAndSkip();
    else
        hudHideGuideTile();
}

void GuideController::nextStage() {
    if (!_overlay) return;
    _layer->skipGuide();
    hideTipAndSkip();
    // The board takes no touch while the unlock effect plays. The continuation turns it on, then
    // start sets the step's own value: with touchEnabled 0 the board ends up off again.
    _layer->setTouchEnabled(false);
    const qor::GuideStep step = guide()->getCurrentGuideStep();
    _overlay->showMask(step.maskControls, step.maskImages);
    setOverlayZOrder(kOnTopZOrder);
    hudPlayHolderUnlockEffect([this] {
        _layer->setTouchEnabled(true);
        start();
        _overlay->hideTileBg();
        hudShowGuideTile();
    });
}

// Must come before next(): once the guide has advanced, the current step is the following one and
// its doneText would be shown instead.
void GuideController::beforeNext() {
    if (!_overlay || guide()->isCompleted()) return;
    _overlay->setText("tb1", guide()->getCurrentGuideStep().doneText);
}

void GuideController::next(std::function<void(GuideChangeType)> callback) {
    // The callback is not called in this case, so a caller cannot count on a report.
    if (guide()->isCompleted()) return;
    // Holds its own copy of the callback, since the new-kind case may run it after next() has
    // returned.
    auto report = [callback](GuideChangeType change) {
        if (callback) callback(change);
    };
    if (_overlay) {
        setOverlayZOrder(kOnTopZOrder);
        // Read before the guide advances, so this is still the hint of the step just finished.
        _overlay->setText("tb2", guide()->getCurrentGuideStep().hintText);
    }
    _layer->clearGuideTip();
    // From here on getCurrentGuideStep() gives the step after the change.
    const GuideChangeType change = guide()->next();
    switch (change) {
        case GuideChangeCompleted:
            hudSetAllTouchEnable(true);
            report(change);
            break;
        // The current step is now step 0 of the new stage, so its holes are already up during the
        // unlock effect. The report waits for the end of that effect, and the overlay goes back
        // below only after the callback has run.
        case GuideChangeNewKind: {
            if (_overlay) {
                hideTipAndSkip();
                const qor::GuideStep step = guide()->getCurrentGuideStep();
                _overlay->showMask(step.maskControls, step.maskImages);
            }
            _layer->clearAllJewels();
            hudPlayHolderUnlockEffect([this, report] {
                report(GuideChangeNewKind);
                hudShowGuideTile();
                if (_overlay) {
                    _overlay->hideTileBg();
                    setOverlayZOrder(kBelowZOrder);
                }
            });
            break;
        }
        default:
            report(change);
            break;
    }
}

// Repeated calls with the same value change nothing: addMask ignores a hole that exists and
// removeMask one that does not.
void GuideController::adjustMask(bool grey) {
    if (!_overlay || guide()->isCompleted()) return;
    if (grey)
        _overlay->removeMask(kBoardHole);
    else
        _overlay->addMask(kBoardHole, kBoardHolePicture);
}

engine::Vec2 GuideController::getFingerWorldPos(const std::string& control) const {
    return _overlay ? _overlay->getUIBaseWorldPos(control) : engine::Vec2::ZERO;
}

bool GuideController::canMoveToModeHolder() const { return guide()->isNewKind() || guide()->isCompleted(); }

void GuideController::openTipsForm() {
    if (!kx::SingletonT<kx::UIManager>::getInstance()->popUpFormByName(kTipsForm, false))
        ENGINE_LOGW(kTag, "the pop-up \"%s\" cannot be opened", kTipsForm);
}

// A parent sorts the overlay among its siblings again; without one there is nothing to sort and
// just the value is set.
void GuideController::setOverlayZOrder(int z) {
    if (!_overlay) return;
    if (engine::Node* parent = _overlay->getParent())
        parent->reorderChild(_overlay.get(), z);
    else
        _overlay->setLocalZOrder(z);
}

// Does not check _overlay, so callers must have done so.
void GuideController::hideTipAndSkip() {
    for (const char* name : {"tb1", "bt1", "or6"}) _overlay->setControlVisible(name, false);
}

void GuideController::hudSetAllTouchEnable(bool enable) {
    if (auto* game = dynamic_cast<qor::UIFormGame*>(_hud)) {
        game->setAllTouchEnable(enable);
        return;
    }
    // The cast above gives null both for another kind of form and for no form at all; this tells
    // the two apart.
    if (!_hud) return;
    // A HUD without one of them simply has that button less.
    for (const char* name : {"bt2", "bt3", "bt4", "bt5"})
        if (kx::UIBase* button = _hud->findChildByName(_hud->getFormName(), name))
            button->setEnableUserTouch(enable);
}

void GuideController::hudShowGuideTile() {
    if (auto* game = dynamic_cast<qor::UIFormGame*>(_hud)) game->showGuideTile();
}

void GuideController::hudHideGuideTile() {
    if (auto* game = dynamic_cast<qor::UIFormGame*>(_hud)) game->hideGuideTile();
}

void GuideController::hudPlayHolderUnlockEffect(const std::function<void()>& then) {
    if (auto* game = dynamic_cast<qor::UIFormGame*>(_hud)) {
        game->playHolderUnlockEffect(then);
        return;
    }
    // Runs before this call returns, so callers must have finished their preparation before asking
    // for the effect.
    if (then) then();
}

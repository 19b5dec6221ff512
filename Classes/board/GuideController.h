#pragma once

#include <functional>
#include <string>

#include "board/GuideManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class GameLayer;
class GuideLayer;
namespace kx {
class UIBase;
}

// Drives the guided first game on one board layer: shows the current step
// of GuideManager on the overlay (texts, holes, the step's button, the
// board's touch and tips), advances the guide after each guided drop and
// re-enters a stage of a later kind on a new board layer. It also wires the
// overlay's skip button "bt1" and its button "bt2" (arms the rotating coin
// and moves on to the next step).
//
// Created and owned by its board layer (a plain object, not a node). The
// overlay is a child of the board layer at z 2 or 5; it is retained here too
// so that the buttons can be unwired before it goes.
class GuideController {
public:
    static constexpr int kOnTopZOrder = 5;
    static constexpr int kBelowZOrder = 2;
    static constexpr const char* kTipsForm = "guidetips";
    // The hole over the board while the step's piece fits as it is turned.
    static constexpr const char* kBoardHole = "or8";
    static constexpr const char* kBoardHolePicture = "ninepath";

    // The HUD form is the board layer's form (not retained).
    GuideController(GameLayer* layer, GuideLayer* overlay, kx::UIBase* hud);
    ~GuideController();
    GuideController(const GuideController&) = delete;
    GuideController& operator=(const GuideController&) = delete;

    // At the end of the board layer's set-up: the overlay hidden once the
    // guide is completed; else the HUD's buttons off and the current step
    // shown (a stage of a later kind re-entered through nextStage).
    void init();
    // Shows the current step (or hides the overlay once the guide is completed).
    void start();
    // A new board layer in a stage of a later kind: the board reset, then
    // the step after the HUD's holder unlock.
    void nextStage();
    // A guided piece was dropped: "tb1" shows the step's done text.
    void beforeNext();
    // Advances the guide (nothing once it is completed) and reports the
    // change to `callback`: at once for a completed guide, a same-kind stage
    // and a next step; after the HUD's holder unlock for a new kind.
    void next(std::function<void(GuideChangeType)> callback);
    // While the guide runs: the hole "or8" over the board when the step's
    // piece fits (`grey` false), none while it must be turned first.
    void adjustMask(bool grey);
    // World position of a control of the form "guide".
    engine::Vec2 getFingerWorldPos(const std::string& control) const;
    bool canMoveToModeHolder() const;

    // Opens the pop-up that ends the guide (logged when it cannot be built).
    static void openTipsForm();

    GuideLayer* getGuideLayer() const { return _overlay.get(); }

private:
    // The two buttons of the overlay.
    void onSkip();
    void onArmRotating();
    void setOverlayZOrder(int z);
    // "tb1", "bt1" and "or6" hidden: a stage of a new kind shows only its hint.
    void hideTipAndSkip();

    // --- the HUD form's part in the guide ---------------------------------
    // The HUD form's operations the guide needs; a plain form in its place
    // (a test's) is reached through its controls.
    // User touch of the HUD's prop buttons "bt2" to "bt5".
    void hudSetAllTouchEnable(bool enable);
    // The HUD's guide tile and holder unlock effect; on a form that is not
    // the HUD there is no tile, and the continuation runs at once.
    void hudShowGuideTile();
    void hudHideGuideTile();
    void hudPlayHolderUnlockEffect(const std::function<void()>& then);

    engine::RefPtr<GuideLayer> _overlay;
    GameLayer* _layer = nullptr;  // owns this controller
    kx::UIBase* _hud = nullptr;   // the HUD form; it owns the board layer
};

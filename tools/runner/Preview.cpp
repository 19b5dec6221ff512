/*
 * Steps a small state machine once per frame: it waits for the boot, puts up the form, waits until
 * that has been drawn, then opens the pop-up and waits likewise. Each call handles a single stage,
 * so a form opened in one call is tested for drawing in the next at the earliest.
 */
#include "Preview.h"

#include <cstdio>
#include <utility>

#include "Gallery.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace {
kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
}  // namespace

Preview::Preview(std::string form, std::string popUp, bool blur)
    : _form(std::move(form)), _popUp(std::move(popUp)), _blur(blur) {}

// The token is tested first: once it has expired, `node` may dangle and must not be dereferenced.
bool Preview::drawn(engine::Node* node, const std::weak_ptr<void>& token) {
    // A node that has been running through a frame has been visited (drawn)
    // in it.
    return !token.expired() && node->isRunning();
}

void Preview::afterFrame(long frame) {
    switch (_stage) {
        case Stage::kBooting:
            if (bootDataStepsDone()) startScene();
            break;
        case Stage::kShowingForm:
            // A form destroyed before it was drawn keeps the stage here for good, and no pop-up
            // follows.
            if (!drawn(_shown, _token)) break;
            std::printf("frame %ld: form %s\n", frame, _form.c_str());
            openPopUp();
            break;
        case Stage::kShowingPopUp:
            if (!drawn(_shown, _token)) break;
            std::printf("frame %ld: pop-up %s%s\n", frame, _popUp.c_str(),
                        _blur ? " (blurred background)" : "");
            _stage = Stage::kDone;
            break;
        case Stage::kDone:
            break;
    }
}

void Preview::startScene() {
    // Set before the lookup, so the early return for a missing form ends the preview instead of
    // retrying after every frame.
    _stage = Stage::kDone;
    kx::UIBase* form = runFormScene(_form);
    if (!form) {
        std::printf("runner: no form \"%s\" in the UI data; nothing previewed\n", _form.c_str());
        return;
    }
    _shown = form;
    _token = form->lifeToken();
    _stage = Stage::kShowingForm;
}

void Preview::openPopUp() {
    _stage = Stage::kDone;
    if (_popUp.empty()) return;
    kx::UIBase* popUp = ui()->popUpFormByName(_popUp, _blur);
    if (!popUp) {
        std::printf("runner: no form \"%s\" in the UI data; no pop-up\n", _popUp.c_str());
        return;
    }
    _shown = popUp;
    _token = popUp->lifeToken();
    _stage = Stage::kShowingPopUp;
}

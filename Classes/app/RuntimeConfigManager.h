#pragma once

#include <string>
#include <utility>

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITypes.h"

namespace qor {

// Fills the framework's registries at boot step 2: the widget class of each
// control type id, the form class of each named form, and the scene of each
// game state. Reached through kx::SingletonT; no state of its own.
class RuntimeConfigManager {
public:
    // The 24 widget creators (the framework's table, ids 0 to 23), then the
    // forms with a class of their own, in the form table's order. A form of
    // the UI data whose name has no row is built plain, from its layout.
    void registerUI();
    // A hook for the game's own widgets; this game has none.
    void registerCustomizeUI();
    // The scene factories of game states 2, 4, 3 and 6, in that order.
    void registerScenes();

    // Registers Form's creator under `name`, as both the form and the element
    // name of the UI manager's custom creators; a later registration under
    // the name replaces it. The creator builds, initialises and auto-releases
    // the form.
    template <class Form>
    void registUIFormCreate(const std::string& name) {
        kx::SingletonT<kx::UIManager>::getInstance()->registerCustomControlCreateFunc(
            name, name, [](kx::CustomControlCreateFuncParameters parameters) -> kx::UIBase* {
                return Form::create(std::move(parameters));
            });
    }
};

}  // namespace qor

#pragma once

#include <utility>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The main form "map" of the map scene: everything it shows and does comes
// from its layout.
class UIFormMainMenu : public kx::CreateSimpleT<UIFormMainMenu, kx::UICustomBase> {
public:
    explicit UIFormMainMenu(kx::CustomControlCreateFuncParameters parameters) {
        initWith(std::move(parameters));
    }
};

}  // namespace qor

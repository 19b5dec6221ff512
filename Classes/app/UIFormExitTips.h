#pragma once

#include <utility>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// A layout-only form class that no form name is registered for, so the UI
// manager never builds it; kept for a layout that may come to use it.
class UIFormExitTips : public kx::CreateSimpleT<UIFormExitTips, kx::UICustomBase> {
public:
    explicit UIFormExitTips(kx::CustomControlCreateFuncParameters parameters) {
        initWith(std::move(parameters));
    }
};

}  // namespace qor

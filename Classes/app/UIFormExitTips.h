#pragma once

#include <utility>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// A form whose behaviour is all in its layout. No form name is registered
// for it, so the UI manager never builds it.
class UIFormExitTips : public kx::CreateSimpleT<UIFormExitTips, kx::UICustomBase> {
public:
    explicit UIFormExitTips(kx::CustomControlCreateFuncParameters parameters) {
        initWith(std::move(parameters));
    }
};

}  // namespace qor

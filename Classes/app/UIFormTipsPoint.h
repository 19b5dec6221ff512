#pragma once

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// Shows the player's high score in its bitmap-font label "tb1". No form
// name is registered for it, so the UI manager never builds it.
class UIFormTipsPoint : public kx::CreateSimpleT<UIFormTipsPoint, kx::UICustomBase> {
public:
    explicit UIFormTipsPoint(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormTipsPoint() override;
};

}  // namespace qor

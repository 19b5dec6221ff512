#pragma once

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The quit confirmation "gameexit": "bt1" ends the director, which closes
// the game. Staying is the layout's own business (its other button's click
// action closes the form).
class UIFormGameExit : public kx::CreateSimpleT<UIFormGameExit, kx::UICustomBase> {
public:
    explicit UIFormGameExit(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormGameExit() override;
};

}  // namespace qor

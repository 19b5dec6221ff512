#pragma once

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The rate-us prompt "rate_us", offered by the game-over form: "bt6" marks
// the player as having rated, saves and asks the platform for the store
// page (the form stays open); "bt7" closes it.
class UIFormRateus : public kx::CreateSimpleT<UIFormRateus, kx::UICustomBase> {
public:
    explicit UIFormRateus(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormRateus() override;
};

}  // namespace qor

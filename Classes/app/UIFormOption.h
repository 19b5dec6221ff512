#pragma once

#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The options form "option": the sound switch (check box "bt3", checked
// while sound is off) and the two legal pages. Its restart button "bt1" is
// wired by the form that opens it.
class UIFormOption : public kx::CreateSimpleT<UIFormOption, kx::UICustomBase> {
public:
    explicit UIFormOption(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormOption() override;

    // Hands an address to the application's URL opener when it is an https
    // one; anything else (an unset address included) is logged and dropped,
    // so a bad setting never sends the player over plain text.
    static void openLegalPage(const std::string& address);
};

}  // namespace qor

#pragma once

#include <functional>
#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace kx {
class UIButton;
class UIEditBox;
}  // namespace kx

namespace qor {

// The nickname form "player_id" of the rank board. Its opener assigns
// `confirmCallBack` after opening it; the callback runs once a valid name
// has been stored and saved.
class UIFormPlayerId : public kx::CreateSimpleT<UIFormPlayerId, kx::UICustomBase> {
public:
    explicit UIFormPlayerId(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormPlayerId() override;

    // Finds "tb1", "bt1" and "bt2" and wires them (run by the constructor).
    void initBase();
    // Shows the rejected-name message under "or6".
    void showError();
    // True when the entered name is 1 to 20 bytes long and holds a byte other
    // than the blank (0x20).
    bool checkNameInappropriate() const;

    std::function<void()> confirmCallBack;

private:
    // "bt2": takes the edit box's text; a refused name shows the message and
    // keeps the form open, an accepted one is stored and saved, then the
    // form closes and the callback runs.
    void confirm();
    // "bt1": fires "BackToCover"; the form's own click action closes it.
    static void goBack();

    kx::UIEditBox* _editBox = nullptr;
    kx::UIButton* _backButton = nullptr;
    kx::UIButton* _confirmButton = nullptr;
    std::string _name;
};

}  // namespace qor

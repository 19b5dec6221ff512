/*
 * Wires the two buttons of the rating prompt, each on its own and only if the layout has it.
 */
#include "app/UIFormRateus.h"

#include <utility>

#include "bridge/CorvanSDK.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

UIFormRateus::UIFormRateus(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    const std::string& form = getFormName();
    if (kx::UIBase* rate = findChildByName(form, "bt6")) {
        rate->setTouchEndCallback([](kx::UIBase*) {
            uiData* player = kx::SingletonT<uiData>::getInstance();
            // The flag is set before the save so that the save includes it, and both precede the
            // store request. It records the tap on the button, not a rating actually given.
            player->IsRatetused = true;
            player->saveUserData();
            CorvanSDK::rateUs();
        });
    }
    if (kx::UIBase* later = findChildByName(form, "bt7")) {
        later->setTouchEndCallback([](kx::UIBase*) {
            kx::SingletonT<kx::UIManager>::getInstance()->removePopUpFormByName("rate_us");
        });
    }
}

UIFormRateus::~UIFormRateus() = default;

}  // namespace qor

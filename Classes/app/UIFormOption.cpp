/*
 * Sets up the options form in its constructor. The stored sound switch goes to the sound manager
 * and from there to the check box, whose later changes go back into the player data. Both legal
 * buttons pass through openLegalPage, which checks the address before the application gets it. A
 * control the layout lacks is skipped.
 */
#include "app/UIFormOption.h"

#include <utility>

#include "app/ServiceAddresses.h"
#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/widgets/UICheckBox.h"

namespace qor {

namespace {
const char* const kTag = "UIFormOption";
constexpr char kHttps[] = "https://";
}  // namespace

UIFormOption::UIFormOption(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    uiData* player = kx::SingletonT<uiData>::getInstance();
    kx::SoundManager* sound = kx::SingletonT<kx::SoundManager>::getInstance();
    // This comes before the check box is set, because the box takes its state from the sound
    // manager and not from the player data.
    sound->setSoundCanPlay(player->UserDefault_IsSoundCanPlay);

    const std::string& form = getFormName();
    if (auto* soundBox = dynamic_cast<kx::UICheckBox*>(findChildByName(form, "bt3"))) {
        // The box shows the stored switch before anyone listens: opening the
        // form must not count as the player touching it (and save).
        soundBox->setCheckedWithoutChangeCallFunc(!sound->isSoundCanPlay());
        // The meaning is inverted here as well: ticking the box passes false to setSoundCanPlay.
        soundBox->onCheckChanged += [](kx::UIBase* box) {
            if (auto* checkBox = dynamic_cast<kx::UICheckBox*>(box))
                kx::SingletonT<uiData>::getInstance()->setSoundCanPlay(!checkBox->isChecked());
        };
    }
    if (kx::UIBase* privacy = findChildByName(form, "bt6"))
        privacy->setTouchEndCallback([](kx::UIBase*) { openLegalPage(ServiceAddresses::privacyPolicy); });
    if (kx::UIBase* terms = findChildByName(form, "bt7"))
        terms->setTouchEndCallback([](kx::UIBase*) { openLegalPage(ServiceAddresses::termsOfUse); });

    CorvanSDK::trackEvent("pauseClick");

    if (kx::UIBase* shown = findChildByName(form, "bt5")) shown->setVisible(true);
    if (kx::UIBase* hidden = findChildByName(form, "bt4")) hidden->setVisible(false);
}

UIFormOption::~UIFormOption() = default;

void UIFormOption::openLegalPage(const std::string& address) {
    if (address.compare(0, sizeof(kHttps) - 1, kHttps) != 0) {
        ENGINE_LOGW(kTag, "legal page not opened: \"%s\" is not an https address", address.c_str());
        return;
    }
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        ENGINE_LOGW(kTag, "legal page not opened: no application");
        return;
    }
    app->openURL(address);
}

}  // namespace qor

#pragma once

// The menu forms over the sample pack, booted through the library's real
// entry (the JVM with the SDK stand-in, the pack's UI data, game actions and
// animations): a scene of the framework's base class with the UI system in
// it, the form classes registered under their form names, fresh player data
// on the boot's own settings file, and touches through the GL view.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiceAddresses.h"
#include "app/UIFormGameExit.h"
#include "app/UIFormOption.h"
#include "app/UIFormPlayerId.h"
#include "app/UIFormRateus.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/RankBoardSystem.h"
#include "tests/support/PackBoot.h"
#include "tests/support/StoredSettings.h"

namespace menus_test {

namespace et = engine::testing;
using kx::UIBase;
using testsupport::recordedJavaCalls;
using testsupport::storedFile;

inline kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
inline uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
inline kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

template <class Form>
void registerForm(const std::string& name) {
    ui()->registerCustomControlCreateFunc(name, name, [](kx::CustomControlCreateFuncParameters p) -> UIBase* {
        return Form::create(std::move(p));
    });
}

class MenuFormsTest : public testsupport::PackBootTest {
protected:
    void SetUp() override {
        PackBootTest::SetUp();
        if (HasFatalFailure()) return;
        bootNineSteps();
        if (HasFatalFailure()) return;
        *player() = uiData();
        RankBoardSystem::destroyInstance();
        sound()->setSoundCanPlay(true);
        savedPrivacy = ServiceAddresses::privacyPolicy;
        savedTerms = ServiceAddresses::termsOfUse;
        ServiceAddresses::privacyPolicy = "https://legal.example.invalid/privacy";
        ServiceAddresses::termsOfUse = "https://legal.example.invalid/terms";
        engine::Application::clearOpenedURLs();
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");

        registerForm<qor::UIFormOption>("option");
        registerForm<qor::UIFormPlayerId>("player_id");
        registerForm<qor::UIFormRateus>("rate_us");
        registerForm<qor::UIFormGameExit>("gameexit");

        scene = kx::BaseScene::create();
        ui()->initUISystem(scene);
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
    }

    void TearDown() override {
        for (const char* name : {"option", "player_id", "rate_us", "gameexit"})
            ui()->registerCustomControlCreateFunc(name, name, nullptr);
        ui()->initUISystem(nullptr);
        ui()->clearRefreshRegistries();
        *player() = uiData();
        RankBoardSystem::destroyInstance();
        sound()->setSoundCanPlay(true);
        ServiceAddresses::privacyPolicy = savedPrivacy;
        ServiceAddresses::termsOfUse = savedTerms;
        engine::Application::clearOpenedURLs();
        expectNoProblems();
        PackBootTest::TearDown();
    }

    // Opens the pop-up and lets its enter action finish.
    template <class Form = UIBase>
    Form* open(const std::string& name) {
        UIBase* form = ui()->popUpFormByName(name, false);
        et::advance(0.5f);
        return dynamic_cast<Form*>(form);
    }

    static UIBase* child(UIBase* form, const std::string& element) {
        return form ? form->findChildByName(form->getFormName(), element) : nullptr;
    }

    // A finger down and up on the middle of the widget's touch area.
    static void tapOn(UIBase* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Rect area = widget->getTouchRectInWorldTransform();
        et::tap(engine::Vec2(area.getMidX(), area.getMidY()));
    }

    std::map<std::string, std::string> stored() const { return storedFile(settings.path()); }

    kx::BaseScene* scene = nullptr;
    std::string savedPrivacy, savedTerms;
};

}  // namespace menus_test

#pragma once

// The board's pop-up forms over the sample pack, booted through the library's
// real entry (the JVM with the SDK stand-in, the pack's UI data, game actions
// and skeletons): a scene of the framework's base class with the UI system in
// it, the form classes registered under their form names (the board opens
// them by name), fresh player data on the boot's own settings file, the
// engine clock fixed at noon of a known day, and touches through the GL view.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/UIFormRateus.h"
#include "board/UIFormFreeHints.h"
#include "board/UIFormLose.h"
#include "engine/base/Clock.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "tests/support/PackBoot.h"
#include "tests/support/StoredSettings.h"

namespace boardforms_test {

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

// Whether any live play of the file loops (the audio engine's own table).
inline bool loopPlaying(const std::string& file) {
    for (const engine::AudioPlayInfo& play : engine::AudioEngine::getPlays())
        if (play.file == file && play.loop) return true;
    return false;
}

class BoardFormsTest : public testsupport::PackBootTest {
protected:
    static constexpr const char* kForms[] = {"lose", "lose_new", "free_hints", "rate_us"};
    // 2026-03-14 12:00 UTC: noon, so the local date is that day in any zone
    // a test machine is likely to use.
    static constexpr int64_t kNoon = 1773489600LL * 1000000LL;

    void SetUp() override {
        PackBootTest::SetUp();
        if (HasFatalFailure()) return;
        bootNineSteps();
        if (HasFatalFailure()) return;
        engine::Clock::setFixed(kNoon);
        *player() = uiData();
        sound()->setSoundCanPlay(true);
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");

        registerForm<qor::UIFormLose>("lose");
        registerForm<qor::UIFormLoseNew>("lose_new");
        registerForm<qor::UIFormFreeHints>("free_hints");
        registerForm<qor::UIFormRateus>("rate_us");

        scene = kx::BaseScene::create();
        ui()->initUISystem(scene);
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
    }

    void TearDown() override {
        for (const char* name : kForms) ui()->registerCustomControlCreateFunc(name, name, nullptr);
        ui()->initUISystem(nullptr);
        ui()->clearRefreshRegistries();
        sound()->setAllSoundStop();
        *player() = uiData();
        CorvanSDK::onRewardAdResultCallback = nullptr;
        engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL);
        engine::Clock::useSystem();
        expectNoProblems();
        PackBootTest::TearDown();
    }

    // Opens the pop-up as the board does: by name, its enter action running.
    template <class Form>
    Form* open(const std::string& name) {
        return dynamic_cast<Form*>(ui()->popUpFormByName(name, false));
    }

    static UIBase* child(UIBase* form, const std::string& element) {
        return form ? form->findChildByName(form->getFormName(), element) : nullptr;
    }
    static bool shown(UIBase* form, const std::string& element) {
        UIBase* widget = child(form, element);
        return widget && widget->isVisible();
    }

    // A finger down and up on the middle of the widget's touch area.
    static void tapOn(UIBase* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Rect area = widget->getTouchRectInWorldTransform();
        et::tap(engine::Vec2(area.getMidX(), area.getMidY()));
    }

    std::map<std::string, std::string> stored() const { return storedFile(settings.path()); }

    kx::BaseScene* scene = nullptr;
};

}  // namespace boardforms_test

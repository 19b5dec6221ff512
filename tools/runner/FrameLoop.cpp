#include "FrameLoop.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Clock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace {

namespace et = engine::testing;

std::string frameLine(long frame, const std::string& what) {
    return "frame " + std::to_string(frame) + ": " + what;
}

void inject(const ScriptedTouch& touch) {
    switch (touch.kind) {
        case ScriptedTouch::Kind::Down:
            et::touchDown(touch.point);
            break;
        case ScriptedTouch::Kind::Move:
            et::touchMove(touch.point);
            break;
        case ScriptedTouch::Kind::Up:
            et::touchUp(touch.point);
            break;
        case ScriptedTouch::Kind::Tap:
            et::tap(touch.point);
            break;
    }
}

// The top pop-up form by identity: a form closed and opened again under the
// same name is a change too. The token's owner stays comparable after the
// form is gone, so a new form at a freed address never passes for the old.
class TopPopUpWatch {
public:
    // The line for a change since the last call, or "".
    std::string check() {
        kx::UIBase* top = kx::SingletonT<kx::UIManager>::getInstance()->getTopPopUpForm();
        std::weak_ptr<void> token = top ? top->lifeToken() : std::weak_ptr<void>();
        const bool same = top ? _hadTop && !token.owner_before(_top) && !_top.owner_before(token) : !_hadTop;
        if (same) return "";
        _top = token;
        _hadTop = top != nullptr;
        return top ? "top pop-up " + top->getFormName() : "top pop-up none";
    }

private:
    std::weak_ptr<void> _top;
    bool _hadTop = false;
};

}  // namespace

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "(none)";
    const char* mangled = typeid(*scene).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string describeClock() {
    const int64_t micros = engine::Clock::nowMicroseconds();
    const engine::LocalDate d = engine::Clock::localDate();
    char text[96];
    if (micros % 1000000 == 0)
        std::snprintf(text, sizeof text, "%" PRId64 " s", micros / 1000000);
    else
        std::snprintf(text, sizeof text, "%.6f s", static_cast<double>(micros) / 1e6);
    char date[64];
    std::snprintf(date, sizeof date, " since the epoch, local %04d-%02d-%02d %02d:%02d:%02d", d.year, d.month,
                  d.day, d.hour, d.minute, d.second);
    return std::string(text) + date;
}

FrameLoopResult runFrameLoop(const FramePlan& plan, const std::function<bool(long frame)>& afterFrame,
                             const std::function<void(const std::string&)>& print) {
    engine::Director* director = engine::Director::getInstance();
    FrameLoopResult result;
    TopPopUpWatch popUps;
    std::string lastScene;
    // Frame time summed in seconds, so the clock drifts by no rounding of
    // the 1/60 s steps however long the run.
    double elapsed = 0;
    for (long frame = 0; frame < plan.frames; ++frame) {
        engine::Application* app = engine::Application::getInstance();
        if (frame == plan.backgroundAt) {
            print(frameLine(frame, "to the background"));
            if (app) app->enterBackground();
        }
        if (frame == plan.foregroundAt) {
            print(frameLine(frame, "back to the foreground"));
            if (app) app->enterForeground();
        }
        for (long at : plan.backAt) {
            if (at != frame) continue;
            print(frameLine(frame, "back key released"));
            et::keyRelease(engine::EventKeyboard::KEY_BACK);
        }
        for (const ScriptedTouch& touch : plan.touches)
            if (touch.frame == frame) inject(touch);

        if (plan.fixedClock)
            engine::Clock::setFixed(plan.clockSeconds * 1000000 + std::llround(elapsed * 1e6));
        const double dt = director->getAnimationInterval();
        director->mainLoop(static_cast<float>(dt));
        elapsed += dt;
        ++result.framesRun;
        if (director->isEnded()) {
            print("director ended");
            result.directorEnded = true;
            break;
        }

        const std::string name = sceneName(director->getRunningScene());
        if (name != lastScene) {
            print(frameLine(frame, "scene " + name));
            lastScene = name;
        }
        if (afterFrame && !afterFrame(frame)) break;
        const std::string popUp = popUps.check();
        if (!popUp.empty()) print(frameLine(frame, popUp));
    }
    // The clock reads the end of the last frame run.
    if (plan.fixedClock) engine::Clock::setFixed(plan.clockSeconds * 1000000 + std::llround(elapsed * 1e6));
    return result;
}

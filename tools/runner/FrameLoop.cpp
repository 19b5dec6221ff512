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
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITeachLayerBase.h"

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

// The tutorial manager's progress, read between frames: a line for each
// step entered since the last reading, and one when the tutorial read last
// time is over. A run is known by its overlay, so a tutorial that ends and
// another that starts between two readings give both lines.
class TeachWatch {
public:
    void check(long frame, const std::function<void(const std::string&)>& print) {
        kx::TeachManager* manager = kx::SingletonT<kx::TeachManager>::getInstance();
        const int teach = manager->getTeachIndex(), step = manager->getStepIndex();
        kx::UITeachLayerBase* layer = teach >= 0 ? manager->getTeachLayer() : nullptr;
        std::weak_ptr<void> token = layer ? layer->lifeToken() : std::weak_ptr<void>();
        const bool sameRun = layer && _running && !token.owner_before(_layer) && !_layer.owner_before(token);
        if (_running && !sameRun) {
            print(frameLine(frame, "teach end"));
            _running = false;
        }
        if (!layer) return;
        if (sameRun && step == _step) return;
        _running = true;
        _layer = token;
        _step = step;
        const int type =
            kx::SingletonT<kx::TeachDataManager>::getInstance()->getTeachDataSourceTypeByIndex(teach, step);
        print(frameLine(frame, "teach " + std::to_string(teach) + " step " + std::to_string(step) +
                                   " (type " + std::to_string(type) + ")"));
    }

private:
    bool _running = false;  // a tutorial was running at the last reading
    std::weak_ptr<void> _layer;
    int _step = -1;
};

void startTeach(long frame, int teach, const std::function<void(const std::string&)>& print) {
    kx::TeachManager* manager = kx::SingletonT<kx::TeachManager>::getInstance();
    const std::string refusal = manager->getStartRefusal(teach);
    if (!manager->runTeachByIndex(teach))
        print(frameLine(frame, "teach " + std::to_string(teach) + " not started: " + refusal));
}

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
    TeachWatch teaches;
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
        for (const TeachStart& start : plan.teaches) {
            if (start.frame != frame) continue;
            startTeach(frame, start.teach, print);
            teaches.check(frame, print);
        }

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
        teaches.check(frame, print);
    }
    // The clock reads the end of the last frame run.
    if (plan.fixedClock) engine::Clock::setFixed(plan.clockSeconds * 1000000 + std::llround(elapsed * 1e6));
    return result;
}

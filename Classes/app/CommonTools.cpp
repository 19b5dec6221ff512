#include "app/CommonTools.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/ui/UIManager.h"
// The game's player data holds the vibration switch; these helpers are the game's.
#include "playerdata/uiData.h"

namespace {

constexpr const char* kTag = "CommonTools";
constexpr int kTopZOrder = INT_MAX;

kx::ExtendParticleDataManager* particles() {
    return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
}

// Where a shaken node belongs and how far its shake has come.
struct ShakeState {
    engine::Vec2 home;
    float scaleX = 1.0f, scaleY = 1.0f;
    double elapsed = 0.0;  // the sum of the step deltas, the first delay included
};

// The shake under way on each node: a second shake of the node takes its
// home from here instead of from the displaced position. The schedule's
// callback owns the state; the entry only watches it and the node.
struct ShakeEntry {
    std::weak_ptr<void> node;
    std::weak_ptr<ShakeState> state;
};
std::map<engine::Node*, ShakeEntry>& shakes() {
    static std::map<engine::Node*, ShakeEntry> entries;
    return entries;
}

void pruneShakes() {
    auto& entries = shakes();
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.node.expired() || it->second.state.expired() ? entries.erase(it) : std::next(it);
}

}  // namespace

std::deque<std::string> CommonTools::formNameStack;

void CommonTools::shakeNode(engine::Node* node, float duration, float delay, float interval, float strength) {
    if (!node) return;
    pruneShakes();
    auto state = std::make_shared<ShakeState>();
    auto running = shakes().find(node);
    std::shared_ptr<ShakeState> previous =
        running != shakes().end() && node->isScheduled(kShakeKey) ? running->second.state.lock() : nullptr;
    if (previous) {
        *state = *previous;
        state->elapsed = 0.0;
    } else {
        state->home = node->getPosition();
        state->scaleX = node->getScaleX();
        state->scaleY = node->getScaleY();
    }
    shakes()[node] = ShakeEntry{node->lifeToken(), state};

    // A strength below 1/3 would make a modulus of 0.
    const unsigned int spanX = static_cast<unsigned int>(std::max(1, static_cast<int>(3.0f * strength)));
    const unsigned int spanY = static_cast<unsigned int>(std::max(1, static_cast<int>(4.0f * strength)));
    const double end = static_cast<double>(duration) + static_cast<double>(delay);
    node->schedule(
        [node, state, spanX, spanY, end](float dt) {
            state->elapsed += dt;
            if (state->elapsed + engine::kTimeEpsilon >= end) {
                // Unscheduling drops this callback: keep what it needs first.
                engine::Node* shaken = node;
                const std::shared_ptr<ShakeState> done = state;
                shaken->unschedule(kShakeKey);
                shaken->setPosition(done->home);
                shaken->setScale(done->scaleX, done->scaleY);
                return;
            }
            std::mt19937& random = engine::randomEngine();
            random();  // one draw is dropped
            int dx = static_cast<int>(random() % spanX) + 1;
            int dy = static_cast<int>(random() % spanY) + 1;
            if (random() % 2 == 1) {
                dx = -dx;
                if (random() % 2 == 1) dy = -dy;
            }
            node->setPosition(state->home + engine::Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        },
        interval, engine::kRepeatForever, delay, kShakeKey);
}

void CommonTools::vibrate(float seconds) {
    if (kx::SingletonT<uiData>::getInstance()->IsVibrateOpen) engine::Device::vibrate(seconds);
}

std::string CommonTools::toMultiString(const std::string& key) {
    return kx::SingletonT<kx::MultiLanguageManager>::getInstance()->getString(key, 1, true);
}

void CommonTools::delayTimeDo(engine::Node* node, float seconds, std::function<void()> callback) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                             engine::CallFunc::create(std::move(callback))));
}

void CommonTools::runAction(engine::Node* node, int actionId) {
    kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(node, actionId, -1);
}

void CommonTools::removePopUp(const std::string& formName) {
    kx::SingletonT<kx::UIManager>::getInstance()->removePopUpFormByName(formName);
}

void CommonTools::showNetLoading(const std::string&) {}

void CommonTools::removeNetLoading() {}

bool CommonTools::hasNetLoading() { return false; }

void CommonTools::login(std::function<void()>, std::function<void()>) {}

void CommonTools::popBubble(engine::Node* control, int actionId) {
    if (!control) return;
    if (engine::FiniteTimeAction* action =
            kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->getGameActionBy(actionId))
        control->runAction(action);
    else
        control->setVisible(true);
}

std::string CommonTools::subNickName(const std::string& name) {
    if (name.size() <= kNickNameBytes) return name;
    // Back off from byte 9 to the start of the character it falls in; a
    // UTF-8 character has at most three continuation bytes, so more than
    // that is no UTF-8 and is cut where it is.
    size_t cut = kNickNameBytes;
    const auto continuation = [&](size_t i) { return (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80; };
    while (cut > 0 && kNickNameBytes - cut < 3 && continuation(cut)) --cut;
    if (continuation(cut)) cut = kNickNameBytes;
    return name.substr(0, cut) + "...";
}

engine::Layer* CommonTools::addScreenTouchParticle(engine::Node* node, engine::EventDispatcher* dispatcher) {
    if (!node) return nullptr;
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(engine::Vec2::ZERO);
    node->addChild(layer, kTopZOrder);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The listener goes with the layer, so the layer outlives every call.
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event*) {
        if (engine::Node* group =
                particles()->createParticleGroupByName("click_click", layer->convertTouchToNodeSpace(touch)))
            layer->addChild(group);
        return true;
    };
    (dispatcher ? dispatcher : layer->getEventDispatcher())
        ->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

void CommonTools::coinFly(engine::Node* parent, float delay, const engine::Vec2& from, const engine::Vec2& to,
                          const engine::Vec2& offset, float duration, std::function<void()> done) {
    if (!parent) {
        ENGINE_LOGW(kTag, "coin flight without a parent: nothing flies");
        return;
    }
    const engine::Vec2 start = from + offset;
    const engine::Vec2 target = to + offset;
    const float x = start.x + (target.x - start.x) * engine::random01();
    const float y = start.y + (target.y - start.y) * engine::random01();
    engine::Node* coin = particles()->createParticleGroupByName("coin_rotate_01");
    // Without its group the flight still takes its time on an empty node,
    // so whoever waits for `done` gets it.
    if (!coin) coin = engine::Node::create();
    coin->setPosition(start);
    coin->setVisible(false);
    parent->addChild(coin, kTopZOrder);
    auto land = [to, done = std::move(done)](engine::Node* flyer) {
        const std::function<void()> finished = done;  // the flyer's removal stops this action
        kx::SingletonT<kx::SoundManager>::getInstance()->playSound("sounds/coin_get.mp3", false, 1.0f);
        if (engine::Node* at = flyer->getParent())
            if (engine::Node* burst = particles()->createParticleGroupByName("coin_get", to))
                at->addChild(burst, kTopZOrder);
        flyer->removeFromParent();
        if (finished) finished();
    };
    coin->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(), engine::DelayTime::create(0.3f),
        engine::BezierTo::create(duration, start, engine::Vec2(x, y), to), engine::CallFuncN::create(land)));
}

#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/base/SingletonT.h"

namespace kx {
class AniPlayer;
class UIBase;
struct AnimationID;
}  // namespace kx

namespace engine {
class EventDispatcher;
class Layer;
class Node;
}  // namespace engine

// Small UI and effect helpers of the game: screen shake, language strings,
// delayed calls, game actions and pop-ups by name, the screen tap particle,
// the coin flight, and a few that nothing in this game calls (the net and
// login stubs, bubbles, nickname cuts). Static functions only; main thread.
class CommonTools {
public:
    CommonTools() = delete;

    // Form names; emptied by the scene switch with a transition, otherwise
    // neither filled nor read by this game.
    static std::deque<std::string> formNameStack;

    // Builds the scene of the game state (kx::GameStateManager) and has the
    // director replace the running scene with it: wrapped in the transition
    // T (the engine's fade or its plain transition scene) of that many
    // seconds when `seconds` > 0, which also empties formNameStack; as it is
    // otherwise. Returns the new scene; null, with nothing changed, when the
    // state has no scene.
    template <class T>
    static engine::Scene* replaceScene(int gameState, float seconds) {
        engine::Scene* scene = kx::SingletonT<kx::GameStateManager>::getInstance()->getScene(gameState);
        if (!scene) return nullptr;
        engine::Director* director = engine::Director::getInstance();
        if (seconds > 0) {
            formNameStack.clear();
            engine::Scene* transition = T::create(seconds, scene);
            director->replaceScene(transition ? transition : scene);
        } else {
            director->replaceScene(scene);
        }
        return scene;
    }

    // Shakes the node about its position: every `interval` seconds (0: every
    // frame) after a first `delay`, a random offset of 1 to 3 x strength
    // points across and 1 to 4 x strength points up, with x negative in half
    // the steps and y negative in half of those; at `duration + delay` the
    // node gets its position and scale back. A shake started while one runs
    // keeps the first one's home and starts its time afresh. Draws come from
    // the engine's shared generator (engine::seedRandom makes them repeat); a
    // strength below 1/3 still moves by at least one point. Null does nothing.
    static void shakeNode(engine::Node* node, float duration, float delay, float interval, float strength);
    // The schedule key of the shake on its node.
    static constexpr const char* kShakeKey = "updateShake";

    // Vibrates the device for that many seconds while the player's vibration
    // switch ("IsVibrateOpen") is on; nothing otherwise.
    static void vibrate(float seconds);

    // The key's text in the current language (interpretation type 1, every
    // type searched); the key itself when it has no text.
    static std::string toMultiString(const std::string& key);

    // Runs on the node a delay of `seconds`, then the callback. Null does nothing.
    static void delayTimeDo(engine::Node* node, float seconds, std::function<void()> callback);
    // Runs the game action on the node, untagged.
    static void runAction(engine::Node* node, int actionId);
    // Closes the pop-up form of that name.
    static void removePopUp(const std::string& formName);

    // The net-loading and login hooks: nothing behind them in this game.
    static void showNetLoading(const std::string& text);
    static void removeNetLoading();
    static bool hasNetLoading();
    static void login(std::function<void()> success, std::function<void()> failure);

    // Runs a copy of the game action on the control when the id builds one,
    // else makes the control visible. Null does nothing.
    static void popBubble(engine::Node* control, int actionId);

    // A name of more than 9 bytes becomes its longest head of whole UTF-8
    // characters within 9 bytes, followed by "..."; shorter names come back
    // as they are. (On ASCII this is the first 9 bytes.)
    static std::string subNickName(const std::string& name);
    static constexpr size_t kNickNameBytes = 9;

    // Puts a full-screen layer over the node (z 2147483647) whose listener,
    // at every touch start, adds the particle group "click_click" at the
    // touch; the touch is not swallowed. No group (no runtime, no record):
    // nothing is added. `dispatcher` null: the layer's own. Returns the
    // layer, or null for a null node.
    static engine::Layer* addScreenTouchParticle(engine::Node* node, engine::EventDispatcher* dispatcher);

    // The same layer and listener, but each touch start adds the skeletal
    // effect "click" playing "spot" once at the touch; each effect leaves its
    // layer in the frame after its animation completes. Without the "click"
    // skeleton nothing is added.
    static engine::Layer* addScreenTouchSpineEffect(engine::Node* node, engine::EventDispatcher* dispatcher);
    static constexpr const char* kTouchEffectSkeleton = "click";
    static constexpr const char* kTouchEffectAnimation = "spot";

    // A player of the animation whose pictures follow the current language
    // (the language manager's path mapping, the language tag as the skin);
    // null when the animation has no files.
    static kx::AniPlayer* createAniPlayer(const kx::AnimationID& id);

    // The player of an animation box; null for any other control, for a box
    // without a player and for null.
    static kx::AniPlayer* getAnimation(kx::UIBase* control);
    // Switches an animation box's player to the id when its class and action
    // are both 0 or more; the player, or null when nothing was switched.
    static kx::AniPlayer* changeAnimation(kx::UIBase* control, const kx::AnimationID& id);
    // Switches an animation box's player to another action of its animation
    // (forced, from its start); the player or null.
    static kx::AniPlayer* changeAniAction(kx::UIBase* control, int actionId);
    // Shows and enables the button's user touch together, or hides and
    // disables it. Null does nothing.
    static void setBtnEnable(kx::UIBase* button, bool enable);

    // Flies a coin from `from` + `offset` to `to` over a Bezier curve through
    // a random point between the two: after `delay` the coin group
    // "coin_rotate_01" (z 2147483647 in `parent`) shows, waits 0.3 s and flies
    // for `duration`; then the sound "sounds/coin_get.mp3" plays, the group
    // "coin_get" bursts at `to`, the coin leaves and `done` is called (when
    // set). Without the coin group the same times pass on an empty stand-in
    // node, so `done` still comes. Null parent does nothing.
    static void coinFly(engine::Node* parent, float delay, const engine::Vec2& from, const engine::Vec2& to,
                        const engine::Vec2& offset, float duration, std::function<void()> done);
};

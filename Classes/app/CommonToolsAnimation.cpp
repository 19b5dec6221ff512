// The common helpers that show editor animations: the player with the
// language hook and the screen tap effect.
#include <climits>

#include "app/CommonTools.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"

engine::Layer* CommonTools::addScreenTouchSpineEffect(engine::Node* node,
                                                      engine::EventDispatcher* dispatcher) {
    if (!node) return nullptr;
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(engine::Vec2::ZERO);
    node->addChild(layer, INT_MAX);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The listener goes with the layer, so the layer outlives every call.
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event*) {
        kx::Spine* effect = kx::Spine::create(kTouchEffectSkeleton, "");
        if (!effect) return true;
        effect->setAnimation(0, kTouchEffectAnimation, false);
        effect->setPosition(layer->convertTouchToNodeSpace(touch));
        // Deferred: the effect leaves at the start of the next frame, outside
        // the runtime's dispatch (and not at all if it is gone by then).
        effect->setCompleteListener([effect](kx::Spine::TrackEntry*) { effect->removeFromParent(); });
        layer->addChild(effect);
        return true;
    };
    (dispatcher ? dispatcher : layer->getEventDispatcher())
        ->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

kx::AniPlayer* CommonTools::createAniPlayer(const kx::AnimationID& id) {
    kx::AniPlayer* player = kx::AniPlayer::create(id);
    if (!player) return nullptr;
    kx::MultiLanguageManager* languages = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    player->setCheckI18nFunc(
        [languages](const std::string& path) { return languages->getCurrentLanguageFontPath(path); },
        languages->getCurrentLanguageTag());
    return player;
}

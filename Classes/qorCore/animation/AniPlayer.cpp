/*
 * Wraps a clip or skeletal player in one scene node and forwards calls to it. The create overloads
 * build a player through BaseAniPlayer's factory and pass it to adopt, which records it in _player
 * and makes it a child. resetAnimation then either hands the new id to that player or swaps the
 * player for one of the other kind. Functions, listeners and blend settings are stored by the
 * player, not here, so a setter called while _player is null has no lasting effect.
 */
#include "qorCore/animation/AniPlayer.h"

#include <utility>

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/animation/SpineAniPlayer.h"

namespace kx {

AniPlayer::~AniPlayer() = default;

AniPlayer* AniPlayer::create(BaseAniPlayer* player) {
    if (!player) return nullptr;
    AniPlayer* node = CreateSimpleT<AniPlayer, engine::Node>::create();
    if (!node) return nullptr;
    node->adopt(player);
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    return node;
}

AniPlayer* AniPlayer::create(const AnimationID& id) { return create(BaseAniPlayer::create(id)); }

AniPlayer* AniPlayer::create(int classId, int action, int sequence, bool selfUpdate, AniPlayState state,
                             AniPlayType type) {
    return create(BaseAniPlayer::create(classId, action, sequence, selfUpdate, state, type));
}

AniPlayer* AniPlayer::create(std::string stem, int action, int sequence, bool selfUpdate, AniPlayState state,
                             AniPlayType type) {
    return create(BaseAniPlayer::create(std::move(stem), action, sequence, selfUpdate, state, type));
}

// Does not detach an earlier player, so callers must have dealt with that one first. A null player
// is accepted and leaves the facade without one.
void AniPlayer::adopt(BaseAniPlayer* player) {
    _player = player;
    if (player) addChild(player);
}

AniPlayer* AniPlayer::clone(bool /*withState*/) const {
    if (!_player) return nullptr;
    // The player is always cloned with false, whatever withState says. Position, colour and
    // visibility of this node are not carried over either.
    AniPlayer* copy = create(_player->clone(false));
    if (!copy) return nullptr;
    copy->setScaleX(getScaleX());
    copy->setScaleY(getScaleY());
    copy->setRotation(getRotation());
    return copy;
}

void AniPlayer::resetAnimation(const AnimationID& id) {
    if (!_player) {
        adopt(BaseAniPlayer::create(id));
        return;
    }
    if (BaseAniPlayer::getPlayerType(id) == _player->getPlayerType()) {
        _player->resetAnimation(id);
        return;
    }
    // The queued removal holds the old player: the facade may be gone by the
    // next frame, and the player with it otherwise.
    engine::RefPtr<BaseAniPlayer> old(_player);
    // Removal waits for the scheduler, so without hiding, the old and new players could be drawn
    // together.
    old->setVisible(false);
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [old] { old->removeFromParent(); });
    _player = nullptr;
    // The new player gets only the id: a play-over function, event listener or blend given to the
    // old one must be set again.
    adopt(BaseAniPlayer::create(id));
}

void AniPlayer::setCheckI18nFunc(I18nImageFunc func, const std::string& name) {
    if (_player) _player->setI18nFunc(std::move(func), name);
}

int AniPlayer::getPlayerType() const {
    return _player ? _player->getPlayerType() : BaseAniPlayer::kPlayerNone;
}

void AniPlayer::setPlayOverFunction(AniPlayOverFunc func) {
    if (_player) _player->setPlayOverFunction(std::move(func));
}

void AniPlayer::setEventNameListener(AniEventNameFunc listener) {
    if (_player) _player->setEventNameListener(std::move(listener));
}

void AniPlayer::setCustomBlendFunc(const engine::BlendFunc& blend) {
    if (_player) _player->setCustomBlendFunc(blend);
}

void AniPlayer::update(float dt) {
    if (_player) _player->update(dt);
}

engine::Color3B AniPlayer::getColor() const {
    if (!_player) return engine::Color3B::WHITE;
    // The skeletal player's colour is its skeleton's, which the engine's
    // non-virtual getColor cannot reach through the base.
    if (_player->getPlayerType() == BaseAniPlayer::kPlayerSkeletal)
        return static_cast<const SpineAniPlayer*>(_player)->getColor();
    return _player->getColor();
}

void AniPlayer::setColor(const engine::Color3B& color) {
    if (_player) _player->setColor(color);
}

}  // namespace kx

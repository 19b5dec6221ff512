/*
 * Keeps the mirror and self-update flags that animation players share, flagging sprites for
 * rebuild and switching the node's scheduled update.
 */
#include "qorCore/animation/BaseAniPlayer.h"

namespace kx {

BaseAniPlayer::~BaseAniPlayer() = default;

void BaseAniPlayer::setFlippedX(bool flipped) {
    if (flipped == _flippedX) return;
    _flippedX = flipped;
    _dirty = true;
}

void BaseAniPlayer::setSelfUpdate(bool selfUpdate) {
    _selfUpdate = selfUpdate;
    if (selfUpdate)
        scheduleUpdate();
    else
        unscheduleUpdate();
}

}  // namespace kx

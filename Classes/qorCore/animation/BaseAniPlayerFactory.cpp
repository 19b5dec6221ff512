// The factory of BaseAniPlayer: which player an animation's files call for.
#include "engine/platform/FileUtils.h"
#include "qorCore/animation/BaseAniPlayer.h"
#include "qorCore/animation/ClipAniPlayer.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SceneCommonDataManager.h"

namespace kx {

namespace {

const std::string& stemOfClass(int classId) {
    return SingletonT<SceneCommonDataManager>::getInstance()->getAniFileNameByClassID(classId);
}

}  // namespace

// The clip pattern is tested first, so a stem that has both files gets the clip player. The answer
// is not kept: each call asks the file system again, and a create call runs this test once before
// it makes a player.
int BaseAniPlayer::getPlayerTypeOfStem(const std::string& stem) {
    GlobleConfig* config = SingletonT<GlobleConfig>::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Paths are built as strings: a long stem cannot overrun anything.
    if (files->isFileExist(GlobleConfig::format(config->clipAnimationPattern, stem))) return kPlayerClip;
    if (files->isFileExist(GlobleConfig::format(config->skeletalActionPattern, stem))) return kPlayerSkeletal;
    return kPlayerNone;
}

int BaseAniPlayer::getPlayerType(const AnimationID& id) {
    return getPlayerTypeOfStem(stemOfClass(id.classId));
}

BaseAniPlayer* BaseAniPlayer::create(const AnimationID& id) {
    return create(id.classId, id.actionId, id.sequenceId, id.selfUpdate, id.playState, id.playType);
}

// The stem serves only to choose the kind. The chosen player receives the class id and finds its
// own data, so the file can exist and the result still be null, as when ClipAniPlayer::create gets
// no animation data.
BaseAniPlayer* BaseAniPlayer::create(int classId, int action, int sequence, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    switch (getPlayerTypeOfStem(stemOfClass(classId))) {
        case kPlayerClip:
            return ClipAniPlayer::create(classId, action, sequence, selfUpdate, state, type);
        case kPlayerSkeletal:
            return SpineAniPlayer::create(classId, action, sequence, selfUpdate, state, type);
        default:
            return nullptr;
    }
}

// For callers that hold a file stem instead of a class id; ClipAniPlayer::create then asks the
// scene data which class id belongs to it.
BaseAniPlayer* BaseAniPlayer::create(std::string stem, int action, int sequence, bool selfUpdate,
                                     AniPlayState state, AniPlayType type) {
    switch (getPlayerTypeOfStem(stem)) {
        case kPlayerClip:
            return ClipAniPlayer::create(stem, action, sequence, selfUpdate, state, type);
        case kPlayerSkeletal:
            return SpineAniPlayer::create(stem, action, sequence, selfUpdate, state, type);
        // kPlayerNone ends here, so callers must test the result for null.
        default:
            return nullptr;
    }
}

}  // namespace kx

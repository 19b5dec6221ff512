/*
 * Builds an animation player from three neighbouring block values of a widget, resolving the UI
 * animation id to a file stem through the UI manager and, on request, hooking the player to the
 * current language.
 */
#include "qorCore/widgets/BlockAnimation.h"

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

AniPlayer* createBlockAniPlayer(const UIBase* widget, int idType, bool followLanguage, int actionOffset) {
    if (!widget) return nullptr;
    const int uiAniId = widget->getBlockData(idType);
    int action = widget->getBlockData(idType + 1);
    const int sequence = widget->getBlockData(idType + 2);
    if (uiAniId < 0 || action < 0) return nullptr;
    // Added after the check for negatives, so an offset cannot turn an unset action of -1 into a
    // valid one.
    action += actionOffset;
    const std::string& stem = SingletonT<UIManager>::getInstance()->getAniFileNameByUIAniID(uiAniId);
    AniPlayer* player =
        sequence == -1
            ? AniPlayer::create(stem, action, 0, true, AniPlayStateLoop, AniPlayTypeForward)
            : AniPlayer::create(stem, action, sequence, true, AniPlayStateFrozen, AniPlayTypeForward);
    if (player && followLanguage) {
        MultiLanguageManager* languages = SingletonT<MultiLanguageManager>::getInstance();
        // The path function asks for the current language whenever it is called, whereas the tag
        // is read once, here.
        player->setCheckI18nFunc(
            [languages](const std::string& path) { return languages->getCurrentLanguageFontPath(path); },
            languages->getCurrentLanguageTag());
    }
    return player;
}

}  // namespace kx

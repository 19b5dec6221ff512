#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qorCore/animation/AnimationID.h"
#include "qorCore/animation/BaseAniPlayer.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

namespace kx {

class AniPlayer;

// Control type 0: one editor animation in its block, played through the
// player facade (clip or skeletal, whichever files exist), with up to three
// animation ids from the block (main, second, third), an optional coloured
// mask behind it and an optional tap or modal touch area. The push button
// and the check-box groups are built on it and skip the slots only a
// stand-alone box reads (3 to 8).
//
// Slots: 0 anchor type, 1 enter action, 2 out action, 3 mask colour
// 0xAARRGGBB (uint; 0 no mask), 4 touch mode (0 none, 1 tap area, 2 modal),
// 5 the modal box's action when a touch ends outside (negative: none),
// 6 play mode, 7 whole-screen mask when 1 (a record of fewer than 8 values
// always gets one), 8 language pictures when 1 (optional).
//
// The anchor type moves the box's origin to that point of its block; the
// player stays at the block's centre and the mask keeps covering the block.
// Form ready with adapt mode 1-3 places the box at the same anchor point of
// the scaled block, the mask sized to it.
class UIAniBox : public CreateSimpleT<UIAniBox, UIBase> {
public:
    enum EditorAniID : int32_t { kMainAni = 0, kSecondAni = 1, kThirdAni = 2 };
    enum BoxTouchMode : int32_t { kTouchNone = 0, kTouchTapArea = 1, kTouchModal = 2 };
    // 0 loop (a frozen frame of the block stays frozen); 1 once, stopping on
    // the last frame; 2 once, then the second animation loops; 3 once, then
    // the second animation plays once.
    enum PlayMode : int32_t {
        kPlayLoop = 0,
        kPlayOnce = 1,
        kPlayThenLoopSecond = 2,
        kPlayThenOnceSecond = 3
    };
    static constexpr const char* kWhiteTextureKey = "/qor_4x4_white_image";
    // The whole-screen mask, and a mask on a side as long as the screen, is
    // scaled this much, so it covers any screen wherever the box sits.
    static constexpr float kMaskFullScale = 10000.0f;

    UIAniBox(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UIAniBox() override;

    // The block-driven set-up (animations, ids, z order, placement, hidden
    // flag) from UI data indexes, without a record; names stay unset.
    void initWith(int32_t formIndex, int32_t controlIndex);

    // Back to the main animation and action from its first frame, then the
    // play mode again. Nothing without a player.
    void reset();
    // Without a player: makes one when the id names a class and an action
    // (>= 0). With one: switches it to the id. Otherwise nothing.
    void setAnimationID(const AnimationID& id);
    // The id of that stem's class (-1 when the scene data does not know it).
    void setAnimationID(const std::string& stem, int32_t action, int32_t sequence, bool selfUpdate,
                        AniPlayState state);
    // Plays the stored id with `state`; for state 1 the play-over function
    // goes onto the player in the next frame (while the box lives): an
    // animation ending within that frame calls nothing. Nothing without a
    // player.
    void setAnimationIDByEditorAniID(EditorAniID which, AniPlayState state, AniPlayOverFunc playOver);
    // Class and action -1 for a value outside 0-2.
    AnimationID getAnimationIdByEditorAniId(EditorAniID which) const;
    // Applies the play mode to the player (nothing without one).
    void setAniplayerPlayerState();
    // Scales the player (the box's own for null) so its collision box fills
    // the content size; returns the x scale. 1, scaling nothing, without a
    // player or for an empty collision box.
    float resizeAniplayerByCollisionBox(AniPlayer* player);

    AniPlayer* getAniPlayer() const { return _player; }
    engine::Sprite* getMask() const { return _mask; }
    int32_t getPlayMode() const { return _playMode; }
    void setPlayMode(int32_t mode) { _playMode = mode; }
    int32_t getBoxTouchMode() const { return _boxTouchMode; }
    int32_t getOutsideActionID() const { return _outsideActionId; }
    bool isWholeScreenMask() const { return _wholeScreenMask; }
    bool isLanguagePictures() const { return _languagePictures; }
    bool isRestartWhenShown() const { return _restartWhenShown; }
    void setRestartWhenShown(bool restart) { _restartWhenShown = restart; }

    // The player takes the value; showing restarts its initial action while
    // restart-when-shown is set; then the box takes it.
    void setVisible(bool visible) override;
    void onFormReadyLogic() override;
    engine::GLProgramState* getBaseGLProgramState() const override;
    void setAnchorType(UIAnchorType type) override;

protected:
    UIAniBox() = default;
    // The construction of a box and of the widgets built on it: `full` reads
    // the stand-alone box's slots 3 to 8 (mask, touch, play mode, language).
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record, bool full);
    // The player's language hook: picture names through the current
    // language's font table, the language tag as the skin.
    void installLanguageHook();
    void setLanguagePictures(bool on) { _languagePictures = on; }

private:
    // The block's animations, ids, z order and picture scale; `block` reads
    // one block value.
    void initFromBlock(const std::function<int16_t(int)>& block);
    void createMask(uint32_t color);
    void initTouch();
    // Places box, player and mask for `rect` (editor units, top-left
    // origin, already in the parent's frame when `local`).
    void placeByAnchor(const engine::Rect& rect, bool local);
    void applyPictureScale();
    // The player for `id` with the box's hooks, added as a child.
    void adoptPlayer(AniPlayer* player);

    AniPlayer* _player = nullptr;  // a child; null when the animation has no files
    int32_t _playMode = kPlayLoop;
    int32_t _aniId = 0, _action = 0, _frame = 0;
    int32_t _secondAniId = 0, _secondAction = 0, _secondSequence = 0;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    engine::Sprite* _mask = nullptr;  // a child at z -1; null without a mask colour
    AnimationID _ids[3];
    bool _languagePictures = false;
    bool _restartWhenShown = true;
    bool _wholeScreenMask = false;
    int32_t _boxTouchMode = kTouchNone;
    int32_t _outsideActionId = -1;
};

}  // namespace kx

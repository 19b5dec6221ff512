/*
 * Turns one UI block into an animated picture: the block's numbers choose the animation, frame,
 * scale and order, and a record adds mask, touch and play mode. Set-up creates the player and mask
 * first and positions them afterwards, because the placement code skips whichever of them is null.
 * The box's origin, the player and the mask are positioned together in placeByAnchor, which the
 * index set-up, anchor changes and form-ready scaling all reach. Later animation changes go
 * through the player held in _player, and callbacks that run a frame later check a life token
 * before they touch the box.
 */
#include "qorCore/widgets/UIAniBox.h"

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/AreaTouch.h"

namespace kx {

namespace {
// The values are positions in record.values and follow from the order of the names, so a name
// inserted in the middle would shift the slots after it.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotMaskColor,
    kSlotTouchMode,
    kSlotOutsideAction,
    kSlotPlayMode,
    kSlotWholeScreen,
    kSlotLanguage,
};

UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
float designHeight() { return SingletonT<GlobleConfig>::getInstance()->designSize.height; }

// Where the anchor type puts the box's origin, from the block's centre
// (y upward). The player sits at minus this, the mask's corner half a block
// further down and left.
engine::Vec2 anchorOffset(UIBase::UIAnchorType type, float w, float h) {
    // For a 100 x 40 block, top left gives (-50, 20). placeByAnchor then puts the player at (50,
    // -20) and a block-sized mask's corner at (0, -40), the block's lower left corner seen from
    // its upper left one.
    switch (type) {
        case UIBase::kAnchorTopLeft:
            return engine::Vec2(-w / 2, h / 2);
        case UIBase::kAnchorBottomLeft:
            return engine::Vec2(-w / 2, -h / 2);
        case UIBase::kAnchorTopRight:
            return engine::Vec2(w / 2, h / 2);
        case UIBase::kAnchorBottomRight:
            return engine::Vec2(w / 2, -h / 2);
        case UIBase::kAnchorTopCenter:
            return engine::Vec2(0, h / 2);
        case UIBase::kAnchorBottomCenter:
            return engine::Vec2(0, -h / 2);
        case UIBase::kAnchorLeftCenter:
            return engine::Vec2(-w / 2, 0);
        case UIBase::kAnchorRightCenter:
            return engine::Vec2(w / 2, 0);
        default:
            return engine::Vec2(0, 0);
    }
}

// An id of the block's animation fields; class -1 for a stem the scene
// data does not know.
AnimationID blockId(int32_t uiAniId, int32_t action) {
    AnimationID id;
    id.classId = -1;
    id.actionId = -1;
    // A negative id means the block has no such animation, so no file name is looked up. Both
    // fields stay -1, which setAnimationID and reset check for before they switch anything.
    if (uiAniId < 0) return id;
    id.classId = SingletonT<SceneCommonDataManager>::getInstance()->getClassIDByAniFileName(
        ui()->getAniFileNameByUIAniID(uiAniId));
    id.actionId = action;
    return id;
}

engine::Texture2D* whiteTexture() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The texture is shared by key, so boxes after the first find it in the cache and upload
    // nothing.
    if (engine::Texture2D* texture = cache->getTextureForKey(UIAniBox::kWhiteTextureKey)) return texture;
    const unsigned char pixels[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    engine::Texture2D* texture = engine::Texture2D::create();
    // The 4 x 4 size is tied to placeByAnchor, which divides the block's sides by 4 to get the
    // mask's scale. On failure nothing is cached and createMask leaves the box without a mask.
    if (!texture->initWithData(pixels, sizeof pixels, engine::PixelFormat::RGBA8888, 4, 4,
                               engine::Size(4, 4)))
        return nullptr;
    cache->addTexture(texture, UIAniBox::kWhiteTextureKey);
    return texture;
}
}  // namespace

UIAniBox::UIAniBox(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record) {
    // Virtual calls made from here stop at this class's overrides, since a derived part does not
    // exist yet. Widgets built on the box use the protected default constructor and call initWith
    // themselves.
    initWith(formName, elementName, record, true);
}

// The player and the mask are held as children of the box, so nothing is deleted here.
UIAniBox::~UIAniBox() = default;

void UIAniBox::initWith(const std::string& formName, const std::string& elementName,
                        const UISourceControlData& record, bool full) {
    init();
    setUIElementName(formName, elementName);
    // Must come before initFromBlock, which installs the language hook only if this flag is
    // already set.
    if (full && record.values.size() > kSlotLanguage)
        _languagePictures = readIntSlot(record, kSlotLanguage) == 1;
    initFromBlock([this](int type) { return getBlockData(type); });

    if (full) {
        _playMode = readIntSlot(record, kSlotPlayMode);
        // Needs the player made by initFromBlock and the mode read just above; without a player it
        // does nothing.
        setAniplayerPlayerState();
        _wholeScreenMask =
            record.values.size() <= kSlotWholeScreen || readIntSlot(record, kSlotWholeScreen) == 1;
        // Made before the placement steps below, because placeByAnchor sizes and positions a mask
        // only if it already exists.
        createMask(readUIntSlot(record, kSlotMaskColor));
        _boxTouchMode = readIntSlot(record, kSlotTouchMode);
        _outsideActionId = hasSlot(record, kSlotOutsideAction) ? readIntSlot(record, kSlotOutsideAction) : -1;
        if (_boxTouchMode == kTouchTapArea || _boxTouchMode == kTouchModal) initTouch();
    }

    initPlacementFromBlock();
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    initHiddenFromBlock();
}

// Without a record there is no mask, no touch area and no language hook, and the play mode stays
// at loop. The lambda copies both indexes.
void UIAniBox::initWith(int32_t formIndex, int32_t controlIndex) {
    init();
    auto block = [formIndex, controlIndex](int type) {
        return ui()->getBlockDataByType(formIndex, controlIndex, type);
    };
    initFromBlock(block);
    const engine::Rect rect(block(UIManager::kRectX), block(UIManager::kRectY), block(UIManager::kRectWidth),
                            block(UIManager::kRectHeight));
    setBlockRect(rect);
    setContentSize(rect.size);
    placeByAnchor(rect, false);
    // Comes after the player is made, so that setVisible hides the player together with the box.
    if (block(UIManager::kHidden) == 1) setVisible(false);
}

void UIAniBox::initFromBlock(const std::function<int16_t(int)>& block) {
    _aniId = block(UIManager::kAnimation1Id);
    _action = block(UIManager::kAnimation1Action);
    _frame = block(UIManager::kAnimation1Sequence);
    if (_aniId >= 0) {
        // Sequence -1 means play: the animation loops from frame 0. Another value, 0 included,
        // holds that frame still, so 3 shows frame 3 and stays there.
        const bool frozen = _frame != -1;
        AniPlayer* player =
            AniPlayer::create(ui()->getAniFileNameByUIAniID(_aniId), _action, frozen ? _frame : 0, true,
                              frozen ? AniPlayStateFrozen : AniPlayStateLoop, AniPlayTypeForward);
        if (player) {
            if (_languagePictures) {
                // installLanguageHook works on _player, so the new player is lent to it for the
                // call. The hook is thus in place before the player joins the box in adoptPlayer.
                _player = player;
                installLanguageHook();
                _player = nullptr;
            }
            adoptPlayer(player);
        }
        _ids[kMainAni] = blockId(_aniId, _action);
    } else {
        _ids[kMainAni] = blockId(-1, -1);
    }
    _secondAniId = block(UIManager::kAnimation2Id);
    _secondAction = block(UIManager::kAnimation2Action);
    _secondSequence = block(UIManager::kAnimation2Sequence);
    _ids[kSecondAni] = blockId(_secondAniId, _secondAction);
    _ids[kThirdAni] = blockId(block(UIManager::kAnimation3Id), block(UIManager::kAnimation3Action));

    setLocalZOrder(block(UIManager::kZOrder));
    setUIZOrder(block(UIManager::kZOrder));
    const int16_t sx = block(UIManager::kScaleX), sy = block(UIManager::kScaleY);
    // Block scales are percentages: 150 gives 1.5, and 100 leaves the member at its default of 1.
    if (sx != 100) _scaleX = sx / 100.0f;
    if (sy != 100) _scaleY = sy / 100.0f;
    applyPictureScale();
}

void UIAniBox::adoptPlayer(AniPlayer* player) {
    _player = player;
    if (BaseAniPlayer* inner = _player->getPlayer()) inner->setPauseWhenParentHidden(true);
    _player->setCascadeColorEnabled(true);
    _player->setCascadeOpacityEnabled(true);
    addChild(_player);
}

void UIAniBox::installLanguageHook() {
    if (!_player) return;
    // The hook captures the language manager and not the box, so it does not depend on the box's
    // lifetime. Names are looked up on each call, while the tag is fetched once, when the hook is
    // installed.
    MultiLanguageManager* languages = SingletonT<MultiLanguageManager>::getInstance();
    _player->setCheckI18nFunc(
        [languages](const std::string& name) { return languages->getCurrentLanguageFontPath(name); },
        languages->getCurrentLanguageTag());
}

void UIAniBox::createMask(uint32_t color) {
    // Only a value of exactly 0 means no mask; 0x00FFFFFF still creates one, fully transparent.
    if (color == 0) return;
    engine::Texture2D* texture = whiteTexture();
    if (!texture) return;
    _mask = engine::Sprite::createWithTexture(texture);
    // The casts keep the low byte of each shift. For 0x80FF4000 that gives red 255, green 64, blue
    // 0 and opacity 128.
    _mask->setColor(engine::Color3B(static_cast<unsigned char>(color >> 16),
                                    static_cast<unsigned char>(color >> 8),
                                    static_cast<unsigned char>(color)));
    _mask->setOpacity(static_cast<unsigned char>(color >> 24));
    addChild(_mask, -1);
}

void UIAniBox::initTouch() {
    setTouchListener(addAreaTouchListener(this, _boxTouchMode, _outsideActionId, true));
}

void UIAniBox::applyPictureScale() {
    // Only the player is scaled. The box itself keeps its scale, so the mask is not stretched with
    // the picture.
    if (!_player) return;
    _player->setScaleX(_scaleX);
    _player->setScaleY(_scaleY);
}

void UIAniBox::placeByAnchor(const engine::Rect& rect, bool local) {
    const float w = rect.size.width, h = rect.size.height;
    const engine::Vec2 offset = anchorOffset(getAnchorType(), w, h);
    // Minus the offset leads from the box's origin back to the block's centre, so the picture
    // stays put whichever anchor is chosen.
    if (_player) _player->setPosition(engine::Vec2(-offset.x, -offset.y));
    if (_mask) {
        if (_wholeScreenMask) {
            _mask->setScale(kMaskFullScale);
            _mask->setPosition(engine::Vec2(-offset.x, -offset.y));
        } else {
            const engine::Size design = SingletonT<GlobleConfig>::getInstance()->designSize;
            // With its own anchor at the lower left, the mask grows right and up from the block's
            // corner. A block 100 wide gets an x scale of 25.
            _mask->setAnchorPoint(engine::Vec2(0, 0));
            _mask->setScaleX(w >= design.width ? kMaskFullScale : w / 4);
            _mask->setScaleY(h >= design.height ? kMaskFullScale : h / 4);
            _mask->setPosition(engine::Vec2(-offset.x - w / 2, -offset.y - h / 2));
        }
    }
    const float H = designHeight();
    // Flips y from the editor's downward axis to the upward one. With a design height of 640, a
    // block at (10, 20) of 100 x 40 anchored top left lands at (10, 620).
    engine::Vec2 position(rect.origin.x + w / 2 + offset.x, H - (rect.origin.y + h / 2) + offset.y);
    // A box that has no parent yet keeps the unconverted position.
    if (!local && getParent()) position = getParent()->convertToNodeSpace(position);
    setPosition(position);
    setSavedPosition(position);
}

void UIAniBox::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    engine::Rect rect = getBlockRect();
    setContentSize(rect.size);
    applyPictureScale();
    // Inside a widget with a block the origin is taken from the father's
    // block centre, the frame the father's children are placed in.
    auto* father = dynamic_cast<UIBase*>(getParent());
    const bool local = father && !(father->getBlockRect() == engine::Rect());
    if (local) {
        const engine::Rect& p = father->getBlockRect();
        rect.origin.x -= p.origin.x + p.size.width / 2;
        // The design height added here cancels the one placeByAnchor subtracts from. In a father
        // at (0, 0) of 200 x 100, a centred child at (10, 20) of 100 x 40 ends at (-40, 10),
        // measured from the father's centre.
        rect.origin.y = rect.origin.y - (p.origin.y + p.size.height / 2) + designHeight();
    }
    placeByAnchor(rect, true);
}

void UIAniBox::setVisible(bool visible) {
    if (_player) {
        _player->setVisible(visible);
        // Nothing compares the old and new state, so showing a box that is already visible
        // restarts the animation too.
        if (visible && _restartWhenShown && _player->getPlayer()) _player->getPlayer()->reset();
    }
    UIBase::setVisible(visible);
}

void UIAniBox::onFormReadyLogic() {
    const int mode = getBlockData(UIManager::kAdaptMode);
    // Mode 1 scales the block rectangle, and with it the position and a block-sized mask; modes 2
    // and 3 also scale the content size and the picture.
    if (mode < 1 || mode > 3) return;
    const engine::Vec2& f = ui()->getScreenFactors();
    // Read from the UI data and not from the box's own rectangle, which is overwritten below with
    // the scaled one.
    const engine::Rect block = ui()->getBlockRect(getFormName(), getElementName());
    // Cuts towards zero: 33 * 1.5 = 49.5 becomes 49.
    const auto whole = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    const engine::Rect scaled(whole(block.origin.x * f.x), whole(block.origin.y * f.y),
                              whole(block.size.width * f.x), whole(block.size.height * f.y));
    setBlockRect(scaled);
    if (mode >= 2) {
        setContentSize(scaled.size);
        const int16_t sx = getBlockData(UIManager::kScaleX), sy = getBlockData(UIManager::kScaleY);
        // Built from the block's percentage and not from the current _scaleX, so repeated calls do
        // not multiply up. 150 with a factor of 1.2 gives 1.8.
        _scaleX = (sx != 100 ? sx / 100.0f : 1.0f) * f.x;
        _scaleY = (sy != 100 ? sy / 100.0f : 1.0f) * f.y;
        applyPictureScale();
    }
    // The box keeps its anchor: its origin goes to that point of the scaled
    // block (not its centre, which would leave the player and the mask half
    // a block off).
    placeByAnchor(scaled, false);
}

engine::GLProgramState* UIAniBox::getBaseGLProgramState() const {
    return _player && _player->getPlayer() ? _player->getPlayer()->getBaseGLProgramState() : nullptr;
}

AnimationID UIAniBox::getAnimationIdByEditorAniId(EditorAniID which) const {
    if (which >= kMainAni && which <= kThirdAni) return _ids[which];
    AnimationID none;
    none.classId = -1;
    none.actionId = -1;
    return none;
}

void UIAniBox::setAnimationID(const AnimationID& id) {
    if (id.classId < 0 || id.actionId < 0) return;
    if (!_player) {
        AniPlayer* player = AniPlayer::create(id);
        if (!player) return;
        _player = player;
        installLanguageHook();
        _player = nullptr;
        adoptPlayer(player);
        // adoptPlayer only adds the player. This call with the unchanged type gives it the picture
        // scale and its place, and also resets the box's content size and position from its block.
        setAnchorType(getAnchorType());
        return;
    }
    _player->resetAnimation(id);
    // Set again on whatever inner player the facade holds after the switch, so the flag does not
    // depend on the old one surviving.
    if (BaseAniPlayer* inner = _player->getPlayer()) inner->setPauseWhenParentHidden(true);
}

void UIAniBox::setAnimationID(const std::string& stem, int32_t action, int32_t sequence, bool selfUpdate,
                              AniPlayState state) {
    AnimationID id;
    id.classId = SingletonT<SceneCommonDataManager>::getInstance()->getClassIDByAniFileName(stem);
    id.actionId = action;
    id.sequenceId = sequence;
    id.selfUpdate = selfUpdate;
    id.playState = state;
    // An unknown stem gives class -1, and the overload called here then returns without touching
    // the player.
    setAnimationID(id);
}

void UIAniBox::setAnimationIDByEditorAniID(EditorAniID which, AniPlayState state, AniPlayOverFunc playOver) {
    if (!_player) return;
    AnimationID id = getAnimationIdByEditorAniId(which);
    id.playState = state;
    if (id.classId >= 0 && id.actionId >= 0) _player->resetAnimation(id);
    if (state != AniPlayStateOnce) return;
    // The queued function holds a plain pointer to the box, and this weak token tells it whether
    // the box still exists.
    const std::weak_ptr<void> alive = lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, alive, playOver = std::move(playOver)] {
            // The token is tested first, because reading _player goes through the box itself.
            if (alive.expired() || !_player) return;
            _player->setPlayOverFunction(playOver);
        });
}

void UIAniBox::reset() {
    if (!_player) return;
    // Works on a copy, so the stored id keeps its own sequence.
    AnimationID id = _ids[kMainAni];
    id.sequenceId = 0;
    if (id.classId >= 0 && id.actionId >= 0) _player->resetAnimation(id);
    // Also sets up the chain of modes 2 and 3 again. Called while the second animation runs, reset
    // plays the main one once and then moves on to the second as before.
    setAniplayerPlayerState();
}

void UIAniBox::setAniplayerPlayerState() {
    // setPlayMode only stores the mode; it takes effect when this method runs.
    if (!_player || !_player->getPlayer()) return;
    BaseAniPlayer* inner = _player->getPlayer();
    switch (_playMode) {
        case kPlayLoop:
            // A frozen frame of the block stays frozen: looping would leave it.
            if (inner->getPlayState() != AniPlayStateFrozen) inner->setPlayState(AniPlayStateLoop, true);
            break;
        case kPlayOnce:
            inner->setPlayState(AniPlayStateOnce, true);
            break;
        case kPlayThenLoopSecond:
        case kPlayThenOnceSecond: {
            inner->setPlayState(AniPlayStateOnce, true);
            const AniPlayState next = _playMode == kPlayThenLoopSecond ? AniPlayStateLoop : AniPlayStateOnce;
            const std::weak_ptr<void> alive = lifeToken();
            // The switch is queued and not done inside the callback, so the player is not given a
            // new animation and a new callback while it is still running this one.
            _player->setPlayOverFunction([this, alive, next](void*) {
                engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
                    [this, alive, next] {
                        if (alive.expired() || !_player) return;
                        // Cleared before the switch. In mode 3 the second animation also ends, and
                        // its end would otherwise start it again and again.
                        _player->setPlayOverFunction(AniPlayOverFunc());
                        setAnimationID(ui()->getAniFileNameByUIAniID(_secondAniId), _secondAction,
                                       _secondSequence, true, next);
                    });
            });
            break;
        }
        default:
            break;
    }
}

float UIAniBox::resizeAniplayerByCollisionBox(AniPlayer* player) {
    AniPlayer* target = player ? player : _player;
    if (!target || !target->getPlayer()) return 1.0f;
    const engine::Rect box = target->getPlayer()->getCollisionBox();
    if (box.size.width <= 0 || box.size.height <= 0) return 1.0f;
    // A content size of 200 x 100 and a collision box of 50 x 50 give 4 and 2, so the picture may
    // be stretched unevenly. The result is not stored in _scaleX and _scaleY, so for the box's own
    // player the next applyPictureScale replaces it.
    const float sx = getContentSize().width / box.size.width;
    const float sy = getContentSize().height / box.size.height;
    target->setScaleX(sx);
    target->setScaleY(sy);
    return sx;
}

}  // namespace kx

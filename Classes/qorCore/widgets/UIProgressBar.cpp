/*
 * Shows a percent on a linear or radial bar and lets an optional track catch up with it frame by
 * frame. Both constructors create the bars first and then push direction and percent into them,
 * since the setters reach only the bars that exist at that moment. setPercent moves the base bar
 * at once and either jumps the track or records a start value and a frame count. update then walks
 * the track from that start to the stored percent. The linear and the radial pointers are
 * separate, so most methods test each for null.
 */
#include "qorCore/widgets/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/WidgetColor.h"

namespace kx {

namespace {
const char* const kTag = "UIProgressBar";
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotPicture,
    kSlotPercent,
    kSlotColor,
    kSlotDirection,
    kSlotBarX,
    kSlotBarY,
    kSlotTrack,
    kSlotTrackPicture,
    kSlotTrackColor,
    kSlotTrackFrames,
    kSlotDecorationBehind,
    kSlotRadial,
    kSlotPictureSource = 17,
};

float clampPercent(float p) { return std::min(100.0f, std::max(0.0f, p)); }

// Drops the alpha, which callers take themselves as argb >> 24 for the opacity: 0x80FF4000 gives
// the colour 255, 64, 0 and the opacity 128.
engine::Color3B rgb(uint32_t argb) {
    const engine::Color4B c = colorFromARGB(argb);
    return engine::Color3B(c.r, c.g, c.b);
}

// A radial bar's picture: a file, or a sprite-frame name for any other
// source value. Null (logged) when it does not load.
engine::Sprite* radialSprite(const std::string& picture, bool frame) {
    engine::Sprite* sprite =
        frame ? engine::Sprite::createWithSpriteFrameName(picture) : engine::Sprite::create(picture);
    if (!sprite) ENGINE_LOGW(kTag, "radial picture \"%s\" does not load; no radial bar", picture.c_str());
    return sprite;
}

// A null sprite gives a null timer, so a picture that failed to load passes through and the caller
// has one result to test.
engine::ProgressTimer* radialTimer(engine::Sprite* sprite, uint32_t argb) {
    if (!sprite) return nullptr;
    engine::ProgressTimer* timer = engine::ProgressTimer::create(sprite);
    if (!timer) return nullptr;
    timer->setType(engine::ProgressTimer::Type::RADIAL);
    timer->setOpacity(static_cast<uint8_t>(argb >> 24));
    timer->setColor(rgb(argb));
    timer->setCascadeColorEnabled(true);
    timer->setCascadeOpacityEnabled(true);
    return timer;
}
}  // namespace

UIProgressBar::UIProgressBar(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIProgressBar::UIProgressBar(const std::string& picture, int32_t trackFrames, float percent,
                             const engine::Color3B& baseColor, const engine::Color3B& trackColor,
                             int32_t direction)
    : _trackFrames(trackFrames), _baseColor(baseColor), _trackColor(trackColor) {
    init();
    // The track must exist before initWith runs, because the direction and the first percent are
    // handed out there.
    _trackBar = LoadingBarExtend::create(picture);
    _trackBar->setColor(trackColor);
    addChild(_trackBar, -1);
    scheduleUpdate();
    initWith(picture, percent, baseColor, direction);
}

UIProgressBar::~UIProgressBar() = default;

void UIProgressBar::initWith(const std::string& picture, float percent, const engine::Color3B& color,
                             int32_t direction) {
    // An existing base bar is kept and the picture is then ignored; only colour, direction and
    // percent change.
    if (!_baseBar) {
        _baseBar = LoadingBarExtend::create(picture);
        addChild(_baseBar);
    }
    _baseColor = color;
    _baseBar->setColor(color);
    setCascadeColorAndOpacityEnabled(true);
    setDirection(direction);
    setPercent(percent, true);
}

void UIProgressBar::initWith(int32_t formIndex, int32_t controlIndex, const std::string& picture,
                             float percent, const engine::Color3B& color, int32_t direction) {
    initWith(picture, percent, color, direction);
    const UIManager* ui = SingletonT<UIManager>::getInstance();
    const engine::Rect block(ui->getBlockDataByType(formIndex, controlIndex, UIManager::kRectX),
                             ui->getBlockDataByType(formIndex, controlIndex, UIManager::kRectY),
                             ui->getBlockDataByType(formIndex, controlIndex, UIManager::kRectWidth),
                             ui->getBlockDataByType(formIndex, controlIndex, UIManager::kRectHeight));
    setBlockRect(block);
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // Block data counts y downwards from the top, node positions upwards from the bottom. With a
    // design height of 640, a block at y 100 and 40 high has its centre at 640 - 120 = 520.
    const engine::Vec2 centre(block.origin.x + block.size.width / 2,
                              designHeight - (block.origin.y + block.size.height / 2));
    setPosition(centre);
    setSavedPosition(centre);
    setContentSize(block.size);
}

void UIProgressBar::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initDecoration();
    initZOrderFromBlock();
    initPlacementFromBlock();
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    const std::string& picture = readStringSlot(record, kSlotPicture);
    const uint32_t color = readUIntSlot(record, kSlotColor);
    const uint32_t trackColor = readUIntSlot(record, kSlotTrackColor);
    const engine::Vec2 at(static_cast<float>(readIntSlot(record, kSlotBarX)),
                          static_cast<float>(readIntSlot(record, kSlotBarY)));
    const bool withTrack = readIntSlot(record, kSlotTrack) == 1;
    const std::string& trackPicture = readStringSlot(record, kSlotTrackPicture);
    // Any source other than 0 names a sprite frame.
    const bool frame = readIntSlot(record, kSlotPictureSource) != 0;
    const auto resType = frame ? engine::ui::TextureResType::PLIST : engine::ui::TextureResType::LOCAL;
    _baseColor = rgb(color);
    _trackColor = rgb(trackColor);
    // Radial without a picture name falls back to the linear kind. The flag stays set when the
    // named picture fails to load, so getBaseBar then returns null.
    _radial = readIntSlot(record, kSlotRadial) != 0 && !picture.empty();

    // The track takes the bar's position, so the trail stays under the bar.
    if (!_radial) {
        _baseBar = LoadingBarExtend::create(picture, resType, 0);
        _baseBar->setColor(_baseColor);
        _baseBar->setOpacity(static_cast<uint8_t>(color >> 24));
        _baseBar->setPosition(at);
        addChild(_baseBar);
        if (withTrack) {
            _trackBar = LoadingBarExtend::create(trackPicture, resType, 0);
            _trackBar->setColor(_trackColor);
            _trackBar->setOpacity(static_cast<uint8_t>(trackColor >> 24));
            _trackBar->setPosition(at);
            addChild(_trackBar, -1);
        }
    } else {
        _radialBase = radialTimer(radialSprite(picture, frame), color);
        if (_radialBase) {
            _radialBase->setPosition(at);
            addChild(_radialBase);
        }
        // The track does not depend on the base: it is made even when the base picture did not
        // load.
        if (withTrack) {
            _radialTrack = radialTimer(radialSprite(trackPicture, frame), trackColor);
            if (_radialTrack) {
                _radialTrack->setPosition(at);
                addChild(_radialTrack, -1);
            }
        }
    }
    // Only a track needs frames to move, so a bar without one is never scheduled here.
    if (withTrack) {
        _trackFrames = readIntSlot(record, kSlotTrackFrames);
        scheduleUpdate();
    }

    // The track sits at -1 and the bar at the default 0, so -2 puts the animation behind both and
    // 1 in front of both.
    if (_decoration) _decoration->setLocalZOrder(readIntSlot(record, kSlotDecorationBehind) == 1 ? -2 : 1);
    setDirection(readIntSlot(record, kSlotDirection));
    // Jumping makes the track start level with the bar instead of creeping up to the initial
    // percent.
    setPercent(static_cast<float>(readIntSlot(record, kSlotPercent)), true);
    initHiddenFromBlock();
}

void UIProgressBar::initDecoration() {
    const int id = getBlockData(UIManager::kAnimation1Id);
    if (id < 0) return;
    // A sequence of -1 freezes the animation at 0; any other value is where the loop starts.
    const int frame = getBlockData(UIManager::kAnimation1Sequence);
    const std::string& stem = SingletonT<UIManager>::getInstance()->getAniFileNameByUIAniID(id);
    _decoration =
        AniPlayer::create(stem, getBlockData(UIManager::kAnimation1Action), frame == -1 ? 0 : frame, true,
                          frame == -1 ? AniPlayStateFrozen : AniPlayStateLoop, AniPlayTypeForward);
    if (_decoration) addChild(_decoration);
}

// --- percent ---------------------------------------------------------------

void UIProgressBar::setPercent(float percent, bool jumpTrack) {
    // This comes before jumpTrack is looked at, so repeating the current percent with a jump does
    // not cut a running catch-up short.
    if (percent == _percent) return;
    _percent = percent;
    if (_baseBar) _baseBar->setPercent(clampPercent(percent));
    if (_radialBase) _radialBase->setPercentage(percent);
    if (!hasTrack()) return;
    if (jumpTrack || _trackFrames <= 0) {
        // Clearing the count stops a catch-up in progress; otherwise the next update would pull
        // the track back from the value it jumped to.
        _framesLeft = 0;
        _trackFrom = percent;
        showTrack(percent);
        return;
    }
    _framesLeft = _trackFrames;
    // The start is what the track shows now, not the previous percent, so a change during a
    // catch-up causes no visible jump. With 30 track frames, a track at 70 on its way from 100 to
    // 40 that is sent to 10 starts again at 70 with 30 frames to go.
    _trackFrom = trackPercent();
}

void UIProgressBar::setPercent(float value, float max, bool jumpTrack) {
    // 30 of 120 gives 25. A finite result outside 0..100 is passed on and stored as it is. The
    // third argument is required: a call with only value and max would pick the other overload and
    // turn max into a bool.
    const float percent = value * 100.0f / max;
    if (max == 0 || !std::isfinite(percent)) {
        ENGINE_LOGW(kTag, "\"%s\": %g of %g is no percent; kept %g", getElementName().c_str(), value, max,
                    _percent);
        return;
    }
    setPercent(percent, jumpTrack);
}

// The linear track gets a clamped value, the radial one the value as given.
void UIProgressBar::showTrack(float percent) {
    if (_trackBar) _trackBar->setPercent(clampPercent(percent));
    if (_radialTrack) _radialTrack->setPercentage(percent);
}

// Reads the bar itself, so for a linear track this is the clamped value and may differ from the
// stored percent.
float UIProgressBar::trackPercent() const {
    if (_trackBar) return _trackBar->getPercent();
    return _radialTrack ? _radialTrack->getPercentage() : 0.0f;
}

void UIProgressBar::update(float) {
    if (_framesLeft <= 0 || _trackFrames <= 0) return;
    // Counting down before drawing makes the last frame land exactly on the percent, as the second
    // term is then 0. From 100 to 40 in 30 frames the first update shows 40 + 60 * 29 / 30 = 98
    // and the last shows 40. The stored percent is unclamped, so from 50 to 150 in 10 frames a
    // linear track is already full after 5.
    --_framesLeft;
    showTrack(_percent + (_trackFrom - _percent) * static_cast<float>(_framesLeft) / _trackFrames);
}

// --- the bars ----------------------------------------------------------------

void UIProgressBar::setDirection(int32_t direction) {
    _direction = direction;
    if (_baseBar) _baseBar->setDirection(direction);
    if (_trackBar) _trackBar->setDirection(direction);
    if (_radialBase) _radialBase->setReverseDirection(direction != 0);
    if (_radialTrack) _radialTrack->setReverseDirection(direction != 0);
}

void UIProgressBar::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (_baseBar) _baseBar->setScale9Enabled(enabled);
    if (_trackBar) _trackBar->setScale9Enabled(enabled);
}

void UIProgressBar::setCapInsets(const engine::Rect& insets) {
    for (LoadingBarExtend* bar : {_baseBar, _trackBar}) {
        if (!bar) continue;
        bar->setCapInsets(insets);
        // The bar takes the widget's content size here, which replaces a size given earlier by
        // resetBarSize. Set the insets first when the bar needs a size of its own.
        bar->setContentSize(getContentSize());
    }
}

void UIProgressBar::resetBarSize(const engine::Size& size) {
    for (LoadingBarExtend* bar : {_baseBar, _trackBar}) {
        if (!bar) continue;
        bar->setScale9Enabled(true);
        bar->setContentSize(size);
    }
    // The flag follows the linear bars only; a purely radial widget keeps its old value.
    if (_baseBar || _trackBar) _scale9 = true;
    for (engine::ProgressTimer* timer : {_radialBase, _radialTrack}) {
        if (!timer || !timer->getSprite()) continue;
        const engine::Size picture = timer->getSprite()->getContentSize();
        // An empty picture would mean dividing by 0, so its timer keeps its scale. Otherwise a 100
        // x 100 picture sized to 200 x 50 is scaled by 2 and 0.5.
        if (picture.width <= 0 || picture.height <= 0) continue;
        timer->setScale(size.width / picture.width, size.height / picture.height);
    }
}

// Takes a file only, even when the record named sprite frames, and does nothing for a radial bar.
void UIProgressBar::setBaseLoadingBarTexture(const std::string& file) {
    if (_baseBar) _baseBar->loadTexture(file, engine::ui::TextureResType::LOCAL);
}

void UIProgressBar::setTrackLoadingBarTexture(const std::string& file) {
    if (_trackBar) _trackBar->loadTexture(file, engine::ui::TextureResType::LOCAL);
}

engine::Node* UIProgressBar::getBaseBar() const {
    // The kind decides, not which pointer is set, so a radial widget never hands out a linear bar.
    if (_radial) return _radialBase;
    return _baseBar;
}

engine::Node* UIProgressBar::getTrackBar() const {
    if (_radial) return _radialTrack;
    return _trackBar;
}

void UIProgressBar::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base goes first because the displayed opacity read next is its result. The bars are then
    // told directly; the casts give the list the one element type it needs.
    UIBase::updateDisplayedOpacity(parentOpacity);
    const uint8_t shown = getDisplayedOpacity();
    for (engine::Node* bar :
         {static_cast<engine::Node*>(_baseBar), static_cast<engine::Node*>(_trackBar),
          static_cast<engine::Node*>(_radialBase), static_cast<engine::Node*>(_radialTrack)})
        if (bar) bar->updateDisplayedOpacity(shown);
}

}  // namespace kx

/*
 * Shows a translated text in a bitmap font and can count a number up or down frame by frame.
 * Construction builds the label from the record's slots and, when the record gives roll frames,
 * schedules update. The integer setString overloads then only store a start and a target through
 * startRoll; update does the showing, the ticking and the callbacks. One frame counter drives all
 * of it: 0 starts a roll, the frame count ends it, and anything beyond is idle.
 */
#include "qorCore/widgets/UILabelFNT.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/Tools.h"

namespace kx {

namespace {
// Positions in the record, counted from 0 by declaration order, so a name added in the middle
// shifts every later slot. Text is 3 and the roll frames are 18.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotText,
    kSlotFont,
    kSlotSize,
    kSlotColor,
    kSlotItalics,
    kSlotShadow,
    kSlotShadowColor,
    kSlotShadowX,
    kSlotShadowY,
    kSlotShadowBlur,
    kSlotStrikethrough,
    kSlotUnderline,
    kSlotWrap,
    kSlotKerning,
    kSlotLineSpacing,
    kSlotRollFrames,
    kSlotTickSound,
    kSlotTickInterval,
    kSlotSoundFloatA,
    kSlotSoundFloatB,
};

// Exactly 1 switches an option on; 0, 2 or -1 all leave it off.
bool flag(const UISourceControlData& record, size_t slot) { return UIBase::readIntSlot(record, slot) == 1; }
}  // namespace

UILabelFNT::UILabelFNT(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UILabelFNT::~UILabelFNT() = default;

void UILabelFNT::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    readBlock();
    _fontFile = readStringSlot(record, kSlotFont);
    _fontSize = readIntSlot(record, kSlotSize);
    // The label starts with the raw key as its text; the setString at the end of this method
    // replaces it with the translation.
    engine::Label* label = engine::Label::createWithBMFont(_fontFile, readStringSlot(record, kSlotText),
                                                           engine::TextHAlignment::CENTER, 0);
    if (label) {
        if (flag(record, kSlotItalics)) label->enableItalics();
        if (flag(record, kSlotShadow))
            label->enableShadow(colorFromARGB(readUIntSlot(record, kSlotShadowColor)),
                                engine::Size(static_cast<float>(readIntSlot(record, kSlotShadowX)),
                                             static_cast<float>(readIntSlot(record, kSlotShadowY))),
                                readIntSlot(record, kSlotShadowBlur));
        if (flag(record, kSlotUnderline))
            label->enableUnderline();
        else if (flag(record, kSlotStrikethrough))
            label->enableStrikethrough();
        label->setBMFontSize(static_cast<float>(_fontSize));
        const engine::Color4B color = colorFromARGB(readUIntSlot(record, kSlotColor));
        // Color3B has no alpha, so the colour's alpha byte is applied separately as the opacity.
        label->setColor(engine::Color3B(color.r, color.g, color.b));
        label->setOpacity(color.a);
        if (flag(record, kSlotWrap)) label->setMaxLineWidth(getBlockRect().size.width);
        label->setAdditionalKerning(readFloatSlot(record, kSlotKerning));
        label->setLineSpacing(readFloatSlot(record, kSlotLineSpacing));
    }
    setInnerLabel(label);
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    const int32_t frames = readIntSlot(record, kSlotRollFrames);
    if (frames > 0) {
        _frameCount = frames;
        // The counter begins at its end value, so update shows no number until startRoll sets it
        // back to 0.
        _frameCounter = frames;
        _rollEnabled = true;
        scheduleUpdate();
        _tickSound = readStringSlot(record, kSlotTickSound);
        // Clearing the name of a missing file here spares playTick a file check on each tick.
        if (!_tickSound.empty() && !engine::FileUtils::getInstance()->isFileExist(_tickSound))
            _tickSound.clear();
        _tickInterval = readIntSlot(record, kSlotTickInterval);
        _soundFloatA = readFloatSlot(record, kSlotSoundFloatA);
        _soundFloatB = readFloatSlot(record, kSlotSoundFloatB);
        _soundFloatC = _soundFloatA;
    }
    setString(readStringSlot(record, kSlotText));
    initHiddenFromBlock();
}

void UILabelFNT::setString(const std::string& key) {
    if (!_label) return;
    MultiLanguageManager* languages = SingletonT<MultiLanguageManager>::getInstance();
    const std::string text = languages->getString(key, 1, true);
    _label->setBMFontFilePath(languages->getCurrentLanguageFontPath(_fontFile), 0);
    // The size is set again after the font path, so that the record's size applies to the font
    // just chosen for the language.
    _label->setBMFontSize(static_cast<float>(_fontSize));
    _label->setString(text);
}

void UILabelFNT::setString(int value) {
    if (!_rollEnabled) {
        setString(std::to_string(value));
        return;
    }
    if (!_label) return;
    // Drops the formatter of an earlier roll. One meant for this roll must be set after this call,
    // which is early enough because the first number is shown in the next update.
    _formatter = nullptr;
    startRoll(Tools::toInt(_label->getString()), value);
}

void UILabelFNT::setString(int from, int to, std::function<std::string(int)> format) {
    if (!_label) return;
    _formatter = std::move(format);
    startRoll(from, to);
}

// The switch is put back before returning, so later calls follow the record's setting again.
void UILabelFNT::setString(int value, bool roll) {
    const bool was = _rollEnabled;
    _rollEnabled = roll;
    setString(value);
    _rollEnabled = was;
}

void UILabelFNT::reset(int value) {
    if (_label) _label->setString(std::to_string(value));
    // One past the frame count: the next update matches neither the running nor the final branch,
    // so the value stays on screen.
    _frameCounter = _frameCount + 1;
}

// Restarts at once even in the middle of a roll. Equal ends count as direction 1, which update
// uses to end such a roll on its first frame.
void UILabelFNT::startRoll(int from, int to) {
    _start = from;
    _target = to;
    _current = static_cast<float>(from);
    _frameCounter = 0;
    _direction = to < from ? -1 : 1;
}

void UILabelFNT::show(int value) {
    _label->setString(_formatter ? _formatter(value) : _prefix + std::to_string(value) + _suffix);
}

void UILabelFNT::playTick() {
    // The sound switch of the options form covers this sound too.
    if (_tickSound.empty() || !SingletonT<SoundManager>::getInstance()->isSoundCanPlay()) return;
    engine::AudioEngine::play2d(_tickSound, false, 1.0f);
}

void UILabelFNT::update(float) {
    if (!_rollEnabled || !_label || _paused || _frameCount <= 0) return;
    // Rolling from 0 to 10 in 4 frames gives a step of 2.5 and shows 2, 5 and 7, then 10. The last
    // frame shows the stored target itself, so truncation and float error never reach the final
    // number.
    const float step = static_cast<float>(_target - _start) / static_cast<float>(_frameCount);
    const int32_t old = _frameCounter;
    ++_frameCounter;
    if (old < _frameCount && step != 0) {
        if (old == 0 && _tickInterval == -1) {
            playTick();
        } else if (_tickInterval >= 1 && _frameCounter % _tickInterval == 0) {
            playTick();
            _soundFloatC += _soundFloatB;
        }
    }
    // A callback may drop the last reference to the label.
    const engine::RefPtr<UILabelFNT> keep(this);
    if (_frameCounter < _frameCount) {
        _current += step;
        // Ends the roll early when the step does not lead toward the target, as with equal ends,
        // where the step is 0. The finished check below then sees the end value in this same
        // frame.
        if ((_direction == -1 && step >= 0) || (_direction == 1 && step <= 0)) _frameCounter = _frameCount;
        show(static_cast<int>(_current));
        if (_stepCallback) _stepCallback(step);
    } else if (_frameCounter == _frameCount) {
        show(_target);
        if (_stepCallback) _stepCallback(step);
        _soundFloatC = _soundFloatA;
    }
    // The counter goes on rising after the end, so this equality holds for a single frame per
    // roll. A step callback that starts a new roll has set it back to 0, and the old roll's finish
    // is then not reported.
    if (_frameCounter == _frameCount + finishDelay && finishedCallback) finishedCallback();
}

}  // namespace kx

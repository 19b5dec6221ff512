#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qorCore/widgets/UILabelBase.h"

namespace kx {

// Control type 3: text in a bitmap font, and a roll-up counter that counts
// a number up or down over a fixed number of frames, with a tick sound, a
// prefix and suffix or a number formatter, a per-step and a finished
// callback. The roll runs from the record's frame count (slot 18 > 0); the
// label then updates every frame for its whole life. The tick sound plays
// only while the sound manager's sounds are on.
//
// Slots: 0 anchor, 1 enter, 2 out, 3 text key, 4 font file, 5 size,
// 6 colour (ARGB), 7 italics, 8-12 shadow on, colour, offset x, y and blur,
// 13 strikethrough, 14 underline, 15 wrap, 16 kerning (float), 17 line
// spacing (float), 18 roll frames, 19 tick sound, 20 tick interval,
// 21-22 sound floats A and B.
class UILabelFNT : public CreateSimpleT<UILabelFNT, UILabelBase> {
public:
    UILabelFNT(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UILabelFNT() override;

    void update(float dt) override;
    // Translates, maps the font to the current language's, then shows.
    void setString(const std::string& key) override;
    // Without roll: the decimal text at once. With roll: a roll from the
    // shown text (read as an integer, 0 when it starts with no digits) to
    // the value, shown from the next frame on.
    void setString(int value) override;
    // A roll from `from` to `to`, each shown number formatted by `format`.
    virtual void setString(int from, int to, std::function<std::string(int)> format);
    // setString(int) with roll switched to `roll` for this call only.
    void setString(int value, bool roll);
    // Shows the value at once and ends the running roll.
    void reset(int value);

    // Called once per roll, `finishDelay` frames after the roll ended.
    std::function<void()> finishedCallback;
    int32_t finishDelay = 0;

    void setStepCallback(std::function<void(float)> callback) { _stepCallback = std::move(callback); }
    void setNumberFormatter(std::function<std::string(int)> format) { _formatter = std::move(format); }
    void setPrefix(const std::string& prefix) { _prefix = prefix; }
    void setSuffix(const std::string& suffix) { _suffix = suffix; }
    void setPaused(bool paused) { _paused = paused; }
    bool isRollEnabled() const { return _rollEnabled; }
    int32_t getFrameCount() const { return _frameCount; }
    int32_t getFrameCounter() const { return _frameCounter; }
    const std::string& getTickSound() const { return _tickSound; }
    int32_t getTickInterval() const { return _tickInterval; }
    float getSoundFloatC() const { return _soundFloatC; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void startRoll(int from, int to);
    void show(int value);
    void playTick();

    std::function<void(float)> _stepCallback;
    std::function<std::string(int)> _formatter;  // empty: prefix + number + suffix
    bool _rollEnabled = false;
    int32_t _start = 0;
    float _current = 0;  // shown truncated toward zero
    int32_t _target = 0;
    int32_t _frameCounter = 0;  // frames since the roll began; counts on after it ended
    int32_t _frameCount = 0;    // > 0 exactly when the record turned the roll on
    bool _paused = false;
    std::string _tickSound;      // empty when the record's file does not exist
    int32_t _tickInterval = -1;  // -1 once at the start, N >= 1 every N frames, else never
    float _soundFloatA = 1.0f;
    float _soundFloatB = 0.0f;
    float _soundFloatC = 1.0f;
    int8_t _direction = 1;
    std::string _suffix;
    std::string _prefix;
    std::string _fontFile;
    int32_t _fontSize = 12;
};

}  // namespace kx

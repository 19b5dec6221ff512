#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

// Reads the design resolution from "startupConfig.json" and sorts the screen
// into an aspect class, from which the launch picks the design policy.
class StartupConfig {
public:
    // Aspect class of the screen (frame height / width):
    //   2: 2.0 or more; 0: 1.7 up to 2.0 (also the value before classifying);
    //   1: 1.6 up to 1.7; 3: 1.3 up to 1.6; 4 is never produced.
    enum ResolutonType : int32_t {
        RESOLUTION_0 = 0,
        RESOLUTION_1 = 1,
        RESOLUTION_2 = 2,
        RESOLUTION_3 = 3,
        RESOLUTION_4 = 4,
    };

    // Reads and applies "startupConfig.json" from the assets. A missing,
    // malformed or non-object file changes nothing; absent keys keep their
    // defaults one by one.
    void initStartupConfig();
    // Classifies the director's view frame and stores the class.
    void init();
    void initResolutionType() { init(); }

    ResolutonType getResolutionType() const { return _resolutionType; }
    void setResolutionType(ResolutonType type) { _resolutionType = type; }
    void setCommandLine(int index, const std::string& text);

    // The design size asked for. The view keeps one side of it and fits the
    // other to the frame's aspect; the launch lays out in the view's result.
    const engine::Size& getDesignResolutionSize() const { return _designResolutionSize; }
    const engine::Size& getFrameSize() const { return _frameSize; }

    // Design-to-screen conversions against the global design size (no caller
    // in this game).
    engine::Rect convertToAdaptiveRect(const engine::Rect& rect) const;
    engine::Vec2 convertToAdaptivePos(const engine::Size& size) const;

    // The classifier on its own: the class for a frame, or `current` when the
    // ratio is below every threshold.
    static ResolutonType classify(const engine::Size& frame, ResolutonType current);
    // Applies a configuration text (what initStartupConfig does with the file).
    void applyConfigText(const std::string& text);

private:
    ResolutonType _resolutionType = RESOLUTION_0;
    int32_t _commandLineIndex = -1;
    std::string _commandLineText;
    engine::Size _designResolutionSize{720, 1280};
    engine::Size _frameSize{720, 1280};  // kept; used by nothing in this game
};

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace kx {

// One event of an emitter or particle timeline: at `percent` of the clock,
// the handler registered for `type` runs (0 plays a sound, 1 spawns a
// particle group).
struct EventData {
    float type = 0;     // a whole number, kept as the editor stores it
    float percent = 0;  // 0-100 of the emitter's duration or the particle's life
    std::string groupName;
    int intValue = 0;      // passed on to the handler, unused by it
    float floatValue = 0;  // passed on to the handler, unused by it
    std::string soundName;
};

// The parameter set of one emitter: base options, texture choice and a
// timeline per option that varies over time.
class ExtendParticleData {
public:
    // What a timeline drives. E: the emitter's clock (elapsed as a percent of
    // the duration), read every update or, for "at birth", when a particle is
    // born; P: a particle's age as a percent of its life.
    enum TimeLineType : int32_t {
        TL_ParticleCount = 0,     // E
        TL_Life = 1,              // E, at birth (seconds)
        TL_LifeVar = 2,           // E, at birth
        TL_Angle = 3,             // E, at birth (degrees)
        TL_AngleVar = 4,          // E, at birth
        TL_GravityX = 5,          // E
        TL_GravityY = 6,          // E
        TL_Speed = 7,             // E, at birth
        TL_SpeedVar = 8,          // E, at birth
        TL_SpeedFactor = 9,       // P (percent)
        TL_ZoneWidth = 10,        // E, at birth
        TL_ZoneHeight = 11,       // E, at birth
        TL_RadialAccel = 12,      // E, at birth
        TL_RadialAccelVar = 13,   // E, at birth
        TL_TangentialAccel = 14,  // E, at birth
        TL_TangentialAccelVar = 15,
        TL_RadialAccelFactor = 16,      // E (percent)
        TL_TangentialAccelFactor = 17,  // E (percent)
        TL_StartRadius = 18,            // E, at birth
        TL_StartRadiusVar = 19,
        TL_EndRadius = 20,  // -1 keeps the radius
        TL_EndRadiusVar = 21,
        TL_RotatePerSecond = 22,  // degrees
        TL_RotatePerSecondVar = 23,
        TL_StartSize = 24,
        TL_StartSizeVar = 25,
        TL_EndSize = 26,  // -1 keeps the size
        TL_EndSizeVar = 27,
        TL_SizeFactor = 28,  // P (percent)
        TL_StartWidth = 29,
        TL_StartWidthVar = 30,
        TL_EndWidth = 31,
        TL_EndWidthVar = 32,
        TL_WidthFactor = 33,  // P (percent)
        TL_StartHeight = 34,
        TL_StartHeightVar = 35,
        TL_EndHeight = 36,
        TL_EndHeightVar = 37,
        TL_HeightFactor = 38,  // P (percent)
        TL_StartSpin = 39,
        TL_StartSpinVar = 40,
        TL_EndSpin = 41,
        TL_EndSpinVar = 42,
        TL_StartRed = 43,  // 0-255
        TL_StartGreen = 44,
        TL_StartBlue = 45,
        TL_StartAlpha = 46,
        TL_StartRedVar = 47,
        TL_StartGreenVar = 48,
        TL_StartBlueVar = 49,
        TL_StartAlphaVar = 50,
        TL_EndRed = 51,
        TL_EndGreen = 52,
        TL_EndBlue = 53,
        TL_EndAlpha = 54,
        TL_EndRedVar = 55,
        TL_EndGreenVar = 56,
        TL_EndBlueVar = 57,
        TL_EndAlphaVar = 58,
        TL_BaseRotation = 59,
        TL_BaseRotationVar = 60,
        TL_AlphaOverLife = 61,  // P (0-255; negative leaves the alpha alone)
        TL_FanHalfAngle = 62,   // E, at birth (degrees)
        TL_FanJitter = 63,      // E, at birth (degrees)
        TL_DirectionTurn = 64,  // P (degrees per update)
        TL_BurstInterval = 65,  // E (seconds)
    };
    static constexpr int kTimeLineTypeCount = 66;

    // (percent, value) points in ascending percent; the two range floats are
    // the editor's and nothing here reads them.
    struct TimeLine {
        std::vector<std::pair<float, float>> points;
        float rangeLow = 0;
        float rangeHigh = 0;
    };

    // The evaluator of one timeline for one emitter: it keeps the segment it
    // used last, so a clock that moves steadily forward costs one comparison.
    class TimeLineChecker {
    public:
        void bind(const TimeLine* timeLine) {
            _timeLine = timeLine;
            _index = -1;
        }
        bool exists() const { return _timeLine != nullptr; }
        const TimeLine* getTimeLine() const { return _timeLine; }

        // The value at `elapsed` of `length`: linear between the points
        // around the percent, along the last segment beyond the last point,
        // the first value before the first point. 0 without a timeline or
        // points; a single point is a constant. A length of 0 or less reads
        // the timeline at 0 percent.
        float getTimeLineValue(float elapsed, float length);

    private:
        const TimeLine* _timeLine = nullptr;  // owned by the parameter set
        int _index = -1;                      // the point the last value was read before; -1: none yet
    };
    using TimeLineCheckers = std::array<TimeLineChecker, kTimeLineTypeCount>;

    // The stored timeline of a type, or null. Types outside 0-65 that a file
    // holds are kept but no checker is ever bound to them.
    const TimeLine* getTimeLine(int type) const;
    // Binds checker t to this set's timeline of type t, for every type.
    void bindTimeLineCheckers(TimeLineCheckers& checkers) const;
    // Puts timeline points and event lists in ascending percent (a stable
    // sort: events at the same percent keep their order). The evaluator and
    // the event search rely on that order; a conforming file already has it.
    void sortByPercent();

    int32_t emitterMode = 0;   // 0 gravity, 1 radius
    int32_t zoneShape = 0;     // 0 rectangle, 1 ellipse, 2 custom zone
    int32_t positionType = 0;  // 0 free, 1 relative, 2 grouped
    int32_t colorMode = 0;     // 0 start to end, 1 constant, 2 alpha only, 3 colour only
    bool isOutline = false;
    bool isShareStartColor = false;
    bool isShareStartSize = false;
    bool isConstantSize = false;
    bool isInheritAngle = false;
    bool isInheritSpeed = false;
    bool isInheritColor = false;
    bool isFan = false;
    float duration = 1.0f;  // seconds
    bool isLoop = true;
    bool isRotationIsDir = false;
    bool isSeparateSize = false;
    bool isAutoRemove = false;
    bool isContinuous = true;
    int32_t repeatCount = 1;
    int32_t totalParticles = 0;
    std::string name;
    std::string path;  // the key of the set: group, layer and emitter names joined by '\'
    engine::BlendFunc blendFunc;
    engine::BlendFunc blendFuncCopy;  // the editor writes the factors twice
    std::string texture;              // an image file, or a frame key of the packed atlas
    std::string packedName;           // the packed atlas; empty for none
    std::string deathGroupName;       // the group spawned where a particle dies; empty for none
    std::string customZoneName;
    std::string dynamicTextureName;
    std::string pathName;  // the motion path
    std::map<TimeLineType, TimeLine> timeLines;
    std::vector<EventData> emitterEvents;
    std::vector<EventData> particleEvents;
};

}  // namespace kx

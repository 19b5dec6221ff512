#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "qorCore/particle/ExtendParticleData.h"

namespace kx {

// A packed texture atlas: one image, and per frame key the rectangles (in
// texture pixels) of that frame's pieces.
struct PackedInfo {
    std::string name;
    std::string imageFile;
    std::map<std::string, std::vector<engine::Rect>> frames;

    // The rectangles of a frame; null for an unknown key.
    const std::vector<engine::Rect>* getFrame(const std::string& key) const {
        auto found = frames.find(key);
        return found == frames.end() ? nullptr : &found->second;
    }
};

// A custom emission zone: points drawn at random, relative to the anchor.
struct ParticleCustomCreateZoneData {
    std::string name;
    float anchorX = 0;
    float anchorY = 0;
    // Pixel positions packed as x in the high 16 bits and y in the low 16
    // bits, both unsigned, y growing downward.
    std::vector<int32_t> points;

    static int pointX(int32_t packed) { return static_cast<int>(static_cast<uint32_t>(packed) >> 16); }
    static int pointY(int32_t packed) { return static_cast<int>(static_cast<uint32_t>(packed) & 0xFFFFu); }
};

// A sprite sheet: frames numbered row by row from the top left.
struct ParticleClipTextureData {
    std::string name;
    std::string image;  // an image file, or a frame key of the packed atlas
    int32_t columns = 0;
    int32_t rows = 0;
};

// A frame sequence a particle steps through, one step per emitter update.
struct ParticleDynamicTextrueData {
    std::string name;
    int32_t playMode = 0;  // 0 loops, 1 plays once and holds the last frame, other values keep the first
    bool isRandomStart = false;
    std::string clipTextureName;
    std::vector<std::pair<int32_t, int32_t>> steps;  // (frame number, updates the frame is held)
};

// One segment of a motion path: a straight or curved move, with optional
// rotation, scale and skew running beside it.
struct PathPointData {
    struct Transform3 {
        bool isRelative = false;
        bool isEnabled = false;
        int32_t easeType = 0;
        engine::Vec3 value;
        engine::Vec3 spread;
    };
    struct Skew {
        bool isRelative = false;
        bool isEnabled = false;
        int32_t easeType = 0;
        engine::Vec2 value;
        engine::Vec2 spread;
    };

    int32_t kind = 0;  // 0 straight move, 1 curve
    float duration = 0;
    float durationSpread = 0;
    int32_t moveEaseType = 0;
    engine::Vec3 endPoint, endSpread;
    engine::Vec3 control1, control1Spread;
    engine::Vec3 control2, control2Spread;
    Transform3 rotation;  // degrees
    Transform3 scale;     // factors
    Skew skew;
    std::vector<EventData> events;  // their percent is 0: they fire when the segment starts
};

// A named motion path: a start point drawn around an offset, then segments.
struct PathData {
    std::string name;
    bool isLoop = false;
    int32_t repeatCount = 0;
    bool isRebuildEachCycle = false;  // version 104 on
    engine::Vec3 startOffset;
    engine::Vec3 startSpread;
    int32_t easeType = 0;
    std::vector<PathPointData> points;

    // The editor's text form: segments separated by '|', a segment's 48
    // fields by '&' (the 47 segment fields in record order, then its events:
    // type, group name, integer, float and sound name per event, all
    // separated by '#'). Replaces the segments; a segment of another field
    // count is skipped, and its events only count when they come in fives.
    void parseStringToPathPointData(const std::string& text);
};

}  // namespace kx

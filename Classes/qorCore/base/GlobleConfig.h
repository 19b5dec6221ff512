#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace kx {

// The framework's global configuration. Its users read and write the fields
// directly; the launch writes the design size, its half and the packed-image
// flag once, and everything else keeps its construction value.
class GlobleConfig {
public:
    engine::Size firstSize{60, 60};          // read by nothing in this game
    engine::Size fixedDesignSize{854, 480};  // never changed
    engine::Size designSize{854, 480};       // the view's design size after its policy, set at launch
    engine::Size halfDesignSize{427, 240};   // half of designSize, set at launch
    // The start-up file's design resolution, the screen the forms were laid
    // out for; set at launch. Screen alignment keeps an element's editor
    // distance to the screen's edges measured against it, so a form made for
    // 720 x 1280 keeps its bottom row at the bottom of a 720 x 1440 screen.
    engine::Size editorDesignSize{854, 480};
    engine::Size secondSize{1125, 2436};  // read by nothing in this game

    // printf patterns; "%s" is a file stem.
    std::string virtualFilePattern = "vfs/%s";
    std::string clipAnimationPattern = "ANIMATION/%s.actor";
    std::string skeletalActionPattern = "ANIMATION/%s.sp";
    std::string scenePattern = "Scene/%s.sc";
    std::string skeletonPattern = "EFFECT/%s.json";
    std::string atlasPattern = "EFFECT/%s.atlas";
    std::string atlasMapPath = "EFFECT/atlas.map";
    std::string testAtlasPattern = "EFFECT/%s.atlasTest";  // read by nothing in this game
    std::string effectPattern = "EFFECT/%s";

    // The clip player moves on once its elapsed time reaches this unit times
    // the frame's duration.
    float frameTimeUnit = 1.0f;
    // While true, clip frames load through the packed-image store instead of
    // the texture cache.
    bool packedImage = false;

    // Read by nothing in this game.
    int32_t reservedInt = 0;
    bool reservedFlag = false;
    int64_t reservedWide = 0;
    int32_t reservedInt2 = 0;

    // Formats one of the patterns above with a file stem.
    static std::string format(const std::string& pattern, const std::string& stem);
};

}  // namespace kx

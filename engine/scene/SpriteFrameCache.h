#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, loaded from property-list atlases.
//
// An atlas is a dictionary with "frames" (frame name -> frame dictionary)
// and "metadata" ("format", "textureFileName"). The frame dictionary by
// format:
//   0  x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1  frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2  as 1, plus rotated (bool)
//   3  textureRect "{{x,y},{w,h}}", spriteSize, spriteOffset,
//      spriteSourceSize, textureRotated, aliases (more names of the frame)
// An atlas without "metadata" is read as format 0. The texture file is looked
// up beside the atlas first ("plist/imgs.plist" naming "imgs.png" means
// "plist/imgs.png"), then as given; without a name, the atlas' own name with
// ".png". Textures go through the texture cache and every file read through
// FileUtils, so a file delegate sees them.
//
// A missing or malformed atlas, or one whose texture does not load, logs a
// line and adds nothing. A frame entry that cannot be read is skipped with a
// warning; the others load. A name already present is replaced.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame and the cache itself.
    static void destroyInstance();

    // True when the atlas' frames are in the cache (now or from before).
    bool addSpriteFramesWithFile(const std::string& plist);
    // With the texture given by file name or as a texture instead of the
    // atlas' own.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // An atlas held in memory (the text of the property list).
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Retained; replaces what was stored under the name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent (silent: callers use this to ask).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // The frames the atlas added (those not replaced since).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    // Adds the frames of a parsed atlas; `texture` null means the atlas' own.
    bool addFrames(const ValueMap& atlas, const std::string& plist, Texture2D* texture);
    void forget(const std::string& name);

    std::unordered_map<std::string, SpriteFrame*> _frames;      // retained
    std::unordered_map<std::string, std::string> _frameSource;  // frame name -> atlas that added it
    std::set<std::string> _loadedFiles;
};

}  // namespace engine

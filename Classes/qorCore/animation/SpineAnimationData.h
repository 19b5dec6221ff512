#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace engine::skeleton {
class Atlas;
class AtlasAttachmentLoader;
class SkeletonData;
}  // namespace engine::skeleton

namespace kx {

class InputStream;

// One skeletal animation, loaded once per skeleton name and shared by every
// node that shows it: the skeleton data ("EFFECT/<name>.json"), the texture
// atlas it draws from, and the framework's action table ("ANIMATION/<name>.sp":
// action index -> animation name, with an attack and a collision box each).
//
// Several skeletons may share one atlas; "EFFECT/atlas.map" says which, one
// line per atlas: "atlas:skeleton1,skeleton2". The atlas runtime keeps page
// textures in the texture cache under "EFFECT/<page image>", the key the
// editor-data cache unloads them by.
class SpineAnimationData {
public:
    ~SpineAnimationData();
    SpineAnimationData(const SpineAnimationData&) = delete;
    SpineAnimationData& operator=(const SpineAnimationData&) = delete;

    // Null (with a log line) when the skeleton file is missing, no atlas is
    // found (the named one, the skeleton's own, then the atlas map's), or the
    // atlas or the skeleton does not load. A missing or damaged action file
    // only leaves the action table empty.
    static std::shared_ptr<SpineAnimationData> createWithFileName(const std::string& skeleton,
                                                                  const std::string& atlas);
    // "EFFECT/<atlas>.atlas" of the skeleton's atlas-map entry when that file
    // exists; empty otherwise.
    static std::string findAtlas(const std::string& skeleton);
    // Reads the atlas map once; later calls do nothing.
    static void loadAtlasMap();
    static const std::map<std::string, std::string>& getAtlasMap() { return ATLAS_MAP; }
    // Forgets the atlas map so that the next use reads the file again.
    static void resetAtlasMap() { ATLAS_MAP.clear(); }
    // The atlas map of a text, as the file is read.
    static std::map<std::string, std::string> parseAtlasMap(const std::string& text);

    // Empty for an index without an action.
    const std::string& getActionNameByIndex(int index) const;
    // -1 for an unknown name; a name listed twice gives its last index.
    int getActionIndexByName(const std::string& name) const;
    // The boxes stored under the action's name (the second argument is not
    // used); the zero rectangle for an unknown action.
    engine::Rect getAttackBox(int action, int sequence = 0) const;
    engine::Rect getCollisionBox(int action, int sequence = 0) const;
    // Whether the skeleton has an animation of exactly this name.
    bool hasAnimation(const std::string& name) const;
    // The number of action indexes the action file defines, so that a loop
    // over 0 .. count - 1 visits every action even when a name is listed
    // twice (both of its indexes then play the same animation).
    int getActionCount() const { return static_cast<int>(_actionNames.size()); }
    // The number of distinct animation names in the action table.
    int getActionNameCount() const { return static_cast<int>(_actionIndexes.size()); }

    engine::skeleton::Atlas* getAtlas() const { return _atlas.get(); }
    engine::skeleton::AtlasAttachmentLoader* getAttachmentLoader() const { return _attachmentLoader.get(); }
    engine::skeleton::SkeletonData* getSkeletonData() const { return _skeletonData.get(); }
    const std::string& getSkeletonPath() const { return _skeletonPath; }

    // Reads an action file into the tables (replacing them). False, with the
    // tables empty, when the stream is empty or ends early; `name` is for the log.
    bool readActionFile(InputStream& stream, const std::string& name);

private:
    SpineAnimationData();

    // Released in the reverse order: skeleton data, attachment loader, atlas.
    std::unique_ptr<engine::skeleton::Atlas> _atlas;
    std::unique_ptr<engine::skeleton::AtlasAttachmentLoader> _attachmentLoader;
    std::unique_ptr<engine::skeleton::SkeletonData> _skeletonData;
    std::string _skeletonPath;
    std::unordered_map<int, std::string> _actionNames;              // action index -> animation name
    std::unordered_map<std::string, int> _actionIndexes;            // animation name -> last action index
    std::unordered_map<std::string, engine::Rect> _collisionBoxes;  // by animation name
    std::unordered_map<std::string, engine::Rect> _attackBoxes;     // by animation name

    // Skeleton name -> atlas name; filled on first use, never reloaded. Holds
    // the one entry "" -> "" when the file had none, so it is not read again.
    static std::map<std::string, std::string> ATLAS_MAP;
};

}  // namespace kx

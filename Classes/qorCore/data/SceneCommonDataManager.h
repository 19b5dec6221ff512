#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx {

class InputStream;

// The editor's common scene data ("Scene/scene.config"): the animation
// classes (a class id names an animation file stem), a table of clip
// textures, and the images drawn with additive blending.
class SceneCommonDataManager {
public:
    using ActorResType = int;  // a class's resource kind, as the editor wrote it

    SceneCommonDataManager() = default;

    // Replaces the data with the file's. A missing or empty file logs
    // "LoadFile :<path> Failed!"; a truncated or malformed one logs one line;
    // both leave the data as it was (empty at boot) and return false.
    bool initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);

    int getClassCount() const { return static_cast<int>(_classFileNames.size()); }
    // The file stem of the class; "__cantFind__" for an id outside the classes.
    const std::string& getAniFileNameByClassID(int classId) const;
    // The class of a file stem; -1 when no class has it.
    int getClassIDByAniFileName(const std::string& stem) const;
    bool getClassFlag(int classId) const;
    ActorResType getClassResType(int classId) const;  // -1 outside the classes
    // Class index of the k-th class whose flag is set; -1 when there is none.
    int getFlaggedClass(int k) const;
    const std::unordered_map<int, int>& getFlaggedClasses() const { return _flaggedClasses; }
    const std::unordered_map<std::string, int>& getClassIndexByFileName() const { return _classIndexByName; }

    // The clip texture table: four parallel lists of the same length.
    int getClipTextureCount() const { return static_cast<int>(_clipTextures[0].size()); }
    // Entry `index` of list 0-3; an empty string outside the table.
    const std::string& getClipTextureString(int list, int index) const;

    // True for a full image path ("vfs/<name>") listed as additive.
    bool isImageNeedBlendAdditive(const std::string& path) const;
    // The record number under which an additive image was listed; -1 when
    // the path is not among them.
    int getTextureTableIndex(const std::string& path) const;

    // "vfs/<name>" for a clip texture name, remembered on first request.
    const std::string& getClipAnimationTextureFullPath(const std::string& name);
    bool isClipAnimationTextureFullPathExist(const std::string& name) const;

    void clear();

private:
    int16_t _header[5] = {0, 0, 0, 0, 0};  // as stored; the fifth is the class count
    std::vector<bool> _classFlags;
    std::vector<ActorResType> _classResTypes;
    std::vector<signed char> _classByte1;
    std::vector<signed char> _classByte2;
    std::vector<std::string> _classFileNames;
    std::unordered_map<std::string, int> _classIndexByName;
    std::vector<std::string> _clipTextures[4];
    std::unordered_map<int, int> _flaggedClasses;                    // running number -> class index
    std::unordered_map<std::string, int> _additiveImages;            // full path -> record number
    std::unordered_map<std::string, std::string> _clipTexturePaths;  // name -> full path, filled on use
};

}  // namespace kx

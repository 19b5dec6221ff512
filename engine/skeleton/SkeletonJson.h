#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

// Reads skeleton data from the JSON export layout of skeletal-animation
// editors (the supported subset is in README.md).
//
// A missing, empty, truncated or malformed file gives null with one error
// line naming the file and what was wrong (also kept in getError()). Parts
// outside the subset are skipped and summed up in one warning line per file.
// Region attachments get their texture regions from the attachment loader;
// one the loader has no region for stays in its skin and draws nothing (one
// warning line lists them).
class SkeletonJson {
public:
    // `loader` may be null (regions then draw nothing); not owned.
    explicit SkeletonJson(AttachmentLoader* loader = nullptr) : _loader(loader) {}

    // Multiplies positions and sizes (not scales or angles) as they are read.
    void setScale(float scale) { _scale = scale; }
    float getScale() const { return _scale; }

    // The file is read through the file utilities.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    // `what` names the source in log lines.
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json, const std::string& what);

    // One animation of a skeleton file (the member `animationName` of its
    // "animations"), resolved against `data`, which need not be what the
    // file was read into but must have the bones, slots and events it names.
    // Null (with a log line) when the file or the animation is missing or bad.
    std::unique_ptr<Animation> readAnimationFile(const std::string& path, const std::string& animationName,
                                                 const SkeletonData& data);
    std::unique_ptr<Animation> readAnimation(const std::string& json, const std::string& animationName,
                                             const SkeletonData& data, const std::string& what);

    // Why the last read gave null; empty after a good one.
    const std::string& getError() const { return _error; }

private:
    bool readFile(const std::string& path, std::string* text);

    AttachmentLoader* _loader;
    float _scale = 1;
    std::string _error;
};

}  // namespace engine::skeleton

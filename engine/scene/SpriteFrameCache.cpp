/*
 * Turns property-list atlases into named sprite frames and keeps them until they are removed.
 * Loading runs from the public add functions into addFrames, which settles the format and the
 * texture, then has readFrame translate each entry into a format-independent FrameGeometry and
 * stores the resulting frame under its name and aliases. Three containers must stay in step: the
 * frames, the atlas each name came from, and the atlas files already loaded. The cache holds one
 * reference per name, not per frame, and the removal functions rely on that.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

const char* const kTag = "sprite";
SpriteFrameCache* gInstance = nullptr;

// The numbers of a geometry string such as "{{1,2},{3,4}}", in order; false
// unless there are exactly `count` of them.
bool readNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot, as in "{-,2}", passes the character test but is no number;
            // strtof then consumes nothing.
            if (end == p) return false;
            if (found == count) return false;
            out[found++] = v;
            p = end;
        } else if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

bool readRect(const Value& v, Rect* out) {
    float n[4];
    if (!readNumbers(v.asString(), n, 4)) return false;
    *out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readVec2(const Value& v, Vec2* out) {
    float n[2];
    if (!readNumbers(v.asString(), n, 2)) return false;
    *out = Vec2(n[0], n[1]);
    return true;
}

bool readSize(const Value& v, Size* out) {
    float n[2];
    if (!readNumbers(v.asString(), n, 2)) return false;
    *out = Size(n[0], n[1]);
    return true;
}

bool has(const ValueMap& m, const char* key) { return m.find(key) != m.end(); }

// Returns an empty value for an absent key, so lookups can be chained without checks. Code that
// must tell absent from present asks has() first. The reference points into the map, or to the
// shared empty value, and is good only while the map lives.
const Value& member(const ValueMap& m, const char* key) {
    static const Value none;
    auto it = m.find(key);
    return it == m.end() ? none : it->second;
}

// What the formats have in common once read. The defaults matter: a format without rotation, or an
// entry without an offset, leaves those fields as they are here.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// One frame dictionary of the given format; false (with the reason) when it
// cannot be read.
bool readFrame(const ValueMap& f, int format, FrameGeometry* g, std::string* why) {
    switch (format) {
        case 0: {
            // These four are checked because a missing one would otherwise be read as an empty
            // value instead of being reported; the offset and original size are optional.
            for (const char* k : {"x", "y", "width", "height"})
                if (!has(f, k)) {
                    *why = std::string("no \"") + k + "\"";
                    return false;
                }
            g->rect = Rect(member(f, "x").asFloat(), member(f, "y").asFloat(), member(f, "width").asFloat(),
                           member(f, "height").asFloat());
            g->offset = Vec2(member(f, "offsetX").asFloat(), member(f, "offsetY").asFloat());
            // Some tools write the original size negated.
            float ow = std::fabs(member(f, "originalWidth").asFloat());
            float oh = std::fabs(member(f, "originalHeight").asFloat());
            // Both sides must be non-zero to count: -64 and 32 give 64x32, while 64 and 0 fall
            // back to the rectangle's size.
            g->originalSize = ow > 0 && oh > 0 ? Size(ow, oh) : g->rect.size;
            return true;
        }
        case 1:
        case 2: {
            if (!readRect(member(f, "frame"), &g->rect)) {
                *why = "\"frame\" is not {{x,y},{w,h}}";
                return false;
            }
            // A present but malformed offset rejects the frame, whereas an unreadable sourceSize
            // below just means the picture was not trimmed.
            if (has(f, "offset") && !readVec2(member(f, "offset"), &g->offset)) {
                *why = "\"offset\" is not {x,y}";
                return false;
            }
            if (!has(f, "sourceSize") || !readSize(member(f, "sourceSize"), &g->originalSize))
                g->originalSize = g->rect.size;
            // Format 1 has no rotation, so a "rotated" key in such an atlas is ignored.
            g->rotated = format == 2 && member(f, "rotated").asBool();
            return true;
        }
        case 3: {
            Rect textureRect;
            if (!readRect(member(f, "textureRect"), &textureRect)) {
                *why = "\"textureRect\" is not {{x,y},{w,h}}";
                return false;
            }
            Size spriteSize = textureRect.size;
            if (has(f, "spriteSize") && !readSize(member(f, "spriteSize"), &spriteSize)) {
                *why = "\"spriteSize\" is not {w,h}";
                return false;
            }
            // The position comes from textureRect and the size from spriteSize: {{10,20},{30,40}}
            // with spriteSize {28,40} gives {{10,20},{28,40}}. Without spriteSize the textureRect
            // is used whole.
            g->rect = Rect(textureRect.origin, spriteSize);
            if (has(f, "spriteOffset") && !readVec2(member(f, "spriteOffset"), &g->offset)) {
                *why = "\"spriteOffset\" is not {x,y}";
                return false;
            }
            if (!has(f, "spriteSourceSize") || !readSize(member(f, "spriteSourceSize"), &g->originalSize))
                g->originalSize = spriteSize;
            g->rotated = member(f, "textureRotated").asBool();
            for (const Value& a : member(f, "aliases").asValueVector())
                if (!a.asString().empty()) g->aliases.push_back(a.asString());
            return true;
        }
        default:
            *why = "unknown format";
            return false;
    }
}

// Keeps the trailing slash so a file name can be appended directly: "plist/imgs.plist" gives
// "plist/", and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

// Pointers from an earlier getInstance are dead after this; the next getInstance starts with an
// empty cache.
void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, static_cast<Texture2D*>(nullptr));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    // Asked before the texture is touched, so a repeated call loads nothing. The atlas then keeps
    // the texture it was first loaded with, whatever name is passed now.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileName);
    if (!texture) {
        ENGINE_LOGE(kTag, "sprite frames of \"%s\" not loaded: texture \"%s\" cannot be loaded",
                    plist.c_str(), textureFileName.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    Value root = PlistReader::readFile(plist);
    if (root.getType() != Value::Type::Map) {
        ENGINE_LOGE(kTag, "sprite frames of \"%s\" not loaded: %s", plist.c_str(),
                    root.isNull() ? "missing or malformed atlas" : "the atlas is not a dictionary");
        return false;
    }
    if (!addFrames(root.asValueMap(), plist, texture)) return false;
    // Recorded only after success, so an atlas that failed can be tried again.
    _loadedFiles.insert(plist);
    return true;
}

// Frames from memory have no atlas name: they are not tracked in _frameSource or _loadedFiles,
// each call parses the text again, and removeSpriteFramesFromFile does not find them.
bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    if (!texture) {
        ENGINE_LOGE(kTag, "sprite frames from memory not loaded: no texture");
        return false;
    }
    ValueMap atlas =
        PlistReader::readValueMapFromData(plistContent.data(), plistContent.size(), "atlas text");
    if (atlas.empty()) {
        ENGINE_LOGE(kTag, "sprite frames from memory not loaded: missing or malformed atlas");
        return false;
    }
    return addFrames(atlas, std::string(), texture);
}

// Whatever makes the whole atlas fail is checked before the first frame is stored, so a false
// result leaves the cache as it was.
bool SpriteFrameCache::addFrames(const ValueMap& atlas, const std::string& plist, Texture2D* texture) {
    const char* what = plist.empty() ? "(memory)" : plist.c_str();
    const Value& framesValue = member(atlas, "frames");
    if (framesValue.getType() != Value::Type::Map) {
        ENGINE_LOGE(kTag, "sprite frames of \"%s\" not loaded: no \"frames\" dictionary", what);
        return false;
    }
    const ValueMap& metadata = member(atlas, "metadata").asValueMap();
    int format = member(metadata, "format").asInt();
    if (format < 0 || format > 3) {
        ENGINE_LOGE(kTag, "sprite frames of \"%s\" not loaded: unknown format %d", what, format);
        return false;
    }

    if (!texture) {
        std::string name = member(metadata, "textureFileName").asString();
        if (name.empty()) name = member(metadata, "realTextureFileName").asString();
        std::string path;
        if (name.empty()) {
            size_t dot = plist.find_last_of('.');
            // A dot counts as an extension only after the last slash: "a.b/atlas" becomes
            // "a.b/atlas.png", not "a.png". Without a slash, npos + 1 wraps to 0 and any dot
            // qualifies.
            path = (dot == std::string::npos || dot < plist.find_last_of('/') + 1 ? plist
                                                                                  : plist.substr(0, dot)) +
                   ".png";
        } else if (FileUtils::isAbsolutePath(name)) {
            path = name;
        } else {
            path = directoryOf(plist) + name;
            // When neither file exists the path beside the atlas stays, and that is the one the
            // error names.
            if (!FileUtils::getInstance()->isFileExist(path) && FileUtils::getInstance()->isFileExist(name))
                path = name;
        }
        texture = TextureCache::getInstance()->addImage(path);
        if (!texture) {
            ENGINE_LOGE(kTag, "sprite frames of \"%s\" not loaded: texture \"%s\" cannot be loaded", what,
                        path.c_str());
            return false;
        }
    }

    for (const auto& entry : framesValue.asValueMap()) {
        FrameGeometry g;
        std::string why;
        if (entry.second.getType() != Value::Type::Map) {
            ENGINE_LOGW(kTag, "\"%s\": frame \"%s\" skipped: not a dictionary", what, entry.first.c_str());
            continue;
        }
        if (!readFrame(entry.second.asValueMap(), format, &g, &why)) {
            ENGINE_LOGW(kTag, "\"%s\": frame \"%s\" skipped: %s", what, entry.first.c_str(), why.c_str());
            continue;
        }
        // Zero sizes are let through; only negative ones are refused.
        if (g.rect.size.width < 0 || g.rect.size.height < 0) {
            ENGINE_LOGW(kTag, "\"%s\": frame \"%s\" skipped: negative size", what, entry.first.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, g.rect, g.rotated, g.offset, g.originalSize);
        addSpriteFrame(frame, entry.first);
        // Must follow addSpriteFrame, which erases the name's source. The other way round the
        // frame would no longer belong to its atlas.
        if (!plist.empty()) _frameSource[entry.first] = plist;
        // Aliases store the same frame object again, adding one reference per name.
        for (const std::string& alias : g.aliases) {
            addSpriteFrame(frame, alias);
            if (!plist.empty()) _frameSource[alias] = plist;
        }
    }
    // Skipped entries do not make the load fail.
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so storing the same frame under its own name
    // again cannot destroy it.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
    // A frame put in by hand belongs to no atlas, so removing the atlas that once supplied the
    // name leaves it alone.
    _frameSource.erase(name);
}

// The frame is not retained for the caller, who must do so to keep it beyond its removal from the
// cache.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

// Drops one name and its one reference; a frame with aliases lives on under the others. Unknown
// names are ignored.
void SpriteFrameCache::forget(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    _frameSource.erase(name);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { forget(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Names are copied first because forget erases from the map being walked. If a second atlas
    // has replaced "hero", its source is now that atlas, and removing the first one leaves it in
    // place.
    std::vector<std::string> names;
    for (const auto& e : _frameSource)
        if (e.second == plist) names.push_back(e.first);
    for (const std::string& n : names) forget(n);
    _loadedFiles.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> names;
    for (const auto& e : _frames)
        if (e.second->getTexture() == texture) names.push_back(e.first);
    for (const std::string& n : names) forget(n);
    // An atlas partly gone must load again when asked.
    std::set<std::string> stillThere;
    for (const auto& e : _frameSource) stillThere.insert(e.second);
    for (auto it = _loadedFiles.begin(); it != _loadedFiles.end();)
        it = stillThere.count(*it) ? std::next(it) : _loadedFiles.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame stored under several names (aliases) is held once per name.
    std::unordered_map<const SpriteFrame*, int> holds;
    for (const auto& e : _frames) ++holds[e.second];
    std::vector<std::string> names;
    for (const auto& e : _frames)
        if (e.second->getReferenceCount() == holds[e.second]) names.push_back(e.first);
    for (const std::string& n : names) forget(n);
    std::set<std::string> stillThere;
    for (const auto& e : _frameSource) stillThere.insert(e.second);
    for (auto it = _loadedFiles.begin(); it != _loadedFiles.end();)
        it = stillThere.count(*it) ? std::next(it) : _loadedFiles.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // One release per name matches the one retain per name, aliases included.
    for (auto& e : _frames) e.second->release();
    _frames.clear();
    _frameSource.clear();
    _loadedFiles.clear();
}

}  // namespace engine

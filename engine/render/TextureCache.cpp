/*
 * Maps string keys to textures and loads image files on a miss. Lookups and key removal go through
 * findKey, which matches a key exactly first and then by resolved path, while addTexture and the
 * final inserts use the key as given. Each map entry owns one reference, given back when the entry
 * is removed or replaced. Texture pointers handed out are borrowed, so a caller that keeps one
 * past its entry's removal must retain it.
 */
#include "engine/render/TextureCache.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr const char* kTag = "texture";

// Returns the slot by reference, so destroyInstance can null it and a later getInstance builds a
// fresh cache.
TextureCache*& instanceRef() {
    static TextureCache* instance = nullptr;
    return instance;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& instance = instanceRef();
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance() {
    auto& instance = instanceRef();
    delete instance;
    instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

// Gives the key as the map holds it, or empty for a miss. With "a.png" stored and resolving to
// "/assets/a.png", either spelling returns "a.png".
std::string TextureCache::findKey(const std::string& key) const {
    if (_textures.count(key)) return key;
    if (key.empty()) return {};
    if (!FileUtils::isAbsolutePath(key)) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(key);
        if (!full.empty() && _textures.count(full)) return full;
        return {};
    }
    // Stored under a relative path, asked for by the full one.
    for (const auto& entry : _textures) {
        // An absolute entry could only match by equality, which the first test already ruled out.
        // An absolute miss therefore resolves every relative entry's path.
        if (FileUtils::isAbsolutePath(entry.first)) continue;
        if (FileUtils::getInstance()->fullPathForFilename(entry.first) == key) return entry.first;
    }
    return {};
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_LOGE(kTag, "texture requested for an empty path");
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    RefPtr<Image> image(Image::create());
    if (!image->initWithImageFile(path)) {
        ENGINE_LOGE(kTag, "no texture for \"%s\"", path.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image.get())) {
        texture->release();
        ENGINE_LOGE(kTag, "no texture for \"%s\"", path.c_str());
        return nullptr;
    }
    _textures.emplace(path, texture);  // the cache's reference
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // The lookup comes before the null check, so a null image is accepted when the key is already
    // cached.
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (!image) {
        ENGINE_LOGE(kTag, "no image to make \"%s\" of", key.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        ENGINE_LOGE(kTag, "no texture for \"%s\"", key.c_str());
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    // Retained before the old entry is released: storing a texture again under its own key goes
    // from count 1 to 2 and back, never through 0.
    texture->retain();
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        _textures.emplace(key, texture);
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::string found = findKey(key);
    if (found.empty()) return nullptr;
    return _textures.at(found);
}

std::string TextureCache::getTextureKey(const Texture2D* texture) const {
    for (const auto& entry : _textures)
        if (entry.second == texture) return entry.first;
    return {};
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    std::string found = findKey(key);
    if (found.empty()) return false;
    auto it = _textures.find(found);
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
    return true;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Walks the whole map, since addTexture can store one texture under several keys, each with
    // its own reference.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The entries move to a local first, so the member map is already empty while the textures are
    // released.
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. A texture stored under two keys counts at
        // least 2 and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string out;
    size_t bytes = 0;
    for (const auto& entry : _textures) {
        const Texture2D* t = entry.second;
        size_t size =
            static_cast<size_t>(t->getPixelsWide()) * t->getPixelsHigh() * bytesPerPixel(t->getPixelFormat());
        bytes += size;
        char line[512];
        std::snprintf(line, sizeof line, "\"%s\" rc=%d %dx%d %s %zu KB\n", entry.first.c_str(),
                      t->getReferenceCount(), t->getPixelsWide(), t->getPixelsHigh(),
                      pixelFormatName(t->getPixelFormat()), size / 1024);
        out += line;
    }
    char total[128];
    // Divides the byte sum, not the rounded lines: two textures of 1536 bytes list as 1 KB each
    // but total 3 KB.
    std::snprintf(total, sizeof total, "%zu textures, %zu KB\n", _textures.size(), bytes / 1024);
    return out + total;
}

}  // namespace engine

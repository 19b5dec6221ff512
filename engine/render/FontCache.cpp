/*
 * Hands out shared fonts, building one on the first request and finding it by a text key
 * afterwards. A key joins the resolved file path with the settings that make fonts differ. The
 * cache retains what it stores and returns plain pointers, so a caller that keeps a font must
 * retain it, or removeUnusedFonts() may free it.
 */
#include "engine/render/FontCache.h"

#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/render/FontFNT.h"
#include "engine/render/FontFreeType.h"

namespace engine {

namespace {
// Returns the pointer by reference so that creation and destruction change the same variable.
FontCache*& instanceRef() {
    static FontCache* instance = nullptr;
    return instance;
}

template <class Map>
void releaseUnused(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        // A count of 1 is the cache's own reference, so releasing it frees the font. The entry
        // must go with it, or the map would keep a dangling pointer.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

FontCache* FontCache::getInstance() {
    auto& instance = instanceRef();
    if (!instance) instance = new FontCache();
    return instance;
}

void FontCache::destroyInstance() {
    auto& instance = instanceRef();
    delete instance;
    // Cleared so that the next getInstance() builds a new cache.
    instance = nullptr;
}

FontCache::~FontCache() {
    for (auto& e : _ttf) e.second->release();
    for (auto& e : _fnt) e.second->release();
}

FontFreeType* FontCache::getTTF(const std::string& fontFile, float size, bool bold) {
    // Keyed by the resolved file, so two spellings of one file share a face;
    // a file that is not found goes to the font, which says so.
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "|%.3f|%d", static_cast<double>(size), bold ? 1 : 0);
    // Size 24 in bold gives the ending "|24.000|1".
    const std::string key = (full.empty() ? fontFile : full) + suffix;
    auto it = _ttf.find(key);
    if (it != _ttf.end()) return it->second;
    FontFreeType* font = FontFreeType::create(full.empty() ? fontFile : full, size, bold);
    if (!font) return nullptr;
    // Keeps the font alive for as long as its entry exists.
    font->retain();
    _ttf.emplace(key, font);
    return font;
}

FontFNT* FontCache::getFNT(const std::string& fntFile, const Vec2& imageOffset) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "|%.1f|%.1f", static_cast<double>(imageOffset.x),
                  static_cast<double>(imageOffset.y));
    // The image offset is part of the key because the font stores it and checks its glyphs against
    // it.
    const std::string key = (full.empty() ? fntFile : full) + suffix;
    auto it = _fnt.find(key);
    if (it != _fnt.end()) return it->second;
    FontFNT* font = FontFNT::create(full.empty() ? fntFile : full, imageOffset);
    if (!font) return nullptr;
    font->retain();
    _fnt.emplace(key, font);
    return font;
}

void FontCache::removeUnusedFonts() {
    releaseUnused(_ttf);
    releaseUnused(_fnt);
}

}  // namespace engine

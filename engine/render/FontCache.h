#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace engine {

class FontFNT;
class FontFreeType;

// Fonts by file and size, one reference held per entry, so labels of the
// same font share one face and one glyph atlas. A font that cannot be made
// logs (see the fonts' create) and is not remembered: asking again tries again.
class FontCache {
public:
    static FontCache* getInstance();
    // Drops every entry and the cache; fonts labels still hold live on.
    static void destroyInstance();

    FontFreeType* getTTF(const std::string& fontFile, float size, bool bold = false);
    FontFNT* getFNT(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);

    // Drops the fonts nothing but the cache holds.
    void removeUnusedFonts();
    size_t getFontCount() const { return _ttf.size() + _fnt.size(); }

private:
    FontCache() = default;
    ~FontCache();

    std::unordered_map<std::string, FontFreeType*> _ttf;  // retained
    std::unordered_map<std::string, FontFNT*> _fnt;       // retained
};

}  // namespace engine

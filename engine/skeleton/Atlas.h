#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine::skeleton {

// The part of a texture an attachment draws: where it sits in the texture,
// and how the stored pixels relate to the untrimmed picture.
//
// Texture coordinates have v = 0 at the top row of the texture. A rotated
// picture is stored turned 90 degrees counter-clockwise, so its block in the
// texture is `height` pixels wide and `width` high.
struct TextureRegion {
    RefPtr<Texture2D> texture;  // null: nothing to draw
    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotate = false;
    // Stored pixels (unrotated size), and their place in the untrimmed
    // picture counted from its bottom-left corner.
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;
};

struct AtlasPage {
    std::string name;        // image file, relative to the atlas file
    std::string textureKey;  // texture-cache key: the atlas file's folder + name
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    uint32_t minFilter = gl::LINEAR, magFilter = gl::LINEAR;
    uint32_t wrapS = gl::CLAMP_TO_EDGE, wrapT = gl::CLAMP_TO_EDGE;
    // Retained by the page as long as the atlas lives, whether or not the
    // texture cache still has it.
    RefPtr<Texture2D> texture;
};

struct AtlasRegion : TextureRegion {
    std::string name;
    AtlasPage* page = nullptr;  // owned by the atlas
    int x = 0, y = 0;           // top-left corner of the stored block, page pixels
    int index = -1;             // frame number of a sequence, -1 for a single picture
    int degrees = 0;            // 0 or 90
};

// A texture atlas in the common text layout (see README.md for the subset).
//
// Page textures are loaded through the texture cache under the key "<folder
// of the atlas file>/<page image>", so an atlas "EFFECT/fx.atlas" with the
// page "fx.png" puts its texture under "EFFECT/fx.png", and removing that key
// from the cache unloads it once the atlas is gone too.
class Atlas {
public:
    // Null (one error line naming the file and the reason) when the file is
    // missing, truncated or malformed, or when a page image cannot be loaded.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path, bool loadTextures = true);
    // `directory` is prefixed to page names (empty or ending with '/');
    // `what` names the source in log lines.
    static std::unique_ptr<Atlas> createFromText(const std::string& text, const std::string& directory,
                                                 bool loadTextures, const std::string& what);

    const std::string& getPath() const { return _path; }
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return _regions; }
    // The first region of that name; null when there is none.
    AtlasRegion* findRegion(const std::string& name) const;

    // Nearest filtering on every page texture (pixel art, scaled effects).
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

private:
    Atlas() = default;

    std::string _path;
    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<std::unique_ptr<AtlasRegion>> _regions;
};

}  // namespace engine::skeleton

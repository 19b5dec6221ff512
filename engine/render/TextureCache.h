#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// Textures by string key, one reference held per entry.
//
// addImage(path) keys the texture by the path as given and also finds it
// under the full path FileUtils resolves it to, so "a.png" and
// "/assets/a.png" name the same entry. A file that is missing or does not
// decode logs a line, gives null and adds nothing; asking again tries again.
class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the cache itself.
    static void destroyInstance();

    // The cached texture of the file, else loads it; null when it cannot.
    Texture2D* addImage(const std::string& path);
    // A texture of the decoded image under `key`; an entry already under the
    // key is returned as it is (the image is not used then).
    Texture2D* addImage(Image* image, const std::string& key);
    // Stores a texture made elsewhere (retained), replacing what was there.
    void addTexture(Texture2D* texture, const std::string& key);

    // Null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is stored under (empty when it is not in the cache).
    std::string getTextureKey(const Texture2D* texture) const;
    // True when something was removed.
    bool removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Removes the textures nothing but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }
    // One line per texture, then a total; for diagnostics.
    std::string getCachedTextureInfo() const;

private:
    TextureCache() = default;
    ~TextureCache();
    std::string findKey(const std::string& key) const;

    std::unordered_map<std::string, Texture2D*> _textures;  // retained
};

}  // namespace engine

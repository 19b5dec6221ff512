#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "qorCore/base/CreateT.h"

namespace engine {
class Texture2D;
}

namespace kx {

// The sprite of a clip player's elements.
//
// It draws only with a texture. Under the scene's default camera (or with no
// camera visiting) it queues its quad as the engine sprite does; under any
// other camera it first asks checkVisibility, which only tests anything
// when that camera is the framework's game camera (never set in this game).
class SpriteEx : public CreateT<SpriteEx, engine::Sprite> {
public:
    // Key of the white picture that stands in for a null texture.
    static constexpr const char* kWhiteTextureKey = "/qor_2x2_white_image";

    SpriteEx() = default;
    ~SpriteEx() override;

    // Sets the texture for a custom fragment shader. An empty shader name puts
    // the sprite back on the engine's position-texture-colour (no MVP)
    // program; a non-empty one keeps the program state the sprite has (the
    // clip player gave it one of its own for that shader). A null texture is
    // replaced by a 2 x 2 white picture kept in the texture cache.
    virtual void setTextureWithCustomGLShader(engine::Texture2D* texture, const std::string& shaderName);

    // True when there is no running scene, no visiting camera, or the visiting
    // camera is not the game camera; otherwise whether the node's box, moved
    // by `transform`, overlaps what the game camera shows.
    bool checkVisibility(const engine::Mat4& transform, const engine::Size& size) const;

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    // The 2 x 2 white texture, made on first use.
    static engine::Texture2D* whiteTexture();
};

}  // namespace kx

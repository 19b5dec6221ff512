/*
 * Draws a sprite that falls back to a white picture when given no texture and that skips its quad
 * when the framework's game camera can't see it. Under a non-default camera, draw asks
 * checkVisibility first and goes on to the engine sprite unless the box lies outside. The white
 * picture lives in the engine's texture cache, so sprites share one.
 */
#include "qorCore/animation/SpriteEx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Camera.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/camera/GameCameraManager.h"

namespace kx {

SpriteEx::~SpriteEx() = default;

engine::Texture2D* SpriteEx::whiteTexture() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = cache->getTextureForKey(kWhiteTextureKey)) return cached;
    const unsigned char white[2 * 2 * 4] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    engine::Texture2D* texture = engine::Texture2D::create();
    // On failure nothing is cached, so the next call tries again.
    if (!texture->initWithData(white, sizeof(white), engine::PixelFormat::RGBA8888, 2, 2, engine::Size(2, 2)))
        return nullptr;
    cache->addTexture(texture, kWhiteTextureKey);
    return texture;
}

void SpriteEx::setTextureWithCustomGLShader(engine::Texture2D* texture, const std::string& shaderName) {
    // The engine's sprite program is the position-texture-colour one without MVP.
    if (shaderName.empty()) setGLProgramState(nullptr);
    if (!texture) texture = whiteTexture();
    setTexture(texture);
}

bool SpriteEx::checkVisibility(const engine::Mat4& transform, const engine::Size& size) const {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) return true;
    engine::Camera* visiting = engine::Camera::getVisitingCamera();
    if (!visiting) return true;
    GameCameraManager* game = SingletonT<GameCameraManager>::getInstance();
    if (visiting != game->getCamera()) return true;
    const float scale = game->getCameraScale();
    // Guards the divisions by scale below.
    if (scale <= 0) return true;
    // The box's centre and half extents in world space.
    const engine::Vec3 centre = transform.transformPoint(engine::Vec3(size.width / 2, size.height / 2, 0));
    const float* m = transform.m;
    // Sizes the upright box around a turned one: a 100 x 40 sprite turned by 90 degrees has m[0]
    // and m[5] at 0 and m[1] and m[4] at 1 in magnitude, giving halves of 20 and 50.
    const float halfW = (std::fabs(m[0]) * size.width + std::fabs(m[4]) * size.height) / 2;
    const float halfH = (std::fabs(m[1]) * size.width + std::fabs(m[5]) * size.height) / 2;
    const engine::Vec2 offset = game->getCameraOffset();
    const engine::Size visible = director->getVisibleSize();
    // At scale 2 an 854 x 480 view covers 427 x 240 world units, counted from the offset as the
    // corner with the smallest x and y. A box that just touches the edge counts as visible.
    const float w = visible.width / scale, h = visible.height / scale;
    return centre.x + halfW >= offset.x && centre.x - halfW <= offset.x + w && centre.y + halfH >= offset.y &&
           centre.y - halfH <= offset.y + h;
}

void SpriteEx::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    if (!_texture) return;
    engine::Camera* visiting = engine::Camera::getVisitingCamera();
    if (visiting && !visiting->isDefaultCamera() && !checkVisibility(transform, getContentSize())) return;
    Sprite::draw(renderer, transform, flags);
}

}  // namespace kx

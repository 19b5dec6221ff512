#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class EventDispatcher;
class EventListener;
class Texture2D;
}  // namespace engine

// A sprite drawn through a weighted box blur. Each fragment at texture
// coordinate p takes the texels at p + (x, y) for x and y from -radius in
// steps of radius / sampleNum while below radius, weighted by the tent
// (radius - |x|) * (radius - |y|); the sum over the weights, times the vertex
// colour. With a radius of 0 or less or a sample number of 1 or less it draws
// the texture unchanged. The sample number is capped at kMaxSampleNum (the
// shader's loops have a constant bound, which is all GLSL ES 1.00 promises).
//
// Program: the engine's position-texture-colour vertex stage (no MVP) with
// the blur's fragment stage, uniforms "resolution" (the texture's size in
// pixels), "blurRadius" (texels) and "sampleNum". The program is built anew
// when the graphics context was re-created ("event_renderer_recreated").
class SpriteBlur : public engine::Sprite {
public:
    static constexpr float kMaxSampleNum = 32.0f;

    // Over the source sprite's texture, rectangle (0, 0, texture content
    // size). Null when initialisation fails (no source, no texture, the
    // program does not build). Auto-released.
    static SpriteBlur* create(engine::Sprite* source, float radius, float sampleNum);
    static SpriteBlur* createWithTexture(engine::Texture2D* texture, float radius, float sampleNum);
    // Over an image file, radius 0 and sample number 0: unblurred until both
    // are set.
    static SpriteBlur* create(const char* file);

    // Stores radius and sample number, initialises the sprite and installs
    // the blur program; false when the texture is null or the program fails.
    using engine::Sprite::initWithTexture;
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, float radius, float sampleNum);

    // Store the value and update the program's uniform.
    void setBlurRadius(float radius);
    void setBlurSampleNum(float sampleNum);
    float getBlurRadius() const { return _blurRadius; }
    float getBlurSampleNum() const { return _sampleNum; }

    ~SpriteBlur() override;

protected:
    SpriteBlur() = default;

private:
    // Builds the program and its state with the current values; false (the
    // sprite as it was) when the program does not build.
    bool installShader();
    void updateUniforms();
    void listenForRecreatedContext();

    float _blurRadius = 0;
    float _sampleNum = 0;
    // The re-created-context listener and the dispatcher it is registered
    // with (both retained); the destructor removes it there.
    engine::RefPtr<engine::EventDispatcher> _dispatcher;
    engine::RefPtr<engine::EventListener> _recreatedListener;
};

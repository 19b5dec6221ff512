/*
 * Builds a sprite whose own program state carries the blur settings as uniforms. The factories all
 * lead to initWithTexture, which stores the settings, sets up the base sprite, installs the
 * program and then registers for the renderer's re-creation event. That event runs installShader
 * again, which refills the uniforms from the stored fields, so the fields and not the program hold
 * the lasting values.
 */
#include "qorCore/ui/SpriteBlur.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"

namespace {

constexpr const char* kTag = "blur";

// GLSL ES 1.00 promises only loops with constant bounds: both loops run to
// the most steps a capped sample number can need (2 x kMaxSampleNum) and
// break once the offset reaches the radius.
const char* const kBlurFragment = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

const int kMaxSteps = 64;
const float kMaxSampleNum = 32.0;

vec4 blur(vec2 p) {
    float r = blurRadius;
    float n = min(sampleNum, kMaxSampleNum);
    vec2 unit = 1.0 / resolution;
    float stepSize = r / n;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < kMaxSteps; ++i) {
        float x = -r + float(i) * stepSize;
        if (x >= r) break;
        for (int j = 0; j < kMaxSteps; ++j) {
            float y = -r + float(j) * stepSize;
            if (y >= r) break;
            float weight = (r - abs(x)) * (r - abs(y));
            sum += texture2D(u_texture, p + vec2(x * unit.x, y * unit.y)) * weight;
            total += weight;
        }
    }
    return sum / total;
}

void main() {
    vec4 color;
    if (blurRadius > 0.0 && sampleNum > 1.0)
        color = blur(v_texCoord);
    else
        color = texture2D(u_texture, v_texCoord);
    gl_FragColor = color * v_color;
}
)";

// Settles ownership after initialisation: a failed sprite gives up its creation reference at once,
// a good one hands it to the autorelease pool.
SpriteBlur* autoreleased(SpriteBlur* sprite, bool initialised) {
    if (!initialised) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

SpriteBlur* SpriteBlur::create(engine::Sprite* source, float radius, float sampleNum) {
    if (!source) {
        ENGINE_LOGE(kTag, "no blur sprite: null source sprite");
        return nullptr;
    }
    return createWithTexture(source->getTexture(), radius, sampleNum);
}

SpriteBlur* SpriteBlur::createWithTexture(engine::Texture2D* texture, float radius, float sampleNum) {
    auto* sprite = new SpriteBlur();
    // A null texture gets an empty rectangle here, so that it reaches initWithTexture, which logs
    // it and fails.
    engine::Rect rect =
        texture ? engine::Rect(engine::Vec2::ZERO, texture->getContentSize()) : engine::Rect();
    return autoreleased(sprite, sprite->initWithTexture(texture, rect, radius, sampleNum));
}

SpriteBlur* SpriteBlur::create(const char* file) {
    if (!file || !*file) {
        ENGINE_LOGE(kTag, "no blur sprite: empty file name");
        return nullptr;
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ENGINE_LOGE(kTag, "no blur sprite: \"%s\" cannot be loaded", file);
        return nullptr;
    }
    return createWithTexture(texture, 0, 0);
}

// Both are set only by listenForRecreatedContext, so a sprite whose initialisation failed earlier
// has nothing to remove.
SpriteBlur::~SpriteBlur() {
    if (_dispatcher && _recreatedListener) _dispatcher->removeEventListener(_recreatedListener.get());
}

bool SpriteBlur::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, float radius,
                                 float sampleNum) {
    if (!texture) {
        ENGINE_LOGE(kTag, "no blur sprite: null texture");
        return false;
    }
    // Stored before installShader runs, because updateUniforms reads the fields to fill the new
    // program state.
    _blurRadius = radius;
    _sampleNum = sampleNum;
    if (!engine::Sprite::initWithTexture(texture, rect, false)) return false;
    if (!installShader()) return false;
    listenForRecreatedContext();
    return true;
}

// Before the program is installed only the field changes; installShader passes the value on later.
void SpriteBlur::setBlurRadius(float radius) {
    _blurRadius = radius;
    updateUniforms();
}

// The cost grows with the square of this number, since each axis takes 2 x sampleNum steps. Radius
// 4 with sample number 2 gives a step of 2 and offsets -4, -2, 0, 2 with tent factors 0, 2, 4, 2:
// 16 texture reads a fragment. At the cap of 32 it is 64 x 64 = 4096 reads.
void SpriteBlur::setBlurSampleNum(float sampleNum) {
    _sampleNum = sampleNum;
    updateUniforms();
}

bool SpriteBlur::installShader() {
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
        engine::shaders::positionTextureColorNoMVP_vert, kBlurFragment);
    if (!program) {
        ENGINE_LOGE(kTag, "the blur program does not build");
        return false;
    }
    // A state of its own for each sprite: radius, sample number and resolution differ between
    // sprites, and a shared state would let one overwrite another's.
    setGLProgramState(engine::GLProgramState::create(program));
    updateUniforms();
    return true;
}

void SpriteBlur::updateUniforms() {
    engine::GLProgramState* state = getCustomGLProgramState();
    if (!state) return;
    // Pixel size, not content size: the shader divides its offsets by this to get texture
    // coordinates. On a texture 256 pixels wide an offset of 4 becomes 4 / 256 = 0.015625.
    if (_texture)
        state->setUniformVec2("resolution", engine::Vec2(static_cast<float>(_texture->getPixelsWide()),
                                                         static_cast<float>(_texture->getPixelsHigh())));
    state->setUniformFloat("blurRadius", _blurRadius);
    state->setUniformFloat("sampleNum", _sampleNum);
}

void SpriteBlur::listenForRecreatedContext() {
    // Keeps a repeated initialisation from registering a second listener.
    if (_recreatedListener) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    // Not tied to the scene graph: a blur sprite is usually drawn straight
    // into a render texture without ever being on stage.
    std::weak_ptr<void> alive = lifeToken();
    _dispatcher = dispatcher;
    _recreatedListener = dispatcher->addCustomEventListener(engine::Renderer::EVENT_RENDERER_RECREATED,
                                                            [this, alive](engine::Event*) {
                                                                // The token expires with the sprite, so the captured
                                                                // this is used only while the sprite still exists.
                                                                if (!alive.expired()) installShader();
                                                            });
}

/*
 * Turns the emitter's live particles into one textured quad each and hands them to the renderer in
 * a single command. updateParticleQuads reads the particle arrays and rewrites corners and
 * colours; texture coordinates change there only for a frame sequence, and otherwise when the
 * texture or the storage is set. draw then sends the leading quads, one per live particle. The
 * particle arrays, _allocatedParticles and _quads describe the same slots, so
 * initWithTotalParticles and setTotalParticles change them together, with the count set before
 * allocMemory reads it.
 */
#include "qorCore/particle/ParticleSystemQuadExtend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerCustom.h"

using engine::Vec2;
using Data = kx::ExtendParticleData;

namespace {
constexpr const char* kTag = "particle";
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Rounds to the nearest byte, so 127.5 gives 128. The negated test also sends NaN to 0, which a
// plain v <= 0 would let through to the cast.
uint8_t channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// v0 goes to the top corners and v1 to the bottom ones: v grows downwards in the texture while the
// quad's y grows upwards.
void setQuadTexCoords(engine::V3F_C4B_T2F_Quad& q, float u0, float v0, float u1, float v1) {
    q.tl.texCoords = engine::Tex2F(u0, v0);
    q.tr.texCoords = engine::Tex2F(u1, v0);
    q.bl.texCoords = engine::Tex2F(u0, v1);
    q.br.texCoords = engine::Tex2F(u1, v1);
}
}  // namespace

ParticleSystemQuadExtend* ParticleSystemQuadExtend::create() { return createWithTotalParticles(1); }

// Until autorelease the new object is owned here, so a failed init must release it. On success the
// caller gets an autoreleased emitter and has to retain it, or add it to a parent, to keep it.
ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithTotalParticles(int numberOfParticles) {
    auto* emitter = new ParticleSystemQuadExtend();
    if (!emitter->init() || !emitter->initWithTotalParticles(numberOfParticles)) {
        emitter->release();
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

// Starts from the one-slot emitter and lets the parameter set configure it. No release on failure:
// create has already autoreleased the emitter, and a second release would free it twice.
ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithExtendParticalDataNamePath(
    const std::string& path) {
    ParticleSystemQuadExtend* emitter = create();
    if (!emitter || !emitter->initWithExtendParticalDataNamePath(path)) return nullptr;
    return emitter;
}

ParticleSystemQuadExtend::~ParticleSystemQuadExtend() = default;

// The base call comes first because it sets the capacity that allocMemory sizes the quads by.
bool ParticleSystemQuadExtend::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemExtend::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) return false;
    _programState.reset(engine::GLProgramState::getOrCreateWithGLProgramName(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    listenRendererRecreated();
    return true;
}

// Replaces every quad, so old corners and colours are lost and texture coordinates go back to the
// whole texture. On failure _quads is left empty, which makes updateParticleQuads and draw do
// nothing.
bool ParticleSystemQuadExtend::allocMemory() {
    try {
        _quads.assign(static_cast<size_t>(_allocatedParticles), engine::V3F_C4B_T2F_Quad());
    } catch (const std::bad_alloc&) {
        _quads.clear();
        ENGINE_LOGE(kTag, "no memory for %d particle quads", _allocatedParticles);
        return false;
    }
    updateTexCoords();
    return true;
}

void ParticleSystemQuadExtend::listenRendererRecreated() {
    // One listener per emitter, even when initWithTotalParticles runs again.
    if (_recreatedListener) return;
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) return;
    // The quads live in our memory and are copied by the renderer each
    // frame: a new context has nothing of ours to rebuild.
    _recreatedListener = engine::EventListenerCustom::create(engine::Renderer::EVENT_RENDERER_RECREATED,
                                                             [](engine::EventCustom*) {});
    dispatcher->addEventListenerWithSceneGraphPriority(_recreatedListener, this);
}

// Above the capacity, child lists, particle arrays and quads grow; at or below it only the
// reported total changes and the storage stays as it is. Both ways end in resetSystem, so the play
// starts over, except when memory runs out: then the previous capacity is set up again and the
// method returns early.
void ParticleSystemQuadExtend::setTotalParticles(int total) {
    if (total > kMaxParticles) {
        ENGINE_LOGW(kTag, "emitter \"%s\" of %d particles cut to %d", _path.c_str(), total, kMaxParticles);
        total = kMaxParticles;
    }
    if (total > _allocatedParticles) {
        // A child emitter for every new slot, copied from the list's first.
        for (auto& entry : _childSystems) {
            ChildList& list = entry.second;
            if (list.empty()) continue;
            ParticleSystemQuadExtend* model = list.front().get();
            // Child lists are indexed by particle slot, so each needs as many emitters as there
            // are slots: a list of 10 with a total of 16 gains six.
            while (static_cast<int>(list.size()) < total) {
                ParticleSystemQuadExtend* child = create();
                if (!child) break;
                child->setCascadeOpacityEnabled(true);
                child->setName(model->getName());
                child->setEventTarget(model->getEventTarget());
                child->initWithExtendParticalDataNamePath(model->getPath());
                // A new child must not emit by itself before a particle occupies its slot.
                child->pauseEmissions();
                addChild(child, model->getLocalZOrder());
                list.emplace_back(child);
            }
        }
        if (!_particleData.init(total)) {
            ENGINE_LOGE(kTag, "no memory for %d particles", total);
            _particleData.init(_allocatedParticles);
            return;
        }
        const int previous = _allocatedParticles;
        // Set before allocMemory, which takes its size from _allocatedParticles; the failure
        // branch puts the old number back before allocating again.
        _allocatedParticles = _totalParticles = total;
        if (!allocMemory()) {
            _allocatedParticles = _totalParticles = previous;
            _particleData.init(previous);
            allocMemory();
            return;
        }
        for (int i = 0; i < total; ++i) _particleData.atlasIndex[i] = i;
    } else {
        _totalParticles = total;
    }
    // Spreads the total over one initial lifetime: 100 particles living 2 seconds give 50 births a
    // second. A lifetime of zero or less gives a rate of 0 instead of a division by zero.
    _emissionRate = _initialLife > 0 ? _totalParticles / _initialLife : 0.0f;
    resetSystem();
}

void ParticleSystemQuadExtend::setTexture(engine::Texture2D* texture) {
    if (!texture) {
        ParticleSystemExtend::setTexture(nullptr);
        updateTexCoords();
        return;
    }
    setTextureWithRect(texture,
                       engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

// The base setter runs only for a different texture, but the coordinates are always rewritten, so
// another rect of the same texture can be chosen.
void ParticleSystemQuadExtend::setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect) {
    if (_texture.get() != texture) ParticleSystemExtend::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuadExtend::updateTexCoords() {
    if (_texture)
        initTexCoordsWithRect(
            engine::Rect(0, 0, _texture->getContentSize().width, _texture->getContentSize().height));
    else
        for (auto& q : _quads) setQuadTexCoords(q, 0, 0, 1, 1);
}

// Divides the rect by the texture's pixel size: x from 32 to 96 in a texture 128 wide gives u from
// 0.25 to 0.75. With no texture, or one without a size, the full 0 to 1 range is used.
void ParticleSystemQuadExtend::initTexCoordsWithRect(const engine::Rect& pixels) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(_texture->getPixelsWide());
        const float h = static_cast<float>(_texture->getPixelsHigh());
        u0 = pixels.getMinX() / w;
        u1 = pixels.getMaxX() / w;
        v0 = pixels.getMinY() / h;
        v1 = pixels.getMaxY() / h;
    }
    for (auto& q : _quads) setQuadTexCoords(q, u0, v0, u1, v1);
}

// Uses the packed frame's rect list when there is one, else cuts the whole texture into the clip's
// grid. Needs a non-empty list in the first case and a non-null _clip in the second.
void ParticleSystemQuadExtend::setFrameTexCoords(engine::V3F_C4B_T2F_Quad& q, int frame) const {
    if (_frameRects) {
        if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return;
        // A frame beyond the list is a fault of the data: the first piece shows.
        const engine::Rect& r = frame >= 0 && static_cast<size_t>(frame) < _frameRects->size()
                                    ? (*_frameRects)[static_cast<size_t>(frame)]
                                    : _frameRects->front();
        const float w = static_cast<float>(_texture->getPixelsWide());
        const float h = static_cast<float>(_texture->getPixelsHigh());
        setQuadTexCoords(q, r.getMinX() / w, r.getMinY() / h, r.getMaxX() / w, r.getMaxY() / h);
        return;
    }
    // Sheet sides below 1 count as 1.
    const int columns = std::max(1, _clip->columns);
    const int rows = std::max(1, _clip->rows);
    if (frame < 0) frame = 0;
    // Frames count row by row from the top left. With 4 columns and 2 rows, frame 5 is row 1,
    // column 1: u from 0.25 to 0.5, v from 0.5 to 1.
    const int row = frame / columns;
    const int column = frame - row * columns;
    setQuadTexCoords(q, static_cast<float>(column) / columns, static_cast<float>(row) / rows,
                     static_cast<float>(column + 1) / columns, static_cast<float>(row + 1) / rows);
}

void ParticleSystemQuadExtend::setBatchNode(engine::Node* batchNode) {
    // The engine has no particle batch node; the slot only remembers.
    ParticleSystemExtend::setBatchNode(batchNode);
}

void ParticleSystemQuadExtend::updateParticleQuads() {
    const int n = std::min(_particleCount, static_cast<int>(_quads.size()));
    if (n <= 0) return;
    ParticleDataExtend& d = _particleData;

    // How far the emitter moved since each particle's birth, in its own space.
    engine::Mat4 toNode;
    Vec2 originNow;
    // For free particles the start position is in world space. Taking both points through the same
    // inverse transform gives the shift in the emitter's own space, with its rotation and scale
    // accounted for.
    if (_positionType == 0) {
        toNode = getWorldToNodeTransform();
        originNow = toNode.transformPoint(convertToWorldSpace(Vec2::ZERO));
    }
    const Vec2 position = getPosition();

    const bool sizeFactor = !_isSeparateSize;
    const float opacity = _displayedOpacity;
    const float tintR = _displayedColor.r, tintG = _displayedColor.g, tintB = _displayedColor.b;
    const bool faces = _emitterMode == 1 && _faceMovement;
    const kx::ParticleDynamicTextrueData* sequence = _dynamic;

    for (int i = 0; i < n; ++i) {
        Vec2 p(d.x[i], d.y[i]);
        // Subtracting the emitter's movement since birth keeps a particle where it was: if the
        // emitter went 30 to the right, the particle is drawn 30 further left in its space. Type 1
        // measures this in the parent's space, so it still follows the parent; type 2 takes no
        // correction and rides along with the emitter.
        if (_positionType == 1)
            p = p - (position - Vec2(d.startPosX[i], d.startPosY[i]));
        else if (_positionType == 0)
            p = p - (originNow - toNode.transformPoint(Vec2(d.startPosX[i], d.startPosY[i])));

        float w, h;
        // The factors are percentages read at the particle's age: size 40 at factor 50 gives a
        // side of 20.
        if (sizeFactor) {
            w = h = d.size[i] * particleValue(Data::TL_SizeFactor, i) / 100;
        } else {
            w = d.width[i] * particleValue(Data::TL_WidthFactor, i) / 100;
            h = d.height[i] * particleValue(Data::TL_HeightFactor, i) / 100;
        }

        float degrees;
        if (faces) {
            // The editor's own constant, not pi.
            float a = std::atan2(d.x[i] - d.posx[i], d.y[i] - d.posy[i]) * 180 / 3.14f;
            if (a < 0) a += 360;
            degrees = -(a + 90);
        } else {
            // The corner formula turns counterclockwise for positive angles, so the minus makes a
            // positive particle rotation clockwise.
            degrees = -d.rotation[i];
        }
        const float rad = degrees * kDegToRad;
        const float cr = std::cos(rad), sr = std::sin(rad);
        const float hw = w / 2, hh = h / 2;
        auto corner = [&](float x, float y) {
            return engine::Vec3(p.x + x * cr - y * sr, p.y + x * sr + y * cr, 0);
        };

        // Clamped copies: the stored colours may run outside 0 to 1 and keep their values for the
        // next step.
        const float r = clamp01(d.colorR[i]), g = clamp01(d.colorG[i]), b = clamp01(d.colorB[i]),
                    a = clamp01(d.colorA[i]);
        // With _opacityModifyRGB the colour is multiplied by alpha, as premultiplied blending
        // expects: red 1, alpha 0.5 and opacity 200 give red 100 and alpha 100. Otherwise alpha
        // stays out of the colour channels.
        const engine::Color4B color =
            _opacityModifyRGB ? engine::Color4B(channel(r * a * opacity), channel(g * a * opacity),
                                                channel(b * a * opacity), channel(a * opacity))
                              : engine::Color4B(channel(r * tintR), channel(g * tintG), channel(b * tintB),
                                                channel(a * opacity));

        engine::V3F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(i)];
        q.bl.vertices = corner(-hw, -hh);
        q.br.vertices = corner(hw, -hh);
        q.tl.vertices = corner(-hw, hh);
        q.tr.vertices = corner(hw, hh);
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;

        if (sequence) {
            const auto& steps = sequence->steps;
            const int count = static_cast<int>(steps.size());
            int& step = d.frameStep[i];
            int& hold = d.frameHold[i];
            // Keeps the index valid for the reads below; it relies on the sequence having at least
            // one step, as the modulo does.
            if (step < 0 || step >= count) step = 0;
            // Written every update, so a particle moved into a dead one's slot
            // shows its own frame.
            setFrameTexCoords(q, steps[static_cast<size_t>(step)].first);
            switch (sequence->playMode) {
                case 0:
                    // Loops. The hold counts updates, not seconds: a step with hold 3 is shown in
                    // three updates, then the next begins, wrapping to the first after the last. A
                    // hold of 0 still shows its step once.
                    if (--hold <= 0) {
                        step = (step + 1) % count;
                        hold = steps[static_cast<size_t>(step)].second;
                    }
                    break;
                case 1:
                    // Plays once. After the last step the hold becomes -1, which skips this block
                    // from then on and leaves that step showing.
                    if (hold >= 0) {
                        if (hold > 0) --hold;
                        if (hold == 0) {
                            if (step + 1 < count) {
                                ++step;
                                hold = steps[static_cast<size_t>(step)].second;
                            } else {
                                hold = -1;
                            }
                        }
                    }
                    break;
                default:
                    // The step never advances here, so the particle keeps the frame it already
                    // has; only the hold drops, once, from its full value.
                    if (hold == steps[static_cast<size_t>(step)].second) --hold;
                    break;
            }
        }
    }
}

void ParticleSystemQuadExtend::postStep() {
    // The quads are final for this frame: the renderer copies them when the
    // draw adds the command.
}

// Quads past the live count still hold data of dead particles, so the count passed on must be
// limited to _particleCount. Corners are in the emitter's space; the transform goes along with the
// command.
void ParticleSystemQuadExtend::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) {
    if (!renderer || _particleCount <= 0 || _quads.empty()) return;
    engine::Material material;
    material.texture = _texture.get();
    material.programState = _programState.get();
    material.blend = _blendFunc;
    renderer->addQuadCommand(_globalZOrder, material, _quads.data(),
                             std::min(static_cast<size_t>(_particleCount), _quads.size()), transform);
}

std::string ParticleSystemQuadExtend::getDescription() const {
    char text[160];
    // snprintf cuts the text to 159 characters, so a very long path loses the end of the
    // description but cannot overrun the buffer.
    std::snprintf(text, sizeof text, "<ParticleSystemQuadExtend | Tag = %d, Path = %s, Particles = %d/%d>",
                  getTag(), _path.c_str(), _particleCount, _totalParticles);
    return text;
}

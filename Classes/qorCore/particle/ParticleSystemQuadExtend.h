#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "qorCore/particle/ParticleSystemExtend.h"

namespace engine {
class EventListener;
}

// The emitter that draws: its particles become textured quads, one quad
// command a frame with the position-texture-colour program that takes
// world-space vertices (the renderer moves the quads to world space when the
// command is added and draws them with its own index pattern, 4k, 4k+1,
// 4k+2, 4k+3, 4k+2, 4k+1). It applies the size, width and height factors of
// the timelines, turns quads toward the movement in radius mode and steps
// each particle through the frames of a frame-sequence texture, one step per
// emitter update.
//
// The quads are the only buffer: the renderer copies them when the command is
// added, so the frame's quads are final once the update has built them
// (postStep) and a recreated renderer has nothing to rebuild here.
class ParticleSystemQuadExtend : public ParticleSystemExtend {
public:
    // The most particles an emitter holds: four vertices each must stay
    // addressable by 16-bit indices. A larger total is cut to this, with a
    // log line.
    static constexpr int kMaxParticles = 16383;

    // An auto-released emitter of capacity 1 (a parameter set then grows it).
    static ParticleSystemQuadExtend* create();
    static ParticleSystemQuadExtend* createWithTotalParticles(int numberOfParticles);
    // Created and initialised from the parameter set at `path`; null when
    // there is none.
    static ParticleSystemQuadExtend* createWithExtendParticalDataNamePath(const std::string& path);

    ParticleSystemQuadExtend() = default;
    ~ParticleSystemQuadExtend() override;

    bool initWithTotalParticles(int numberOfParticles) override;
    void setTotalParticles(int total) override;
    void setTexture(engine::Texture2D* texture) override;
    void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect) override;
    void setBatchNode(engine::Node* batchNode) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    const std::vector<engine::V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }
    // The quad of particle `index`, as the last update built it.
    const engine::V3F_C4B_T2F_Quad& getQuad(int index) const { return _quads[static_cast<size_t>(index)]; }
    std::string getDescription() const;

protected:
    void updateParticleQuads() override;
    void postStep() override;
    bool allocMemory();
    void initTexCoordsWithRect(const engine::Rect& pixels);
    void updateTexCoords();
    void listenRendererRecreated();
    // Texture coordinates of frame `frame` of the frame sequence on quad `q`.
    void setFrameTexCoords(engine::V3F_C4B_T2F_Quad& q, int frame) const;

    std::vector<engine::V3F_C4B_T2F_Quad> _quads;         // capacity quads
    engine::EventListener* _recreatedListener = nullptr;  // owned by the dispatcher while registered
};

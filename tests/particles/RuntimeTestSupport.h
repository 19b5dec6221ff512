#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "ParticleTestSupport.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleLayer.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"

namespace particle_test {

// Source snippets of the content builder's particle file (see its writer):
// a timeline held at one value, an emitter record with its parameter set,
// a layer, a group, the whole file.
inline std::string held(const char* type, double value) {
    std::ostringstream s;
    s << '"' << type << "\": [[0, " << value << "], [100, " << value << "]]";
    return s.str();
}

// `more`, then the timelines every visible particle needs (factors at
// 100 %) that `more` does not give: the file keeps the first timeline of a
// type.
inline std::string timelines(std::initializer_list<std::string> more) {
    std::string out;
    for (const std::string& t : more) out += (out.empty() ? "" : ", ") + t;
    for (const char* factor : {"SpeedFactor", "SizeFactor", "RadialAccelFactor", "TangentialAccelFactor",
                               "WidthFactor", "HeightFactor"})
        out += (out.empty() ? "" : ", ") + held(factor, 100);
    return out;
}

// `options` are members of the parameter set ("total": 10, ...).
inline std::string emitter(const std::string& name, const std::string& options, const std::string& lines,
                           const std::string& children = "", const std::string& record = "") {
    return "{\"name\": \"" + name + "\"" + (record.empty() ? "" : ", " + record) + ", \"params\": {" +
           options + (options.empty() ? "" : ", ") + "\"timelines\": {" + lines + "}}, \"children\": [" +
           children + "]}";
}
inline std::string layer(const std::string& name, const std::string& emitters,
                         const std::string& record = "") {
    return "{\"name\": \"" + name + "\"" + (record.empty() ? "" : ", " + record) + ", \"emitters\": [" +
           emitters + "]}";
}
inline std::string group(const std::string& name, const std::string& layers, const std::string& record = "") {
    return "{\"name\": \"" + name + "\"" + (record.empty() ? "" : ", " + record) + ", \"layers\": [" +
           layers + "]}";
}
inline std::string file(const std::string& groups, const std::string& tables = "") {
    return "{\"version\": 106, \"groups\": [" + groups + "]" + (tables.empty() ? "" : ", " + tables) + "}";
}

// A scene on the null backend (SceneTest) with an empty particle manager
// that a case fills from a builder source; the emitters' class-wide values
// at their defaults.
class RuntimeTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        extendManager()->clear();
        ParticleSystemExtend::globleTimeScale_ = 1.0f;
        ParticleSystemExtend::setTotalParticleCountFactor(1.0f);
        ParticleSystemExtend::allPause_ = false;
        ParticleSystemExtend::pauseStepTime_ = 0;
    }
    void TearDown() override {
        SceneTest::TearDown();
        extendManager()->clear();
    }

    static void load(const std::string& json) {
        const Bytes bytes = built("particle", json);
        kx::InputStream s(bytes.data(), bytes.size());
        ASSERT_TRUE(extendManager()->initWithStream(s, "test"));
    }
    // The group of that name, on the scene at `at`.
    kx::ParticleGroup* play(const std::string& name, const engine::Vec2& at = engine::Vec2(240, 160)) {
        kx::ParticleGroup* g = extendManager()->createParticleGroupByName(name);
        EXPECT_NE(g, nullptr) << name;
        if (!g) return nullptr;
        g->setPosition(at);
        scene->addChild(g);
        return g;
    }
    // The first emitter of the first layer.
    static ParticleSystemQuadExtend* firstEmitter(kx::ParticleGroup* g) {
        if (!g || g->getParticleLayers().empty()) return nullptr;
        const auto& emitters = g->getParticleLayers().begin()->second->getParticleSystems();
        return emitters.empty() ? nullptr : emitters.begin()->second.get();
    }
    // A lone emitter of the parameter set at `path`, on the scene.
    ParticleSystemQuadExtend* addEmitter(const std::string& path,
                                         const engine::Vec2& at = engine::Vec2(240, 160)) {
        ParticleSystemQuadExtend* e = ParticleSystemQuadExtend::createWithExtendParticalDataNamePath(path);
        EXPECT_NE(e, nullptr) << path;
        if (!e) return nullptr;
        e->setPosition(at);
        scene->addChild(e);
        return e;
    }
};

}  // namespace particle_test

#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "tools/content/ContentKinds.h"

namespace particle_test {

using Bytes = std::vector<unsigned char>;

// Bytes from hex text; anything that is not a hex digit (spaces, line
// breaks, "|" between fields) is skipped, so a fixture reads like its format.
inline Bytes hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// A string field as hex: big-endian length, then the bytes.
inline std::string str(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    auto byte = [&](unsigned v) {
        out += digits[(v >> 4) & 15];
        out += digits[v & 15];
        out += ' ';
    };
    byte(static_cast<unsigned>(s.size() >> 8));
    byte(static_cast<unsigned>(s.size() & 0xff));
    for (unsigned char c : s) byte(c);
    return out;
}

// The file the content builder writes for `kind` from `json`.
inline Bytes built(const char* kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << error;
    return out;
}

// Keeps the log quiet, and lets a test look for a line.
class LogCapture {
public:
    LogCapture() {
        _previous =
            engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
                if (level >= engine::LogLevel::Warn) lines.push_back(line);
            });
    }
    ~LogCapture() { engine::setLogSink(_previous); }
    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink _previous;
};

inline kx::ExtendParticleDataManager* extendManager() {
    return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
}
inline kx::ParticleDataManager* flyerManager() {
    return kx::SingletonT<kx::ParticleDataManager>::getInstance();
}

// Both particle data singletons start and end every case empty.
class ParticleDataTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override {
        clearAll();
        engine::AutoreleasePool::instance().clear();
    }
    static void clearAll() {
        extendManager()->clear();
        flyerManager()->clear();
    }
};

// A fresh director on the null backend with a running scene and a renderer
// the frame loop draws into; the shared random engine seeded.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::Null)
            engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
        auto* view = engine::GLView::createWithRect("particles", engine::Rect(0, 0, 480, 320));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        renderer = std::make_unique<engine::Renderer>();
        director()->setRenderer(renderer.get());
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        engine::testing::step(1);
        engine::seedRandom(20240611u);
    }
    void TearDown() override {
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene* scene = nullptr;  // held by the director
};

}  // namespace particle_test

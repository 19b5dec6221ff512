/*
 * Gives the particle tests their common ground: short names for the helpers, access to the two
 * particle data singletons, and two fixtures. ParticleDataTest only empties the singletons, for
 * tests that need no scene, while SceneTest starts a director with a scene and renderer and takes
 * them down in a fixed order. The singletons, director, texture cache, random engine and
 * autorelease pool are shared by the whole process, so what a case leaves in them would reach the
 * next one.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "tests/support/BuiltContent.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace particle_test {

using testsupport::built;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::LogCapture;
using testsupport::str;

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
        // A fatal failure in SetUp keeps the test body from running, though TearDown still
        // follows.
        ASSERT_TRUE(testsupport::startDirector(engine::RenderBackend::Kind::Null, "particles", 480, 320));
        renderer = std::make_unique<engine::Renderer>();
        // The director gets a bare pointer; the fixture stays the owner.
        director()->setRenderer(renderer.get());
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        engine::testing::step(1);
        // Seeded after the first frame, so the test body starts at a known point of the random
        // sequence.
        engine::seedRandom(20240611u);
    }
    void TearDown() override {
        // The director goes first, because it was given a pointer to the renderer freed on the
        // next line.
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

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/camera/CameraManager.h"
#include "qorCore/component/camera/GameCameraManager.h"
#include "qorCore/component/editorData/SceneDataManager.h"
#include "qorCore/component/object/BaseObject.h"
#include "qorCore/component/object/GameObjectManager.h"
#include "qorCore/data/InputStream.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/FreshDirector.h"

namespace uiobjects {

// An actor class of a game: what it saw when the manager finished it, and
// how many of it were destroyed.
class TestActor : public kx::CreateT<TestActor, kx::BaseObject> {
public:
    TestActor() = default;
    ~TestActor() override { ++destroyed; }

    void initAfterCreate() override {
        ++afterCreateCalls;
        seenCloneId = getCloneID();
        seenDataType = getDataType();
        seenExtra = getExtraInfo();
    }
    void initObjectView() override {}
    void doObjectLogic() override {}
    void onObjectRemoved() override {}

    int afterCreateCalls = 0;
    int seenCloneId = 0, seenDataType = 0, seenExtra = 0;
    static int destroyed;
};
inline int TestActor::destroyed = 0;

// A running scene on a fresh director (null backend) with empty managers;
// everything is emptied again afterwards.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startDirector(engine::RenderBackend::Kind::Null, "objects", 854, 480);
        // The global configuration as constructed, whatever a test before
        // this one in the process left in it.
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = kx::GlobleConfig();
        resetManagers();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step(1);
        TestActor::destroyed = 0;
    }
    void TearDown() override {
        resetManagers();
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
    }
    static void resetManagers() {
        *kx::SingletonT<kx::GameObjectManager>::getInstance() = kx::GameObjectManager();
        *kx::SingletonT<kx::CameraManager>::getInstance() = kx::CameraManager();
        *kx::SingletonT<kx::GameCameraManager>::getInstance() = kx::GameCameraManager();
        for (int t = 0; t < 4; ++t)
            kx::GameCameraManager::setCameraStaticLimit(
                static_cast<kx::GameCameraManager::CameraStaticLimitType>(t), -1);
        kx::SingletonT<kx::SceneDataManager>::getInstance()->clear();
    }
    // Loads a scene file the content builder writes from `json`.
    static void loadScene(const std::string& json) {
        testsupport::Bytes bytes = testsupport::built("scene", json);
        kx::InputStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(
            kx::SingletonT<kx::SceneDataManager>::getInstance()->initWithStream(stream, "Scene/t.sc"));
    }
    static kx::GameObjectManager* objects() { return kx::SingletonT<kx::GameObjectManager>::getInstance(); }
    static kx::GameCameraManager* gameCamera() {
        return kx::SingletonT<kx::GameCameraManager>::getInstance();
    }
    static kx::CameraManager* camera() { return kx::SingletonT<kx::CameraManager>::getInstance(); }

    engine::Scene* scene = nullptr;
};

}  // namespace uiobjects

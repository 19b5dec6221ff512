#include "app/GameApplication.h"

#include "app/PreloadScene.h"
#include "app/StartupConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"

std::unique_ptr<GameApplication>& applicationHolder() {
    static std::unique_ptr<GameApplication> holder;
    return holder;
}

extern "C" void engine_app_init(JNIEnv* /*env*/) {
    ENGINE_LOGD("main", "engine_app_init");
    // reset() builds the new object before the old one is deleted; the
    // application base keeps the newer instance reachable through that.
    applicationHolder().reset(new GameApplication());
}

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    StartupConfig* config = kx::SingletonT<StartupConfig>::getInstance();
    config->initStartupConfig();
    const engine::Size design = config->getDesignResolutionSize();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create("Marrowgate");
        director->setOpenGLView(view);
    }

    director->setAnimationInterval(1.0f / 60);

    config->init();
    switch (config->getResolutionType()) {
        case StartupConfig::RESOLUTION_1:
        case StartupConfig::RESOLUTION_3:
            view->setDesignResolutionSize(design.width, design.height,
                                          engine::ResolutionPolicy::FIXED_HEIGHT);
            break;
        case StartupConfig::RESOLUTION_0:
        case StartupConfig::RESOLUTION_2:
        case StartupConfig::RESOLUTION_4:
            view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FIXED_WIDTH);
            break;
    }

    // Redirection serves the asset directory the platform glue named, never
    // whichever search root happens to come first.
    kx::SingletonT<kx::FileEncryptManager>::getInstance()->active();

    // The layout works in the view's design space, the one touches and drawing
    // use. Both policies keep one side of the configured size and stretch the
    // other to the frame's aspect (720 x 1280 asked on a 1080 x 2160 frame is
    // 720 x 1440), so the design rectangle covers the whole screen; laying out
    // against the configured size instead would leave a band the layout never
    // reaches and put its top edge below the screen's.
    const engine::Size layout = view->getDesignResolutionSize();
    kx::GlobleConfig* globle = kx::SingletonT<kx::GlobleConfig>::getInstance();
    globle->designSize = layout;
    globle->halfDesignSize = engine::Size(layout.width * 0.5f, layout.height * 0.5f);
    globle->editorDesignSize = design;
    globle->packedImage = true;

    qor::PreloadScene* preload = qor::PreloadScene::create();
    director->runWithScene(preload);
    return true;
}

void GameApplication::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

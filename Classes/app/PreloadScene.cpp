#include "app/PreloadScene.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "rundata/RunDataManager.h"

namespace qor {

PreloadScene::~PreloadScene() = default;

bool PreloadScene::init() {
    kx::BaseScene::init();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    scheduleUpdate();
    return true;
}

void PreloadScene::update(float /*dt*/) {
    runStep(_step);
    ++_step;
}

void PreloadScene::initLanguage() {}

void PreloadScene::runStep(int32_t step) {
    // One step per frame; each fills in as its subsystem lands.
    switch (step) {
        case 0:  // SDK start, random seed, SDK configuration
            engine::seedRandom(static_cast<unsigned int>(engine::Clock::nowSecondsInt()));
            break;
        case 1: {  // editor data files
            kx::EditorDataManager* editor = kx::SingletonT<kx::EditorDataManager>::getInstance();
            editor->initGameDataWithFile("gamedata.bin");
            editor->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
            kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithFile("Scene/scene.config");
            break;
        }
        case 2:  // language, run-data tables, registrations
            initLanguage();
            kx::SingletonT<qor::RunDataManager>::getInstance()->initDatas();
            break;
        case 3:  // rewarded-video handlers
        case 4:  // sprite atlases
        case 5:  // resource configuration, guide state, challenge maps
        case 6:  // player data, rank board, challenge state, sound switch
        case 7:  // an idle frame
        case 8:  // switch to the cover scene
        default:
            break;
    }
}

}  // namespace qor

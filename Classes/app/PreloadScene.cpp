/*
 * Loads the game's data and starts its subsystems in slices, one switch case per frame, then hands
 * over to the cover scene. init() schedules the per-frame update, which passes the counter to
 * runStep() and then advances it. The work goes almost wholly into shared singletons and static
 * classes, so the scene itself keeps only the counter. The order of the cases matters: data files
 * come first, then language, tables and registrations, then guide and player state, and the scene
 * switch last.
 */
#include "app/PreloadScene.h"

#include <limits>

#include "app/RuntimeConfigManager.h"
#include "app/ServiceAddresses.h"
#include "board/GuideManager.h"
#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "bridge/SDKConfig.h"
#include "challenge/DailyChallengeMapData.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/ResourceManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/RankBoardSystem.h"
#include "rundata/RunDataManager.h"

namespace qor {

namespace {
const char* const kTag = "PreloadScene";
// Must equal the id under which RuntimeConfigManager::registerScenes() registers the CoverScene
// factory. That registration happens in step 2, well before step 8 asks for the scene.
constexpr int kCoverGameState = 2;
}  // namespace

PreloadScene::~PreloadScene() = default;

bool PreloadScene::init() {
    kx::BaseScene::init();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    // Without this the director would not call update() and the boot would never begin. No step
    // runs inside init() itself.
    scheduleUpdate();
    // One sound file starts at most twice within one frame.
    kx::SoundManager* sound = kx::SingletonT<kx::SoundManager>::getInstance();
    sound->audioCountLimitOn = true;
    sound->maxAudioCountPerFrame = 2;
    return true;
}

void PreloadScene::update(float /*dt*/) {
    // The step runs before the count, so getStep() still gives the running step's number during
    // it. After step 8 the counter keeps rising for as long as the scene is updated, and the
    // default case makes those frames do nothing.
    runStep(_step);
    if (_step < std::numeric_limits<int32_t>::max()) ++_step;
}

void PreloadScene::initLanguage() {
    // The language is fixed to "en", whatever the device is set to. Called from step 2, this comes
    // after step 1 has read the i18n file into the same manager.
    kx::SingletonT<kx::MultiLanguageManager>::getInstance()->changeLanguageByTag("en");
}

// Nothing here remembers which steps have run; the rising counter alone keeps each to one run.
// Setting the counter back with setStep() would repeat the loads and registrations of the steps
// that follow.
void PreloadScene::runStep(int32_t step) {
    // One step per frame, in this order: later steps read what earlier ones loaded.
    switch (step) {
        case 0:  // SDK start, random seed, SDK configuration
            CorvanSDK::onCreate();
            // The seed is the clock in whole seconds, so two starts within the same second get the
            // same seed.
            engine::seedRandom(static_cast<unsigned int>(engine::Clock::nowSecondsInt()));
            SDKConfig::initSDKConfig();
            break;
        case 1: {  // editor data files
            kx::EditorDataManager* editor = kx::SingletonT<kx::EditorDataManager>::getInstance();
            editor->initGameDataWithFile("gamedata.bin");
            editor->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
            kx::SingletonT<kx::ParticleDataManager>::getInstance()->initWithFile("Scene/flyer.bin");
            kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithFile("Scene/scene.config");
            kx::SingletonT<kx::SoundManager>::getInstance()->initWithFile("Scene/music.bin");
            kx::SingletonT<kx::ExtendParticleDataManager>::getInstance()->initWithFile(
                "ParticleEx/particle.bin");
            kx::SingletonT<kx::UIManager>::getInstance()->initUIDataWithFile("UI/uiform.bin");
            kx::SingletonT<kx::UIManager>::getInstance()->initUIControlDataWithFile("UI/uicontrol.bin");
            kx::SingletonT<kx::TeachDataManager>::getInstance()->initWithFile("teachData.bin");
            kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->initWithFile("gameaction.bin");
            kx::SingletonT<kx::MultiLanguageManager>::getInstance()->initWithFile("i18n/i18n.bin");
            break;
        }
        case 2: {  // language, run-data tables, registrations
            initLanguage();
            kx::SingletonT<qor::RunDataManager>::getInstance()->initDatas();
            RuntimeConfigManager* config = kx::SingletonT<RuntimeConfigManager>::getInstance();
            // Besides widgets and forms, this call registers the teach types, including the game's
            // own control highlight.
            config->registerUI();
            config->registerCustomizeUI();
            config->registerScenes();
            kx::CorvanActionCreater::init();
            break;
        }
        case 3:  // rewarded-video handlers
            ADsLogic::init();
            break;
        case 4: {  // sprite atlases
            engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
            for (const char* atlas :
                 {"plist/imgs.plist", "flag/flag.plist", "plist/targets.plist", "plist/bubbles.plist"})
                frames->addSpriteFramesWithFile(atlas);
            break;
        }
        case 5:  // resource configuration, guide state, challenge maps
            kx::SingletonT<ResourceManager>::getInstance()->loadResourceConfig("resourceConfig.json");
            kx::SingletonT<GuideManager>::getInstance()->load();  // reads the run-data tables of step 2
            DailyChallengeMapData::getinstance()->loadFile("Json/sevenqiaobaner.json", 1);
            DailyChallengeMapData::getinstance()->loadFile("Json/Puz.json", 2);
            break;
        case 6: {  // player data, rank board, challenge state, sound switch, remote picture
            uiData* player = kx::SingletonT<uiData>::getInstance();
            player->load();
            // The rank board's first request reads the server address.
            ServiceAddresses::load();
            // Both copy values from the player data loaded just before.
            RankBoardSystem::getInstance()->load();
            DailyChallengeSystem::getinstance()->load();
            // The saved switch is known only after player->load(), so it is applied here and not
            // in init(), where the other sound limits are set.
            kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(
                player->UserDefault_IsSoundCanPlay);
            // ServiceAddresses::load() must come first, since it fills this string. If the file
            // gave no picture address, the string keeps its earlier value, which is empty on a
            // normal boot, and the call is made all the same. The pointer belongs to the static
            // string and holds only until that string next changes.
            CorvanSDK::cacheUrl(ServiceAddresses::cachedPicture.c_str());
            break;
        }
        case 7:  // an idle frame
            break;
        case 8: {  // switch to the cover scene, at once
            engine::Scene* cover =
                kx::SingletonT<kx::GameStateManager>::getInstance()->getScene(kCoverGameState);
            if (cover) {
                engine::Director::getInstance()->replaceScene(cover);
            } else {
                // The lookup is not tried again: the counter moves on to 9, and from there each
                // update falls to the default case.
                ENGINE_LOGW(kTag, "no scene for game state %d: the boot stays on the black screen",
                            kCoverGameState);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace qor
